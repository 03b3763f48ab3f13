/*
 * Turns rows of the navigation databases into map records and files them in a MapIndex by tile,
 * airport and table, beside the projection, viewport and tile arithmetic that drawing them needs.
 * Database rows, editor field tables and exchange previews are all read through the column order
 * of EditorTable::mapColumns, which MapSlots splits into parts. MapIndexReader::readIndex opens
 * each database once, scans its tables and passes each row through addRecord to MapIndex::add,
 * keeping whole rows for the search on the way. updatedIndex patches a copy of those rows after a
 * run and rebuilds the map's records from memory, going back to readIndex when it cannot follow
 * the changes. A cancelled read returns null, so a partly filled index does not reach the caller.
 */
#include "mapdata.h"

#include "editortables.h"
#include "geo.h"
#include "exchangepreview.h"
#include "searchindex.h"
#include "sqlnames.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degToRad = pi / 180.0;
constexpr double earthRadius = 6378137.0; // metres, the sphere of Web Mercator
// The latitude at which project() gives y = 0 in the north and y = 1 in the south, which makes the
// projected world a unit square.
constexpr double maxMercatorLat = 85.0511287798;

// Column width of the tile grid, in degrees.
constexpr double tileColumnDegrees = 1.40625;
// 256 columns of 1.40625 degrees make the full 360; the two constants must change together.
constexpr int tileColumns = 256;

// A number read from the database as a number, or from text; anything
// unreadable (or not finite) is 0.
double numericValue(const QVariant &value)
{
    bool ok = false;
    double result;
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        result = value.toDouble(&ok);
        break;
    default:
        // Types not listed above go through their text, so a padded " 3600 " still reads as 3600,
        // while empty text leaves ok false and gives 0.
        result = value.toString().trimmed().toDouble(&ok);
        break;
    }
    return ok && std::isfinite(result) ? result : 0.0;
}

// Keys and airport links are both trimmed here, so a padded airport link in one table still finds
// the same hash entry as the unpadded one in another.
QString textValue(const QVariant &value)
{
    return value.toString().trimmed();
}

// Where the parts of a record lie in the values read for the map (in the
// order of EditorTable::mapColumns): the key at 0, then the labels, the
// positions, the airport link and the details.
struct MapSlots
{
    int labels = 1;
    int positions = 0;
    int airport = -1; // -1: no airport; 0: the key itself
    int details = 0;
};

// Walks the parts in column order. With two labels, two positions and an airport link of its own,
// the labels are at 1 and 2, the positions at 3 to 6, the airport at 7 and the details from 8. The
// link takes the first slot after the positions and pushes the details on by one; a link that is
// the key itself takes no slot, as the key is already at 0.
MapSlots mapSlots(const TarselSchema::EditorTable &t)
{
    MapSlots at;
    at.positions = at.labels + t.labels.size();
    at.details = at.positions + 2 * t.positions.size();
    if (t.airportLink == t.mapKey)
        at.airport = 0;
    else if (!t.airportLink.isEmpty())
        at.airport = at.details++;
    return at;
}

} // namespace

// Gives "table|key", with the label added where several records of a table may share a key, since
// those would otherwise have the same identity.
QString MapRecord::identity() const
{
    QString id = QString::number(table) + QLatin1Char('|') + key;
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    if (t != nullptr && t->mapKeyShared())
        id += QLatin1Char('|') + label;
    return id;
}

// ---- Projection ------------------------------------------------------------

double MapGeo::latitudeDegrees(double arcsec)
{
    return arcsec / 3600.0;
}

// Brings the angle into the range above -180 up to and including 180. For example 972000
// arcseconds are 270 degrees and become -90, and -180 becomes 180, so the date line has a single
// value.
double MapGeo::longitudeDegrees(double arcsec)
{
    double deg = std::fmod(arcsec / 3600.0, 360.0);
    if (deg > 180.0)
        deg -= 360.0;
    else if (deg <= -180.0)
        deg += 360.0;
    return deg;
}

// Web Mercator onto a unit square: x runs east from 0 at -180 degrees, y runs south from 0, and
// latitude 0, longitude 0 lands on (0.5, 0.5). The latitude is clamped because the logarithm grows
// without bound towards the poles.
QPointF MapGeo::project(double latDeg, double lonDeg)
{
    const double lat = std::clamp(latDeg, -maxMercatorLat, maxMercatorLat) * degToRad;
    const double x = (lonDeg + 180.0) / 360.0;
    const double y = 0.5 - std::log(std::tan(pi / 4.0 + lat / 2.0)) / (2.0 * pi);
    return {x, y};
}

// The inverse of project(). x is wrapped first, since toWorld() can return values below 0 or above
// 1 near the date line: 1.05 becomes 0.05, which is -162 degrees. y is not limited here.
void MapGeo::unproject(const QPointF &world, double *latDeg, double *lonDeg)
{
    double x = std::fmod(world.x(), 1.0);
    if (x < 0.0)
        x += 1.0;
    *lonDeg = x * 360.0 - 180.0;
    const double n = pi * (1.0 - 2.0 * world.y());
    *latDeg = std::atan(std::sinh(n)) / degToRad;
}

