// The reader of apt.dat: a first reading that places each airport, matches
// it to the installation's record and learns the installation's frequency
// codes and key pattern; a second that writes the airports, their runways
// and their frequencies.

#include "navdataconversion.h"

#include <algorithm>
#include <cmath>

namespace NavData {

namespace {

// Airport type: 1 land airport, 2 seaplane base, 3 heliport (row codes 1, 16, 17).
int airportType(int code)
{
    return code == 16 ? 2 : code == 17 ? 3 : 1;
}

bool isAirportHeader(int code)
{
    return code == 1 || code == 16 || code == 17;
}

bool isFrequencyRow(int code)
{
    return (code >= 50 && code <= 56) || (code >= 1050 && code <= 1056);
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

// A frequency row: its type (50..56) and value in MHz; false when unreadable.
bool readFrequency(const Row &row, int code, int *type, double *mhz)
{
    const bool newer = code >= 1000;
    int raw = 0;
    if (row.count() < 2 || !row.integer(1, &raw) || raw <= 0 || raw > (newer ? 1000000 : 100000))
        return false;
    *type = newer ? code - 1000 : code;
    *mhz = raw / (newer ? 1000.0 : 100.0);
    return true;
}

// One runway end of apt.dat.
struct RunwayEnd
{
    QString id;
    double lat = 0.0;
    double lon = 0.0;
    double displaced = 0.0; // metres
    // The row's codes (-1: a water runway has none): markings 0 none,
    // 1 visual, 2 non-precision, 3 precision, 4 and 5 the UK's
    // non-precision and precision; approach lights 0 none, 1 to 12 the
    // systems (ALSF-I ... RAIL); touchdown-zone lights 0/1; REIL 0 none,
    // 1 omnidirectional, 2 unidirectional.
    int markings = -1;
    int approach = -1;
    int touchdown = -1;
    int reil = -1;
};

struct Runway
{
    RunwayEnd ends[2];
    double width = 0.0; // metres
    int surface = 0;
    int centreLights = -1; // 0/1
    int edgeLights = -1;   // 0 none, 1 low, 2 medium, 3 high intensity
};

QString yesNo(int code)
{
    return code < 0 ? QString() : code > 0 ? QStringLiteral("Y") : QStringLiteral("N");
}

// The lighting and marking columns of one end, in the table's order: end
// and threshold lights (the files have no value for them), alignment (the
// approach lights), centre, touchdown, edge, flashing (REIL), markings, RVR,
// RVV, glide slope; the approach system's own code in light system 1. Codes: Y/N; edge lights H, M, L or N; markings P
// precision, N non-precision, V visual, empty for none.
QStringList endLights(const Runway &r, const RunwayEnd &e)
{
    static const char edge[] = "NLMH";
    static const char systems[] = "N123456789ABC";
    QString markings;
    if (e.markings == 3 || e.markings == 5)
        markings = QStringLiteral("P");
    else if (e.markings == 2 || e.markings == 4)
        markings = QStringLiteral("N");
    else if (e.markings == 1)
        markings = QStringLiteral("V");
    const QString edgeCode = r.edgeLights >= 0 && r.edgeLights <= 3
                                 ? QString(QLatin1Char(edge[r.edgeLights]))
                                 : QString();
    const QString system = e.approach >= 0 && e.approach <= 12
                               ? QString(QLatin1Char(systems[e.approach]))
                               : QString();
    return {QString(),          yesNo(e.approach), yesNo(r.centreLights), yesNo(e.touchdown),
            QString(),          edgeCode,          yesNo(e.reil),         markings,
            QString(),          QStringLiteral("0"), // RVV
            QString(),          QString(),         QString(), // glide slope
            system,             QString(),         QString(), QString(),
            QString(),          QString(),         QString(), QString()};
}

struct Frequency
{
    int type = 0; // 50 to 56
    QString name;
    double mhz = 0.0;
};

// One service's record: its frequencies in file order, five at most.
struct FrequencyGroup
{
    int type = 0;
    QString name;
    QVector<double> mhz;
    qint64 rows = 0;
};

} // namespace

// The second reading of apt.dat, one airport at a time.
class AirportReader
{
public:
    explicit AirportReader(Conversion &c) : c(c) {}
    bool run();

private:
    void header(const Row &row, int code, const LineReader &reader);
    void runway(const Row &row, int code, const LineReader &reader);
    void frequency(const Row &row, int code, const LineReader &reader);
    void finish();
    QStringList airportValues(const AirportInfo &a, const QVector<int> &lengths) const;
    void writeRunways(const AirportInfo &a, const QVector<int> &lengths);
    void writeFrequencies(const AirportInfo &a);

