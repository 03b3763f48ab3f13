/*
 * Reads rows through SQLite directly, on the handle a Qt connection already holds. A Statement is
 * prepared once, bound from index 0 upwards and stepped with next(), while value() reads the
 * current row. A null handle from handleOf() becomes an invalid Statement with an error text.
 */
#include "sqlitehandle.h"

#include <QSqlDatabase>
#include <QSqlDriver>

namespace SqliteHandle {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The cast below reads the variant's raw data, so the type name must match exactly first.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

Statement::Statement(sqlite3 *db, const QString &sql)
{
    if (!db) {
        m_error = QStringLiteral("no SQLite handle");
        return;
    }
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
}

bool Statement::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    }
    return false;
}

void Statement::bind(int i, const QString &text)
{
    // SQLite refuses to bind while a statement is being stepped, so value 0 must be bound first on
    // each reuse. A reset keeps the other bindings.
    if (i == 0)
        sqlite3_reset(m_stmt);
    const QByteArray utf8 = text.toUtf8();
    // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it copy the text, as utf8 ends with
    // this call.
    sqlite3_bind_text(m_stmt, i + 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void Statement::bindInteger(int i, qint64 value)
{
    if (i == 0)
        sqlite3_reset(m_stmt);
    sqlite3_bind_int64(m_stmt, i + 1, value);
}

QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                          sqlite3_column_bytes(m_stmt, i));
    default:
        return QVariant();
    }
}

} // namespace SqliteHandle
