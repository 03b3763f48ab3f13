#ifndef EDITORTABLES_H
#define EDITORTABLES_H

// The six tables the editor searches, edits and draws on its map, one row
// each: every fact about them that more than one place needs (which
// database holds them, their descriptors, keys, search order, positions,
// airport link, map labels) is written here and read from here.

#include "tarselschema.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace TarselSchema {

// How a search column is matched when the search is not exact.
enum class Match
{
    StartsWith, // column LIKE 'text%'
    Contains    // column LIKE '%text%'
};

struct SearchColumn
{
    QString column;
    Match match;
};

// A table as the keyed searches and deletes see it: the columns a search
// tries, in order, and the column a delete compares with its key (empty:
// the table has no keyed delete).
struct KeyedTable
{
    QString table;
    QVector<SearchColumn> search;
    QString deleteKey;
};

// A latitude and longitude column pair (arcseconds).
struct PositionColumns
{
    QString lat;
    QString lon;
};

struct EditorTable
{
    int index = -1;         // TableIndex: the table selector's order
    QString code;           // table name in its database: "APT"
    QString dbCode;         // database code of its exchange lines: "GEN"
    const DescriptorList *descriptors = nullptr;
    QStringList primaryKey; // what a replace line replaces the row by
    // Search columns in the order tried; the delete key is the key of the
    // export list's delete lines (for COM, RWY and ILS the airport key, so
    // that one line removes all of an airport's records).
    KeyedTable keyed;
    QString tileKey;        // column of the tile key, empty without one
    QString country;        // column of the country code, empty without one
    // The record's position; a runway's second pair is its low end.
    QVector<PositionColumns> positions;
    QString airportLink;    // column naming the record's airport, or empty
    QString mapKey;         // column the map knows a record by
    // What the map writes beside a record: its identifier and then its
    // name (a runway: its high and low end identifiers).
    QStringList labels;
    // Further columns the map reads: an ILS's runway end, a runway's width,
    // a frequency's five frequencies.
    QStringList mapDetails;

    // Position of a column in the table (and in a "SELECT *" row), or -1.
    int columnOf(const QString &column) const;
    // Position of the delete key, the key field of the export list.
    int deleteKeyColumn() const { return columnOf(keyed.deleteKey); }
    // Position of the map key.
    int mapKeyColumn() const { return columnOf(mapKey); }
    // The map key names several records (a runway's airport); the first
    // label then tells them apart.
    bool mapKeyShared() const { return primaryKey != QStringList{mapKey}; }
    // A search for this table's records falls back on their airport.
    bool searchesByAirport() const { return !airportLink.isEmpty(); }
    // Every column the map reads: key, labels, positions, airport link
    // (when it is not the key) and details, in this order.
    QStringList mapColumns() const;
};

// The six rows, by table index.
const QVector<EditorTable> &editorTables();
// The row of a table index (0 to 5), or nullptr.
const EditorTable *editorTable(int tableIndex);
// The row of a table code, compared exactly ("APT"; "apt" gives nullptr).
const EditorTable *editorTable(const QString &code);
// The row of a table of a database ("GEN", "APT"), or nullptr.
const EditorTable *editorTable(const QString &dbCode, const QString &code);
// The row whose descriptor list is `list`, or nullptr.
const EditorTable *editorTableOf(const DescriptorList *list);

} // namespace TarselSchema

#endif // EDITORTABLES_H