    Conversion &c;
    Counts &counts() { return c.counts(Kind::Airports); }

    struct Pending
    {
        int index = -1;
        int code = 0;
        qint64 line = 0;
        QString name;
        int elevation = 0;
        bool tower = false;
        bool refused = false;
        bool inside = true;
        qint64 metaRows = 0; // 1302 rows: merged into the airport's record
        QString faa;
        QVector<Runway> runways;
        QVector<qint64> runwayLines;
        QVector<Frequency> frequencies;
    } p;
    int m_airportCount = 0;
};

void AirportReader::header(const Row &row, int code, const LineReader &reader)
{
    p = Pending();
    p.code = code;
    p.line = reader.lineNumber();
    ++counts().rows;
    if (m_airportCount >= c.m_airports.size()) {
        // More airports than the first reading found: the file changed.
        p.refused = true;
        ++counts().refused;
        c.refuse(reader, Texts::tr("le fichier a changé pendant la conversion"));
        return;
    }
    p.index = m_airportCount++;
    const AirportInfo &a = c.m_airports.at(p.index);
    p.inside = !a.placed || c.m_filter.contains(a.region, a.country, a.lat, a.lon);
    int elevation = 0;
    if (row.count() < 5 || !row.integer(1, &elevation) || std::abs(elevation) > 30000) {
        p.refused = true;
        ++counts().refused;
        c.refuse(reader, Texts::tr("en-tête d'aéroport tronqué ou illisible"));
        return;
    }
    if (!p.inside) {
        ++counts().outside;
        return;
    }
    p.elevation = elevation;
    p.tower = row.field(2) == "1";
    p.name = row.rest(5);
}

// A land runway (row 100) or a water runway (row 101: width, buoys, then
// each end's identifier and position).
void AirportReader::runway(const Row &row, int code, const LineReader &reader)
{
    Runway r;
    const bool water = code == 101;
    bool ok = row.count() >= (water ? 9 : 26) && row.number(1, &r.width) && r.width >= 0 &&
              r.width < 10000;
    if (water)
        r.surface = 13;
    else
        ok = ok && row.integer(2, &r.surface) && row.integer(5, &r.centreLights) &&
             row.integer(6, &r.edgeLights);
    for (int e = 0; ok && e < 2; ++e) {
        RunwayEnd &end = r.ends[e];
        const int base = water ? 3 + 3 * e : 8 + 9 * e;
        end.id = row.text(base);
        ok = row.number(base + 1, &end.lat) && row.number(base + 2, &end.lon) &&
             (water || (row.number(base + 3, &end.displaced) && row.integer(base + 5, &end.markings) &&
                        row.integer(base + 6, &end.approach) &&
                        row.integer(base + 7, &end.touchdown) && row.integer(base + 8, &end.reil)));
        if (ok && !validPosition(end.lat, end.lon)) {
            ++counts().refused;
            c.refuse(reader, Texts::tr("position %1, %2 hors limites")
                                 .arg(row.text(base + 1), row.text(base + 2)));
            return;
        }
        ok = ok && end.displaced >= 0 && end.displaced < 10000;
    }
    if (!ok) {
        ++counts().refused;
        c.refuse(reader, Texts::tr("piste tronquée ou illisible (%1 champ(s))").arg(row.count()));
        return;
    }
    const QString bad = unwritable(r.ends[0].id + r.ends[1].id);
    if (!bad.isEmpty()) {
        ++counts().refused;
        c.refuse(reader, bad);
        return;
    }
    p.runways << r;
    p.runwayLines << reader.lineNumber();
}

void AirportReader::frequency(const Row &row, int code, const LineReader &reader)
{
    Frequency f;
    if (!readFrequency(row, code, &f.type, &f.mhz)) {
        ++counts().refused;
        c.refuse(reader, Texts::tr("fréquence illisible « %1 »").arg(row.text(1)));
        return;
    }
    f.name = row.rest(2);
    const QString bad = unwritable(f.name);
    if (!bad.isEmpty()) {
        ++counts().refused;
        c.refuse(reader, bad);
        return;
    }
    p.frequencies << f;
}

QStringList AirportReader::airportValues(const AirportInfo &a, const QVector<int> &lengths) const
{
    const QString zero = QStringLiteral("0");
    const QString type = QString::number(airportType(p.code));
    const int longest = lengths.isEmpty() ? 0 : *std::max_element(lengths.cbegin(), lengths.cend());
    QStringList apt = {QString::number(tileOf(a.lat, a.lon)),
                       a.key,
                       p.faa,
                       a.ident,
                       p.name,
                       a.country,
                       QString(),
                       QString(),
                       type,
                       arcsec(a.lat),
                       eastArcsec(a.lon),
                       QString::number(p.elevation),
                       zero,
                       zero,
                       a.region,
                       QString(),
                       QString(),
                       QString()};
    for (int i = 0; i < 25; ++i) // aalt .. alte
        apt << zero;
    apt << type << zero << QString::number(p.runways.size()) << QString::number(longest) << zero
        << (p.tower ? QStringLiteral("1") : zero)
        << (c.m_ilsAirports.contains(a.ident) ? QStringLiteral("1") : zero);
    return apt;
}

void AirportReader::writeRunways(const AirportInfo &a, const QVector<int> &lengths)
{
    const QString zero = QStringLiteral("0");
    const QString elevation = QString::number(p.elevation);
    for (int i = 0; i < p.runways.size(); ++i) {
        const Runway &r = p.runways.at(i);
        // The high end is the one with the higher number ("26R" of 08L/26R).
        const int hi = designatorNumber(r.ends[1].id) >= designatorNumber(r.ends[0].id) ? 1 : 0;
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
            rwy << endLights(r, e);
        };
        end(r.ends[hi], r.ends[1 - hi]);
        end(r.ends[1 - hi], r.ends[hi]);
        c.write(Kind::Airports, table(T::RWY), rwy, p.runwayLines.at(i));
    }
}

void AirportReader::writeFrequencies(const AirportInfo &a)
{
    // One record per service: its frequencies in file order, five at most;
    // the rows after the first are merged into it.
    QVector<FrequencyGroup> groups;
    for (const Frequency &f : qAsConst(p.frequencies)) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const FrequencyGroup &g) {
            return g.type == f.type && g.name == f.name &&
                   (g.mhz.size() < 5 || g.mhz.contains(f.mhz));
        });
        if (it == groups.end()) {
            groups.append({f.type, f.name, {}, 0});
            it = groups.end() - 1;
        }
        ++it->rows;
        if (!it->mhz.contains(f.mhz))
            it->mhz << f.mhz;
    }
    const QString tile = QString::number(tileOf(a.lat, a.lon));
    for (const FrequencyGroup &g : qAsConst(groups)) {
        const InstalledRecord *own =
            a.matched ? c.m_installed.claimFrequency(a.key, g.mhz, true) : nullptr;
        const QString key = own ? own->key : c.m_comKeys.give(a.key + QLatin1Char('C'), true, 1);
        QStringList com = {tile, key, a.key, g.name,
                           QString::number(c.m_conventions.frequencyType(g.type))};
        for (double mhz : g.mhz)
            com << fixed(mhz, 3);
        while (com.size() < 10)
            com << QStringLiteral("0.0");
        com << arcsec(a.lat) << eastArcsec(a.lon);
        if (c.write(Kind::Airports, table(T::COM), com, p.line)) {
            counts().merged += g.rows - 1;
            if (own)
                ++c.m_summary.matched[QStringLiteral("GEN COM")];
        } else {
            counts().refused += g.rows - 1;
        }
    }
}

