/*
 * Opens a state's database files read-only and reads their tables in key order, as rows that can
 * be compared without first being turned into text. StateConnections opens a file on first request
 * and keeps a read transaction on it until it is destroyed. A SortedReader runs its statement on
 * such a connection, so it has to go first. It copies one row at a time into cells and a byte
 * buffer. compareColumns ranks rows as the reader's SELECT sorts them, which lets two readers be
 * walked side by side, and sameRow then tells whether rows with equal keys differ.
 */
#include "statediff_read.h"

#include "exchangewriter.h"
#include "sqlnames.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <cstring>

namespace StateDiffRead {

namespace {

// The class of a value in SQLite's order: NULL, numbers, text, blobs.
int typeClass(const Cell &c)
{
    switch (c.type) {
    case Cell::Null:
    case Cell::NullBlob:
        return 0;
    case Cell::Integer:
    case Cell::Real:
        return 1;
    case Cell::Text:
        return 2;
    default:
        return 3;
    }
}

int compareBytes(const Row &ra, const Cell &a, const Row &rb, const Cell &b)
{
    // memcmp takes bytes as unsigned, as the BINARY collation does. Only the common length is
    // compared, then the shorter value comes first: "ab" and "abc" agree on two bytes, so "ab" is
    // the smaller.
    const int c = std::memcmp(ra.data(a), rb.data(b), size_t(qMin(a.size, b.size)));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
}

int compareValues(const Row &ra, int ia, const Row &rb, int ib)
{
    const Cell &a = ra.cells[size_t(ia)];
    const Cell &b = rb.cells[size_t(ib)];
    const int ca = typeClass(a);
    const int cb = typeClass(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    // Two NULLs rank as equal, as in ORDER BY and unlike the SQL = operator, so rows with NULL
    // keys can still meet.
    case 0:
        return 0;
    case 1:
        // Two integers are compared as 64-bit values: as doubles, 9007199254740992 and
        // 9007199254740993 would be equal.
        if (a.type == Cell::Integer && b.type == Cell::Integer) {
            return a.integer == b.integer ? 0 : (a.integer < b.integer ? -1 : 1);
        } else {
            // A mixed pair is compared as doubles, so the integer 2 and the real 2.0 rank as
            // equal.
            const double x = a.type == Cell::Integer ? double(a.integer) : a.real;
            const double y = b.type == Cell::Integer ? double(b.integer) : b.real;
            return x == y ? 0 : (x < y ? -1 : 1);
        }
    default:
        return compareBytes(ra, a, rb, b);
    }
}

// Two values that an exchange line writes alike.
bool sameValue(const Row &ra, int i, const Row &rb, int j)
{
    const Cell &a = ra.cells[size_t(i)];
    const Cell &b = rb.cells[size_t(j)];
    if (a.type == b.type) {
        switch (a.type) {
        case Cell::Null:
        case Cell::NullBlob:
            return true;
        case Cell::Integer:
            return a.integer == b.integer;
        case Cell::Real:
            return a.real == b.real;
        default:
            return compareBytes(ra, a, rb, b) == 0;
        }
    }
    // Different storage types can still give the same text, so the formatted values decide. This
    // is a separate question from compareValues, where integer 2 equals real 2.0 whatever their
    // text. Formatting is kept for this case because it builds a variant and a string for each
    // value.
    return Exchange::valueText(variantOf(ra, i)) == Exchange::valueText(variantOf(rb, j));
}

// Qt registers connections by name for the whole process. The serial keeps two StateConnections
// apart even when their side and codes are the same.
QAtomicInt connectionSerial;

} // namespace

QVariant variantOf(const Row &row, int i)
{
    const Cell &c = row.cells[size_t(i)];
    switch (c.type) {
    case Cell::Integer:
        return qlonglong(c.integer);
    case Cell::Real:
        return c.real;
    case Cell::Text:
        return QString::fromUtf8(row.data(c), c.size);
    case Cell::Blob:
        // An empty blob gives an empty but non-null array here, because the row's buffer pointer
        // is never null. NullBlob gives a null array below, which keeps the two apart.
        return QByteArray(row.data(c), c.size);
    case Cell::NullBlob:
        return QByteArray();
    default:
        return QVariant(QVariant::String);
    }
}

// The first column that differs decides, so `columns` must be in the readers' sort order for the
// result to agree with the order of the rows. The same index is used in both rows.
int compareColumns(const Row &a, const Row &b, const QVector<int> &columns)
{
    for (int c : columns) {
        if (const int r = compareValues(a, c, b, c))
            return r;
    }
    return 0;
}

bool sameRow(const Row &a, const Row &b)
{
    // Cells are paired by position: both rows must come from the same column list, and `b` needs
    // at least as many cells as `a`.
    for (int i = 0; i < a.size(); ++i) {
        if (!sameValue(a, i, b, i))
            return false;
    }
    return true;
}

// ---- Connections -----------------------------------------------------------

StateConnections::StateConnections(const StateDiff::State &state, const char *side)
    : m_state(state)
{
    const int serial = connectionSerial.fetchAndAddRelaxed(1);
    for (auto it = state.files.cbegin(); it != state.files.cend(); ++it)
        m_names.insert(it.key(), QStringLiteral("statediff-%1-%2-%3")
                                     .arg(serial)
                                     .arg(QLatin1String(side), it.key()));
}

StateConnections::~StateConnections()
{
    for (const QString &name : qAsConst(m_names)) {
        if (!QSqlDatabase::contains(name))
            continue;
        {
            // The inner block ends the life of this handle before removeDatabase, which needs
            // every copy of the connection to be gone. Passing false keeps a closed connection
            // from being opened just to be removed.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen()) {
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QString unreadable(const QString &path, const QString &reason)
{
    return StateDiff::tr("Le fichier %1 ne peut pas être lu : %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QSqlDatabase StateConnections::database(const QString &code, QString *error)
{
    const QString name = m_names.value(code);
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                return db;
        }
        QSqlDatabase::removeDatabase(name); // its opening failed before
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // A backup's copies are never written by anyone: immutable, SQLite then
    // neither locks nor looks for a journal beside them.
    const QString path = m_state.files.value(code);
    const bool immutable = m_state.kind == StateDiff::State::Backup;
    // In a URI, characters such as # and ? have a meaning of their own, so the path is encoded:
    // "a#1.db" becomes "a%231.db". Both arguments go to one arg call, so a percent sequence in the
    // path is not taken for a place marker.
    db.setDatabaseName(QStringLiteral("%1?%2").arg(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded),
        immutable ? QStringLiteral("immutable=1") : QStringLiteral("mode=ro")));
    // Another program's write lock is waited for a moment, not for long.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    // Reading in key order visits the table's pages out of order: a cache
    // large enough for them, and the file mapped, save reading the same
    // pages again and again.
    if (db.open()) {
        // A negative size counts KiB, so this is 64 MiB; the mapping below is limited to 256 MiB.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -65536"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    }
    QSqlQuery q(db);
    // BEGIN alone reads nothing. The SELECT fixes the moment the transaction sees, and makes
    // SQLite read the file, so one that is not a database fails here rather than in a later read.
    if (!db.isOpen() || !q.exec(QStringLiteral("BEGIN")) ||
        !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
        const QSqlError e = db.isOpen() ? q.lastError() : db.lastError();
        QString reason = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        // A journal left by a writer that was stopped: SQLite must roll it
        // back first, and a comparison never writes a state.
        if (QFileInfo::exists(path + QLatin1String("-journal")))
            reason = StateDiff::tr("%1 (le journal %2 d'une écriture interrompue l'accompagne : "
                                   "ouvrez la base avec le simulateur ou l'éditeur pour la "
                                   "remettre en état, puis comparez à nouveau)")
                         .arg(reason, QFileInfo(path).fileName() + QLatin1String("-journal"));
        *error = unreadable(path, reason);
        // The query is finished before the connection closes. The name stays registered, and the
        // next call for this code removes it and tries again.
        q.finish();
        db.close();
        return QSqlDatabase();
    }
    return db;
}

qint64 rowCount(QSqlDatabase db, const QString &table, QString *error)
{
    SqliteHandle::Statement count(SqliteHandle::handleOf(db),
                                  QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
    // An empty table returns 0, which is why failure needs -1.
    if (count.isValid() && count.next())
        return count.integer(0);
    *error = count.error();
    return -1;
}

QStringList tableNames(QSqlDatabase db, QString *error)
{
    QStringList names;
    SqliteHandle::Statement q(SqliteHandle::handleOf(db),
                              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (q.next())
        names << q.value(0).toString();
    // The loop ends alike on the last name and on an error. After an error the list may be
    // partial, and `error` is left untouched on success, so the caller must clear it beforehand.
    if (!q.isValid() || q.failed())
        *error = q.error();
    return names;
}

// ---- Sorted reading ----------------------------------------------------------

SortedReader::SortedReader(QSqlDatabase db, const QStringList &columns, const QString &table,
                           const QVector<int> &order, qint64 *rowsRead,
                           const QVector<int> &blobColumns)
    : m_statement(SqliteHandle::handleOf(db), selectOf(columns, table, order)),
      m_width(columns.size()), m_blob(size_t(m_width), false), m_rowsRead(rowsRead)
{
    for (int i : blobColumns)
        m_blob[size_t(i)] = true;
    m_row.cells.resize(size_t(m_width));
    // The first row is loaded at once, so current() can be used as soon as atEnd() is false.
    if (m_statement.isValid())
        advance();
}

// Needs a current row: check atEnd() first. Equal rows must be adjacent, so the group columns have
// to lead the sort order. With keys 1, 1, 2 the group gets two rows and the reader stops on 2. A
// failed read also ends the group, so failed() is checked afterwards.
void SortedReader::takeGroup(const QVector<int> &groupColumns, QVector<Row> *group)
{
    group->clear();
    group->append(m_row);
    advance();
    while (m_has && compareColumns(m_row, group->first(), groupColumns) == 0) {
        group->append(m_row);
        advance();
    }
}

QString SortedReader::selectOf(const QStringList &columns, const QString &table,
                               const QVector<int> &order)
{
    QStringList select;
    for (const QString &c : columns)
        select << quoteIdentifier(c);
    QStringList orderBy;
    // The explicit collation overrides one declared on the column, such as NOCASE, which would
    // order text differently from compareBytes. `order` holds indexes into `columns` and must not
    // be empty.
    for (int i : order)
        orderBy << quoteIdentifier(columns.at(i)) + QStringLiteral(" COLLATE BINARY");
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(select.join(QLatin1Char(',')), quoteIdentifier(table),
             orderBy.join(QLatin1Char(',')));
}

void SortedReader::advance()
{
    m_has = m_statement.next();
    if (!m_has)
        return;
    ++*m_rowsRead;
    sqlite3_stmt *stmt = m_statement.handle();
    // Each row reuses the buffer, so whoever needs a row after advance() must copy it, as
    // takeGroup does.
    m_row.bytes.clear();
    for (int i = 0; i < m_width; ++i) {
        Cell &c = m_row.cells[size_t(i)];
        c.offset = 0;
        c.size = 0;
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            c.type = Cell::Integer;
            c.integer = sqlite3_column_int64(stmt, i);
            break;
        case SQLITE_FLOAT:
            c.type = Cell::Real;
            c.real = sqlite3_column_double(stmt, i);
            break;
        case SQLITE_TEXT:
            c.type = Cell::Text;
            keep(c, sqlite3_column_text(stmt, i), sqlite3_column_bytes(stmt, i));
            break;
        case SQLITE_BLOB: {
            const void *data = sqlite3_column_blob(stmt, i);
            const int size = sqlite3_column_bytes(stmt, i);
            c.type = size == 0 && !m_blob[size_t(i)] ? Cell::NullBlob : Cell::Blob;
            keep(c, data, size);
            break;
        }
        default:
            c.type = Cell::Null;
            break;
        }
    }
}

void SortedReader::keep(Cell &c, const void *data, int size)
{
    // An offset stays right when append moves the buffer or the row is copied, where a pointer
    // would not. "abc" then "de" get offsets 0 and 3. SQLite's own pointer lasts only until the
    // next step, hence the copy, and may be null for an empty blob, hence the size test.
    c.offset = int(m_row.bytes.size());
    c.size = size;
    if (size > 0)
        m_row.bytes.append(static_cast<const char *>(data), size_t(size));
}

} // namespace StateDiffRead
