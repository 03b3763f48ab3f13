#include "navdata.h"

#include "editortables.h"
#include "geo.h"
#include "navdatareader.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace NavData {

Observer::~Observer() = default;
void Observer::progress(qint64, qint64) {}
bool Observer::isCancelled() const
{
    return false;
}
void Observer::refused(const QString &, qint64, const QString &) {}

bool Sources::isEmpty() const
{
    return std::all_of(std::begin(files), std::end(files),
                       [](const QString &f) { return f.isEmpty(); });
}

// ---- Files ------------------------------------------------------------------

bool kindOfName(const QString &fileName, Kind *kind)
{
    QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".gz")))
        name.chop(3);
    static const struct
    {
        const char *name;
        Kind kind;
    } names[] = {{"apt.dat", Kind::Airports},      {"nav.dat", Kind::Navaids},
                 {"earth_nav.dat", Kind::Navaids}, {"fix.dat", Kind::Fixes},
                 {"earth_fix.dat", Kind::Fixes},   {"awy.dat", Kind::Airways},
                 {"earth_awy.dat", Kind::Airways}};
    for (const auto &n : names) {
        if (name == QLatin1String(n.name)) {
            *kind = n.kind;
            return true;
        }
    }
    return false;
}

bool findSources(const QStringList &paths, Sources *sources, QString *error)
{
    Sources found;
    auto give = [&](Kind kind, const QString &file) {
        if (!found[kind].isEmpty()) {
            *error =
                Texts::tr("deux fichiers du même genre : %1 et %2")
                    .arg(QDir::toNativeSeparators(found[kind]), QDir::toNativeSeparators(file));
            return false;
        }
        found[kind] = file;
        return true;
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        Kind kind;
        if (info.isFile()) {
            if (!kindOfName(info.fileName(), &kind)) {
                *error = Texts::tr("%1 n'est ni apt.dat, ni nav.dat, ni fix.dat, ni awy.dat "
                                   "(ni earth_nav.dat, earth_fix.dat, earth_awy.dat, .gz ou non)")
                             .arg(QDir::toNativeSeparators(path));
                return false;
            }
            if (!give(kind, info.absoluteFilePath()))
                return false;
            continue;
        }
        if (!info.isDir()) {
            *error = Texts::tr("%1 n'existe pas").arg(QDir::toNativeSeparators(path));
            return false;
        }
        // The shallowest file of each kind, then the first by name.
        QString best[kindCount];
        QDirIterator it(info.absoluteFilePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!kindOfName(it.fileName(), &kind))
                continue;
            QString &b = best[int(kind)];
            const int depth = file.count(QLatin1Char('/'));
            const int bestDepth = b.count(QLatin1Char('/'));
            if (b.isEmpty() || depth < bestDepth || (depth == bestDepth && file < b))
                b = file;
        }
        for (int k = 0; k < kindCount; ++k) {
            if (!best[k].isEmpty() && !give(Kind(k), best[k]))
                return false;
        }
    }
    if (found.isEmpty()) {
        *error = Texts::tr("aucun fichier apt.dat, nav.dat, fix.dat ni awy.dat trouvé");
        return false;
    }
    *sources = found;
    return true;
}

// ---- Area ---------------------------------------------------------------------

bool parseCodes(const QString &text, QStringList *codes, QString *error)
{
    QStringList list;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString code = part.trimmed().toUpper();
        const bool valid = !code.isEmpty() && code.size() <= 2 &&
                           std::all_of(code.cbegin(), code.cend(), [](QChar c) {
                               return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                      (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
                           });
        if (!valid) {
            *error = Texts::tr("code « %1 » : une ou deux lettres ou chiffres attendus").arg(part);
            return false;
        }
        if (!list.contains(code))
            list << code;
    }
    *codes = list;
    return true;
}

bool parseBox(const QString &text, Area *area, QString *error)
{
    const QStringList parts = text.split(QLatin1Char(','));
    double v[4] = {0, 0, 0, 0};
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i)
        ok = Geo::readDecimal(parts.at(i), &v[i]);
    ok = ok && std::fabs(v[0]) <= 90 && std::fabs(v[2]) <= 90 && v[0] <= v[2] &&
         std::fabs(v[1]) <= 180 && std::fabs(v[3]) <= 180;
    if (!ok) {
        *error = Texts::tr("zone « %1 » : sud,ouest,nord,est en degrés décimaux attendus "
                           "(par exemple 42,-5,51.5,8.5)")
                     .arg(text);
        return false;
    }
    area->box = true;
    area->south = v[0];
    area->west = v[1];
    area->north = v[2];
    area->east = v[3];
    return true;
}

QStringList summaryLines(const Summary &s)
{
    QStringList lines;
    for (auto it = s.written.cbegin(); it != s.written.cend(); ++it)
        lines << Texts::tr("%1 : %n enregistrement(s)", nullptr, int(it.value())).arg(it.key());
    if (s.deleteLines)
        lines << Texts::tr("%n ligne(s) de suppression", nullptr, int(s.deleteLines));
    if (s.refused)
        lines << Texts::tr("%n ligne(s) refusée(s)", nullptr, int(s.refused));
    if (s.skipped)
        lines << Texts::tr("%n ligne(s) ignorée(s) (codes inconnus ou non convertis)", nullptr,
                           int(s.skipped));
    if (s.merged)
        lines << Texts::tr("%n DME réuni(s) à leur VOR ou NDB", nullptr, int(s.merged));
    if (s.outside)
        lines << Texts::tr("%n enregistrement(s) hors de la zone", nullptr, int(s.outside));
    lines << s.notes;
    return lines;
}

namespace {

namespace T = TarselSchema;

// The row of one of the editor's tables in the catalogue.
const T::EditorTable &table(T::TableIndex index)
{
    return *T::editorTable(index);
}

constexpr double feetPerMetre = 3.280839895;
constexpr double degree = 0.017453292519943295;
constexpr double earthRadiusNm = 3440.065;
constexpr int progressEvery = 4096; // lines between progress reports

QString fixed(double value, int decimals)
{
    return QString::number(value + 0.0, 'f', decimals);
}

QString arcsec(double degrees)
{
    return Geo::formatArcsec(degrees * Geo::secondsPerDegree);
}

QString eastArcsec(double degrees)
{
    return Geo::formatArcsec(Geo::wrappedLongitude(degrees * Geo::secondsPerDegree));
}

// Tile key of a position, from the coordinates as they are written, so that
// a reader of the line finds the same key.
int tileOf(double lat, double lon)
{
    return Geo::TileGrid::standard().key(arcsec(lat).toDouble(), eastArcsec(lon).toDouble());
}

bool validPosition(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 &&
           std::fabs(lon) <= 180.0;
}

// Great-circle distance in nautical miles and initial true course in degrees.
double distanceNm(double lat1, double lon1, double lat2, double lon2)
{
    const double a = std::pow(std::sin((lat2 - lat1) * degree / 2), 2) +
                     std::cos(lat1 * degree) * std::cos(lat2 * degree) *
                         std::pow(std::sin((lon2 - lon1) * degree / 2), 2);
    return 2 * earthRadiusNm * std::asin(std::min(1.0, std::sqrt(a)));
}

double course(double lat1, double lon1, double lat2, double lon2)
{
    const double dLon = (lon2 - lon1) * degree;
    const double y = std::sin(dLon) * std::cos(lat2 * degree);
    const double x = std::cos(lat1 * degree) * std::sin(lat2 * degree) -
                     std::sin(lat1 * degree) * std::cos(lat2 * degree) * std::cos(dLon);
    double c = std::atan2(y, x) / degree;
    if (c < 0)
        c += 360.0;
    if (c >= 360.0)
        c -= 360.0;
    return c;
}

// Why a text cannot go into an exchange line; empty when it can.
QString unwritable(const QString &value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(';'))
            return Texts::tr("« %1 » contient un « ; »").arg(value.left(40));
        if (c.category() == QChar::Other_Control)
            return Texts::tr("« %1 » contient un caractère de contrôle").arg(value.left(40));
    }
    return QString();
}