void AirportReader::finish()
{
    if (p.index < 0 || p.refused || !p.inside)
        return;
    const AirportInfo &a = c.m_airports.at(p.index);
    const qint64 rows = 1 + p.metaRows + p.runways.size() + p.frequencies.size();
    QString why;
    if (!a.placed)
        why = Texts::tr("aéroport %1 sans position (ni piste, ni hélistation, ni point de "
                        "référence)")
                  .arg(a.ident);
    else if (a.ident.isEmpty())
        why = Texts::tr("aéroport sans identifiant");
    else if (unwritable(a.key).size())
        why = unwritable(a.key);
    if (!why.isEmpty()) {
        counts().refused += rows;
        c.refuseAt(p.line, why);
        return;
    }
    QVector<int> lengths;
    for (const Runway &r : qAsConst(p.runways))
        lengths << qRound(distanceNm(r.ends[0].lat, r.ends[0].lon, r.ends[1].lat, r.ends[1].lon) *
                          1852.0 * feetPerMetre);
    if (!c.write(Kind::Airports, table(T::APT), airportValues(a, lengths), p.line)) {
        counts().refused += rows - 1;
        return;
    }
    if (a.matched)
        ++c.m_summary.matched[QStringLiteral("GEN APT")];
    if (a.country.isEmpty())
        ++c.m_noCountry;
    counts().merged += p.metaRows;
    writeRunways(a, lengths);
    writeFrequencies(a);
}

