/*
 * Draws the map's layers through the painter of a Frame, and notes the shapes and counts in that
 * frame. selectRecords picks one mode for the repaint: World when the tiles in view cannot be
 * listed, Dots when too many records are in view, Symbols otherwise; DotsLayer and paintSymbols
 * each act only on their own modes. Symbols go down in passes, strips and course lines first, then
 * point symbols, then labels by priority. A Selection points into the index, so it must not
 * outlive it. DotsLayer keeps its images between repaints and replots the world only when shifting
 * the old image will not do.
 */
#include "mapviewlayers.h"

#include "editortables.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace MapLayers {

const QColor runwayColour(64, 64, 64);
const QColor highlightColour(230, 0, 200);
const QColor addedColour(0, 170, 0);
const QColor deletedColour(220, 0, 0);
const QColor movedColour(0, 90, 220);

namespace {

const QColor graticuleColour(205, 200, 188);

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
// Length of the localizer course drawn beyond the threshold, metres (10 NM).
constexpr double courseLength = 18520.0;
constexpr double feetToMetres = 0.3048;

// A table of the catalogue with a second position is drawn between its ends.
bool hasSecondEnd(int table)
{
    // A null row means the index is outside the catalogue. That has to be handled, since
    // makeStyles also asks for one index past the last table.
    const TarselSchema::EditorTable *row = TarselSchema::editorTable(table);
    return row != nullptr && row->positions.size() > 1;
}

// The styles by table index, the last one for every other index.
QVector<TableStyle> makeStyles()
{
    auto style = [](int table, const QColor &colour, TableStyle::Symbol symbol, double radius,
                    int priority, bool course) {
        TableStyle s;
        s.colour = colour;
        s.symbol = symbol;
        // This radius serves hit testing only; drawSymbol has fixed sizes of its own. The two
        // differ by half the 1-pixel outline: a disc is drawn at 5.0 and found at 5.5. Change them
        // together, or clicks will not match what is seen.
        s.radius = radius;
        // A lower number is placed earlier and so wins the room: airports at 1 come before
        // waypoints at 5, and 0 is kept for the edited record.
        s.labelPriority = priority;
        s.strip = hasSecondEnd(table);
        s.course = course;
        return s;
    };
    // One entry more than there are tables: the last is what styleOf returns for an index out of
    // range.
    QVector<TableStyle> styles(TarselSchema::editorTables().size() + 1);
    const QColor frequencyColour(120, 120, 120);
    // Every entry starts as a grey dot, so a table without its own style below still has a valid
    // one.
    for (int t = 0; t < styles.size(); ++t)
        styles[t] = style(t, frequencyColour, TableStyle::Dot, 3.5, 5, false);
    styles[TarselSchema::APT] =
        style(TarselSchema::APT, QColor(30, 90, 200), TableStyle::Disc, 5.5, 1, false);
    styles[TarselSchema::NAV] =
        style(TarselSchema::NAV, QColor(0, 140, 140), TableStyle::Diamond, 6.5, 2, false);
    styles[TarselSchema::ILS] =
        style(TarselSchema::ILS, QColor(200, 120, 0), TableStyle::Dot, 3.5, 3, true);
    styles[TarselSchema::RWY] =
        style(TarselSchema::RWY, runwayColour, TableStyle::Dot, 3.5, 4, false);
    styles[TarselSchema::WPT] =
        style(TarselSchema::WPT, QColor(130, 60, 170), TableStyle::Triangle, 5.5, 5, false);
    return styles;
}

// Leaves its white pen and its brush on the painter; callers have to set their own before they
// draw anything else.
void drawSymbol(QPainter &p, const TableStyle &style, const QPointF &at)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(style.colour);
    switch (style.symbol) {
    case TableStyle::Disc:
        p.drawEllipse(at, 5.0, 5.0);
        break;
    case TableStyle::Diamond: {
        const QPointF diamond[4] = {at + QPointF(0, -6), at + QPointF(6, 0), at + QPointF(0, 6),
                                    at + QPointF(-6, 0)};
        p.drawPolygon(diamond, 4);
        break;
    }
    case TableStyle::Triangle: {
        const QPointF triangle[3] = {at + QPointF(0, -5), at + QPointF(4.5, 3.5),
                                     at + QPointF(-4.5, 3.5)};
        p.drawPolygon(triangle, 3);
        break;
    }
    case TableStyle::Dot:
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
    // The outline is stroked first and the text filled over it. In the other order, the inner half
    // of the 3-pixel stroke would eat into the letters.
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
    // The unit normal times the half-width. From (0,0) to (10,0) with a half-width of 2, n is
    // (0,2) and the corners are (0,2), (10,2), (10,-2), (0,-2). Ends that coincide give a zero
    // normal instead of a division by zero, and the polygon shrinks to a point.
    const QPointF n = len > 0 ? QPointF(-d.y() / len, d.x() / len) * halfWidth : QPointF();
    return QPolygonF({a + n, b + n, b - n, a - n});
}

// Places labels without overlap on a coarse grid of the view: a label is
// kept only when its rectangle meets none of those already placed.
class LabelPlacer
{
public:
    // The added column and row cover the remainder of the division: a view of 800 x 600 gets 13 x
    // 10 cells of 64 pixels.
    explicit LabelPlacer(const QSize &size)
        : m_cols(size.width() / cell + 1), m_rows(size.height() / cell + 1),
          m_cells(m_cols * m_rows)
    {
    }
    // Compares the rectangle only with those filed in the cells it touches: x from 100 to 150
    // means columns 1 and 2. Parts outside the view are clamped to the border cells for every
    // rectangle alike, so two that overlap have at least one cell in common and the test cannot
    // miss them.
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
        // Filed only after every cell has been checked, so a refused label leaves nothing behind
        // that would block others.
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                m_cells[y * m_cols + x].append(r);
        return true;
    }

private:
    static constexpr int cell = 64;
    // Members are initialised in the order of declaration, and the size of m_cells is computed
    // from the two counts, so they must stay declared before it.
    int m_cols, m_rows;
    QVector<QVector<QRectF>> m_cells;
};

