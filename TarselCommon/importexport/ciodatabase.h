#ifndef CIODATABASE_H
#define CIODATABASE_H

// Exchange files on the database side.
//
// The importer's operations are faces over the one update of the databases
// (databaseupdate.h): importDB applies one exchange file with it, without a
// backup, asking before any whole-table delete; its boxes and file dialog go
// through the prompts it is given (userprompts.h; the silent ones when none).
//
// The record formatters turn one database row into the value part of a
// replace line; the exports write whole exchange files from a database
// (ciodatabase_export.cpp), speaking through the same prompts.

#include "exchangerun.h"

#include <QDir>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

class CGlobalVar;
class QFile;
class QSqlQuery;
class QSqlQueryModel;
class UserPrompts;

class CIODataBase : public QObject
{
    Q_OBJECT
public:
    // Speaks through the silent prompts (the log).
    explicit CIODataBase(QObject *parent = nullptr);
    // Speaks through `prompts`, which must outlive it.
    explicit CIODataBase(UserPrompts &prompts, QObject *parent = nullptr);
    ~CIODataBase() override;

    // ---- Import -----------------------------------------------------------

    // Asks for exchange files ("Ouvrir un fichier d'import"); empty when
    // cancelled.
    static QStringList chooseImportFiles(UserPrompts &prompts);
    // Asks for exchange files and imports each with importDB, in the order the
    // dialog returns them. A file that does not open is skipped.
    void importFiles(CGlobalVar *globalVar);

    // Applies one exchange file, opened for reading. Returns true when the end
    // of the file was reached with every line applied; false when the import
    // stopped (unknown database or table, whole-table delete cancelled) or
    // when some lines were not applied (they are listed in a box at the end
    // and in errors()).
    bool importDB(QFile &file, CGlobalVar *globalVar);

    // The decoded lines of an exchange file, opened for reading.
    static QStringList readLines(QFile &file,
                                 Exchange::Encoding encoding = Exchange::Encoding::Utf8);
    // The encoding importDB reads files in (UTF-8 unless said otherwise).
    void setEncoding(Exchange::Encoding encoding) { m_encoding = encoding; }
    // The run policy of an exchange file.
    static ExchangeRunPolicy importPolicy(const CGlobalVar &globalVar);

    // Applies one delete line (its fields as split by the reader) on `db`.
    // A whole-table delete asks first. Lines with fewer than five fields,
    // tables outside the line's database and unknown key columns are refused.
    void deleteAll(QSqlDatabase db, QStringList &fields);
    // Binds fields 3 to `last` by position and executes; logs the statement on
    // success, shows the SQL error box on failure. Nothing is bound or run
    // when the line has fewer than last + 1 fields.
    void addAll(QSqlQuery &query, QStringList &fields, int last);
    // Binds fields 3 to `last` by position, does not execute.
    void bindAll(QSqlQuery &query, QStringList &fields, int last);

    // What did not apply during the last importDB (rejected lines, failed
    // statements), one entry per line.
    const QStringList &errors() const { return m_errors; }
    // The run of the last importDB: counts per table, where it stopped.
    const ExchangeRunSummary &lastSummary() const { return m_summary; }

    // Called by importDB before the first statement with the databases the
    // file may write (code -> connection name, see
    // ExchangeRunObserver::aboutToWrite) and the file's line count; false
    // ends the import with nothing written (the hook has told the user why).
    // None by default.
    using BeforeWrite =
        std::function<bool(const QHash<QString, QString> &targets, int lineCount)>;
    void setBeforeWrite(BeforeWrite hook) { m_beforeWrite = std::move(hook); }

    // ---- Record formatters (ciodatabase_export.cpp) -------------------------

    // Every column of the row the query is positioned on, each followed by ";".
    static QString formatRow(QSqlQuery &query);
    // Every column of row `row` of the model, each followed by ";".
    static QString formatModelRow(QSqlQueryModel *model, int row);
    // The first n fields of the record, each followed by ";".
    static QString formatRecord(QSqlRecord record, int n);
    // The text of one value as the all-column formatters write it: a blob as
    // hex text, a real in its shortest exact form, anything else as Qt
    // converts it (NULL: empty).
    static QString formatValue(const QVariant &value);
    // Per-table formatters: the values of one row of MOD, TEXTURE, the TXY
    // Light, Pave and Arcs, separated by ";", blob columns as hex text.
    static QString formatMOD(QSqlQuery &query);
    static QString formatTEXTURE(QSqlQuery &query);
    static QString formatLight(QSqlQuery &query);
    static QString formatPave(QSqlQuery &query);
    static QString formatArcs(QSqlQuery &query);

    // ---- Exports (ciodatabase_export.cpp) -----------------------------------

    bool exportAllNAV(QString connectionName, QString fileName);
    bool exportAllWPT(QString connectionName, QString fileName);
    // The whole-table export of the editor table of that code (NAV, WPT);
    // false for a table that has none.
    static bool hasWholeTableExport(const QString &tableCode);
    bool exportWholeTable(const QString &tableCode, QString connectionName, QString fileName);
    bool exportM3D(QString connectionName, QString modelName, QString fileName);
    bool exportOBJ(QString connectionName, QDir directory, QString sceneName, QString fileName);

    // "Vous allez effacer la totalité des données de la table %1..."
    static QString tableDeleteQuestion(const QString &table);

private:
    UserPrompts &m_prompts;
    QStringList m_errors;
    ExchangeRunSummary m_summary;
    BeforeWrite m_beforeWrite;
    Exchange::Encoding m_encoding = Exchange::Encoding::Utf8;
};

#endif // CIODATABASE_H
