#include "mapview.h"

#include "indexloader.h"

#include "geo.h"
#include "tarselschema.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

const QColor MapView::runwayColour(64, 64, 64);
const QColor MapView::highlightColour(230, 0, 200);
const QColor MapView::addedColour(0, 170, 0);
const QColor MapView::deletedColour(220, 0, 0);
const QColor MapView::movedColour(0, 90, 220);

namespace {

const QColor backgroundColour(246, 243, 234);
const QColor graticuleColour(205, 200, 188);
const QColor airportColour(30, 90, 200);
const QColor navaidColour(0, 140, 140);
const QColor waypointColour(130, 60, 170);
const QColor ilsColour(200, 120, 0);
const QColor frequencyColour(120, 120, 120);

// Scale at which a record is shown when the view is centred on it: an
// airport's runways then span a few hundred pixels.
constexpr double recordScale = 256.0 * (1 << 13);
// More tiles than this in view: the world overview is drawn instead.
constexpr int maxDetailTiles = 900;
// More records than this in view: dots instead of symbols.
constexpr int maxSymbols = 3000;
// More records than this in view: no labels.
constexpr int maxLabelled = 1500;
// Changes of a preview in view beyond which they are drawn without labels.
constexpr int maxChangeLabels = 500;
// Side of the squares in which more changes than that are gathered, pixels.
constexpr double changeCell = 56.0;
// How far beyond a symbol's edge a click or a tooltip still finds it, when
// nothing is drawn under the cursor.
constexpr double hitSlack = 4.0;
// Length of the localizer course drawn beyond the threshold, metres (10 NM).
constexpr double courseLength = 18520.0;
constexpr double feetToMetres = 0.3048;

QColor tableColour(int table)
{
    switch (table) {
    case TarselSchema::APT:
        return airportColour;
    case TarselSchema::NAV:
        return navaidColour;
    case TarselSchema::ILS:
        return ilsColour;
    case TarselSchema::RWY:
        return MapView::runwayColour;
    case TarselSchema::WPT:
        return waypointColour;
    default:
        return frequencyColour;
    }
}

// Label priority: the lower number keeps its label when two overlap.
int labelPriority(int table)
{
    switch (table) {
    case TarselSchema::APT:
        return 1;
    case TarselSchema::NAV:
        return 2;
    case TarselSchema::ILS:
        return 3;
    case TarselSchema::RWY:
        return 4;
    default:
        return 5;
    }
}

// Half the size of a table's symbol, in pixels (the white outline included).
double symbolRadius(int table)
{
    switch (table) {
    case TarselSchema::APT:
        return 5.5;
    case TarselSchema::NAV:
        return 6.5;
    case TarselSchema::WPT:
        return 5.5;
    default:
        return 3.5;
    }
}

void drawSymbol(QPainter &p, int table, const QPointF &at)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(tableColour(table));
    switch (table) {
    case TarselSchema::APT:
        p.drawEllipse(at, 5.0, 5.0);
        break;
    case TarselSchema::NAV: {
        const QPointF diamond[4] = {at + QPointF(0, -6), at + QPointF(6, 0), at + QPointF(0, 6),
                                    at + QPointF(-6, 0)};
        p.drawPolygon(diamond, 4);
        break;
    }
    case TarselSchema::WPT: {
        const QPointF triangle[3] = {at + QPointF(0, -5), at + QPointF(4.5, 3.5),
                                     at + QPointF(-4.5, 3.5)};
        p.drawPolygon(triangle, 3);
        break;
    }
    default:
        p.drawEllipse(at, 3.0, 3.0);
        break;
    }
}

// Text with a light outline, readable over symbols and strips.
void drawHaloText(QPainter &p, const QPointF &at, const QString &text, const QColor &colour)
{
    QPainterPath path;
    path.addText(at, p.font(), text);
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

// The four corners of a runway strip between two screen points.
QPolygonF strip(const QPointF &a, const QPointF &b, double halfWidth)
{
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n = len > 0 ? QPointF(-d.y() / len, d.x() / len) * halfWidth : QPointF();
    return QPolygonF({a + n, b + n, b - n, a - n});
}

double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = 0.0;
    if (len2 > 0)
        t = std::clamp(((p - a).x() * d.x() + (p - a).y() * d.y()) / len2, 0.0, 1.0);
    const QPointF q = a + d * t - p;
    return std::hypot(q.x(), q.y());
}

