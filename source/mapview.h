#ifndef MAPVIEW_H
#define MAPVIEW_H

// The data map: the records of the six tables around the one being edited,
// drawn from the databases alone in Web Mercator, with a graticule and a
// scale bar. Runways are true-size strips between their ends, ILS a
// localizer course line, navaids and waypoints symbols whose labels never
// overlap (the lower-priority label is dropped). At world zoom the records
// are dots, one per pixel they fall on.
//
// The records come from a MapIndex read in the background (loadDatabases)
// the first time the view is shown; painting and panning never wait for a
// database. The record of the field table is drawn from its own values
// (setCurrentRecord), so an edited position shows before anything is
// written. A preview's changes can be laid over the map (setChanges).
//
// Mouse: the wheel zooms around the cursor, a drag pans, a click on a
// symbol emits recordClicked. Home centres on the current record.

#include "mapdata.h"
#include "mapviewlayers.h"

#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Geo {
class TileGrid;
}
class IndexLoader;

class MapView : public QWidget
{
    Q_OBJECT
public:
    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    // Colours a test (or a legend) can look for.
    static const QColor &runwayColour;
    static const QColor &highlightColour;
    static const QColor &addedColour;
    static const QColor &deletedColour;
    static const QColor &movedColour;

    // The tile grid of the simulator.
    void setGrid(const Geo::TileGrid *grid);
    // Database files to read; the reading starts when the view is first
    // shown, or at once with loadNow.
    void setDatabases(const QString &genPath, const QString &wptPath);
    void loadNow();
    // Takes its records from a loader shared with others (the window's
    // search) instead of reading the databases itself.
    void setLoader(IndexLoader *loader);
    bool isLoaded() const { return m_index != nullptr; }
    // Uses an index read elsewhere (benchmarks, tests).
    void setIndex(std::shared_ptr<const MapIndex> index);
    const MapIndex *index() const { return m_index.get(); }

    // The record of the field table: drawn highlighted in place of its
    // stored copy. centre moves the view onto it (zooming in to airport
    // scale when the view is wider).
    void setCurrentRecord(const MapRecord &record, bool centre);
    void clearCurrentRecord();
    bool hasCurrentRecord() const { return m_current.isValid(); }
    const MapRecord &currentRecord() const { return m_current; }
    void centreOnCurrent();

    // Changes of a preview: added green, deleted red, moved with an arrow.
    void setChanges(const QVector<MapChange> &changes);
    const QVector<MapChange> &changes() const { return m_changes; }

    const MapViewport &viewport() const { return m_view; }
    void centreAt(double latDeg, double lonDeg);
    void setScale(double pixelsPerWorldUnit);
    // Pixel position of a place in the widget.
    QPointF screenPosition(double latDeg, double lonDeg) const;

    // What a repaint drew.
    using Stats = MapLayers::Stats;
    // Draws the map into a painter of the view's size. decimate false
    // draws every record in view as a symbol with its label, however many
    // there are (the benchmarks' reference).
    Stats paintMap(QPainter &painter, bool decimate = true);
    Stats lastStats() const { return m_stats; }

    // One shape as the last repaint drew it, in drawing order: a disc of
    // `radius` pixels around a (b == a), or a runway strip of half-width
    // `radius` from a to b.
    using Shape = MapLayers::Shape;
    // The shape a click at pos selects among shapes listed in drawing
    // order: the topmost one drawn under pos; when none is, the one whose
    // edge is nearest within `slack` pixels (the later drawn on a tie).
    // -1 when none. An airport dot drawn over its runways is the airport;
    // a runway only where its strip shows beside the dot.
    static int shapeAt(const QVector<Shape> &shapes, const QPointF &pos, double slack);
    const QVector<Shape> &shapes() const { return m_hits; }

    // The record drawn under a widget position (or within a few pixels of
    // it), if any.
    bool recordAt(const QPointF &pos, MapRecord *record) const;
    // The graticule's labels as the next repaint draws them: a meridian's
    // at the bottom, a parallel's at the left; `shown` false where the label
    // would run into the previous one or into the scale bar.
    using GraticuleLabel = MapLayers::GraticuleLabel;
    QVector<GraticuleLabel> graticuleLabels() const;
    // The scale bar: its length in pixels, its text and the box both take.
    using ScaleBar = MapLayers::ScaleBar;
    ScaleBar scaleBar() const;

    // The tooltip text of a record: its name, and an airport's frequencies.
    QString toolTipFor(const MapRecord &record) const;

signals:
    void recordClicked(const MapRecord &record);
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void stopLoading();
    // The read of a view given no loader: its own, without the search's rows.
    IndexLoader *ownLoader();
    QFont graticuleFont() const;

    MapViewport m_view;
    const Geo::TileGrid *m_grid = nullptr;
    std::shared_ptr<const MapIndex> m_index;
    MapRecord m_current;
    QVector<MapChange> m_changes;
    QVector<Shape> m_hits; // what the last repaint drew, bottom to top
    Stats m_stats;
    int m_indexGeneration = 0; // counts the indexes shown
    // The dots layer keeps its images (the world's, around a centre at one
    // scale) from one repaint to the next.
    MapLayers::DotsLayer m_dots;

    QString m_genPath, m_wptPath;
    bool m_loadRequested = false;
    IndexLoader *m_own = nullptr;
    QPointer<IndexLoader> m_shared;

    QPoint m_pressPos;
    QPointF m_pressCentre;
    bool m_dragging = false;
};

#endif // MAPVIEW_H
