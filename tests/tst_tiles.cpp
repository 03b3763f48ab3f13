// Latitude tables, tile keys, fine rows and coordinate formatting.

#include "cglobalvar.h"
#include "geo.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Compares the settings object's tile and formatting functions with fixed values and with two
// plain scans of its own boundary tables. Latitudes and longitudes are passed in arc seconds,
// while latBand and latHalfBand hold degrees. The one gv object is filled in initTestCase and then
// shared by the tests, by the scans and by a data function that reads a boundary from it.
class TstTiles : public QObject
{
    Q_OBJECT

private:
    CGlobalVar gv;

    // Independent references: a linear scan of the stored boundaries.
    int referenceRow(double lat) const
    {
        const double a = std::fabs(lat);
        int k = 0;
        // The loop stops before the closing boundary, so k ends at 127 at most. Latitudes beyond
        // the table, up to the poles, therefore stay in the outermost band, and rows stay within
        // 0..255.
        for (int i = 0; i < CGlobalVar::BandCount; ++i)
            if (gv.latBandSec[i] <= a)
                k = i;
        // The south mirrors the north: 5062.5 gives k = 1 and row 129, -5062.5 gives row 126. The
        // strict comparison puts the equator itself in the south, on row 127.
        return lat > 0 ? 128 + k : 127 - k;
    }
    int referenceFineRow(double lat) const
    {
        const double a = std::fabs(lat);
        int k = 0;
        for (int i = 0; i < CGlobalVar::HalfBandCount; ++i)
            if (gv.latHalfBandSec[i] <= a)
                k = i;
        // Here zero counts as north and gives row 256, unlike the coarse row above. The two
        // functions differ on the equator, so neither comparison can be copied to the other.
        return lat >= 0 ? 256 + k : 255 - k;
    }

private slots:
    void initTestCase()
    {
        // This runs before any data function, which verticalTileNumber_data needs: it reads
        // latBand[64] while building its rows.
        gv.initLatitudeBands();
        gv.initLatitudeHalfBands();
    }

    void tables()
    {
        QCOMPARE(gv.latBand[0], 0.0);
        // 1.40625 degrees is 360 / 256, so the first band is as high as a tile column is wide:
        // 5062.5 seconds.
        QCOMPARE(gv.latBand[1], 1.40625);
        QCOMPARE(gv.latBandSec[1], 5062.5);
        // The expected values are rounded to five decimals, hence the tolerance.
        QVERIFY(std::fabs(gv.latBand[64] - 66.77233) < 1e-5);
        QVERIFY(std::fabs(gv.latBand[127] - 85.07900) < 1e-5);
        QVERIFY(std::fabs(gv.latBand[128] - 85.19963) < 1e-5);
        // The bound is inclusive because the tables hold one closing boundary more than there are
        // bands. Every second half-band boundary is a band boundary: latHalfBand[2] equals
        // latBand[1].
        for (int k = 0; k <= CGlobalVar::BandCount; ++k) {
            QCOMPARE(gv.latHalfBand[2 * k], gv.latBand[k]);
            QCOMPARE(gv.latBandSec[k], gv.latBand[k] * 3600.0);
        }
        QCOMPARE(gv.latHalfBand[1], 0.703125);
        // A bisection needs strictly rising boundaries; two equal or swapped ones would break the
        // row lookup.
        for (int i = 0; i < CGlobalVar::HalfBandCount; ++i)
            QVERIFY(gv.latHalfBandSec[i] < gv.latHalfBandSec[i + 1]);
    }

