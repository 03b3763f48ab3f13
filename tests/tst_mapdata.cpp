// The map's data layer without a window: projection and view arithmetic,
// the tiles a view covers, records made from field-table values, and the
// tile index read from a demo installation.

#include "cglobalvar.h"
#include "geo.h"
#include "mapdata.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>

// Checks the map's arithmetic against worked values, then its reading of databases against SQL
// queries on the same files. Qt Test calls the private slots in order of declaration and runs a
// slot that has a _data twin once for each row the twin adds. initTestCase comes first and fills
// the tables in grid, the one object the tests share; tilesCoverView uses it as a second opinion
// on MapTiles. The tests that read databases each build their own TestInstall and hand its file
// paths to a MapIndexReader. A failed check leaves the function it stands in at once, so later
// lines can rely on earlier ones.
class TestMapData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void arcsecondsToDegrees_data();
    void arcsecondsToDegrees();
    void projectionRoundTrip_data();
    void projectionRoundTrip();
    void viewportZoomKeepsPointUnderCursor();
    void viewportWrapsAcrossDateLine();

    void tilesCoverView_data();
    void tilesCoverView();
    void tilesRefuseTooLargeView();

    void recordFromFieldTable_data();
    void recordFromFieldTable();
    void runwayFromFieldTable();

    void readsDemoInstallation();
    void readingLeavesDatabasesUntouched();
    void missingTableIsReportedAndRestRead();
    void cancelledReadGivesNothing();

private:
    CGlobalVar grid;
};

void TestMapData::initTestCase()
{
    // Runs once before the first test, so the band tables are there when tilesCoverView asks grid
    // for tile keys.
    grid.initLatitudeBands();
    grid.initLatitudeHalfBands();
}

void TestMapData::arcsecondsToDegrees_data()
{
    QTest::addColumn<double>("arcsec");
    QTest::addColumn<double>("degrees");
    QTest::newRow("east") << 9172.44 << 2.5479;
    // A full turn is 360 * 3600 = 1296000 arcseconds. Here 1294364.52 / 3600 = 359.5457, and less
    // 360 that is -0.4543, the same place as the signed form in the next row.
    QTest::newRow("west stored past half a turn") << 1296000.0 - 1635.48 << -0.4543;
    QTest::newRow("signed west") << -1635.48 << -0.4543;
    QTest::newRow("full turn") << 1296000.0 << 0.0;
    // The half turn itself stays +180; one arcsecond more comes out just above -180. Results
    // therefore lie above -180 and up to and including 180.
    QTest::newRow("antimeridian") << 648000.0 << 180.0;
    QTest::newRow("just west of it") << 648001.0 << -180.0 + 1.0 / 3600.0;
}

void TestMapData::arcsecondsToDegrees()
{
    QFETCH(double, arcsec);
    QFETCH(double, degrees);
    QVERIFY2(std::abs(MapGeo::longitudeDegrees(arcsec) - degrees) < 1e-9,
             qPrintable(QString::number(MapGeo::longitudeDegrees(arcsec), 'f', 9)));
}

void TestMapData::projectionRoundTrip_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QPointF>("world");
    QTest::newRow("origin") << 0.0 << 0.0 << QPointF(0.5, 0.5);
    // The world is a unit square with y growing southwards: x = 0.5 + 2.5479 / 360 = 0.507077, and
    // a northern latitude gives y below 0.5.
    QTest::newRow("LFPG") << 49.0097 << 2.5479 << QPointF(0.507077, 0.343381);
    QTest::newRow("south-west") << -33.9 << -70.8 << QPointF(0.303333, 0.600197);
    QTest::newRow("near date line") << 10.0 << 179.99 << QPointF(0.999972, 0.47208);
}

void TestMapData::projectionRoundTrip()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QPointF, world);
    const QPointF p = MapGeo::project(lat, lon);
    // The expected world points are rounded to about six decimals, hence the wide tolerance here.
    // The way back is compared with the exact input and can be held to 1e-9.
    QVERIFY(std::abs(p.x() - world.x()) < 1e-5);
    QVERIFY(std::abs(p.y() - world.y()) < 1e-5);
    double backLat, backLon;
    MapGeo::unproject(p, &backLat, &backLon);
    QVERIFY(std::abs(backLat - lat) < 1e-9);
    QVERIFY(std::abs(backLon - lon) < 1e-9);
}