// Places labels without overlap on a coarse grid of the view: a label is
// kept only when its rectangle meets none of those already placed.
class LabelPlacer
{
public:
    explicit LabelPlacer(const QSize &size)
        : m_cols(size.width() / cell + 1), m_rows(size.height() / cell + 1),
          m_cells(m_cols * m_rows)
    {
    }
    bool place(const QRectF &r)
    {
        const int c0 = std::clamp(static_cast<int>(r.left()) / cell, 0, m_cols - 1);
        const int c1 = std::clamp(static_cast<int>(r.right()) / cell, 0, m_cols - 1);
        const int r0 = std::clamp(static_cast<int>(r.top()) / cell, 0, m_rows - 1);
        const int r1 = std::clamp(static_cast<int>(r.bottom()) / cell, 0, m_rows - 1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                for (const QRectF &other : m_cells[y * m_cols + x])
                    if (other.intersects(r))
                        return false;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                m_cells[y * m_cols + x].append(r);
        return true;
    }

private:
    static constexpr int cell = 64;
    int m_cols, m_rows;
    QVector<QVector<QRectF>> m_cells;
};

} // namespace

MapView::MapView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 200);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_view.size = size();
}

MapView::~MapView()
{
    stopLoading();
}

void MapView::setGrid(const Geo::TileGrid *grid)
{
    m_grid = grid;
}

void MapView::setDatabases(const QString &genPath, const QString &wptPath)
{
    m_genPath = genPath;
    m_wptPath = wptPath;
    if (isVisible())
        loadNow();
}

void MapView::loadNow()
{
    if (m_loadRequested)
        return;
    m_loadRequested = true;
    stopLoading();

    if (m_shared) {
        // The window's one read: taken when it is there, asked for if not.
        if (m_shared->index())
            setIndex(m_shared->index());
        else if (!m_shared->isLoading())
            m_shared->load();
        return;
    }
    ownLoader()->load();
}

IndexLoader *MapView::ownLoader()
{
    if (m_own == nullptr) {
        m_own = new IndexLoader(this);
        m_own->withSearch = false;
        connect(m_own, &IndexLoader::loaded, this, [this] {
            if (m_loadRequested)
                setIndex(m_own->index());
        });
    }
    m_own->setDatabases(m_genPath, m_wptPath);
    m_own->setGrid(m_grid);
    return m_own;
}

void MapView::setLoader(IndexLoader *loader)
{
    m_shared = loader;
    connect(loader, &IndexLoader::loaded, this, [this] {
        if (m_loadRequested && m_shared)
            setIndex(m_shared->index());
    });
}

void MapView::stopLoading()
{
    if (m_own != nullptr)
        m_own->stop();
}

void MapView::setIndex(std::shared_ptr<const MapIndex> index)
{
    m_index = std::move(index);
    ++m_indexGeneration;
    update();
    emit loaded();
}

void MapView::setCurrentRecord(const MapRecord &record, bool centre)
{
    m_current = record;
    if (centre)
        centreOnCurrent();
    update();
}

void MapView::clearCurrentRecord()
{
    m_current = MapRecord();
    update();
}

void MapView::centreOnCurrent()
{
    if (!m_current.isValid())
        return;
    double lat = m_current.lat, lon = m_current.lon;
    if (m_current.table == TarselSchema::RWY) {
        // The middle of the strip.
        const QPointF a = MapGeo::project(m_current.lat, m_current.lon);
        const QPointF b = MapGeo::project(m_current.lat2, m_current.lon2);
        MapGeo::unproject((a + b) / 2.0, &lat, &lon);
    }
    if (m_view.scale < recordScale)
        m_view.setScale(recordScale);
    centreOn(lat, lon);
}

void MapView::setChanges(const QVector<MapChange> &changes)
{
    m_changes = changes;
    update();
}

void MapView::centreOn(double latDeg, double lonDeg)
{
    m_view.centre = MapGeo::project(latDeg, lonDeg);
    update();
}

void MapView::setScale(double pixelsPerWorldUnit)
{
    m_view.setScale(pixelsPerWorldUnit);
    update();
}

QPointF MapView::screenPosition(double latDeg, double lonDeg) const
{
    return m_view.toScreen(latDeg, lonDeg);
}

// ---- Painting --------------------------------------------------------------

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_stats = paintMap(painter);
}

