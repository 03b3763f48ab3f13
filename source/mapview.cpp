/*
 * Keeps the state of an interactive map widget (viewport, index, edited record, preview changes)
 * and has the MapLayers functions draw it. A repaint wraps that state in a Frame, runs the layers
 * bottom to top and leaves a list of the shapes drawn; clicks and tooltips are answered from that
 * list, so they match what was last painted. Records arrive as a shared index, from a loader given
 * to the view or from one it creates. loadNow acts on its first call only, so the grid and the
 * paths its own loader needs must be in place by then.
 */
#include "mapview.h"

#include "mapbase.h"

#include "indexloader.h"

#include "geo.h"
#include "tarselschema.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Binding a reference does not read the colour, so the order in which the two files' globals are
// constructed does not matter here. Copies could be taken from colours not yet constructed.
const QColor &MapView::runwayColour = MapLayers::runwayColour;
const QColor &MapView::highlightColour = MapLayers::highlightColour;
const QColor &MapView::addedColour = MapLayers::addedColour;
const QColor &MapView::deletedColour = MapLayers::deletedColour;
const QColor &MapView::movedColour = MapLayers::movedColour;

namespace {

// Scale at which a record is shown when the view is centred on it: an
// airport's runways then span a few hundred pixels.
constexpr double recordScale = 256.0 * (1 << 13);
// How far beyond a symbol's edge a click or a tooltip still finds it, when
// nothing is drawn under the cursor.
constexpr double hitSlack = 4.0;

// Projects p on the line through a and b and clamps the result to the segment. For a = (0,0), b =
// (10,0), p = (13,4), t is 1.3, clamped to 1, and the distance to b is 5. A disc has a == b: len2
// is 0, t stays 0 and the distance is taken to a.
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

} // namespace

MapView::MapView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 200);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // Qt does not erase the background before a paint event with this attribute, so paintMap has
    // to cover the whole widget itself, starting with the base map.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_view.size = size();
}

MapView::~MapView()
{
    // Only the view's own loader is stopped. A shared one is left alone, as others may be waiting
    // for it.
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
    // While the view is hidden the read is left to showEvent.
    if (isVisible())
        loadNow();
}

void MapView::loadNow()
{
    if (m_loadRequested)
        return;
    // Never reset, so one read is asked for in the view's lifetime. The handlers of both loaders
    // also test it: an index that a shared loader delivers before this view has asked is ignored
    // until loadNow picks it up.
    m_loadRequested = true;
    stopLoading();

    // When the shared loader is already reading, nothing is called here: the connection made in
    // setLoader brings the index in once it is ready.
    if (m_shared) {
        // The window's one read: taken when it is there, asked for if not.
        if (m_shared->index())
            setIndex(m_shared->index());
        else if (!m_shared->isLoading())
            m_shared->readInBackground();
        return;
    }
    ownLoader()->readInBackground();
}

IndexLoader *MapView::ownLoader()
{
    if (m_own == nullptr) {
        m_own = new IndexLoader(this);
        m_own->withSearch = false;
        // Connected only when the loader is created, so a repeated call cannot add a second
        // connection and set the index twice.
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
    // A QPointer becomes null when the loader is destroyed; loadNow then falls back on the view's
    // own loader.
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
    // The dots layer compares this number with the one its cached world image was plotted for.
    // Without the increment it would go on showing the dots of the previous index.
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
    // A strip's lat and lon are those of one end only. The midpoint is taken in projected
    // coordinates, where the strip is drawn straight, then turned back into degrees for centreAt.
    if (MapLayers::styleOf(m_current.table).strip) {
        // The middle of the strip.
        const QPointF a = MapGeo::project(m_current.lat, m_current.lon);
        const QPointF b = MapGeo::project(m_current.lat2, m_current.lon2);
        MapGeo::unproject((a + b) / 2.0, &lat, &lon);
    }
    // Only ever zooms in: a view already closer than recordScale keeps its scale.
    if (m_view.scale < recordScale)
        m_view.setScale(recordScale);
    centreAt(lat, lon);
}

void MapView::setChanges(const QVector<MapChange> &changes)
{
    m_changes = changes;
    update();
}

void MapView::centreAt(double latDeg, double lonDeg)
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
    // The layers append to this list in drawing order, and shapeAt relies on that order to find
    // the topmost shape.
    m_hits.clear();
    m_view.size = size();
    // Land, coasts and borders under everything else.
    MapBase::world().paint(p, m_view);
    p.setRenderHint(QPainter::Antialiasing, true);

    MapLayers::Frame frame{p, m_view, rect(), font(), m_index.get(), m_current,
                           decimate, m_hits, stats};
    MapLayers::paintGraticule(frame, graticuleLabels(), graticuleFont());
    const MapLayers::Selection records = MapLayers::selectRecords(frame, m_grid);
    // This call draws only in the World and Dots modes and paintSymbols only in Symbols mode, so
    // both can be made without testing the mode.
    m_dots.paint(frame, records, m_indexGeneration);
    // False when the records were drawn as dots or there is no edited record. In the first case
    // the edited record still has to be drawn, below.
    const bool currentDrawn = MapLayers::paintSymbols(frame, records);
    MapLayers::paintChanges(frame, m_changes);
    // Over the dots and the changes.
    if (!currentDrawn)
        MapLayers::paintEditedRecord(frame);
    MapLayers::paintScaleBar(frame, scaleBar());

    if (m_index == nullptr) {
        p.setPen(Qt::darkGray);
        p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignTop | Qt::AlignLeft,
                   tr("Lecture des données..."));
    }
    return stats;
}

