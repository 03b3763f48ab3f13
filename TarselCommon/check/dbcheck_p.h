#ifndef DBCHECK_P_H
#define DBCHECK_P_H

// What the parts of the database check share: the read-only connections,
// the tables' real columns, the findings and the fixes being composed.
// Private to dbcheck*.cpp.

#include "dbcheck.h"
#include "sqlitehandle.h"
#include "tarselschema.h"

#include <QHash>
#include <QSet>
#include <QVariant>

namespace DbCheckDetail {

using Statement = SqliteHandle::Statement;

// The exchange lines of the fixes, composed record by record: a record that
// two fixes touch (a tile key recomputed, a link re-pointed) gets one
// replace line with both changes.
class Fixes
{
public:
    // A delete line on `column` = `value`, applied before the replace lines
    // (a group about to be re-pointed) or after them; false when the value
    // cannot be written on a delete line.
    bool deleteFirst(const QString &dbCode, const QString &table, const QString &column,
                     const QString &value);
    bool deleteLast(const QString &dbCode, const QString &table, const QString &column,
                    const QString &value);
    // The values of a record's pending replace line, in the line's column
    // order; nullptr when the record is gone or cannot be written.
    QVariantList *row(class Context &ctx, const TarselSchema::ExchangeTable &table,
                      const QStringList &keyValues);
    QStringList lines() const;

private:
    static QString deleteLine(const QString &dbCode, const QString &table, const QString &column,
                              const QString &value);
    // Appends the delete line to `to` unless a fix wrote it already.
    bool addDelete(QStringList &to, const QString &dbCode, const QString &table,
                   const QString &column, const QString &value);
    struct Pending
    {
        const TarselSchema::ExchangeTable *table;
        QVariantList values;
    };
    QStringList m_firstDeletes;
    QStringList m_lastDeletes;
    QSet<QString> m_deleteSet;
    QVector<Pending> m_rows;
    QHash<QString, int> m_rowIndex;
};

// The checked state: its connections, what is known of its tables, and the
// result being filled.
class Context
{
public:
    Context(const QMap<QString, QString> &files, DbCheck::Observer *observer,
            DbCheck::Result *result);
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // Opens every file read-only; false with the result's error set.
    bool open();
    // The handle of a database, or nullptr when the state has none.
    sqlite3 *db(const QString &dbCode) const { return m_handles.value(dbCode); }
    QStringList codes() const { return m_handles.keys(); }
    // A table of database dbCode as a statement on fromCode's connection
    // names it.
    static QString tableIn(const QString &fromCode, const QString &dbCode, const QString &table);
    // The columns a table really has; empty when it is missing.
    const QStringList &columns(const QString &dbCode, const QString &table);
    bool hasColumns(const QString &dbCode, const QString &table, const QStringList &columns);
    // The key a finding names a row by: the table's primary key columns
    // when it has them all, else "rowid".
    QStringList keyColumns(const QString &dbCode, const QString &table);
    // The first position pair of a table's records, or empty names.
    QStringList positionColumns(const QString &dbCode, const QString &table);

    // True once the check is cancelled. Called once per row read: it counts
    // them, and tells the observer the rows read and polls its cancel every
    // few thousand rows.
    bool stopped();
    // What the progress counts to: the rows of every table the check knows,
    // times the reads a row takes on average.
    void estimateRows();
    qint64 expectedRows() const { return qMax(m_expected, m_rows); }
    bool cancelled() const { return m_result->cancelled; }

    // A finding on the row whose key values are `key`; `lat`/`lon` may be
    // invalid.
    DbCheck::Finding &add(DbCheck::Kind kind, const QString &dbCode, const QString &table,
                          const QStringList &key, const QString &reason);
    void note(const QString &text) { m_result->notes << text; }
    // A statement that failed to prepare: noted, and the step skipped.
    bool prepared(const Statement &st);

    Fixes fixes;

private:
    static QString attachedName(const QString &dbCode);
    QMap<QString, QString> m_files;
    DbCheck::Observer *m_observer;
    DbCheck::Result *m_result;
    QMap<QString, QString> m_connectionNames;
    QMap<QString, sqlite3 *> m_handles;
    QHash<QString, QStringList> m_columns;
    qint64 m_rows = 0;
    qint64 m_expected = 0;
};

// A value read as a number: true for SQLite integers and reals only.
bool numberAt(const Statement &st, int column, double *value);
// The key values of a row whose first `count` columns are its key.
QStringList keyValuesAt(const Statement &st, int count);
// Sets the finding's position from two columns when both are numbers.
void placeAt(DbCheck::Finding &f, const Statement &st, int latColumn, int lonColumn);
// "a", "b" -> "\"a\", \"b\"".
QString columnList(const QStringList &columns);
// The values of a record as its replace line carries them; false when the
// record is missing or a value cannot be written on a line.
bool readRow(Context &ctx, const TarselSchema::ExchangeTable &table, const QStringList &keyValues,
             QVariantList *values);
// Great-circle distance in metres between two positions in arcseconds.
double distanceMetres(double lat1, double lon1, double lat2, double lon2);

// The steps of the check, one file each side.
void checkNumbers(Context &ctx);
void checkPositions(Context &ctx);
void checkRunways(Context &ctx);
void checkFrequencies(Context &ctx);
void checkCountries(Context &ctx);
void checkOrphans(Context &ctx);
void checkDuplicates(Context &ctx);

} // namespace DbCheckDetail

#endif // DBCHECK_P_H