MapView::Stats MapView::paintMap(QPainter &p, bool decimate)
{
    Stats stats;
    m_hits.clear();
    m_view.size = size();
    p.fillRect(rect(), backgroundColour);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawGraticule(p);

    const QString currentId = m_current.isValid() ? m_current.identity() : QString();
    double south, north, west, east;
    m_view.bounds(&south, &north, &west, &east);
    QVector<int> tiles;
    bool currentDrawn = false;
    const bool detail =
        m_index != nullptr && m_grid != nullptr &&
        MapTiles::tilesCovering(*m_grid, south, north, west, east, maxDetailTiles, &tiles);

    if (m_index != nullptr && !detail && decimate) {
        stats.dots = drawOverview(p);
    } else if (m_index != nullptr) {
        if (!detail) {
            // Every tile: the reference draw of the benchmarks.
            tiles = m_index->tiles.keys().toVector();
        }
        const QRectF area = QRectF(rect()).adjusted(-40, -40, 40, 40);
        QVector<const MapRecord *> inView;
        for (int key : qAsConst(tiles)) {
            const auto it = m_index->tiles.constFind(key);
            if (it == m_index->tiles.constEnd())
                continue;
            for (const MapRecord &r : *it) {
                if (!currentId.isEmpty() && r.identity() == currentId)
                    continue;
                bool visible = area.contains(m_view.toScreen(r.lat, r.lon));
                if (!visible && r.table == TarselSchema::RWY)
                    visible = area.contains(m_view.toScreen(r.lat2, r.lon2));
                if (visible)
                    inView.append(&r);
            }
        }

        if (decimate && inView.size() > maxSymbols) {
            if (m_dotImage.size() != size())
                m_dotImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            stats.dots =
                plotDots(m_dotImage, inView.size(), [&](int i, int *x, int *y, int *table) {
                    const QPointF at = m_view.toScreen(inView[i]->lat, inView[i]->lon);
                    *x = static_cast<int>(std::floor(at.x()));
                    *y = static_cast<int>(std::floor(at.y()));
                    *table = inView[i]->table;
                    return true;
                });
            p.drawImage(0, 0, m_dotImage);
        } else {
            const bool labels = !decimate || inView.size() <= maxLabelled;
            QVector<const MapRecord *> ordered = inView;
            if (m_current.isValid())
                ordered.append(&m_current); // drawn last, on top
            // Strips and course lines under the symbols.
            for (const MapRecord *r : qAsConst(ordered)) {
                if (r->table == TarselSchema::RWY) {
                    const QPointF a = m_view.toScreen(r->lat, r->lon);
                    const QPointF b = m_view.toScreen(r->lat2, r->lon2);
                    const double half =
                        std::max(1.0, r->widthFt * feetToMetres / 2.0 /
                                          (MapGeo::metresPerWorldUnit(r->lat) / m_view.scale));
                    const bool current = r == &m_current;
                    p.setPen(current ? QPen(highlightColour, 2) : Qt::NoPen);
                    p.setBrush(runwayColour);
                    p.drawPolygon(strip(a, b, half));
                    m_hits.append({a, b, half, *r});
                } else if (r->table == TarselSchema::ILS) {
                    double tLat, tLon;
                    if (m_index->runwayEnd(r->airport, r->end2, &tLat, &tLon)) {
                        // The course along the approach, from the
                        // threshold the localizer serves outwards.
                        const QPointF loc = m_view.toScreen(r->lat, r->lon);
                        const QPointF thr = m_view.toScreen(tLat, tLon);
                        const QPointF d = thr - loc;
                        const double len = std::hypot(d.x(), d.y());
                        if (len > 0) {
                            const double extra =
                                courseLength / (MapGeo::metresPerWorldUnit(tLat) / m_view.scale);
                            p.setPen(QPen(ilsColour, 1.5, Qt::DashLine));
                            p.drawLine(thr, thr + d / len * extra);
                        }
                    }
                }
            }
            struct Label
            {
                QPointF at;
                QString text;
                int priority;
            };
            QVector<Label> candidates;
            for (const MapRecord *r : qAsConst(ordered)) {
                const bool current = r == &m_current;
                if (r->table == TarselSchema::RWY) {
                    if (labels) {
                        const QPointF a = m_view.toScreen(r->lat, r->lon);
                        const QPointF b = m_view.toScreen(r->lat2, r->lon2);
                        const QPointF d = b - a;
                        const double len = std::hypot(d.x(), d.y());
                        if (len > 40) {
                            // Each end's identifier just beyond that end.
                            const QPointF u = d / len * 12.0;
                            candidates.append({a - u, r->label, current ? 0 : 4});
                            candidates.append({b + u, r->end2, current ? 0 : 4});
                        }
                    }
                    ++stats.records;
                    continue;
                }
                const QPointF at = m_view.toScreen(r->lat, r->lon);
                if (current) {
                    p.setPen(QPen(highlightColour, 3));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(at, 10.0, 10.0);
                }
                drawSymbol(p, r->table, at);
                m_hits.append({at, at, symbolRadius(r->table), *r});
                ++stats.records;
                if (labels)
                    candidates.append(
                        {at + QPointF(8, 4), r->label, current ? 0 : labelPriority(r->table)});
            }
            std::stable_sort(
                candidates.begin(), candidates.end(),
                [](const Label &a, const Label &b) { return a.priority < b.priority; });
            LabelPlacer placer(size());
            const QFontMetricsF metrics(font());
            // The edited record's labels take their place first and are
            // drawn last, over every other symbol and label.
            QVector<const Label *> onTop;
            for (const Label &l : qAsConst(candidates)) {
                if (l.text.isEmpty())
                    continue;
                const QRectF box(l.at.x(), l.at.y() - metrics.ascent(),
                                 metrics.horizontalAdvance(l.text), metrics.height());
                if (!decimate || placer.place(box)) {
                    ++stats.labels;
                    if (l.priority == 0) {
                        onTop.append(&l);
                        continue;
                    }
                    p.setPen(Qt::black);
                    p.drawText(l.at, l.text);
                }
            }
            for (const Label *l : qAsConst(onTop))
                drawHaloText(p, l->at, l->text, highlightColour);
            currentDrawn = m_current.isValid();
        }
    }

    drawChanges(p);

    // The record being edited, whatever the mode: a dot and a ring, over
    // the dots and the changes.
    if (m_current.isValid() && !currentDrawn) {
        const QPointF at = m_view.toScreen(m_current.lat, m_current.lon);
        p.setPen(QPen(highlightColour, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 10.0, 10.0);
        drawSymbol(p, m_current.table, at);
        m_hits.append({at, at, symbolRadius(m_current.table), m_current});
        if (!m_current.label.isEmpty())
            drawHaloText(p, at + QPointF(12, 4), m_current.label, highlightColour);
    }

    drawScaleBar(p);
    if (m_index == nullptr) {
        p.setPen(Qt::darkGray);
        p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignTop | Qt::AlignLeft,
                   tr("Lecture des données..."));
    }
    return stats;
}

