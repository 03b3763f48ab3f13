// The reader of nav.dat: a first reading that joins each DME to its beacon
// and matches every navaid to the installation's record; a second that
// writes the navaids and the ILS components.

#include "navdataconversion.h"

#include <algorithm>
#include <cmath>

namespace NavData {

// DAFIF navaid type of a kind, and the simulator type the DAFIF converter
// writes for it; TACAN and DME, which it skips, get the codes of their bits
// in the combined types (VORTAC 5 = VOR 1 + TACAN 4, VOR-DME 17 = VOR 1 +
// DME 16, NDB-DME 24 = NDB 8 + DME 16). The installation's own codes replace
// them where it holds such navaids.
const NavType vorType{1, 1, 'V'}, vortacType{2, 5, 'V'}, tacanType{3, 4, 'V'},
    vorDmeType{4, 17, 'V'}, ndbType{5, 8, 'N'}, ndbDmeType{7, 24, 'N'}, dmeType{9, 16, 'V'};

// How far a DME may stand from the beacon it joins, in nautical miles.
constexpr double dmeJoinNm = 1.0;

namespace {

// One nav.dat row.
struct NavRow
{
    int code = 0;
    double lat = 0.0, lon = 0.0, elevation = 0.0, frequency = 0.0, range = 0.0, param = 0.0;
    QString ident, airport, region, runway, name;
    bool ils = false;
    bool placed = false; // lat and lon were read
};

bool isIlsCode(int code)
{
    return code >= 4 && code <= 9;
}

bool isNavaidCode(int code)
{
    return code == 2 || code == 3 || isIlsCode(code) || code == 12 || code == 13;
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
    n->placed = true;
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
    // Each value within what the simulator's fields and the world allow.
    if (std::fabs(n->elevation) > 30000 || n->frequency < 0 || n->frequency > 200000 ||
        n->range < 0 || n->range > 2000 || std::fabs(n->param) > 1e7) {
        *why = Texts::tr("valeur hors limites (altitude %1, fréquence %2, portée %3, %4)")
                   .arg(row.text(3), row.text(4), row.text(5), row.text(6));
        return false;
    }
    return true;
}

bool names(const QString &name, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) {
        return name.contains(QLatin1String(w), Qt::CaseInsensitive);
    });
}

// A DME row whose name says it belongs to an NDB ("... NDB-DME").
bool namesNdb(const QString &name)
{
    return names(name, {"NDB-DME", "NDB/DME", "NDBDME"});
}

bool namesTacan(const QString &name)
{
    return names(name, {"TACAN", "VORTAC"});
}

// A VOR, NDB or DME row of the first reading.
struct ScannedNavaid
{
    qint64 line;
    NavRow row;
    int partner = -1; // the joined DME of a beacon, the beacon of a DME
};

// The ILS component letter and default type of a row code.
void ilsComponent(int code, QChar *letter, int *ntyp)
{
    switch (code) {
    case 4:
    case 5:
        *letter = QLatin1Char('L');
        *ntyp = 32;
        return;
    case 6:
        *letter = QLatin1Char('G');
        *ntyp = 128;
        return;
    case 7:
        *letter = QLatin1Char('O');
        *ntyp = 2048;
        return;
    case 8:
        *letter = QLatin1Char('M');
        *ntyp = 1024;
        return;
    case 9:
        *letter = QLatin1Char('I');
        *ntyp = 512;
        return;
    default:
        *letter = QLatin1Char('D');
        *ntyp = 16;
    }
}

} // namespace