QFont MapView::graticuleFont() const
{
    QFont small = font();
    // A font sized in pixels reports a point size of -1, which the lower bound turns into 6.
    // Measuring in graticuleLabels and drawing use this same font, so the label boxes fit the
    // text.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
    return small;
}

MapView::ScaleBar MapView::scaleBar() const
{
    ScaleBar bar;
    const double mpp = m_view.metresPerPixel();
    // Written as a negation so that NaN is refused too. The bar returned then has an empty text,
    // which paintScaleBar skips, and a null box, which reserves no room.
    if (!(mpp > 0))
        return bar;
    // The longest round length (1, 2 or 5 times a power of ten) under 120 px.
    double metres = std::pow(10.0, std::floor(std::log10(120.0 * mpp)));
    // At 20 m per pixel, 120 pixels are 2400 m and the power of ten is 1000. 5000 m would take 250
    // pixels, 2000 m takes 100, so the bar reads 2 km. The factor 1 is the fallback that fits by
    // construction.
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
    // The offset (4, -6) is the text baseline that paintScaleBar uses. If one changes, the other
    // must follow, or the graticule labels will avoid the wrong area.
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
    // Keeps the smallest step whose meridians are at least 80 pixels apart. At a scale of 7200 a
    // degree is 20 pixels: 5 degrees give 100, 2 degrees only 40, so the step is 5. When even 90
    // degrees are too narrow, 90 is kept.
    for (double s : steps) {
        if (s * pixelsPerDegree < 80.0)
            break;
        step = s;
    }
    double south, north, west, east;
    m_view.bounds(&south, &north, &west, &east);
    // A view across the 180th meridian has its east below its west. Unrolling it lets the loop
    // below count upwards, with values above 180 folded back for display.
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
        // Hidden labels are returned as well, because paintGraticule finds each line from its
        // label's position.
        labels.append(l);
    };
    // 180 E and 180 W are one meridian: labelled once, as 180.
    for (double lon = std::floor(west / step) * step; lon <= east; lon += step) {
        // Folds into the range above -180 up to 180: 190 becomes -170, and -180 becomes 180.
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

// ---- Interaction -----------------------------------------------------------

int MapView::shapeAt(const QVector<Shape> &shapes, const QPointF &pos, double slack)
{
    // Drawn under the cursor: the last drawn is on top.
    for (int i = shapes.size() - 1; i >= 0; --i)
        if (distanceToSegment(pos, shapes[i].a, shapes[i].b) <= shapes[i].radius)
            return i;
    // Beside every shape: the nearest edge within the slack.
    int found = -1;
    // Shapes under the cursor were returned above, so the gaps left are positive. A click 8 pixels
    // from a disc of radius 5.5 has a gap of 2.5 and is accepted with a slack of 4.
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

// When nothing is found, *record is left untouched. While records are drawn as dots, the list
// holds at most the edited record, so no other can be clicked.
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
    // A runway's label is the identifier of one end, hence the airport and the name here. For
    // other tables, trimming removes the space left by an empty label or name.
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
    // With no path set, the read waits for setDatabases or a direct call to loadNow.
    if (!m_genPath.isEmpty() || !m_wptPath.isEmpty())
        loadNow();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for one notch of a common wheel. One notch scales by the square root of 2,
    // two notches by 2, and finer wheels by fractions of that.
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
    // Movement under 4 pixels still counts as a click. Once a drag has begun, coming back near the
    // press point does not end it.
    const QPoint d = event->pos() - m_pressPos;
    if (!m_dragging && d.manhattanLength() < 4)
        return;
    m_dragging = true;
    // Computed from the centre at the press, not from the last move, so rounding does not build
    // up. Dragging 50 pixels right at a scale of 1000 lowers x by 0.05.
    m_view.centre = m_pressCentre - QPointF(d) / m_view.scale;
    // Only y is held inside the world; x may leave 0 to 1, as the map wraps in longitude.
    m_view.centre.setY(std::clamp(m_view.centre.y(), 0.0, 1.0));
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The release that ends a drag must not select the record that happens to lie under it.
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
    // Other keys go to the base class, which lets them reach the parent widget.
    default:
        QWidget::keyPressEvent(event);
    }
}

bool MapView::event(QEvent *event)
{
    // The text depends on the record under the cursor, so the tooltip is handled here rather than
    // set once for the widget.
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