int MapView::plotDots(QImage &image, int count,
                      const std::function<bool(int, int *, int *, int *)> &pointAt,
                      const QRect &counted)
{
    int plotted = 0;
    // One pixel per record, the first record of a pixel keeping it.
    image.fill(Qt::transparent);
    const int w = image.width(), h = image.height();
    QRgb colours[8];
    for (int t = 0; t < 8; ++t)
        colours[t] = tableColour(t).rgba();
    const int stride = image.bytesPerLine() / 4;
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    int x, y, table;
    for (int i = 0; i < count; ++i) {
        if (!pointAt(i, &x, &y, &table) || x < 0 || y < 0 || x >= w || y >= h)
            continue;
        QRgb &px = bits[y * stride + x];
        if (px == 0) {
            px = colours[table & 7];
            if (counted.isNull() || counted.contains(x, y))
                ++plotted;
        }
    }
    return plotted;
}

int MapView::drawOverview(QPainter &p)
{
    // The dots of the whole world are plotted into an image twice the
    // view's size around the centre, kept while the scale stays and the view
    // stays inside it: panning then only moves the image.
    const QSize cacheSize = size() * 2;
    // Where the view lies in the image, in whole pixels, and the image moved
    // by whole pixels only (as a drag moves it): a half-pixel offset would
    // put dots a pixel off where a fresh plot puts them.
    const QPoint origin((cacheSize.width() - width()) / 2, (cacheSize.height() - height()) / 2);
    const double s = m_view.scale;
    QPointF shift = (m_overviewCentre - m_view.centre) * s;
    shift.setX(std::remainder(m_overviewCentre.x() - m_view.centre.x(), 1.0) * s);
    const bool valid = m_overviewGeneration == m_indexGeneration && m_overviewScale == s &&
                       m_overview.size() == cacheSize && std::abs(shift.x()) <= width() / 2.0 &&
                       std::abs(shift.y()) <= height() / 2.0 &&
                       std::abs(shift.x() - std::round(shift.x())) < 1e-6 &&
                       std::abs(shift.y() - std::round(shift.y())) < 1e-6;
    if (!valid) {
        if (m_overview.size() != cacheSize)
            m_overview = QImage(cacheSize, QImage::Format_ARGB32_Premultiplied);
        const QVector<MapIndex::Point> &points = m_index->overview;
        const double cx = m_view.centre.x(), cy = m_view.centre.y();
        const double hw = origin.x() + width() / 2.0, hh = origin.y() + height() / 2.0;
        // A world narrower than the image shows in it more than once.
        const int copies = s < cacheSize.width() ? 1 : 0;
        const int perPoint = 2 * copies + 1;
        m_overviewDots = plotDots(
            m_overview, points.size() * perPoint,
            [&](int i, int *x, int *y, int *table) {
                const MapIndex::Point &pt = points[i / perPoint];
                // The copy of the world nearest the centre, as toScreen does,
                // and its neighbours.
                double dx = pt.x - cx;
                if (dx > 0.5)
                    dx -= 1.0;
                else if (dx < -0.5)
                    dx += 1.0;
                dx += i % perPoint - copies;
                *x = static_cast<int>(std::floor(dx * s + hw));
                *y = static_cast<int>(std::floor((pt.y - cy) * s + hh));
                *table = pt.table;
                return true;
            },
            QRect(origin, size()));
        m_overviewCentre = m_view.centre;
        m_overviewScale = s;
        m_overviewGeneration = m_indexGeneration;
        shift = QPointF();
    }
    p.drawImage(QPoint(qRound(shift.x()), qRound(shift.y())) - origin, m_overview);
    return m_overviewDots;
}