// Each DME joins at most one beacon and each beacon at most one DME: the
// same identifier, the kind the DME's row names (an NDB for "NDB-DME",
// else the VOR on the paired frequency), the nearest within dmeJoinNm,
// nearest pairs first.
static void joinDmes(QVector<ScannedNavaid> &rows)
{
    QHash<QString, QVector<int>> beacons;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).row.code == 2 || rows.at(i).row.code == 3)
            beacons[rows.at(i).row.ident] << i;
    }
    struct Pair
    {
        double distance;
        int dme;
        int beacon;
    };
    QVector<Pair> pairs;
    for (int i = 0; i < rows.size(); ++i) {
        const NavRow &d = rows.at(i).row;
        if (d.code != 12 && d.code != 13)
            continue;
        const bool ndb = namesNdb(d.name);
        for (int b : beacons.value(d.ident)) {
            const NavRow &v = rows.at(b).row;
            if (ndb ? v.code != 2 : (v.code != 3 || qRound(v.frequency) != qRound(d.frequency)))
                continue;
            const double distance = distanceNm(d.lat, d.lon, v.lat, v.lon);
            if (distance <= dmeJoinNm)
                pairs.append({distance, i, b});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair &a, const Pair &b) { return a.distance < b.distance; });
    for (const Pair &p : qAsConst(pairs)) {
        if (rows.at(p.dme).partner < 0 && rows.at(p.beacon).partner < 0) {
            rows[p.dme].partner = p.beacon;
            rows[p.beacon].partner = p.dme;
        }
    }
}

// The kind of a beacon or DME of its own once the DMEs are joined.
static NavType navTypeOf(const QVector<ScannedNavaid> &rows, const ScannedNavaid &s)
{
    const NavRow &n = s.row;
    const NavRow *dme = s.partner >= 0 ? &rows.at(s.partner).row : nullptr;
    if (n.code == 2)
        return dme ? ndbDmeType : ndbType;
    if (n.code == 3) {
        if (!dme)
            return vorType;
        return namesTacan(dme->name) || names(n.name, {"VORTAC"}) ? vortacType : vorDmeType;
    }
    return namesTacan(n.name) ? tacanType : dmeType;
}

// First reading of nav.dat: which airports have an ILS; the VOR, NDB and
// DME rows, the DMEs joined to their beacons, each navaid matched to the
// installation's record and given its key, in file order.
bool Conversion::scanNavaids()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Navaids, &reader, &version))
        return false;
    QVector<ScannedNavaid> rows;
    QByteArray line;
    int code = 0;
    while (nextCodedRow(reader, &line, &code, nullptr)) {
        if (code != 2 && code != 3 && code != 4 && code != 5 && code != 12 && code != 13)
            continue;
        NavRow n;
        QString why;
        if (!readNavRow(Row(line), version, &n, &why) || (!n.ils && n.ident.isEmpty()))
            continue;
        if (n.code == 4 || n.code == 5)
            m_ilsAirports.insert(n.airport);
        else if (!n.ils)
            rows.append({reader.lineNumber(), n, -1});
    }
    if (!endPass(reader))
        return false;
    joinDmes(rows);
    for (const ScannedNavaid &s : qAsConst(rows)) {
        NavDecision d;
        const NavRow &n = s.row;
        if ((n.code == 12 || n.code == 13) && s.partner >= 0) {
            d.joined = true;
            m_navDecisions.insert(s.line, d);
            continue;
        }
        d.type = navTypeOf(rows, s);
        d.region = n.region;
        d.country = m_conventions.countryOf(d.region);
        if (d.region.isEmpty())
            nearest(n.lat, n.lon, &d.region, &d.country);
        const InstalledRecord *own =
            m_installed.claimNavaid(n.ident, d.type.kind == 'N', n.lat, n.lon);
        if (own) {
            d.matched = true;
            d.key = own->key;
            d.country = own->country;
            m_conventions.voteNavaidType(d.type.dafif, own->type);
        } else {
            d.key = m_navKeys.give(d.country + QString::number(d.type.dafif) + n.ident, true);
        }
        m_navDecisions.insert(s.line, d);
        Point p;
        p.lat = n.lat;
        p.lon = n.lon;
        p.region = d.region;
        p.country = d.country;
        p.key = d.key;
        p.kind = d.type.kind;
        p.dafif = d.type.dafif;
        p.ntyp = d.type.ntyp;
        keepPoint(n.ident, p);
    }
    m_conventions.settle();
    // The installation's type codes, now that they are known.
    for (QVector<Point> &points : m_points) {
        for (Point &p : points)
            p.ntyp = m_conventions.navaidType(p.dafif, p.ntyp);
    }
    return true;
}

