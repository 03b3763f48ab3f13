// The checks of single records: numbers, positions and tile keys, runway
// lengths, frequencies and country codes.

#include "dbcheck_p.h"

#include "editortables.h"
#include "exchangeline.h"
#include "geo.h"
#include "sqlnames.h"

#include <cmath>

namespace DbCheckDetail {

namespace {

// One foot is exactly 0.3048 m, so 1000 m comes to about 3280.8 feet.
constexpr double feetPerMetre = 1.0 / 0.3048;

// A row of `table` read with its key first: the statement and how many key
// columns it starts with.
QString selectWithKey(const QStringList &key, const QStringList &columns, const QString &table,
                      const QString &where = QString())
{
    // Putting the key first lets callers read it with keyValuesAt(st, key.size()) and find column
    // i of `columns` at index key.size() + i. A change of order here would shift the index
    // arithmetic of the checks below.
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(columnList(key + columns), quoteIdentifier(table));
    // The condition is appended as it stands, so the caller must already have quoted the
    // identifiers in it.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

QString number(double value)
{
    // Twelve significant digits hide binary rounding noise: a stored 108.1 reads "108.1" and
    // 324000 reads "324000", without trailing zeros.
    return QString::number(value, 'g', 12);
}

} // namespace

// ---- Non-numbers ----------------------------------------------------------------

void checkNumbers(Context &ctx)
{
    // For each exchange table, the columns declared INTEGER or REAL are tested by a single
    // statement. SQL picks the rows with at least one suspect cell, and the loop then finds which
    // cells those are, adding one finding per cell.
    for (const QString &code : ctx.codes()) {
        for (const TarselSchema::ExchangeTable *t : TarselSchema::exchangeTables(code)) {
            QStringList numeric;
            for (int i = 0; i < t->columns.size(); ++i) {
                const QString &type = t->sqlTypes.at(i);
                // The column must be numeric in the schema and also present in the file, since the
                // statement must not name a column the table lacks.
                if ((type == QLatin1String("INTEGER") || type == QLatin1String("REAL")) &&
                    ctx.columns(code, t->table).contains(t->columns.at(i)))
                    numeric << t->columns.at(i);
            }
            // Without numeric columns the condition would be empty, and selectWithKey would then
            // return the whole table.
            if (numeric.isEmpty() || ctx.cancelled())
                continue;
            QStringList where;
            // SQLite columns accept text even when declared numeric, so the stored type of each
            // cell is tested. 'abc' is picked up; NULL and text made of spaces are not, as they
            // count as values not given.
            for (const QString &c : numeric)
                where << QStringLiteral("(typeof(%1) IN ('text', 'blob') AND trim(%1) <> '')")
                             .arg(quoteIdentifier(c));
            const QStringList key = ctx.keyColumns(code, t->table);
            const QStringList place = ctx.positionColumns(code, t->table);
            // The conditions are joined by OR, so a row with three bad cells comes back once and
            // its cells are sorted out in the loop.
            Statement st(ctx.db(code), selectWithKey(key, place + numeric, t->table,
                                                     where.join(QLatin1String(" OR "))));
            if (!ctx.prepared(st))
                continue;
            // Columns run key, position pair if there is one, then the numeric ones: with one key
            // column and a pair, the first numeric column is at index 3.
            const int first = key.size() + place.size();
            const QString reason = DbCheck::tr("%1 : « %2 » n'est pas un nombre");
            while (st.next() && !ctx.stopped()) {
                for (int i = 0; i < numeric.size(); ++i) {
                    // The storage type is read before the value, because SQLite leaves it
                    // undefined once a conversion has been made on the column.
                    const int type = sqlite3_column_type(st.handle(), first + i);
                    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
                        continue;
                    const QVariant v = st.value(first + i);
                    const QString shown = type == SQLITE_BLOB
                                              ? DbCheck::tr("%n octet(s)", nullptr,
                                                            v.toByteArray().size())
                                              : Exchange::quoted(v.toString());
                    // The row may have been selected for another cell, so this one can still be
                    // blank. trimmed() also strips tabs and line breaks, which SQL's trim leaves
                    // in place.
                    if (type == SQLITE_TEXT ? v.toString().trimmed().isEmpty()
                                            : v.toByteArray().isEmpty())
                        continue;
                    // Both arguments go in through one arg() call, so a "%1" inside the faulty
                    // text is shown as it is and not substituted.
                    DbCheck::Finding &f =
                        ctx.add(DbCheck::NotNumber, code, t->table, keyValuesAt(st, key.size()),
                                reason.arg(numeric.at(i), shown));
                    if (!place.isEmpty())
                        placeAt(f, st, key.size(), key.size() + 1);
                }
            }
        }
    }
}

// ---- Positions and tile keys ------------------------------------------------------

namespace {

// A finding for each coordinate of a pair that is out of range.
void reportPosition(Context &ctx, const TarselSchema::EditorTable &e, const QStringList &key,
                     const TarselSchema::PositionColumns &p, double lat, double lon)
{
    // The two axes are tested separately, so a pair wrong on both gives two findings. These carry
    // no position, the coordinates being the very thing in doubt.
    if (!Geo::inRange(Geo::Axis::Latitude, lat))
        ctx.add(DbCheck::Position, e.dbCode, e.code, key,
                DbCheck::tr("%1 = %2 : latitude au-delà de 90°").arg(p.lat, number(lat)));
    if (!Geo::inRange(Geo::Axis::Longitude, lon, true))
        ctx.add(DbCheck::Position, e.dbCode, e.code, key,
                DbCheck::tr("%1 = %2 : longitude hors de 0 à %3")
                    .arg(p.lon, number(lon), number(Geo::fullTurn)));
}

// Reads each record once for two tests: every position pair must be in range, and the tile key
// must be the one the grid gives for the first pair. A wrong key also gets a composed replace line
// where the table can be exchanged.
void checkTablePositions(Context &ctx, const TarselSchema::EditorTable &e)
{
    QStringList columns;
    if (!e.tileKey.isEmpty())
        columns << e.tileKey;
    for (const TarselSchema::PositionColumns &p : e.positions)
        columns << p.lat << p.lon;
    // The table is skipped as a whole when any of these columns is missing, as the statement names
    // them all.
    if (!ctx.hasColumns(e.dbCode, e.code, columns))
        return;
    const QStringList key = ctx.keyColumns(e.dbCode, e.code);
    Statement st(ctx.db(e.dbCode), selectWithKey(key, columns, e.code));
    if (!ctx.prepared(st))
        return;
    const TarselSchema::ExchangeTable *exchange = TarselSchema::findExchangeTable(e.dbCode, e.code);
    // The tile key, when there is one, sits between the key and the pairs. With one key column it
    // is at 1 and the pairs at 2-3 and 4-5; without it the first pair moves to 1-2.
    const int tileAt = e.tileKey.isEmpty() ? -1 : key.size();
    const int firstPair = key.size() + (tileAt >= 0 ? 1 : 0);
    const Geo::TileGrid &grid = Geo::TileGrid::standard();
    const QString tileReason = DbCheck::tr("clé de tuile %1, la position donne %2");
    while (st.next() && !ctx.stopped()) {
        QStringList keyValues;
        bool firstInRange = false;
        double lat0 = 0.0, lon0 = 0.0;
        for (int i = 0; i < e.positions.size(); ++i) {
            double lat = 0.0, lon = 0.0;
            // A pair with a NULL or text coordinate is passed over. If it is the first pair,
            // firstInRange stays false and the tile key is not judged either.
            if (!numberAt(st, firstPair + 2 * i, &lat) || !numberAt(st, firstPair + 2 * i + 1, &lon))
                continue;
            const bool inRange = Geo::inRange(Geo::Axis::Latitude, lat) &&
                                 Geo::inRange(Geo::Axis::Longitude, lon, true);
            // Only the first pair decides the tile key, so its values are kept for after the loop;
            // further pairs are only checked for range.
            if (i == 0) {
                firstInRange = inRange;
                lat0 = lat;
                lon0 = lon;
            }
            if (inRange)
                continue;
            keyValues = keyValuesAt(st, key.size());
            reportPosition(ctx, e, keyValues, e.positions.at(i), lat, lon);
        }
        double tile = 0.0;
        // An out-of-range position would give a meaningless expected key, so such a record is
        // reported for its position alone.
        if (tileAt < 0 || !firstInRange || !numberAt(st, tileAt, &tile))
            continue;
        const int expected = grid.key(lat0, lon0);
        // Compared as doubles so that a key stored as the real 1234.0 matches 1234, while 1234.5
        // is reported and not cut down to a match.
        if (tile == double(expected))
            continue;
        keyValues = keyValuesAt(st, key.size());
        DbCheck::Finding &f = ctx.add(DbCheck::TileKey, e.dbCode, e.code, keyValues,
                                      tileReason.arg(number(tile)).arg(expected));
        f.latitude = lat0;
        f.longitude = lon0;
        // A table with no exchange form keeps its finding, but there is no line that could carry a
        // fix.
        if (exchange == nullptr)
            continue;
        const int column = exchange->columns.indexOf(e.tileKey);
        // The row is the record's pending replace line, shared with the other fixes, so only this
        // cell is changed. The finding becomes fixable only once that line exists.
        if (QVariantList *row = ctx.fixes.row(ctx, *exchange, keyValues)) {
            (*row)[column] = expected;
            f.fixable = true;
        }
    }
}

} // namespace

void checkPositions(Context &ctx)
{
    for (const TarselSchema::EditorTable &e : TarselSchema::editorTables()) {
        // Databases absent from the checked state are skipped, and a cancel stops the remaining
        // tables from being queried.
        if (ctx.db(e.dbCode) != nullptr && !ctx.cancelled())
            checkTablePositions(ctx, e);
    }
}

// ---- Runway lengths ---------------------------------------------------------------

void checkRunways(Context &ctx)
{
    const TarselSchema::EditorTable *rwy = TarselSchema::editorTable(TarselSchema::RWY);
    // The comparison needs exactly two position pairs, one for each end of the runway.
    if (rwy == nullptr || rwy->positions.size() != 2)
        return;
    const QString length = QStringLiteral("rlen");
    const QStringList columns = {length, rwy->positions.at(0).lat, rwy->positions.at(0).lon,
                                 rwy->positions.at(1).lat, rwy->positions.at(1).lon};
    if (ctx.db(rwy->dbCode) == nullptr || !ctx.hasColumns(rwy->dbCode, rwy->code, columns))
        return;
    const QStringList key = ctx.keyColumns(rwy->dbCode, rwy->code);
    Statement st(ctx.db(rwy->dbCode), selectWithKey(key, columns, rwy->code));
    if (!ctx.prepared(st))
        return;
    // The length is at k, the first end at k + 1 and k + 2, the second at k + 3 and k + 4.
    const int k = key.size();
    while (st.next() && !ctx.stopped()) {
        double feet = 0.0, v[4];
        bool numbers = numberAt(st, k, &feet);
        // After a first failure the && stops further reads and leaves entries of v unset. The test
        // below must therefore keep !numbers first, before anything looks at v.
        for (int i = 0; i < 4; ++i)
            numbers = numbers && numberAt(st, k + 1 + i, &v[i]);
        // An end at 0, 0 is an end nobody placed; out of range is told apart.
        if (!numbers || feet <= 0.0 || (v[0] == 0.0 && v[1] == 0.0) ||
            (v[2] == 0.0 && v[3] == 0.0) || !Geo::inRange(Geo::Axis::Latitude, v[0]) ||
            !Geo::inRange(Geo::Axis::Latitude, v[2]))
            continue;
        const double ends = distanceMetres(v[0], v[1], v[2], v[3]) * feetPerMetre;
        // The larger of the two margins applies: the fixed one in feet covers short runways, where
        // a share of the length would be too strict, and the share takes over on long ones.
        const double margin = qMax(feet * DbCheck::runwayMarginShare, DbCheck::runwayMarginFeet);
        // Ends too close and ends too far apart count alike, and a gap equal to the margin is
        // still accepted.
        if (std::fabs(ends - feet) <= margin)
            continue;
        DbCheck::Finding &f =
            ctx.add(DbCheck::RunwayLength, rwy->dbCode, rwy->code, keyValuesAt(st, k),
                    DbCheck::tr("extrémités distantes de %1 pieds pour une longueur de %2 pieds "
                                "(écart admis : %3 pieds)")
                        .arg(qRound(ends))
                        .arg(number(feet))
                        .arg(qRound(margin)));
        // The finding is placed at the runway's first end.
        f.latitude = v[0];
        f.longitude = v[1];
    }
}

// ---- Frequencies ------------------------------------------------------------------

namespace {

// A band of frequencies, in the unit the table stores them in.
struct Band
{
    double low, high; // low <= f < high (high included when `closed`)
    bool closed;
    const char *text; // "108–118 MHz"
    // The upper bound matters where bands meet: 118.0 is outside navBand, which is open, but
    // inside comBand, and 137.0 is still held by comBand, which is closed.
    bool holds(double f) const { return f >= low && (closed ? f <= high : f < high); }
};

// Radio navigation (VOR, localizer, DME paired channels) in MHz, NDB in kHz,
// and the air band of communications in MHz: an ATIS may be broadcast on a
// VOR's frequency, so communications take the whole air band.
const Band navBand{108.0, 118.0, false, "108–118 MHz"};
const Band ndbBand{190.0, 1750.0, true, "190–1750 kHz"};
const Band comBand{108.0, 137.0, true, "108–137 MHz"};

// What the installation says a type's frequencies are: the band that holds
// more than half of its frequencies, or none.
QHash<qint64, const Band *> bandsByType(Context &ctx, const QString &code, const QString &table,
                                        const QString &type, const QString &frequency)
{
    QHash<qint64, QVector<int>> counts; // type -> {nav, ndb, total}
    // The condition drops zeros and NULLs alike. Counted in the total, frequencies not given could
    // cost a type its majority.
    Statement st(ctx.db(code), QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 <> 0")
                                   .arg(quoteIdentifier(type), quoteIdentifier(frequency),
                                        quoteIdentifier(table)));
    while (ctx.prepared(st) && st.next() && !ctx.stopped()) {
        double f = 0.0;
        if (sqlite3_column_type(st.handle(), 0) != SQLITE_INTEGER || !numberAt(st, 1, &f))
            continue;
        QVector<int> &c = counts[st.integer(0)];
        // Sizes a new entry to three zeros; on later rows of the same type it changes nothing.
        c.resize(3);
        c[0] += navBand.holds(f) ? 1 : 0;
        c[1] += ndbBand.holds(f) ? 1 : 0;
        c[2] += 1;
    }
    QHash<qint64, const Band *> bands;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A strict majority in whole numbers: 6 of 10 gives 12 > 10 and a band, 5 of 10 gives
        // none. The two bands do not overlap, so at most one can win and the order of the tests is
        // free. A type without a majority gets no entry.
        if (2 * it.value().at(0) > it.value().at(2))
            bands.insert(it.key(), &navBand);
        else if (2 * it.value().at(1) > it.value().at(2))
            bands.insert(it.key(), &ndbBand);
    }
    return bands;
}

// Every frequency of the table outside the band of its type (`type` empty:
// every frequency in `common`). Frequencies of 0 are frequencies not given.
void checkBands(Context &ctx, const TarselSchema::EditorTable &e, const QString &type,
                const QStringList &frequencies, const Band *common)
{
    // The type comes before the frequencies, and the offsets below rely on that order.
    const QStringList columns = (type.isEmpty() ? QStringList() : QStringList{type}) + frequencies;
    if (ctx.db(e.dbCode) == nullptr || !ctx.hasColumns(e.dbCode, e.code, columns))
        return;
    // The majority is taken on the first frequency column alone, so a caller giving a type must
    // pass at least one column.
    const QHash<qint64, const Band *> bands =
        type.isEmpty() ? QHash<qint64, const Band *>()
                       : bandsByType(ctx, e.dbCode, e.code, type, frequencies.first());
    const QStringList key = ctx.keyColumns(e.dbCode, e.code);
    const QStringList place = ctx.positionColumns(e.dbCode, e.code);
    Statement st(ctx.db(e.dbCode), selectWithKey(key, place + columns, e.code));
    if (!ctx.prepared(st))
        return;
    // With one key column and a position pair, the type is at 3 and the first frequency at 4;
    // without a type the frequencies start at 3.
    const int typeAt = key.size() + place.size();
    const int firstFrequency = typeAt + (type.isEmpty() ? 0 : 1);
    const QString reason =
        type.isEmpty() ? DbCheck::tr("%1 = %2 : hors de la bande %3")
                       : DbCheck::tr("%1 = %2 : hors de la bande %3 des enregistrements de type %4");
    while (st.next() && !ctx.stopped()) {
        const Band *band = common;
        // A type that is not an integer, or that has no majority band, yields nullptr, and the row
        // is skipped because there is nothing to compare it with.
        if (!type.isEmpty())
            band = sqlite3_column_type(st.handle(), typeAt) == SQLITE_INTEGER
                       ? bands.value(st.integer(typeAt))
                       : nullptr;
        if (band == nullptr)
            continue;
        for (int i = 0; i < frequencies.size(); ++i) {
            double f = 0.0;
            if (!numberAt(st, firstFrequency + i, &f) || f == 0.0 || band->holds(f))
                continue;
            // Fills %1 to %3 in one call; in the typed message %4 remains and is filled just
            // below.
            QString text = reason.arg(frequencies.at(i), number(f), QString::fromUtf8(band->text));
            if (!type.isEmpty())
                text = text.arg(st.integer(typeAt));
            DbCheck::Finding &f0 =
                ctx.add(DbCheck::Frequency, e.dbCode, e.code, keyValuesAt(st, key.size()), text);
            if (!place.isEmpty())
                placeAt(f0, st, key.size(), key.size() + 1);
        }
    }
}

} // namespace

void checkFrequencies(Context &ctx)
{
    using namespace TarselSchema;
    // Navaids and ILS components: the band of each type is read from the
    // installation (the units differ: NDB in kHz, the others in MHz).
    checkBands(ctx, *editorTable(NAV), QStringLiteral("ntyp"), {QStringLiteral("nfrq")}, nullptr);
    // The bands are worked out again from this table alone, so a type number may stand for one
    // band here and another in NAV.
    checkBands(ctx, *editorTable(ILS), QStringLiteral("ntyp"), {QStringLiteral("freq")}, nullptr);
    const EditorTable &com = *editorTable(COM);
    // Without a type column, each frequency is held to comBand, and a record with several
    // frequencies outside it gets a finding for each.
    checkBands(ctx, com, QString(), com.mapDetails, &comBand);
}

// ---- Country codes ----------------------------------------------------------------

void checkCountries(Context &ctx)
{
    const QString gen = QStringLiteral("GEN"), cty = QStringLiteral("CTY");
    const QString id = QLatin1String(TarselSchema::countryList[0].code);
    if (ctx.db(gen) == nullptr || !ctx.hasColumns(gen, cty, {id}))
        return;
    QSet<QString> known;
    Statement countries(ctx.db(gen), QStringLiteral("SELECT %1 FROM %2")
                                         .arg(quoteIdentifier(id), quoteIdentifier(cty)));
    while (ctx.prepared(countries) && countries.next())
        known.insert(countries.value(0).toString());
    // With no known code, each non-empty code in the tables would be reported, so the check stops
    // with a note instead.
    if (known.isEmpty()) {
        ctx.note(DbCheck::tr("La table des pays est vide : les codes de pays ne sont pas "
                             "vérifiés."));
        return;
    }
    for (const TarselSchema::EditorTable &e : TarselSchema::editorTables()) {
        if (e.country.isEmpty() || ctx.db(e.dbCode) == nullptr ||
            !ctx.hasColumns(e.dbCode, e.code, {e.country}) || ctx.cancelled())
            continue;
        const QString column = quoteIdentifier(e.country);
        // A first pass over the distinct codes settles whether anything is wrong, so tables whose
        // codes are all known are never read with their keys. With FR and DE known, records FR, FR
        // and XX leave only XX to look for.
        Statement distinct(ctx.db(e.dbCode), QStringLiteral("SELECT DISTINCT %1 FROM %2")
                                                 .arg(column, quoteIdentifier(e.code)));
        QSet<QString> unknown;
        while (ctx.prepared(distinct) && distinct.next()) {
            const QString c = distinct.value(0).toString();
            // An empty or NULL code means no country given and is not reported.
            if (!c.isEmpty() && !known.contains(c))
                unknown.insert(c);
        }
        if (unknown.isEmpty())
            continue;
        const QStringList key = ctx.keyColumns(e.dbCode, e.code);
        const QStringList place = ctx.positionColumns(e.dbCode, e.code);
        Statement st(ctx.db(e.dbCode), selectWithKey(key, place + QStringList{e.country}, e.code));
        const int at = key.size() + place.size();
        const QString reason = DbCheck::tr("pays « %1 » absent de la table %2");
        while (ctx.prepared(st) && st.next() && !ctx.stopped()) {
            const QString c = st.value(at).toString();
            // The code is converted to text just as in the first pass, so it compares equal to its
            // entry in `unknown`.
            if (!unknown.contains(c))
                continue;
            DbCheck::Finding &f = ctx.add(
                DbCheck::Country, e.dbCode, e.code, keyValuesAt(st, key.size()),
                reason.arg(c, cty));
            if (!place.isEmpty())
                placeAt(f, st, key.size(), key.size() + 1);
        }
    }
}

} // namespace DbCheckDetail
