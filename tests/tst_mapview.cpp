// The data map in the real window on a demo installation: runway strips
// drawn where their ends are, a click on a symbol loading its record, the
// symbol following an edited latitude, the overlay of a preview's changes,
// and the dock's place kept in "editor.ini".

#include "cdialoglatlon.h"
#include "checkdialog.h"
#include "ceditglobalvar.h"
#include "databases.h"
#include "exchangepreview.h"
#include "geo.h"
#include "mainwindow.h"
#include "mapbase.h"
#include "mapview.h"
#include "modalanswerer.h"
#include "backupstore.h"
#include "previewdialog.h"
#include "tarselschema.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QRandomGenerator>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Colours within a small distance (antialiased edges aside).
bool near(QRgb pixel, const QColor &colour, int tolerance = 40)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <=
           tolerance;
}

QRgb pixelAt(const QImage &image, const QPointF &at)
{
    const QPoint p = at.toPoint();
    if (!image.rect().contains(p))
        return 0;
    return image.pixel(p);
}

// Whether a pixel next to `at` (3 x 3) has the colour: lines of two pixels
// fall between pixel rows.
bool nearAround(const QImage &image, const QPointF &at, const QColor &colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (near(pixelAt(image, at + QPointF(dx, dy)), colour))
                return true;
    return false;
}

} // namespace

class TestMapView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dockAndToggle();
    void runwayStripsLieBetweenTheirEnds();
    void onlyLocalizersHaveACourse();
    void baseLayerShowsLandSeaAndCoasts();
    void clickOnWaypointLoadsIt();
    void editedLatitudeMovesSymbol();
    void coordinateDialogMovesSymbolWhileOpen();
    void clickLoadsWhatIsDrawnUnderTheCursor();
    void shapeAtTakesTheTopmostDrawn_data();
    void shapeAtTakesTheTopmostDrawn();
    void graticuleLabelsKeepApart_data();
    void graticuleLabelsKeepApart();
    void changesOverlay();
    void manyDeletionsAreGathered();
    void previewShownFromItsDialog();
    void worldOverviewPansFromItsCache_data();
    void worldOverviewPansFromItsCache();
    void dockStateKeptInSettings();
    void checkFindingsLoadRecordsAndFixThroughThePreview();

private:
    // Shows the map as the user does (Ctrl+M), the dock widened, and waits
    // for its data.
    void showMap();
    // Lists `key` among the airports and double-clicks it.
    void loadAirport(const char *key);
    // Clicks on the waypoint OKIPA from another table, at a scale where its
    // symbol stands alone; returns where.
    QPointF clickOkipa();
    template <typename T> T *find(const char *name) const { return fixture->find<T>(name); }
    QImage grab() const { return map->grab().toImage(); }
    // Double-clicks a result row as the user does.
    void doubleClickResult(int row) const;
    QString fieldValue(int row) const
    {
        const QTableWidgetItem *item = find<QTableWidget>("tableEdit")->item(row, 3);
        return item ? item->text() : QString();
    }
    QPointF screenOf(double latSec, double lonSec) const
    {
        return map->screenPosition(MapGeo::latitudeDegrees(latSec),
                                   MapGeo::longitudeDegrees(lonSec));
    }

    std::unique_ptr<WindowFixture> fixture;
    MainWindow *window = nullptr;
    MapView *map = nullptr;
    QDockWidget *dock = nullptr;
};

void TestMapView::init()
{
    // A new installation and window for each test function.
    fixture = std::make_unique<WindowFixture>();
    QVERIFY(fixture->valid());
    window = fixture->start();
    window->resize(2000, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    dock = find<QDockWidget>("mapDock");
    map = find<MapView>("mapView");
    QVERIFY(dock && map);
    QVERIFY(map->parentWidget() == dock || dock->isAncestorOf(map));
    if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("dockAndToggle"))
        showMap();
}

void TestMapView::cleanup()
{
    map = nullptr;
    dock = nullptr;
    window = nullptr;
    fixture.reset();
}

