#ifndef EXCHANGEPREVIEW_H
#define EXCHANGEPREVIEW_H

// What a list of exchange lines would change, worked out read-only against
// the databases (nothing is written: the preview only runs SELECTs and
// PRAGMAs, inside a read transaction it rolls back).
//
// Lines are taken in order, as an apply takes them, so that a record added
// then deleted later in the file, or a table emptied then filled again, is
// counted by its final effect: per "DB.TABLE" the records added, replaced
// with changes, replaced unchanged and deleted, measured against the
// database as it is now, and the rows that whole-table deletes would remove.
// A record is identified as REPLACE identifies it: by the table's primary key
// and unique indexes as the database file declares them.
//
// Lines the run would refuse come back with their line number and the
// reason the run gives; checks a careful user would make by hand come back
// as warnings.

#include "exchangeline.h"
#include "exchangerun.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>


struct PreviewResult
{
    struct Counts
    {
        int added = 0;
        int changed = 0;
        int unchanged = 0;
        int deleted = 0;
        int emptied = 0; // rows whole-table deletes remove (as the table holds them then)
        bool tableDeleted = false;
    };
    struct FieldChange
    {
        QString column;
        QString oldValue;
        QString newValue;
    };
    struct ChangedRecord
    {
        QString table; // "DB.TABLE"
        int lineNumber = 0; // the line that sets the final values
        QString key;   // the identifying values, " / " between them
        QVector<FieldChange> fields;
        QStringList values; // every new value, in the order of the table's exchange columns
    };
    // A record that would be added or deleted, in a table whose records
    // carry a position (APT, COM, ILS, NAV, RWY, WPT).
    struct Record
    {
        QString table;      // "DB.TABLE"
        int lineNumber = 0; // the line that adds it (0 for a deleted record)
        QString key;        // the identifying values, " / " between them
        QStringList values; // in the order of the table's exchange columns
    };
    struct Message
    {
        int lineNumber = 0;
        QString text; // without the line number (Exchange::lineMessage adds it)
    };

    QMap<QString, Counts> tables; // "GEN.APT" -> counts
    QVector<ChangedRecord> changed; // in line order
    QVector<Record> added;          // in line order
    QVector<Record> deleted;        // by table, in the database's order
    QVector<Message> rejected;
    QVector<Message> warnings;
    // Every line ends in one of: applicable, rejected, or not applied after
    // the line the run would stop at (a stop line itself is rejected):
    // applicable + rejected.size() + notApplied == lineCount.
    int lineCount = 0;   // lines read
    int applicable = 0;  // lines the run would apply (whole-table deletes confirmed)
    int notApplied = 0;  // lines after stoppedAt
    int stoppedAt = 0;   // line at which the run would stop (0: none)
    QString stopReason;  // why it would stop there
    // The lines name databases, none of which is open: applying them would
    // change nothing.
    bool noDatabaseOpen = false;
};

// Moved as their bytes when a list of them grows (every member is).
Q_DECLARE_TYPEINFO(PreviewResult::FieldChange, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(PreviewResult::ChangedRecord, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(PreviewResult::Record, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(PreviewResult::Message, Q_MOVABLE_TYPE);

class ExchangePreview
{
    Q_DECLARE_TR_FUNCTIONS(ExchangePreview)
public:
    // What the lines are: an exchange file stops at an unknown database or
    // table; the export list skips such lines and only writes GEN and WPT.
    enum Source
    {
        ExchangeFile,
        ExportList
    };

    // connections: database code -> connection name (an empty or missing
    // name: the database is not open).
    explicit ExchangePreview(const QHash<QString, QString> &connections,
                             Source source = ExchangeFile);
    ~ExchangePreview();

    ExchangePreview(const ExchangePreview &) = delete;
    ExchangePreview &operator=(const ExchangePreview &) = delete;

    // The encoding raw lines are read in (UTF-8 unless said otherwise). In
    // UTF-8, a line that is not gets a warning with its bytes, and is
    // rejected as the run rejects it.
    void setEncoding(Exchange::Encoding encoding) { m_encoding = encoding; }

    // Takes the next line (raw bytes of a file, or decoded text). Returns
    // false once the run would have stopped: further lines are only counted
    // (as not applied).
    bool addRawLine(const QByteArray &raw);
    bool addLine(const QString &text);

    // The result; ends the read transactions. Call once, after the lines.
    PreviewResult takeResult();

    // "130 lignes : 128 applicables, 1 rejetée, 1 non appliquée", numbers in
    // `locale`, and where and why the run would stop: what every front end
    // says of a preview.
    static QString countsText(const PreviewResult &result, const QLocale &locale = QLocale());
    // Empty when the run would not stop.
    static QString stopText(const PreviewResult &result);

    // The reason for a delete line whose key column is not a column of its
    // table.
    static QString unknownColumnReason(const Exchange::Line &line);

    // Convenience: every line of a file. A file that cannot be read gives an
    // empty result and *error (when given) says why.
    static PreviewResult previewFile(const QString &path,
                                     const QHash<QString, QString> &connections,
                                     QString *error = nullptr,
                                     Exchange::Encoding encoding = Exchange::Encoding::Utf8);
    static PreviewResult previewLines(const QStringList &lines,
                                      const QHash<QString, QString> &connections,
                                      Source source);

private:
    struct Table;
    struct LineValues;
    Table *tableFor(const Exchange::Line &line, int lineNumber);
    void readSchema(Table &t);
    void previewReplace(Table &t, const Exchange::Line &line, int lineNumber);
    void keyedDelete(Table &t, const Exchange::Line &line, int lineNumber);
    void tableDelete(Table &t);
    // Lists the database rows the lines delete (not those a surviving line
    // replaces: `replaced`, sorted) in m_result.deleted.
    void listDeleted(Table &t, const QVector<qint64> &replaced);
    void checkValues(Table &t, const Exchange::Line &line, const LineValues &values,
                     int lineNumber);
    void warn(int lineNumber, const QString &text);
    void reject(int lineNumber, const QString &text);
    bool airportKnown(const QString &key);

    QHash<QString, QString> m_connections;
    Source m_source;
    ExchangeRunPolicy m_policy; // the run's, for its check of each line
    QHash<QString, std::shared_ptr<Table>> m_tables; // "DB.TABLE"
    QStringList m_openConnections;                   // read transactions to end
    PreviewResult m_result;
    Exchange::Encoding m_encoding = Exchange::Encoding::Utf8;
    int m_lineNumber = 0;
    bool m_stopped = false;
    bool m_osm = false;
    bool m_reachedOpen = false;   // a line names a database that is open
    bool m_reachedClosed = false; // a line names a database that is not

    int m_osmIdents = 0;
};

#endif // EXCHANGEPREVIEW_H