// A label waiting for its place; priority 0: the edited record's.
struct Label
{
    QPointF at;
    QString text;
    int priority;
};

// Strips and course lines, under the symbols.
void paintUnderlays(Frame &f, const QVector<const MapRecord *> &ordered)
{
    QPainter &p = f.painter;
    for (const MapRecord *r : ordered) {
        const TableStyle &style = styleOf(r->table);
        if (style.strip) {
            const QPointF a = f.view.toScreen(r->lat, r->lon);
            const QPointF b = f.view.toScreen(r->lat2, r->lon2);
            // Half the width in metres divided by the metres per pixel at this latitude. A 150 ft
            // runway is 45.72 m wide: at 10 m per pixel its half-width is 2.3 pixels, at 100 m per
            // pixel 0.2, raised to 1 so that the strip stays visible.
            const double half = std::max(1.0, r->widthFt * feetToMetres / 2.0 /
                                                  (MapGeo::metresPerWorldUnit(r->lat) /
                                                   f.view.scale));
            // The edited record is recognised by its address, which works because paintSymbols
            // puts a pointer to f.current itself in the list.
            p.setPen(r == &f.current ? QPen(highlightColour, 2) : Qt::NoPen);
            p.setBrush(style.colour);
            p.drawPolygon(strip(a, b, half));
            // Strips enter the shape list before the point symbols of the next pass, so an
            // airport's symbol drawn over its runway is the one a click finds.
            f.shapes.append({a, b, half, *r});
        } else if (style.course && r->hasCourse()) {
            double tLat, tLon, farLat, farLon;
            // The line needs the runway the record refers to. If the index does not have it, the
            // course is left out, while the record's symbol is still drawn in the next pass.
            if (!f.index->runwayEnd(r->airport, r->end2, &tLat, &tLon, &farLat, &farLon))
                continue;
            // The course along the approach: the runway's axis, from the
            // threshold the localizer serves outwards.
            const QPointF far = f.view.toScreen(farLat, farLon);
            const QPointF thr = f.view.toScreen(tLat, tLon);
            // Points from the far end to the threshold, so adding it to the threshold leads away
            // from the runway.
            const QPointF d = thr - far;
            const double len = std::hypot(d.x(), d.y());
            if (len > 0) {
                // The course length in pixels at the threshold's latitude: at 100 m per pixel,
                // 18520 m are 185 pixels.
                const double extra = courseLength / (MapGeo::metresPerWorldUnit(tLat) / f.view.scale);
                p.setPen(QPen(style.colour, 1.5, Qt::DashLine));
                p.drawLine(thr, thr + d / len * extra);
                ++f.stats.courses;
            }
        }
    }
}