void TestMapView::showMap()
{
    if (dock->isHidden())
        QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(dock->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(map->isLoaded(), 20000);
    // The layout takes in the shown dock first: widened before that, the
    // dock would get its own width back when the layout is next done.
    window->layout()->activate();
    window->resizeDocks({dock}, {700}, Qt::Horizontal);
    window->layout()->activate();
    QVERIFY(map->width() >= 600);
}

void TestMapView::loadAirport(const char *key)
{
    find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    find<QComboBox>("cbTable")->setCurrentIndex(TarselSchema::APT);
    find<QLineEdit>("edSearch")->setText(key);
    QCOMPARE(window->resultModel->record(0).value("ukey").toString(), QString(key));
    doubleClickResult(0);
    QCOMPARE(find<QLabel>("lblBaseName")->text(), QStringLiteral("APT"));
}

QPointF TestMapView::clickOkipa()
{
    // Start from another table, so the click has to change it.
    find<QComboBox>("cbTable")->setCurrentIndex(TarselSchema::APT);
    map->centreAt(49.2106, 2.6478);
    map->setScale(256.0 * (1 << 14));
    grab(); // lays out the symbols the click is matched against
    const QPointF at = map->screenPosition(49.2106, 2.6478);
    QTest::mouseClick(map, Qt::LeftButton, {}, at.toPoint());
    return at;
}

void TestMapView::doubleClickResult(int row) const
{
    auto *view = find<QTableView>("tableList");
    const QRect cell = view->visualRect(window->resultModel->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestMapView::dockAndToggle()
{
    // Shown beside the tabs the first time; the View menu's entry hides and
    // shows it with Ctrl+M.
    QVERIFY(dock->isVisible());
    auto *menu = window->findChild<QMenu *>("menuView");
    QVERIFY(menu);
    QAction *toggle = dock->toggleViewAction();
    QVERIFY(menu->actions().contains(toggle));
    QCOMPARE(toggle->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_M));
    QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(dock->isHidden());
    showMap();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(map->width() >= 600);
    QVERIFY(map->height() >= 600);
}

void TestMapView::runwayStripsLieBetweenTheirEnds()
{
    loadAirport("LFPG");
    if (QTest::currentTestFailed())
        return;

    // Centred on the airport, at a scale where its runways are strips.
    QVERIFY(map->hasCurrentRecord());
    QCOMPARE(map->currentRecord().key, QStringLiteral("LFPG"));
    const QPointF middle(map->width() / 2.0, map->height() / 2.0);
    QVERIFY(QLineF(screenOf(49.0097 * 3600, 2.5479 * 3600), middle).length() < 1.0);

    const QImage image = grab();
    QSqlQuery q(QSqlDatabase::database(window->globalVar->connGEN));
    QVERIFY(q.exec("SELECT rhid, rhla, rhlo, rlla, rllo FROM RWY WHERE rapt = 'LFPG'"));
    int runways = 0;
    while (q.next()) {
        ++runways;
        const QPointF a = screenOf(q.value(1).toDouble(), q.value(2).toDouble());
        const QPointF b = screenOf(q.value(3).toDouble(), q.value(4).toDouble());
        QVERIFY(QRectF(image.rect()).contains(a) && QRectF(image.rect()).contains(b));
        QVERIFY2(QLineF(a, b).length() > 100, "runways are long strips at this scale");
        int onStrip = 0, samples = 0;
        for (double t = 0.05; t < 1.0; t += 0.05, ++samples)
            onStrip += near(pixelAt(image, a + (b - a) * t), MapView::runwayColour) ? 1 : 0;
        QVERIFY2(onStrip >= samples - 2, qPrintable(q.value(0).toString()));
        // Beside the strip, off it.
        const QLineF axis(a, b);
        const QPointF side = axis.normalVector().unitVector().p2() - a;
        const QPointF mid = (a + b) / 2.0;
        QVERIFY(!near(pixelAt(image, mid + side * 14), MapView::runwayColour));
        QVERIFY(!near(pixelAt(image, mid - side * 14), MapView::runwayColour));
    }
    QCOMPARE(runways, 4);

    // The airport's tooltip lists its frequencies.
    MapRecord airport;
    QVERIFY(map->recordAt(middle, &airport) || map->index()->airports.contains("LFPG"));
    const QString tip = map->toolTipFor(map->index()->airports.value("LFPG"));
    QVERIFY2(tip.contains("PARIS CHARLES DE GAULLE") && tip.contains("TOWER 119.250 118.650"),
             qPrintable(tip));
}

// At world and country zoom the map shows where land is: Natural Earth's
// land, coasts and borders under the data.
void TestMapView::baseLayerShowsLandSeaAndCoasts()
{
    const MapBase &base = MapBase::world();
    QVERIFY(!base.isEmpty());
    QVERIFY(base.pointCount() > 50000);
    map->clearCurrentRecord();
    map->setScale(256.0 * 4);
    map->centreAt(20.0, 0.0);
    QImage image = grab();
    auto at = [&](double lat, double lon) { return pixelAt(image, map->screenPosition(lat, lon)); };
    QVERIFY(near(at(23.3, 13.7), MapBase::landColour, 12));    // the Sahara
    QVERIFY(near(at(33.3, -44.7), MapBase::waterColour, 12)); // the Atlantic
    QVERIFY(near(at(-24.3, 134.3), MapBase::landColour, 12) ||
            !QRectF(image.rect()).contains(map->screenPosition(-24.3, 134.3)));

    // Country zoom: France's Atlantic coast between land and sea, and the
    // border with Spain along the Pyrenees (points off the graticule).
    map->setScale(256.0 * (1 << 7));
    map->centreAt(45.5, 0.0);
    image = grab();
    QVERIFY(near(at(46.7, 2.3), MapBase::landColour, 12));
    QVERIFY(near(at(45.3, -2.3), MapBase::waterColour, 12));
    // A coast pixel: bluer and darker than the sea and the land (antialiased
    // into either), unlike the grey graticule.
    auto coastal = [](QRgb p) {
        return qBlue(p) - qRed(p) >= 22 && qRed(p) + qGreen(p) + qBlue(p) < 650;
    };
    int coast = 0;
    for (double lon = -2.5; lon < 0.0; lon += 0.005)
        coast += coastal(at(44.7, lon)) ? 1 : 0;
    QVERIFY2(coast > 0, "a coast between the sea and Bordeaux");
    int border = 0;
    for (double lat = 41.5; lat < 43.8; lat += 0.01)
        border += nearAround(image, map->screenPosition(lat, 1.5), MapBase::borderColour) ? 1 : 0;
    QVERIFY2(border > 0, "the border through Andorra's longitude");
}

// A glide slope and a DME beside a runway end are symbols only: the one
// dashed course is the localizer's, along the runway's axis.
void TestMapView::onlyLocalizersHaveACourse()
{
    loadAirport("LFPG");
    if (QTest::currentTestFailed())
        return;
    QImage image = grab();
    const int localizers = map->lastStats().courses;
    QVERIFY(localizers > 0);

    // The other components of the first localizer, off the runway's axis.
    QString runwayEnd;
    {
        QSqlQuery q(QSqlDatabase::database(window->globalVar->connGEN));
        QVERIFY(q.exec("SELECT irwy FROM ILS WHERE iapt = 'LFPG' AND ntyp = 32 LIMIT 1") &&
                q.next());
        runwayEnd = q.value(0).toString();
        for (const char *sql :
             {"INSERT INTO ILS SELECT tile, 'GSXX1', iapt, irwy, iils, name, 128, ilat + 20, "
              "ilon + 30, ialt, freq, gsan, mdev, rang FROM ILS WHERE iapt = 'LFPG' AND ntyp = 32 "
              "LIMIT 1",
              "INSERT INTO ILS SELECT tile, 'DMXX1', iapt, irwy, iils, name, 16, ilat - 25, "
              "ilon + 10, ialt, freq, gsan, mdev, rang FROM ILS WHERE iapt = 'LFPG' AND ntyp = 32 "
              "LIMIT 1"})
            QVERIFY2(q.exec(sql), sql);
    }
    fixture->window.reset();
    window = fixture->start();
    window->resize(2000, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    dock = find<QDockWidget>("mapDock");
    map = find<MapView>("mapView");
    showMap();
    loadAirport("LFPG");
    if (QTest::currentTestFailed())
        return;
    image = grab();
    QCOMPARE(map->lastStats().courses, localizers);

    // The course leaves the threshold along the runway, away from its other end.
    double tLat, tLon, farLat, farLon;
    QVERIFY(map->index()->runwayEnd("LFPG", runwayEnd, &tLat, &tLon, &farLat, &farLon));
    const QPointF thr = map->screenPosition(tLat, tLon);
    const QPointF far = map->screenPosition(farLat, farLon);
    const QPointF out = (thr - far) / QLineF(far, thr).length();
    int onCourse = 0;
    for (int d = 20; d < 120; d += 2)
        onCourse += nearAround(image, thr + out * d, MapLayers::styleOf(TarselSchema::ILS).colour) ? 1 : 0;
    QVERIFY2(onCourse >= 15, qPrintable(QString::number(onCourse)));
}

void TestMapView::clickOnWaypointLoadsIt()
{
    const QPointF at = clickOkipa();
    QCOMPARE(find<QComboBox>("cbTable")->currentIndex(), int(TarselSchema::WPT));
    QCOMPARE(window->tableIndex, int(TarselSchema::WPT));
    QCOMPARE(find<QLineEdit>("edSearch")->text(), QStringLiteral("OKIPAFR"));
    QCOMPARE(find<QLabel>("lblBaseName")->text(), QStringLiteral("WPT"));
    QCOMPARE(fieldValue(2), QStringLiteral("OKIPAFR"));
    QCOMPARE(fieldValue(1), QStringLiteral("OKIPA"));
    const QModelIndexList selected =
        find<QTableView>("tableList")->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(window->resultModel->record(selected.first().row()).value("ukey").toString(),
             QStringLiteral("OKIPAFR"));
    QCOMPARE(map->currentRecord().key, QStringLiteral("OKIPAFR"));

    // A click on empty ground changes nothing.
    QTest::mouseClick(map, Qt::LeftButton, {}, (at + QPointF(60, 60)).toPoint());
    QCOMPARE(fieldValue(2), QStringLiteral("OKIPAFR"));
}

void TestMapView::editedLatitudeMovesSymbol()
{
    clickOkipa();
    QCOMPARE(fieldValue(2), QStringLiteral("OKIPAFR"));
    auto *fields = find<QTableWidget>("tableEdit");
    const int latRow = 9;
    QCOMPARE(fields->item(latRow, 0)->text(), QStringLiteral("Latitude"));
    const double lat = fieldValue(latRow).toDouble();
    const double lon = fieldValue(latRow + 1).toDouble();
    const QPointF before = screenOf(lat, lon);
    const QPointF centre = map->viewport().centre;

    // A hundredth of a degree north, typed into the cell: nothing is written,
    // the symbol moves at once and the view stays where it was.
    fields->item(latRow, 3)->setText(QString::number(lat + 36.0, 'f', 2));
    QVERIFY(std::abs(map->currentRecord().lat - (lat + 36.0) / 3600.0) < 1e-9);
    QCOMPARE(map->viewport().centre, centre);
    const QPointF after = screenOf(lat + 36.0, lon);
    QVERIFY(before.y() - after.y() > 100);

    const QImage image = grab();
    const QPointF ring(10, 0);
    QVERIFY(near(pixelAt(image, after + ring), MapView::highlightColour, 80));
    QVERIFY(!near(pixelAt(image, before + ring), MapView::highlightColour, 80));

    // Through the coordinate dialog the same: the symbol follows at once.
    ModalAnswerer answerer;
    answerer.answer([lat, lon](QWidget *w) {
        auto *dialog = qobject_cast<CDialogLatLon *>(w);
        QVERIFY(dialog);
        dialog->setLatLon(lat - 18.0, lon);
        dialog->accept();
    });
    window->on_tableEdit_cellClicked(latRow, 3);
    QCOMPARE(answerer.pending(), 0);
    QVERIFY(std::abs(map->currentRecord().lat - (lat - 18.0) / 3600.0) < 1e-6);
    QVERIFY(near(pixelAt(grab(), screenOf(lat - 18.0, lon) + ring), MapView::highlightColour, 80));

    // Nothing was written.
    QSqlQuery q(QSqlDatabase::database(window->globalVar->connWPT));
    QVERIFY(q.exec("SELECT wlat FROM WPT WHERE ukey = 'OKIPAFR'") && q.next());
    QCOMPARE(q.value(0).toDouble(), lat);

    // Home brings the view back to the record after a pan.
    map->centreAt(0.0, 0.0);
    map->setFocus();
    QTest::keyClick(map, Qt::Key_Home);
    QVERIFY(QLineF(map->screenPosition(map->currentRecord().lat, map->currentRecord().lon),
                   QPointF(map->width() / 2.0, map->height() / 2.0))
                .length() < 1.0);
}

void TestMapView::coordinateDialogMovesSymbolWhileOpen()
{
    // The waypoint loaded by a click; its latitude row and the next one.
    clickOkipa();
    QCOMPARE(fieldValue(2), QStringLiteral("OKIPAFR"));
    auto *fields = find<QTableWidget>("tableEdit");
    const int latRow = 9;
    QCOMPARE(fields->item(latRow, 0)->text(), QStringLiteral("Latitude"));
    const double lat = fieldValue(latRow).toDouble();
    const double lon = fieldValue(latRow + 1).toDouble();
    const double before = map->currentRecord().lat;
    QVERIFY(std::abs(before - lat / 3600.0) < 1e-6);

    double whileOpen = 0.0, afterBadText = 0.0;
    ModalAnswerer answerer;
    answerer.answer([&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("edLat_2"));
        edit->setFocus();
        edit->selectAll();
        edit->insert(QString::number(lat / 3600.0 + 0.05, 'f', 5));
        whileOpen = map->currentRecord().lat;
        edit->selectAll();
        edit->insert(QStringLiteral("abc")); // unreadable: the symbol stays
        afterBadText = map->currentRecord().lat;
        static_cast<QDialog *>(w)->reject();
    });
    window->on_tableEdit_cellClicked(latRow, 3);
    QCOMPARE(answerer.pending(), 0);
    QVERIFY2(std::abs(whileOpen - (lat / 3600.0 + 0.05)) < 1e-6, qPrintable(QString::number(whileOpen)));
    QCOMPARE(afterBadText, whileOpen);
    // Cancel: back where the field table has it, the cells untouched.
    QVERIFY(std::abs(map->currentRecord().lat - before) < 1e-9);
    QCOMPARE(fieldValue(latRow).toDouble(), lat);
    QCOMPARE(fieldValue(latRow + 1).toDouble(), lon);
}

void TestMapView::clickLoadsWhatIsDrawnUnderTheCursor()
{
    // LFPG loaded at a close scale, then the wheel turned 9 notches out (a
    // scale bar of 10 km): Orly's dot covers its runway strips, and its
    // localizer's symbol lies clear of the points clicked.
    map->setScale(256.0 * (1 << 14));
    loadAirport("LFPG");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(map->currentRecord().key, QStringLiteral("LFPG"));
    const QPointF middle(map->width() / 2.0, map->height() / 2.0);
    for (int notch = 0; notch < 9; ++notch) {
        QWheelEvent wheel(middle, QPointF(map->mapToGlobal(middle.toPoint())), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &wheel);
    }
    grab();
    const MapRecord orly = map->index()->airports.value("LFPO");
    const QPointF dot = map->screenPosition(orly.lat, orly.lon);
    QVERIFY(QRectF(map->rect()).contains(dot));
    QVector<MapView::Shape> strips;
    for (const MapView::Shape &shape : map->shapes())
        if (shape.record.table == TarselSchema::RWY && shape.record.key == QLatin1String("LFPO"))
            strips.append(shape);
    QVERIFY2(MapView::shapeAt(strips, dot, 0.0) >= 0, "a runway strip lies under the dot");

    for (const QPointF &offset : {QPointF(0, 0), QPointF(3, 0), QPointF(0, -3)}) {
        find<QComboBox>("cbTable")->setCurrentIndex(TarselSchema::NAV);
        QTest::mouseClick(map, Qt::LeftButton, {}, (dot + offset).toPoint());
        QCOMPARE(find<QComboBox>("cbTable")->currentIndex(), int(TarselSchema::APT));
        QCOMPARE(find<QLabel>("lblBaseName")->text(), QStringLiteral("APT"));
        QCOMPARE(fieldValue(1), QStringLiteral("LFPO"));
    }

    // Zoomed in, a strip shows beside the dot: a click there is the runway.
    map->centreAt(orly.lat, orly.lon);
    map->setScale(256.0 * (1 << 14));
    grab();
    const QPointF centre = map->screenPosition(orly.lat, orly.lon);
    QPointF onStrip;
    QString end;
    for (const MapView::Shape &shape : map->shapes()) {
        if (shape.record.table != TarselSchema::RWY || shape.record.key != QLatin1String("LFPO"))
            continue;
        for (const QPointF &p : {shape.a, shape.b}) {
            const QPointF inside = p + (shape.b - shape.a) * (p == shape.a ? 0.05 : -0.05);
            if (QLineF(inside, centre).length() > 30 && QRectF(map->rect()).contains(inside)) {
                onStrip = inside;
                end = shape.record.label;
            }
        }
    }
    QVERIFY(!end.isEmpty());
    QTest::mouseClick(map, Qt::LeftButton, {}, onStrip.toPoint());
    QCOMPARE(find<QComboBox>("cbTable")->currentIndex(), int(TarselSchema::RWY));
    QCOMPARE(find<QLabel>("lblBaseName")->text(), QStringLiteral("RWY"));
    QCOMPARE(map->currentRecord().key, QStringLiteral("LFPO"));
    QCOMPARE(map->currentRecord().label, end);
}

void TestMapView::shapeAtTakesTheTopmostDrawn_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("expected");
    // Drawn in this order: a strip of half-width 1 from (0,0) to (40,0),
    // an airport dot of radius 5.5 at (20,0), a waypoint of radius 5.5 at
    // (60,0), a navaid of radius 6.5 at (62,0) over it.
    QTest::newRow("centre of the dot over the strip") << QPointF(20, 0) << 1;
    QTest::newRow("edge of the dot, on the strip") << QPointF(24.5, 0.5) << 1;
    QTest::newRow("strip beside the dot") << QPointF(33, 0) << 0;
    QTest::newRow("near the strip only") << QPointF(33, 3) << 0;
    QTest::newRow("near the dot's edge rather than the strip") << QPointF(20, 8) << 1;
    QTest::newRow("navaid drawn over the waypoint") << QPointF(60, 0) << 3;
    QTest::newRow("nothing within reach") << QPointF(20, 30) << -1;
}

void TestMapView::shapeAtTakesTheTopmostDrawn()
{
    QFETCH(QPointF, pos);
    QFETCH(int, expected);
    const QVector<MapView::Shape> shapes = {{QPointF(0, 0), QPointF(40, 0), 1.0, MapRecord()},
                                            {QPointF(20, 0), QPointF(20, 0), 5.5, MapRecord()},
                                            {QPointF(60, 0), QPointF(60, 0), 5.5, MapRecord()},
                                            {QPointF(62, 0), QPointF(62, 0), 6.5, MapRecord()}};
    QCOMPARE(MapView::shapeAt(shapes, pos, 4.0), expected);
}

void TestMapView::graticuleLabelsKeepApart_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("scale");
    QTest::newRow("world on the date line") << 0.0 << 180.0 << 256.0;
    QTest::newRow("two worlds wide, date line") << 20.0 << 175.0 << 512.0;
    QTest::newRow("Pacific, continent") << -10.0 << -178.0 << 256.0 * 8;
    QTest::newRow("Paris, 20 km") << 49.0 << 2.5 << 256.0 * (1 << 13) / std::pow(2.0, 4.5);
    QTest::newRow("equator at the scale bar") << 0.2 << 0.0 << 256.0 * (1 << 10);
}