// The row code at the start of a line, without splitting the line.
bool rowCode(const QByteArray &line, int *code)
{
    int i = 0;
    const int n = line.size();
    while (i < n && (line.at(i) == ' ' || line.at(i) == '\t'))
        ++i;
    int value = 0;
    int digits = 0;
    while (i < n && line.at(i) >= '0' && line.at(i) <= '9' && digits < 6) {
        value = value * 10 + (line.at(i) - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || (i < n && line.at(i) != ' ' && line.at(i) != '\t'))
        return false;
    *code = value;
    return true;
}

// Region of an airport from its ICAO identifier: the first two letters of a
// four-letter one ("LFPG" -> "LF"); "K" alone for the United States.
QString regionOfIdent(const QString &ident)
{
    if (ident.size() != 4 || !std::all_of(ident.cbegin(), ident.cend(), [](QChar c) {
            return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        }))
        return QString();
    if (ident.at(0) == QLatin1Char('K'))
        return QStringLiteral("K");
    return ident.left(2);
}

// The area as the conversion applies it, and what a full refresh deletes.
class AreaFilter
{
public:
    AreaFilter(const Area &area, bool replace) : m_area(area)
    {
        m_world = area.isWorld();
        if (replace && !area.regions.isEmpty()) {
            // Tables are keyed by country: a region stands for its country.
            QStringList widened = area.countries;
            for (const QString &r : area.regions) {
                const QString c = countryOfRegion(r);
                if (!widened.contains(c))
                    widened << c;
            }
            m_area.regions.clear();
            m_area.countries = widened;
            notes << Texts::tr("Remplacement : les régions deviennent les pays entiers %1.")
                         .arg(widened.join(QLatin1String(", ")));
        }
        if (replace && area.box) {
            // Tables are keyed by tile: the box grows to the tiles it touches.
            m_tiles = true;
            m_colW = Geo::tileColumn(Geo::wrappedLongitude(area.west * Geo::secondsPerDegree));
            m_colE = Geo::tileColumn(Geo::wrappedLongitude(area.east * Geo::secondsPerDegree));
            m_rowS = Geo::TileGrid::standard().row(area.south * Geo::secondsPerDegree);
            m_rowN = Geo::TileGrid::standard().row(area.north * Geo::secondsPerDegree);
            notes << Texts::tr("Remplacement : la zone s'étend aux tuiles qu'elle touche.");
        }
    }

    bool isWorld() const { return m_world; }
    bool byTiles() const { return m_tiles; }
    const QStringList &countries() const { return m_area.countries; }

    bool contains(const QString &region, const QString &country, double lat, double lon) const
    {
        // A one-letter code stands for every region that starts with it ("K"
        // for K1 to K7).
        if (!m_area.regions.isEmpty() &&
            std::none_of(m_area.regions.cbegin(), m_area.regions.cend(),
                         [&](const QString &code) { return region.startsWith(code); }))
            return false;
        if (!m_area.countries.isEmpty() && !m_area.countries.contains(country))
            return false;
        if (!m_area.box)
            return true;
        if (m_tiles)
            return tileInside(tileOf(lat, lon));
        if (lat < m_area.south || lat > m_area.north)
            return false;
        return m_area.west <= m_area.east ? lon >= m_area.west && lon <= m_area.east
                                          : lon >= m_area.west || lon <= m_area.east;
    }

    // The tiles of a full refresh by box, in key order.
    QVector<int> tiles() const
    {
        QVector<int> keys;
        for (int col = m_colW;; col = (col + 1) % 256) {
            for (int row = m_rowS; row <= m_rowN; ++row)
                keys << Geo::tileKey(col, row);
            if (col == m_colE)
                break;
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    QStringList notes;

private:
    bool tileInside(int key) const
    {
        const int col = key / 65536;
        const int row = key % 65536;
        if (row < m_rowS || row > m_rowN)
            return false;
        return m_colW <= m_colE ? col >= m_colW && col <= m_colE : col >= m_colW || col <= m_colE;
    }

    Area m_area;
    bool m_world = true;
    bool m_tiles = false;
    int m_colW = 0, m_colE = 0, m_rowS = 0, m_rowN = 0;
};

// What the conversion keeps of an airport between its two readings of
// apt.dat.
struct AirportInfo
{
    QString ident;
    QString key;
    QString region;
    QString country;
    double lat = 0.0;
    double lon = 0.0;
    bool placed = false;
};

// Airports by 1-degree cell, for "the nearest airport".
class NearestAirport
{
public:
    void build(const QVector<AirportInfo> &airports)
    {
        m_airports = &airports;
        for (int i = 0; i < airports.size(); ++i) {
            if (airports.at(i).placed && !airports.at(i).country.isEmpty())
                m_cells[cell(latCell(airports.at(i).lat), lonCell(airports.at(i).lon))] << i;
        }
    }

    // Index of the nearest airport that has a country, or -1.
    int find(double lat, double lon) const
    {
        if (m_cells.isEmpty())
            return -1;
        const int ci = latCell(lat);
        const int cj = lonCell(lon);
        int best = -1;
        double bestDistance = 0.0;
        int foundRing = -1;
        // Squared distance on a plane tangent at the place: enough to rank
        // airports a few degrees away, and cheap.
        const double shrink = std::cos(lat * degree);
        auto visit = [&](int i, int j) {
            if (i < 0 || i >= 180)
                return;
            const auto it = m_cells.constFind(cell(i, (j % 360 + 360) % 360));
            if (it == m_cells.constEnd())
                return;
            for (int index : it.value()) {
                const AirportInfo &a = m_airports->at(index);
                double dLon = std::fabs(a.lon - lon);
                if (dLon > 180.0)
                    dLon = 360.0 - dLon;
                dLon *= shrink;
                const double dLat = a.lat - lat;
                const double d = dLat * dLat + dLon * dLon;
                if (best < 0 || d < bestDistance || (d == bestDistance && index < best)) {
                    best = index;
                    bestDistance = d;
                }
            }
        };
        // Rings of cells around the place's own, up to the one after the
        // first that holds an airport.
        visit(ci, cj);
        if (best >= 0)
            foundRing = 0;
        for (int r = 1; r <= 180; ++r) {
            if (foundRing >= 0 && r > foundRing + 1)
                break;
            for (int d = -r; d <= r; ++d) {
                visit(ci - r, cj + d);
                visit(ci + r, cj + d);
            }
            for (int d = -r + 1; d <= r - 1; ++d) {
                visit(ci + d, cj - r);
                visit(ci + d, cj + r);
            }
            if (best >= 0 && foundRing < 0)
                foundRing = r;
        }
        return best;
    }

private:
    static int latCell(double lat) { return qBound(0, int(std::floor(lat)) + 90, 179); }
    static int lonCell(double lon) { return ((int(std::floor(lon)) + 180) % 360 + 360) % 360; }
    static int cell(int i, int j) { return i * 360 + j; }

    const QVector<AirportInfo> *m_airports = nullptr;
    QHash<int, QVector<int>> m_cells;
};

// A navaid or fix an airway may name.
struct Point
{
    double lat = 0.0;
    double lon = 0.0;
    QString region;
    QString country;
    QString key;
    int ntyp = 0;
    char kind = 'F'; // 'F' fix, 'N' NDB, 'V' VOR or DME
};

// One land runway end of apt.dat.
struct RunwayEnd
{
    QString id;
    double lat = 0.0;
    double lon = 0.0;
    double displaced = 0.0; // metres
};

struct Runway
{
    RunwayEnd ends[2];
    double width = 0.0; // metres
    int surface = 0;
};

struct Frequency
{
    int type = 0; // 50 to 56
    QString name;
    QString value; // MHz, 3 decimals
};

// ---- Mapping codes -----------------------------------------------------------

// Airport type: 1 land airport, 2 seaplane base, 3 heliport (row codes 1, 16, 17).
int airportType(int code)
{
    return code == 16 ? 2 : code == 17 ? 3 : 1;
}

// Surface: the older codes as they are (1 asphalt, 2 concrete, 3 grass, 4
// dirt, 5 gravel, 12 dry lakebed, 13 water, 14 snow or ice, 15 transparent);
// the newer asphalt (20 to 38) and concrete (50 to 57) shades as 1 and 2.
int surfaceCode(int code)
{
    if (code >= 20 && code <= 38)
        return 1;
    if (code >= 50 && code <= 57)
        return 2;
    return code;
}

// Frequency rows 50..56 (and 1050..1056): ATIS 1, tower 2, ground 3,
// unicom 4, clearance delivery 5, approach 6, departure 7.
int comType(int code)
{
    static const int types[] = {1, 4, 5, 3, 2, 6, 7};
    return types[code - 50];
}

// The digits of a runway designator ("08L" -> 8), 0 when there are none.
int designatorNumber(const QString &id)
{
    int n = 0;
    int i = 0;
    while (i < id.size() && id.at(i).isDigit() && i < 2)
        n = n * 10 + id.at(i++).digitValue();
    return n;
}

// DAFIF navaid type of a kind, and the simulator type the DAFIF converter
// writes for it; TACAN and DME, which it skips, get the codes of their bits
// in the combined types (VORTAC 5 = VOR 1 + TACAN 4, VOR-DME 17 = VOR 1 +
// DME 16, NDB-DME 24 = NDB 8 + DME 16).
struct NavType
{
    int dafif;
    int ntyp;
    char kind;
};
const NavType vorType{1, 1, 'V'}, vortacType{2, 5, 'V'}, tacanType{3, 4, 'V'},
    vorDmeType{4, 17, 'V'}, ndbType{5, 8, 'N'}, ndbDmeType{7, 24, 'N'}, dmeType{9, 16, 'V'};

// One nav.dat row.
struct NavRow
{
    int code = 0;
    double lat = 0.0, lon = 0.0, elevation = 0.0, frequency = 0.0, range = 0.0, param = 0.0;
    QString ident, airport, region, runway, name;
    bool ils = false;
};

bool isIlsCode(int code)
{
    return code >= 4 && code <= 9;
}

// Reads a nav.dat row of the given version; false with the reason.
bool readNavRow(const Row &row, int version, NavRow *n, QString *why)
{
    const bool newer = version >= 1100;
    if (row.count() < (newer ? 10 : 8)) {
        *why = Texts::tr("ligne tronquée : %1 champ(s)").arg(row.count());
        return false;
    }
    row.integer(0, &n->code);
    double *numbers[] = {&n->lat, &n->lon, &n->elevation, &n->frequency, &n->range, &n->param};
    for (int i = 0; i < 6; ++i) {
        if (!row.number(i + 1, numbers[i])) {
            *why = Texts::tr("nombre illisible « %1 »").arg(row.text(i + 1));
            return false;
        }
    }
    if (!validPosition(n->lat, n->lon)) {
        *why = Texts::tr("position %1, %2 hors limites").arg(row.text(1), row.text(2));
        return false;
    }
    n->ident = row.text(7);
    if (n->ident == QLatin1String("----"))
        n->ident.clear();
    const QByteArray last = row.field(row.count() - 1);
    n->ils =
        isIlsCode(n->code) || ((n->code == 12 || n->code == 13) && last.toUpper() == "DME-ILS");
    int next = 8;
    if (newer) {
        n->airport = row.text(8);
        n->region = row.text(9);
        next = 10;
        if (!n->ils)
            n->airport.clear();
    } else if (n->ils) {
        n->airport = row.text(8);
        next = 9;
    }
    if (n->ils) {
        if (row.count() < next + 1) {
            *why = Texts::tr("ligne tronquée : %1 champ(s)").arg(row.count());
            return false;
        }
        n->runway = row.text(next);
        ++next;
        if (n->airport.isEmpty() || n->airport == QLatin1String("ENRT")) {
            *why = Texts::tr("élément d'ILS sans aéroport");
            return false;
        }
    }
    n->name = row.rest(next);
    return true;
}

// A place to compare navaids: identifier and position to about 100 m.
QString placeKey(const QString &ident, double lat, double lon)
{
    return QStringLiteral("%1@%2,%3").arg(ident).arg(qRound(lat * 1000)).arg(qRound(lon * 1000));
}

// ---- Output ------------------------------------------------------------------

class Writer
{
public:
    bool open(const QString &fileName, QString *error)
    {
        m_file.setFileName(fileName);
        if (!m_file.open(QIODevice::WriteOnly)) {
            *error = Texts::tr("le fichier %1 ne peut pas être écrit : %2")
                         .arg(QDir::toNativeSeparators(fileName), m_file.errorString());
            return false;
        }
        return true;
    }

    // A replace line; false, with the reason, when a value cannot be written.
    bool replace(const TarselSchema::EditorTable &t, const QStringList &values, QString *why)
    {
        // The codes as the lines write them, made once per table.
        static const QVector<QPair<QByteArray, QByteArray>> codes = [] {
            QVector<QPair<QByteArray, QByteArray>> c;
            for (const TarselSchema::EditorTable &e : TarselSchema::editorTables())
                c.append({e.dbCode.toLatin1(), e.code.toLatin1()});
            return c;
        }();
        return replace(codes.at(t.index).first, codes.at(t.index).second, values, why);
    }
    bool replace(const QByteArray &db, const QByteArray &table, const QStringList &values,
                 QString *why)
    {
        for (const QString &v : values) {
            const QString bad = unwritable(v);
            if (!bad.isEmpty()) {
                *why = bad;
                return false;
            }
        }
        m_buffer += db;
        m_buffer += ';';
        m_buffer += table;
        m_buffer += ";+;";
        m_buffer += values.join(QLatin1Char(';')).toUtf8();
        m_buffer += '\n';
        ++written[QStringLiteral("%1 %2").arg(QLatin1String(db), QLatin1String(table))];
        flushIfFull();
        return true;
    }

    // A delete line: the rows whose `column` holds `value` (empty: every row).
    void remove(const TarselSchema::EditorTable &t, const QString &column, const QString &value)
    {
        remove(t.dbCode, t.code, column, value);
    }
    void remove(const QString &db, const QString &table, const QString &column,
                const QString &value)
    {
        m_buffer += QStringLiteral("%1;%2;-;%3;%4\n").arg(db, table, column, value).toUtf8();
        ++deletes;
        flushIfFull();
    }

    bool commit(QString *error)
    {
        flush();
        if (m_failed || !m_file.commit()) {
            *error = Texts::tr("le fichier %1 ne peut pas être écrit : %2")
                         .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
            return false;
        }
        return true;
    }

    QMap<QString, qint64> written;
    qint64 deletes = 0;

private:
    void flushIfFull()
    {
        if (m_buffer.size() >= 1 << 20)
            flush();
    }
    void flush()
    {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
    }

    QSaveFile m_file;
    QByteArray m_buffer;
    bool m_failed = false;
};

// ---- The conversion ----------------------------------------------------------

class Conversion
{
public:
    Conversion(const Options &options, Observer *observer)
        : m_options(options), m_filter(options.area, options.replace), m_observer(observer)
    {
    }

    Summary run(const QString &outFile);

private:
    // Reading.
    bool openFile(Kind kind, LineReader *reader, int *version);
    bool tick(const LineReader &reader);
    // The end of a reading: false when it was cancelled, or, with the error,
    // when the file could not be read to its end.
    bool endPass(const LineReader &reader)
    {
        if (m_cancelled)
            return false;
        if (!reader.error().isEmpty()) {
            m_error = Texts::tr("%1 : %2").arg(m_fileLabel, reader.error());
            return false;
        }
        m_done += reader.size();
        m_linesDone += reader.lineNumber();
        return true;
    }
    // Keeps a navaid or fix for the airways.
    void keepPoint(const QString &ident, double lat, double lon, const QString &region,
                   const QString &country, const QString &key, int ntyp, char kind)
    {
        if (!m_keepPoints)
            return;
        Point p;
        p.lat = lat;
        p.lon = lon;
        p.region = region;
        p.country = country;
        p.key = key;
        p.ntyp = ntyp;
        p.kind = kind;
        m_points[ident] << p;
    }
    void refuse(const LineReader &reader, const QString &why);
    void skip() { ++m_summary.skipped; }

    // The next row that starts with a row code, up to the final "99"; rows
    // without one are skipped (and counted when countSkipped). False at the
    // end of the file and on a cancel (m_cancelled).
    bool nextCodedRow(LineReader &reader, QByteArray *line, int *code, bool countSkipped);
    // The next row with fields, up to the final "99"; blank rows are passed
    // over. False at the end of the file and on a cancel (m_cancelled).
    bool nextFieldRow(LineReader &reader, QByteArray *line);

    bool scanAirports();
    bool scanNavaids();
    void writeDeletes();
    bool convertAirports();
    bool convertNavaids();
    bool convertFixes();
    bool convertAirways();

    void finishScannedAirport(AirportInfo &a, double box[4], bool hasBox, double datum[2]);
    // Region and country of a place without its own: the nearest airport's.
    void nearest(double lat, double lon, QString *region, QString *country) const;

    const Options &m_options;
    AreaFilter m_filter;
    Observer *m_observer;
    Summary m_summary;
    Writer m_writer;
    QString m_fileLabel;
    qint64 m_done = 0;      // bytes of the passes done
    qint64 m_total = 0;     // bytes of all the passes
    qint64 m_linesDone = 0; // lines of the passes done
    bool m_cancelled = false;
    QString m_error;

    QVector<AirportInfo> m_airports;
    QHash<QString, int> m_airportIndex; // ident -> first airport of that identifier
    NearestAirport m_nearest;

    QSet<QString> m_ilsAirports;
    QSet<QString> m_beaconPlaces;            // VOR and NDB
    QHash<QString, bool> m_dmePlaces;        // DME not part of an ILS -> TACAN
    QHash<QString, QVector<Point>> m_points; // ident -> navaids and fixes, for the airways
    bool m_keepPoints = false;
};

bool Conversion::openFile(Kind kind, LineReader *reader, int *version)
{
    const QString &file = m_options.sources[kind];
    m_fileLabel = QDir::toNativeSeparators(file);
    QString error;
    if (!reader->open(file, &error) || !reader->readVersion(version, &error)) {
        m_error = Texts::tr("%1 : %2").arg(m_fileLabel, error);
        return false;
    }
    static const QVector<int> versions[kindCount] = {
        {1000, 1100, 1130, 1200}, {810, 1100, 1150, 1200}, {600, 1101, 1200}, {640, 1100}};
    if (!versions[int(kind)].contains(*version)) {
        m_error = Texts::tr("%1 : version %2 non prise en charge").arg(m_fileLabel).arg(*version);
        return false;
    }
    return true;
}

bool Conversion::tick(const LineReader &reader)
{
    if (reader.lineNumber() % progressEvery != 0)
        return true;
    if (m_observer) {
        // Lines read, and the lines all the passes will read as the bytes
        // read so far let foresee.
        const qint64 lines = m_linesDone + reader.lineNumber();
        const qint64 bytes = m_done + reader.position();
        const qint64 expected =
            bytes > 0 ? std::max(lines, qint64(double(lines) * double(m_total) / double(bytes)))
                      : lines;
        m_observer->progress(lines, expected);
        if (m_observer->isCancelled()) {
            m_cancelled = true;
            return false;
        }
    }
    return true;
}

bool Conversion::nextFieldRow(LineReader &reader, QByteArray *line)
{
    while (reader.next(line)) {
        if (!tick(reader))
            return false;
        const Row row(*line);
        if (row.count() == 0)
            continue;
        return !(row.count() == 1 && row.field(0) == "99");
    }
    return false;
}

bool Conversion::nextCodedRow(LineReader &reader, QByteArray *line, int *code, bool countSkipped)
{
    while (reader.next(line)) {
        if (!tick(reader))
            return false;
        if (line->isEmpty())
            continue;
        if (rowCode(*line, code))
            return *code != 99;
        if (countSkipped)
            skip();
    }
    return false;
}

void Conversion::refuse(const LineReader &reader, const QString &why)
{
    ++m_summary.refused;
    if (m_observer)
        m_observer->refused(m_fileLabel, reader.lineNumber(), why);
}

void Conversion::nearest(double lat, double lon, QString *region, QString *country) const
{
    const int i = m_nearest.find(lat, lon);
    if (i < 0)
        return;
    *region = m_airports.at(i).region;
    *country = m_airports.at(i).country;
}

void Conversion::finishScannedAirport(AirportInfo &a, double box[4], bool hasBox, double datum[2])
{
    if (std::isfinite(datum[0]) && std::isfinite(datum[1]) && validPosition(datum[0], datum[1])) {
        a.lat = datum[0];
        a.lon = datum[1];
        a.placed = true;
    } else if (hasBox) {
        // The middle of what its runways and helipads cover.
        a.lat = (box[0] + box[2]) / 2;
        a.lon = (box[1] + box[3]) / 2;
        a.placed = true;
    }
    if (a.region.isEmpty())
        a.region = regionOfIdent(a.ident);
    a.country = countryOfRegion(a.region);
}

// First reading of apt.dat: each airport's identifier, key, position and
// region.
bool Conversion::scanAirports()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Airports, &reader, &version))
        return false;
    QHash<QString, int> repeats;
    const double nan = std::nan("");
    double box[4] = {0, 0, 0, 0};
    bool hasBox = false;
    double datum[2] = {nan, nan};
    AirportInfo *current = nullptr;
    auto addPoint = [&](const Row &row, int latField, int lonField) {
        double lat = 0, lon = 0;
        if (!row.number(latField, &lat) || !row.number(lonField, &lon) || !validPosition(lat, lon))
            return;
        if (!hasBox) {
            box[0] = box[2] = lat;
            box[1] = box[3] = lon;
            hasBox = true;
        }
        box[0] = std::min(box[0], lat);
        box[1] = std::min(box[1], lon);
        box[2] = std::max(box[2], lat);
        box[3] = std::max(box[3], lon);
    };
    auto finish = [&]() {
        if (current)
            finishScannedAirport(*current, box, hasBox, datum);
        current = nullptr;
        hasBox = false;
        datum[0] = datum[1] = nan;
    };
    QByteArray line;
    int code = 0;
    while (nextCodedRow(reader, &line, &code, false)) {
        if (code == 1 || code == 16 || code == 17) {
            finish();
            const Row row(line);
            AirportInfo a;
            a.ident = row.text(4);
            const int n = repeats[a.ident]++;
            a.key = n == 0 ? a.ident : a.ident + QString::number(n);
            if (!m_airportIndex.contains(a.ident))
                m_airportIndex.insert(a.ident, m_airports.size());
            m_airports.append(a);
            current = &m_airports.last();
        } else if (!current) {
            continue;
        } else if (code == 100) {
            const Row row(line);
            addPoint(row, 9, 10);
            addPoint(row, 18, 19);
        } else if (code == 101) {
            const Row row(line);
            addPoint(row, 4, 5);
            addPoint(row, 7, 8);
        } else if (code == 102) {
            addPoint(Row(line), 2, 3);
        } else if (code == 1302) {
            const Row row(line);
            const QByteArray key = row.field(1);
            double v = 0;
            if (key == "datum_lat" && row.number(2, &v))
                datum[0] = v;
            else if (key == "datum_lon" && row.number(2, &v))
                datum[1] = v;
            else if (key == "region_code")
                current->region = row.text(2).toUpper();
        }
    }
    finish();
    if (!endPass(reader))
        return false;
    m_nearest.build(m_airports);
    // An airport without a region of its own takes the nearest one's.
    for (AirportInfo &a : m_airports) {
        if (a.placed && a.country.isEmpty())
            nearest(a.lat, a.lon, &a.region, &a.country);
    }
    return true;
}

