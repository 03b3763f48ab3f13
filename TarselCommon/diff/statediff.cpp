#include "statediff.h"

#include "backupstore.h"
#include "cglobalvar.h"
#include "ciodatabase.h"
#include "databases.h"
#include "editortables.h"
#include "exchangepreview.h"
#include "sqlitehandle.h"
#include "sqlnames.h"
#include "tarselschema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using TarselSchema::ExchangeTable;

// The column a delete line of each table names (the key a keyed delete
// compares), as the exports and the export list write them: the editor's
// tables from their catalogue rows, the others here. A table with no column
// has no delete line. When the column is not the table's whole key, the
// delete removes a group of rows.
QString deleteColumnOf(const ExchangeTable &t)
{
    if (const TarselSchema::EditorTable *editor = TarselSchema::editorTable(t.dbCode, t.table))
        return editor->keyed.deleteKey;
    static const QHash<QString, QString> columns = {
        {"RTE.ATSROUTE", "akey"}, {"RTE.SIDSTAR", "skey"}, {"RTE.BDRY", "bkey"},
        {"M3D.MOD", "name"},      {"M3D.SCN", "key"},   {"M3D.TEXTURE", "xname"},
        {"OBJ.FNM", "key"},       {"OBJ.OBJ", "scn"},   {"TXY.Arcs", "aKey"},
        {"TXY.Light", "aKey"},    {"TXY.Node", "aKey"}, {"TXY.Pave", "aKey"},
    };
    return columns.value(t.dbCode + QLatin1Char('.') + t.table);
}

int columnIndex(const QStringList &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---- Values in SQLite's order ----------------------------------------------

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

// The value as the exchange exports hand it to their formatting.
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
        return QByteArray(row.data(c), c.size);
    case Cell::NullBlob:
        return QByteArray();
    default:
        return QVariant(QVariant::String);
    }
}

int compareBytes(const Row &ra, const Cell &a, const Row &rb, const Cell &b)
{
    const int c = std::memcmp(ra.data(a), rb.data(b), size_t(qMin(a.size, b.size)));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
}

// SQLite's order of two values: NULL, numbers, text (BINARY), blobs.
int compareValues(const Row &ra, int ia, const Row &rb, int ib)
{
    const Cell &a = ra.cells[size_t(ia)];
    const Cell &b = rb.cells[size_t(ib)];
    const int ca = typeClass(a);
    const int cb = typeClass(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1:
        if (a.type == Cell::Integer && b.type == Cell::Integer) {
            return a.integer == b.integer ? 0 : (a.integer < b.integer ? -1 : 1);
        } else {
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
    return CIODataBase::formatValue(variantOf(ra, i)) ==
           CIODataBase::formatValue(variantOf(rb, j));
}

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
    for (int i = 0; i < a.size(); ++i) {
        if (!sameValue(a, i, b, i))
            return false;
    }
    return true;
}

// A text a field of an exchange line can carry as it stands.
bool fieldSafe(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == ';' || u == '\n' || u == '\r' || u == 0)
            return false;
    }
    return true;
}

// A key value a delete line can name (the reader trims it; empty would
// delete the whole table).
bool deleteValueSafe(const QString &text)
{
    return fieldSafe(text) && !text.isEmpty() && text.trimmed() == text;
}

// ---- Connections -----------------------------------------------------------

QAtomicInt connectionSerial;