QFont MapView::graticuleFont() const
{
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
    return small;
}

MapView::ScaleBar MapView::scaleBar() const
{
    ScaleBar bar;
    const double mpp = m_view.metresPerPixel();
    if (!(mpp > 0))
        return bar;
    // The longest round length (1, 2 or 5 times a power of ten) under 120 px.
    double metres = std::pow(10.0, std::floor(std::log10(120.0 * mpp)));
    for (double f : {5.0, 2.0, 1.0}) {
        if (metres * f / mpp <= 120.0) {
            metres *= f;
            break;
        }
    }
    bar.length = metres / mpp;
    bar.text = metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000.0)
                              : QStringLiteral("%1 m").arg(metres);
    bar.origin = QPointF(12, height() - 22);
    const QFontMetricsF metrics(font());
    const QRectF text(bar.origin + QPointF(4, -6 - metrics.ascent()),
                      QSizeF(metrics.horizontalAdvance(bar.text), metrics.height()));
    bar.box = QRectF(bar.origin + QPointF(-1, -6), QSizeF(bar.length + 2, 8)).united(text)
                  .adjusted(-3, -2, 3, 2);
    return bar;
}

QVector<MapView::GraticuleLabel> MapView::graticuleLabels() const
{
    QVector<GraticuleLabel> labels;
    static const double steps[] = {90, 45, 30, 10, 5, 2, 1, 0.5, 0.25, 0.1, 0.05, 0.02, 0.01};
    const double pixelsPerDegree = m_view.scale / 360.0;
    double step = steps[0];
    for (double s : steps) {
        if (s * pixelsPerDegree < 80.0)
            break;
        step = s;
    }
    double south, north, west, east;
    m_view.bounds(&south, &north, &west, &east);
    if (east < west)
        east += 360.0;
    const QFontMetricsF metrics(graticuleFont());
    const QRectF reserved = scaleBar().box;
    const int decimals = step >= 1 ? 0 : (step >= 0.1 ? 1 : 2);
    // A label is left out where it would run into one already placed or
    // into the scale bar; the line is drawn all the same.
    QVector<QRectF> placed;
    auto add = [&](bool meridian, double value, const QPointF &at) {
        GraticuleLabel l;
        l.meridian = meridian;
        l.value = value;
        l.at = at;
        l.text = QString::number(value, 'f', decimals);
        const QRectF box(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(l.text),
                         metrics.height());
        l.box = box;
        const QRectF room = box.adjusted(-3, -1, 3, 1);
        l.shown = !(!reserved.isNull() && box.intersects(reserved)) &&
                  std::none_of(placed.cbegin(), placed.cend(),
                               [&](const QRectF &other) { return room.intersects(other); });
        if (l.shown)
            placed.append(box);
        labels.append(l);
    };
    // 180 E and 180 W are one meridian: labelled once, as 180.
    for (double lon = std::floor(west / step) * step; lon <= east; lon += step) {
        double shown = lon > 180.0 ? lon - 360.0 : lon;
        if (shown <= -180.0)
            shown += 360.0;
        const double x = m_view.toScreen(0.0, shown >= 180.0 ? 179.999999 : shown).x();
        add(true, shown, QPointF(x + 2, height() - 4));
    }
    for (double lat = std::floor(north / step) * step; lat >= south; lat -= step) {
        const double y = m_view.toScreen(lat, 0.0).y();
        add(false, lat, QPointF(2, y - 2));
    }
    return labels;
}