// First reading of nav.dat: which airports have an ILS, and where the VOR,
// NDB and DME stand, so that a beacon and its DME become one record.
bool Conversion::scanNavaids()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Navaids, &reader, &version))
        return false;
    QByteArray line;
    int code = 0;
    while (nextCodedRow(reader, &line, &code, false)) {
        if (code != 2 && code != 3 && code != 4 && code != 5 && code != 12 && code != 13)
            continue;
        NavRow n;
        QString why;
        if (!readNavRow(Row(line), version, &n, &why))
            continue;
        if (n.code == 4 || n.code == 5)
            m_ilsAirports.insert(n.airport);
        else if (n.code == 2 || n.code == 3)
            m_beaconPlaces.insert(placeKey(n.ident, n.lat, n.lon));
        else if (!n.ils) {
            const bool tacan = n.name.contains(QLatin1String("TACAN"), Qt::CaseInsensitive) ||
                               n.name.contains(QLatin1String("VORTAC"), Qt::CaseInsensitive);
            bool &t = m_dmePlaces[placeKey(n.ident, n.lat, n.lon)];
            t = t || tacan;
        }
    }
    return endPass(reader);
}

void Conversion::writeDeletes()
{
    const Sources &s = m_options.sources;
    const bool apt = !s[Kind::Airports].isEmpty();
    const bool nav = !s[Kind::Navaids].isEmpty();
    const bool fix = !s[Kind::Fixes].isEmpty();
    const bool awy = !s[Kind::Airways].isEmpty();
    if (m_filter.isWorld()) {
        if (apt) {
            m_writer.remove(table(T::APT), table(T::APT).keyed.deleteKey, QString());
            m_writer.remove(table(T::RWY), table(T::RWY).keyed.deleteKey, QString());
            m_writer.remove(table(T::COM), table(T::COM).keyed.deleteKey, QString());
        }
        if (nav) {
            m_writer.remove(table(T::NAV), table(T::NAV).keyed.deleteKey, QString());
            m_writer.remove(table(T::ILS), table(T::ILS).keyed.deleteKey, QString());
        }
        if (fix)
            m_writer.remove(table(T::WPT), table(T::WPT).keyed.deleteKey, QString());
        if (awy)
            m_writer.remove(QStringLiteral("RTE"), QStringLiteral("ATSROUTE"),
                            QStringLiteral("akey"), QString());
        return;
    }
    // The tables keyed by country or by tile, then the airports' own rows.
    if (m_filter.byTiles()) {
        for (int tile : m_filter.tiles()) {
            const QString key = QString::number(tile);
            if (apt) {
                m_writer.remove(table(T::APT), table(T::APT).tileKey, key);
                m_writer.remove(table(T::COM), table(T::COM).tileKey, key);
            }
            if (nav) {
                m_writer.remove(table(T::NAV), table(T::NAV).tileKey, key);
                m_writer.remove(table(T::ILS), table(T::ILS).tileKey, key);
            }
            if (fix)
                m_writer.remove(table(T::WPT), table(T::WPT).tileKey, key);
            if (awy)
                m_writer.remove(QStringLiteral("RTE"), QStringLiteral("ATSROUTE"),
                                QStringLiteral("tile"), key);
        }
    } else {
        for (const QString &country : m_filter.countries()) {
            if (apt)
                m_writer.remove(table(T::APT), table(T::APT).country, country);
            if (nav)
                m_writer.remove(table(T::NAV), table(T::NAV).country, country);
            if (fix)
                m_writer.remove(table(T::WPT), table(T::WPT).country, country);
            if (awy)
                m_writer.remove(QStringLiteral("RTE"), QStringLiteral("ATSROUTE"),
                                QStringLiteral("nvc1"), country);
        }
    }
    for (const AirportInfo &a : qAsConst(m_airports)) {
        if (!a.placed || !m_filter.contains(a.region, a.country, a.lat, a.lon) ||
            unwritable(a.key).size() || a.key.isEmpty())
            continue;
        if (apt) {
            m_writer.remove(table(T::RWY), table(T::RWY).keyed.deleteKey, a.key);
            if (!m_filter.byTiles())
                m_writer.remove(table(T::COM), table(T::COM).keyed.deleteKey, a.key);
        }
        if (nav && !m_filter.byTiles())
            m_writer.remove(table(T::ILS), table(T::ILS).keyed.deleteKey, a.key);
    }
}