// Read-only connections on the files of one state, removed with the object.
class StateConnections
{
public:
    StateConnections(const StateDiff::State &state, const char *side) : m_state(state)
    {
        const int serial = connectionSerial.fetchAndAddRelaxed(1);
        for (auto it = state.files.cbegin(); it != state.files.cend(); ++it)
            m_names.insert(it.key(), QStringLiteral("statediff-%1-%2-%3")
                                         .arg(serial)
                                         .arg(QLatin1String(side), it.key()));
    }
    ~StateConnections()
    {
        for (const QString &name : qAsConst(m_names)) {
            if (!QSqlDatabase::contains(name))
                continue;
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isOpen()) {
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                    db.close();
                }
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
    StateConnections(const StateConnections &) = delete;
    StateConnections &operator=(const StateConnections &) = delete;

    bool has(const QString &code) const { return m_names.contains(code); }

    // The open connection of a code; opened on first use, inside a read
    // transaction so that all its tables are read as of one moment.
    QSqlDatabase database(const QString &code, QString *error)
    {
        const QString name = m_names.value(code);
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name, false);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // A backup's copies are never written by anyone: immutable, SQLite
        // then neither locks nor looks for a journal beside them.
        const QString path = m_state.files.value(code);
        const bool immutable = m_state.kind == StateDiff::State::Backup;
        db.setDatabaseName(QStringLiteral("%1?%2").arg(
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded),
            immutable ? QStringLiteral("immutable=1") : QStringLiteral("mode=ro")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        // Reading in key order visits the table's pages out of order: a
        // cache large enough for them, and the file mapped, save reading
        // the same pages again and again.
        if (db.isOpen() || db.open()) {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -65536"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
        }
        if (!db.isOpen() || !QSqlQuery(db).exec(QStringLiteral("BEGIN")) ||
            !QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            *error = StateDiff::tr("Le fichier %1 ne peut pas être lu : %2")
                         .arg(QDir::toNativeSeparators(path), db.lastError().text());
            return QSqlDatabase();
        }
        return db;
    }

private:
    const StateDiff::State &m_state;
    QMap<QString, QString> m_names;
};

QStringList tableNames(QSqlDatabase db)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

struct TableInfo
{
    bool exists = false;
    QStringList columns;
    QStringList primaryKey;
    QList<QStringList> uniqueIndexes;
};

TableInfo tableInfo(QSqlDatabase db, const QString &table)
{
    TableInfo info;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table))))
        return info;
    QMap<int, QString> pk;
    while (q.next()) {
        info.exists = true;
        info.columns << q.value(1).toString();
        if (q.value(5).toInt() > 0)
            pk.insert(q.value(5).toInt(), q.value(1).toString());
    }
    info.primaryKey = pk.values();
    QStringList unique;
    if (q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdentifier(table)))) {
        while (q.next()) {
            if (q.value(2).toInt() == 1)
                unique << q.value(1).toString();
        }
    }
    for (const QString &index : qAsConst(unique)) {
        QStringList cols;
        if (q.exec(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(index)))) {
            while (q.next())
                cols << q.value(2).toString();
        }
        info.uniqueIndexes << cols;
    }
    return info;
}

bool sameColumnSet(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (const QString &c : a) {
        if (columnIndex(b, c) < 0)
            return false;
    }
    return true;
}

// The table replaces a row by exactly this key (its primary key or a
// unique index).
bool replacesBy(const TableInfo &info, const QStringList &key)
{
    if (sameColumnSet(info.primaryKey, key))
        return true;
    for (const QStringList &index : info.uniqueIndexes) {
        if (sameColumnSet(index, key))
            return true;
    }
    return false;
}

// ---- Sorted reading ----------------------------------------------------------

// Rows of one table in a given order, read one at a time through SQLite's
// own calls on the connection.
class SortedReader
{
public:
    // blobColumns: the columns whose empty blobs are values of their own;
    // elsewhere an empty blob reads as NULL.
    SortedReader(QSqlDatabase db, const QStringList &columns, const QString &table,
                 const QVector<int> &order, qint64 *rowsRead,
                 const QVector<int> &blobColumns = QVector<int>())
        : m_statement(SqliteHandle::handleOf(db), selectOf(columns, table, order)),
          m_width(columns.size()), m_blob(size_t(m_width), false), m_rowsRead(rowsRead)
    {
        for (int i : blobColumns)
            m_blob[size_t(i)] = true;
        m_row.cells.resize(size_t(m_width));
        if (m_statement.isValid())
            advance();
    }

    bool ok() const { return m_statement.isValid(); }
    QString error() const { return m_statement.error(); }
    bool atEnd() const { return !m_has; }
    const Row &current() const { return m_row; }