bool AirportReader::run()
{
    LineReader reader;
    int version = 0;
    if (!c.openFile(Kind::Airports, &reader, &version))
        return false;
    QByteArray line;
    int code = 0;
    while (c.nextCodedRow(reader, &line, &code, &counts())) {
        int badCode = 0;
        if (code == badRowCode) {
            // An airport whose header is refused: its rows go with it.
            if (rowCode(line, &badCode) && isAirportHeader(badCode)) {
                finish();
                p = Pending();
                p.refused = true;
            }
            continue;
        }
        if (isAirportHeader(code)) {
            finish();
            header(Row(line), code, reader);
            continue;
        }
        ++counts().rows;
        if (p.index < 0 && !p.refused) {
            ++counts().refused;
            c.refuse(reader, Texts::tr("ligne hors d'un aéroport"));
            continue;
        }
        if (p.refused) {
            ++counts().refused; // reported once, with its airport
            continue;
        }
        if (!p.inside) {
            ++counts().outside;
            continue;
        }
        if (code == 100 || code == 101)
            runway(Row(line), code, reader);
        else if (isFrequencyRow(code))
            frequency(Row(line), code, reader);
        else if (code == 1302) {
            const Row row(line);
            if (row.field(1) == "faa_code")
                p.faa = row.text(2);
            ++p.metaRows;
        } else {
            // Rows the tables have no place for (pavement, lights, signs,
            // taxi routes, helipads...) and unknown codes.
            ++counts().skipped;
        }
    }
    finish();
    return c.endPass(reader);
}

bool Conversion::convertAirports()
{
    return AirportReader(*this).run();
}

// ---- First reading -----------------------------------------------------------

namespace {

// What the first reading gathers of one airport.
struct ScannedAirport
{
    double box[4] = {0, 0, 0, 0};
    bool hasBox = false;
    double datum[2] = {std::nan(""), std::nan("")};
    QVector<QPair<int, double>> frequencies; // type 50..56, MHz

    void addPoint(const Row &row, int latField, int lonField)
    {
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
    }
};

} // namespace

