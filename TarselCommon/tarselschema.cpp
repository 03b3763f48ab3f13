/*
 * Keeps the column layout of the database tables as constant data and answers lookups on it. Two
 * paths start from the field tables: descriptorsForIndex and keyFieldPosition serve callers that
 * hold a table number, while allExchangeTables turns most of the same lists, plus some tables
 * given only by column names, into ExchangeTable records found by database code and table name. In
 * each record columns, isBlob and sqlTypes run in parallel, so one index means the same column in
 * all three. Lists and records stay in place until the program ends, which is why the lookups can
 * hand out plain pointers.
 */
#include "tarselschema.h"

#include "databases.h"

#include <QHash>
#include <QSet>

#include <iterator>

// Scans the list from the front and compares case-sensitively. In runwayList "rlen" gives 2, while
// "RLEN" gives -1. The result is also the column's index in a "SELECT *" row, as long as the table
// was created with its columns in this order.
int DescriptorList::indexOf(const QString &code) const
{
    for (int i = 0; i < count; ++i) {
        if (code == QLatin1String(fields[i].code))
            return i;
    }
    // A caller has to test for -1 before using the result as an index, since neither fields nor a
    // row has such a position.
    return -1;
}

namespace TarselSchema {

namespace {

// The field tables. Each entry's last member repeats its position in the
// table, which is also its index in a row read with "SELECT *".

// Airport list — table `APT` (50)
const FieldDescriptor airportFields[] = {
    {"tile", 'I', 0, "Tile key", 0},
    {"ukey", 'C', 10, "Airport key", 1},
    {"afaa", 'C', 4, "FAA", 2},
    {"iden", 'C', 6, "ICAO", 3},
    {"name", 'C', 40, "Name", 4},
    {"ctry", 'C', 4, "Country", 5},
    {"stat", 'C', 6, "State", 6},
    {"acty", 'C', 20, "County", 7},
    {"atyp", 'I', 0, "Type", 8},
    {"alat", 'D', 0, "Latitude", 9},
    {"alon", 'D', 0, "Longitude", 10},
    {"aele", 'I', 0, "Elevation(feet)", 11},
    {"aown", 'I', 0, "Ownership", 12},
    {"ause", 'I', 0, "Usage", 13},
    {"argn", 'C', 6, "Operating region", 14},
    {"antm", 'C', 20, "NOTAM facility", 15},
    {"afss", 'C', 20, "FSS facility", 16},
    {"amag", 'C', 0, "Magnetic variation", 17},
    {"aalt", 'I', 0, "Traffic altitude (feet MSL)", 18},
    {"afsa", 'I', 0, "Flight Service available", 19},
    {"antd", 'I', 0, "NOTAM D available", 20},
    {"aata", 'I', 0, "Air Traffic Control available", 21},
    {"aseg", 'I', 0, "Segmented circle available", 22},
    {"alnd", 'I', 0, "Landing Fee charged", 23},
    {"amcj", 'I', 0, "Military/Civil joint use", 24},
    {"amln", 'I', 0, "Military landing rights", 25},
    {"acus", 'I', 0, "Customs entry airport", 26},
    {"afue", 'I', 0, "Fuel types available", 27},
    {"afrm", 'I', 0, "Frame services available", 28},
    {"aeng", 'I', 0, "Engine services available", 29},
    {"abto", 'I', 0, "Bottled oxygen available", 30},
    {"ablo", 'I', 0, "Bulk oxygen available", 31},
    {"alen", 'I', 0, "Beacon lens color", 32},
    {"acft", 'I', 0, "Based aircraft types", 33},
    {"aaco", 'I', 0, "Annual commercial operations", 34},
    {"aaga", 'I', 0, "Annual general aviation operations", 35},
    {"aamo", 'I', 0, "Annual military operations", 36},
    {"aatf", 'I', 0, "Airport attendance", 37},
    {"aats", 'I', 0, "Airport attendance start time", 38},
    {"aate", 'I', 0, "Airport attendance end time", 39},
    {"altf", 'I', 0, "Airport lighting", 40},
    {"alts", 'I', 0, "Airport lighting start time", 41},
    {"alte", 'I', 0, "Airport lighting end time", 42},
    {"atpe", 'I', 0, "Airport Type", 43},
    {"aicn", 'I', 0, "Airport Icon", 44},
    {"anrw", 'I', 0, "Number of runways", 45},
    {"alrw", 'I', 0, "Longuest runway in feet", 46},
    {"avor", 'I', 0, "VOR colocated on airport property", 47},
    {"aatc", 'I', 0, "ATC service available", 48},
    {"ails", 'I', 0, "ILS approaches available", 49},
};

// Runway list — table `RWY` (71)
const FieldDescriptor runwayFields[] = {
    {"nseq", 'I', 0, "Sequence number", 0},
    {"rapt", 'C', 10, "Airport key", 1},
    {"rlen", 'I', 0, "Runway length", 2},
    {"rwid", 'I', 0, "Runway width", 3},
    {"rsfc", 'I', 0, "Surface type", 4},
    {"rcon", 'I', 0, "Surface condition", 5},
    {"rpav", 'I', 0, "Pavement", 6},
    {"rpcn", 'I', 0, "Pavement classification", 7},
    {"rsub", 'I', 0, "Pavement subgrade", 8},
    {"rpsi", 'I', 0, "Pavement Tire PSI", 9},
    {"rpat", 'I', 0, "Traffic Pattern direction", 10},
    {"rcls", 'I', 0, "Closed unusable", 11},
    {"rpcl", 'I', 0, "Pilot controlled lighting", 12},
    {"rhid", 'C', 4, "Hi End ID", 13},
    {"rhla", 'D', 0, "Latitude", 14},
    {"rhlo", 'D', 0, "Longitude", 15},
    {"rhht", 'I', 0, "Elevation", 16},
    {"rhhd", 'D', 0, "True heading", 17},
    {"rhmh", 'D', 0, "Magnetic heading", 18},
    {"rhdt", 'I', 0, "Displaced threshold", 19},
    {"rhte", 'I', 0, "Threshold elevation (feet)", 20},
    {"rhel", 'C', 1, "End lights", 21},
    {"rhal", 'C', 1, "Alignment lights", 22},
    {"rhcl", 'C', 1, "Center lights", 23},
    {"rhtl", 'C', 1, "Touch down lights", 24},
    {"rhth", 'C', 1, "Threhold lights", 25},
    {"rhli", 'C', 1, "Edge lights", 26},
    {"rhsl", 'C', 1, "Flashing lights", 27},
    {"rhmk", 'C', 1, "Markings", 28},
    {"rhvr", 'C', 1, "RVR", 29},
    {"rhvv", 'I', 0, "RVV", 30},
    {"rhgt", 'C', 1, "Glide slope type", 31},
    {"rhgc", 'C', 1, "Glide slope config", 32},
    {"rhgl", 'C', 1, "Glide slope location", 33},
    {"rhl1", 'C', 1, "Ligth system 1", 34},
    {"rhl2", 'C', 1, "Light system 2", 35},
    {"rhl3", 'C', 1, "Light system 3", 36},
    {"rhl4", 'C', 1, "Light system 4", 37},
    {"rhl5", 'C', 1, "Light system 5", 38},
    {"rhl6", 'C', 1, "Light system 6", 39},
    {"rhl7", 'C', 1, "Light system 7", 40},
    {"rhl8", 'C', 1, "Light system 8", 41},
    {"rlid", 'C', 4, "Hi End ID", 42},
    {"rlla", 'D', 0, "Latitude", 43},
    {"rllo", 'D', 0, "Longitude", 44},
    {"rlht", 'I', 0, "Elevation", 45},
    {"rlhd", 'D', 0, "True heading", 46},
    {"rlmh", 'D', 0, "Magnetic heading", 47},
    {"rldt", 'I', 0, "Displaced threshold", 48},
    {"rlte", 'I', 0, "Threshold elevation (feet)", 49},
    {"rlel", 'C', 1, "End lights", 50},
    {"rlal", 'C', 1, "Alignment lights", 51},
    {"rlcl", 'C', 1, "Center lights", 52},
    {"rltl", 'C', 1, "Touch down lights", 53},
    {"rlth", 'C', 1, "Threhold lights", 54},
    {"rlli", 'C', 1, "Edge lights", 55},
    {"rlsl", 'C', 1, "Flashing lights", 56},
    {"rlmk", 'C', 1, "Markings", 57},
    {"rlvr", 'C', 1, "RVR", 58},
    {"rlvv", 'I', 0, "RVV", 59},
    {"rlgt", 'C', 1, "Glide slope type", 60},
    {"rlgc", 'C', 1, "Glide slope config", 61},
    {"rlgl", 'C', 1, "Glide slope location", 62},
    {"rll1", 'C', 1, "Ligth system 1", 63},
    {"rll2", 'C', 1, "Light system 2", 64},
    {"rll3", 'C', 1, "Light system 3", 65},
    {"rll4", 'C', 1, "Light system 4", 66},
    {"rll5", 'C', 1, "Light system 5", 67},
    {"rll6", 'C', 1, "Light system 6", 68},
    {"rll7", 'C', 1, "Light system 7", 69},
    {"rll8", 'C', 1, "Light system 8", 70},
};

// Navaid list — table `NAV` (17)
const FieldDescriptor navaidFields[] = {
    {"tile", 'I', 0, "Tile key", 0},
    {"ukey", 'C', 10, "NAV key", 1},
    {"iden", 'C', 5, "NAV ident", 2},
    {"name", 'C', 40, "NAV name", 3},
    {"nfrq", 'F', 0, "NAV frequency", 4},
    {"nmdv", 'F', 0, "Mag deviation", 5},
    {"nsvr", 'F', 0, "Slaved deviation", 6},
    {"ctry", 'C', 4, "Country", 7},
    {"stat", 'C', 4, "State", 8},
    {"ntyp", 'I', 0, "Type", 9},
    {"ncls", 'I', 0, "Classification", 10},
    {"nuse", 'I', 0, "Usage", 11},
    {"nlat", 'F', 0, "Latitude", 12},
    {"nlon", 'F', 0, "Longitude", 13},
    {"nalt", 'I', 0, "Altitude", 14},
    {"npow", 'F', 0, "Power", 15},
    {"nrgn", 'F', 0, "Range", 16},
};

// Communication list — table `COM` (12)
const FieldDescriptor comFields[] = {
    {"tile", 'I', 0, "Tile key", 0},     {"ckey", 'C', 10, "COM key", 1},
    {"capt", 'C', 10, "Airport key", 2}, {"cnam", 'C', 20, "COM name", 3},
    {"ctyp", 'I', 0, "COM type", 4},     {"frq1", 'D', 0, "Frequency 1", 5},
    {"frq2", 'D', 0, "Frequency 2", 6},  {"frq3", 'D', 0, "Frequency 3", 7},
    {"frq4", 'D', 0, "Frequency 4", 8},  {"frq5", 'D', 0, "Frequency 5", 9},
    {"clat", 'D', 0, "Latitude", 10},    {"clon", 'D', 0, "Longitude", 11},
};

// ILS list — table `ILS` (14)
const FieldDescriptor ilsFields[] = {
    {"tile", 'I', 0, "Tile key", 0},       {"ikey", 'C', 10, "ILS key", 1},
    {"iapt", 'C', 10, "Airport key", 2},   {"irwy", 'C', 4, "Runway end", 3},
    {"iils", 'C', 6, "ILS identity", 4},   {"name", 'C', 40, "ILS name", 5},
    {"ntyp", 'I', 0, "ILS type", 6},       {"ilat", 'D', 0, "Latitude", 7},
    {"ilon", 'D', 0, "Longitude", 8},      {"ialt", 'I', 0, "Altitude", 9},
    {"freq", 'D', 0, "Frequency", 10},     {"gsan", 'D', 0, "Glide angle", 11},
    {"mdev", 'D', 0, "Mag deviation", 12}, {"rang", 'D', 0, "Range", 13},
};

// Waypoint list — table `WPT` (16)
const FieldDescriptor waypointFields[] = {
    {"tile", 'I', 0, "Tile key", 0},
    {"iden", 'C', 10, "WPT ident", 1},
    {"ukey", 'C', 10, "WPT key", 2},
    {"name", 'C', 26, "WPT name", 3},
    {"ctry", 'C', 3, "Country", 4},
    {"stat", 'C', 3, "State", 5},
    {"wloc", 'C', 1, "Associated VOR", 6},
    {"wtyp", 'I', 0, "Type", 7},
    {"wuse", 'I', 0, "Usage", 8},
    {"wlat", 'D', 0, "Latitude", 9},
    {"wlon", 'D', 0, "Longitude", 10},
    {"walt", 'I', 0, "Altitude", 11},
    {"wmag", 'D', 0, "Mag deviation", 12},
    {"wbrg", 'D', 0, "Bearing to NAV", 13},
    {"wdis", 'D', 0, "Distance to NAV", 14},
    {"wnav", 'C', 10, "NAV key", 15},
};

// SID/STAR list — table `SIDSTAR` (11)
const FieldDescriptor sidstarFields[] = {
    {"tile", 'I', 0, "Tile key", 0},        {"skey", 'C', 10, "SID STAR key", 1},
    {"sapt", 'C', 5, "Airport Key", 2},     {"strm", 'C', 40, "SID STAR Name", 3},
    {"sqnm", 'I', 0, "Sequence Number", 4}, {"styp", 'I', 0, "SID or STAR", 5},
    {"swid", 'C', 0, "Waypoint ID", 6},     {"swpt", 'I', 0, "Waypoint Type", 7},
    {"salt", 'F', 0, "Altitude", 8},        {"slat", 'F', 0, "Latitude", 9},
    {"slon", 'F', 0, "Longitude", 10},
};

// Boundary list — table `BDRY` (21)
const FieldDescriptor boundaryFields[] = {
    {"tile", 'I', 0, "Tile key", 0},
    {"bkey", 'C', 7, "Boundary Ident", 1},
    {"bseg", 'I', 0, "Segment Number", 2},
    {"bnam", 'C', 38, "Boundary Name", 3},
    {"btyp", 'I', 0, "Type", 4},
    {"bica", 'C', 4, "ICAO Name", 5},
    {"bshp", 'C', 1, "Shape", 6},
    {"bdrv", 'C', 1, "Derivation", 7},
    {"blt1", 'D', 0, "Latitude 1", 8},
    {"bln1", 'D', 0, "Longitude 1", 9},
    {"blt2", 'D', 0, "Latitude 2", 10},
    {"bln2", 'D', 0, "Longitude 2", 11},
    {"blt0", 'D', 0, "Latitude 0", 12},
    {"bln0", 'D', 0, "longitude 0", 13},
    {"brd1", 'I', 0, "Radius 1", 14},
    {"brd2", 'I', 0, "Radius 2", 15},
    {"bbg1", 'D', 0, "Bearing 1", 16},
    {"bbg2", 'D', 0, "Bearing 2", 17},
    {"bnvi", 'C', 4, "Navaid Ident", 18},
    {"bnvt", 'I', 0, "Navaid Type", 19},
    {"bnvc", 'C', 2, "Navaid Country", 20},
};

// ATS route list — table `ATSROUTE` (26)
const FieldDescriptor atsRouteFields[] = {
    {"tile", 'I', 0, "Tile key", 0},
    {"akey", 'C', 11, "ATS Route Key", 1},
    {"aaid", 'C', 7, "ATS Route ID", 2},
    {"seqn", 'I', 0, "Sequence Number", 3},
    {"typs", 'I', 0, "Type", 4},
    {"bidr", 'I', 0, "Bidirectional", 5},
    {"fqcl", 'I', 0, "Frequency Class", 6},
    {"levl", 'I', 0, "Level", 7},
    {"stat", 'I', 0, "Status", 8},
    {"nvk1", 'C', 11, "Navaid Key 1", 9},
    {"nvt1", 'I', 0, "Navaid Type 1", 10},
    {"nvi1", 'C', 6, "Navaid Identifier 1", 11},
    {"nvc1", 'C', 3, "Navaid Country Code 1", 12},
    {"nvk2", 'C', 11, "Navaid Key 2", 13},
    {"nvt2", 'I', 0, "Navaid Type 2", 14},
    {"nvi2", 'C', 6, "Navaid Indentifier 2", 15},
    {"nvc2", 'C', 3, "Navaid Country Code 2", 16},
    {"dist", 'D', 0, "Distance", 17},
    {"inbd", 'D', 0, "Inbound Course", 18},
    {"otbd", 'D', 0, "Outbound Course", 19},
    {"mina", 'I', 0, "Minimum Altitude", 20},
    {"maxa", 'I', 0, "Maximum Altitude", 21},
    {"lat1", 'D', 0, "latitude Navaid 1", 22},
    {"lon1", 'D', 0, "longitude Navaid 1", 23},
    {"lat2", 'D', 0, "latitude Navaid 1", 24},
    {"lon2", 'D', 0, "longitude Navaid 2", 25},
};

// Country list — table `CTY` (2)
const FieldDescriptor countryFields[] = {
    {"cuid", 'C', 4, "Country ID", 0},
    {"cnam", 'C', 40, "Country name", 1},
};

// State list (4)
const FieldDescriptor stateFields[] = {
    {"skey", 'C', 5, "State key", 0},
    {"sctr", 'C', 3, "Country code", 1},
    {"nsta", 'C', 4, "State code", 2},
    {"name", 'C', 40, "State name", 3},
};

// Airport light list — table `Light` (8)
const FieldDescriptor lightFields[] = {
    {"aKey", 'C', 10, "Airport key", 0},
    {"Type", 'I', 0, "Light type (omni, flash, etc)", 1},
    {"Txtr", 'I', 0, "Texture number", 2},
    {"sCol", 'I', 0, "Light color", 3},
    {"sPm1", 'I', 0, "spot parameter 1", 4},
    {"sPm2", 'I', 0, "Spot parameter 2", 5},
    {"Nbs", 'I', 0, "spot count in blob table", 6},
    {"vTab", 'B', 0, "Spot table", 7},
};

// 3D model list — table `MOD` (13)
const FieldDescriptor modelFields[] = {
    {"name", 'C', 256, "Key: SMF or BIN file name", 0},
    {"Type", 'I', 0, "Category of model", 1},
    {"tsp", 'C', 1, "Transparent indicator", 2},
    {"ntex", 'C', 256, "Texture file", 3},
    {"ftop", 'D', 0, "Top (feet)", 4},
    {"fbot", 'D', 0, "Bottom (feet)", 5},
    {"lod", 'I', 0, "Level of Detail [0-3]", 6},
    {"nvtx", 'I', 0, "Number of vertices", 7},
    {"nind", 'I', 0, "Number of indices", 8},
    {"vtab", 'B', 0, "Vertex table", 9},
    {"ntab", 'B', 0, "Normal table", 10},
    {"ttab", 'B', 0, "Texture table", 11},
    {"xtab", 'B', 0, "Index table\t", 12},
};

// Texture list — table `TEXTURE`, "TEX" in the table list (4)
const FieldDescriptor textureFields[] = {
    {"xname", 'C', 32, "texture name", 0},
    {"wd", 'I', 0, "Width in pixels", 1},
    {"ht", 'I', 0, "height in pixel", 2},
    {"tex", 'B', 0, "RGBA array", 3},
};

// Pavement list — table `Pave` (5)
const FieldDescriptor pavementFields[] = {
    {"aKey", 'C', 10, "Airport key", 0},
    {"Type", 'I', 0, "Pavement type (pave,edge,etc)", 1},
    {"aUse", 'I', 0, "Airport usage (taxiway,parking,etc)", 2},
    {"Nbvt", 'I', 0, "Vertex count in blob table", 3},
    {"vTab", 'B', 0, "Vertex table", 4},
};

} // namespace

// Each list points at its array instead of copying it, and takes the count from the array itself,
// so adding a field above needs no change here. std::size accepts a real array but not a bare
// pointer, so a wrong argument fails to compile instead of giving a false count.
const DescriptorList airportList = {airportFields, int(std::size(airportFields))};
const DescriptorList runwayList = {runwayFields, int(std::size(runwayFields))};
const DescriptorList navaidList = {navaidFields, int(std::size(navaidFields))};
const DescriptorList comList = {comFields, int(std::size(comFields))};
const DescriptorList ilsList = {ilsFields, int(std::size(ilsFields))};
const DescriptorList waypointList = {waypointFields, int(std::size(waypointFields))};
const DescriptorList sidstarList = {sidstarFields, int(std::size(sidstarFields))};
const DescriptorList boundaryList = {boundaryFields, int(std::size(boundaryFields))};
const DescriptorList atsRouteList = {atsRouteFields, int(std::size(atsRouteFields))};
const DescriptorList countryList = {countryFields, int(std::size(countryFields))};
const DescriptorList stateList = {stateFields, int(std::size(stateFields))};
// This describes the Light table of TXY. The OBJ database has a table of the same name with quite
// different columns, which allExchangeTables spells out by name, so this list must not be used for
// it.
const DescriptorList lightList = {lightFields, int(std::size(lightFields))};
const DescriptorList modelList = {modelFields, int(std::size(modelFields))};
const DescriptorList textureList = {textureFields, int(std::size(textureFields))};
const DescriptorList pavementList = {pavementFields, int(std::size(pavementFields))};

// The declared length ties this array to tableListCount: one name too many does not compile, but
// one too few leaves a null pointer at the end. The names are not all exchange table names, since
// "TEX" stands here for the table that findExchangeTable knows as "TEXTURE".
const char *const tableList[tableListCount] = {"APT", "COM",   "RWY",  "ILS", "NAV",
                                               "WPT", "Light", "Pave", "MOD", "TEX"};

// Maps a table number to its shared field list. The pointer refers to one of the constants above,
// so the caller neither frees it nor has to worry about its lifetime.
const DescriptorList *descriptorsForIndex(int tableIndex)
{
    switch (tableIndex) {
    case APT:
        return &airportList;
    case COM:
        return &comList;
    case RWY:
        return &runwayList;
    case ILS:
        return &ilsList;
    case NAV:
        return &navaidList;
    case WPT:
        return &waypointList;
    // Only the six tables above can be reached by number. The other names in tableList, Light,
    // Pave, MOD and TEX, have no case here, so a caller looping over the whole of tableList must
    // expect nullptr.
    default:
        return nullptr;
    }
}

// Gives the position of the field by which rows of a table are looked up, counted as in its field
// table. The numbers are written out by hand, so moving a field in airportFields, runwayFields or
// one of the others means changing them here too. This is not the same as primaryKey, which names
// the columns that make a row unique.
int keyFieldPosition(int tableIndex)
{
    switch (tableIndex) {
    // Position 1 is "ukey" for airports and navaids but "rapt", the airport key, for runways.
    // Several runways of one airport therefore share the same value, and a search by it can return
    // more than one row.
    case APT:
    case RWY:
    case NAV:
        return 1;
    // Position 2 is "capt" for COM, "iapt" for ILS and "ukey" for WPT. For the first two this is
    // the key of the airport they belong to; their own keys, "ckey" and "ikey", stand at position
    // 1.
    case COM:
    case ILS:
    case WPT:
        return 2;
    // Covers the same six tables as descriptorsForIndex, so a number that gets nullptr there gets
    // -1 here. A table added to one switch belongs in the other as well.
    default:
        return -1;
    }
}

// ---- Exchange-file layout ------------------------------------------------

QString sqlTypeOf(char typeLetter)
{
    switch (typeLetter) {
    case 'C':
        return QStringLiteral("TEXT");
    case 'I':
        return QStringLiteral("INTEGER");
    // The field tables use both letters for real numbers: navaid latitudes are 'F', airport
    // latitudes 'D'. SQLite has a single floating-point storage class, so the difference ends
    // here.
    case 'D':
    case 'F':
        return QStringLiteral("REAL");
    // This is the branch that 'B' takes, along with any letter without a case of its own. A new
    // type letter in the field tables therefore needs a case here, or its column is declared BLOB.
    default:
        return QStringLiteral("BLOB");
    }
}

// Primary keys, chosen so that a replace line of the exchange files replaces
// the row it names. Tables missing here have no key: their rows are only
// ever added or deleted in groups.
QStringList primaryKey(const QString &dbCode, const QString &table)
{
    // The database code is part of each entry because table names repeat between databases:
    // TXY.Light has a key of two columns, while OBJ.Light has no entry at all. Several columns
    // together identify a row where one value would repeat, as with runways, where "rapt" is the
    // airport and "rhid" tells its runways apart. GEN.CTY has a key although allExchangeTables
    // does not list it, so the two sets need not match.
    static const QHash<QString, QStringList> keys = {
        {"GEN.APT", {"ukey"}},           {"GEN.COM", {"ckey"}},
        {"GEN.RWY", {"rapt", "rhid"}},   {"GEN.ILS", {"ikey"}},
        {"GEN.NAV", {"ukey"}},           {"GEN.CTY", {"cuid"}},
        {"WPT.WPT", {"ukey"}},           {"RTE.ATSROUTE", {"akey", "seqn"}},
        {"RTE.SIDSTAR", {"skey"}},       {"RTE.BDRY", {"bkey", "bseg"}},
        {"M3D.MOD", {"name", "lod"}},    {"M3D.SCN", {"key"}},
        {"M3D.TEXTURE", {"xname"}},      {"OBJ.FNM", {"key"}},
        {"TXY.Arcs", {"aKey"}},          {"TXY.Light", {"aKey", "Type"}},
        {"TXY.Node", {"aKey", "Ident"}}, {"TXY.Pave", {"aKey", "Type", "aUse"}},
    };
    // A pair that is not in the map yields an empty list, not an error. ("TXY", "Light") gives
    // "aKey" and "Type"; ("OBJ", "Light") and a misspelt name both give an empty list, so a caller
    // cannot tell a keyless table from an unknown one.
    return keys.value(dbCode + QLatin1Char('.') + table);
}

namespace {

// Declared types of the columns of tables the catalogue does not describe:
// "table.column" pairs of text and real columns; the rest are integers.
const QSet<QString> &textColumns()
{
    // The names carry the table because the same column name can occur in several tables, but not
    // the database. That is enough, since only fromColumns asks this set: "Light.mod" can only
    // mean the OBJ table, as the Light table of TXY takes its types from its descriptors.
    static const QSet<QString> s = {
        "SCN.key",  "FNM.key",  "FNM.file",  "FNM.scene", "OBJ.mday",  "OBJ.nday",   "OBJ.fobj",
        "OBJ.name", "OBJ.desc", "Light.mod", "Arcs.aKey", "Node.aKey", "Node.Ident", "Node.rwid"};
    return s;
}

const QSet<QString> &realColumns()
{
    // A column must be listed here or in textColumns under its exact spelling, including case, to
    // be anything but an integer. "Node.Lat" is found, "Node.lat" would not be, and the column
    // would be declared INTEGER without any message. No name stands in both sets, so the order in
    // which they are asked does not matter.
    static const QSet<QString> s = {"OBJ.lon",    "OBJ.lat",      "OBJ.xori", "OBJ.yori",
                                    "OBJ.zori",   "OBJ.pm1",      "OBJ.pm2",  "Light.radius",
                                    "Light.freq", "Light.ontime", "Light.dx", "Light.dy",
                                    "Light.dz",   "Node.Lat",     "Node.Lon", "Node.Alt"};
    return s;
}


// Builds the exchange record of a table in the catalogue. The record keeps the address of the
// list, so the argument must be one of the constants above and not a temporary, which would leave
// descriptors dangling.
ExchangeTable fromDescriptors(const char *dbCode, const char *table, const DescriptorList &list)
{
    ExchangeTable t;
    t.dbCode = QLatin1String(dbCode);
    t.table = QLatin1String(table);
    t.descriptors = &list;
    // One pass appends exactly one entry to each of the three lists, which keeps them aligned. For
    // comList, index 5 gives "frq1", false and "REAL".
    for (int i = 0; i < list.count; ++i) {
        t.columns << QLatin1String(list[i].code);
        // Only 'B' sets the flag, whereas sqlTypeOf also answers BLOB for letters it does not
        // know. The two agree as long as the tables use just the letters C, I, D, F and B.
        t.isBlob << (list[i].type == 'B');
        t.sqlTypes << sqlTypeOf(list[i].type);
    }
    // The lookup reads dbCode and table from the record, so it has to come after both are set.
    t.key = primaryKey(t.dbCode, t.table);
    return t;
}

// A table outside the catalogue: its columns, a leading '*' marking a blob.
ExchangeTable fromColumns(const char *dbCode, const char *table,
                          std::initializer_list<const char *> columns)
{
    // Does the work of fromDescriptors from bare names. There is no field list to point at, so
    // descriptors is not set here, and types come from the marker and the two sets above.
    ExchangeTable t;
    t.dbCode = QLatin1String(dbCode);
    t.table = QLatin1String(table);
    for (const char *c : columns) {
        // The marker belongs to the notation and not to the column: "*tkoEdge" is flagged as a
        // blob and stored as "tkoEdge", while "dim1" is stored unchanged.
        const bool blob = c[0] == '*';
        t.columns << QLatin1String(blob ? c + 1 : c);
        t.isBlob << blob;
        // Reads the name just appended, so it must follow the append. It uses the stripped form,
        // without the marker, which is also how the two sets spell their entries.
        const QString qualified = t.table + QLatin1Char('.') + t.columns.last();
        // The marker decides first and the sets only serve unmarked columns. In Arcs, "aKey"
        // becomes TEXT through "Arcs.aKey", "*tkoEdge" becomes BLOB, and "dim1", found in neither
        // set, becomes INTEGER.
        if (blob)
            t.sqlTypes << QStringLiteral("BLOB");
        else if (textColumns().contains(qualified))
            t.sqlTypes << QStringLiteral("TEXT");
        else if (realColumns().contains(qualified))
            t.sqlTypes << QStringLiteral("REAL");
        else
            t.sqlTypes << QStringLiteral("INTEGER");
    }
    t.key = primaryKey(t.dbCode, t.table);
    return t;
}

// The one list that both lookups below search. It is constant once built, so the addresses of its
// elements stay valid and may be given out. Its order is the order in which exchangeTables returns
// the tables of a database, and the order of names within an entry becomes the order of columns,
// so neither can be rearranged as a mere matter of style.
const QList<ExchangeTable> &allExchangeTables()
{
    // Built on first use, so that no other translation unit's static
    // initialisation can see it half-built.
    static const QList<ExchangeTable> tables = {
        fromDescriptors("GEN", "APT", airportList),
        fromDescriptors("GEN", "COM", comList),
        fromDescriptors("GEN", "RWY", runwayList),
        fromDescriptors("GEN", "ILS", ilsList),
        fromDescriptors("GEN", "NAV", navaidList),
        fromDescriptors("WPT", "WPT", waypointList),
        // Route lines carry the catalogue's full lists: ATS routes with their
        // tile key, SID/STAR legs with their waypoint ID.
        fromDescriptors("RTE", "ATSROUTE", atsRouteList),
        fromDescriptors("RTE", "SIDSTAR", sidstarList),
        fromDescriptors("RTE", "BDRY", boundaryList),
        fromDescriptors("M3D", "MOD", modelList),
        fromColumns("M3D", "SCN", {"key", "Type", "sType"}),
        fromDescriptors("M3D", "TEXTURE", textureList),
        fromColumns("OBJ", "FNM", {"key", "file", "scene", "scnno"}),
        fromColumns("OBJ", "OBJ", {"qgt",  "type", "xk",  "yk",   "kind", "flag", "mday",
                                   "nday", "lon",  "lat", "xori", "yori", "zori", "fobj",
                                   "nozb", "nozu", "pm1", "pm2",  "name", "desc", "scn"}),
        fromColumns("OBJ", "Light",
                    {"xk", "yk", "mod", "mode", "color", "texture", "radius", "freq", "ontime",
                     "dx", "dy", "dz"}),
        fromColumns("TXY", "Arcs",
                    {"aKey", "dim1", "*tkoEdge", "dim2", "*tkoPath", "dim3", "*lndEdge", "dim4",
                     "*lndPath"}),
        fromDescriptors("TXY", "Light", lightList),
        fromColumns("TXY", "Node",
                    {"aKey", "Ident", "Lat", "Lon", "Alt", "rwid", "type", "Sector", "*rfu"}),
        fromDescriptors("TXY", "Pave", pavementList),
    };
    return tables;
}

} // namespace

// Lists the codes of the databases that have tables, in the order of Databases::all().
const QStringList &databaseCodes()
{
    // The lambda runs once, on the first call, and later calls return the same list. A change in
    // what Databases::all() reports after that would not show up here.
    static const QStringList codes = [] {
        QStringList list;
        for (const Databases::Info &info : Databases::all()) {
            if (info.hasTables)
                list << info.code;
        }
        return list;
    }();
    return codes;
}

// Collects the records of one database in catalogue order; "RTE" gives ATSROUTE, SIDSTAR and BDRY.
// An unknown code, or one in different case, gives an empty list. The caller does not own the
// records.
QList<const ExchangeTable *> exchangeTables(const QString &dbCode)
{
    QList<const ExchangeTable *> result;
    // The loop variable has to be a reference: its address goes into the result, and the address
    // of a copy would dangle as soon as the loop moved on.
    for (const ExchangeTable &t : allExchangeTables()) {
        if (t.dbCode == dbCode)
            result << &t;
    }
    return result;
}

// Both parts must match, because "Light" exists in OBJ as well as in TXY. ("M3D", "TEXTURE") finds
// a record, but ("M3D", "TEX"), the short name from tableList, gives nullptr, so the result needs
// a test before use.
const ExchangeTable *findExchangeTable(const QString &dbCode, const QString &table)
{
    for (const ExchangeTable &t : allExchangeTables()) {
        if (t.dbCode == dbCode && t.table == table)
            return &t;
    }
    return nullptr;
}

} // namespace TarselSchema