    // Takes the current row and every following one that agrees with it on
    // the first `width` columns of `order`.
    void takeGroup(const QVector<int> &groupColumns, QVector<Row> *group)
    {
        group->clear();
        group->append(m_row);
        advance();
        while (m_has && compareColumns(m_row, group->first(), groupColumns) == 0) {
            group->append(m_row);
            advance();
        }
    }

private:
    static QString selectOf(const QStringList &columns, const QString &table,
                            const QVector<int> &order)
    {
        QStringList select;
        for (const QString &c : columns)
            select << quoteIdentifier(c);
        QStringList orderBy;
        for (int i : order)
            orderBy << quoteIdentifier(columns.at(i)) + QStringLiteral(" COLLATE BINARY");
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(select.join(QLatin1Char(',')), quoteIdentifier(table),
                 orderBy.join(QLatin1Char(',')));
    }

    void advance()
    {
        m_has = m_statement.next();
        if (!m_has)
            return;
        ++*m_rowsRead;
        sqlite3_stmt *stmt = m_statement.handle();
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

    void keep(Cell &c, const void *data, int size)
    {
        c.offset = int(m_row.bytes.size());
        c.size = size;
        if (size > 0)
            m_row.bytes.append(static_cast<const char *>(data), size_t(size));
    }

    SqliteHandle::Statement m_statement;
    int m_width;
    std::vector<bool> m_blob;
    qint64 *m_rowsRead;
    bool m_has = false;
    Row m_row;
};

qint64 rowCount(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table))) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

// ---- The comparison ----------------------------------------------------------

// How one table is walked and written.
struct Plan
{
    const ExchangeTable *table = nullptr;
    QString name;          // "GEN.APT"
    QVector<int> key;      // the key a replace line replaces by (may be empty)
    int deleteColumn = -1; // -1: the table has no delete line
    bool grouped = false;  // the delete line removes a group of rows
    QVector<int> order;    // the reading order
    QVector<int> group;    // the leading columns of `order` that make a group
    QVector<int> match;    // the columns that tell two rows of a group apart

    explicit Plan(const ExchangeTable &t) : table(&t)
    {
        name = t.dbCode + QLatin1Char('.') + t.table;
        for (const QString &k : t.key)
            key << columnIndex(t.columns, k);
        const QString del = deleteColumnOf(t);
        deleteColumn = del.isEmpty() ? -1 : columnIndex(t.columns, del);
        QVector<int> all;
        for (int i = 0; i < t.columns.size(); ++i)
            all << i;
        match = key.isEmpty() ? all : key;
        if (deleteColumn < 0) {
            order = match;
            group = match;
        } else if (key.size() == 1 && key.first() == deleteColumn) {
            order = key;
            group = key;
        } else {
            grouped = true;
            order << deleteColumn;
            for (int c : qAsConst(match)) {
                if (c != deleteColumn)
                    order << c;
            }
            group << deleteColumn;
        }
    }
};

class Comparison
{
public:
    Comparison(const StateDiff::State &from, const StateDiff::State &to,
               const StateDiff::LineSink &sink, const StateDiff::Observer &observer)
        : m_from(from), m_to(to), m_old(from, "old"), m_new(to, "new"), m_sink(sink),
          m_observer(observer)
    {
    }

    StateDiff::Result run();

private:
    struct TableProblems
    {
        int noDelete = 0;
        int badDelete = 0;
        QString badDeleteExample;
        int badValue = 0;
        QString badValueExample;
        int nullValue = 0;
        QString nullValueExample;
    };

    bool put(const QString &line);
    bool cancelled();
    void compareTable(QSqlDatabase oldDb, QSqlDatabase newDb, const Plan &plan);
    bool prepareTable(QSqlDatabase oldDb, QSqlDatabase newDb, const Plan &plan);
    void compareOther(QSqlDatabase oldDb, QSqlDatabase newDb, const QString &code,
                      const QString &table);
    bool writeReplace(const Plan &plan, const Row &row, TableProblems &p);
    bool writeDelete(const Plan &plan, const Row &row, TableProblems &p);
    bool handleGroups(const Plan &plan, const QVector<Row> *oldRows, const QVector<Row> *newRows,
                      StateDiff::Counts &counts, TableProblems &p);
    void warnProblems(const Plan &plan, const TableProblems &p);
    void addWarning(const QString &text) { m_result.warnings << text; }

