// Full repaints of the data map on the demo installation with 200,000
// generated waypoints, at airport, regional and world zoom: the map's own
// drawing (records of the tiles in view, dots one per pixel when there are
// many, labels that do not overlap) beside a reference that draws every
// record in view as a symbol with its label, undecimated. Prints the median
// and worst frame time and the number of records drawn of each, and their
// ratio. Goals: under 16 ms median and 50 ms worst for the map's drawing.
// The map's frames include its base layer (Natural Earth land, coasts and
// borders); its own drawing is then timed alone at world, country and
// airport zoom and printed beside the whole frame's median.

#include "benchsupport.h"
#include "cglobalvar.h"
#include "geo.h"
#include "mapbase.h"
#include "mapdata.h"
#include "mapview.h"
#include "testinstall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident memory of the process in kB (Linux), 0 when unknown.
long residentKb()
{
    return long(qMax<qint64>(0, procSelf("status", "VmRSS")));
}

struct Frames
{
    double median = 0, worst = 0;
    MapView::Stats stats;
};

// Repaints `count` frames, panning a few pixels between them as a drag does.
Frames paint(MapView &view, int count, bool decimate)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    const MapViewport start = view.viewport();
    QElapsedTimer clock;
    Frames result;
    for (int i = 0; i < count; ++i) {
        double lat, lon;
        MapGeo::unproject(start.centre + QPointF(i % 7, i % 5) * 3.0 / start.scale, &lat, &lon);
        view.centreAt(lat, lon);
        QPainter painter(&image);
        clock.start();
        result.stats = view.paintMap(painter, decimate);
        painter.end();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    result.median = times[times.size() / 2];
    result.worst = times.back();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    TestInstall install(DemoInstall::Options{200000, 0});
    if (!install.isValid()) {
        std::fprintf(stderr, "demo installation: %s\n", qPrintable(install.error()));
        return 1;
    }
    std::printf("demo installation with 200000 waypoints: %.0f ms\n", clock.nsecsElapsed() / 1e6);

    CGlobalVar *grid = install.settings();
    MapIndexReader reader(install.dbFile("GEN"), install.dbFile("WPT"));
    reader.runwayTile = [grid](double lat, double lon) {
        return grid->GetTileKey(lat * 3600.0, (lon < 0 ? lon + 360.0 : lon) * 3600.0);
    };
    const long before = residentKb();
    clock.restart();
    std::shared_ptr<MapIndex> index = reader.readIndex();
    std::printf("tile index read (background thread in the editor): %.0f ms, %d records, "
                "%.1f MB resident\n\n",
                clock.nsecsElapsed() / 1e6, index ? index->recordCount : 0,
                (residentKb() - before) / 1024.0);
    if (!index)
        return 1;

    MapView view;
    view.resize(1024, 768);
    view.setGrid(&Geo::TileGrid::standard());
    view.setIndex(index);

    struct Zoom
    {
        const char *name;
        double lat, lon, scale;
        int referenceFrames;
    };
    const Zoom zooms[] = {
        {"airport (LFPG, ~12 m/px)", 49.0097, 2.5479, 256.0 * (1 << 13), 60},
        {"regional (~600 km wide)", 49.0, 2.5, 256.0 * (1 << 8), 20},
        {"continental (~4800 km)", 45.0, 10.0, 256.0 * (1 << 5), 5},
        {"world", 20.0, 0.0, 256.0 * 4, 3},
    };
    std::printf("%-26s %28s %34s %8s\n", "zoom", "map: median/worst ms, drawn",
                "reference: median/worst ms, drawn", "ratio");
    bool met = true;
    std::vector<double> frameMedians;
    for (const Zoom &z : zooms) {
        view.setScale(z.scale);
        view.centreAt(z.lat, z.lon);
        paint(view, 3, true); // warm-up
        const Frames map = paint(view, 100, true);
        view.centreAt(z.lat, z.lon);
        const Frames reference = paint(view, z.referenceFrames, false);
        const int drawn = map.stats.records + map.stats.dots;
        const int refDrawn = reference.stats.records + reference.stats.dots;
        std::printf("%-26s %8.2f / %6.2f %7d (%d labels) %9.2f / %8.2f %7d (%d labels) %7.1fx\n",
                    z.name, map.median, map.worst, drawn, map.stats.labels, reference.median,
                    reference.worst, refDrawn, reference.stats.labels,
                    map.median > 0 ? reference.median / map.median : 0.0);
        met = met && map.median < 16.0 && map.worst < 50.0;
        frameMedians.push_back(map.median);
    }

    const MapBase &base = MapBase::world();
    std::printf("\nbase layer (Natural Earth 1:50m, %d points): its drawing alone beside the "
                "whole frame (median ms)\n",
                base.pointCount());
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (int z : {3, 1, 0}) { // world, country (regional), airport
        view.setScale(zooms[z].scale);
        view.centreAt(zooms[z].lat, zooms[z].lon);
        std::vector<double> times;
        for (int i = 0; i < 100; ++i) {
            QPainter painter(&image);
            clock.start();
            base.paint(painter, view.viewport());
            painter.end();
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%-26s base layer %6.2f, whole frame %6.2f (%.0f %% of it)\n", zooms[z].name,
                    median, frameMedians[z], frameMedians[z] > 0 ? 100.0 * median / frameMedians[z] : 0.0);
    }
    std::printf("\ngoal (median < 16 ms, worst < 50 ms at every zoom): %s\n",
                met ? "met" : "NOT met");
    return 0;
}
