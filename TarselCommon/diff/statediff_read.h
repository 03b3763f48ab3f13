#ifndef STATEDIFF_READ_H
#define STATEDIFF_READ_H

// The reading side of the comparison of two states (statediff.h): the
// read-only connections on a state's files, and the rows of a table in key
// order, held as SQLite stored them. Internal to the comparison.

#include "sqlitehandle.h"
#include "statediff.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <string>
#include <vector>

namespace StateDiffRead {

// One value of a row as SQLite stored it. Text and blob bytes live in the
// row's buffer; a value becomes exchange text only when a line is written.
struct Cell
{
    enum Type : unsigned char
    {
        Null,
        Integer,
        Real,
        Text,
        Blob,
        NullBlob // an empty blob outside the blob columns: read as NULL
    };
    Type type = Null;
    qint64 integer = 0;
    double real = 0;
    int offset = 0;
    int size = 0;
};

struct Row
{
    std::vector<Cell> cells;
    std::string bytes;

    int size() const { return int(cells.size()); }
    const char *data(const Cell &c) const { return bytes.data() + c.offset; }
};

// The value as the exchange lines hand it to their formatting.
QVariant variantOf(const Row &row, int i);
// SQLite's order of the values of `columns` in two rows: NULL, numbers,
// text (BINARY), blobs.
int compareColumns(const Row &a, const Row &b, const QVector<int> &columns);
// Two rows an exchange line writes alike.
bool sameRow(const Row &a, const Row &b);

// Read-only connections on the files of one state, removed with the object.
class StateConnections
{
public:
    StateConnections(const StateDiff::State &state, const char *side);
    ~StateConnections();
    StateConnections(const StateConnections &) = delete;
    StateConnections &operator=(const StateConnections &) = delete;

    bool has(const QString &code) const { return m_names.contains(code); }
    // The path of a code's file.
    QString file(const QString &code) const { return m_state.files.value(code); }
    // The open connection of a code; opened on first use, inside a read
    // transaction so that all its tables are read as of one moment. On
    // failure, an invalid connection and `error` naming the file and
    // SQLite's reason.
    QSqlDatabase database(const QString &code, QString *error);

private:
    const StateDiff::State &m_state;
    QMap<QString, QString> m_names;
};

// "Le fichier F ne peut pas être lu : reason".
QString unreadable(const QString &path, const QString &reason);

// The number of rows of a table; -1 with `error` set when it cannot be read.
qint64 rowCount(QSqlDatabase db, const QString &table, QString *error);
// The tables of a database, by name; `error` set when they cannot be read.
QStringList tableNames(QSqlDatabase db, QString *error);

// Rows of one table in a given order, read one at a time through SQLite's
// own calls on the connection. A failed read ends the rows with failed()
// set: never taken for the end of the table.
class SortedReader
{
public:
    // blobColumns: the columns whose empty blobs are values of their own;
    // elsewhere an empty blob reads as NULL.
    SortedReader(QSqlDatabase db, const QStringList &columns, const QString &table,
                 const QVector<int> &order, qint64 *rowsRead,
                 const QVector<int> &blobColumns = QVector<int>());

    bool ok() const { return m_statement.isValid(); }
    bool failed() const { return !ok() || m_statement.failed(); }
    QString error() const { return m_statement.error(); }
    bool atEnd() const { return !m_has; }
    const Row &current() const { return m_row; }

    // Takes the current row and every following one that agrees with it on
    // `groupColumns`.
    void takeGroup(const QVector<int> &groupColumns, QVector<Row> *group);

private:
    static QString selectOf(const QStringList &columns, const QString &table,
                            const QVector<int> &order);
    void advance();
    void keep(Cell &c, const void *data, int size);

    SqliteHandle::Statement m_statement;
    int m_width;
    std::vector<bool> m_blob;
    qint64 *m_rowsRead;
    bool m_has = false;
    Row m_row;
};

} // namespace StateDiffRead

#endif // STATEDIFF_READ_H