void TestMapView::graticuleLabelsKeepApart()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, scale);
    map->setScale(scale);
    map->centreAt(lat, lon);
    const QVector<MapView::GraticuleLabel> labels = map->graticuleLabels();
    const QRectF bar = map->scaleBar().box;
    QVERIFY(!bar.isEmpty());
    QVector<QRectF> shown;
    int meridians = 0;
    for (const MapView::GraticuleLabel &l : labels) {
        if (!l.shown)
            continue;
        QVERIFY2(!l.box.intersects(bar), qPrintable(l.text));
        for (const QRectF &other : qAsConst(shown))
            QVERIFY2(!l.box.intersects(other), qPrintable(l.text));
        shown.append(l.box);
        QVERIFY2(l.text != QLatin1String("-180"), "the date line is 180");
        meridians += l.meridian ? 1 : 0;
    }
    QVERIFY(meridians >= 2);
}

void TestMapView::manyDeletionsAreGathered()
{
    // 34,074 airports deleted and as many added in the same places (the
    // world replaced), seen at world zoom: marks with their counts, not one
    // red blot, and the added ones beside the deleted ones, not under them.
    map->clearCurrentRecord();
    QVector<MapChange> changes;
    QRandomGenerator random(34074);
    for (int i = 0; i < 34074; ++i) {
        MapChange c;
        c.kind = MapChange::Deleted;
        c.table = TarselSchema::APT;
        c.key = QStringLiteral("A%1").arg(i);
        c.oldLat = random.bounded(120.0) - 55.0;
        c.oldLon = random.bounded(360.0) - 180.0;
        changes.append(c);
        c.kind = MapChange::Added;
        c.newLat = c.oldLat;
        c.newLon = c.oldLon;
        changes.append(c);
    }
    map->setScale(1024.0);
    map->centreAt(10.0, 0.0);
    map->setChanges(changes);
    const QImage image = grab();
    int red = 0, all = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2, ++all)
            red += near(image.pixel(x, y), MapView::deletedColour, 60) ? 1 : 0;
    QVERIFY2(red > 0 && red < all * 0.4, qPrintable(QStringLiteral("%1 of %2").arg(red).arg(all)));
    int green = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            green += near(image.pixel(x, y), MapView::addedColour, 60) ? 1 : 0;
    QVERIFY2(green > red / 2, qPrintable(QStringLiteral("green %1, red %2").arg(green).arg(red)));
    map->setChanges({});
}

