// Tile keys of one million positions: by the bisection over the latitude
// tables built at start-up, and by a reference that walks the cosine
// recurrence band by band for every position (what the tables save).
// Prints both times and their ratio; the bisection should be several times
// faster, and both must give the same keys.

#include "cglobalvar.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int count = 1000000;

int referenceKey(double latSec, double lonSec)
{
    const double a = std::fabs(latSec) / 3600.0;
    double lat = 0.0;
    int k = 0;
    while (k < 127) {
        const double next = lat + 1.40625 * std::cos(lat * 0.017453292519943295);
        if (next > a)
            break;
        lat = next;
        ++k;
    }
    const int row = latSec > 0 ? 128 + k : 127 - k;
    const int column = int(lonSec / 5062.5) & 0xFF;
    return row + column * 65536;
}

} // namespace

int main()
{
    CGlobalVar gv;
    gv.initLatitudeBands();
    gv.initLatitudeHalfBands();

    std::vector<double> lats(count), lons(count);
    quint32 state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        lats[i] = (double(state >> 8) / double(1 << 24) * 2.0 - 1.0) * 85.0 * 3600.0;
        state = state * 1664525u + 1013904223u;
        lons[i] = double(state >> 8) / double(1 << 24) * 1296000.0;
    }

    QElapsedTimer clock;
    long long sumTables = 0, sumReference = 0;
    clock.start();
    for (int i = 0; i < count; ++i)
        sumTables += gv.GetTileKey(lats[i], lons[i]);
    const double tablesMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    for (int i = 0; i < count; ++i)
        sumReference += referenceKey(lats[i], lons[i]);
    const double referenceMs = clock.nsecsElapsed() / 1e6;

    int differences = 0;
    for (int i = 0; i < count; i += 97)
        if (gv.GetTileKey(lats[i], lons[i]) != referenceKey(lats[i], lons[i]))
            ++differences;

    std::printf("tile keys of %d positions\n", count);
    std::printf("  latitude tables + bisection : %9.1f ms\n", tablesMs);
    std::printf("  cosine recurrence per call  : %9.1f ms\n", referenceMs);
    std::printf("  ratio (tables / reference)  : %9.3f\n", tablesMs / referenceMs);
    std::printf("  sampled keys that differ    : %d (checksums %lld / %lld)\n", differences,
                sumTables, sumReference);
    return differences == 0 ? 0 : 1;
}