// Second reading of apt.dat: the airports with their runways and frequencies.
bool Conversion::convertAirports()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Airports, &reader, &version))
        return false;

    struct Pending
    {
        int index = -1;
        int code = 0;
        qint64 line = 0;
        QString name;
        int elevation = 0;
        bool tower = false;
        bool refused = false;
        QString faa;
        QVector<Runway> runways;
        QVector<Frequency> frequencies;
    } p;
    int airportCount = 0;

    auto emitAirport = [&]() {
        if (p.index < 0 || p.refused)
            return;
        const AirportInfo &a = m_airports.at(p.index);
        QString why;
        if (!a.placed) {
            why = Texts::tr("aéroport %1 sans position (ni piste, ni hélistation, ni point de "
                            "référence)")
                      .arg(a.ident);
        } else if (a.ident.isEmpty()) {
            why = Texts::tr("aéroport sans identifiant");
        }
        if (!why.isEmpty()) {
            ++m_summary.refused;
            if (m_observer)
                m_observer->refused(m_fileLabel, p.line, why);
            return;
        }
        if (!m_filter.contains(a.region, a.country, a.lat, a.lon)) {
            ++m_summary.outside;
            return;
        }
        const QString tile = QString::number(tileOf(a.lat, a.lon));
        const QString lat = arcsec(a.lat);
        const QString lon = eastArcsec(a.lon);
        const QString zero = QStringLiteral("0");
        int longest = 0;
        QVector<int> lengths;
        for (const Runway &r : qAsConst(p.runways)) {
            const int length =
                qRound(distanceNm(r.ends[0].lat, r.ends[0].lon, r.ends[1].lat, r.ends[1].lon) *
                       1852.0 * feetPerMetre);
            lengths << length;
            longest = std::max(longest, length);
        }
        const QString type = QString::number(airportType(p.code));
        QStringList apt = {
            tile,      a.key,     p.faa,    a.ident,   p.name,    a.country,
            QString(), QString(), type,     lat,       lon,       QString::number(p.elevation),
            zero,      zero,      a.region, QString(), QString(), QString()};
        for (int i = 0; i < 25; ++i) // aalt .. alte
            apt << zero;
        apt << type << zero << QString::number(p.runways.size()) << QString::number(longest) << zero
            << (p.tower ? QStringLiteral("1") : zero)
            << (m_ilsAirports.contains(a.ident) ? QStringLiteral("1") : zero);
        if (!m_writer.replace(table(T::APT), apt, &why)) {
            ++m_summary.refused;
            if (m_observer)
                m_observer->refused(m_fileLabel, p.line, why);
            return;
        }
        const QString elevation = QString::number(p.elevation);
        for (int i = 0; i < p.runways.size(); ++i) {
            const Runway &r = p.runways.at(i);
            // The high end is the one with the higher number ("26R" of 08L/26R).
            const int hi = designatorNumber(r.ends[1].id) >= designatorNumber(r.ends[0].id) ? 1 : 0;
            const RunwayEnd &h = r.ends[hi];
            const RunwayEnd &l = r.ends[1 - hi];
            QStringList rwy = {QString::number(i + 1), a.key, QString::number(lengths.at(i)),
                               QString::number(qRound(r.width * feetPerMetre)),
                               QString::number(surfaceCode(r.surface))};
            for (int k = 0; k < 8; ++k) // rcon .. rpcl
                rwy << zero;
            auto end = [&](const RunwayEnd &e, const RunwayEnd &other) {
                const double trueHeading = course(e.lat, e.lon, other.lat, other.lon);
                const int number = designatorNumber(e.id);
                const double magnetic = number >= 1 && number <= 36 ? number * 10.0 : trueHeading;
                rwy << e.id << arcsec(e.lat) << eastArcsec(e.lon) << elevation
                    << fixed(trueHeading, 2) << fixed(magnetic, 2)
                    << QString::number(qRound(e.displaced * feetPerMetre)) << elevation;
                for (int k = 0; k < 9; ++k) // lights, markings, RVR
                    rwy << QString();
                rwy << zero;                 // RVV
                for (int k = 0; k < 11; ++k) // glide slope, light systems
                    rwy << QString();
            };
            end(h, l);
            end(l, h);
            if (!m_writer.replace(table(T::RWY), rwy, &why)) {
                ++m_summary.refused;
                if (m_observer)
                    m_observer->refused(m_fileLabel, p.line, why);
            }
        }
        // One record per service: its frequencies in file order, five at most.
        QVector<QPair<Frequency, QStringList>> groups;
        for (const Frequency &f : qAsConst(p.frequencies)) {
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto &g) {
                return g.first.type == f.type && g.first.name == f.name && g.second.size() < 5;
            });
            if (it == groups.end()) {
                groups.append({f, {}});
                it = groups.end() - 1;
            }
            if (!it->second.contains(f.value))
                it->second << f.value;
        }
        for (int i = 0; i < groups.size(); ++i) {
            QStringList com = {tile, a.key + QLatin1Char('C') + QString::number(i + 1), a.key,
                               groups.at(i).first.name,
                               QString::number(comType(groups.at(i).first.type))};
            com << groups.at(i).second;
            while (com.size() < 10)
                com << QStringLiteral("0.0");
            com << lat << lon;
            if (!m_writer.replace(table(T::COM), com, &why)) {
                ++m_summary.refused;
                if (m_observer)
                    m_observer->refused(m_fileLabel, p.line, why);
            }
        }
    };

    QByteArray line;
    int code = 0;
    while (nextCodedRow(reader, &line, &code, true)) {
        if (code == 1 || code == 16 || code == 17) {
            emitAirport();
            const Row row(line);
            p = Pending();
            p.index = airportCount++;
            p.code = code;
            p.line = reader.lineNumber();
            int elevation = 0;
            if (row.count() < 5 || !row.integer(1, &elevation)) {
                p.refused = true;
                refuse(reader, Texts::tr("en-tête d'aéroport tronqué ou illisible"));
                continue;
            }
            p.elevation = elevation;
            p.tower = row.field(2) == "1";
            p.name = row.rest(5);
            continue;
        }
        const bool airportRow = code == 100 || (code >= 50 && code <= 56) ||
                                (code >= 1050 && code <= 1056) || code == 1302;
        if (!airportRow) {
            // Rows the tables have no place for (pavement, lights, signs,
            // taxi routes, helipads...) and unknown codes.
            static const QSet<int> known = {14,   15,   18,   19,   20,   21,   101,  102,
                                            110,  111,  112,  113,  114,  115,  116,  120,
                                            121,  130,  1000, 1001, 1002, 1003, 1004, 1100,
                                            1101, 1200, 1201, 1202, 1204, 1300, 1301};
            if (!known.contains(code))
                skip();
            continue;
        }
        if (p.index < 0) {
            refuse(reader, Texts::tr("ligne hors d'un aéroport"));
            continue;
        }
        if (p.refused)
            continue;
        const Row row(line);
        if (code == 100) {
            Runway r;
            bool ok = row.count() >= 26 && row.number(1, &r.width) && row.integer(2, &r.surface);
            for (int e = 0; ok && e < 2; ++e) {
                RunwayEnd &end = r.ends[e];
                const int base = 8 + 9 * e;
                end.id = row.text(base);
                ok = row.number(base + 1, &end.lat) && row.number(base + 2, &end.lon) &&
                     row.number(base + 3, &end.displaced);
                if (ok && !validPosition(end.lat, end.lon)) {
                    refuse(reader, Texts::tr("position %1, %2 hors limites")
                                       .arg(row.text(base + 1), row.text(base + 2)));
                    ok = false;
                    r.width = -1;
                }
            }
            const QString bad = unwritable(r.ends[0].id + r.ends[1].id);
            if (ok && !bad.isEmpty()) {
                refuse(reader, bad);
                r.width = -1;
                ok = false;
            }
            if (ok)
                p.runways << r;
            else if (r.width >= 0)
                refuse(reader,
                       Texts::tr("piste tronquée ou illisible (%1 champ(s))").arg(row.count()));
        } else if (code == 1302) {
            if (row.field(1) == "faa_code")
                p.faa = row.text(2);
        } else {
            const bool newer = code >= 1000;
            int raw = 0;
            if (row.count() < 2 || !row.integer(1, &raw) || raw <= 0) {
                refuse(reader, Texts::tr("fréquence illisible « %1 »").arg(row.text(1)));
                continue;
            }
            Frequency f;
            f.type = newer ? code - 1000 : code;
            f.value = fixed(raw / (newer ? 1000.0 : 100.0), 3);
            f.name = row.rest(2);
            const QString bad = unwritable(f.name);
            if (!bad.isEmpty())
                refuse(reader, bad);
            else
                p.frequencies << f;
        }
    }
    emitAirport();
    return endPass(reader);
}