void TestMapView::changesOverlay()
{
    map->clearCurrentRecord();
    map->centreAt(10.0, 10.0);
    map->setScale(256.0 * (1 << 10));
    auto change = [](MapChange::Kind kind, const char *key, double oldLat, double oldLon,
                     double newLat, double newLon) {
        MapChange c;
        c.kind = kind;
        c.table = TarselSchema::WPT;
        c.key = key;
        c.oldLat = oldLat;
        c.oldLon = oldLon;
        c.newLat = newLat;
        c.newLon = newLon;
        return c;
    };
    const MapChange added = change(MapChange::Added, "NEWPT", 0, 0, 10.2, 9.8);
    const MapChange deleted = change(MapChange::Deleted, "OLDNAV", 9.8, 10.2, 0, 0);
    const MapChange moved = change(MapChange::Moved, "MOVED", 9.7, 9.7, 9.7, 10.0);
    map->setChanges({added, deleted, moved});

    QImage image = grab();
    const QPointF a = map->screenPosition(added.newLat, added.newLon);
    const QPointF d = map->screenPosition(deleted.oldLat, deleted.oldLon);
    const QPointF from = map->screenPosition(moved.oldLat, moved.oldLon);
    const QPointF to = map->screenPosition(moved.newLat, moved.newLon);
    QVERIFY(near(pixelAt(image, a), MapView::addedColour));
    QVERIFY(near(pixelAt(image, d + QPointF(4.5, 0)), MapView::deletedColour));
    QVERIFY(nearAround(image, (from + to) / 2.0, MapView::movedColour));
    // The arrow points at the new position: its head is drawn there.
    QVERIFY(nearAround(image, to - QPointF(4, 2), MapView::movedColour));

    map->setChanges({});
    image = grab();
    QVERIFY(!near(pixelAt(image, a), MapView::addedColour));
    QVERIFY(!nearAround(image, (from + to) / 2.0, MapView::movedColour));
}