// The symbols over the strips; returns the labels they ask for.
QVector<Label> paintRecordSymbols(Frame &f, const QVector<const MapRecord *> &ordered,
                                  bool labels)
{
    QPainter &p = f.painter;
    QVector<Label> candidates;
    for (const MapRecord *r : ordered) {
        const bool current = r == &f.current;
        const TableStyle &style = styleOf(r->table);
        ++f.stats.records;
        // paintUnderlays has already drawn the strip and listed its shape; only its labels are
        // left to ask for.
        if (style.strip) {
            if (!labels)
                continue;
            const QPointF a = f.view.toScreen(r->lat, r->lon);
            const QPointF b = f.view.toScreen(r->lat2, r->lon2);
            const QPointF d = b - a;
            const double len = std::hypot(d.x(), d.y());
            // A strip of 40 pixels or less on screen asks for no labels, even when it is the
            // edited record.
            if (len > 40) {
                // Each end's identifier just beyond that end.
                const QPointF u = d / len * 12.0;
                const int priority = current ? 0 : style.labelPriority;
                candidates.append({a - u, r->label, priority});
                candidates.append({b + u, r->end2, priority});
            }
            continue;
        }
        const QPointF at = f.view.toScreen(r->lat, r->lon);
        if (current) {
            // A ring around the symbol marks the edited record. It does not enlarge the area that
            // a click finds, which stays at the style's radius.
            p.setPen(QPen(highlightColour, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, 10.0, 10.0);
        }
        drawSymbol(p, style, at);
        f.shapes.append({at, at, style.radius, *r});
        if (labels)
            candidates.append({at + QPointF(8, 4), r->label, current ? 0 : style.labelPriority});
    }
    return candidates;
}

// The labels that find a place, by priority; the edited record's take their
// place first and are drawn last, over every other symbol and label.
void paintLabels(Frame &f, QVector<Label> candidates)
{
    QPainter &p = f.painter;
    // The sort is stable so that records of equal priority keep their order. Repainting an
    // unchanged view then keeps the same labels and drops the same ones.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Label &a, const Label &b) { return a.priority < b.priority; });
    LabelPlacer placer(f.rect.size());
    const QFontMetricsF metrics(f.font);
    // Points into candidates, which must not be changed from here on.
    QVector<const Label *> onTop;
    for (const Label &l : qAsConst(candidates)) {
        if (l.text.isEmpty())
            continue;
        // Text is drawn from its baseline, so its box begins one ascent higher.
        const QRectF box(l.at.x(), l.at.y() - metrics.ascent(), metrics.horizontalAdvance(l.text),
                         metrics.height());
        // Without decimation the placer is not asked at all, and labels may overlap.
        if (f.decimate && !placer.place(box))
            continue;
        ++f.stats.labels;
        if (l.priority == 0) {
            onTop.append(&l);
            continue;
        }
        p.setPen(Qt::black);
        p.drawText(l.at, l.text);
    }
    for (const Label *l : qAsConst(onTop))
        drawHaloText(p, l->at, l->text, highlightColour);
}

} // namespace

const TableStyle &styleOf(int table)
{
    // Built on the first call, not at program start, so it does not depend on the order in which
    // the globals of other files are constructed.
    static const QVector<TableStyle> styles = makeStyles();
    return styles[table >= 0 && table < styles.size() - 1 ? table : styles.size() - 1];
}