bool Conversion::convertNavaids()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Navaids, &reader, &version))
        return false;
    QHash<QString, int> navRepeats; // base key -> records so far
    QHash<QString, int> ilsCounts;  // airport + component letter -> components so far
    QByteArray line;
    int code = 0;
    while (nextCodedRow(reader, &line, &code, true)) {
        if (!(code == 2 || code == 3 || isIlsCode(code) || code == 12 || code == 13)) {
            skip(); // 14 to 16 (approach path points) and unknown codes
            continue;
        }
        NavRow n;
        QString why;
        if (!readNavRow(Row(line), version, &n, &why)) {
            refuse(reader, why);
            continue;
        }
        QString region = n.region;
        QString country = countryOfRegion(region);
        if (n.ils && region.isEmpty()) {
            const int a = m_airportIndex.value(n.airport, -1);
            if (a >= 0) {
                region = m_airports.at(a).region;
                country = m_airports.at(a).country;
            }
        }
        if (region.isEmpty() && country.isEmpty())
            nearest(n.lat, n.lon, &region, &country);
        const QString tile = QString::number(tileOf(n.lat, n.lon));
        const bool inside = m_filter.contains(region, country, n.lat, n.lon);

        if (n.ils) {
            // Localizer, glide slope, markers and DME: DAFIF component letters.
            QChar letter = QLatin1Char('D');
            int ntyp = 16;
            switch (n.code) {
            case 4:
            case 5:
                letter = QLatin1Char('L');
                ntyp = 32;
                break;
            case 6:
                letter = QLatin1Char('G');
                ntyp = 128;
                break;
            case 7:
                letter = QLatin1Char('O');
                ntyp = 2048;
                break;
            case 8:
                letter = QLatin1Char('M');
                ntyp = 1024;
                break;
            case 9:
                letter = QLatin1Char('I');
                ntyp = 512;
                break;
            default:
                break;
            }
            const int count = ++ilsCounts[n.airport + letter];
            if (!inside) {
                ++m_summary.outside;
                continue;
            }
            // A glide slope's angle, in hundredths of a degree, is written before
            // the thousands of its bearing: 300085.388 is 3.00 degrees.
            const double angle = n.code == 6 ? std::floor(n.param / 1000.0) / 100.0 : 0.0;
            const QStringList ils = {tile,
                                     n.airport + letter + QString::number(count),
                                     n.airport,
                                     n.runway,
                                     n.ident,
                                     n.name,
                                     QString::number(ntyp),
                                     arcsec(n.lat),
                                     eastArcsec(n.lon),
                                     QString::number(qRound(n.elevation)),
                                     fixed(n.frequency / 100.0, 3),
                                     fixed(angle, 2),
                                     QStringLiteral("0.0"),
                                     fixed(n.range, 1)};
            if (!m_writer.replace(table(T::ILS), ils, &why))
                refuse(reader, why);
            continue;
        }

        const QString place = placeKey(n.ident, n.lat, n.lon);
        NavType type = dmeType;
        if (n.code == 12 || n.code == 13) {
            if (m_beaconPlaces.contains(place)) {
                ++m_summary.merged; // the DME of a VOR-DME, VORTAC or NDB-DME
                continue;
            }
            if (n.name.contains(QLatin1String("TACAN"), Qt::CaseInsensitive) ||
                n.name.contains(QLatin1String("VORTAC"), Qt::CaseInsensitive))
                type = tacanType;
        } else {
            const auto dme = m_dmePlaces.constFind(place);
            const bool hasDme = dme != m_dmePlaces.constEnd();
            if (n.code == 2) {
                type = hasDme ? ndbDmeType : ndbType;
            } else if (hasDme) {
                type = dme.value() || n.name.contains(QLatin1String("VORTAC"), Qt::CaseInsensitive)
                           ? vortacType
                           : vorDmeType;
            } else {
                type = vorType;
            }
        }
        if (n.ident.isEmpty()) {
            refuse(reader, Texts::tr("balise sans identifiant"));
            continue;
        }
        const QString base = country + QString::number(type.dafif) + n.ident;
        const QString key = base + QString::number(navRepeats[base]++);
        keepPoint(n.ident, n.lat, n.lon, region, country, key, type.ntyp, type.kind);
        if (!inside) {
            ++m_summary.outside;
            continue;
        }
        // NDB frequencies are in kHz, the others in hundredths of MHz.
        const double mhz = type.kind == 'N' ? n.frequency : n.frequency / 100.0;
        const QStringList nav = {tile,
                                 key,
                                 n.ident,
                                 n.name,
                                 fixed(mhz, 3),
                                 QStringLiteral("0.0"),
                                 n.code == 3 ? fixed(n.param, 1) : QStringLiteral("0.0"),
                                 country,
                                 QString(),
                                 QString::number(type.ntyp),
                                 QStringLiteral("0"),
                                 QStringLiteral("0"),
                                 arcsec(n.lat),
                                 eastArcsec(n.lon),
                                 QString::number(qRound(n.elevation)),
                                 QStringLiteral("0.0"),
                                 fixed(n.range, 1)};
        if (!m_writer.replace(table(T::NAV), nav, &why))
            refuse(reader, why);
    }
    return endPass(reader);
}

