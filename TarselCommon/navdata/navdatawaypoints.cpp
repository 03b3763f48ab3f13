// The readers of fix.dat and awy.dat: fixes matched to the installation's
// waypoints, and airway segments linked to the navaids and fixes they join.

#include "navdataconversion.h"

#include <cmath>

namespace NavData {

// How far from awy.dat's position an airway end may find the navaid or fix
// of its identifier, in nautical miles; farther, the end keeps awy.dat's
// position and no key.
constexpr double airwayLinkNm = 0.5;

// Makes one pass over fix.dat. Each usable row becomes a point for the airways to link to and,
// when the filter takes it, a WPT record. A row that cannot be used is counted as refused,
// reported with its reason and skipped, so one bad row does not end the pass. False comes back at
// once when openFile fails; otherwise endPass gives the result.
bool Conversion::convertFixes()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Fixes, &reader, &version))
        return false;
    Counts &c = counts(Kind::Fixes);
    // From 1101 on, a row must have five fields, because area and region follow the identifier as
    // fields 3 and 4. Older rows need only latitude, longitude and identifier.
    const bool newer = version >= 1101;
    QByteArray line;
    while (nextFieldRow(reader, &line, &c)) {
        ++c.rows;
        const Row row(line);
        if (row.count() < (newer ? 5 : 3)) {
            ++c.refused;
            refuse(reader, Texts::tr("ligne tronquée : %1 champ(s)").arg(row.count()));
            continue;
        }
        double lat = 0, lon = 0;
        if (!row.number(0, &lat) || !row.number(1, &lon) || !validPosition(lat, lon)) {
            ++c.refused;
            refuse(reader, Texts::tr("position %1, %2 illisible ou hors limites")
                               .arg(row.text(0), row.text(1)));
            continue;
        }
        const QString ident = row.text(2);
        const QString area = newer ? row.text(3) : QString();
        QString region = newer ? row.text(4) : QString();
        QString country = m_conventions.countryOf(region);
        // The older rows have no region, so region and country both come from the position. A
        // newer row keeps its own region, and its country is looked up from that.
        if (region.isEmpty())
            nearest(lat, lon, &region, &country);
        // The claim is made before the filter is asked, so a fix outside the filter also takes its
        // installed waypoint. A matched fix uses the installed country and key; the others get a
        // key built from identifier and country, which is why the country must be settled first.
        const InstalledRecord *own = m_installed.claimFix(ident, lat, lon);
        if (own)
            country = own->country;
        const QString key = own ? own->key : m_fixKeys.give(ident + country, false);
        Point p;
        p.lat = lat;
        p.lon = lon;
        p.region = region;
        p.country = country;
        p.key = key;
        // Kept before the filter test, because an airway with one end inside the filter is still
        // written and its other end may be a fix outside.
        keepPoint(ident, p);
        if (!m_filter.contains(region, country, lat, lon)) {
            ++c.outside;
            continue;
        }
        // Names are read from field 6 onwards, blanks included, and only from 1200 on. A row that
        // stops before field 6 gives an empty text, and the identifier then serves as the name.
        QString name = version >= 1200 ? row.rest(6) : QString();
        if (name.isEmpty())
            name = ident;
        // An area other than ENRT makes the record "4" instead of "3". The older rows have an
        // empty area and so stay "3".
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
        if (country.isEmpty())
            ++m_noCountry;
        // A match enters the summary only when its record was really written; a failed write or a
        // new fix adds nothing.
        if (write(Kind::Fixes, table(T::WPT), wpt, reader.lineNumber()) && own)
            ++m_summary.matched[QStringLiteral("WPT WPT")];
    }
    return endPass(reader);
}

// The ends of an airway row: the navaid or fix each names. The newer rows
// name its region and kind; the older give its position, and the end is
// the record of that identifier nearest to it within airwayLinkNm.
static bool airwayEnds(const Row &row, bool newer, const QHash<QString, QVector<Point>> &points,
                       Point ends[2], bool linked[2], QString *why)
{
    for (int e = 0; e < 2; ++e) {
        // Each end takes three fields, so end 0 starts at field 0 and end 1 at field 3. Identifier
        // comes first, then region and type in newer rows, or latitude and longitude in older
        // ones.
        const int base = 3 * e;
        const QString ident = row.text(base);
        if (ident.isEmpty()) {
            *why = Texts::tr("point sans identifiant");
            return false;
        }
        const QVector<Point> candidates = points.value(ident);
        if (newer) {
            const QString region = row.text(base + 1);
            int type = 0;
            row.integer(base + 2, &type);
            // Type 2 looks for kind N and type 3 for V. Everything else looks for F, including an
            // unreadable type, since integer() then leaves the 0 set above.
            const char kind = type == 2 ? 'N' : type == 3 ? 'V' : 'F';
            auto it = std::find_if(candidates.cbegin(), candidates.cend(), [&](const Point &p) {
                return p.region == region && p.kind == kind;
            });
            // A newer row has no position to fall back on, so an end that is not found refuses the
            // whole row. In an older row the same end would merely stay unlinked.
            if (it == candidates.cend()) {
                *why = Texts::tr("point %1 (%2) absent des points et balises convertis")
                           .arg(ident, region);
                return false;
            }
            ends[e] = *it;
            linked[e] = true;
            continue;
        }
        double lat = 0, lon = 0;
        if (!row.number(base + 1, &lat) || !row.number(base + 2, &lon) ||
            !validPosition(lat, lon)) {
            *why = Texts::tr("position %1, %2 illisible ou hors limites")
                       .arg(row.text(base + 1), row.text(base + 2));
            return false;
        }
        const Point *best = nullptr;
        double bestDistance = airwayLinkNm;
        for (const Point &p : candidates) {
            const double d = distanceNm(lat, lon, p.lat, p.lon);
            // The first candidate may lie exactly at the limit, but a later one must be strictly
            // nearer. With candidates at 0.5, 0.3 and 0.3 miles, the first is taken, the second
            // replaces it and the third loses the tie.
            if (d <= bestDistance && (!best || d < bestDistance)) {
                best = &p;
                bestDistance = d;
            }
        }
        linked[e] = best;
        if (best) {
            ends[e] = *best;
        } else {
            // Only the position is set here; convertAirways fills in region and country for ends
            // left unlinked.
            ends[e].lat = lat;
            ends[e].lon = lon;
        }
    }
    return true;
}