void TestMapData::viewportZoomKeepsPointUnderCursor()
{
    MapViewport view;
    view.size = QSize(800, 600);
    view.centre = MapGeo::project(49.0, 2.5);
    // The scale is the width of the whole world in pixels, here 262144.
    view.scale = 256.0 * (1 << 10);
    const QPointF cursor(700, 100);
    // Taken before the zoom: the world point under the cursor has to be known at the old scale to
    // see whether it is still there at the new one.
    const QPointF under = view.toWorld(cursor);
    view.zoomAt(cursor, 4.0);
    // The factor multiplies the scale: 2^10 times 4 is 2^12.
    QCOMPARE(view.scale, 256.0 * (1 << 12));
    const QPointF after = view.toScreen(under);
    QVERIFY(std::abs(after.x() - cursor.x()) < 1e-6 && std::abs(after.y() - cursor.y()) < 1e-6);
    // The scale stays within its limits.
    view.zoomAt(cursor, 1e-9);
    // Unclamped, the scale would be 1048576 * 1e-9, about 0.001 pixel for the world.
    QCOMPARE(view.scale, MapViewport::minScale);
}

void TestMapData::viewportWrapsAcrossDateLine()
{
    MapViewport view;
    view.size = QSize(800, 600);
    view.scale = 256.0 * (1 << 8);
    view.centre = MapGeo::project(0.0, -179.9);
    // 0.2 degree west across the date line: just left of the centre, not a
    // world away.
    const QPointF p = view.toScreen(0.0, 179.9);
    // At 65536 pixels for 360 degrees, 0.2 degree is about 36 pixels, so x is near 364; the bound
    // of 0.21 degree leaves a little room. Without wrapping, the point would lie some 65500 pixels
    // to the right.
    QVERIFY2(p.x() < 400 && p.x() > 400 - 0.21 / 360.0 * view.scale,
             qPrintable(QString::number(p.x())));
    double south, north, west, east;
    view.bounds(&south, &north, &west, &east);
    // The view is about 4.4 degrees wide, so its west edge is near 177.9 and its east edge near
    // -177.7. West greater than east is how bounds tells of a view across the date line, and
    // tilesCovering has to accept such a pair.
    QVERIFY(west > 0 && east < 0); // crossing 180 degrees
    QVERIFY(south < 0 && north > 0);
}

void TestMapData::tilesCoverView_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("LFPG") << 49.0097 << 2.5479;
    QTest::newRow("KJFK, west") << 40.6398 << -73.7789;
    QTest::newRow("south of the equator") << -33.9 << 151.2;
    QTest::newRow("on the equator") << 0.0 << 0.0;
    QTest::newRow("east of the date line") << 10.0 << -179.99;
    QTest::newRow("west of the date line") << -10.0 << 179.99;
}

void TestMapData::tilesCoverView()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    MapViewport view;
    view.size = QSize(800, 600);
    // 800 pixels are about 0.55 degree at this scale, so the rows at 179.99 and -179.99 have the
    // date line inside the view, and the row at 0, 0 has the equator and the prime meridian.
    view.scale = 256.0 * (1 << 11);
    view.centre = MapGeo::project(lat, lon);
    double south, north, west, east;
    view.bounds(&south, &north, &west, &east);
    QVector<int> keys;
    // 400 is the most tiles the caller will take; a view needing more gives false.
    QVERIFY(MapTiles::tilesCovering(Geo::TileGrid::standard(), south, north, west, east, 400, &keys));
    // Every tile holding a corner or the centre of the view is listed, as
    // the simulator's grid computes it from arcseconds east.
    auto tileOf = [this](double la, double lo) {
        // West longitudes are moved into 0 to 360 first: -73.7789 becomes 286.2211, or 1030395.96
        // arcseconds.
        return grid.GetTileKey(la * 3600.0, (lo < 0 ? lo + 360.0 : lo) * 3600.0);
    };
    // 799 and 599 are the last pixels inside an 800 x 600 view; 800 and 600 would already be past
    // its edge.
    for (const QPointF &corner :
         {QPointF(0, 0), QPointF(799, 0), QPointF(0, 599), QPointF(799, 599), QPointF(400, 300)}) {
        double la, lo;
        MapGeo::unproject(view.toWorld(corner), &la, &lo);
        QVERIFY2(keys.contains(tileOf(la, lo)),
                 qPrintable(QStringLiteral("%1 %2").arg(la).arg(lo)));
    }
    QCOMPARE(QSet<int>(keys.begin(), keys.end()).size(), keys.size()); // no tile twice
}