bool Conversion::convertFixes()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Fixes, &reader, &version))
        return false;
    const bool newer = version >= 1101;
    QHash<QString, int> repeats;
    QByteArray line;
    while (nextFieldRow(reader, &line)) {
        const Row row(line);
        if (row.count() < (newer ? 5 : 3)) {
            refuse(reader, Texts::tr("ligne tronquée : %1 champ(s)").arg(row.count()));
            continue;
        }
        double lat = 0, lon = 0;
        if (!row.number(0, &lat) || !row.number(1, &lon) || !validPosition(lat, lon)) {
            refuse(reader, Texts::tr("position %1, %2 illisible ou hors limites")
                               .arg(row.text(0), row.text(1)));
            continue;
        }
        const QString ident = row.text(2);
        const QString area = newer ? row.text(3) : QString();
        QString region = newer ? row.text(4) : QString();
        QString country = countryOfRegion(region);
        if (region.isEmpty())
            nearest(lat, lon, &region, &country);
        const QString base = ident + country;
        const int n = repeats[base]++;
        const QString key = n == 0 ? base : base + QString::number(n);
        keepPoint(ident, lat, lon, region, country, key, 0, 'F');
        if (!m_filter.contains(region, country, lat, lon)) {
            ++m_summary.outside;
            continue;
        }
        QString name = version >= 1200 ? row.rest(6) : QString();
        if (name.isEmpty())
            name = ident;
        const bool terminal = !area.isEmpty() && area != QLatin1String("ENRT");
        const QStringList wpt = {QString::number(tileOf(lat, lon)),
                                 ident,
                                 key,
                                 name,
                                 country,
                                 QString(),
                                 QStringLiteral("N"),
                                 QStringLiteral("6"),
                                 terminal ? QStringLiteral("4") : QStringLiteral("3"),
                                 arcsec(lat),
                                 eastArcsec(lon),
                                 QStringLiteral("0"),
                                 QStringLiteral("0.0"),
                                 QStringLiteral("0"),
                                 QStringLiteral("0"),
                                 QString()};
        QString why;
        if (!m_writer.replace(table(T::WPT), wpt, &why))
            refuse(reader, why);
    }
    return endPass(reader);
}