// Places a scanned airport, and finds it in the installation: a matched
// airport keeps the installation's key and country, and its frequencies
// tell the installation's frequency codes.
static void placeAirport(AirportInfo &a, const ScannedAirport &s, Installed &installed,
                         Conventions &conventions)
{
    if (validPosition(s.datum[0], s.datum[1])) {
        a.lat = s.datum[0];
        a.lon = s.datum[1];
        a.placed = true;
    } else if (s.hasBox) {
        // The middle of what its runways and helipads cover; across the
        // antimeridian, the middle of the shorter way round.
        a.lat = (s.box[0] + s.box[2]) / 2;
        a.lon = (s.box[1] + s.box[3]) / 2;
        if (s.box[3] - s.box[1] > 180.0)
            a.lon = a.lon > 0 ? a.lon - 180.0 : a.lon + 180.0;
        a.placed = true;
    }
    if (a.region.isEmpty())
        a.region = regionOfIdent(a.ident);
    if (!a.placed)
        return;
    const InstalledRecord *own = installed.claimAirport(a.ident, a.lat, a.lon);
    if (!own)
        return;
    a.matched = true;
    a.key = own->key;
    a.country = own->country;
    conventions.voteAirportKey(own->key, a.ident, own->country);
    for (const auto &f : s.frequencies) {
        const InstalledRecord *com = installed.claimFrequency(own->key, {f.second}, false);
        if (com)
            conventions.voteFrequencyType(f.first, com->type);
    }
}

// First reading of apt.dat: each airport's identifier, position and region,
// its installation record, then the keys of the airports the installation
// does not hold.
bool Conversion::scanAirports()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Airports, &reader, &version))
        return false;
    ScannedAirport scanned;
    AirportInfo *current = nullptr;
    auto finish = [&]() {
        if (current)
            placeAirport(*current, scanned, m_installed, m_conventions);
        current = nullptr;
        scanned = ScannedAirport();
    };
    QByteArray line;
    int code = 0;
    while (nextCodedRow(reader, &line, &code, nullptr)) {
        int badCode = 0;
        if (code == badRowCode) {
            if (rowCode(line, &badCode) && isAirportHeader(badCode)) {
                finish();
                current = nullptr;
            }
            continue;
        }
        if (isAirportHeader(code)) {
            finish();
            AirportInfo a;
            a.ident = Row(line).text(4);
            if (!m_airportIndex.contains(a.ident))
                m_airportIndex.insert(a.ident, m_airports.size());
            m_airports.append(a);
            current = &m_airports.last();
        } else if (!current) {
            continue;
        } else if (code == 100) {
            const Row row(line);
            scanned.addPoint(row, 9, 10);
            scanned.addPoint(row, 18, 19);
        } else if (code == 101) {
            const Row row(line);
            scanned.addPoint(row, 4, 5);
            scanned.addPoint(row, 7, 8);
        } else if (code == 102) {
            scanned.addPoint(Row(line), 2, 3);
        } else if (isFrequencyRow(code)) {
            int type = 0;
            double mhz = 0;
            if (readFrequency(Row(line), code, &type, &mhz))
                scanned.frequencies.append({type, mhz});
        } else if (code == 1302) {
            const Row row(line);
            const QByteArray key = row.field(1);
            double v = 0;
            if (key == "datum_lat" && row.number(2, &v))
                scanned.datum[0] = v;
            else if (key == "datum_lon" && row.number(2, &v))
                scanned.datum[1] = v;
            else if (key == "region_code")
                current->region = row.text(2).toUpper();
        }
    }
    finish();
    if (!endPass(reader))
        return false;
    m_conventions.settle();
    // Countries: the installation's where it holds the airport, else its
    // code of the region, else the nearest airport's.
    for (AirportInfo &a : m_airports) {
        if (!a.matched)
            a.country = m_conventions.countryOf(a.region);
    }
    for (int i = 0; i < m_airports.size(); ++i) {
        const AirportInfo &a = m_airports.at(i);
        if (a.placed && !a.country.isEmpty())
            m_nearest.add(a.lat, a.lon, i);
    }
    for (AirportInfo &a : m_airports) {
        if (a.placed && a.country.isEmpty())
            nearest(a.lat, a.lon, &a.region, &a.country);
    }
    // Keys: the installation's own, then new ones clear of every key taken.
    KeyBook keys;
    m_installed.takeKeys(Installed::Airports, &keys);
    for (AirportInfo &a : m_airports) {
        if (!a.matched)
            a.key = m_conventions.newAirportKey(a.ident, a.country, &keys);
    }
    return true;
}

} // namespace NavData