// One world unit is the whole circle of latitude: about 40075 km at the equator and half of that
// at 60 degrees, because Mercator stretches by the inverse of the cosine.
double MapGeo::metresPerWorldUnit(double latDeg)
{
    return 2.0 * pi * earthRadius * std::cos(latDeg * degToRad);
}

// Great-circle distance by the haversine formula, which stays accurate for points close together.
// The longitude difference needs no wrapping, since its half enters as a squared sine. One degree
// along the equator gives about 111.3 km.
double MapGeo::distanceMetres(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * degToRad, p2 = lat2 * degToRad;
    const double dp = p2 - p1, dl = (lon2 - lon1) * degToRad;
    const double a = std::sin(dp / 2) * std::sin(dp / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * earthRadius * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}

// ---- Viewport --------------------------------------------------------------

QPointF MapViewport::toScreen(const QPointF &world) const
{
    // The world wraps east-west: a point is drawn on the copy of the world
    // nearest the centre.
    double dx = world.x() - centre.x();
    // With the centre at x = 0.95 and a point at 0.05, dx is -0.9 and becomes 0.1, so the point is
    // drawn just right of the centre instead of nearly a world away on the left.
    if (dx > 0.5)
        dx -= 1.0;
    else if (dx < -0.5)
        dx += 1.0;
    return {dx * scale + size.width() / 2.0,
            (world.y() - centre.y()) * scale + size.height() / 2.0};
}

// x is left unwrapped, so that differences between two results stay true across the date line;
// bounds() and zoomAt() rely on this, and unproject() wraps it when a longitude is wanted.
QPointF MapViewport::toWorld(const QPointF &screen) const
{
    return {centre.x() + (screen.x() - size.width() / 2.0) / scale,
            centre.y() + (screen.y() - size.height() / 2.0) / scale};
}

// When the view crosses the date line, west comes out greater than east: edges at x = 0.95 and
// 1.05 give west 162 and east -162. tilesCovering() understands such a pair.
void MapViewport::bounds(double *south, double *north, double *west, double *east) const
{
    const QPointF topLeft = toWorld(QPointF(0, 0));
    const QPointF bottomRight = toWorld(QPointF(size.width(), size.height()));
    double lon;
    // Screen y grows southwards, so the top edge gives north. Clamping y to the square keeps the
    // result within the Mercator limits when the view reaches past the top or bottom of the world.
    MapGeo::unproject(QPointF(0.0, std::max(topLeft.y(), 0.0)), north, &lon);
    MapGeo::unproject(QPointF(0.0, std::min(bottomRight.y(), 1.0)), south, &lon);
    // A view at least one world wide has to be caught before unprojecting, because wrapping would
    // turn its two edges into an arbitrary, possibly very narrow, pair of longitudes.
    if (bottomRight.x() - topLeft.x() >= 1.0) {
        *west = -180.0;
        *east = 180.0;
        return;
    }
    double lat;
    MapGeo::unproject(topLeft, &lat, west);
    MapGeo::unproject(bottomRight, &lat, east);
}

double MapViewport::metresPerPixel() const
{
    double lat, lon;
    MapGeo::unproject(centre, &lat, &lon);
    return MapGeo::metresPerWorldUnit(lat) / scale;
}

// Keeps the world point under the given screen position in place: it is taken before and after the
// change of scale, and the centre moves by the difference. setScale() may limit the factor, so the
// second point must be computed from the scale really set.
void MapViewport::zoomAt(const QPointF &screen, double factor)
{
    const QPointF before = toWorld(screen);
    setScale(scale * factor);
    const QPointF after = toWorld(screen);
    centre += before - after;
}

// Every change of scale made here is kept within minScale and maxScale, which also keeps the
// divisions by scale in toWorld() away from zero. The centre's x stays free, as the world wraps
// only east-west.
void MapViewport::setScale(double newScale)
{
    scale = std::clamp(newScale, minScale, maxScale);
    centre.setY(std::clamp(centre.y(), 0.0, 1.0));
}

// ---- Tiles -----------------------------------------------------------------

bool MapTiles::tilesCovering(const Geo::TileGrid &grid, double south, double north, double west,
                             double east, int maxTiles, QVector<int> *keys)
{
    keys->clear();
    // Rows grow with the latitude, from 0 at the south pole to 255 at the north.
    const int rowLow = std::max(0, grid.row(south * 3600.0) - 1);
    // One extra row on each side covers records whose symbols reach in from a neighbouring tile;
    // the limits stop the margin from leaving the grid at the poles.
    const int rowHigh = std::min(255, grid.row(north * 3600.0) + 1);

    // Columns count eastwards from longitude 0, so -90 degrees is 270 and falls in column 192. The
    // final modulo covers a tiny negative longitude that rounds up to exactly 360 and would give
    // column 256.
    auto column = [](double lonDeg) {
        double east0 = std::fmod(lonDeg, 360.0);
        if (east0 < 0.0)
            east0 += 360.0;
        return static_cast<int>(east0 / tileColumnDegrees) % tileColumns;
    };
    int colFirst = column(west) - 1;
    int colCount;
    // A view of nearly the whole circle takes each column once. Without this case, west = -180 and
    // east = 180 would still work, but the start would depend on the western edge.
    if (east - west >= 360.0 - tileColumnDegrees) {
        colFirst = 0;
        colCount = tileColumns;
    } else {
        const double span = east >= west ? east - west : east + 360.0 - west;
        // The division rounds down, so a span can touch up to two columns more than its quotient,
        // and the third is the western margin. West 162 and east -162 span 36 degrees: 25 + 3 = 28
        // columns. The minimum keeps a column from being listed twice.
        colCount = std::min(tileColumns, static_cast<int>(span / tileColumnDegrees) + 3);
    }

    const qint64 count = static_cast<qint64>(colCount) * (rowHigh - rowLow + 1);
    // Too many tiles returns false with keys empty, before anything is reserved; the caller then
    // has to show the area without tiles.
    if (count > maxTiles)
        return false;
    keys->reserve(static_cast<int>(count));
    for (int i = 0; i < colCount; ++i) {
        // colFirst can be -1 when the view starts in column 0, and C++ keeps the sign of a
        // remainder, so 256 is added before the second modulo: -1 becomes 255.
        const int col = ((colFirst + i) % tileColumns + tileColumns) % tileColumns;
        for (int row = rowLow; row <= rowHigh; ++row)
            keys->append(col * 65536 + row);
    }
    return true;
}

// ---- Records ---------------------------------------------------------------

QStringList MapFields::columns(int table)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    return t != nullptr ? t->mapColumns() : QStringList();
}