    void verticalTileNumber_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<int>("row");
        // Taken from the table, because a rounded literal would fall beside the boundary and not
        // on it.
        const double lat64 = gv.latBand[64] * 3600.0;
        QTest::newRow("equator") << 0.0 << 127;
        QTest::newRow("+1 second") << 1.0 << 128;
        QTest::newRow("-1 second") << -1.0 << 127;
        // A boundary belongs to the band further from the equator, on both sides: exactly 5062.5
        // is row 129, and 5062.4999 is still row 128.
        QTest::newRow("lat(1)") << 5062.5 << 129;
        QTest::newRow("-lat(1)") << -5062.5 << 126;
        QTest::newRow("just below lat(1)") << 5062.4999 << 128;
        QTest::newRow("lat(64)") << lat64 << 192;
        QTest::newRow("-lat(64)") << -lat64 << 63;
        QTest::newRow("89N") << 89.0 * 3600 << 255;
        QTest::newRow("89S") << -89.0 * 3600 << 0;
        QTest::newRow("north pole") << 90.0 * 3600 << 255;
        QTest::newRow("south pole") << -90.0 * 3600 << 0;
        // The scan agrees: no comparison with NaN is true, so k stays 0 and the row is 127.
        QTest::newRow("nan on the equator") << std::numeric_limits<double>::quiet_NaN() << 127;
    }
    void verticalTileNumber()
    {
        QFETCH(double, lat);
        QFETCH(int, row);
        QCOMPARE(gv.GetVerticalTileNumber(lat), row);
    }

    // The fixed-length bisections must agree with a plain scan everywhere,
    // in particular on and right next to every boundary.
    void bisectionsMatchScan()
    {
        QVector<double> lats;
        // The uneven step gives about 6660 samples from pole to pole; the loop below adds the
        // exact boundaries that such a step would miss.
        for (double lat = -90 * 3600.0; lat <= 90 * 3600.0; lat += 97.3)
            lats << lat;
        for (int i = 0; i <= CGlobalVar::HalfBandCount; ++i) {
            const double b = gv.latHalfBandSec[i];
            // nextafter gives the neighbouring double on each side, where a < written for a <=
            // would show. The half-band table also covers the coarse boundaries.
            for (double v : {b, std::nextafter(b, 0.0), std::nextafter(b, 1e9)})
                lats << v << -v;
        }
        for (double lat : qAsConst(lats)) {
            // One test for both rows, failing with the latitude in 17 digits, enough to get back
            // the exact double.
            if (gv.GetVerticalTileNumber(lat) != referenceRow(lat) ||
                gv.GetVerticalQgtNumber(lat) != referenceFineRow(lat))
                QFAIL(qPrintable(QString::number(lat, 'g', 17)));
        }
    }

    void tileKey_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("key");
        // The key is column * 65536 + row, so the origin is column 0 and the equator's row 127.
        QTest::newRow("origin") << 0.0 << 0.0 << 127;
        // A column is 1296000 / 256 = 5062.5 seconds wide, so this longitude is the first one in
        // column 1.
        QTest::newRow("first NE tile") << 1.0 << 5062.5 << 65536 + 128;
        QTest::newRow("just before column 1") << 1.0 << 5062.49 << 128;
        QTest::newRow("full turn wraps") << 0.0 << 1296000.0 << 127;
        QTest::newRow("last column") << 1.0 << 1295999.0 << 255 * 65536 + 128;
        // The division truncates towards zero: -100 / 5062.5 is about -0.02 and gives column 0.
        // -6000 gives -1, which wraps to column 255.
        QTest::newRow("-100 truncates to 0") << 0.0 << -100.0 << 127;
        QTest::newRow("-6000 is column 255") << 0.0 << -6000.0 << 255 * 65536 + 127;
        QTest::newRow("top right tile") << 89.0 * 3600 << 1295999.0 << 255 * 65536 + 255;
        QTest::newRow("nan longitude") << 0.0 << std::numeric_limits<double>::quiet_NaN() << 127;
        // Far outside the int range: still a column of 0..255, no overflow.
        QTest::newRow("huge longitude") << 0.0 << 1e300 << 127;
    }
    void tileKey()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, key);
        QCOMPARE(gv.GetTileKey(lat, lon), key);
        // The grid built once for code without a settings object is the same.
        QCOMPARE(Geo::TileGrid::standard().key(lat, lon), key);
    }

    void fineRowAndColumn()
    {
        QCOMPARE(gv.GetVerticalQgtNumber(0.0), 256);
        QCOMPARE(gv.GetVerticalQgtNumber(-1.0), 255);
        // 0.703125 degrees is the first half-band boundary and already belongs to the next fine
        // row: 256 + 1.
        QCOMPARE(gv.GetVerticalQgtNumber(0.703125 * 3600), 257);
        QCOMPARE(gv.GetVerticalQgtNumber(89.0 * 3600), 511);
        QCOMPARE(gv.GetVerticalQgtNumber(-89.0 * 3600), 0);

        // The message must be announced before the call that logs it; the test also fails if it
        // never comes. NaN gives 256 here, whereas the scan would give 255, so bisectionsMatchScan
        // leaves NaN out.
        QTest::ignoreMessage(QtDebugMsg, "QNAN detected");
        QCOMPARE(gv.GetVerticalQgtNumber(std::numeric_limits<double>::quiet_NaN()), 256);

        // Fine columns are half a tile wide: 1296000 / 512 = 2531.25 seconds.
        QCOMPARE(gv.GetHorizontalQgtNumber(2531.25), 1);
        QCOMPARE(gv.GetHorizontalQgtNumber(2531.24), 0);
        QCOMPARE(gv.GetHorizontalQgtNumber(1295999.0), 511);
        // Unlike the column in a tile key, a fine column is not wrapped: one column west of zero
        // is -1. A value too large for an int stops at the largest int.
        QCOMPARE(gv.GetHorizontalQgtNumber(-2531.25), -1);
        QCOMPARE(gv.GetHorizontalQgtNumber(-100.0), 0);
        QCOMPARE(gv.GetHorizontalQgtNumber(1e300), std::numeric_limits<int>::max());
    }

    void formatLatitude_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("text");
        const double paris = 48 * 3600 + 51 * 60 + 24.12;
        QTest::newRow("north") << paris << false << "48 51' 24.12 N";
        QTest::newRow("mark") << paris << true << "48 51' 24.12\" N";
        QTest::newRow("south") << -174600.0 << false << "48 30' 00.00 S";
        QTest::newRow("padded") << 3600.0 << false << "01 00' 00.00 N";
        QTest::newRow("zero") << 0.0 << false << "00 00' 00.00 N";
        QTest::newRow("negative zero") << -0.0 << false << "00 00' 00.00 N";
        // Whole minutes come out of the division a hair short.
        QTest::newRow("whole minute") << double(48 * 3600 + 51 * 60) << false << "48 51' 00.00 N";
        // 59.996 rounds to 60.00, which must carry into the minutes; 59.994 rounds to 59.99 and
        // must not.
        QTest::newRow("seconds carry")
            << (48 * 3600 + 50 * 60 + 59.996) << false << "48 51' 00.00 N";
        QTest::newRow("no carry") << (48 * 3600 + 50 * 60 + 59.994) << false << "48 50' 59.99 N";
        // 1 degree 59' 59.999 rounds up through the seconds and the minutes to a full 2 degrees.
        QTest::newRow("minutes carry") << 7199.999 << false << "02 00' 00.00 N";
    }
    void formatLatitude()
    {
        QFETCH(double, lat);
        QFETCH(bool, mark);
        QFETCH(QString, text);
        QCOMPARE(gv.FormatLatitude(lat, mark), text);
    }

    void formatLongitude_data()
    {
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("text");
        QTest::newRow("east") << (2 * 3600 + 21 * 60 + 7.99) << false << "002 21' 07.99 E";
        QTest::newRow("mark") << (2 * 3600 + 21 * 60 + 7.99) << true << "002 21' 07.99\" E";
        QTest::newRow("180 is east") << 648000.0 << false << "180 00' 00.00 E";
        // Past 180 degrees the rest of the turn is shown as west: 1296000 - 648001 = 647999
        // seconds, which is 179 59' 59.
        QTest::newRow("just past 180") << 648001.0 << false << "179 59' 59.00 W";
        QTest::newRow("past a full turn") << 1299600.0 << false << "001 00' 00.00 E";
        QTest::newRow("full turn") << 1296000.0 << false << "000 00' 00.00 E";
        QTest::newRow("negative west") << -3600.0 << false << "001 00' 00.00 W";
        QTest::newRow("stored west") << (1296000.0 - 3600.0) << false << "001 00' 00.00 W";
        QTest::newRow("minus three turns") << -3 * 1296000.0 << false << "000 00' 00.00 E";
        QTest::newRow("many turns") << (1000 * 1296000.0 + 7200) << false << "002 00' 00.00 E";
    }
    void formatLongitude()
    {
        QFETCH(double, lon);
        QFETCH(bool, mark);
        QFETCH(QString, text);
        QCOMPARE(gv.FormatLongitude(lon, mark), text);
    }

    // A value no subtraction of a full turn can change must not hang.
    void formatHugeLongitude()
    {
        // The digits carry no meaning at this size, so it is enough that the call returns and ends
        // with a hemisphere letter.
        const QString text = gv.FormatLongitude(1e300, false);
        QVERIFY(text.endsWith(QLatin1String(" E")) || text.endsWith(QLatin1String(" W")));
    }

    void formatTileKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // 8388736 is 128 * 65536 + 128, shown as column, then row.
        QTest::newRow("128/128") << "8388736"
                                 << "128 128";
        QTest::newRow("zero") << "0"
                              << "0 0";
        // The second number is the whole lower 16 bits, not cut to the 0..255 of a real row:
        // 16777215 is 255 * 65536 + 65535.
        QTest::newRow("largest") << "16777215"
                                 << "255 65535";
        // A key that is no number, is empty or is negative comes out as zeros and not as an error.
        QTest::newRow("not a number") << "abc"
                                      << "0 0";
        QTest::newRow("empty") << ""
                               << "0 0";
        QTest::newRow("negative") << "-5"
                                  << "0 0";
    }
    void formatTileKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(gv.FormatTileKey(key), text);
    }
};

// No GUI application is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TstTiles)
#include "tst_tiles.moc"