// Turns each row of awy.dat into one ATSROUTE record per airway it names. The ends are looked up
// in m_points, so the points must be there before this pass: without them newer rows are refused
// and older ones lose their links.
bool Conversion::convertAirways()
{
    LineReader reader;
    int version = 0;
    if (!openFile(Kind::Airways, &reader, &version))
        return false;
    Counts &c = counts(Kind::Airways);
    const bool newer = version >= 1100;
    // Newer rows have the direction in field 6, which moves the level to field 7. Low and high
    // altitude follow the level and the names come after them, hence the minimum of 11 fields
    // against 10.
    const int levelField = newer ? 7 : 6;
    QHash<QString, int> segments; // route name -> segments so far
    QByteArray line;
    while (nextFieldRow(reader, &line, &c)) {
        const Row row(line);
        // The airway names are the rest of the row, blanks inside kept
        // ("MT E-MT W-N4"); a row counts once per airway it names.
        const QStringList names =
            row.rest(levelField + 3).split(QLatin1Char('-'), Qt::SkipEmptyParts);
        // A row naming "A-B" counts as two, both in rows and in refused or outside, so the totals
        // stay comparable. The minimum of 1 lets a truncated row without names still be counted.
        const qint64 memberships = std::max(1, int(names.size()));
        c.rows += memberships;
        if (row.count() < (newer ? 11 : 10)) {
            c.refused += memberships;
            refuse(reader, Texts::tr("ligne tronquée : %1 champ(s)").arg(row.count()));
            continue;
        }
        Point ends[2];
        bool linked[2] = {false, false};
        QString why;
        if (!airwayEnds(row, newer, m_points, ends, linked, &why)) {
            c.refused += memberships;
            refuse(reader, why);
            continue;
        }
        // The filter below needs a region and a country for both ends, and an unlinked end has
        // only its position so far.
        for (int e = 0; e < 2; ++e) {
            if (!linked[e])
                nearest(ends[e].lat, ends[e].lon, &ends[e].region, &ends[e].country);
        }
        // The older rows have no direction: every airway goes both ways.
        const QByteArray direction = newer ? row.field(6) : QByteArray("N");
        int level = 0, low = 0, high = 0;
        // Altitudes are in hundreds and are multiplied by 100 when written, so 180 becomes 18000
        // and the limit of 2000 stands for 200000. The level must be a number but has no range
        // check.
        if (!row.integer(levelField, &level) || !row.integer(levelField + 1, &low) ||
            !row.integer(levelField + 2, &high) || low < 0 || high < 0 || low > 2000 ||
            high > 2000) {
            c.refused += memberships;
            refuse(reader, Texts::tr("niveau ou altitudes illisibles"));
            continue;
        }
        // One end inside is enough, so an airway crossing the filter's edge keeps its crossing
        // segment.
        const bool inside =
            m_filter.contains(ends[0].region, ends[0].country, ends[0].lat, ends[0].lon) ||
            m_filter.contains(ends[1].region, ends[1].country, ends[1].lat, ends[1].lon);
        const double distance = distanceNm(ends[0].lat, ends[0].lon, ends[1].lat, ends[1].lon);
        const double inbound = course(ends[0].lat, ends[0].lon, ends[1].lat, ends[1].lon);
        const double outbound = course(ends[1].lat, ends[1].lon, ends[0].lat, ends[0].lon);
        // Counted once per row, however many airways share the segment.
        if (inside)
            m_summary.unlinkedEnds += int(!linked[0]) + int(!linked[1]);
        for (const QString &name : names) {
            // The number advances before the filter is applied, so segments keep the same numbers
            // whatever the filter. If the second of three segments is outside, the records written
            // have 10 and 30.
            const int seq = 10 * ++segments[name];
            if (!inside) {
                ++c.outside;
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
            // The identifier is taken from the row and not from the point, since an unlinked end
            // has no record to name it.
            for (int e = 0; e < 2; ++e)
                ats << ends[e].key << QString::number(ends[e].ntyp) << row.text(3 * e)
                    << ends[e].country;
            ats << fixed(distance, 1) << fixed(inbound, 1) << fixed(outbound, 1)
                << QString::number(low * 100) << QString::number(high * 100) << arcsec(ends[0].lat)
                << eastArcsec(ends[0].lon) << arcsec(ends[1].lat) << eastArcsec(ends[1].lon);
            write(Kind::Airways, QStringLiteral("RTE"), QStringLiteral("ATSROUTE"), ats,
                  reader.lineNumber());
        }
    }
    return endPass(reader);
}

} // namespace NavData