// Expects the values in the order of MapFields::columns(table). An unknown table or too few values
// returns the record before its table is set, which recordFromFieldTable() tests for. Positions
// arrive in arcseconds and are stored in degrees.
MapRecord MapFields::recordFromValues(int table, const QVector<QVariant> &v)
{
    MapRecord r;
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    if (t == nullptr || v.size() < t->mapColumns().size())
        return r;
    const MapSlots at = mapSlots(*t);
    r.table = table;
    auto lat = [&v](int i) { return MapGeo::latitudeDegrees(numericValue(v.at(i))); };
    auto lon = [&v](int i) { return MapGeo::longitudeDegrees(numericValue(v.at(i))); };
    r.key = textValue(v.at(0));
    r.label = textValue(v.at(at.labels));
    r.lat = lat(at.positions);
    r.lon = lon(at.positions + 1);
    if (at.airport >= 0)
        r.airport = textValue(v.at(at.airport));
    if (t->positions.size() > 1) {
        // Two ends, each with its identifier: the name joins them.
        r.end2 = textValue(v.at(at.labels + 1));
        r.lat2 = lat(at.positions + 2);
        r.lon2 = lon(at.positions + 3);
        r.name = r.label + QLatin1Char('/') + r.end2;
    } else if (t->labels.size() > 1) {
        r.name = textValue(v.at(at.labels + 1));
    }
    switch (table) {
    case TarselSchema::ILS: // the runway end it serves
        r.end2 = textValue(v.at(at.details));
        break;
    case TarselSchema::RWY:
        r.widthFt = numericValue(v.at(at.details));
        break;
    // The name becomes the label followed by the frequencies above zero with three decimals: "TWR"
    // with 118.1, an empty field and 121.9 gives "TWR 118.100 121.900". Empty and unreadable
    // fields read as 0 and drop out.
    case TarselSchema::COM: {
        QStringList frequencies;
        for (int i = at.details; i < v.size() && i < at.details + t->mapDetails.size(); ++i) {
            const double f = numericValue(v.at(i));
            if (f > 0.0)
                frequencies.append(QString::number(f, 'f', 3));
        }
        r.name = (r.label + QLatin1Char(' ') + frequencies.join(QLatin1Char(' '))).trimmed();
        break;
    }
    default:
        break;
    }
    return r;
}

bool MapFields::recordFromFieldTable(int table, const QStringList &fieldValues, MapRecord *record)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    if (t == nullptr)
        return false;
    const DescriptorList *list = t->descriptors;
    const QStringList codes = t->mapColumns();
    QVector<QVariant> values;
    values.reserve(codes.size());
    for (const QString &code : codes) {
        const int pos = list->indexOf(code);
        // A column that is absent or past the end of the fields becomes an empty string, so that
        // the later values keep their slots and the list has the length recordFromValues() asks
        // for.
        values.append(pos >= 0 && pos < fieldValues.size() ? fieldValues.at(pos) : QString());
    }
    MapRecord r = recordFromValues(table, values);
    // A blank form has no position yet: nothing to show.
    const bool placed = r.lat != 0.0 || r.lon != 0.0 || r.lat2 != 0.0 || r.lon2 != 0.0;
    // Unreadable coordinates count as 0, so a form with only such text is blank as well. *record
    // is left as it was when the result is false.
    if (r.table < 0 || !placed)
        return false;
    *record = r;
    return true;
}