Selection selectRecords(const Frame &f, const Geo::TileGrid *grid)
{
    Selection selection;
    if (f.index == nullptr)
        return selection;
    double south, north, west, east;
    f.view.bounds(&south, &north, &west, &east);
    QVector<int> tiles;
    // False without a grid, or when tilesCovering reports that it could not list the tiles within
    // the limit.
    const bool detail =
        grid != nullptr &&
        MapTiles::tilesCovering(*grid, south, north, west, east, maxDetailTiles, &tiles);
    if (!detail && f.decimate) {
        selection.mode = Selection::World;
        return selection;
    }
    if (!detail) {
        // Every tile: the reference draw of the benchmarks.
        tiles = f.index->tiles.keys().toVector();
    }
    // The stored copy of the edited record is skipped below, because the record is drawn from its
    // own current values. Otherwise a moved record would appear twice. An empty string means that
    // nothing is skipped.
    const QString currentId = f.current.isValid() ? f.current.identity() : QString();
    // The margin keeps records just outside the view, whose symbol or label may still reach into
    // it.
    const QRectF area = QRectF(f.rect).adjusted(-40, -40, 40, 40);
    for (int key : qAsConst(tiles)) {
        // A tile with no entry in the index has no records to add.
        const auto it = f.index->tiles.constFind(key);
        if (it == f.index->tiles.constEnd())
            continue;
        for (const MapRecord &r : *it) {
            if (!currentId.isEmpty() && r.identity() == currentId)
                continue;
            bool visible = area.contains(f.view.toScreen(r.lat, r.lon));
            // A strip is also in view when only its second end is.
            if (!visible && styleOf(r.table).strip)
                visible = area.contains(f.view.toScreen(r.lat2, r.lon2));
            if (visible)
                selection.inView.append(&r);
        }
    }
    // 3000 records in view are still drawn as symbols, 3001 become dots. Without decimation the
    // mode is Symbols whatever the number.
    selection.mode = f.decimate && selection.inView.size() > maxSymbols ? Selection::Dots
                                                                         : Selection::Symbols;
    return selection;
}

void paintGraticule(Frame &f, const QVector<GraticuleLabel> &labels, const QFont &font)
{
    QPainter &p = f.painter;
    p.save();
    // Turned off for thin, crisp lines; the restore at the end gives antialiasing and the font
    // back to the layers that follow.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(graticuleColour, 1));
    p.setFont(font);
    for (const GraticuleLabel &l : labels) {
        // graticuleLabels sets each text 2 pixels off its line; the same 2 pixels are taken off
        // here to find the line, so the two must agree.
        if (l.meridian)
            p.drawLine(QPointF(l.at.x() - 2, 0), QPointF(l.at.x() - 2, f.rect.height()));
        else
            p.drawLine(QPointF(0, l.at.y() + 2), QPointF(f.rect.width(), l.at.y() + 2));
        if (l.shown)
            p.drawText(l.at, l.text);
    }
    p.restore();
}

void DotsLayer::paint(Frame &f, const Selection &selection, int indexGeneration)
{
    if (selection.mode == Selection::World) {
        f.stats.dots = paintWorld(f, indexGeneration);
        return;
    }
    // In Symbols mode nothing is drawn here; paintSymbols does the work.
    if (selection.mode != Selection::Dots)
        return;
    const QVector<const MapRecord *> &inView = selection.inView;
    // The image is kept only to save allocating it again. Its content is cleared and plotted
    // afresh at each repaint in this mode.
    if (m_dotImage.size() != f.rect.size())
        m_dotImage = QImage(f.rect.size(), QImage::Format_ARGB32_Premultiplied);
    f.stats.dots = plotDots(m_dotImage, inView.size(), [&](int i, int *x, int *y, int *table) {
        // The position is rounded down, not cut: a cast alone would bring -0.5 to column 0 and
        // show a point that lies outside the view.
        const QPointF at = f.view.toScreen(inView[i]->lat, inView[i]->lon);
        *x = static_cast<int>(std::floor(at.x()));
        *y = static_cast<int>(std::floor(at.y()));
        *table = inView[i]->table;
        return true;
    });
    f.painter.drawImage(0, 0, m_dotImage);
}