bool Conversion::convertAirways()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Airways, &reader, &version))
        return false;
    const bool newer = version >= 1100;
    QHash<QString, int> segments; // route name -> segments so far
    QByteArray line;
    while (nextFieldRow(reader, &line)) {
        const Row row(line);
        if (row.count() < (newer ? 11 : 10)) {
            refuse(reader, Texts::tr("ligne tronquée : %1 champ(s)").arg(row.count()));
            continue;
        }
        Point ends[2];
        QString why;
        for (int e = 0; e < 2 && why.isEmpty(); ++e) {
            const int base = 3 * e;
            const QString ident = row.text(base);
            const QVector<Point> candidates = m_points.value(ident);
            if (newer) {
                const QString region = row.text(base + 1);
                int type = 0;
                row.integer(base + 2, &type);
                const char kind = type == 2 ? 'N' : type == 3 ? 'V' : 'F';
                auto it = std::find_if(candidates.cbegin(), candidates.cend(), [&](const Point &p) {
                    return p.region == region && p.kind == kind;
                });
                if (it == candidates.cend()) {
                    why = Texts::tr("point %1 (%2) absent des points et balises convertis")
                              .arg(ident, region);
                    break;
                }
                ends[e] = *it;
            } else {
                double lat = 0, lon = 0;
                if (!row.number(base + 1, &lat) || !row.number(base + 2, &lon) ||
                    !validPosition(lat, lon)) {
                    why = Texts::tr("position %1, %2 illisible ou hors limites")
                              .arg(row.text(base + 1), row.text(base + 2));
                    break;
                }
                // The point of that name at that place, when it was converted.
                const Point *best = nullptr;
                for (const Point &p : candidates) {
                    if (std::fabs(p.lat - lat) < 0.01 && std::fabs(p.lon - lon) < 0.01) {
                        best = &p;
                        break;
                    }
                }
                if (best) {
                    ends[e] = *best;
                } else {
                    ends[e].lat = lat;
                    ends[e].lon = lon;
                    nearest(lat, lon, &ends[e].region, &ends[e].country);
                }
            }
            if (ident.isEmpty())
                why = Texts::tr("point sans identifiant");
        }
        if (!why.isEmpty()) {
            refuse(reader, why);
            continue;
        }
        // The older rows have no direction: every airway goes both ways.
        const QByteArray direction = newer ? row.field(6) : QByteArray("N");
        const int levelField = newer ? 7 : 6;
        int level = 0, low = 0, high = 0;
        if (!row.integer(levelField, &level) || !row.integer(levelField + 1, &low) ||
            !row.integer(levelField + 2, &high)) {
            refuse(reader, Texts::tr("niveau ou altitudes illisibles"));
            continue;
        }
        const QStringList names =
            row.text(levelField + 3).split(QLatin1Char('-'), Qt::SkipEmptyParts);
        const bool inside =
            m_filter.contains(ends[0].region, ends[0].country, ends[0].lat, ends[0].lon) ||
            m_filter.contains(ends[1].region, ends[1].country, ends[1].lat, ends[1].lon);
        const double distance = distanceNm(ends[0].lat, ends[0].lon, ends[1].lat, ends[1].lon);
        const double inbound = course(ends[0].lat, ends[0].lon, ends[1].lat, ends[1].lon);
        const double outbound = course(ends[1].lat, ends[1].lon, ends[0].lat, ends[0].lon);
        for (const QString &name : names) {
            const int seq = 10 * ++segments[name];
            if (!inside) {
                ++m_summary.outside;
                continue;
            }
            QStringList ats = {QString::number(tileOf(ends[0].lat, ends[0].lon)),
                               name,
                               name,
                               QString::number(seq),
                               QStringLiteral("1"),
                               direction == "N" ? QStringLiteral("1") : QStringLiteral("0"),
                               QStringLiteral("0"),
                               QString::number(level),
                               QStringLiteral("0")};
            for (int e = 0; e < 2; ++e)
                ats << ends[e].key << QString::number(ends[e].ntyp) << row.text(3 * e)
                    << ends[e].country;
            ats << fixed(distance, 1) << fixed(inbound, 1) << fixed(outbound, 1)
                << QString::number(low * 100) << QString::number(high * 100) << arcsec(ends[0].lat)
                << eastArcsec(ends[0].lon) << arcsec(ends[1].lat) << eastArcsec(ends[1].lon);
            if (!m_writer.replace("RTE", "ATSROUTE", ats, &why)) {
                refuse(reader, why);
                break;
            }
        }
    }
    return endPass(reader);
}