namespace {

// Where a map table's values are in a preview's records (they follow the
// table's descriptor list, as a field table's do).
struct PreviewLayout
{
    int table = -1;    // editor table index, -1: not a table of the map
    QStringList codes; // MapFields::columns(table)
    QVector<int> at;   // their positions in the values
    MapSlots parts;    // where the parts of a record are in codes
    // The latitude and longitude codes of the position, then (runways) of
    // the low end.
    QVector<QPair<int, int>> ends; // indexes into codes
};

// A table that is not on the map gives a layout with table -1 and no ends, so callers must test
// table before they use ends. For a table whose positions start at slot 3, ends holds (3, 4) and,
// for a second end, (5, 6).
PreviewLayout previewLayout(const QString &name)
{
    PreviewLayout layout;
    const int dot = name.indexOf(QLatin1Char('.'));
    const TarselSchema::ExchangeTable *t =
        TarselSchema::findExchangeTable(name.left(dot), name.mid(dot + 1));
    const TarselSchema::EditorTable *editor =
        t != nullptr ? TarselSchema::editorTableOf(t->descriptors) : nullptr;
    if (editor == nullptr)
        return layout;
    layout.table = editor->index;
    layout.codes = editor->mapColumns();
    for (const QString &code : qAsConst(layout.codes))
        layout.at << editor->columnOf(code);
    layout.parts = mapSlots(*editor);
    for (int end = 0; end < editor->positions.size(); ++end)
        layout.ends << qMakePair(layout.parts.positions + 2 * end,
                                 layout.parts.positions + 2 * end + 1);
    return layout;
}

// Two steps: code is an index into layout.codes and must be a valid one; layout.at turns it into
// the place among the record's values, which may be missing and then gives an empty string.
QString valueAt(const PreviewLayout &layout, const QStringList &values, int code)
{
    const int pos = layout.at.at(code);
    return pos >= 0 && pos < values.size() ? values.at(pos) : QString();
}

// A position in arcseconds, read from the values of a record: false when
// either is missing or not a number, or the latitude is beyond a pole.
bool readPosition(const PreviewLayout &layout, const QStringList &values, QPair<int, int> end,
                  double *lat, double *lon)
{
    bool latOk = false, lonOk = false;
    const double a = valueAt(layout, values, end.first).trimmed().toDouble(&latOk);
    const double o = valueAt(layout, values, end.second).trimmed().toDouble(&lonOk);
    // Unlike numericValue(), unreadable text is refused here rather than read as 0, since that
    // would put a mark at latitude 0, longitude 0. The limit is 324000 arcseconds; longitudes are
    // not limited because longitudeDegrees() wraps them.
    if (!latOk || !lonOk || !std::isfinite(a) || !std::isfinite(o) || std::fabs(a) > 90 * 3600.0)
        return false;
    *lat = MapGeo::latitudeDegrees(a);
    *lon = MapGeo::longitudeDegrees(o);
    return true;
}

// The text drawn beside a change: the record's key; for a runway its
// airport and both end identifiers, or the one end (0 high, 1 low) moved.
QString changeLabel(const PreviewLayout &layout, const QStringList &values, const QString &key,
                    int end)
{
    // Tables with one position use the key. For a runway of airport ABCD with ends 07 and 25 the
    // result is "ABCD 07/25", or "ABCD 25" when end is 1.
    if (layout.ends.size() < 2)
        return key;
    const int labels = layout.parts.labels;
    const QString airport = valueAt(layout, values, layout.parts.airport) + QLatin1Char(' ');
    if (end < 0)
        return airport + valueAt(layout, values, labels) + QLatin1Char('/') +
               valueAt(layout, values, labels + 1);
    return airport + valueAt(layout, values, labels + end);
}

} // namespace

QVector<MapChange> MapFields::previewChanges(const PreviewResult &preview)
{
    QVector<MapChange> changes;
    QHash<QString, PreviewLayout> layouts; // "DB.TABLE" -> its layout
    // Layouts are worked out once per table name, including those of tables outside the map. The
    // reference points into the hash, so a caller finishes with one layout before it asks for the
    // next.
    auto layoutOf = [&layouts](const QString &name) -> const PreviewLayout & {
        auto it = layouts.constFind(name);
        if (it == layouts.constEnd())
            it = layouts.insert(name, previewLayout(name));
        return it.value();
    };

    // Added and deleted records: one mark at the record's position.
    auto mark = [&](const PreviewResult::Record &r, MapChange::Kind kind) {
        const PreviewLayout &layout = layoutOf(r.table);
        double lat, lon;
        // The table is tested first because ends is empty for a table outside the map. A runway is
        // marked at its first end only.
        if (layout.table < 0 || !readPosition(layout, r.values, layout.ends.first(), &lat, &lon))
            return;
        MapChange c;
        c.kind = kind;
        c.table = layout.table;
        c.key = changeLabel(layout, r.values, r.key, -1);
        if (kind == MapChange::Added) {
            c.newLat = lat;
            c.newLon = lon;
        } else {
            c.oldLat = lat;
            c.oldLon = lon;
        }
        changes.append(c);
    };
    for (const PreviewResult::Record &r : preview.deleted)
        mark(r, MapChange::Deleted);
    for (const PreviewResult::Record &r : preview.added)
        mark(r, MapChange::Added);

    // Changed records whose position changed: the old values are the new
    // ones with the changed fields put back.
    for (const PreviewResult::ChangedRecord &r : preview.changed) {
        const PreviewLayout &layout = layoutOf(r.table);
        if (layout.table < 0)
            continue;
        // One flag per end, so that a runway of which one threshold moved gives one change, and
        // one of which both moved gives two. Records with no changed coordinate are left out
        // below.
        QVector<bool> moved(layout.ends.size(), false);
        for (const PreviewResult::FieldChange &f : r.fields) {
            for (int end = 0; end < layout.ends.size(); ++end) {
                const QPair<int, int> &e = layout.ends.at(end);
                if (f.column == layout.codes.at(e.first) || f.column == layout.codes.at(e.second))
                    moved[end] = true;
            }
        }
        if (!moved.contains(true))
            continue;
        // Starts from the new values, so a coordinate that did not change is still there to pair
        // with the one that did: if only the latitude changed, the old position takes its
        // longitude from the new record. Columns outside the map are not put back, as nothing here
        // reads them.
        QStringList old = r.values;
        for (const PreviewResult::FieldChange &f : r.fields) {
            const int code = layout.codes.indexOf(f.column);
            const int pos = code >= 0 ? layout.at.at(code) : -1;
            if (pos >= 0 && pos < old.size())
                old[pos] = f.oldValue;
        }
        for (int end = 0; end < layout.ends.size(); ++end) {
            MapChange c;
            c.kind = MapChange::Moved;
            c.table = layout.table;
            // An end is skipped when either its old or its new position cannot be read, since a
            // move needs both points.
            if (!moved.at(end) ||
                !readPosition(layout, old, layout.ends.at(end), &c.oldLat, &c.oldLon) ||
                !readPosition(layout, r.values, layout.ends.at(end), &c.newLat, &c.newLon))
                continue;
            c.key = changeLabel(layout, r.values, r.key, layout.ends.size() > 1 ? end : -1);
            changes.append(c);
        }
    }
    return changes;
}