// Sets one pixel per point and returns how many were newly set. The first point on a pixel keeps
// it, so the order of the points decides the colour, and later ones on the same pixel are not
// counted.
int DotsLayer::plotDots(QImage &image, int count,
                        const std::function<bool(int, int *, int *, int *)> &pointAt,
                        const QRect &counted)
{
    int plotted = 0;
    // Has to come before plotting: a pixel value of 0 is what marks a place as free.
    image.fill(Qt::transparent);
    const int w = image.width(), h = image.height();
    QRgb colours[8];
    for (int t = 0; t < 8; ++t)
        colours[t] = styleOf(t).colour.rgba();
    // Rows are stepped by the image's own line length in 4-byte pixels, which is what the memory
    // layout follows.
    const int stride = image.bytesPerLine() / 4;
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    int x, y, table;
    for (int i = 0; i < count; ++i) {
        if (!pointAt(i, &x, &y, &table) || x < 0 || y < 0 || x >= w || y >= h)
            continue;
        QRgb &px = bits[y * stride + x];
        if (px == 0) {
            // The mask keeps the index within the eight colours whatever the table number. The
            // colours are opaque, so a set pixel is never 0 and needs no conversion to the
            // premultiplied format.
            px = colours[table & 7];
            // A null rectangle counts the whole image; paintWorld passes the visible part, as its
            // image is larger than the view.
            if (counted.isNull() || counted.contains(x, y))
                ++plotted;
        }
    }
    return plotted;
}