void TestMapData::tilesRefuseTooLargeView()
{
    // Filled beforehand to show that a refusal empties the list rather than leaving old keys or a
    // partial result.
    QVector<int> keys{1, 2};
    QVERIFY(!MapTiles::tilesCovering(Geo::TileGrid::standard(), -80, 80, -180, 180, 1000, &keys));
    QVERIFY(keys.isEmpty());
    // Nearly the whole world is accepted once the limit is above the 65536 tiles of the full grid.
    QVERIFY(MapTiles::tilesCovering(Geo::TileGrid::standard(), -89.9, 89.9, -180, 180, 70000, &keys));
    QCOMPARE(keys.size(), 256 * 256);
}

void TestMapData::recordFromFieldTable_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    // Field-table rows in descriptor order: WPT tile iden ukey name ctry stat wloc wtyp wuse wlat
    // wlon
    QTest::newRow("waypoint") << int(TarselSchema::WPT)
                              << QStringList{"0", "OKIPA", "OKIPAFR", "OKIPA",     "FR",     "",
                                             "N", "1",     "1",       "177158.16", "9532.08"}
                              << true << "OKIPAFR" << 49.2106 << 2.6478;
    // An empty name does not keep a record off the map. The stored longitude 1029111 is 285.86417
    // degrees, which becomes -74.13583.
    QTest::newRow("waypoint west")
        << int(TarselSchema::WPT) << QStringList{"0",
                                                 "LENDY",
                                                 "LENDYUS",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "0",
                                                 "0",
                                                 "147290",
                                                 QString::number(1296000 - 266889)}
        << true << "LENDYUS" << 40.91389 << -74.13583;
    QTest::newRow("blank form") << int(TarselSchema::WPT)
                                << QStringList{"0", "", "", "", "", "", "", "0", "0", "0.0", "0.0"}
                                << false << "" << 0.0 << 0.0;
    // A list with fewer values than the table has fields is refused, as is an empty one.
    QTest::newRow("short row list")
        << int(TarselSchema::APT) << QStringList{"0", "LFPG"} << false << "" << 0.0 << 0.0;
    QTest::newRow("no values") << int(TarselSchema::COM) << QStringList() << false << "" << 0.0
                               << 0.0;
    // A table number of -1 has to be refused before it can serve as an index.
    QTest::newRow("no table") << -1 << QStringList{"0", "A"} << false << "" << 0.0 << 0.0;
    // Text that is no number counts as 0 and does not refuse the record: it keeps its key and its
    // longitude, 9072 / 3600 = 2.52.
    QTest::newRow("unreadable latitude")
        << int(TarselSchema::NAV)
        << QStringList{"0",  "FR1CGN0", "CGN", "CDG", "115.35", "",    "",
                       "FR", "",        "1",   "1",   "3",      "abc", "9072"}
        << true << "FR1CGN0" << 0.0 << 2.52;
}

void TestMapData::recordFromFieldTable()
{
    QFETCH(int, table);
    QFETCH(QStringList, values);
    QFETCH(bool, placed);
    MapRecord record;
    QCOMPARE(MapFields::recordFromFieldTable(table, values, &record), placed);
    // A refused row has no record to look at, so its key and coordinates in the data table are
    // mere fillers.
    if (!placed)
        return;
    QFETCH(QString, key);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QCOMPARE(record.table, table);
    QCOMPARE(record.key, key);
    // The expected degrees are rounded to four or five decimals, so the comparison cannot be
    // finer.
    QVERIFY(std::abs(record.lat - lat) < 1e-4);
    QVERIFY(std::abs(record.lon - lon) < 1e-4);
}