    const StateDiff::State &m_from;
    const StateDiff::State &m_to;
    StateConnections m_old;
    StateConnections m_new;
    const StateDiff::LineSink &m_sink;
    const StateDiff::Observer &m_observer;
    StateDiff::Result m_result;
    qint64 m_rowsRead = 0;
    qint64 m_rowsTotal = 0;
    bool m_stop = false;
};

bool Comparison::put(const QString &line)
{
    if (m_stop)
        return false;
    if (!m_sink(line)) {
        m_stop = true;
        if (m_result.error.isEmpty())
            m_result.error = StateDiff::tr("Les lignes n'ont pas pu être écrites.");
        return false;
    }
    ++m_result.lineCount;
    return true;
}

bool Comparison::cancelled()
{
    if (m_stop)
        return true;
    if (m_observer.progress)
        m_observer.progress(m_rowsRead, qMax(m_rowsTotal, m_rowsRead));
    if (m_observer.cancelRequested && m_observer.cancelRequested()) {
        m_result.cancelled = true;
        m_stop = true;
    }
    return m_stop;
}

bool Comparison::writeReplace(const Plan &plan, const Row &row, TableProblems &p)
{
    const ExchangeTable &t = *plan.table;
    QString line = t.dbCode + QLatin1Char(';') + t.table + QStringLiteral(";+;");
    bool hasNull = false;
    for (int i = 0; i < row.size(); ++i) {
        const QVariant value = variantOf(row, i);
        if (value.isNull() && !hasNull) {
            hasNull = true;
            if (p.nullValue == 0)
                p.nullValueExample = t.columns.at(i);
        }
        const QString text = CIODataBase::formatValue(value);
        if (!t.isBlob.at(i) && !fieldSafe(text)) {
            if (p.badValue++ == 0)
                p.badValueExample = t.columns.at(i);
            return false;
        }
        line += text;
        line += QLatin1Char(';');
    }
    if (hasNull)
        ++p.nullValue;
    return put(line);
}

bool Comparison::writeDelete(const Plan &plan, const Row &row, TableProblems &p)
{
    const ExchangeTable &t = *plan.table;
    const QString value = CIODataBase::formatValue(variantOf(row, plan.deleteColumn));
    if (!deleteValueSafe(value)) {
        if (p.badDelete++ == 0)
            p.badDeleteExample = value;
        return false;
    }
    return put(QStringLiteral("%1;%2;-;%3;%4")
                    .arg(t.dbCode, t.table, t.columns.at(plan.deleteColumn), value));
}