void TestMapView::previewShownFromItsDialog()
{
    // A waypoint deleted, one added near Paris, one moved.
    QSqlQuery q(QSqlDatabase::database(window->globalVar->connWPT));
    const QStringList columns = TarselSchema::findExchangeTable("WPT", "WPT")->columns;
    auto line = [&](const QString &ukey, const QMap<QString, QString> &changes) {
        if (!q.exec("SELECT " + columns.join(',') + " FROM WPT WHERE ukey = '" + ukey + "'") ||
            !q.next())
            return QString();
        QStringList fields{"WPT", "WPT", "+"};
        for (int i = 0; i < columns.size(); ++i)
            fields << changes.value(columns.at(i), q.value(i).toString());
        return fields.join(';');
    };
    const QStringList lines{
        "WPT;WPT;-;ukey;OKIPAFR",
        line("MOPARFR", {{"ukey", "NEWPTFR"}, {"wlat", "176800"}, {"wlon", "8000"}}),
        line("MOPARFR", {{"wlat", "176300"}})};
    QVERIFY(!lines.contains(QString()));
    const PreviewResult preview = ExchangePreview::previewLines(
        lines, window->globalVar->databases.connections(), ExchangePreview::ExchangeFile);
    QCOMPARE(preview.added.size(), 1);
    QCOMPARE(preview.deleted.size(), 1);

    // Without a map the dialog offers none.
    PreviewDialog dialog(preview, "essai.csv", window);
    auto *button = dialog.findChild<QPushButton *>("btnShowOnMap");
    QVERIFY(button && button->isHidden());
    window->connectPreviewToMap(&dialog);
    dock->hide();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
    QCOMPARE(map->changes().size(), 3);
    QVERIFY(dialog.isVisible()); // the preview stays open

    // Each change where its record is, all of them in view.
    QImage image = grab();
    const QPointF added = screenOf(176800, 8000);
    const QPointF deleted = screenOf(177158.16, 9532.08);
    const QPointF from = screenOf(176933.88, 6356.16), to = screenOf(176300, 6356.16);
    for (const QPointF &at : {added, deleted, from, to})
        QVERIFY(image.rect().adjusted(10, 10, -10, -10).contains(at.toPoint()));
    QVERIFY(near(pixelAt(image, added), MapView::addedColour));
    QVERIFY(near(pixelAt(image, deleted + QPointF(4.5, 0)), MapView::deletedColour));
    QVERIFY(nearAround(image, (from + to) / 2.0, MapView::movedColour));

    // Closing the preview takes the overlay away.
    dialog.reject();
    QVERIFY(map->changes().isEmpty());
    image = grab();
    QVERIFY(!near(pixelAt(image, added), MapView::addedColour));
    QVERIFY(!near(pixelAt(image, deleted + QPointF(4.5, 0)), MapView::deletedColour));
    QVERIFY(!nearAround(image, (from + to) / 2.0, MapView::movedColour));
}

