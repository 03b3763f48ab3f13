#ifndef MAPDATA_H
#define MAPDATA_H

// The data behind the editor's map: records reduced to what a drawing needs
// (position, key, label), the Web Mercator projection of a view, the tiles a
// view covers, and an in-memory tile index read from the databases.
//
// Nothing here draws or touches a widget. The index is read on any thread,
// through connections of its own opened read-only on the database files:
// the simulator's tables carry a tile key but no index on it, so the map
// reads each table once, in the background, and files its records by tile.
//
// Positions are degrees here (latitude north positive, longitude in
// -180..180); the databases keep arcseconds with longitudes in 0..1296000.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

namespace Geo {
class TileGrid;
}
class QSqlRecord;
class SearchIndex;
class SearchTable;
struct PreviewResult;

// One record as the map shows it.
struct MapRecord
{
    int table = -1;   // editor table index (TarselSchema::TableIndex)
    QString key;      // the value of the table's map key (EditorTable::mapKey)
    QString label;    // identifier drawn beside the symbol (RWY: high end id)
    QString name;     // long name (tooltip)
    QString airport;  // airport key of a runway, an ILS or a frequency
    QString end2;     // RWY: low end id; ILS: the runway end it serves
    double lat = 0.0; // RWY: high end
    double lon = 0.0;
    double lat2 = 0.0; // RWY: low end
    double lon2 = 0.0;
    double widthFt = 0.0; // RWY width in feet

    // The same record of a table, whatever its position: table and key, and
    // for a runway its high end identifier.
    QString identity() const;
    bool isValid() const { return table >= 0 && !key.isEmpty(); }
};

// One change of a preview: a record added, deleted or moved.
struct MapChange
{
    enum Kind
    {
        Added,
        Deleted,
        Moved
    };
    Kind kind = Added;
    int table = -1;
    QString key;
    double oldLat = 0.0, oldLon = 0.0; // degrees: deleted and moved records
    double newLat = 0.0, newLon = 0.0; // degrees: added and moved records
};

namespace MapGeo {

// Degrees of an arcsecond latitude.
double latitudeDegrees(double arcsec);
// Degrees in -180..180 of an arcsecond longitude (0..1296000 east, or signed).
double longitudeDegrees(double arcsec);

// Web Mercator on a world of side 1: x 0 at 180 W growing east, y 0 at the
// north edge (85.05 N) growing south. Latitudes beyond the edge are clamped.
QPointF project(double latDeg, double lonDeg);
// Inverse of project (x taken modulo 1).
void unproject(const QPointF &world, double *latDeg, double *lonDeg);

// Metres on the ground per unit of world x at a latitude.
double metresPerWorldUnit(double latDeg);
// Great-circle distance in metres.
double distanceMetres(double lat1, double lon1, double lat2, double lon2);

} // namespace MapGeo

// A view of the map: a centre on the world, a scale and a size in pixels.
struct MapViewport
{
    QPointF centre{0.5, 0.5}; // world coordinates
    double scale = 1024.0;    // pixels per world unit (256 << zoom level)
    QSize size{640, 480};

    static constexpr double minScale = 256.0;
    static constexpr double maxScale = 256.0 * (1 << 22);

    QPointF toScreen(const QPointF &world) const;
    QPointF toWorld(const QPointF &screen) const;
    QPointF toScreen(double latDeg, double lonDeg) const
    {
        return toScreen(MapGeo::project(latDeg, lonDeg));
    }
    // Latitude and longitude bounds; west > east when the view crosses
    // 180 degrees, the whole width (-180, 180) when it spans the world.
    void bounds(double *south, double *north, double *west, double *east) const;
    // Metres per pixel at the view's centre.
    double metresPerPixel() const;
    // Scales by factor keeping the world point under `screen` in place.
    void zoomAt(const QPointF &screen, double factor);
    void setScale(double newScale);
};

namespace MapTiles {

// Keys of the tiles that hold the view's bounds, one extra tile on every
// side, through the simulator's grid. Returns false, with no keys, when that is more than
// maxTiles: the caller then draws the whole-world overview.
bool tilesCovering(const Geo::TileGrid &grid, double south, double north, double west, double east,
                   int maxTiles, QVector<int> *keys);

} // namespace MapTiles

