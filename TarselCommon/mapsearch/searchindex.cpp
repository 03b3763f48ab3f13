/*
 * Keeps whole table rows in memory and searches them by the rules of SQLite's LIKE, so that a
 * search needs no query on the database. Each SearchTable stores its rows as encoded byte arrays
 * beside the folded text of its searchable columns. Rows go in through addRow or addRowOf, then
 * finish() has to sort the prefix columns before search() can use them. SearchIndex holds one
 * table per editor table index, and its find() retries through the airports when a table allows
 * that. SearchResultModel shows the rows found, decoding them on demand, and falls back on its
 * QSqlQueryModel base while it has no table.
 */
#include "searchindex.h"

#include "editortables.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>

#include "sqlnames.h"

#include <algorithm>
#include <cstring>
#include <string.h> // memmem

// ---- Rules -------------------------------------------------------------------

QVector<SearchRules::Column> SearchRules::columns(int table)
{
    // An unknown table index gives no rules, so a SearchTable made for it still stores rows but
    // finds nothing.
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    return t != nullptr ? t->keyed.search : QVector<Column>();
}

bool SearchRules::hasAirportFallback(int table)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    return t != nullptr && t->searchesByAirport();
}

namespace {

// ---- Values of a row -----------------------------------------------------------
//
// A row is kept as one byte array: per value a tag, then the value. Text is
// UTF-8, so a row costs about what it does in the database file.

enum Tag : char
{
    NullText, // what the SQLite driver gives for NULL
    Text,
    Integer,
    Real,
    Blob,
    Invalid
};

// Appends the value in native byte order without alignment, so the bytes are meant for readRaw
// with the same type in the same process.
template <typename T> void appendRaw(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Reads what appendRaw wrote and moves p past it. The position can be unaligned inside a row,
// hence memcpy and not a cast; T must be the type that was written.
template <typename T> T readRaw(const char *&p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

// Appends one value to a row, and must stay in step with decode(). The text "AB" takes 7 bytes:
// the tag, a 4-byte length of 2, then the two bytes.
void encode(QByteArray &out, const QVariant &value)
{
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::QString:
        // A null string gets a tag of its own so that it comes back null and not as an empty text.
        if (value.isNull()) {
            out.append(NullText);
        } else {
            const QByteArray utf8 = value.toString().toUtf8();
            out.append(Text);
            appendRaw<qint32>(out, utf8.size());
            out.append(utf8);
        }
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        out.append(Integer);
        // All integer types are widened to 64 bits, so an Int comes back from decode() as a
        // LongLong.
        appendRaw<qint64>(out, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        out.append(Real);
        appendRaw<double>(out, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        out.append(Blob);
        appendRaw<qint32>(out, bytes.size());
        out.append(bytes);
        break;
    }
    default:
        // The tag is written even without a value, otherwise the later values of the row would
        // shift by one column.
        out.append(Invalid);
        break;
    }
}

// Walks the row from its start, as values have different lengths and no offsets are kept. Reading
// one column therefore costs the decoding of the whole row.
QVector<QVariant> decode(const QByteArray &row)
{
    QVector<QVariant> values;
    const char *p = row.constData();
    const char *end = p + row.size();
    while (p < end) {
        switch (*p++) {
        case NullText:
            values.append(QVariant(QVariant::String));
            break;
        case Text: {
            const qint32 n = readRaw<qint32>(p);
            values.append(QString::fromUtf8(p, n));
            p += n;
            break;
        }
        case Integer:
            values.append(readRaw<qint64>(p));
            break;
        case Real:
            values.append(readRaw<double>(p));
            break;
        case Blob: {
            const qint32 n = readRaw<qint32>(p);
            values.append(QByteArray(p, n));
            p += n;
            break;
        }
        default:
            values.append(QVariant());
            break;
        }
    }
    return values;
}

// ---- LIKE ----------------------------------------------------------------------

// A value as LIKE reads it: its text, up to a NUL character as SQLite's C
// strings end there, with ASCII letters upper-cased (LIKE ignores the case
// of ASCII letters only).
QByteArray foldBytes(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    for (char &c : bytes) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return bytes;
}

// A number as SQLite writes a REAL as text ("%!.15g": always a decimal point).
QByteArray realText(double value)
{
    QByteArray text = QByteArray::number(value, 'g', 15);
    if (text.contains("inf") || text.contains("nan"))
        return text.contains('-') ? "-Inf" : text.contains("inf") ? "Inf" : QByteArray();
    // A whole number gets its decimal point before any exponent: 5 becomes "5.0" and 1e+20 becomes
    // "1.0e+20".
    if (!text.contains('.')) {
        const int e = text.indexOf('e');
        text.insert(e < 0 ? text.size() : e, ".0");
    }
    return text;
}

// The text that addRow stores for searching. Integers need no folding, and a blob is read as if
// its bytes were text. Types without a text form give an empty one.
QByteArray likeText(const QVariant &value)
{
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::QString:
        return foldBytes(value.toString().toUtf8());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return realText(value.toDouble());
    case QMetaType::QByteArray:
        return foldBytes(value.toByteArray());
    default:
        return QByteArray();
    }
}

// Steps over one UTF-8 character by skipping the continuation bytes (binary 10xxxxxx), so that '_'
// takes a whole letter and not one byte of it. Needs s < end, since the first step is
// unconditional.
const char *nextChar(const char *s, const char *end)
{
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80)
        ++s;
    return s;
}

// LIKE on folded UTF-8: '%' any run of characters, '_' one character.
bool likeMatch(const char *p, const char *pe, const char *s, const char *se)
{
    while (p < pe) {
        if (*p == '%') {
            // A run of wildcards is taken as one: each '_' uses up a character and further '%' add
            // nothing, so "%_%" asks for at least one character.
            while (p < pe && (*p == '%' || *p == '_')) {
                if (*p == '_') {
                    if (s >= se)
                        return false;
                    s = nextChar(s, se);
                }
                ++p;
            }
            // Nothing follows the '%', so whatever is left of the value matches.
            if (p == pe)
                return true;
            // Here *p is a literal byte. Only places that begin with it are worth a recursive try,
            // and moving by whole characters keeps a match from starting inside one.
            for (; s < se; s = nextChar(s, se)) {
                if (*s == *p && likeMatch(p, pe, s, se))
                    return true;
            }
            return false;
        }
        if (*p == '_') {
            if (s >= se)
                return false;
            s = nextChar(s, se);
            ++p;
            continue;
        }
        if (s >= se || *s != *p)
            return false;
        ++s;
        ++p;
    }
    // The pattern is used up, so the value must be too: "AB" does not match "ABC", while "AB%"
    // does.
    return s == se;
}

// Rows marked in a table of n rows, in table order.
QVector<int> rowsInOrder(QVector<int> rows, int n)
{
    // With many rows, marking them and passing once over the table replaces the sort: for 1600
    // rows that is from 101 hits on. Row numbers must lie in 0..n-1 and be distinct, as marking
    // would merge duplicates that sorting keeps.
    if (rows.size() > n / 16) {
        QVector<char> marked(n, 0);
        for (int row : qAsConst(rows))
            marked[row] = 1;
        QVector<int> ordered;
        ordered.reserve(rows.size());
        for (int row = 0; row < n; ++row) {
            if (marked.at(row))
                ordered.append(row);
        }
        return ordered;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// ---- Table -------------------------------------------------------------------

SearchTable::SearchTable(int table, const QSqlRecord &header) : m_table(table), m_header(header)
{
    for (const SearchRules::Column &rule : SearchRules::columns(table)) {
        Column column;
        column.match = rule.match;
        // A column the header lacks gets -1 and is kept in the list; searchColumn() then returns
        // nothing for it.
        column.field = header.indexOf(rule.column);
        // start has one entry more than there are rows: row r lies from start[r] up to start[r +
        // 1], its final NUL included. The values "AB" and "" give the text "AB\0\0" and the starts
        // 0, 3, 4.
        column.start.append(0);
        m_columns.append(column);
    }
    // Just the field descriptions are wanted; record() fills in the values of a row later.
    m_header.clearValues();
}

// The query's first columns must be those of the header, in the same order. The rowid is fetched
// by its own position, and a negative rowidField stores -1, which also marks the rowids as not in
// order.
void SearchTable::addRow(const QSqlQuery &query, int rowidField)
{
    QVector<QVariant> values(m_header.count());
    for (int i = 0; i < values.size(); ++i)
        values[i] = query.value(i);
    addRow(values, rowidField >= 0 ? query.value(rowidField).toLongLong() : -1);
}

void SearchTable::addRow(const QVector<QVariant> &values, qint64 rowid)
{
    QByteArray row;
    for (const QVariant &value : values)
        encode(row, value);
    // The flag survives only while rowids are non-negative and strictly ascending, which the
    // binary search of rowOfRowid() relies on. A repeated rowid clears it as well.
    if (rowid < 0 || (!m_rowids.isEmpty() && rowid <= m_rowids.last()))
        m_rowidsInOrder = false;
    m_rowids.append(rowid);
    m_rows.append(row);
    for (Column &column : m_columns) {
        const QVariant value = column.field >= 0 ? values.value(column.field) : QVariant();
        column.isNull.append(value.isNull());
        // NULL and empty text both leave a lone NUL in the text; isNull tells them apart, because
        // LIKE does not match NULL but "%" matches an empty text.
        if (!value.isNull())
            column.text.append(likeText(value));
        // The terminator lets strcmp work on the values in place and keeps a substring hit from
        // running over into the next row. likeText() has cut the value at any NUL of its own, so
        // there is exactly one per row.
        column.text.append('\0');
        column.start.append(column.text.size());
    }
}

// Copies a row in its stored form, without decoding or folding it again. Both tables must have
// been made for the same editor table and the same fields, since search columns are paired by
// position and the encoded values carry no names.
void SearchTable::addRowOf(const SearchTable &other, int row)
{
    const qint64 rowid = other.rowid(row);
    if (rowid < 0 || (!m_rowids.isEmpty() && rowid <= m_rowids.last()))
        m_rowidsInOrder = false;
    m_rowids.append(rowid);
    m_rows.append(other.m_rows.at(row));
    for (int c = 0; c < m_columns.size(); ++c) {
        Column &column = m_columns[c];
        const Column &from = other.m_columns.at(c);
        column.isNull.append(from.isNull.at(row));
        const qint32 start = from.start.at(row);
        // The length runs to the start of the next row, so the terminating NUL is copied along.
        column.text.append(from.text.constData() + start, from.start.at(row + 1) - start);
        column.start.append(column.text.size());
    }
}

// Binary search, so the answer can be relied on only while the rowids are in ascending order.
// Gives -1 for a rowid that is not there.
int SearchTable::rowOfRowid(qint64 rowid) const
{
    const auto it = std::lower_bound(m_rowids.cbegin(), m_rowids.cend(), rowid);
    return it != m_rowids.cend() && *it == rowid ? int(it - m_rowids.cbegin()) : -1;
}

// The result points into the column's text without copying it, so it must not outlive that text or
// be kept while rows are added. The last -1 leaves out the terminator.
QByteArray SearchTable::valueBytes(const Column &column, int row) const
{
    const qint32 from = column.start.at(row);
    return QByteArray::fromRawData(column.text.constData() + from,
                                   column.start.at(row + 1) - from - 1);
}

// Call it after the last row is added and before searching: until then a prefix search without
// wildcards sees no rows or an outdated order. It rebuilds the lists from scratch, so it can be
// called again after more rows.
void SearchTable::finish()
{
    for (Column &column : m_columns) {
        if (column.match != SearchRules::Match::StartsWith)
            continue;
        column.sorted.clear();
        for (int row = 0; row < m_rows.size(); ++row) {
            if (!column.isNull.at(row))
                column.sorted.append(row);
        }
        const char *text = column.text.constData();
        const QVector<qint32> &start = column.start;
        // Each value ends with '\0', so strcmp compares them as bytes.
        std::sort(column.sorted.begin(), column.sorted.end(), [text, &start](qint32 a, qint32 b) {
            const int c = std::strcmp(text + start.at(a), text + start.at(b));
            // Equal values stay in table order, which gives the sort one definite result.
            return c < 0 || (c == 0 && a < b);
        });
    }
}

QVector<QVariant> SearchTable::values(int row) const
{
    return row >= 0 && row < m_rows.size() ? decode(m_rows.at(row)) : QVector<QVariant>();
}

// Decodes the whole row for one value; take values() when several columns are needed. A row or
// column out of range gives an invalid QVariant.
QVariant SearchTable::value(int row, int column) const
{
    return values(row).value(column);
}

QSqlRecord SearchTable::record(int row) const
{
    QSqlRecord record = m_header;
    const QVector<QVariant> v = values(row);
    for (int i = 0; i < v.size() && i < record.count(); ++i)
        record.setValue(i, v.at(i));
    return record;
}

// Tries the columns in the order of the rules and returns the hits of the first one that has any.
// Hits of different columns are not merged, so a later column counts only when the earlier ones
// found nothing.
QVector<int> SearchTable::search(const QString &text) const
{
    // The text reaches SQLite as a C string too: it ends at a NUL.
    const QByteArray folded = foldBytes(text.toUtf8());
    // '%' and '_' in the text act as wildcards, as there is no escape for them.
    const bool wildcards = folded.contains('%') || folded.contains('_');
    for (const Column &column : m_columns) {
        QVector<int> rows = searchColumn(column, folded, wildcards);
        if (!rows.isEmpty())
            return rows;
    }
    return {};
}

// Picks one of four ways: a LIKE scan for wildcards, every non-null row for an empty text, the
// sorted list for a prefix, or a substring pass. Each returns the rows in table order without
// duplicates.
QVector<int> SearchTable::searchColumn(const Column &column, const QByteArray &folded,
                                       bool wildcards) const
{
    const int n = m_rows.size();
    QVector<int> rows;
    if (column.field < 0)
        return rows;
    const char *data = column.text.constData();

    if (wildcards) {
        // The rule decides where the text may sit. For StartsWith, "K_A" becomes "K_A%", which
        // matches "KLAX"; for Contains it becomes "%K_A%".
        const QByteArray pattern =
            column.match == SearchRules::Match::Contains ? '%' + folded + '%' : folded + '%';
        const char *p = pattern.constData();
        for (int row = 0; row < n; ++row) {
            if (column.isNull.at(row))
                continue;
            const char *s = data + column.start.at(row);
            if (likeMatch(p, p + pattern.size(), s, data + column.start.at(row + 1) - 1))
                rows.append(row);
        }
        return rows;
    }

    // The pattern would be nothing but '%', which matches any value except NULL, an empty one
    // included.
    if (folded.isEmpty()) {
        for (int row = 0; row < n; ++row) {
            if (!column.isNull.at(row))
                rows.append(row);
        }
        return rows;
    }

    if (column.match == SearchRules::Match::StartsWith) {
        const QVector<qint32> &start = column.start;
        const char *prefix = folded.constData();
        const size_t length = static_cast<size_t>(folded.size());
        // Finds the first value not below the prefix; those that begin with it follow without a
        // gap. With KJFK, KLAX, KLGA and KMIA, the prefix "KL" lands on KLAX, takes KLGA too and
        // stops at KMIA. The comparison must be the one finish() sorted by.
        auto it = std::lower_bound(column.sorted.cbegin(), column.sorted.cend(), prefix,
                                   [data, &start](qint32 row, const char *key) {
                                       return std::strcmp(data + start.at(row), key) < 0;
                                   });
        for (; it != column.sorted.cend(); ++it) {
            if (std::strncmp(data + start.at(*it), prefix, length) != 0)
                break;
            rows.append(*it);
        }
        // The hits come in order of their values and are put back into table order here.
        return rowsInOrder(rows, n);
    }

    // Contains: one pass over all the values of the column.
    const char *end = data + column.text.size();
    const char *from = data;
    const QVector<qint32> &start = column.start;
    while (from < end) {
        const void *hit = memmem(from, static_cast<size_t>(end - from), folded.constData(),
                                 static_cast<size_t>(folded.size()));
        if (hit == nullptr)
            break;
        const qint32 at = static_cast<qint32>(static_cast<const char *>(hit) - data);
        // Turns an offset in the text into its row: the last start not beyond it. With starts 0,
        // 5, 10 a hit at 7 gives upper_bound index 2, so row 1.
        const int row =
            int(std::upper_bound(start.cbegin(), start.cend(), at) - start.cbegin()) - 1;
        if (!column.isNull.at(row))
            rows.append(row);
        // Goes on at the next value, so a row with several hits is reported once. After the last
        // row this equals end and the loop stops.
        from = data + start.at(row + 1);
    }
    return rows;
}

// ---- Index -------------------------------------------------------------------

void SearchIndex::setTable(SearchTable table)
{
    const int index = table.table();
    if (index < 0)
        return;
    // Tables are filed by their index, so the vector may have gaps; these are null pointers, which
    // table() returns as such.
    if (m_tables.size() <= index)
        m_tables.resize(index + 1);
    m_tables[index] = std::make_shared<SearchTable>(std::move(table));
}

// The index keeps ownership: the pointer holds only as long as the index lives and the table is
// not replaced by setTable().
const SearchTable *SearchIndex::table(int table) const
{
    return table >= 0 && table < m_tables.size() ? m_tables.at(table).get() : nullptr;
}

// Tells whether find() can answer in place of a query. Exact searches are refused, as search()
// matches prefixes and substrings. A table that falls back on airports needs the airport table
// loaded too, or the second attempt of find() would be lost.
bool SearchIndex::canFind(int table, bool exact) const
{
    return !exact && has(table) &&
           (!SearchRules::hasAirportFallback(table) || has(TarselSchema::APT));
}

SearchIndex::Result SearchIndex::find(int table, const QString &text) const
{
    Result result;
    result.text = text;
    const SearchTable *own = this->table(table);
    if (own == nullptr)
        return result;
    result.rows = own->search(text);
    // The airports are consulted only when the table itself has no hit. The first airport found
    // supplies a new text from its second column, and the table is searched again with it.
    // result.text then holds that text, so a caller can see what was really searched.
    if (result.rows.isEmpty() && SearchRules::hasAirportFallback(table)) {
        const SearchTable *airports = this->table(TarselSchema::APT);
        const QVector<int> found = airports ? airports->search(text) : QVector<int>();
        if (!found.isEmpty()) {
            result.text = airports->value(found.first(), 1).toString();
            result.rows = own->search(result.text);
        }
    }
    return result;
}

// ---- Model -------------------------------------------------------------------

namespace {

// An empty query with the fields of a table's rows: given to the query model
// so that its own record() and headers know the fields. Its table lives in
// a database in memory, never on disk.
QSqlQuery headerQuery(const QSqlRecord &header)
{
    // One named connection serves all calls. Qt allows a connection to be used only in the thread
    // that created it, so models have to be filled from a single thread.
    const QString connection = QStringLiteral("SearchResultModel-fields");
    if (!QSqlDatabase::contains(connection)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
    }
    QSqlDatabase db = QSqlDatabase::database(connection); // opens it (again) if needed
    QStringList fields;
    for (int i = 0; i < header.count(); ++i)
        fields << quoteIdentifier(header.fieldName(i));
    const QString columns = fields.join(QLatin1Char(','));
    // The name is derived from the column list, so the same fields find their table again and
    // CREATE TABLE IF NOT EXISTS leaves it alone.
    const QString table = quoteIdentifier(QStringLiteral("fields%1").arg(qHash(columns), 0, 16));
    QSqlQuery query(db);
    query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns));
    query.exec(QStringLiteral("SELECT * FROM %1").arg(table));
    return query;
}

} // namespace

SearchResultModel::SearchResultModel(QObject *parent) : QSqlQueryModel(parent) {}

void SearchResultModel::setRows(std::shared_ptr<const SearchIndex> index, int table,
                                QVector<int> rows)
{
    const SearchTable *rowsOf = index ? index->table(table) : nullptr;
    // The base class does its own model reset here, so this stays outside the reset below.
    if (rowsOf != nullptr)
        QSqlQueryModel::setQuery(headerQuery(rowsOf->header()));
    else
        QSqlQueryModel::clear();
    beginResetModel();
    // Holding the shared index keeps m_table valid, which is a plain pointer into it. rowsOf was
    // looked up before the move for the same reason.
    m_index = std::move(index);
    m_table = rowsOf;
    m_rows = m_table ? std::move(rows) : QVector<int>();
    m_shown = qMin(m_rows.size(), int(batchSize));
    // The cached row belongs to the previous result; without this, row 0 of the new one could show
    // old values.
    m_cachedRow = -1;
    endResetModel();
}

// Counts the rows handed to views so far, not the whole result; fetchMore() raises the number. A
// valid parent has no children in a flat table.
int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    if (m_table == nullptr)
        return QSqlQueryModel::rowCount(parent);
    return parent.isValid() ? 0 : m_shown;
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    if (m_table == nullptr)
        return QSqlQueryModel::columnCount(parent);
    return parent.isValid() ? 0 : m_table->header().count();
}

