#ifndef SQLITEHANDLE_H
#define SQLITEHANDLE_H

// SQLite's own calls on a Qt connection. Where rows are read by the hundred
// thousand (the preview of an exchange file, the comparison of two states),
// Qt's query layer costs several times what SQLite does: these readers
// prepare and step statements on the connection's handle instead. The
// connection stays Qt's: it is opened, put in a transaction and closed
// through QSqlDatabase.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

class QSqlDatabase;

namespace SqliteHandle {

// The SQLite handle behind a Qt connection (the driver links the same
// library), or nullptr.
sqlite3 *handleOf(const QSqlDatabase &db);

// A prepared statement on a connection's SQLite handle.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt; }
    QString error() const { return m_error; }
    // Binds the values (from 0) and starts again from the first row.
    void bind(int i, const QString &text);
    void bindInteger(int i, qint64 value);
    // The next row; false at the end, and false with failed() set when the
    // step failed (a damaged page, a lock, an I/O error): a read error is not
    // the end of the rows. error() then gives SQLite's reason.
    bool next();
    bool failed() const { return m_failed; }
    void finish() { sqlite3_reset(m_stmt); }
    qint64 integer(int i) const { return sqlite3_column_int64(m_stmt, i); }
    // The value as SQLite holds it: qlonglong, double, QString, QByteArray
    // or an invalid QVariant for NULL.
    QVariant value(int i) const;
    // The statement itself, for reading columns by their SQLite type.
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
    bool m_failed = false;
};

} // namespace SqliteHandle

#endif // SQLITEHANDLE_H
