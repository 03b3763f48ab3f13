/*
 * Builds the editor's table rows once and looks them up by index, code, database and code, or
 * descriptor list. makeRows() fills each row in layers: row() sets identity and descriptors,
 * namedPlace() adds what the place tables share, and the remaining tables assign their own
 * columns. Lookups return pointers into that single static vector, or nullptr when nothing
 * matches.
 */
#include "editortables.h"

namespace TarselSchema {

namespace {

constexpr Match S = Match::StartsWith;
constexpr Match C = Match::Contains;

EditorTable row(TableIndex index, const char *dbCode, const DescriptorList &descriptors)
{
    EditorTable t;
    t.index = index;
    t.code = QLatin1String(tableList[index]);
    t.dbCode = QLatin1String(dbCode);
    // Only the address is kept, so the list must outlive the row; editorTableOf() matches on this
    // same address.
    t.descriptors = &descriptors;
    t.keyed.table = t.code;
    return t;
}

// Airports, navaids and waypoints: each known by its key, its identifier
// and its name, and placed by one position with its tile key.
EditorTable namedPlace(TableIndex index, const char *dbCode, const DescriptorList &descriptors,
                       const char *lat, const char *lon)
{
    EditorTable t = row(index, dbCode, descriptors);
    t.primaryKey = QStringList{"ukey"};
    t.keyed.search = {{"ukey", S}, {"iden", S}, {"name", C}};
    t.keyed.deleteKey = "ukey";
    t.tileKey = "tile";
    t.country = "ctry";
    t.positions = {{lat, lon}};
    t.mapKey = "ukey";
    t.labels = QStringList{"iden", "name"};
    return t;
}

QVector<EditorTable> makeRows()
{
    const EditorTable apt = namedPlace(APT, "GEN", airportList, "alat", "alon");
    const EditorTable nav = namedPlace(NAV, "GEN", navaidList, "nlat", "nlon");
    const EditorTable wpt = namedPlace(WPT, "WPT", waypointList, "wlat", "wlon");

    EditorTable com = row(COM, "GEN", comList);
    com.primaryKey = QStringList{"ckey"};
    com.keyed.search = {{"capt", S}, {"cnam", S}, {"ckey", C}};
    com.keyed.deleteKey = "capt";
    com.tileKey = "tile";
    com.positions = {{"clat", "clon"}};
    com.airportLink = "capt";
    com.mapKey = "ckey";
    com.labels = QStringList{"cnam"};
    com.mapDetails = QStringList{"frq1", "frq2", "frq3", "frq4", "frq5"};

    // A runway has no tile key; its row is named by its airport and its high
    // end, and it is placed by both of its ends.
    EditorTable rwy = row(RWY, "GEN", runwayList);
    // This pair differs from the map key, rapt alone, which makes mapKeyShared() true for runways
    // and for no other row.
    rwy.primaryKey = QStringList{"rapt", "rhid"};
    rwy.keyed.search = {{"rapt", S}};
    rwy.keyed.deleteKey = "rapt";
    rwy.positions = {{"rhla", "rhlo"}, {"rlla", "rllo"}};
    rwy.airportLink = "rapt";
    rwy.mapKey = "rapt";
    rwy.labels = QStringList{"rhid", "rlid"};
    rwy.mapDetails = QStringList{"rwid"};

    EditorTable ils = row(ILS, "GEN", ilsList);
    ils.primaryKey = QStringList{"ikey"};
    ils.keyed.search = {{"iapt", S}, {"iils", S}, {"name", C}, {"ikey", C}};
    ils.keyed.deleteKey = "iapt";
    ils.tileKey = "tile";
    ils.positions = {{"ilat", "ilon"}};
    ils.airportLink = "iapt";
    ils.mapKey = "ikey";
    ils.labels = QStringList{"iils", "name"};
    ils.mapDetails = QStringList{"irwy"};

    // The order must follow TableIndex: editorTable(int) uses its argument as a position in this
    // vector and does not read the row's index field.
    return {apt, com, rwy, ils, nav, wpt};
}

} // namespace

int EditorTable::columnOf(const QString &column) const
{
    // Optional columns are empty strings, such as a runway's tileKey, and give -1 without a
    // search.
    return descriptors != nullptr && !column.isEmpty() ? descriptors->indexOf(column) : -1;
}

QStringList EditorTable::mapColumns() const
{
    QStringList columns{mapKey};
    columns += labels;
    for (const PositionColumns &p : positions)
        columns << p.lat << p.lon;
    // For RWY the link and the map key are both rapt, so it is not added twice: the result is
    // rapt, rhid, rlid, rhla, rhlo, rlla, rllo, rwid.
    if (!airportLink.isEmpty() && airportLink != mapKey)
        columns << airportLink;
    columns += mapDetails;
    return columns;
}

const QVector<EditorTable> &editorTables()
{
    // Built on first use, so that no other translation unit's static
    // initialisation can see it half-built.
    static const QVector<EditorTable> rows = makeRows();
    return rows;
}

const EditorTable *editorTable(int tableIndex)
{
    const QVector<EditorTable> &rows = editorTables();
    return tableIndex >= 0 && tableIndex < rows.size() ? &rows.at(tableIndex) : nullptr;
}

const EditorTable *editorTable(const QString &code)
{
    for (const EditorTable &t : editorTables()) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

const EditorTable *editorTable(const QString &dbCode, const QString &code)
{
    const EditorTable *t = editorTable(code);
    // Table codes are unique among these rows, so the code alone picks the candidate and the
    // database only confirms it: "WPT" with "APT" gives nullptr.
    return t != nullptr && t->dbCode == dbCode ? t : nullptr;
}

const EditorTable *editorTableOf(const DescriptorList *list)
{
    for (const EditorTable &t : editorTables()) {
        // Compares addresses, not contents, so an equal copy of a list finds no row.
        if (t.descriptors == list)
            return &t;
    }
    return nullptr;
}

} // namespace TarselSchema
