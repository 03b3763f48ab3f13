#ifndef MAPCONTROLLER_H
#define MAPCONTROLLER_H

// The data map's dock and its ties to the record editor: the record of the
// field table is shown on the map as it is edited, a click on the map
// selects and loads a record as a double-click on a result row does, and a
// preview's changes can be laid over the map. The dock's place and whether
// it is shown are kept in the editor's settings; docked on a side it makes
// the window wider.

#include <QObject>
#include <QStringList>
#include <QVector>

class CEditGlobalVar;
class IndexLoader;
class MapView;
class PreviewDialog;
class QDockWidget;
class QMainWindow;
class SearchController;
struct MapChange;
struct MapRecord;
struct PreviewResult;

namespace Ui {
class MainWindow;
}

class MapController : public QObject
{
    Q_OBJECT
public:
    // window: the main window the dock goes into. loader: the one
    // background read of the tables, which the map shows.
    MapController(QMainWindow *window, Ui::MainWindow *ui, CEditGlobalVar *globalVar,
                  SearchController *search, IndexLoader *loader);

    MapView *view() const { return mapView; }
    // Gives the map and the loader the files of the GEN and WPT databases
    // now open.
    void setDatabases();

    // Selects a record in the search (table and key) and loads it into the
    // field table, as a double-click on its result row does.
    bool showRecordFromMap(const MapRecord &record);
    // Lays a preview's added, deleted and moved records over the map, shows
    // the map and fits the view around them.
    void showPreviewOnMap(const PreviewResult &preview);
    // Lays marks over the map (none: takes them away), shows the map and
    // fits the view around them.
    void showChangesOnMap(const QVector<MapChange> &changes);
    // Offers a preview dialog's "Voir sur la carte": the button shows the
    // preview on the map, and the overlay goes when the dialog closes. Call
    // where the dialog is created, before it is shown.
    void connectPreviewToMap(PreviewDialog *dialog);

private:
    // Puts the dock where it was left, and keeps it there.
    void placeDock();
    // Room for the map beside the tabs.
    void followWindowWidth();
    // Shows the field table's record on the map; centre moves the view onto it.
    void syncMapRecord(bool centre);
    // Shows the record these field values make on the map (the table the
    // field table names), before anything is written.
    void showFieldValuesOnMap(const QStringList &values, bool centre);

    QMainWindow *window;
    Ui::MainWindow *ui;
    CEditGlobalVar *globalVar;
    SearchController *search;
    IndexLoader *loader;
    QDockWidget *dock = nullptr;
    MapView *mapView = nullptr;
};

#endif // MAPCONTROLLER_H
