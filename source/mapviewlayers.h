#ifndef MAPVIEWLAYERS_H
#define MAPVIEWLAYERS_H

// The data map's drawing, as layers painted in order over the background:
//  1. the graticule (lines and their labels);
//  2. the records as dots: the world overview, or one pixel per record when
//     too many are in view to tell apart;
//  3. the records as symbols and labels: runway strips and localizer
//     courses under the symbols, labels that never overlap, the edited
//     record on top;
//  4. the preview overlay (added, deleted and moved records);
//  5. the edited record, when the layers below did not draw it;
//  6. the scale bar.
// How each table's records look (colour, symbol, label priority, strip or
// course) is written once, in the table of styles (styleOf). Painting
// records every shape it drew in the frame's shapes; hit-testing
// (MapView::shapeAt) reads them and draws nothing.

#include "mapdata.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>

namespace Geo {
class TileGrid;
}
class QPainter;

namespace MapLayers {

// What a repaint drew.
struct Stats
{
    int records = 0; // records drawn as symbols or strips
    int dots = 0;    // pixels drawn as decimated dots (one or more records each)
    int labels = 0;
    int courses = 0; // localizer courses
};

// One shape as a repaint drew it, in drawing order: a disc of `radius`
// pixels around a (b == a), or a runway strip of half-width `radius` from
// a to b.
struct Shape
{
    QPointF a, b;
    double radius = 0.0;
    MapRecord record;
};

// A graticule label: a meridian's at the bottom, a parallel's at the left;
// `shown` false where the label would run into the previous one or into
// the scale bar (the line is drawn all the same).
struct GraticuleLabel
{
    bool meridian = true;
    double value = 0.0; // degrees
    QPointF at;         // baseline start
    QRectF box;
    QString text;
    bool shown = true;
};

// The scale bar: its length in pixels, its text and the box both take.
struct ScaleBar
{
    QPointF origin;
    double length = 0.0;
    QString text;
    QRectF box;
};

// Colours a test (or a legend) can look for: runway strips, the edited
// record, and a preview's added, deleted and moved records.
extern const QColor runwayColour;
extern const QColor highlightColour;
extern const QColor addedColour;
extern const QColor deletedColour;
extern const QColor movedColour;

// How the records of one editor table are drawn.
struct TableStyle
{
    enum Symbol
    {
        Disc,     // airports
        Diamond,  // navaids
        Triangle, // waypoints
        Dot       // the others
    };
    QColor colour;
    Symbol symbol = Dot;
    double radius = 3.5;   // half the symbol's size, white outline included
    int labelPriority = 5; // the lower keeps its label when two overlap
    // Drawn as a strip between its two ends, with an identifier beyond
    // each end (a table with a second position in the catalogue).
    bool strip = false;
    // A localizer is drawn with its course, along the runway it serves.
    bool course = false;
};
// The style of a table index; the others' for an index without a row.
const TableStyle &styleOf(int table);

// Everything a layer paints from and records into, for one repaint.
struct Frame
{
    QPainter &painter;
    const MapViewport &view;
    QRect rect;                // the widget's rectangle
    QFont font;                // the widget's font
    const MapIndex *index;     // null until the records are read
    const MapRecord &current;  // the edited record (may be invalid)
    bool decimate;             // false: every record in view as a symbol
    QVector<Shape> &shapes;    // what was drawn, bottom to top
    Stats &stats;
};

// Which records the records layers draw, and how.
struct Selection
{
    enum Mode
    {
        Nothing, // no records read yet
        World,   // the whole world's dots
        Dots,    // the records in view, one pixel each
        Symbols  // the records in view as symbols and labels
    };
    Mode mode = Nothing;
    // Dots and Symbols: the records in view (the edited record's stored
    // copy left out: it is drawn from the field table's values).
    QVector<const MapRecord *> inView;
};
// Chooses by the number of tiles and of records in view.
Selection selectRecords(const Frame &frame, const Geo::TileGrid *grid);

// 1. The graticule's lines and the labels that are shown.
void paintGraticule(Frame &frame, const QVector<GraticuleLabel> &labels, const QFont &font);

// 2. Dots, one pixel per record, the first record of a pixel keeping it.
// The world's dots are plotted into an image twice the view's size around
// the centre, kept while the scale stays and the view stays inside it:
// panning then only moves the image.
class DotsLayer
{
public:
    void paint(Frame &frame, const Selection &selection, int indexGeneration);

    // Plots count records one pixel each into a cleared image;
    // pointAt(i, &x, &y, &table) gives the pixel and table of record i.
    // Returns the number of pixels plotted inside `counted` (everywhere
    // when it is null).
    static int plotDots(QImage &image, int count,
                        const std::function<bool(int, int *, int *, int *)> &pointAt,
                        const QRect &counted = QRect());

private:
    int paintWorld(Frame &frame, int indexGeneration);

    QImage m_dotImage;
    QImage m_world;
    QPointF m_worldCentre;
    double m_worldScale = 0.0;
    int m_worldGeneration = -1;
    int m_worldDots = 0;
};

// 3. Symbols and labels; true when it drew the edited record.
bool paintSymbols(Frame &frame, const Selection &selection);

// 4. A preview's changes: only those in view, with their labels while there
// are few; beyond that the added and the deleted records are gathered per
// square of the view, one mark for each with their count.
void paintChanges(Frame &frame, const QVector<MapChange> &changes);

// 5. The edited record, whatever the mode: a dot and a ring.
void paintEditedRecord(Frame &frame);

// 6. The scale bar.
void paintScaleBar(Frame &frame, const ScaleBar &bar);

} // namespace MapLayers

#endif // MAPVIEWLAYERS_H
