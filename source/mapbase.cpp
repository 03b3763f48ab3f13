/*
 * Decodes the packed land and border lines into world coordinates and paints them under a
 * viewport. fromFile() projects each point once, stores a bounding box with each line and derives
 * the coast from the land rings as it reads them. world() keeps a single decoded copy for the
 * whole program. paint() then only shifts and scales the stored points, repeating the world
 * sideways where the view runs past its edge.
 */
#include "mapbase.h"

#include "mapdata.h"

#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

const QColor MapBase::waterColour(221, 232, 240);
const QColor MapBase::landColour(246, 243, 234);
const QColor MapBase::coastColour(150, 170, 185);
const QColor MapBase::borderColour(190, 180, 165);

namespace {

// A stored longitude of 1234567 is 123.4567 degrees.
constexpr double unit = 1e-4; // degrees per stored step

// A stretch along the map's frame (the antimeridian, the south pole), where
// land is cut, not coast.
bool onFrame(double lonA, double latA, double lonB, double latB)
{
    // The exact comparison works because equal stored integers give equal doubles. From (180, -85)
    // to (180, -90) is on the frame; the run along the pole from 180 to -180 is caught by the
    // latitude test below.
    if (std::abs(lonA) > 179.99 && std::abs(lonB) > 179.99 && lonA == lonB)
        return true;
    return latA < -89.99 && latB < -89.99;
}

} // namespace

// Layout read: a four-byte tag, then the land section and the border section. Each holds a count
// of lines, and each line a count of points followed by longitude and latitude as 32-bit integers.
// Any failure gives an empty base.
MapBase MapBase::fromFile(const QString &path)
{
    MapBase base;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != "TNE1")
        return base;
    QDataStream in(&file);
    // QDataStream reads big-endian unless told otherwise.
    in.setByteOrder(QDataStream::LittleEndian);
    auto line = [](const QVector<QPointF> &points) {
        Line l;
        l.points = points;
        l.box = QPolygonF(points).boundingRect();
        return l;
    };
    for (QVector<Line> *section : {&base.m_land, &base.m_borders}) {
        quint32 lines = 0;
        in >> lines;
        // Testing the status here and in the point loop stops a cut-off file at its first failed
        // read, whatever count it announced.
        for (quint32 i = 0; i < lines && in.status() == QDataStream::Ok; ++i) {
            quint32 n = 0;
            in >> n;
            QVector<QPointF> points;
            QVector<QPointF> coast;
            double lastLon = 0, lastLat = 0;
            for (quint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
                qint32 lon = 0, lat = 0;
                in >> lon >> lat;
                const double lonDeg = lon * unit, latDeg = lat * unit;
                // Latitude goes first here, although the file stores longitude first.
                const QPointF world = MapGeo::project(latDeg, lonDeg);
                points.append(world);
                if (section == &base.m_land) {
                    // A frame stretch ends the current coast run and the point starts a new one.
                    // For a ring A, B, C, D with B to C on the frame, the coast gets A-B and C-D,
                    // while the land keeps the full ring for filling.
                    if (k > 0 && onFrame(lastLon, lastLat, lonDeg, latDeg)) {
                        if (coast.size() > 1)
                            base.m_coast.append(line(coast));
                        coast.clear();
                    }
                    coast.append(world);
                }
                lastLon = lonDeg;
                lastLat = latDeg;
            }
            // Stores the run still open at the end of the ring; a single point makes no line. For
            // borders the run is always empty.
            if (coast.size() > 1)
                base.m_coast.append(line(coast));
            if (points.size() > 1)
                section->append(line(points));
        }
    }
    // Lines already read are dropped too, so a damaged file never gives a partial map.
    if (in.status() != QDataStream::Ok)
        return MapBase();
    return base;
}

const MapBase &MapBase::world()
{
    // Initialised on the first call, and an empty result is kept as well: the resource is not
    // tried again.
    static const MapBase base = fromFile(QStringLiteral(":/images/naturalearth.bin"));
    return base;
}

// A land point that also lies on a coast run counts twice, as both lists store it.
int MapBase::pointCount() const
{
    int n = 0;
    for (const QVector<Line> *section : {&m_land, &m_coast, &m_borders})
        for (const Line &l : *section)
            n += l.points.size();
    return n;
}

void MapBase::paint(QPainter &p, const MapViewport &view) const
{
    const QRectF screen(QPointF(0, 0), QSizeF(view.size));
    // Without data the whole view takes the land colour, not that of water.
    p.fillRect(screen, isEmpty() ? landColour : waterColour);
    if (isEmpty())
        return;
    const QRectF seen(view.toWorld(screen.topLeft()), view.toWorld(screen.bottomRight()));
    const double half = 0.5 / view.scale; // a line's width, in world units
    QPolygonF polygon;
    // Draws each line of a section on every copy of the world in view.
    auto draw = [&](const QVector<Line> &lines, bool fill) {
        // The world is one unit wide. A view from -0.2 to 0.7 draws copies -1 and 0, the first
        // filling the strip left of zero.
        for (double copy = std::floor(seen.left()); copy < seen.right(); copy += 1.0) {
            for (const Line &l : lines) {
                // The half-pixel margin also keeps exactly vertical or horizontal lines:
                // intersects() is false for a box without width or height.
                if (!l.box.translated(copy, 0).adjusted(-half, -half, half, half).intersects(seen))
                    continue;
                polygon.clear();
                const double dx = copy - view.centre.x();
                // Far outside the screen, so the first point is always kept. The last one is
                // exempt from the skip below, which leaves each line at least its two ends.
                QPointF last(-1e9, -1e9);
                for (int i = 0; i < l.points.size(); ++i) {
                    const QPointF &w = l.points.at(i);
                    const QPointF s((w.x() + dx) * view.scale + view.size.width() / 2.0,
                                    (w.y() - view.centre.y()) * view.scale +
                                        view.size.height() / 2.0);
                    // Points under a pixel apart add nothing but time.
                    if (i + 1 < l.points.size() && std::abs(s.x() - last.x()) < 0.8 &&
                        std::abs(s.y() - last.y()) < 0.8)
                        continue;
                    polygon.append(s);
                    last = s;
                }
                if (fill)
                    p.drawPolygon(polygon);
                else
                    p.drawPolyline(polygon);
            }
        }
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(landColour);
    // Land goes first, since its fill would cover the lines; coasts come last, over the ends of
    // the borders.
    draw(m_land, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(borderColour, 1.0));
    draw(m_borders, false);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(coastColour, 1.0));
    draw(m_coast, false);
    p.restore();
}