// One group of rows (one key, or the rows one delete line removes), from
// either state or both.
bool Comparison::handleGroups(const Plan &plan, const QVector<Row> *oldRows,
                              const QVector<Row> *newRows, StateDiff::Counts &counts,
                              TableProblems &p)
{
    if (!newRows) { // gone
        if (plan.deleteColumn < 0) {
            p.noDelete += oldRows->size();
            return true;
        }
        if (writeDelete(plan, oldRows->first(), p))
            counts.deleted += oldRows->size();
        return true;
    }
    if (!oldRows) { // new
        for (const Row &r : *newRows) {
            if (writeReplace(plan, r, p))
                ++counts.added;
        }
        return true;
    }

    // In both: match the rows of the group.
    StateDiff::Counts c;
    QVector<const Row *> written; // rows a replace line must write
    int i = 0;
    int j = 0;
    while (i < oldRows->size() || j < newRows->size()) {
        const int cmp = i == oldRows->size()   ? 1
                        : j == newRows->size() ? -1
                                               : compareColumns(oldRows->at(i), newRows->at(j),
                                                                plan.match);
        if (cmp < 0) {
            ++c.deleted;
            ++i;
        } else if (cmp > 0) {
            ++c.added;
            written << &newRows->at(j++);
        } else {
            if (sameRow(oldRows->at(i), newRows->at(j))) {
                ++c.unchanged;
            } else {
                ++c.changed;
                written << &newRows->at(j);
            }
            ++i;
            ++j;
        }
    }
    const bool differs = c.added || c.changed || c.deleted;
    counts.unchanged += c.unchanged;
    if (!differs)
        return true;

    if (plan.grouped) {
        // The group's delete line, then every record of the group again.
        if (writeDelete(plan, oldRows->first(), p)) {
            counts.added += c.added;
            counts.changed += c.changed;
            counts.deleted += c.deleted;
            for (const Row &r : *newRows)
                writeReplace(plan, r, p);
            return true;
        }
        // The group cannot be deleted (said once for the group): what a
        // replace line can write is written, what should go stays.
        for (const Row *r : qAsConst(written))
            writeReplace(plan, *r, p);
        counts.added += c.added;
        counts.changed += c.changed;
        return true;
    }

    // One key (or, without a key, identical rows): replace what changed or
    // came; what left can only go with a delete line.
    for (const Row *r : qAsConst(written))
        writeReplace(plan, *r, p);
    counts.added += c.added;
    counts.changed += c.changed;
    if (c.deleted) {
        if (plan.deleteColumn < 0) {
            p.noDelete += c.deleted;
        } else if (writeDelete(plan, oldRows->first(), p)) {
            counts.deleted += c.deleted;
        }
    }
    return true;
}

void Comparison::warnProblems(const Plan &plan, const TableProblems &p)
{
    if (p.noDelete)
        addWarning(
            StateDiff::tr("%1 : %n enregistrement(s) de l'ancien état à supprimer ou modifier, "
                          "mais la table n'a pas de ligne de suppression : non écrit(s).",
                          nullptr, p.noDelete)
                .arg(plan.name));
    if (p.badDelete)
        addWarning(
            StateDiff::tr("%1 : %n suppression(s) non écrite(s) : la valeur de %2 (par exemple "
                          "« %3 ») est vide, entourée d'espaces ou contient « ; » ou un saut de "
                          "ligne.",
                          nullptr, p.badDelete)
                .arg(plan.name, plan.table->columns.at(plan.deleteColumn), p.badDeleteExample));
    if (p.badValue)
        addWarning(
            StateDiff::tr("%1 : %n enregistrement(s) non écrit(s) : une valeur (par exemple de "
                          "%2) contient « ; » ou un saut de ligne.",
                          nullptr, p.badValue)
                .arg(plan.name, p.badValueExample));
    if (p.nullValue)
        addWarning(
            StateDiff::tr("%1 : %n enregistrement(s) écrit(s) avec une valeur vide à la place "
                          "de NULL (par exemple dans %2) : les lignes d'échange ne portent pas "
                          "NULL.",
                          nullptr, p.nullValue)
                .arg(plan.name, p.nullValueExample));
}

