#include "mapcontroller.h"
#include "ui_mainwindow.h"

#include "ceditglobalvar.h"
#include "editorsettings.h"
#include "exportlist.h"
#include "geo.h"
#include "indexloader.h"
#include "mapdata.h"
#include "mapview.h"
#include "previewdialog.h"
#include "editortables.h"
#include "searchcontroller.h"
#include "searchindex.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// Width the window grows by for the map docked beside the tabs, and the
// dock's note of how much it did.
constexpr int mapDockWidth = 520;
const char *const widenedBy = "widenedBy";

// A preview shown on the map: the closest zoom (airport scale), the room
// kept around its changes, in pixels, and on their right for the labels.
constexpr double previewMaxScale = 256.0 * (1 << 14);
constexpr int previewMargin = 24;
constexpr int previewLabelRoom = 80;

// Column of a result row that holds the key the map knows a record by.
int mapKeyColumn(int table)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    return t != nullptr ? t->mapKeyColumn() : -1;
}

// Column of the label that tells apart the records sharing a map key (a
// runway's high end identifier among its airport's runways), or -1.
int sharedKeyLabelColumn(int table)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    return t != nullptr && t->mapKeyShared() ? t->columnOf(t->labels.value(0)) : -1;
}

QString databasePath(const QString &connection)
{
    if (connection.isEmpty())
        return QString();
    return QSqlDatabase::database(connection, false).databaseName();
}

} // namespace

MapController::MapController(QMainWindow *window, Ui::MainWindow *ui, CEditGlobalVar *globalVar,
                             SearchController *search, IndexLoader *loader)
    : QObject(window), window(window), ui(ui), globalVar(globalVar), search(search), loader(loader)
{
    dock = new QDockWidget(tr("Carte"), window);
    dock->setObjectName(QStringLiteral("mapDock"));
    mapView = new MapView(dock);
    mapView->setObjectName(QStringLiteral("mapView"));
    mapView->setGrid(&Geo::TileGrid::standard());
    mapView->setLoader(loader);
    setDatabases();
    dock->setWidget(mapView);
    placeDock();
    followWindowWidth();

    // The field table's record follows every change of a value, and the
    // map centres on a record that has just been loaded.
    connect(ui->tableEdit, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 3)
            syncMapRecord(false);
    });
    connect(ui->tableList, &QAbstractItemView::doubleClicked, this,
            [this] { syncMapRecord(true); });
    connect(ui->CSVText, &QAbstractItemView::doubleClicked, this, [this] { syncMapRecord(true); });
    connect(ui->btnNewRec, &QAbstractButton::clicked, this, [this] { syncMapRecord(false); });
    connect(search, &SearchController::recordChanged, this, [this] { syncMapRecord(false); });
    connect(search, &SearchController::valuesPreviewed, this,
            [this](const QStringList &values) { showFieldValuesOnMap(values, false); });
    connect(mapView, &MapView::recordClicked, this, &MapController::showRecordFromMap);
}

void MapController::setDatabases()
{
    const QString gen = databasePath(globalVar->connGEN);
    const QString wpt = databasePath(globalVar->connWPT);
    mapView->setDatabases(gen, wpt);
    loader->setDatabases(gen, wpt);
}

void MapController::placeDock()
{
    QAction *toggle = dock->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionMap"));
    toggle->setText(tr("Carte"));
    toggle->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_M));
    auto *viewMenu = window->findChild<QMenu *>(QStringLiteral("menuView"));
    if (viewMenu == nullptr) {
        viewMenu = window->menuBar()->addMenu(tr("Affichage"));
        viewMenu->setObjectName(QStringLiteral("menuView"));
    }
    viewMenu->addAction(toggle);

    // Where the dock was left, and whether it was shown (shown the first time).
    const EditorSettings::MapDock kept = globalVar->editorSettings().mapDock();
    window->addDockWidget(kept.area, dock);
    if (kept.floating) {
        dock->setFloating(true);
        dock->restoreGeometry(kept.geometry);
    }
    dock->setVisible(kept.visible);

    // Saved when the user changes it; a window being closed or destroyed
    // (no longer visible) hides its docks without the user asking.
    auto save = [this] {
        if (!window->isVisible())
            return;
        EditorSettings settings = globalVar->editorSettings();
        settings.setMapDock({!dock->isHidden(), window->dockWidgetArea(dock), dock->isFloating(),
                             dock->saveGeometry()});
    };
    connect(dock, &QDockWidget::visibilityChanged, this, save);
    connect(dock, &QDockWidget::dockLocationChanged, this, save);
    connect(dock, &QDockWidget::topLevelChanged, this, save);
}