void TestMapData::runwayFromFieldTable()
{
    // Both ends of the strip come from their own rows; an edited end moves
    // only that end, and the record stays the same runway.
    QStringList values;
    // The list needs a value for each field of the runway table before single ones are set, since
    // a short list is refused.
    for (int i = 0; i < TarselSchema::runwayList.count; ++i)
        values.append("0");
    // Finds the place by field code, so the test does not depend on the order of the columns.
    auto set = [&values](const char *code, const QString &value) {
        values[TarselSchema::runwayList.indexOf(code)] = value;
    };
    set("rapt", "LFPG");
    set("rwid", "148");
    set("rhid", "26L");
    set("rhla", "176000");
    set("rhlo", "9200");
    set("rlid", "08R");
    set("rlla", "175900");
    set("rllo", QString::number(1296000 - 100));
    MapRecord before;
    QVERIFY(MapFields::recordFromFieldTable(TarselSchema::RWY, values, &before));
    // The key holds the airport, which all its runways share; the label is the rhid end and end2
    // the rlid end.
    QCOMPARE(before.key, QStringLiteral("LFPG"));
    QCOMPARE(before.label, QStringLiteral("26L"));
    QCOMPARE(before.end2, QStringLiteral("08R"));
    QCOMPARE(before.widthFt, 148.0);
    // The second end's longitude is brought into the signed range too: 1295900 arcseconds become
    // -100, about -0.0278 degree.
    QVERIFY(std::abs(before.lon2 - (-100.0 / 3600.0)) < 1e-12);

    set("rlla", "175950");
    MapRecord after;
    QVERIFY(MapFields::recordFromFieldTable(TarselSchema::RWY, values, &after));
    // The identity must not depend on coordinates, or a runway being edited would no longer match
    // its own record in the index.
    QCOMPARE(after.identity(), before.identity());
    QCOMPARE(after.lat, before.lat);
    QVERIFY(std::abs(after.lat2 - 175950.0 / 3600.0) < 1e-12);

    // Another end identifier is another runway of the airport.
    set("rhid", "27R");
    QVERIFY(MapFields::recordFromFieldTable(TarselSchema::RWY, values, &after));
    QVERIFY(after.identity() != before.identity());
}