void TestMapView::checkFindingsLoadRecordsAndFixThroughThePreview()
{
    // A navaid's tile key (fixable) and a waypoint's country (listed only).
    {
        QSqlQuery q(QSqlDatabase::database(window->globalVar->connGEN));
        QVERIFY(q.exec("UPDATE NAV SET tile = 7 WHERE ukey = 'FR1BRY0'"));
        QSqlQuery w(QSqlDatabase::database(window->globalVar->connWPT));
        QVERIFY(w.exec("UPDATE WPT SET ctry = 'XX' WHERE ukey = 'LORNIFR'"));
    }
    const QString wptHash = BackupStore::fileSha256(fixture->install().dbFile("WPT"));
    auto *action = window->findChild<QAction *>("actionCheckDatabases");
    QVERIFY(action && action->isEnabled());
    action->trigger();
    CheckDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = window->findChild<CheckDialog *>()) && dialog->isVisible(),
                             30000);
    QVERIFY(action->isEnabled());
    auto *tree = dialog->findChild<QTreeWidget *>("treeFindings");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Clés de tuile (1)"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Pays inconnus (1)"));

    // A finding clicked: its record in the field table, the map on it.
    QTreeWidgetItem *country = tree->topLevelItem(1)->child(0);
    QCOMPARE(country->text(1), QStringLiteral("LORNIFR"));
    tree->scrollToItem(country);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(country).center());
    QCOMPARE(find<QLabel>("lblBaseName")->text(), QStringLiteral("WPT"));
    QCOMPARE(fieldValue(2), QStringLiteral("LORNIFR"));
    const QPointF at = screenOf(175546.08, 10707.84);
    QVERIFY2(QLineF(at, QPointF(map->width() / 2.0, map->height() / 2.0)).length() < 3,
             qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));

    // Every finding marked on the map, until the dialog closes.
    QTest::mouseClick(dialog->findChild<QPushButton *>("btnShowOnMap"), Qt::LeftButton);
    QCOMPARE(map->changes().size(), 2);

    // "Corriger…": the fix file previewed, then applied.
    ModalAnswerer answerer;
    QString previewed;
    answerer.answer([&](QWidget *preview) {
        previewed = preview->metaObject()->className();
        static_cast<QDialog *>(preview)->accept();
    });
    answerer.press(QMessageBox::Ok);
    QTest::mouseClick(dialog->findChild<QPushButton *>("btnFix"), Qt::LeftButton);
    QVERIFY(fixture->waitForApply());
    QCOMPARE(previewed, QStringLiteral("PreviewDialog"));
    QTRY_VERIFY(window->findChild<CheckDialog *>() == nullptr);
    QVERIFY(map->changes().isEmpty());
    QSqlQuery q(QSqlDatabase::database(window->globalVar->connGEN));
    QVERIFY(q.exec("SELECT tile FROM NAV WHERE ukey = 'FR1BRY0'") && q.next());
    QCOMPARE(q.value(0).toInt(), Geo::TileGrid::standard().key(174261.6, 11858.4));
    // Only the database the fix writes was written.
    QCOMPARE(BackupStore::fileSha256(fixture->install().dbFile("WPT")), wptHash);
}