// ---- Index -----------------------------------------------------------------

void MapIndex::add(const MapRecord &record, int tileKey)
{
    // Frequencies have no place of their own on the map: they are kept as text under their airport
    // and return before the tiles, the overview and recordCount. Runways are filed twice, by
    // airport for runwayEnd() and by tile, but stay out of the overview.
    switch (record.table) {
    case TarselSchema::COM:
        frequencies[record.airport].append(record.name);
        return;
    case TarselSchema::RWY:
        runways[record.airport].append(record);
        break;
    case TarselSchema::APT:
        airports.insert(record.key, record);
        break;
    default:
        break;
    }
    tiles[tileKey].append(record);
    if (record.table != TarselSchema::RWY) {
        const QPointF w = MapGeo::project(record.lat, record.lon);
        overview.append({static_cast<float>(w.x()), static_cast<float>(w.y()),
                         static_cast<quint8>(record.table)});
    }
    ++recordCount;
}

// Matches the identifier against both ends of each runway of the airport and gives the position of
// the end that matched first. *lat and *lon are left untouched when the result is false.
bool MapIndex::runwayEnd(const QString &airport, const QString &endId, double *lat,
                         double *lon) const
{
    const auto it = runways.constFind(airport);
    if (it == runways.constEnd())
        return false;
    for (const MapRecord &r : *it) {
        if (r.label == endId) {
            *lat = r.lat;
            *lon = r.lon;
            return true;
        }
        if (r.end2 == endId) {
            *lat = r.lat2;
            *lon = r.lon2;
            return true;
        }
    }
    return false;
}

namespace {

// The tables in the order a read files their records: runways before ILS,
// so an ILS finds its runway; frequencies last.
const int readOrder[] = {TarselSchema::APT, TarselSchema::RWY, TarselSchema::ILS,
                         TarselSchema::NAV, TarselSchema::COM, TarselSchema::WPT};

} // namespace

MapIndexReader::MapIndexReader(const QString &genPath, const QString &wptPath)
    : m_genPath(genPath), m_wptPath(wptPath)
{
}

void MapIndexReader::setGrid(const Geo::TileGrid *grid)
{
    // The grid is captured as a bare pointer and has to outlive the reads made with it. Without a
    // grid the runways go to tile 0.
    runwayTile = [grid](double lat, double lon) {
        if (grid == nullptr)
            return 0;
        // The grid counts longitude from 0 to 360 degrees in arcseconds, so -90 degrees is passed
        // as 270 * 3600 = 972000.
        return grid->key(lat * 3600.0, (lon < 0.0 ? lon + 360.0 : lon) * 3600.0);
    };
}

