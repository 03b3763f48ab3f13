#ifndef TABLESCHEMA_H
#define TABLESCHEMA_H

// What a database file says of one of its tables: its columns with their
// declared types, and the keys by which SQLite's REPLACE finds the row a
// replace line replaces. The simulator's databases come from its
// installation, not from the editor: which columns form a table's key is
// read here, from the file itself, never assumed. The apply (which columns
// a line may set), the preview (which record a line replaces) and the
// comparison of two states (which records are the same record) all read a
// table through this one reader.

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

struct TableSchema
{
    // SQLite's column affinity, from the declared type.
    enum class Affinity
    {
        Text,
        Integer,
        Real,
        Numeric,
        Blob
    };
    static Affinity affinityOf(const QString &declaredType);

    struct Column
    {
        QString name;
        QString declaredType; // as written in CREATE TABLE ("TEXT", "int", "")
    };

    QString table;
    QList<Column> columns; // in table order; empty: no such table
    // The sets of columns no two rows share, each one a REPLACE enforces:
    // the primary key first (in key order; an INTEGER PRIMARY KEY too,
    // though it has no index), then every UNIQUE constraint or unique index
    // in the order they were declared. A partial unique index holds only for
    // the rows its WHERE clause selects, so it identifies no record and is
    // left out.
    QList<QStringList> keys;
    bool hasPrimaryKey = false; // keys.first() is the primary key
    QString error;              // SQLite's reason when the table could not be read

    bool exists() const { return !columns.isEmpty(); }
    QStringList columnNames() const;
    // Position of a column, compared as SQLite compares names (ASCII letter
    // case ignored), or -1.
    int columnIndex(const QString &name) const;
    // The key records are told apart by: the first of `keys` whose columns
    // are all among `available` (compared as column names are), or empty.
    QStringList keyWithin(const QStringList &available) const;

    // Reads `table` of the database `schema` ("main" when empty; an attached
    // database's name otherwise) on the connection.
    static TableSchema read(const QSqlDatabase &db, const QString &table,
                            const QString &schema = QString());
    // Column names equal as SQLite compares them.
    static bool sameName(const QString &a, const QString &b);
    // The two lists name the same columns, in any order.
    static bool sameColumns(const QStringList &a, const QStringList &b);
};

#endif // TABLESCHEMA_H