// Both tables exist with the columns and the key the lines need.
bool Comparison::prepareTable(QSqlDatabase oldDb, QSqlDatabase newDb, const Plan &plan)
{
    const ExchangeTable &t = *plan.table;
    const TableInfo oldInfo = tableInfo(oldDb, t.table);
    const TableInfo newInfo = tableInfo(newDb, t.table);
    if (!oldInfo.exists && !newInfo.exists)
        return false;
    if (!oldInfo.exists || !newInfo.exists) {
        addWarning(oldInfo.exists ? StateDiff::tr("%1 : la table manque dans le nouvel état ; non "
                                                  "comparée.")
                                        .arg(plan.name)
                                  : StateDiff::tr("%1 : la table manque dans l'ancien état ; non "
                                                  "comparée.")
                                        .arg(plan.name));
        return false;
    }
    for (const TableInfo *info : {&oldInfo, &newInfo}) {
        QStringList missing;
        for (const QString &c : t.columns) {
            if (columnIndex(info->columns, c) < 0)
                missing << c;
        }
        if (!missing.isEmpty()) {
            addWarning(StateDiff::tr("%1 : colonne(s) %2 absente(s) de %3 ; table non comparée.")
                           .arg(plan.name, missing.join(QLatin1String(", ")),
                                info == &oldInfo ? StateDiff::tr("l'ancien état")
                                                 : StateDiff::tr("le nouvel état")));
            return false;
        }
        if (!t.key.isEmpty() && !replacesBy(*info, t.key)) {
            addWarning(
                StateDiff::tr("%1 : la table de %2 ne remplace pas ses enregistrements par la "
                              "clé %3 ; table non comparée.")
                    .arg(plan.name,
                         info == &oldInfo ? StateDiff::tr("l'ancien état")
                                          : StateDiff::tr("le nouvel état"),
                         t.key.join(QLatin1String(", "))));
            return false;
        }
    }
    QStringList extra;
    for (const QString &c : newInfo.columns) {
        if (columnIndex(t.columns, c) < 0)
            extra << c;
    }
    if (!extra.isEmpty())
        addWarning(
            StateDiff::tr("%1 : colonne(s) %2 non portée(s) par les lignes d'échange : leurs "
                          "différences ne sont pas écrites.")
                .arg(plan.name, extra.join(QLatin1String(", "))));
    return true;
}

void Comparison::compareTable(QSqlDatabase oldDb, QSqlDatabase newDb, const Plan &plan)
{
    const ExchangeTable &t = *plan.table;
    QVector<int> blobs;
    for (int i = 0; i < t.isBlob.size(); ++i) {
        if (t.isBlob.at(i))
            blobs << i;
    }
    SortedReader oldRows(oldDb, t.columns, t.table, plan.order, &m_rowsRead, blobs);
    SortedReader newRows(newDb, t.columns, t.table, plan.order, &m_rowsRead, blobs);
    if (!oldRows.ok() || !newRows.ok()) {
        addWarning(StateDiff::tr("%1 : la table n'a pas pu être lue (%2) ; non comparée.")
                       .arg(plan.name, oldRows.ok() ? newRows.error() : oldRows.error()));
        return;
    }
    StateDiff::Counts counts;
    TableProblems problems;
    QVector<Row> oldGroup;
    QVector<Row> newGroup;
    int sinceCheck = 0;
    while (!oldRows.atEnd() || !newRows.atEnd()) {
        if (++sinceCheck == 512) {
            sinceCheck = 0;
            if (cancelled())
                return;
        }
        const int cmp = oldRows.atEnd()   ? 1
                        : newRows.atEnd() ? -1
                                          : compareColumns(oldRows.current(), newRows.current(),
                                                           plan.group);
        if (cmp < 0) {
            oldRows.takeGroup(plan.group, &oldGroup);
            handleGroups(plan, &oldGroup, nullptr, counts, problems);
        } else if (cmp > 0) {
            newRows.takeGroup(plan.group, &newGroup);
            handleGroups(plan, nullptr, &newGroup, counts, problems);
        } else {
            oldRows.takeGroup(plan.group, &oldGroup);
            newRows.takeGroup(plan.group, &newGroup);
            handleGroups(plan, &oldGroup, &newGroup, counts, problems);
        }
        if (m_stop)
            return;
    }
    if (counts.added || counts.changed || counts.deleted)
        m_result.tables.insert(plan.name, counts);
    warnProblems(plan, problems);
}