void MapController::followWindowWidth()
{
    // Room for the map beside the tabs: while it is docked on a side, the
    // window is made wider when the tabs and the map would not both fit (as
    // far as the screen allows), and narrower again when the map is closed.
    auto widen = [this] {
        const Qt::DockWidgetArea side = window->dockWidgetArea(dock);
        if (!window->isVisible() || window->isMaximized() || window->isFullScreen() ||
            dock->isHidden() || dock->isFloating() ||
            (side != Qt::LeftDockWidgetArea && side != Qt::RightDockWidgetArea) ||
            dock->property(widenedBy).toInt() > 0)
            return;
        const QScreen *where = window->screen();
        const int room = where != nullptr
                             ? where->availableGeometry().width() - window->frameGeometry().width()
                             : mapDockWidth;
        const int need =
            window->centralWidget()->minimumSizeHint().width() + mapDockWidth - window->width();
        const int extra = qBound(0, qMin(room, need), mapDockWidth);
        if (extra > 0) {
            dock->setProperty(widenedBy, extra);
            window->resize(window->width() + extra, window->height());
        }
        // The map gets its width, the tabs keeping theirs at least.
        window->resizeDocks({dock}, {mapDockWidth}, Qt::Horizontal);
    };
    connect(dock, &QDockWidget::visibilityChanged, this, [this, widen](bool visible) {
        if (visible) {
            widen();
        } else if (window->isVisible() && dock->isHidden()) {
            const int extra = dock->property(widenedBy).toInt();
            dock->setProperty(widenedBy, 0);
            if (extra > 0)
                window->resize(window->width() - extra, window->height());
        }
    });
}

void MapController::syncMapRecord(bool centre)
{
    showFieldValuesOnMap(search->fieldTableValues(), centre);
}

void MapController::showFieldValuesOnMap(const QStringList &values, bool centre)
{
    const int table = ExportList::tableIndexOfCode(ui->lblBaseName->text());
    MapRecord record;
    if (MapFields::recordFromFieldTable(table, values, &record))
        mapView->setCurrentRecord(record, centre);
    else
        mapView->clearCurrentRecord();
}

bool MapController::showRecordFromMap(const MapRecord &record)
{
    const int keyColumn = mapKeyColumn(record.table);
    if (keyColumn < 0)
        return false;
    const int labelColumn = sharedKeyLabelColumn(record.table);

    ui->tabWidget->setCurrentWidget(ui->tabEdit);
    // The table is chosen quietly, so the search runs once, with the key.
    {
        const QSignalBlocker quiet(ui->cbTable);
        ui->cbTable->setCurrentIndex(record.table);
    }
    search->setTable(record.table);
    if (ui->edSearch->text() != record.key)
        ui->edSearch->setText(record.key); // runs the search
    else
        search->runSearch(false);

    SearchResultModel *resultModel = search->result();
    if (resultModel == nullptr)
        return false;
    for (int row = 0;; ++row) {
        while (row >= resultModel->rowCount() && resultModel->canFetchMore())
            resultModel->fetchMore();
        if (row >= resultModel->rowCount())
            return false;
        const QSqlRecord found = resultModel->record(row);
        if (found.value(keyColumn).toString().trimmed() != record.key)
            continue;
        if (labelColumn >= 0 && found.value(labelColumn).toString().trimmed() != record.label)
            continue;
        const QModelIndex index = resultModel->index(row, 0);
        ui->tableList->selectRow(row);
        ui->tableList->scrollTo(index);
        search->showResultRow(index);
        syncMapRecord(false);
        return true;
    }
}

void MapController::showPreviewOnMap(const PreviewResult &preview)
{
    showChangesOnMap(MapFields::previewChanges(preview));
}

void MapController::showChangesOnMap(const QVector<MapChange> &changes)
{
    mapView->setChanges(changes);
    if (dock->isHidden()) {
        dock->show();
        // The view is fitted to the size the dock gives it.
        window->layout()->activate();
    }
    if (changes.isEmpty())
        return;

    // The view takes in every change, zoomed no closer than airport scale.
    double left = 1.0, top = 1.0, right = 0.0, bottom = 0.0;
    auto take = [&](double lat, double lon) {
        const QPointF w = MapGeo::project(lat, lon);
        left = qMin(left, w.x());
        right = qMax(right, w.x());
        top = qMin(top, w.y());
        bottom = qMax(bottom, w.y());
    };
    for (const MapChange &c : changes) {
        if (c.kind != MapChange::Added)
            take(c.oldLat, c.oldLon);
        if (c.kind != MapChange::Deleted)
            take(c.newLat, c.newLon);
    }
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    const QSize size = mapView->viewport().size;
    const int width = qMax(size.width() - 2 * previewMargin - previewLabelRoom, 1);
    const int height = qMax(size.height() - 2 * previewMargin, 1);
    double scale = previewMaxScale;
    if (box.width() > 0)
        scale = qMin(scale, width / box.width());
    if (box.height() > 0)
        scale = qMin(scale, height / box.height());
    mapView->setScale(scale);
    // The labels' room on the right: the changes sit left of the centre.
    const QPointF centre = box.center() + QPointF(previewLabelRoom / 2.0 / scale, 0.0);
    double lat, lon;
    MapGeo::unproject(centre, &lat, &lon);
    mapView->centreAt(lat, lon);
}

void MapController::connectPreviewToMap(PreviewDialog *dialog)
{
    dialog->setShowOnMapAvailable(true);
    connect(dialog, &PreviewDialog::showOnMapRequested, this, &MapController::showPreviewOnMap);
    connect(dialog, &QDialog::finished, this, [this] { mapView->setChanges({}); });
}
