#ifndef TARSELSCHEMA_H
#define TARSELSCHEMA_H

// The schema catalogue: a constant description of the simulator's tables.
//
// Two views of the same tables live here, and nowhere else:
//  - the editor's descriptor lists (column name, type letter, width, label),
//    used to lay out the field table and to find a table's key field;
//  - the exchange-file layout of every table of every database code: the
//    columns a replace line carries, in order, and which of them are blobs.

#include <QString>
#include <QStringList>

// One field of one table.
struct FieldDescriptor
{
    const char *code;        // column name in the SQLite table
    char type;               // 'C' text, 'I' integer, 'D' double, 'F' float, 'B' blob
    int size;                // width for 'C', 0 otherwise
    const char *description; // English label shown to the user
    int column = 0;          // zero-based position, equal to the index in its list
                             // (the catalogue numbers its lists itself)
    // The editor's label of a field of its six tables: a French source text
    // translated in the context "FieldLabels" with the description as its
    // disambiguation; nullptr for the other tables.
    const char *label = nullptr;
};

// The fields of one table, in table order.
struct DescriptorList
{
    const FieldDescriptor *fields;
    int count;

    const FieldDescriptor &operator[](int i) const { return fields[i]; }
    // Position of the field named code, or -1.
    int indexOf(const QString &code) const;
};

namespace TarselSchema {

// Editor table indexes: the order of the table selector and of tableList.
enum TableIndex
{
    APT = 0,
    COM = 1,
    RWY = 2,
    ILS = 3,
    NAV = 4,
    WPT = 5
};

extern const DescriptorList airportList;  // APT (50)
extern const DescriptorList runwayList;   // RWY (71)
extern const DescriptorList navaidList;   // NAV (17)
extern const DescriptorList comList;      // COM (12)
extern const DescriptorList ilsList;      // ILS (14)
extern const DescriptorList waypointList; // WPT (16)
extern const DescriptorList sidstarList;  // SIDSTAR (11)
extern const DescriptorList boundaryList; // BDRY (21)
extern const DescriptorList atsRouteList; // ATSROUTE (26)
extern const DescriptorList countryList;  // CTY (2)
extern const DescriptorList stateList;    // state list (4)
extern const DescriptorList lightList;    // Light, airport lights (8)
extern const DescriptorList modelList;    // MOD (13)
extern const DescriptorList textureList;  // TEXTURE (4)
extern const DescriptorList pavementList; // Pave (5)

// "APT", "COM", "RWY", "ILS", "NAV", "WPT", "Light", "Pave", "MOD", "TEX".
constexpr int tableListCount = 10;
extern const char *const tableList[tableListCount];

// Descriptor list of an editor table index (0 to 5), or nullptr; the rest
// of what is known of these six tables is in editortables.h.
const DescriptorList *descriptorsForIndex(int tableIndex);
// Position of the key field that delete lines use for an editor table
// index, or -1.
int keyFieldPosition(int tableIndex);

// ---- Exchange-file layout ------------------------------------------------

// One table as exchange lines carry it.
struct ExchangeTable
{
    QString dbCode;      // "GEN", "WPT", "RTE", "M3D", "OBJ", "TXY"
    QString table;       // table name, exact case ("APT", "Light", ...)
    QStringList columns; // the values of a replace line, in order
    QList<bool> isBlob;  // one flag per column: value is hex text of a blob
    QStringList sqlTypes; // declared SQL type per column ("TEXT", "INTEGER", "REAL", "BLOB")
    QStringList key;      // primary key columns, empty for a table without one
    // The column a delete line of the table names: the key of the group of
    // rows that a block of replace lines rewrites (the whole key, or its
    // first column when a group is several rows); empty when the table has
    // no delete line.
    QString deleteKey;
    // The catalogue list these columns follow position for position, or
    // nullptr for a table the catalogue does not describe.
    const DescriptorList *descriptors = nullptr;
    bool hasBlob() const { return isBlob.contains(true); }
    int valueCount() const { return columns.size(); }
};

// Declared SQL type of a catalogue type letter: C TEXT, I INTEGER, D/F REAL,
// anything else BLOB.
QString sqlTypeOf(char typeLetter);
// Primary key of a table ("GEN", "APT" -> {"ukey"}), chosen so that a replace
// line replaces the row it names; empty for a table without one.
QStringList primaryKey(const QString &dbCode, const QString &table);

// Database codes whose tables exchange lines may name, in discovery order of
// their connections: "GEN", "M3D", "OBJ", "TXY", "WPT", "RTE". ("OSM" is not
// a table-bearing code; it starts an identifier list.)
const QStringList &databaseCodes();
// Every table of a database code, or an empty list for an unknown code.
QList<const ExchangeTable *> exchangeTables(const QString &dbCode);
// The table named exactly `table` in database `dbCode`, or nullptr.
const ExchangeTable *findExchangeTable(const QString &dbCode, const QString &table);

} // namespace TarselSchema

#endif // TARSELSCHEMA_H
