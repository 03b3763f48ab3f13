/*
 * Builds a demo simulator directory from data held in the code: a marker file, an ini file naming
 * the database directories, and one SQLite file per database code. create() drives the run: for
 * each code createDatabase() lays out the tables, then fillSample() adds hand-written rows, and
 * generated waypoints and navaids come last. The create and insert paths share the layouts from
 * tablesOf(), so column names, types and order agree. Sample rows refer to each other by plain
 * strings, such as airport codes. Each database step is one transaction, and failure travels up as
 * false plus a message.
 */
#include "demoinstall.h"

#include "databases.h"
#include "geo.h"
#include "installation.h"
#include "sqlnames.h"
#include "tarselschema.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cmath>
#include <functional>
#include <iterator>

namespace DemoInstall {

namespace {

// The result is false in every case, so a caller can report and leave in one statement: return
// fail(error, ...).
bool fail(QString *error, const QString &message)
{
    // Callers may pass null when they don't want the message.
    if (error)
        *error = message;
    return false;
}

// ---- Table definitions ---------------------------------------------------

struct TableDef
{
    QString name;
    QStringList columns;
    QStringList types; // declared SQL type per column
    QStringList key;   // primary key columns, empty for none
};

// Builds a definition from a descriptor list, which holds a type code per column instead of SQL
// text. The key isn't in the list, so it is looked up by database code and table name.
TableDef fromDescriptors(const QString &dbCode, const QString &table, const DescriptorList &list)
{
    TableDef def;
    def.name = table;
    for (int i = 0; i < list.count; ++i) {
        def.columns << QLatin1String(list[i].code);
        def.types << TarselSchema::sqlTypeOf(list[i].type);
    }
    def.key = TarselSchema::primaryKey(dbCode, table);
    return def;
}

// A table of the exchange files, with the catalogue's types and key.
TableDef fromExchange(const TarselSchema::ExchangeTable &t)
{
    return TableDef{t.table, t.columns, t.sqlTypes, t.key};
}

// Every table of a database code; empty for an unknown code.
QList<TableDef> tablesOf(const QString &dbCode)
{
    QList<TableDef> defs;
    // OSM_OBJ is spelled out here and has no key, so SQLite accepts two rows with the same Ident.
    if (dbCode == QLatin1String("OSM")) {
        defs << TableDef{QStringLiteral("OSM_OBJ"),
                         {"Ident", "Type", "Name", "Lat", "Lon"},
                         {"TEXT", "INTEGER", "TEXT", "REAL", "REAL"},
                         {}};
        return defs;
    }
    for (const TarselSchema::ExchangeTable *t : TarselSchema::exchangeTables(dbCode))
        defs << fromExchange(*t);
    // CTY is described by a descriptor list, so GEN gets it in addition to its exchange tables.
    if (dbCode == QLatin1String("GEN"))
        defs << fromDescriptors(dbCode, QStringLiteral("CTY"), TarselSchema::countryList);
    return defs;
}

// The result points into `defs`, so the list must outlive it and stay unchanged. Names are
// compared with case; null means no such table.
const TableDef *findDef(const QList<TableDef> &defs, const QString &table)
{
    for (const TableDef &d : defs) {
        if (d.name == table)
            return &d;
    }
    return nullptr;
}

// Column order here is the order of `def.columns`, which the insert statements rely on too. Types
// go in as they stand, so they must be valid SQL; names go through quoteIdentifier.
QString createStatement(const TableDef &def)
{
    QStringList parts;
    for (int i = 0; i < def.columns.size(); ++i)
        parts << quoteIdentifier(def.columns[i]) + QLatin1Char(' ') + def.types[i];
    // A key of several columns has to be a table constraint in SQL, so one form serves for single
    // and compound keys. Without key columns the clause is left out, since an empty PRIMARY KEY ()
    // is a syntax error.
    if (!def.key.isEmpty()) {
        QStringList keyCols;
        for (const QString &k : def.key)
            keyCols << quoteIdentifier(k);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(keyCols.join(QLatin1String(", ")));
    }
    // The two-argument arg() replaces both markers in one pass, so a percent sign inside a name is
    // not taken for a marker.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteIdentifier(def.name), parts.join(QLatin1String(", ")));
}

// ---- Connections -----------------------------------------------------------

// An SQLite connection under a name of its own, closed and unregistered when
// it goes out of scope. Queries on it must be destroyed first.
class Connection
{
public:
    // Qt replaces an existing connection when a name is registered again. The UUID keeps two
    // Connection objects apart, even on the same file.
    explicit Connection(const QString &filePath)
        : m_name(QStringLiteral("DemoInstall-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(filePath);
        // The constructor can't return a failure, so the text is kept; isOpen() judges by whether
        // it is empty.
        if (!db.open())
            m_error = db.lastError().text();
    }
    ~Connection()
    {
        {
            // The inner block ends this handle's life before removeDatabase(), because Qt warns
            // and leaves queries unusable if a handle is still around. Passing false keeps Qt from
            // reopening the connection just to close it.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would share the registered name, and the first one destroyed would remove the
    // connection under the other.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Returns a new handle on the same connection. Declare it after the Connection object, so that
    // it is destroyed first.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_error;
};

// Puts the SQL text in front of the driver's message, so a failing statement can be told from its
// neighbours in a series.
bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    if (!q.exec(sql))
        return fail(error, QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
    return true;
}

} // namespace

// ---- Tile keys -------------------------------------------------------------

int tileKey(double latitudeSec, double longitudeSec)
{
    // Both arguments are arcseconds, with longitude in the stored eastern form. Callers convert
    // with arcsec() and eastArcsec() before asking for a key.
    return Geo::TileGrid::standard().key(latitudeSec, longitudeSec);
}

namespace {

// ---- Sample rows -----------------------------------------------------------

using Row = QHash<QString, QVariant>;

// Degrees to arcseconds, kept to two decimals as the converters write them.
double arcsec(double degrees)
{
    // 360000 is 3600 arcseconds times 100, so rounding happens on hundredths: 49.0097 degrees
    // gives 17643492, stored as 176434.92.
    return std::round(degrees * 360000.0) / 100.0;
}

// Signed degrees of longitude to the stored eastern arcseconds.
double eastArcsec(double degrees)
{
    // Rounding comes first and the signed result is then converted, so stored longitudes keep the
    // same two decimals as latitudes.
    return Geo::eastLongitude(arcsec(degrees));
}

// Type names are matched exactly, in capitals. TEXT and any other type end in the last return.
QVariant defaultFor(const QString &sqlType)
{
    if (sqlType == QLatin1String("INTEGER"))
        return 0;
    if (sqlType == QLatin1String("REAL"))
        return 0.0;
    // An empty but non-null array, as with the string below: a null one would be bound as SQL NULL
    // instead of an empty value.
    if (sqlType == QLatin1String("BLOB"))
        return QByteArray("");
    return QString(QLatin1String(""));
}

// Inserts one row; columns missing from `values` take their type's default.
bool insertRow(QSqlDatabase &db, const QList<TableDef> &defs, const QString &table,
               const Row &values, QString *error)
{
    // The lookup gives the full column list, which the checks, the statement and the bound values
    // below all use.
    const TableDef *def = findDef(defs, table);
    if (!def)
        return fail(error, QStringLiteral("no table %1").arg(table));
    // Without this check a misspelt column name would go unnoticed: the loop over the table's
    // columns would never ask for it and the real column would get its default.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!def->columns.contains(it.key()))
            return fail(error, QStringLiteral("no column %1 in %2").arg(it.key(), table));
    }
    // The statement is prepared anew for each row, which is fine for the few sample rows;
    // bulkInsert() reuses one for large counts.
    QSqlQuery q(db);
    if (!q.prepare(insertStatement(QStringLiteral("INSERT"), def->name, def->columns)))
        return fail(error, q.lastError().text());
    // Values are bound by position, so this loop must follow the column order given to
    // insertStatement().
    for (int i = 0; i < def->columns.size(); ++i)
        q.addBindValue(values.value(def->columns[i], defaultFor(def->types[i])));
    if (!q.exec())
        return fail(error, QStringLiteral("%1: %2").arg(table, q.lastError().text()));
    return true;
}

// Deterministic filler bytes for blob columns.
QByteArray bytes(int count, int seed)
{
    // Byte i is (seed * 31 + i * 17) modulo 256, so bytes(8, 3) starts 93, 110, 127. Neighbouring
    // seeds start 31 apart, which makes blobs from different rows easy to tell apart.
    QByteArray b(count, '\0');
    for (int i = 0; i < count; ++i)
        b[i] = static_cast<char>((seed * 31 + i * 17) & 0xff);
    return b;
}

// The icao string is what Runway, Com and Ils rows refer to. Positions stay in degrees here and
// are converted when the row is written.
struct Airport
{
    const char *icao;
    const char *name;
    const char *country;
    const char *county;
    double lat, lon; // degrees, longitude signed
    int elevation;
};

// Each airport named in runways, coms or ilss has to be listed here. A runway without a match
// would get elevation 0, and a COM row would be placed at latitude and longitude 0.
const Airport airports[] = {
    {"LFPG", "PARIS CHARLES DE GAULLE", "FR", "VAL D'OISE", 49.0097, 2.5479, 392},
    {"LFPO", "PARIS ORLY", "FR", "VAL DE MARNE", 48.7233, 2.3794, 291},
    {"EGLL", "LONDON HEATHROW", "GB", "GREATER LONDON", 51.4700, -0.4543, 83},
    {"KJFK", "JOHN F KENNEDY INTL", "US", "QUEENS", 40.6398, -73.7789, 13},
    {"EDDF", "FRANKFURT MAIN", "DE", "HESSEN", 50.0333, 8.5706, 364},
};

// Only the centre of the runway is given; fillGen() derives both thresholds from it with the
// heading and the length.
struct Runway
{
    // Must equal an Airport::icao exactly.
    const char *airport;
    const char *lowId;
    const char *highId;
    double lat, lon;   // centre, degrees
    // The heading of the high end is not stored but taken as this value plus 180, modulo 360.
    double lowHeading; // true heading of the low end, degrees
    int length, width; // feet
    // Subtracted from the true heading to get the magnetic one: KJFK 04L has 31.0 - (-13.0) =
    // 44.0.
    double magVar;     // east positive
};

// Row order decides nseq in the RWY table, so inserting a row in the middle renumbers those after
// it.
const Runway runways[] = {
    {"LFPG", "08L", "26R", 49.0260, 2.5360, 85.5, 13829, 148, 1.0},
    {"LFPG", "08R", "26L", 49.0207, 2.5400, 85.5, 8858, 197, 1.0},
    {"LFPG", "09L", "27R", 48.9960, 2.5620, 85.5, 8858, 197, 1.0},
    {"LFPG", "09R", "27L", 48.9925, 2.5600, 85.5, 13829, 148, 1.0},
    {"LFPO", "06", "24", 48.7290, 2.3600, 61.0, 11975, 148, 1.0},
    {"LFPO", "07", "25", 48.7250, 2.3900, 73.8, 10892, 197, 1.0},
    {"LFPO", "02", "20", 48.7370, 2.3750, 17.7, 7874, 197, 1.0},
    {"EGLL", "09L", "27R", 51.4775, -0.4614, 89.7, 12802, 164, -0.5},
    {"EGLL", "09R", "27L", 51.4647, -0.4540, 89.7, 12008, 164, -0.5},
    {"KJFK", "04L", "22R", 40.6375, -73.7810, 31.0, 12079, 200, -13.0},
    {"KJFK", "13R", "31L", 40.6470, -73.7900, 121.0, 14511, 200, -13.0},
    {"EDDF", "07C", "25C", 50.0326, 8.5880, 69.9, 13123, 148, 2.5},
    {"EDDF", "18", "36", 50.0150, 8.5270, 180.0, 13123, 148, 2.5},
};

// A point `feet` away from (lat, lon) along a true heading, in degrees.
void offset(double lat, double lon, double heading, double feet, double *outLat, double *outLon)
{
    // Flat-earth approximation, good for runway lengths. A degree of longitude shrinks with the
    // cosine of the latitude: at 60 degrees, going 364567 feet due east adds 2 degrees, not 1. At
    // the poles the divisor drops to about zero, and the results are not wrapped.
    const double feetPerDegree = 364567.0;
    // The factor turns degrees into radians. Heading counts clockwise from north, hence cosine for
    // latitude and sine for longitude.
    const double h = heading * 0.017453292519943295;
    *outLat = lat + feet * std::cos(h) / feetPerDegree;
    *outLon = lon + feet * std::sin(h) / (feetPerDegree * std::cos(lat * 0.017453292519943295));
}

// f1 and f2 go unchanged into frq1 and frq2; several rows have 0.0 as the second value.
struct Com
{
    const char *airport;
    const char *name;
    int type;
    double f1, f2;
};

// Order within an airport matters: fillGen() numbers the rows as it meets them, so EGLL TOWER, the
// second for EGLL, gets the key EGLLC2.
const Com coms[] = {
    {"LFPG", "ATIS", 1, 127.125, 0.0},      {"LFPG", "TOWER", 2, 119.250, 118.650},
    {"LFPG", "GROUND", 3, 121.800, 0.0},    {"LFPO", "ATIS", 1, 131.350, 0.0},
    {"LFPO", "TOWER", 2, 118.700, 0.0},     {"EGLL", "ATIS", 1, 128.075, 113.750},
    {"EGLL", "TOWER", 2, 118.500, 118.700}, {"EGLL", "GROUND", 3, 121.900, 0.0},
    {"KJFK", "ATIS", 1, 128.725, 0.0},      {"KJFK", "TOWER", 2, 119.100, 123.900},
    {"EDDF", "ATIS", 1, 118.025, 0.0},      {"EDDF", "TOWER", 2, 119.900, 0.0},
};

// runwayEnd must match a lowId or highId of a runway at the same airport, since the position is
// worked out from that runway. With no match it would stay at 0, 0.
struct Ils
{
    const char *airport;
    const char *runwayEnd;
    const char *ident;
    double freq;
};

const Ils ilss[] = {
    {"LFPG", "26L", "PNE", 109.100}, {"LFPG", "27R", "GLE", 110.100},
    {"LFPO", "06", "OLN", 109.500},  {"EGLL", "27R", "IRR", 110.300},
    {"EGLL", "27L", "ILL", 109.500}, {"KJFK", "04L", "IHIQ", 110.900},
    {"EDDF", "25C", "IFC", 110.700},
};

// Idents are looked up without the country by findNavaid(), so they need to be distinct within the
// array, not just within a country.
struct Navaid
{
    const char *ident;
    const char *name;
    const char *country;
    int dafifType; // the type digit of the key
    // Goes along with dafifType: 8 is paired with 5, and 1 with 1. fillGen() also picks class,
    // power and range by testing for 8.
    int ntyp;
    double freq;
    double lat, lon;
    int alt;
};

// fillRte() depends on PON, CGN and BRY being present, and several waypoints name navaids from
// this list.
const Navaid navaids[] = {
    {"CGN", "CHARLES DE GAULLE", "FR", 1, 1, 115.35, 49.0110, 2.5200, 390},
    {"PON", "PONTOISE", "FR", 1, 1, 111.60, 49.0967, 2.0369, 390},
    {"RSY", "RAMBOUILLET", "FR", 1, 1, 114.70, 48.6560, 1.9986, 550},
    {"BRY", "BRAY", "FR", 1, 1, 114.10, 48.4060, 3.2940, 600},
    {"OL", "ORLY", "FR", 5, 8, 360.0, 48.7260, 2.3120, 300},
    {"BPK", "BROOKMANS PARK", "GB", 1, 1, 117.50, 51.7497, -0.1067, 400},
    {"LAM", "LAMBOURNE", "GB", 1, 1, 115.60, 51.6461, 0.1519, 200},
    {"OCK", "OCKHAM", "GB", 1, 1, 115.30, 51.3050, -0.4472, 200},
    {"BIG", "BIGGIN", "GB", 1, 1, 115.10, 51.3308, 0.0347, 600},
    {"JFK", "KENNEDY", "US", 1, 1, 115.90, 40.6329, -73.7714, 10},
    {"CRI", "CANARSIE", "US", 1, 1, 112.30, 40.6125, -73.8244, 10},
    {"FFM", "FRANKFURT", "DE", 1, 1, 114.20, 50.0536, 8.6372, 400},
    {"TAU", "TAUNUS", "DE", 1, 1, 116.70, 50.2778, 8.5389, 1500},
};

// Country, type digit, ident and a repeat count, so CGN becomes FR1CGN0 and OL becomes FR5OL0. The
// count is fixed at 0 here; addGeneratedNavaids() raises it when its idents come round again.
QString navaidKey(const Navaid &n)
{
    return QStringLiteral("%1%2%3%4")
        .arg(QLatin1String(n.country))
        .arg(n.dafifType)
        .arg(QLatin1String(n.ident))
        .arg(0);
}

// The position is absolute. The navaid serves only to work out the bearing and distance columns,
// and does not move the point.
struct Waypoint
{
    const char *ident;
    const char *country;
    double lat, lon;
    const char *navaid; // ident of the navaid it is placed from, or ""
};

// Ident plus country forms ukey, for example OKIPAFR, so the pair must be unique.
// addGeneratedWaypoints() reserves these keys.
const Waypoint waypoints[] = {
    {"OKIPA", "FR", 49.2106, 2.6478, "CGN"}, {"MOPAR", "FR", 49.1483, 1.7656, "PON"},
    {"LORNI", "FR", 48.7628, 2.9744, ""},    {"BANOX", "FR", 48.3706, 1.5861, "RSY"},
    {"LOGAN", "GB", 51.7450, 1.6114, "LAM"}, {"ALESO", "GB", 51.0856, 1.1722, ""},
    {"LENDY", "US", 40.9139, -74.1358, ""},  {"CAMRN", "US", 40.0172, -73.8611, "CRI"},
    {"ROBER", "US", 40.6069, -73.3239, ""},  {"ROKEM", "DE", 49.9228, 9.4019, ""},
    {"UNOKO", "DE", 50.2297, 7.8772, "TAU"},
};

// Returns the first match, or null when no navaid has the ident, which is the normal case for
// waypoints placed from none.
const Navaid *findNavaid(const char *ident)
{
    for (const Navaid &n : navaids) {
        if (qstrcmp(n.ident, ident) == 0)
            return &n;
    }
    return nullptr;
}

// Holds the same nine codes as generatedCountries, so generated rows find their country in CTY. A
// code added there belongs here too.
const struct
{
    const char *id;
    const char *name;
} countries[] = {
    {"BE", "Belgium"}, {"CH", "Switzerland"}, {"DE", "Germany"},
    {"ES", "Spain"},   {"FR", "France"},      {"GB", "United Kingdom"},
    {"IT", "Italy"},   {"NL", "Netherlands"}, {"US", "United States"},
};

// Fills CTY, APT, RWY, COM, ILS and NAV in turn and stops at the first row that fails. Undoing the
// rows already written is left to the transaction in withConnection().
bool fillGen(QSqlDatabase &db, const QList<TableDef> &defs, QString *error)
{
    for (const auto &c : countries) {
        if (!insertRow(db, defs, "CTY", {{"cuid", c.id}, {"cnam", c.name}}, error))
            return false;
    }
    for (const Airport &a : airports) {
        // Runway count and greatest length are derived, so they follow edits to the runways array:
        // LFPG gets 4 and 13829, KJFK gets 2 and 14511.
        int count = 0;
        int longest = 0;
        for (const Runway &r : runways) {
            if (qstrcmp(r.airport, a.icao) == 0) {
                ++count;
                longest = qMax(longest, r.length);
            }
        }
        // Converted once and used for both the tile key and the position columns, so the two can't
        // disagree.
        const double lat = arcsec(a.lat), lon = eastArcsec(a.lon);
        const Row row = {{"tile", tileKey(lat, lon)},
                         {"ukey", a.icao},
                         {"iden", a.icao},
                         {"name", a.name},
                         {"ctry", a.country},
                         {"acty", a.county},
                         {"atyp", 1},
                         {"alat", lat},
                         {"alon", lon},
                         {"aele", a.elevation},
                         {"aown", 1},
                         {"ause", 1},
                         {"afue", 3},
                         {"aatc", 1},
                         {"ails", 1},
                         {"anrw", count},
                         {"alrw", longest},
                         {"atpe", 1}};
        if (!insertRow(db, defs, "APT", row, error))
            return false;
    }
    // Counts across airports, not per airport, and is raised before use: the first runway gets 1
    // and the last of the thirteen gets 13.
    int seq = 0;
    for (const Runway &r : runways) {
        // Stays null when no airport matches, in which case the elevation below falls back to 0.
        const Airport *apt = nullptr;
        for (const Airport &a : airports) {
            if (qstrcmp(a.icao, r.airport) == 0)
                apt = &a;
        }
        // The modulo keeps the result under 360: 85.5 becomes 265.5, while EDDF 18/36 with 180.0
        // becomes 0, not 360.
        const double highHeading = std::fmod(r.lowHeading + 180.0, 360.0);
        // The high end's threshold lies on the low end's side of the centre.
        double hiLat, hiLon, loLat, loLon;
        // Following the low end's heading from the centre for half the length reaches the high
        // end's threshold. 08L heads 85.5, so 26R's threshold is put 6914.5 feet to the east and
        // 08L's the same distance to the west.
        offset(r.lat, r.lon, r.lowHeading, r.length / 2.0, &hiLat, &hiLon);
        offset(r.lat, r.lon, highHeading, r.length / 2.0, &loLat, &loLon);
        const int elev = apt ? apt->elevation : 0;
        // Magnetic headings are true minus magVar. Adding 360 before the modulo keeps them from
        // going negative: EDDF 36 has 0 - 2.5 + 360 = 357.5. Both ends share the airport's
        // elevation.
        const Row row = {{"nseq", ++seq},
                         {"rapt", r.airport},
                         {"rlen", r.length},
                         {"rwid", r.width},
                         {"rsfc", 1},
                         {"rhid", r.highId},
                         {"rhla", arcsec(hiLat)},
                         {"rhlo", eastArcsec(hiLon)},
                         {"rhht", elev},
                         {"rhhd", highHeading},
                         {"rhmh", std::fmod(highHeading - r.magVar + 360.0, 360.0)},
                         {"rhte", elev},
                         {"rhel", "Y"},
                         {"rhcl", "Y"},
                         {"rhli", "H"},
                         {"rhmk", "P"},
                         {"rlid", r.lowId},
                         {"rlla", arcsec(loLat)},
                         {"rllo", eastArcsec(loLon)},
                         {"rlht", elev},
                         {"rlhd", r.lowHeading},
                         {"rlmh", std::fmod(r.lowHeading - r.magVar + 360.0, 360.0)},
                         {"rlte", elev},
                         {"rlel", "Y"},
                         {"rlcl", "Y"},
                         {"rlli", "H"},
                         {"rlmk", "P"}};
        if (!insertRow(db, defs, "RWY", row, error))
            return false;
    }
    // Number of rows so far per airport; a missing entry starts at 0.
    QHash<QString, int> perAirport;
    for (const Com &c : coms) {
        // The increment comes before the read, so numbering starts at 1: LFPG gets LFPGC1, LFPGC2
        // and LFPGC3.
        const int n = ++perAirport[QLatin1String(c.airport)];
        // COM rows have no position of their own and take the airport's.
        double lat = 0, lon = 0;
        for (const Airport &a : airports) {
            if (qstrcmp(a.icao, c.airport) == 0) {
                lat = arcsec(a.lat);
                lon = eastArcsec(a.lon);
            }
        }
        const Row row = {{"tile", tileKey(lat, lon)},
                         {"clat", lat},
                         {"clon", lon},
                         {"ckey", QStringLiteral("%1C%2").arg(QLatin1String(c.airport)).arg(n)},
                         {"capt", c.airport},
                         {"cnam", c.name},
                         {"ctyp", c.type},
                         {"frq1", c.f1},
                         {"frq2", c.f2}};
        if (!insertRow(db, defs, "COM", row, error))
            return false;
    }
    // The counter is used again for ILS keys. Without clearing it, LFPG's first ILS would be
    // LFPGI4 instead of LFPGI1, as three COM rows were counted before.
    perAirport.clear();
    for (const Ils &i : ilss) {
        const int n = ++perAirport[QLatin1String(i.airport)];
        // The localizer stands beyond the far end of the runway it serves.
        double lat = 0, lon = 0;
        int elev = 0;
        for (const Runway &r : runways) {
            if (qstrcmp(r.airport, i.airport) != 0)
                continue;
            // A runway serves either of its two ends, so both ids are compared and `high`
            // remembers which one matched.
            const bool high = qstrcmp(r.highId, i.runwayEnd) == 0;
            if (!high && qstrcmp(r.lowId, i.runwayEnd) != 0)
                continue;
            // The direction of flight when landing on that end: 26L is the high end of 08R/26L, so
            // 85.5 turns into 265.5.
            const double landing = high ? std::fmod(r.lowHeading + 180.0, 360.0) : r.lowHeading;
            // From the centre, half the length reaches the far threshold and 1000 feet more goes
            // past it: for LFPG 26L that is 4429 + 1000 = 5429 feet. The result is in degrees, so
            // it is still converted when the row is built.
            offset(r.lat, r.lon, landing, r.length / 2.0 + 1000.0, &lat, &lon);
        }
        for (const Airport &a : airports) {
            if (qstrcmp(a.icao, i.airport) == 0)
                elev = a.elevation;
        }
        const Row row = {{"tile", tileKey(arcsec(lat), eastArcsec(lon))},
                         {"ikey", QStringLiteral("%1I%2").arg(QLatin1String(i.airport)).arg(n)},
                         {"iapt", i.airport},
                         {"irwy", i.runwayEnd},
                         {"iils", i.ident},
                         {"name", QStringLiteral("%1 %2").arg(QLatin1String(i.airport),
                                                              QLatin1String(i.runwayEnd))},
                         {"ntyp", 32},
                         {"ilat", arcsec(lat)},
                         {"ilon", eastArcsec(lon)},
                         {"ialt", elev},
                         {"freq", i.freq},
                         {"gsan", 3.0},
                         {"rang", 18.0}};
        if (!insertRow(db, defs, "ILS", row, error))
            return false;
    }
    for (const Navaid &n : navaids) {
        const double lat = arcsec(n.lat), lon = eastArcsec(n.lon);
        // For ntyp 8 the class, power and range are 2, 50 and 25, otherwise 1, 200 and 130.
        // addGeneratedNavaids() uses the same pairs, so change them together.
        const Row row = {{"tile", tileKey(lat, lon)},
                         {"ukey", navaidKey(n)},
                         {"iden", n.ident},
                         {"name", n.name},
                         {"nfrq", n.freq},
                         {"ctry", n.country},
                         {"ntyp", n.ntyp},
                         {"ncls", n.ntyp == 8 ? 2 : 1},
                         {"nuse", 3},
                         {"nlat", lat},
                         {"nlon", lon},
                         {"nalt", n.alt},
                         {"npow", n.ntyp == 8 ? 50.0 : 200.0},
                         {"nrgn", n.ntyp == 8 ? 25.0 : 130.0}};
        if (!insertRow(db, defs, "NAV", row, error))
            return false;
    }
    return true;
}

bool fillWpt(QSqlDatabase &db, const QList<TableDef> &defs, QString *error)
{
    for (const Waypoint &w : waypoints) {
        const double lat = arcsec(w.lat), lon = eastArcsec(w.lon);
        const Navaid *nav = findNavaid(w.navaid);
        // Not const, because bearing, distance and navaid key are added below when there is a
        // navaid. Otherwise insertRow() fills those columns with defaults.
        Row row = {{"tile", tileKey(lat, lon)},
                   {"iden", w.ident},
                   {"ukey", QLatin1String(w.ident) + QLatin1String(w.country)},
                   {"name", w.ident},
                   {"ctry", w.country},
                   {"wloc", "N"},
                   {"wtyp", 6},
                   {"wuse", 3},
                   {"wlat", lat},
                   {"wlon", lon}};
        if (nav) {
            // Bearing and distance (nautical miles) from the navaid, flat-earth.
            const double dLat = (w.lat - nav->lat) * 60.0;
            // A minute of latitude is about one nautical mile; a minute of longitude is shorter by
            // the cosine of the latitude. Leaving the cosine out would stretch distances east to
            // west and skew the bearing.
            const double dLon = (w.lon - nav->lon) * 60.0 * std::cos(w.lat * 0.017453292519943295);
            // With east as first argument and north as second, atan2 gives an angle clockwise from
            // north between -180 and 180; negative ones are then lifted by 360. OKIPA lies about
            // 12.0 north and 5.0 east of CGN, giving a bearing of 22.7 and a distance of 13.0.
            double brg = std::atan2(dLon, dLat) / 0.017453292519943295;
            if (brg < 0)
                brg += 360.0;
            row.insert("wbrg", std::round(brg * 10.0) / 10.0);
            row.insert("wdis", std::round(std::hypot(dLat, dLon) * 10.0) / 10.0);
            // The full key is stored, not the bare ident, so it equals the navaid's ukey in the
            // GEN database.
            row.insert("wnav", navaidKey(*nav));
        }
        if (!insertRow(db, defs, "WPT", row, error))
            return false;
    }
    return true;
}

bool fillRte(QSqlDatabase &db, const QList<TableDef> &defs, QString *error)
{
    // All three must be found, since the loop below uses the pointers without testing them.
    const Navaid *pon = findNavaid("PON"), *cgn = findNavaid("CGN"), *bry = findNavaid("BRY");
    // Each leg starts where the one before ended, which makes a connected route PON, CGN, BRY.
    const Navaid *legs[][2] = {{pon, cgn}, {cgn, bry}};
    // Sequence numbers go up by ten, giving 10 and 20. The value also selects the distance and
    // course literals for the leg.
    int seq = 10;
    for (const auto &leg : legs) {
        const Navaid *a = leg[0], *b = leg[1];
        const double lat1 = arcsec(a->lat), lon1 = eastArcsec(a->lon);
        // The tile is that of the leg's first end. Distance and courses are constants, not
        // computed from the navaids, so moving a navaid or adding a third leg means revising them
        // by hand. The outbound course is the inbound one plus 180.
        const Row row = {{"tile", tileKey(lat1, lon1)},
                         {"akey", "UN869"},
                         {"aaid", "UN869"},
                         {"seqn", seq},
                         {"typs", 1},
                         {"bidr", 1},
                         {"levl", 1},
                         {"nvk1", navaidKey(*a)},
                         {"nvt1", a->ntyp},
                         {"nvi1", a->ident},
                         {"nvc1", a->country},
                         {"nvk2", navaidKey(*b)},
                         {"nvt2", b->ntyp},
                         {"nvi2", b->ident},
                         {"nvc2", b->country},
                         {"dist", seq == 10 ? 21.4 : 45.2},
                         {"inbd", seq == 10 ? 82.0 : 143.0},
                         {"otbd", seq == 10 ? 262.0 : 323.0},
                         {"mina", 5000},
                         {"maxa", 46000},
                         {"lat1", lat1},
                         {"lon1", lon1},
                         {"lat2", arcsec(b->lat)},
                         {"lon2", eastArcsec(b->lon)}};
        if (!insertRow(db, defs, "ATSROUTE", row, error))
            return false;
        seq += 10;
    }
    // These positions repeat those of CGN in navaids and OKIPA in waypoints; a change there has to
    // be made here as well.
    const struct
    {
        const char *wpt;
        double lat, lon, alt;
    } sidLegs[] = {{"CGN", 49.0110, 2.5200, 3000.0}, {"OKIPA", 49.2106, 2.6478, 6000.0}};
    int n = 0;
    for (const auto &l : sidLegs) {
        ++n;
        // The number is padded to three digits, giving LFPGS001 and LFPGS002. The first point gets
        // swpt 1 and later ones 2.
        const Row row = {{"tile", tileKey(arcsec(l.lat), eastArcsec(l.lon))},
                         {"skey", QStringLiteral("LFPGS%1").arg(n, 3, 10, QLatin1Char('0'))},
                         {"sapt", "LFPG"},
                         {"strm", "OKIPA 1A"},
                         {"sqnm", n},
                         {"styp", 1},
                         {"swid", l.wpt},
                         {"swpt", n == 1 ? 1 : 2},
                         {"salt", l.alt},
                         {"slat", arcsec(l.lat)},
                         {"slon", eastArcsec(l.lon)}};
        if (!insertRow(db, defs, "SIDSTAR", row, error))
            return false;
    }
    // Three corners give two joined segments, so the loop stops one short of the last corner,
    // which is read as fir[s + 1]. The outline is left open: no segment returns to the first
    // corner.
    const double fir[][2] = {{50.0, 1.0}, {50.0, 4.0}, {47.5, 4.0}};
    for (int s = 0; s < 2; ++s) {
        const Row row = {{"tile", tileKey(arcsec(fir[s][0]), eastArcsec(fir[s][1]))},
                         {"bkey", "LFFF"},
                         {"bseg", s + 1},
                         {"bnam", "PARIS FIR"},
                         {"btyp", 1},
                         {"bica", "LFFF"},
                         {"bshp", "G"},
                         {"bdrv", "E"},
                         {"blt1", arcsec(fir[s][0])},
                         {"bln1", eastArcsec(fir[s][1])},
                         {"blt2", arcsec(fir[s + 1][0])},
                         {"bln2", eastArcsec(fir[s + 1][1])}};
        if (!insertRow(db, defs, "BDRY", row, error))
            return false;
    }
    return true;
}

bool fillM3d(QSqlDatabase &db, const QList<TableDef> &defs, QString *error)
{
    // house.smf has two rows that differ in lod, so the name alone does not identify a model row.
    const struct
    {
        const char *name;
        const char *texture;
        int lod;
        int vertices;
        int indices;
        double top;
    } models[] = {{"house.smf", "house.tga", 0, 8, 36, 25.5},
                  {"house.smf", "house.tga", 1, 4, 6, 25.5},
                  {"houseN.smf", "houseN.tga", 0, 8, 36, 25.5}};
    // Each model uses four seeds, one per blob, and the step of 4 keeps the ranges apart: 1 to 4,
    // 5 to 8, 9 to 12.
    int seed = 1;
    for (const auto &m : models) {
        // Blob sizes follow the counts: 12 bytes per vertex for vtab and ntab, 8 for ttab and 2
        // per index for xtab. The first row thus gets 96, 96, 64 and 72 bytes. The contents are
        // filler, not real geometry.
        const Row row = {{"name", m.name},
                         {"Type", 1},
                         {"tsp", "0"},
                         {"ntex", m.texture},
                         {"ftop", m.top},
                         {"fbot", 0.0},
                         {"lod", m.lod},
                         {"nvtx", m.vertices},
                         {"nind", m.indices},
                         {"vtab", bytes(m.vertices * 12, seed)},
                         {"ntab", bytes(m.vertices * 12, seed + 1)},
                         {"ttab", bytes(m.vertices * 8, seed + 2)},
                         {"xtab", bytes(m.indices * 2, seed + 3)}};
        if (!insertRow(db, defs, "MOD", row, error))
            return false;
        seed += 4;
    }
    // xname matches the ntex of the house.smf rows. The data is four bytes for each of 2 x 2
    // pixels, 16 in total, so wd, ht and tex have to change together.
    if (!insertRow(db, defs, "TEXTURE",
                   {{"xname", "house.tga"},
                    {"wd", 2},
                    {"ht", 2},
                    {"tex", QByteArray::fromHex("ff0000ff00ff00ff0000ffffffffffff")}},
                   error))
        return false;
    // Same layout at 2 x 1 pixels, hence 8 bytes.
    if (!insertRow(db, defs, "TEXTURE",
                   {{"xname", "houseN.tga"},
                    {"wd", 2},
                    {"ht", 1},
                    {"tex", QByteArray::fromHex("808080ff404040ff")}},
                   error))
        return false;
    return insertRow(db, defs, "SCN", {{"key", "house.smf"}, {"Type", 1}, {"sType", 0}}, error);
}

bool fillObj(QSqlDatabase &db, const QList<TableDef> &defs, QString *error)
{
    // scnno 1 is the number that the OBJ rows below carry in scn.
    if (!insertRow(db, defs, "FNM",
                   {{"key", "PARIS-1"}, {"file", "paris1.scf"}, {"scene", "PARIS"}, {"scnno", 1}},
                   error))
        return false;
    // Scene number 2 has no objects yet.
    if (!insertRow(db, defs, "FNM",
                   {{"key", "PARIS-2"}, {"file", "paris2.scf"}, {"scene", "PARIS"}, {"scnno", 2}},
                   error))
        return false;
    // The names are those of models that fillM3d() writes to the M3D database, with nothing here
    // to check that they match.
    const struct
    {
        const char *name;
        const char *desc;
        double lat, lon, heading;
    } objects[] = {{"house.smf", "Maison", 49.0120, 2.5300, 90.0},
                   {"houseN.smf", "Maison de nuit", 49.0125, 2.5310, 180.0}};
    // Goes up per object while yk stays at 200, so the pairs are 100/200 and 101/200.
    int xk = 100;
    for (const auto &o : objects) {
        const double lat = arcsec(o.lat), lon = eastArcsec(o.lon);
        const Row row = {{"qgt", tileKey(lat, lon)},
                         {"type", 1},
                         {"xk", xk},
                         {"yk", 200},
                         {"kind", 1},
                         {"mday", "20200101"},
                         {"nday", "20200101"},
                         {"lon", lon},
                         {"lat", lat},
                         {"zori", o.heading},
                         {"fobj", o.name},
                         {"name", o.name},
                         {"desc", o.desc},
                         {"scn", 1}};
        if (!insertRow(db, defs, "OBJ", row, error))
            return false;
        ++xk;
    }
    // Carries xk 100 and yk 200, the pair of the first object, and names the same model,
    // house.smf.
    return insertRow(db, defs, "Light",
                     {{"xk", 100},
                      {"yk", 200},
                      {"mod", "house.smf"},
                      {"mode", 1},
                      {"color", 0xffff00},
                      {"texture", 1},
                      {"radius", 2.5},
                      {"freq", 1.0},
                      {"ontime", 0.5},
                      {"dz", 12.0}},
                     error);
}

bool fillTxy(QSqlDatabase &db, const QList<TableDef> &defs, QString *error)
{
    // Each dim value goes with the blob after it at 8 bytes per unit: 2 with 16 bytes, 3 with 24,
    // 1 with 8 and 2 with 16.
    if (!insertRow(db, defs, "Arcs",
                   {{"aKey", "LFPG"},
                    {"dim1", 2},
                    {"tkoEdge", bytes(16, 1)},
                    {"dim2", 3},
                    {"tkoPath", bytes(24, 2)},
                    {"dim3", 1},
                    {"lndEdge", bytes(8, 3)},
                    {"dim4", 2},
                    {"lndPath", bytes(16, 4)}},
                   error))
        return false;
    // Two rows for the same airport that differ in Type. vTab has 36 bytes for an Nbs of 3, or 12
    // each. This Light table has other columns than the one in OBJ; the definitions passed in keep
    // them apart.
    for (int type = 1; type <= 2; ++type) {
        if (!insertRow(db, defs, "Light",
                       {{"aKey", "LFPG"},
                        {"Type", type},
                        {"Txtr", type},
                        {"sCol", type == 1 ? 0x00ff00 : 0x0000ff},
                        {"Nbs", 3},
                        {"vTab", bytes(36, 10 + type)}},
                       error))
            return false;
    }
    // Three points near LFPG, in degrees. The first is tied to runway end 26R and has type 1; the
    // others have an empty rwid and type 2.
    const double nodes[][2] = {{49.0090, 2.5450}, {49.0100, 2.5480}, {49.0110, 2.5510}};
    for (int i = 0; i < 3; ++i) {
        if (!insertRow(db, defs, "Node",
                       {{"aKey", "LFPG"},
                        {"Ident", QStringLiteral("N%1").arg(i + 1)},
                        {"Lat", arcsec(nodes[i][0])},
                        {"Lon", eastArcsec(nodes[i][1])},
                        {"Alt", 392.0},
                        {"rwid", i == 0 ? "26R" : ""},
                        {"type", i == 0 ? 1 : 2},
                        {"Sector", 1},
                        {"rfu", bytes(4, i)}},
                       error))
            return false;
    }
    // 32 bytes of vTab for an Nbvt of 4, so 8 bytes each.
    return insertRow(
        db, defs, "Pave",
        {{"aKey", "LFPG"}, {"Type", 1}, {"aUse", 1}, {"Nbvt", 4}, {"vTab", bytes(32, 20)}}, error);
}

// Lat and Lon are written in arcseconds like the positions in the other databases, not in degrees.
bool fillOsm(QSqlDatabase &db, const QList<TableDef> &defs, QString *error)
{
    const struct
    {
        const char *ident;
        int type;
        const char *name;
        double lat, lon;
    } objs[] = {{"N123", 1, "Tour Eiffel", 48.8584, 2.2945},
                {"N124", 1, "Arc de Triomphe", 48.8738, 2.2950},
                {"W200", 2, "Seine", 48.8566, 2.3522}};
    for (const auto &o : objs) {
        if (!insertRow(db, defs, "OSM_OBJ",
                       {{"Ident", o.ident},
                        {"Type", o.type},
                        {"Name", o.name},
                        {"Lat", arcsec(o.lat)},
                        {"Lon", eastArcsec(o.lon)}},
                       error))
            return false;
    }
    return true;
}

// ---- Generated rows -----------------------------------------------------------

constexpr int fiveLetterCount = 26 * 26 * 26 * 26 * 26;

// Writes `value` in base 26 with A as zero, padded on the left with A: letters(27, 3) is ABB.
// Digits that don't fit in `length` are dropped, so values from 26 to the power of `length`
// upwards repeat earlier names.
QString letters(qint64 value, int length)
{
    QString s(length, QLatin1Char('A'));
    for (int i = length - 1; i >= 0; --i) {
        s[i] = QLatin1Char(static_cast<char>('A' + value % 26));
        value /= 26;
    }
    return s;
}

// The n-th generated identifier: a permutation of the five-letter names
// (multiplying by a number prime to 26 spreads them over the alphabet),
// then six-letter names once those run out.
QString generatedIdent(qint64 n)
{
    // n = 0 gives AAAAA and n = 1 gives AALSP, from 7919. The product can reach about 94 thousand
    // million, which needs the 64-bit type of n.
    if (n < fiveLetterCount)
        return letters((n * 7919) % fiveLetterCount, 5);
    // Counting restarts at AAAAAA, in plain alphabetical order. The extra letter keeps these names
    // distinct from the five-letter ones.
    return letters(n - fiveLetterCount, 6);
}

// Joins two or three random syllables. Names may repeat, so they are no use as keys. The number of
// draws varies, which shifts the values that later calls get from the shared generator.
QString generatedName(QRandomGenerator &rng)
{
    static const char *const syllables[] = {"BA", "LE",  "RO", "MI", "SA",  "TOR", "VEN", "DU",
                                            "KA", "NOR", "ST", "EL", "MON", "GRA", "VI",  "LU"};
    QString name;
    const int count = 2 + static_cast<int>(rng.bounded(2));
    for (int i = 0; i < count; ++i)
        name += QLatin1String(syllables[rng.bounded(static_cast<int>(std::size(syllables)))]);
    return name;
}

// Picked by random index, so adding or reordering entries changes the generated data even with the
// same seed.
const char *const generatedCountries[] = {"FR", "GB", "DE", "US", "ES", "IT", "BE", "NL", "CH"};

// A plausible position: latitude -60..72 degrees, any longitude.
void generatedPosition(QRandomGenerator &rng, double *lat, double *lon)
{
    *lat = arcsec(-60.0 + rng.generateDouble() * 132.0);
    *lon = std::floor(rng.generateDouble() * 1296000.0 * 100.0) / 100.0;
    *lat = std::round(*lat * 100.0) / 100.0;
}

// Adds many rows through one prepared statement in one transaction. makeRow gets the row number
// and must supply a value for each column, in table order, because binding goes by position and
// not by name.
bool bulkInsert(const QString &filePath, const QString &dbCode, const QString &table, int count,
                const std::function<bool(int, QVariantList *)> &makeRow, QString *error)
{
    // Nothing to add counts as success, and the file isn't opened at all.
    if (count <= 0)
        return true;
    const QList<TableDef> defs = tablesOf(dbCode);
    const TableDef *def = findDef(defs, table);
    if (!def)
        return fail(error, QStringLiteral("no table %1").arg(table));
    Connection conn(filePath);
    if (!conn.isOpen())
        return fail(error, conn.error());
    // Declared after `conn`, so this handle is gone before the destructor of `conn` unregisters
    // the connection.
    QSqlDatabase db = conn.db();
    // Once the transaction is open, errors are recorded here instead of returned at once, so that
    // each of them passes through the rollback below.
    bool ok = true;
    {
        // The block makes sure the query is destroyed before commit or rollback. SQLite reads a
        // negative cache_size as KiB, so -131072 allows 128 MiB.
        QSqlQuery q(db);
        // A fresh demo file needs no crash safety; a large page cache keeps
        // the key index of a big table in memory while it grows.
        if (!exec(q, QStringLiteral("PRAGMA synchronous = OFF"), error) ||
            !exec(q, QStringLiteral("PRAGMA journal_mode = MEMORY"), error) ||
            !exec(q, QStringLiteral("PRAGMA cache_size = -131072"), error))
            return false;
        if (!db.transaction())
            return fail(error, db.lastError().text());
        if (!q.prepare(insertStatement(QStringLiteral("INSERT"), def->name, def->columns)))
            ok = fail(error, q.lastError().text());
        QVariantList values;
        for (int i = 0; ok && i < count; ++i) {
            values.clear();
            if (!makeRow(i, &values)) {
                ok = fail(error, QStringLiteral("no row %1 for %2").arg(i).arg(table));
                break;
            }
            // Binding by index overwrites the values of the row before, so the statement needs no
            // new prepare.
            for (int c = 0; c < values.size(); ++c)
                q.bindValue(c, values[c]);
            if (!q.exec())
                ok = fail(error, QStringLiteral("%1: %2").arg(table, q.lastError().text()));
        }
    }
    // Either the whole batch is stored or none of it.
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit())
        return fail(error, db.lastError().text());
    return true;
}

// Runs `work` in one transaction on a connection of its own. `work` reports its own errors; its
// false return triggers the rollback and is passed on.
bool withConnection(const QString &filePath, QString *error,
                    const std::function<bool(QSqlDatabase &)> &work)
{
    Connection conn(filePath);
    if (!conn.isOpen())
        return fail(error, conn.error());
    QSqlDatabase db = conn.db();
    {
        // Demo files are rebuilt rather than recovered: no syncing needed.
        QSqlQuery q(db);
        if (!exec(q, QStringLiteral("PRAGMA synchronous = OFF"), error))
            return false;
    }
    if (!db.transaction())
        return fail(error, db.lastError().text());
    // Queries made inside `work` are destroyed when it returns, so none is active at the rollback
    // or commit.
    if (!work(db)) {
        db.rollback();
        return false;
    }
    if (!db.commit())
        return fail(error, db.lastError().text());
    return true;
}

} // namespace

// Gives -1 for an unknown code.
int expectedUserVersion(const QString &dbCode)
{
    const Databases::Info *info = Databases::find(dbCode);
    return info ? info->userVersion : -1;
}

// Gives a null string for an unknown code.
QString databaseFileName(const QString &dbCode)
{
    const Databases::Info *info = Databases::find(dbCode);
    return info ? info->demoFile : QString();
}

// Replaces the file at `filePath`, including any data in it.
bool createDatabase(const QString &filePath, const QString &dbCode, QString *error)
{
    const QList<TableDef> defs = tablesOf(dbCode);
    // Checked before the removal below, so an unknown code leaves an existing file untouched.
    if (defs.isEmpty())
        return fail(error, QStringLiteral("unknown database code %1").arg(dbCode));
    // Starting from no file means that CREATE TABLE can't run into tables from an earlier run.
    if (QFileInfo::exists(filePath) && !QFile::remove(filePath))
        return fail(error, QStringLiteral("cannot replace %1").arg(filePath));
    // SQLite can roll back table creation too, so a failure midway leaves no partial set of
    // tables.
    return withConnection(filePath, error, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        for (const TableDef &def : defs) {
            if (!exec(q, createStatement(def), error))
                return false;
        }
        // The version comes from our own table, never from outside input.
        return exec(q, QStringLiteral("PRAGMA user_version = %1").arg(expectedUserVersion(dbCode)),
                    error);
    });
}

// Expects the tables from createDatabase() to be there and empty. A second run isn't detected:
// OSM, having no key, would simply get its rows twice.
bool fillSample(const QString &filePath, const QString &dbCode, QString *error)
{
    using Filler = bool (*)(QSqlDatabase &, const QList<TableDef> &, QString *);
    // Adding a database code needs an entry here as well as tables in tablesOf().
    static const QHash<QString, Filler> fillers = {
        {"GEN", fillGen}, {"WPT", fillWpt}, {"RTE", fillRte}, {"M3D", fillM3d},
        {"OBJ", fillObj}, {"TXY", fillTxy}, {"OSM", fillOsm}};
    const Filler filler = fillers.value(dbCode);
    if (!filler)
        return fail(error, QStringLiteral("unknown database code %1").arg(dbCode));
    // SQLite creates a missing file on opening, so without this test a wrong path would leave an
    // empty database behind and fail later with a less clear message.
    if (!QFileInfo::exists(filePath))
        return fail(error, QStringLiteral("no database %1").arg(filePath));
    const QList<TableDef> defs = tablesOf(dbCode);
    return withConnection(filePath, error,
                          [&](QSqlDatabase &db) { return filler(db, defs, error); });
}

// Seed and counter start afresh on each call, so the same count gives the same rows. A second call
// on the same file would therefore produce the same keys again.
bool addGeneratedWaypoints(const QString &filePath, int count, QString *error)
{
    // Keys of the sample waypoints, which fillWpt() may already have stored.
    QSet<QString> taken;
    for (const Waypoint &w : waypoints)
        taken.insert(QLatin1String(w.ident) + QLatin1String(w.country));
    QRandomGenerator rng(20240601u);
    // Kept apart from the row number, because a skipped identifier uses up a number without
    // yielding a row.
    qint64 next = 0;
    return bulkInsert(
        filePath, "WPT", "WPT", count,
        [&](int, QVariantList *row) {
            const QString country = QLatin1String(
                generatedCountries[rng.bounded(static_cast<int>(std::size(generatedCountries)))]);
            QString ident, key;
            // The country is fixed for the row and the identifier moves on until the key is free.
            // As no identifier is used twice, generated keys can't clash with each other, whatever
            // the country.
            do {
                ident = generatedIdent(next++);
                key = ident + country;
            } while (taken.contains(key));
            double lat, lon;
            // The longitude comes out as eastern arcseconds, from 0 to just under 1296000, so it
            // needs no eastArcsec(). The draws in the list below run left to right, as braces
            // guarantee, which keeps the data repeatable.
            generatedPosition(rng, &lat, &lon);
            // tile iden ukey name ctry stat wloc wtyp wuse wlat wlon walt wmag wbrg wdis wnav
            *row = {tileKey(lat, lon),
                    ident,
                    key,
                    ident,
                    country,
                    QString(""),
                    QString("N"),
                    static_cast<int>(1 + rng.bounded(12)),
                    static_cast<int>(1 + rng.bounded(4)),
                    lat,
                    lon,
                    0,
                    0.0,
                    0.0,
                    0.0,
                    QString("")};
            return true;
        },
        error);
}

bool addGeneratedNavaids(const QString &filePath, int count, QString *error)
{
    // Sample navaid keys end in 0, so they can only meet generated keys from the first round of
    // identifiers.
    QSet<QString> taken;
    for (const Navaid &n : navaids)
        taken.insert(navaidKey(n));
    QRandomGenerator rng(20240602u);
    constexpr int threeLetterCount = 26 * 26 * 26;
    qint64 next = 0;
    return bulkInsert(
        filePath, "GEN", "NAV", count,
        [&](int, QVariantList *row) {
            const QString country = QLatin1String(
                generatedCountries[rng.bounded(static_cast<int>(std::size(generatedCountries)))]);
            // About one in four. The choice governs the type digit, frequency band, class, power
            // and range together.
            const bool ndb = rng.bounded(4) == 0;
            const int dafifType = ndb ? 5 : 1;
            QString ident, key;
            do {
                // Three-letter identifiers repeat every 17576 navaids; the
                // repeat count then tells the keys apart, as the converters do.
                const qint64 n = next++;
                // The multiplier has no factor in common with 26, so each round visits every
                // three-letter name once. n = 1 gives LSP with count 0, and n = 17577 gives LSP
                // again with count 1, for example FR1LSP1.
                ident = letters((n % threeLetterCount) * 7919 % threeLetterCount, 3);
                key = QStringLiteral("%1%2%3%4")
                          .arg(country)
                          .arg(dafifType)
                          .arg(ident)
                          .arg(n / threeLetterCount);
            } while (taken.contains(key));
            double lat, lon;
            generatedPosition(rng, &lat, &lon);
            // Whole numbers from 190 to 689 for the first kind, otherwise 108.00 to 117.95 in
            // steps of 0.05. Rounding to two decimals in the row removes the binary residue of the
            // multiplication.
            const double freq = ndb ? 190.0 + rng.bounded(500) : 108.0 + rng.bounded(200) * 0.05;
            // tile ukey iden name nfrq nmdv nsvr ctry stat ntyp ncls nuse nlat nlon nalt npow nrgn
            *row = {tileKey(lat, lon),
                    key,
                    ident,
                    generatedName(rng),
                    std::round(freq * 100.0) / 100.0,
                    0.0,
                    0.0,
                    country,
                    QString(""),
                    ndb ? 8 : 1,
                    ndb ? 2 : 1,
                    static_cast<int>(1 + rng.bounded(3)),
                    lat,
                    lon,
                    static_cast<int>(rng.bounded(5000)),
                    ndb ? 50.0 : 200.0,
                    ndb ? 25.0 : 130.0};
            return true;
        },
        error);
}

// Overwrites the marker, the ini file and the databases under `simDir`, so it must not point to an
// installation worth keeping. It stops at the first failure and leaves what was written so far.
bool create(const QString &simDir, const Options &opt, QString *error)
{
    QDir root(simDir);
    // Making SQL/OSM makes SQL as well. SQLite creates files but not directories, so this has to
    // come first.
    if (!root.mkpath(QStringLiteral("system")) || !root.mkpath(QStringLiteral("SQL/OSM")))
        return fail(error, QStringLiteral("cannot create the directories of %1").arg(simDir));

    QFile exe(root.filePath(QLatin1String(Installation::Marker)));
    if (!exe.open(QIODevice::WriteOnly) || exe.write("MZ demo simulator, never run\n") < 0)
        return fail(error, QStringLiteral("cannot write %1").arg(exe.fileName()));
    exe.close();

    const QString iniPath = root.filePath(QLatin1String(Installation::ConfigFile));
    // QSettings would merge the new values into an existing file and keep its old keys. The result
    // is ignored, because the file may well not exist.
    QFile::remove(iniPath);
    {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("SQL"));
        // Settings hold a directory relative to `simDir`, not a file name. Entries without tables
        // point to SQL/OSM, where the OSM file is written below.
        for (const Databases::Info &info : Databases::all())
            ini.setValue(info.settingsKey,
                         info.hasTables ? QStringLiteral("SQL") : QStringLiteral("SQL/OSM"));
        ini.endGroup();
        // QSettings normally writes late; syncing now makes a write error visible in status().
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return fail(error, QStringLiteral("cannot write %1").arg(iniPath));
    }

    const QDir sql(root.filePath(QStringLiteral("SQL")));
    for (const QString &code : TarselSchema::databaseCodes()) {
        const QString path = sql.filePath(databaseFileName(code));
        // The order matters: filling needs the tables, and creating would delete rows already
        // filled in.
        if (!createDatabase(path, code, error) || !fillSample(path, code, error))
            return false;
    }
    // OSM is handled apart from the loop because its file lies one directory deeper.
    const QString osm =
        sql.filePath(QStringLiteral("OSM/") + databaseFileName(QStringLiteral("OSM")));
    if (!createDatabase(osm, QStringLiteral("OSM"), error) ||
        !fillSample(osm, QStringLiteral("OSM"), error))
        return false;

    // Comes after the loop, which rebuilds the file and would discard these rows. A count of 0 or
    // less adds nothing and succeeds.
    if (!addGeneratedWaypoints(sql.filePath(databaseFileName(QStringLiteral("WPT"))), opt.waypoints,
                               error))
        return false;
    return addGeneratedNavaids(sql.filePath(databaseFileName(QStringLiteral("GEN"))), opt.navaids,
                               error);
}

} // namespace DemoInstall