// A table exchange lines do not carry: said when its rows differ.
void Comparison::compareOther(QSqlDatabase oldDb, QSqlDatabase newDb, const QString &code,
                              const QString &table)
{
    const QString name = code + QLatin1Char('.') + table;
    const TableInfo oldInfo = tableInfo(oldDb, table);
    const TableInfo newInfo = tableInfo(newDb, table);
    int differences = 0;
    if (!oldInfo.exists || !newInfo.exists || oldInfo.columns != newInfo.columns) {
        differences = int(rowCount(oldInfo.exists ? oldDb : newDb, table));
        if (oldInfo.columns != newInfo.columns && differences == 0)
            differences = 1; // the table itself differs
    } else {
        QVector<int> all;
        for (int i = 0; i < oldInfo.columns.size(); ++i)
            all << i;
        qint64 ignored = 0;
        SortedReader a(oldDb, oldInfo.columns, table, all, &ignored);
        SortedReader b(newDb, newInfo.columns, table, all, &ignored);
        while (a.ok() && b.ok() && (!a.atEnd() || !b.atEnd())) {
            const int cmp = a.atEnd()   ? 1
                            : b.atEnd() ? -1
                                        : compareColumns(a.current(), b.current(), all);
            QVector<Row> skipped;
            if (cmp <= 0)
                a.takeGroup(all, &skipped);
            if (cmp >= 0)
                b.takeGroup(all, &skipped);
            if (cmp != 0)
                ++differences;
        }
    }
    if (differences)
        addWarning(StateDiff::tr("%1 : la table diffère (%n enregistrement(s)), mais les lignes "
                                 "d'échange ne peuvent pas l'écrire.",
                                 nullptr, differences)
                       .arg(name));
}

StateDiff::Result Comparison::run()
{
    for (const QString &error : {m_from.error, m_to.error}) {
        if (!error.isEmpty()) {
            m_result.error = error;
            return m_result;
        }
    }
    // What to compare: the codes both states hold.
    QStringList codes;
    for (const QString &code : TarselSchema::databaseCodes()) {
        const bool inOld = m_old.has(code);
        const bool inNew = m_new.has(code);
        if (inOld && inNew)
            codes << code;
        else if (inOld || inNew)
            addWarning((inOld
                            ? StateDiff::tr("%1 : la base de données manque dans le nouvel état ; "
                                            "non comparée.")
                            : StateDiff::tr("%1 : la base de données manque dans l'ancien état ; "
                                            "non comparée."))
                           .arg(code));
    }

    struct Step
    {
        QString code;
        QList<Plan> plans;
        QStringList others;
    };
    QList<Step> steps;
    for (const QString &code : qAsConst(codes)) {
        QSqlDatabase oldDb = m_old.database(code, &m_result.error);
        QSqlDatabase newDb = m_new.database(code, &m_result.error);
        if (!m_result.error.isEmpty())
            return m_result;
        Step step;
        step.code = code;
        QSet<QString> carried;
        for (const ExchangeTable *t : TarselSchema::exchangeTables(code)) {
            carried.insert(t->table.toLower());
            Plan plan(*t);
            if (!prepareTable(oldDb, newDb, plan))
                continue;
            m_rowsTotal += rowCount(oldDb, t->table) + rowCount(newDb, t->table);
            step.plans << plan;
        }
        QStringList all = tableNames(oldDb) + tableNames(newDb);
        all.removeDuplicates();
        std::sort(all.begin(), all.end());
        for (const QString &table : qAsConst(all)) {
            if (!carried.contains(table.toLower()))
                step.others << table;
        }
        steps << step;
    }

    // Exchange files apply in line order: tables in the catalogue's order
    // (airports before their runways, frequencies and ILS).
    for (const Step &step : qAsConst(steps)) {
        QString error;
        QSqlDatabase oldDb = m_old.database(step.code, &error);
        QSqlDatabase newDb = m_new.database(step.code, &error);
        for (const Plan &plan : step.plans) {
            if (cancelled())
                return m_result;
            compareTable(oldDb, newDb, plan);
            if (m_stop)
                return m_result;
        }
        for (const QString &table : step.others)
            compareOther(oldDb, newDb, step.code, table);
    }
    cancelled(); // the last progress
    return m_result;
}

// The database file of each table-bearing code among the files of a
// directory, as discovery picks them: "*.db" files whose name begins with
// the code's prefix, the last by name winning.
QMap<QString, QString> databaseFiles(const QDir &dir, const QString &onlyCode = QString())
{
    QMap<QString, QString> files;
    const QStringList names =
        dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const Databases::Info *info = Databases::forFileName(name);
        if (!info || !info->hasTables || QFileInfo(name).suffix() != QLatin1String("db"))
            continue;
        if (!onlyCode.isEmpty() && info->code != onlyCode)
            continue;
        files.insert(info->code, dir.absoluteFilePath(name));
    }
    return files;
}

} // namespace