// An ILS component: the airport's key (the installation's where it holds
// the airport), the installation's record of that runway end at that place.
static QStringList ilsValues(const NavRow &n, const QString &airport, const QString &key,
                             int ntyp)
{
    // A glide slope's angle, in hundredths of a degree, is written before the
    // thousands of its bearing: 300085.388 is 3.00 degrees.
    const double angle = n.code == 6 ? std::floor(n.param / 1000.0) / 100.0 : 0.0;
    return {QString::number(tileOf(n.lat, n.lon)),
            key,
            airport,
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
}

static QStringList navValues(const NavRow &n, const NavDecision &d, int ntyp)
{
    // NDB frequencies are in kHz, the others in hundredths of MHz.
    const double mhz = d.type.kind == 'N' ? n.frequency : n.frequency / 100.0;
    return {QString::number(tileOf(n.lat, n.lon)),
            d.key,
            n.ident,
            n.name,
            fixed(mhz, 3),
            QStringLiteral("0.0"),
            n.code == 3 ? fixed(n.param, 1) : QStringLiteral("0.0"),
            d.country,
            QString(),
            QString::number(ntyp),
            QStringLiteral("0"),
            QStringLiteral("0"),
            arcsec(n.lat),
            eastArcsec(n.lon),
            QString::number(qRound(n.elevation)),
            QStringLiteral("0.0"),
            fixed(n.range, 1)};
}

bool Conversion::convertNavaids()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Navaids, &reader, &version))
        return false;
    Counts &c = counts(Kind::Navaids);
    QByteArray line;
    int code = 0;
    while (nextCodedRow(reader, &line, &code, &c)) {
        if (code == badRowCode)
            continue; // counted and reported
        ++c.rows;
        if (!isNavaidCode(code)) {
            ++c.skipped; // 14 to 16 (approach path points) and unknown codes
            continue;
        }
        NavRow n;
        QString why;
        const bool read = readNavRow(Row(line), version, &n, &why);
        QString region = n.region;
        QString country = m_conventions.countryOf(region);
        QString airport;
        if (n.ils) {
            airport = airportKey(n.airport);
            const int a = m_airportIndex.value(n.airport, -1);
            if (region.isEmpty() && a >= 0) {
                region = m_airports.at(a).region;
                country = m_airports.at(a).country;
            }
        }
        const NavDecision d = m_navDecisions.value(reader.lineNumber());
        if (read && !n.ils) {
            region = d.region;
            country = d.country;
        }
        if (n.placed && region.isEmpty() && country.isEmpty())
            nearest(n.lat, n.lon, &region, &country);
        // Keys over every row whatever the area, the same for every area.
        const InstalledRecord *ownIls = nullptr;
        QString ilsKey;
        QChar letter;
        int ilsType = 0;
        if (read && n.ils) {
            ilsComponent(n.code, &letter, &ilsType);
            ownIls = m_installed.claimIls(airport, n.runway, n.lat, n.lon);
            ilsKey = ownIls ? ownIls->key : m_ilsKeys.give(airport + letter, true, 1);
        }
        // Rows outside the area are not the user's concern, readable or not.
        if (n.placed && !m_filter.contains(region, country, n.lat, n.lon)) {
            if (read && !n.ils && d.joined)
                ++c.joined;
            else
                ++c.outside;
            continue;
        }
        if (!read || (!n.ils && n.ident.isEmpty())) {
            ++c.refused;
            refuse(reader, read ? Texts::tr("balise sans identifiant") : why);
            continue;
        }
        if (n.ils) {
            if (write(Kind::Navaids, table(T::ILS), ilsValues(n, airport, ilsKey, ilsType),
                      reader.lineNumber()) &&
                ownIls)
                ++m_summary.matched[QStringLiteral("GEN ILS")];
            continue;
        }
        if (!m_navDecisions.contains(reader.lineNumber())) {
            ++c.refused;
            refuse(reader, Texts::tr("le fichier a changé pendant la conversion"));
            continue;
        }
        if (d.joined) {
            ++c.joined; // the DME of a VOR-DME, VORTAC or NDB-DME
            continue;
        }
        if (d.country.isEmpty())
            ++m_noCountry;
        const int ntyp = m_conventions.navaidType(d.type.dafif, d.type.ntyp);
        if (write(Kind::Navaids, table(T::NAV), navValues(n, d, ntyp), reader.lineNumber()) &&
            d.matched)
            ++m_summary.matched[QStringLiteral("GEN NAV")];
    }
    return endPass(reader);
}

} // namespace NavData