// Returns null only when cancelled. A database that does not open or a table that cannot be read
// is noted in m_errors and the rest is still read, so a returned index may lack tables.
std::shared_ptr<MapIndex> MapIndexReader::readIndex(const std::atomic_bool *cancel)
{
    auto index = std::make_shared<MapIndex>();
    std::shared_ptr<SearchIndex> search;
    if (withSearch)
        search = std::make_shared<SearchIndex>();
    m_errors.clear();
    // Connection names unique to this reader, so that several readers (and
    // the editor's own connections) never meet in Qt's registry.
    const QString base = QStringLiteral("map-%1-").arg(reinterpret_cast<quintptr>(this), 0, 16);
    bool cancelled = false;
    struct Source
    {
        QString path;
        QString code;
        QVector<int> tables;
    };
    // Each table is read from the file of its database: the paths given are
    // those of the airports' and of the waypoints' databases.
    const QHash<QString, QString> paths = {
        {TarselSchema::editorTable(TarselSchema::APT)->dbCode, m_genPath},
        {TarselSchema::editorTable(TarselSchema::WPT)->dbCode, m_wptPath}};
    QVector<Source> sources;
    for (int table : readOrder) {
        // Groups the tables by database so that each file is opened once; within a database they
        // keep the order of readOrder.
        const QString &code = TarselSchema::editorTable(table)->dbCode;
        auto source = std::find_if(sources.begin(), sources.end(),
                                   [&code](const Source &s) { return s.code == code; });
        if (source == sources.end())
            source = sources.insert(sources.end(), Source{paths.value(code), code, {}});
        source->tables.append(table);
    }
    for (const Source &source : sources) {
        if (source.path.isEmpty() || cancelled)
            continue;
        const QString name = base + source.code;
        {
            // The inner block ends the life of db before removeDatabase(): Qt requires that no
            // QSqlDatabase or query still uses a connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(source.path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open()) {
                m_errors.append(source.path + QLatin1String(": ") + db.lastError().text());
            } else {
                for (int table : source.tables) {
                    if (!readTable(name, table, index.get(), search.get(), cancel)) {
                        // readTable() returns false both for an error and for a cancel; the flag
                        // tells them apart, and after an error the next table is read.
                        if (cancel != nullptr && cancel->load()) {
                            cancelled = true;
                            break;
                        }
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (cancelled)
        return nullptr;
    index->search = search;
    return index;
}

// Reads one table into the index and, when search is given, its whole rows into the search. A
// false result can leave some records already in the index, so after a cancel the caller has to
// drop it.
bool MapIndexReader::readTable(const QString &connection, int table, MapIndex *index,
                               SearchIndex *search, const std::atomic_bool *cancel)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    if (t == nullptr)
        return false;
    const QStringList codes = t->mapColumns();
    QStringList quoted;
    for (const QString &code : codes)
        quoted.append(quoteIdentifier(code));
    // The tile column goes last, after the map's own columns, so its position is found at
    // at[codes.size()].
    const bool hasTile = !t->tileKey.isEmpty();
    if (hasTile)
        quoted.append(quoteIdentifier(t->tileKey));
    const QString &tableName = t->code;
    if (cancel != nullptr && cancel->load())
        return false;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    // With the search, one pass reads whole rows ("SELECT *" as the searches
    // do, so in the same order) and the map takes its columns from them. The
    // rowids let a later update replace only the rows that changed.
    if (search != nullptr && !searchable(connection, tableName))
        search = nullptr;
    const QString from = QStringLiteral(" FROM ") + quoteIdentifier(tableName);
    int rowidField = -1;
    bool ok;
    if (search != nullptr) {
        ok = query.exec(QStringLiteral("SELECT *, _rowid_") + from);
        // The rowid was selected after the table's columns, so it is the last field: with 10
        // columns the record has 11 fields and rowidField is 10. It stays -1 when the second query
        // had to be used.
        if (ok)
            rowidField = query.record().count() - 1;
        else // a table without rowids
            ok = query.exec(QStringLiteral("SELECT *") + from);
    } else {
        ok = query.exec(QStringLiteral("SELECT ") + quoted.join(QLatin1Char(',')) + from);
    }
    if (!ok) {
        m_errors.append(tableName + QLatin1String(": ") + query.lastError().text());
        return false;
    }
    // For the narrow query the columns come back in the order asked for, so the positions are
    // simply 0, 1, 2 and so on; for whole rows mapColumnsOf() replaces them.
    QVector<int> at; // position of each map column (and the tile) in a row
    for (int i = 0; i < quoted.size(); ++i)
        at.append(i);
    std::unique_ptr<SearchTable> rows;
    if (search != nullptr) {
        QSqlRecord header = query.record();
        // The search must see the table's own columns only. Since the rowid is last, removing it
        // does not shift the positions looked up next.
        if (rowidField >= 0)
            header.remove(rowidField);
        if (!mapColumnsOf(header, table, &at))
            return false;
        rows = std::make_unique<SearchTable>(table, header);
    }
    QVector<QVariant> values(codes.size());
    int count = 0;
    while (query.next()) {
        // The flag is looked at every 1024 rows, which keeps the cost per row small and still ends
        // a cancelled scan soon.
        if (cancel != nullptr && (++count & 1023) == 0 && cancel->load())
            return false;
        for (int i = 0; i < codes.size(); ++i)
            values[i] = query.value(at.at(i));
        addRecord(index, table, values, hasTile ? query.value(at.at(codes.size())) : QVariant());
        if (rows)
            rows->addRow(query, rowidField);
    }
    if (rows) {
        // The rows are handed over only after the whole scan, so a cancelled one does not replace
        // the table the search already has.
        rows->finish();
        search->setTable(std::move(*rows));
    }
    return true;
}

// Finds the map's columns, and the tile column last, in the header of whole rows. If one is
// missing the names go to m_errors and the result is false; *at then contains -1 and must not be
// used.
bool MapIndexReader::mapColumnsOf(const QSqlRecord &header, int table, QVector<int> *at)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    QStringList codes = t->mapColumns();
    if (!t->tileKey.isEmpty())
        codes.append(t->tileKey);
    at->clear();
    QStringList missing;
    for (const QString &code : qAsConst(codes)) {
        at->append(header.indexOf(code));
        if (at->last() < 0)
            missing.append(code);
    }
    if (missing.isEmpty())
        return true;
    m_errors.append(t->code + QLatin1String(": no such column: ") +
                    missing.join(QLatin1String(", ")));
    return false;
}

void MapIndexReader::addRecord(MapIndex *index, int table, const QVector<QVariant> &values,
                               const QVariant &tileKey)
{
    const MapRecord record = MapFields::recordFromValues(table, values);
    int tile = 0;
    // An invalid tileKey means the table has no tile column; the tile is then worked out from the
    // record's first position, or stays 0 when setGrid() was not called.
    if (tileKey.isValid())
        tile = tileKey.toInt();
    else if (runwayTile)
        tile = runwayTile(record.lat, record.lon);
    index->add(record, tile);
}

std::shared_ptr<MapIndex> MapIndexReader::updatedIndex(const MapIndex &previous,
                                                       const QHash<int, MapTableChanges> &changes,
                                                       const std::atomic_bool *cancel)
{
    const SearchIndex *old = previous.search.get();
    // The map's records are rebuilt from the rows in memory, so every table of readOrder must be
    // there, not just the changed ones. If one is missing, everything is read again.
    bool patchable = withSearch && old != nullptr;
    for (int table : readOrder)
        patchable = patchable && old->has(table);
    if (!patchable)
        return readIndex(cancel);
    m_errors.clear();

    auto search = std::make_shared<SearchIndex>(*old); // the tables that did not change are shared
    const QString base = QStringLiteral("map-%1-").arg(reinterpret_cast<quintptr>(this), 0, 16);
    bool failed = false;
    for (auto it = changes.cbegin(); it != changes.cend() && !failed; ++it) {
        const TarselSchema::EditorTable *t = TarselSchema::editorTable(it.key());
        if (t == nullptr)
            continue;
        const QString path = t->dbCode == TarselSchema::editorTable(TarselSchema::WPT)->dbCode
                                 ? m_wptPath
                                 : m_genPath;
        const QString name = base + t->dbCode;
        {
            // Several changed tables can belong to one database, so the connection is kept between
            // the turns of the loop and reused; both are closed and removed after it.
            QSqlDatabase db = QSqlDatabase::contains(name)
                                  ? QSqlDatabase::database(name, false)
                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            if (!db.isOpen()) {
                db.setDatabaseName(path);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                db.open();
            }
            // The old rows come from the previous index and the new ones go into the copy, so an
            // index that others still share is not altered.
            if (!db.isOpen() || !updateTable(name, *old->table(it.key()), it.value(), search.get(),
                                             cancel))
                failed = true;
        }
    }
    for (const QString &code : {TarselSchema::editorTable(TarselSchema::APT)->dbCode,
                                TarselSchema::editorTable(TarselSchema::WPT)->dbCode}) {
        if (QSqlDatabase::contains(base + code)) {
            QSqlDatabase::database(base + code, false).close();
            QSqlDatabase::removeDatabase(base + code);
        }
    }
    // The cancel is tested before failed, because a cancelled updateTable() also sets failed and
    // would otherwise start a full read.
    if (cancel != nullptr && cancel->load())
        return nullptr;
    if (failed)
        return readIndex(cancel); // a table the update could not follow: everything again

    // The map's records, from the rows in memory, in the order of a read.
    auto index = std::make_shared<MapIndex>();
    // All tables are filed again, unchanged ones too, since the new MapIndex starts empty. This
    // works on memory alone, with the connections already closed.
    for (int table : readOrder) {
        const SearchTable &rows = *search->table(table);
        QVector<int> at;
        if (!mapColumnsOf(rows.header(), table, &at))
            return readIndex(cancel);
        const bool hasTile = !TarselSchema::editorTable(table)->tileKey.isEmpty();
        const int codes = at.size() - (hasTile ? 1 : 0);
        QVector<QVariant> values(codes);
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (cancel != nullptr && (row & 1023) == 0 && cancel->load())
                return nullptr;
            const QVector<QVariant> all = rows.values(row);
            for (int i = 0; i < codes; ++i)
                values[i] = all.at(at.at(i));
            addRecord(index.get(), table, values, hasTile ? all.at(at.last()) : QVariant());
        }
    }
    index->search = search;
    return index;
}

// Builds the table anew from three sources: rows read again by key, unchanged rows copied from
// old, and single lookups by rowid. Whatever it cannot follow ends in readWhole(); false means
// that this failed as well or that the read was cancelled.
bool MapIndexReader::updateTable(const QString &connection, const SearchTable &old,
                                 const MapTableChanges &changes, SearchIndex *search,
                                 const std::atomic_bool *cancel)
{
    const int table = old.table();
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    const QString from = QStringLiteral(" FROM ") + quoteIdentifier(t->code);
    auto readWhole = [&] {
        MapIndex unused; // the map's records are made from the rows afterwards
        return readTable(connection, table, &unused, search, cancel);
    };
    // Read whole: a table emptied, or of which a large part changed (one
    // scan costs less than that many lookups), or whose rows other rows'
    // writes may change (triggers).
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                             "tbl_name = ?"));
    q.addBindValue(t->code);
    // If the trigger query itself fails, the table is treated as having triggers, which leads to
    // the slower but complete read.
    const bool triggers = !q.exec() || !q.next() || q.value(0).toInt() > 0;
    // For 1000 old rows the limit is 1000 / 4 + 100 = 350 written keys; the 351st makes it a full
    // scan. The 100 keeps small tables from being scanned whole after a handful of writes.
    if (!old.hasRowids() || changes.whole || triggers ||
        changes.written.size() > old.rowCount() / 4 + 100)
        return readWhole();

    // The rows there are now, in the order of a scan.
    QVector<qint64> rowids;
    rowids.reserve(old.rowCount() + changes.written.size());
    // (In rowid order: a covering index of the key would give them otherwise.)
    if (!q.exec(QStringLiteral("SELECT _rowid_") + from + QLatin1String(" ORDER BY _rowid_")))
        return readWhole();
    while (q.next()) {
        rowids.append(q.value(0).toLongLong());
        // The rowids must rise strictly, as the rows are rebuilt in this order and each is looked
        // up by its rowid; anything else falls back to the full read.
        if (rowids.size() > 1 && rowids.last() <= rowids.at(rowids.size() - 2))
            return readWhole();
    }
    if (cancel != nullptr && cancel->load())
        return false;

    // The rows written, read again by their primary key; a row that took the
    // rowid of a deleted one is among them, since only the run wrote.
    QHash<qint64, QVector<QVariant>> fresh;
    // The header holds the table's columns without the rowid, so in "SELECT *, _rowid_" the field
    // at index fields is the rowid: with 10 columns, values 0 to 9 and the rowid at 10.
    const int fields = old.header().count();
    auto take = [&](QSqlQuery &query) {
        while (query.next()) {
            QVector<QVariant> values(fields);
            for (int i = 0; i < fields; ++i)
                values[i] = query.value(i);
            fresh.insert(query.value(fields).toLongLong(), values);
        }
    };
    const QStringList key = TarselSchema::primaryKey(t->dbCode, t->code);
    if (!changes.written.isEmpty()) {
        if (key.isEmpty())
            return readWhole();
        QStringList where;
        for (const QString &column : key)
            where << quoteIdentifier(column) + QLatin1String(" = ?");
        QSqlQuery byKey(db);
        byKey.setForwardOnly(true);
        if (!byKey.prepare(QStringLiteral("SELECT *, _rowid_") + from + QLatin1String(" WHERE ") +
                           where.join(QLatin1String(" AND "))))
            return readWhole();
        int n = 0;
        for (const QStringList &values : changes.written) {
            if (cancel != nullptr && (++n & 255) == 0 && cancel->load())
                return false;
            // Each written entry must hold one value per primary key column, in the order of that
            // key, because they are bound by position. A key that no longer exists returns no row
            // and adds nothing to fresh.
            if (values.size() != key.size())
                return readWhole();
            for (int i = 0; i < values.size(); ++i)
                byKey.bindValue(i, values.at(i));
            if (!byKey.exec())
                return readWhole();
            take(byKey);
        }
    }
    QSqlQuery byRowid(db);
    byRowid.setForwardOnly(true);
    byRowid.prepare(QStringLiteral("SELECT *, _rowid_") + from + QLatin1String(" WHERE _rowid_ = ?"));

    SearchTable rows(table, old.header());
    for (qint64 rowid : qAsConst(rowids)) {
        // Rows read again go before the old ones, because old may hold outdated values under the
        // same rowid. Deleted rows vanish by themselves, as their rowid is not in the list.
        auto it = fresh.constFind(rowid);
        if (it != fresh.constEnd()) {
            rows.addRow(it.value(), rowid);
            continue;
        }
        const int row = old.rowOfRowid(rowid);
        if (row >= 0) {
            rows.addRowOf(old, row);
            continue;
        }
        // Written otherwise than by a replace line of the run: read it.
        byRowid.bindValue(0, rowid);
        if (!byRowid.exec())
            return readWhole();
        take(byRowid);
        // The lookup is repeated because take() inserted into the hash. If the row is still not
        // found, the table no longer agrees with the list of rowids and is read whole.
        it = fresh.constFind(rowid);
        if (it == fresh.constEnd())
            return readWhole();
        rows.addRow(it.value(), rowid);
    }
    rows.finish();
    search->setTable(std::move(rows));
    return true;
}

// When this is false, readTable() still reads the table for the map but keeps no rows for the
// search; updatedIndex() then finds the table missing and reads everything. A query that fails
// counts as not searchable.
bool MapIndexReader::searchable(const QString &connection, const QString &tableName)
{
    // A collation of its own on a column or an index (NOCASE) would let
    // SQLite answer a LIKE in another order than a scan's: SQL answers then.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE tbl_name = ? "
                                 "AND sql LIKE '%COLLATE%'"));
    query.addBindValue(tableName);
    if (!query.exec() || !query.next())
        return false;
    if (query.value(0).toInt() == 0)
        return true;
    m_errors.append(tableName + QLatin1String(": searched with SQL (collation)"));
    return false;
}