// Plots the overview into an image twice the view's size and, while the view moves by no more than
// half its size, only shifts that image. For an 800 x 600 view the image is 1600 x 1200 and origin
// is (400, 300). After a drag of 100 pixels to the right it is drawn at x = -300; at a shift of
// 400 its edge just meets the view's.
int DotsLayer::paintWorld(Frame &f, int indexGeneration)
{
    const int width = f.rect.width(), height = f.rect.height();
    const QSize cacheSize = f.rect.size() * 2;
    // Where the view lies in the image, in whole pixels, and the image moved
    // by whole pixels only (as a drag moves it): a half-pixel offset would
    // put dots a pixel off where a fresh plot puts them.
    const QPoint origin((cacheSize.width() - width) / 2, (cacheSize.height() - height) / 2);
    const MapViewport &view = f.view;
    const double s = view.scale;
    QPointF shift = (m_worldCentre - view.centre) * s;
    // Takes the shorter way round the world: from a centre of 0.99 to one of 0.01 is a step of
    // 0.02, not of 0.98 back across the map.
    shift.setX(std::remainder(m_worldCentre.x() - view.centre.x(), 1.0) * s);
    // A new index, scale or view size, a move too far or one by part of a pixel each call for a
    // new plot. The small tolerance allows for rounding in a drag by whole pixels.
    const bool valid = m_worldGeneration == indexGeneration && m_worldScale == s &&
                       m_world.size() == cacheSize && std::abs(shift.x()) <= width / 2.0 &&
                       std::abs(shift.y()) <= height / 2.0 &&
                       std::abs(shift.x() - std::round(shift.x())) < 1e-6 &&
                       std::abs(shift.y() - std::round(shift.y())) < 1e-6;
    if (!valid) {
        if (m_world.size() != cacheSize)
            m_world = QImage(cacheSize, QImage::Format_ARGB32_Premultiplied);
        const QVector<MapIndex::Point> &points = f.index->overview;
        const double cx = view.centre.x(), cy = view.centre.y();
        // The view's centre in image pixels, built from origin rather than from half the image.
        // For a width of 801, origin is 400 and hw 800.5, so a dot drawn at -origin falls where
        // toScreen puts it; half the image would be 801.
        const double hw = origin.x() + width / 2.0, hh = origin.y() + height / 2.0;
        // A world narrower than the image shows in it more than once.
        const int copies = s < cacheSize.width() ? 1 : 0;
        const int perPoint = 2 * copies + 1;
        m_worldDots = plotDots(
            m_world, points.size() * perPoint,
            [&](int i, int *x, int *y, int *table) {
                // Each point takes perPoint consecutive indexes. With three, i = 7 is point 2 in
                // its nearest copy and i = 8 the same point one world further east.
                const MapIndex::Point &pt = points[i / perPoint];
                // The copy of the world nearest the centre, as toScreen does,
                // and its neighbours.
                double dx = pt.x - cx;
                // An offset of 0.7 of a world becomes -0.3, the nearer copy across the 180th
                // meridian.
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
            QRect(origin, f.rect.size()));
        // These describe the image just plotted and are what the test above compares with. The
        // shift is cleared because the image is now centred on the view.
        m_worldCentre = view.centre;
        m_worldScale = s;
        m_worldGeneration = indexGeneration;
        shift = QPointF();
    }
    f.painter.drawImage(QPoint(qRound(shift.x()), qRound(shift.y())) - origin, m_world);
    // When the image was only shifted, this is still the count made at the last plot.
    return m_worldDots;
}

bool paintSymbols(Frame &f, const Selection &selection)
{
    if (selection.mode != Selection::Symbols)
        return false;
    // From 1501 to 3000 records in view, symbols are drawn without labels.
    const bool labels = !f.decimate || selection.inView.size() <= maxLabelled;
    QVector<const MapRecord *> ordered = selection.inView;
    // The address of f.current is what the passes below compare with to highlight it, so a copy
    // must not be added instead.
    if (f.current.isValid())
        ordered.append(&f.current); // drawn last, on top
    paintUnderlays(f, ordered);
    // The symbols are all drawn while the argument is evaluated, so the labels come on top of
    // them.
    paintLabels(f, paintRecordSymbols(f, ordered, labels));
    // True tells paintMap that the edited record is done and paintEditedRecord is not needed.
    return f.current.isValid();
}

// Changes too many to tell apart, gathered per cell of the screen so that
// they never merge into one blot; returns the moves, which are drawn one by
// one all the same.
static QVector<const MapChange *> paintChangeClusters(Frame &f,
                                                      const QVector<const MapChange *> &shown)
{
    QPainter &p = f.painter;
    const MapViewport &view = f.view;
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
        const QPointF at = c->kind == MapChange::Added ? view.toScreen(c->newLat, c->newLon)
                                                      : view.toScreen(c->oldLat, c->oldLon);
        // Row and column packed into one number: (130, 60) is row 1, column 2, giving 100002.
        // Rounding down keeps the cells left of or above the view apart from the first ones, and
        // the factor is far larger than the number of columns a view can have.
        const qint64 cell = qint64(std::floor(at.y() / changeCell)) * 100000 +
                            qint64(std::floor(at.x() / changeCell));
        Group &g = groups[qMakePair(int(c->kind), cell)];
        // Summed to place the mark at the average position of its changes rather than at the
        // middle of the cell.
        g.sum += at;
        ++g.count;
    }
    // Where records are both deleted and added (a region replaced), the
    // two marks stand side by side, the deleted one on the left. The
    // marks are drawn before any count, so that no mark covers a count.
    struct Mark
    {
        QPointF at;
        double r;
        QColor colour;
        QString count;
    };
    QVector<Mark> marks;
    const QFontMetricsF metrics(p.font());
    // Deleted groups first, so that an added mark lies over the deleted one where the two overlap.
    for (int kind : {int(MapChange::Deleted), int(MapChange::Added)}) {
        const int other = kind == MapChange::Added ? MapChange::Deleted : MapChange::Added;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            if (it.key().first != kind)
                continue;
            Mark m;
            m.count = QLocale().toString(it->count);
            // Wide enough for the number with 3 pixels on each side: a text of 20 pixels gives a
            // radius of 13, and short ones get at least 6.
            m.r = std::max(6.0, metrics.horizontalAdvance(m.count) / 2.0 + 3.0);
            m.at = it->sum / it->count;
            if (groups.contains(qMakePair(other, it.key().second)))
                m.at += QPointF(kind == MapChange::Added ? m.r * 0.75 : -m.r * 0.75, 0.0);
            m.colour = kind == MapChange::Added ? addedColour : deletedColour;
            marks.append(m);
        }
    }
    for (const Mark &m : qAsConst(marks)) {
        p.setPen(QPen(m.colour.darker(130), 1));
        p.setBrush(m.colour);
        p.drawEllipse(m.at, m.r, m.r);
    }
    p.setPen(Qt::white);
    for (const Mark &m : qAsConst(marks)) {
        // Wider than the circle, so that centring does not depend on a tight fit.
        const QRectF box(m.at.x() - m.r - 4, m.at.y() - m.r, 2 * m.r + 8, 2 * m.r);
        p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, m.count);
    }
    return moved;
}