void TestMapData::readsDemoInstallation()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    CGlobalVar *settings = install.settings();
    MapIndexReader reader(install.dbFile("GEN"), install.dbFile("WPT"));
    // Gives the reader a tile key for a runway from its position. The lambda holds a pointer
    // obtained from install, which is declared before reader and so outlives it.
    reader.runwayTile = [settings](double lat, double lon) {
        return settings->GetTileKey(lat * 3600.0, (lon < 0 ? lon + 360.0 : lon) * 3600.0);
    };
    const std::shared_ptr<MapIndex> index = reader.readIndex();
    QVERIFY(index != nullptr);
    // Checked apart from the null test, because an index can come back together with errors, as
    // missingTableIsReportedAndRestRead shows.
    QVERIFY2(reader.errors().isEmpty(), qPrintable(reader.errors().join('\n')));

    // Every airport, navaid, waypoint and ILS of the files, under the tile it carries.
    QSqlDatabase gen = QSqlDatabase::database(settings->connGEN);
    QSqlQuery q(gen);
    QVERIFY(q.exec("SELECT tile, ukey, alat, alon FROM APT WHERE ukey = 'LFPG'") && q.next());
    const int lfpgTile = q.value(0).toInt();
    bool found = false;
    // value() gives an empty list for an unknown tile, so the loop could pass without checking
    // anything; found rules that out.
    for (const MapRecord &r : index->tiles.value(lfpgTile)) {
        if (r.table == TarselSchema::APT && r.key == "LFPG") {
            found = true;
            QCOMPARE(r.label, QStringLiteral("LFPG"));
            QVERIFY(std::abs(r.lat - 49.0097) < 1e-3 && std::abs(r.lon - 2.5479) < 1e-3);
        }
    }
    QVERIFY(found);
    QCOMPARE(index->airports.size(), 5);

    // The overview has one entry for each row of APT, NAV, ILS and WPT. Runways are not counted in
    // it.
    int points = 0;
    for (const char *sql :
         {"SELECT COUNT(*) FROM APT", "SELECT COUNT(*) FROM NAV", "SELECT COUNT(*) FROM ILS"}) {
        QVERIFY(q.exec(sql) && q.next());
        points += q.value(0).toInt();
    }
    QSqlQuery w(QSqlDatabase::database(settings->connWPT));
    QVERIFY(w.exec("SELECT COUNT(*) FROM WPT") && w.next());
    points += w.value(0).toInt();
    QCOMPARE(index->overview.size(), points);

    // Runways by airport, their ends found by identifier.
    QCOMPARE(index->runways.value("LFPG").size(), 4);
    double lat = 0, lon = 0;
    QVERIFY(index->runwayEnd("LFPG", "26L", &lat, &lon));
    QVERIFY(q.exec("SELECT rhla, rhlo FROM RWY WHERE rapt = 'LFPG' AND rhid = '26L'") && q.next());
    QVERIFY(std::abs(lat - q.value(0).toDouble() / 3600.0) < 1e-9);
    // The stored longitude can be compared without wrapping because this airport lies east of
    // Greenwich.
    QVERIFY(std::abs(lon - q.value(1).toDouble() / 3600.0) < 1e-9);
    QVERIFY(index->runwayEnd("LFPG", "08R", &lat, &lon));
    // An unknown end and an unknown airport both give false.
    QVERIFY(!index->runwayEnd("LFPG", "99", &lat, &lon));
    QVERIFY(!index->runwayEnd("ZZZZ", "26L", &lat, &lon));

    // Frequencies belong to their airport.
    const QStringList freqs = index->frequencies.value("LFPG");
    QCOMPARE(freqs.size(), 3);
    QVERIFY(freqs.contains("TOWER 119.250 118.650"));
}

void TestMapData::readingLeavesDatabasesUntouched()
{
    TestInstall install;
    QVERIFY(install.isValid());
    const QString gen = install.dbFile("GEN");
    QFile file(gen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Noted before the reader exists, to compare with the names left once readIndex has returned.
    const QStringList connections = QSqlDatabase::connectionNames();

    MapIndexReader reader(gen, install.dbFile("WPT"));
    QVERIFY(reader.readIndex() != nullptr);

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The reader's own connections are gone with it.
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
}

void TestMapData::missingTableIsReportedAndRestRead()
{
    TestInstall install;
    QVERIFY(install.isValid());
    {
        // The inner block ends the life of this handle before removeDatabase is called; Qt warns
        // that a connection is still in use if a copy of it remains.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "drop-ils");
        db.setDatabaseName(install.dbFile("GEN"));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("DROP TABLE ILS"));
        db.close();
    }
    QSqlDatabase::removeDatabase("drop-ils");

    // The second path names a file that is not there; reading must still give an index from the
    // first database.
    MapIndexReader reader(install.dbFile("GEN"), install.sqlDir() + "/missing.db");
    const std::shared_ptr<MapIndex> index = reader.readIndex();
    QVERIFY(index != nullptr);
    QCOMPARE(reader.errors().size(), 2); // the table and the file
    // Errors keep the order of reading: the table of the first database comes before the missing
    // file.
    QVERIFY(reader.errors().at(0).startsWith("ILS"));
    QCOMPARE(index->airports.size(), 5);
    for (const auto &records : index->tiles)
        for (const MapRecord &r : records)
            QVERIFY(r.table != TarselSchema::ILS && r.table != TarselSchema::WPT);
}

void TestMapData::cancelledReadGivesNothing()
{
    TestInstall install(DemoInstall::Options{3000, 0});
    QVERIFY(install.isValid());
    // Set before the read starts, so the outcome does not depend on timing. A cancelled read gives
    // null, not an empty or partial index.
    std::atomic_bool cancel{true};
    MapIndexReader reader(install.dbFile("GEN"), install.dbFile("WPT"));
    QVERIFY(reader.readIndex(&cancel) == nullptr);
}

// Runs the tests under a QCoreApplication, without a display. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMapData)
#include "tst_mapdata.moc"