QVariant SearchResultModel::data(const QModelIndex &item, int role) const
{
    if (m_table == nullptr)
        return QSqlQueryModel::data(item, role);
    // Any row of the result, as a query model reads rows it has not handed
    // to views yet.
    if (!item.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        item.row() >= m_rows.size())
        return QVariant();
    // Views ask cell by cell, so the last decoded row is kept and a row of 30 columns is decoded
    // once instead of 30 times. The cache is changed inside a const method, so the model must not
    // be read from several threads at once.
    if (m_cachedRow != item.row()) {
        m_cached = m_table->values(m_rows.at(item.row()));
        m_cachedRow = item.row();
    }
    return m_cached.value(item.column());
}

// Horizontal captions are the field names of the table; other roles and the vertical header are
// left to the base class.
QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_table == nullptr || orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QSqlQueryModel::headerData(section, orientation, role);
    return m_table->header().fieldName(section);
}

bool SearchResultModel::canFetchMore(const QModelIndex &parent) const
{
    if (m_table == nullptr)
        return QSqlQueryModel::canFetchMore(parent);
    return !parent.isValid() && m_shown < m_rows.size();
}

void SearchResultModel::fetchMore(const QModelIndex &parent)
{
    if (m_table == nullptr) {
        QSqlQueryModel::fetchMore(parent);
        return;
    }
    if (parent.isValid() || m_shown >= m_rows.size())
        return;
    // The last batch is cut to what remains: with 10 rows left and a larger batchSize, 10 are
    // added.
    const int more = qMin(m_rows.size() - m_shown, int(batchSize));
    // The last row given here is inclusive, hence the -1. m_shown may change only between the
    // begin and end calls, so that views see a consistent count.
    beginInsertRows(QModelIndex(), m_shown, m_shown + more - 1);
    m_shown += more;
    endInsertRows();
}

void SearchResultModel::clear()
{
    beginResetModel();
    // Releasing the index may free the table, so m_table is cleared in the same reset. From then
    // on the overrides pass to the base class, which is emptied last with a reset of its own.
    m_index.reset();
    m_table = nullptr;
    m_rows.clear();
    m_shown = 0;
    m_cachedRow = -1;
    m_cached.clear();
    endResetModel();
    QSqlQueryModel::clear();
}