void MapView::drawGraticule(QPainter &p) const
{
    const QVector<GraticuleLabel> labels = graticuleLabels();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(graticuleColour, 1));
    p.setFont(graticuleFont());
    for (const GraticuleLabel &l : labels) {
        if (l.meridian)
            p.drawLine(QPointF(l.at.x() - 2, 0), QPointF(l.at.x() - 2, height()));
        else
            p.drawLine(QPointF(0, l.at.y() + 2), QPointF(width(), l.at.y() + 2));
        if (l.shown)
            p.drawText(l.at, l.text);
    }
    p.restore();
}

void MapView::drawScaleBar(QPainter &p) const
{
    const ScaleBar bar = scaleBar();
    if (bar.text.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(bar.origin, bar.origin + QPointF(bar.length, 0));
    p.drawLine(bar.origin, bar.origin + QPointF(0, -5));
    p.drawLine(bar.origin + QPointF(bar.length, 0), bar.origin + QPointF(bar.length, -5));
    p.drawText(bar.origin + QPointF(4, -6), bar.text);
    p.restore();
}

void MapView::drawChanges(QPainter &p) const
{
    // Only the changes in view are drawn (a preview may delete a whole
    // table), with their labels while there are few of them.
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(m_view.size)).adjusted(-12, -12, 12, 12);
    QVector<const MapChange *> shown;
    for (const MapChange &c : m_changes) {
        const QPointF from = m_view.toScreen(c.oldLat, c.oldLon);
        const QPointF to = m_view.toScreen(c.newLat, c.newLon);
        bool inView = false;
        if (c.kind == MapChange::Added)
            inView = area.contains(to);
        else if (c.kind == MapChange::Deleted)
            inView = area.contains(from);
        else
            inView = area.intersects(QRectF(from, to).normalized().adjusted(-1, -1, 1, 1));
        if (inView)
            shown.append(&c);
    }
    const bool labels = shown.size() <= maxChangeLabels;
    if (!labels) {
        // Too many to tell apart: the added and the deleted records are
        // gathered per square of the view, one mark for each with their
        // count, so that they never merge into one blot.
        struct Group
        {
            QPointF sum;
            int count = 0;
        };
        QMap<QPair<int, qint64>, Group> groups;
        QVector<const MapChange *> moved;
        for (const MapChange *c : qAsConst(shown)) {
            if (c->kind == MapChange::Moved) {
                moved.append(c);
                continue;
            }
            const QPointF at = c->kind == MapChange::Added ? m_view.toScreen(c->newLat, c->newLon)
                                                          : m_view.toScreen(c->oldLat, c->oldLon);
            const qint64 cell = qint64(std::floor(at.y() / changeCell)) * 100000 +
                                qint64(std::floor(at.x() / changeCell));
            Group &g = groups[qMakePair(int(c->kind), cell)];
            g.sum += at;
            ++g.count;
        }
        const QFontMetricsF metrics(font());
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const QPointF at = it->sum / it->count;
            const bool added = it.key().first == MapChange::Added;
            const QColor colour = added ? addedColour : deletedColour;
            const QString count = QLocale().toString(it->count);
            const double r = std::max(6.0, metrics.horizontalAdvance(count) / 2.0 + 3.0);
            p.setPen(QPen(colour.darker(130), 1));
            p.setBrush(colour);
            p.drawEllipse(at, r, r);
            p.setPen(Qt::white);
            p.drawText(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), Qt::AlignCenter, count);
        }
        shown = moved;
    }
    for (const MapChange *change : qAsConst(shown)) {
        const MapChange &c = *change;
        const QPointF from = m_view.toScreen(c.oldLat, c.oldLon);
        const QPointF to = m_view.toScreen(c.newLat, c.newLon);
        switch (c.kind) {
        case MapChange::Added:
            p.setPen(QPen(addedColour.darker(130), 1));
            p.setBrush(addedColour);
            p.drawEllipse(to, 6.0, 6.0);
            if (labels)
                p.drawText(to + QPointF(9, 4), c.key);
            break;
        case MapChange::Deleted:
            p.setPen(QPen(deletedColour, 2));
            p.setBrush(deletedColour);
            p.drawEllipse(from, 6.0, 6.0);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(from + QPointF(-3, -3), from + QPointF(3, 3));
            p.drawLine(from + QPointF(-3, 3), from + QPointF(3, -3));
            p.setPen(deletedColour);
            if (labels)
                p.drawText(from + QPointF(9, 4), c.key);
            break;
        case MapChange::Moved: {
            p.setPen(QPen(movedColour, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(from, 4.0, 4.0);
            p.drawLine(from, to);
            const QPointF d = to - from;
            const double len = std::hypot(d.x(), d.y());
            if (len > 0) {
                const QPointF u = d / len * 10.0, n(-u.y() / 2.0, u.x() / 2.0);
                const QPointF head[3] = {to, to - u + n, to - u - n};
                p.setBrush(movedColour);
                p.drawPolygon(head, 3);
            }
            if (labels)
                p.drawText(to + QPointF(9, 4), c.key);
            break;
        }
        }
    }
}

// ---- Interaction -----------------------------------------------------------

int MapView::shapeAt(const QVector<Shape> &shapes, const QPointF &pos, double slack)
{
    // Drawn under the cursor: the last drawn is on top.
    for (int i = shapes.size() - 1; i >= 0; --i)
        if (distanceToSegment(pos, shapes[i].a, shapes[i].b) <= shapes[i].radius)
            return i;
    // Beside every shape: the nearest edge within the slack.
    int found = -1;
    double best = slack;
    for (int i = 0; i < shapes.size(); ++i) {
        const double gap = distanceToSegment(pos, shapes[i].a, shapes[i].b) - shapes[i].radius;
        if (gap <= best) {
            best = gap;
            found = i;
        }
    }
    return found;
}

bool MapView::recordAt(const QPointF &pos, MapRecord *record) const
{
    const int i = shapeAt(m_hits, pos, hitSlack);
    if (i < 0)
        return false;
    *record = m_hits.at(i).record;
    return true;
}

QString MapView::toolTipFor(const MapRecord &record) const
{
    QStringList lines;
    lines.append(record.table == TarselSchema::RWY
                     ? record.airport + QLatin1Char(' ') + record.name
                     : (record.label + QLatin1Char(' ') + record.name).trimmed());
    if (record.table == TarselSchema::APT && m_index != nullptr)
        lines.append(m_index->frequencies.value(record.key));
    return lines.join(QLatin1Char('\n'));
}

void MapView::resizeEvent(QResizeEvent *event)
{
    m_view.size = size();
    QWidget::resizeEvent(event);
}

void MapView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_genPath.isEmpty() || !m_wptPath.isEmpty())
        loadNow();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    m_view.zoomAt(event->position(), std::pow(2.0, steps / 2.0));
    update();
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressPos = event->pos();
    m_pressCentre = m_view.centre;
    m_dragging = false;
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPoint d = event->pos() - m_pressPos;
    if (!m_dragging && d.manhattanLength() < 4)
        return;
    m_dragging = true;
    m_view.centre = m_pressCentre - QPointF(d) / m_view.scale;
    m_view.centre.setY(std::clamp(m_view.centre.y(), 0.0, 1.0));
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    MapRecord record;
    if (recordAt(event->pos(), &record))
        emit recordClicked(record);
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Home:
        centreOnCurrent();
        break;
    case Qt::Key_Plus:
        m_view.zoomAt(QPointF(width() / 2.0, height() / 2.0), 2.0);
        update();
        break;
    case Qt::Key_Minus:
        m_view.zoomAt(QPointF(width() / 2.0, height() / 2.0), 0.5);
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        MapRecord record;
        if (recordAt(help->pos(), &record))
            QToolTip::showText(help->globalPos(), toolTipFor(record), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