StateDiff::State StateDiff::fromBackup(const QString &workDirectory, const QString &id)
{
    State s;
    s.kind = State::Backup;
    s.name = id;
    const BackupStore store(workDirectory);
    const BackupStore::Backup backup = workDirectory.isEmpty() ? BackupStore::Backup()
                                                               : store.find(id);
    if (!backup.isValid()) {
        s.error = tr("La sauvegarde %1 n'existe pas dans %2.")
                      .arg(id, QDir::toNativeSeparators(store.root()));
        return s;
    }
    for (const BackupStore::Database &db : backup.databases) {
        if (Databases::find(db.code) && Databases::find(db.code)->hasTables)
            s.files.insert(db.code, QDir(backup.folder).absoluteFilePath(db.copyName));
    }
    return s;
}

StateDiff::State StateDiff::fromInstallation(const QString &simDirectory)
{
    State s;
    s.kind = State::Installation;
    s.name = simDirectory;
    Installation installation;
    installation.root.setPath(simDirectory);
    installation.readDirectories();
    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue;
        const QMap<QString, QString> files = databaseFiles(installation.directory(info), info.code);
        if (files.contains(info.code))
            s.files.insert(info.code, files.value(info.code));
    }
    if (s.files.isEmpty())
        s.error = tr("Aucune base de données dans l'installation %1.")
                      .arg(QDir::toNativeSeparators(simDirectory));
    return s;
}

StateDiff::State StateDiff::fromDirectory(const QString &directory)
{
    State s;
    s.kind = State::Directory;
    s.name = directory;
    s.files = databaseFiles(QDir(directory));
    if (s.files.isEmpty())
        s.error = tr("Aucune base de données dans le répertoire %1.")
                      .arg(QDir::toNativeSeparators(directory));
    return s;
}

StateDiff::State StateDiff::resolve(const QString &what, const QString &workDirectory)
{
    const QFileInfo info(what);
    if (!what.isEmpty() && info.isDir()) {
        const QDir dir(what);
        if (dir.exists(QStringLiteral("system/WendTarsel.ini")) ||
            dir.exists(QStringLiteral("WendTarsel.exe")))
            return fromInstallation(what);
        return fromDirectory(what);
    }
    return fromBackup(workDirectory, what);
}

PreviewResult StateDiff::Result::asPreview() const
{
    PreviewResult r;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        PreviewResult::Counts &c = r.tables[it.key()];
        c.added = it.value().added;
        c.changed = it.value().changed;
        c.unchanged = it.value().unchanged;
        c.deleted = it.value().deleted;
    }
    for (const QString &w : warnings)
        r.warnings.append(PreviewResult::Message{0, w});
    r.lineCount = lineCount;
    return r;
}

StateDiff::Result StateDiff::compare(const State &from, const State &to, const LineSink &sink,
                                     const Observer &observer)
{
    return Comparison(from, to, sink, observer).run();
}

QStringList StateDiff::lines(const State &from, const State &to, Result *result)
{
    QStringList list;
    const Result r = compare(from, to, [&list](const QString &line) {
        list << line;
        return true;
    });
    if (result)
        *result = r;
    return list;
}

StateDiff::Result StateDiff::writeFile(const State &from, const State &to, const QString &path,
                                       const Observer &observer)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Result r;
        r.error = tr("Le fichier %1 ne peut pas être écrit : %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString());
        return r;
    }
    Result r = compare(
        from, to,
        [&file](const QString &line) {
            const QByteArray bytes = line.toUtf8() + '\n';
            return file.write(bytes) == bytes.size();
        },
        observer);
    if (!r.ok()) {
        file.cancelWriting();
        if (!r.cancelled && file.error() != QFileDevice::NoError)
            r.error = tr("Le fichier %1 ne peut pas être écrit : %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString());
        return r;
    }
    if (!file.commit())
        r.error = tr("Le fichier %1 ne peut pas être écrit : %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString());
    return r;
}