// Which table columns a map record is made from, and how.
namespace MapFields {

// Column names read for a table, in the order recordFromValues expects;
// empty for a table the map does not draw.
QStringList columns(int table);
// Builds a record from the values of columns(table), in that order.
MapRecord recordFromValues(int table, const QVector<QVariant> &values);
// Builds a record from a field table: values in the order of the table's
// descriptor list (the rows of the field table). False when the table is
// not one of the map's or the record has no position.
bool recordFromFieldTable(int table, const QStringList &fieldValues, MapRecord *record);

// The changes of a preview the map shows: records added (at their new
// position), deleted (at their old one) and moved (a latitude or longitude
// changed: old and new positions; for a runway, each end that moved). Only
// the map's tables; records without a readable position are left out.
QVector<MapChange> previewChanges(const PreviewResult &preview);

} // namespace MapFields

// Every record of the map's tables, filed by the tile key it carries.
struct MapIndex
{
    // A point of the world overview.
    struct Point
    {
        float x, y; // world coordinates
        quint8 table;
    };

    QHash<int, QVector<MapRecord>> tiles;       // APT, NAV, WPT, ILS, RWY
    QHash<QString, QVector<MapRecord>> runways; // airport key -> its runways
    QHash<QString, QStringList> frequencies;    // airport key -> "NAME 118.700"
    QHash<QString, MapRecord> airports;         // airport key -> airport
    QVector<Point> overview;                    // every point record
    int recordCount = 0;
    // The searchable tables' whole rows, read in the same pass when the
    // reader was asked for them (MapIndexReader::withSearch), else null.
    std::shared_ptr<const SearchIndex> search;

    // Adds a record (a frequency goes to its airport's list).
    void add(const MapRecord &record, int tileKey);
    // The runway end `endId` of an airport: true and its position when found.
    bool runwayEnd(const QString &airport, const QString &endId, double *lat, double *lon) const;
};

// What changed in an editor table since a MapIndex was read: the primary-key
// values (TarselSchema::primaryKey, in order) of the rows written, whether
// rows were deleted, and whether the table has to be read whole (emptied).
struct MapTableChanges
{
    QSet<QStringList> written;
    bool deleted = false;
    bool whole = false;
};

// Reads a MapIndex from the GEN and WPT database files on connections of its
// own (read-only), created and removed on the calling thread.
class MapIndexReader
{
public:
    // An empty path skips that database.
    MapIndexReader(const QString &genPath, const QString &wptPath);

    // Reads everything; stops early (returning nullptr) when cancel becomes
    // true. A table that cannot be read is left out and noted in errors().
    std::shared_ptr<MapIndex> readIndex(const std::atomic_bool *cancel = nullptr);
    // The index `previous` (read with the search) after the changes of
    // `changes` (editor table index -> its changes): only the rows written
    // are read again, by key, and the rows deleted are left out; the map's
    // records are made again from the rows in memory. A table emptied, much
    // changed, with triggers or without rowids is read whole, and everything
    // is read again when `previous` has no search rows. The result is that
    // of readIndex() on the databases as they are now.
    std::shared_ptr<MapIndex> updatedIndex(const MapIndex &previous,
                                           const QHash<int, MapTableChanges> &changes,
                                           const std::atomic_bool *cancel = nullptr);
    QStringList errors() const { return m_errors; }

    // The tile key a runway is filed under (that of its high end), computed
    // with the simulator's grid since runways carry none. Set before readIndex().
    std::function<int(double latDeg, double lonDeg)> runwayTile;
    // Sets runwayTile to the tile of the simulator's grid (null: tile 0).
    void setGrid(const Geo::TileGrid *grid);
    // Also reads every column of the tables into MapIndex::search, in the
    // same pass. Set before readIndex().
    bool withSearch = false;

private:
    bool readTable(const QString &connection, int table, MapIndex *index, SearchIndex *search,
                   const std::atomic_bool *cancel);
    bool searchable(const QString &connection, const QString &tableName);
    bool updateTable(const QString &connection, const SearchTable &old,
                     const MapTableChanges &changes, SearchIndex *search,
                     const std::atomic_bool *cancel);
    // Positions of the map's columns (and the tile key) in a row of a table.
    bool mapColumnsOf(const QSqlRecord &header, int table, QVector<int> *at);
    void addRecord(MapIndex *index, int table, const QVector<QVariant> &values,
                   const QVariant &tileKey);

    QString m_genPath;
    QString m_wptPath;
    QStringList m_errors;
};

#endif // MAPDATA_H