void paintChanges(Frame &f, const QVector<MapChange> &changes)
{
    QPainter &p = f.painter;
    const MapViewport &view = f.view;
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(view.size)).adjusted(-12, -12, 12, 12);
    QVector<const MapChange *> shown;
    for (const MapChange &c : changes) {
        const QPointF from = view.toScreen(c.oldLat, c.oldLon);
        const QPointF to = view.toScreen(c.newLat, c.newLon);
        // Added and deleted changes are tested by their one position, a move by the box around its
        // arrow, so an arrow that crosses the view is kept even if both ends are outside. That box
        // is grown by a pixel because QRectF::intersects is false for a box of no width or height,
        // as a straight north move gives.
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
    // Decided before the clusters take their share: the moves that come back from
    // paintChangeClusters stay without labels, however few they are.
    const bool labels = shown.size() <= maxChangeLabels;
    if (!labels)
        shown = paintChangeClusters(f, shown);
    for (const MapChange *change : qAsConst(shown)) {
        const MapChange &c = *change;
        const QPointF from = view.toScreen(c.oldLat, c.oldLon);
        const QPointF to = view.toScreen(c.newLat, c.newLon);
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
            // The cross was drawn in white; without this the key would be written in white as
            // well.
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
            // A move too small to have a length on screen shows only its circle, and the division
            // below is avoided.
            if (len > 0) {
                // The head is 10 pixels long and 10 wide. For a move to the right ending at (100,
                // 50), u is (10, 0) and n is (0, 5), so its corners are (100, 50), (90, 55) and
                // (90, 45).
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

// Draws the edited record when the others are dots. Even a runway is shown as a ring and a symbol
// at its first position, not as a strip.
void paintEditedRecord(Frame &f)
{
    if (!f.current.isValid())
        return;
    QPainter &p = f.painter;
    const QPointF at = f.view.toScreen(f.current.lat, f.current.lon);
    const TableStyle &style = styleOf(f.current.table);
    p.setPen(QPen(highlightColour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 10.0, 10.0);
    drawSymbol(p, style, at);
    // Added last to the list, so a click on the spot finds the edited record first.
    f.shapes.append({at, at, style.radius, f.current});
    // Drawn without asking the placer, as no other record has a label in this mode.
    if (!f.current.label.isEmpty())
        drawHaloText(p, at + QPointF(12, 4), f.current.label, highlightColour);
}

void paintScaleBar(Frame &f, const ScaleBar &bar)
{
    // scaleBar returns an empty text when the view has no usable scale.
    if (bar.text.isEmpty())
        return;
    QPainter &p = f.painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(bar.origin, bar.origin + QPointF(bar.length, 0));
    p.drawLine(bar.origin, bar.origin + QPointF(0, -5));
    p.drawLine(bar.origin + QPointF(bar.length, 0), bar.origin + QPointF(bar.length, -5));
    p.drawText(bar.origin + QPointF(4, -6), bar.text);
    p.restore();
}

} // namespace MapLayers
