#ifndef SEARCHINDEX_H
#define SEARCHINDEX_H

// Search as you type from memory: the rows of the window's six searchable
// tables (APT, COM, RWY, ILS, NAV, WPT), kept in the order a table scan
// gives them, with the columns the searches compare folded the way LIKE
// compares them. A search here gives exactly the rows, in the same order,
// as the SQL searches of SqlMgr for the same text:
//
// - the columns of a table are tried in turn with the same text, and the
//   rows of the first column that matches anything are the result;
// - prefix mode: a column matches by "starts with" or "contains" (LIKE
//   'text%' or LIKE '%text%'): ASCII letters compare without case, every
//   other character exactly, '%' stands for any run of characters and '_'
//   for any one character, NULL never matches;
// - exact mode (equality) is left to SQL: an index on the column orders
//   its rows, and the window always searches by prefix;
// - rows come in table order (the order of a scan: no index a LIKE could
//   use orders them); a table whose schema would let SQLite order them
//   otherwise (a NOCASE collation) is not indexed, and SQL answers for it.
//
// The index is built once, off the GUI thread (MapIndexReader fills it in
// the same read as the map's records), and then only read: it is shared as
// a pointer to const between threads.

#include "editortables.h"

#include <QByteArray>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class QSqlQuery;

namespace SearchRules {

// How a column is matched, and a column with its match: the catalogue's.
using Match = TarselSchema::Match;
using Column = TarselSchema::SearchColumn;

// The search columns of a searchable table (TarselSchema::TableIndex APT to
// WPT), in the order they are tried; empty for any other index.
QVector<Column> columns(int table);

// Whether the COM, RWY and ILS searches fall back to the airport found by
// the same text (the window's search does).
bool hasAirportFallback(int table);

} // namespace SearchRules

// The rows of one table and the folded values of its search columns.
class SearchTable
{
public:
    // Starts a table whose rows have the fields of `header` (a record of
    // "SELECT *" on the table).
    explicit SearchTable(int table = -1, const QSqlRecord &header = QSqlRecord());

    // Appends the current row of a "SELECT *" query; its rowid is the value
    // of field rowidField when that is not -1 ("SELECT *, _rowid_").
    void addRow(const QSqlQuery &query, int rowidField = -1);
    // Appends a row from its values (in the order of the header's fields),
    // with its rowid when known (-1: not known).
    void addRow(const QVector<QVariant> &values, qint64 rowid = -1);
    // Appends row `row` of another table of the same fields, as it is.
    void addRowOf(const SearchTable &other, int row);
    // Sorts the keys of the prefix searches; call once after the last row.
    void finish();

    int table() const { return m_table; }
    int rowCount() const { return m_rows.size(); }
    const QSqlRecord &header() const { return m_header; }
    // The values of a row, with the types the SQLite driver gives them.
    QVector<QVariant> values(int row) const;
    QVariant value(int row, int column) const;
    QSqlRecord record(int row) const;

    // Whether every row came with its rowid, in increasing order (the order
    // of a scan): the rows can then be updated one by one.
    bool hasRowids() const { return m_rowidsInOrder; }
    qint64 rowid(int row) const { return m_rowids.value(row, -1); }
    // The row of a rowid, or -1 (only when hasRowids()).
    int rowOfRowid(qint64 rowid) const;

    // Rows matching the text (prefix mode) on the first search column that
    // matches anything, in table order; empty when none matches.
    QVector<int> search(const QString &text) const;

private:
    struct Column
    {
        SearchRules::Match match = SearchRules::Match::StartsWith;
        int field = -1;         // position in the row
        QByteArray text;        // folded UTF-8 values, each ended by '\0'
        QVector<qint32> start;  // start of each row's value in text
        QVector<bool> isNull;   // NULL values match nothing
        QVector<qint32> sorted; // non-NULL rows by folded value (StartsWith)
    };

    QVector<int> searchColumn(const Column &column, const QByteArray &folded, bool wildcards) const;
    QByteArray valueBytes(const Column &column, int row) const;

    int m_table = -1;
    QSqlRecord m_header;
    QVector<Column> m_columns;
    QVector<QByteArray> m_rows; // encoded values of each row
    QVector<qint64> m_rowids;   // the rowid of each row
    bool m_rowidsInOrder = true;
};

// The searchable tables of both databases.
class SearchIndex
{
public:
    struct Result
    {
        QVector<int> rows; // rows of the table searched, in table order
        QString text;      // text searched last: the airport key after a fall-back
    };

    void setTable(SearchTable table);
    // The table when it was read (and indexable), else nullptr.
    const SearchTable *table(int table) const;
    bool has(int table) const { return this->table(table) != nullptr; }
    // Whether find() can answer for the table: in prefix mode, when it is
    // indexed, and so are the airports when its search falls back to them.
    bool canFind(int table, bool exact = false) const;

    // The window's search: the table's own search, and for COM, RWY and ILS,
    // when that finds nothing, the search again with the key of the first
    // airport the text finds. Prefix mode; only meaningful when canFind(table).
    Result find(int table, const QString &text) const;

private:
    QVector<std::shared_ptr<SearchTable>> m_tables;
};

// The rows of a search, from SQL (setQuery, as QSqlQueryModel) or from a
// SearchIndex (setRows). Index rows are handed to views in batches, as a
// query's rows are, and QSqlQueryModel::record(row) reads them through data().
class SearchResultModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit SearchResultModel(QObject *parent = nullptr);

    // Shows `rows` of a table of `index` (kept alive by the model).
    void setRows(std::shared_ptr<const SearchIndex> index, int table, QVector<int> rows);
    bool isFromIndex() const { return m_table != nullptr; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;
    void clear() override;

    static const int batchSize = 256;

private:
    std::shared_ptr<const SearchIndex> m_index;
    const SearchTable *m_table = nullptr;
    QVector<int> m_rows;
    int m_shown = 0;
    mutable int m_cachedRow = -1;
    mutable QVector<QVariant> m_cached;
};

#endif // SEARCHINDEX_H