void TestMapView::worldOverviewPansFromItsCache_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("pan");
    QTest::newRow("world, across the date line") << 170.0 << 1024.0 << QPoint(150, 40);
    QTest::newRow("world, westwards") << -60.0 << 1024.0 << QPoint(-200, -30);
    QTest::newRow("continent") << 5.0 << 256.0 * 16 << QPoint(120, 90);
}

void TestMapView::worldOverviewPansFromItsCache()
{
    // A view panned over the cached dots shows what a fresh plot shows.
    QFETCH(double, lon);
    QFETCH(double, scale);
    QFETCH(QPoint, pan);
    map->clearCurrentRecord();
    map->setChanges({});
    map->setScale(scale);
    map->centreAt(45.0, lon);
    QImage fresh = grab();
    QVERIFY(map->lastStats().dots > 0 && map->lastStats().records == 0);

    const QPoint start(300, 300);
    QTest::mousePress(map, Qt::LeftButton, {}, start);
    for (const QPoint &to : {start + pan / 2, start + pan}) {
        QMouseEvent move(QEvent::MouseMove, to, map->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(map, &move);
    }
    QTest::mouseRelease(map, Qt::LeftButton, {}, start + pan);
    const QImage panned = grab();
    // Another scale and back: the dots are plotted again for this view.
    map->setScale(scale * 2);
    grab();
    map->setScale(scale);
    const QImage replotted = grab();
    QCOMPARE(panned, replotted);
    QVERIFY(panned != fresh);
    // The drag moved the world with the mouse.
    double lat, lonNow;
    MapGeo::unproject(map->viewport().centre, &lat, &lonNow);
    const double expected = std::remainder(lon - pan.x() * 360.0 / scale + 180.0, 360.0) - 180.0;
    QVERIFY2(std::abs(std::remainder(lonNow - expected, 360.0)) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(lonNow).arg(expected)));
}

void TestMapView::dockStateKeptInSettings()
{
    // The dock was shown by the user: a new window shows it again, on the
    // same side.
    QSettings ini(QDir(fixture->startDir()).filePath("editor.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("mapDock/visible").toBool(), true);
    window->removeDockWidget(dock);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->show();
    ini.sync();
    QCOMPARE(ini.value("mapDock/area").toInt(), int(Qt::LeftDockWidgetArea));

    fixture->window.reset();
    window = fixture->start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    dock = find<QDockWidget>("mapDock");
    QVERIFY(dock->isVisible());
    QCOMPARE(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);

    // Hidden by the user: hidden at the next start.
    dock->toggleViewAction()->trigger();
    QVERIFY(dock->isHidden());
    fixture->window.reset();
    window = fixture->start();
    QVERIFY(find<QDockWidget>("mapDock")->isHidden());
}

QTEST_MAIN(TestMapView)
#include "tst_mapview.moc"