Summary Conversion::run(const QString &outFile)
{
    const Sources &s = m_options.sources;
    if (s.isEmpty()) {
        m_summary.error = Texts::tr("aucun fichier à convertir");
        return m_summary;
    }
    if (m_options.replace && m_options.area.box &&
        (!m_options.area.regions.isEmpty() || !m_options.area.countries.isEmpty())) {
        m_summary.error = Texts::tr("un remplacement se fait par régions ou pays, ou par zone "
                                    "géographique, pas les deux à la fois");
        return m_summary;
    }
    m_keepPoints = !s[Kind::Airways].isEmpty();
    const int passes[kindCount] = {2, 2, 1, 1};
    for (int k = 0; k < kindCount; ++k) {
        if (!s.files[k].isEmpty())
            m_total += passes[k] * QFileInfo(s.files[k]).size();
    }
    qDebug() << "navdata conversion" << s.files[0] << s.files[1] << s.files[2] << s.files[3] << "->"
             << outFile;
    QString error;
    bool ok = m_writer.open(outFile, &error);
    if (!ok)
        m_error = error;
    ok = ok && (s[Kind::Airports].isEmpty() || scanAirports());
    ok = ok && (s[Kind::Navaids].isEmpty() || scanNavaids());
    if (ok && m_options.replace)
        writeDeletes();
    ok = ok && (s[Kind::Airports].isEmpty() || convertAirports());
    ok = ok && (s[Kind::Navaids].isEmpty() || convertNavaids());
    ok = ok && (s[Kind::Fixes].isEmpty() || convertFixes());
    ok = ok && (s[Kind::Airways].isEmpty() || convertAirways());
    if (ok && !m_writer.commit(&error)) {
        ok = false;
        m_error = error;
    }
    m_summary.written = m_writer.written;
    m_summary.deleteLines = m_writer.deletes;
    m_summary.notes = m_filter.notes;
    m_summary.cancelled = m_cancelled;
    m_summary.ok = ok;
    if (!ok && !m_cancelled)
        m_summary.error = m_error;
    if (m_observer && ok)
        m_observer->progress(m_linesDone, m_linesDone);
    qDebug() << "navdata conversion"
             << (ok            ? "done"
                 : m_cancelled ? "cancelled"
                               : "failed")
             << m_summary.written << "refused" << m_summary.refused << m_summary.error;
    return m_summary;
}

} // namespace

Summary convert(const Options &options, const QString &outFile, Observer *observer)
{
    Conversion conversion(options, observer);
    return conversion.run(outFile);
}

} // namespace NavData
