#ifndef MAINWINDOW_H
#define MAINWINDOW_H

// The editor's only top-level window: three tabs (database update, record
// search and export list, raw data import). The constructor finishes the
// program's start-up: it settles the simulator and work directories, opens
// the databases through the settings singleton and builds the form.
//
// The window is the entrance: it owns the services (the apply flow, the one
// background read of the tables) and hands each tab or area to a controller
// that receives the widgets it drives and wires them with explicit connects:
//  - SearchController: table search and record editor (searchcontroller.cpp,
//    searchcontroller_index.cpp);
//  - ExportListController: the export list workbench;
//  - ConvertersController: raw list import, Wend2, DAFIF and navdata;
//  - UpdatesController: "Mise à jour", restore, preview setting, export of
//    changes;
//  - MapController: the map dock.
// The slots named after the form's widgets (on_<object>_<signal>) are
// connected by name when the form is set up; each one is a face that hands
// the signal to its controller, which connects no such signal itself.
// mainwindow.cpp holds start-up, tabs and About, mainwindow_apply.cpp the
// readers around a change, mainwindow_simulator.cpp the simulator directory.

#include "editorsettings.h"
#include "searchindex.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class ApplyFlow;
class CheckController;
class CEditGlobalVar;
class ConvertersController;
class DatabaseNotice;
class ExportListController;
class IndexLoader;
class MapController;
class PreviewDialog;
class QSqlQueryModel;
class SearchController;
class UpdatesController;
class QStringListModel;
class UserPrompts;
struct FieldDescriptor;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Version shown in the title bar and the About box.
    static const char *const version;

    explicit MainWindow(QWidget *parent = nullptr);
    // The window of a program whose settings file is settings' (the one
    // above: the program's, EditorSettings::defaultFile()).
    explicit MainWindow(const EditorSettings &settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    CEditGlobalVar *globalVar = nullptr;     // settings singleton, owned for the window's life
    int tableIndex = 0;                      // table chosen in cbTable (0 APT ... 5 WPT)
    QString searchText;                      // upper-cased text of the last search
    SearchResultModel *resultModel = nullptr; // rows of the last search, shown in tableList
    QSqlQueryModel *countryModel = nullptr;  // country codes shown in cbCtry
    QStringListModel *exportModel = nullptr; // the export list, shown in CSVText
    Ui::MainWindow *ui = nullptr;            // the generated form

    // Resets the field table to the blank form of one table: one row per
    // descriptor, with label, type letter, size and a default value by type.
    void fillFieldTable(const FieldDescriptor *descriptors, int count);
    // Whether the export list differs from what was last saved or loaded.
    bool exportListChanged() const;
    // Offers a preview dialog's "Voir sur la carte" (see MapController).
    void connectPreviewToMap(PreviewDialog *dialog);
    // The one background read of the searchable tables, shared with the map.
    IndexLoader *indexLoader() const { return m_indexLoader; }

    // The faces of the form's widgets, each handing the signal to the
    // window or to a controller.
public slots:
    // Window, tabs and the update tab (UpdatesController).
    void on_tabWidget_currentChanged(int index);
    void on_actionAbout_triggered();
    void on_actionAboutQt_triggered();
    void on_actionUserGuide_triggered();
    // File > "Répertoire de travail…": another work directory, kept.
    void chooseWorkDirectory();
    void on_btnUpdate_clicked();

    // Table search and record editor (SearchController).
    void searchInTable(bool exact);
    void on_edSearch_textChanged(const QString &text);
    void on_cbTable_currentIndexChanged(int index);
    void on_btnClearSel_clicked();
    void on_btnNewRec_clicked();
    void on_tableList_doubleClicked(const QModelIndex &index);
    void on_tableEdit_cellClicked(int row, int column);

    // Export list (ExportListController).
    void on_btnCSVAdd_clicked();
    void on_btnCSVAddSelected_clicked();
    void CSVDelAll();
    void on_btnCSVDelSelected_clicked();
    void on_CSVText_doubleClicked(const QModelIndex &index);
    void on_btnClearLines_clicked();
    void on_btnClearAll_clicked();
    void on_btnCleanBoth_clicked();
    void on_btnCSVSave_clicked();
    void on_btnCSVLoad_clicked();
    void on_btnCSVExecute_clicked();
    void on_btnExtractAirportToCSV_clicked();

    // Converters (ConvertersController).
    void on_btnImportRawData_clicked();
    void on_btnCSVWend_clicked();
    void on_btnDafifNav_clicked();
    void on_btnDafifWpt_clicked();
    void on_btnDafifIls_clicked();
    void on_btnDafifApt_clicked();
    void on_btnDafifRwy_clicked();
    void on_btnDafifCom_clicked();
    void on_btnDafifAts_clicked();

protected:
    // Asks whether to save an export list changed since it was last saved or
    // loaded, then keeps the window's position and tab size for the next run.
    void closeEvent(QCloseEvent *event) override;

private:
    // Builds the menu bar's actions and the window's shortcuts.
    void setUpMenus();
    // Restores the window's position and size of the last run; the first
    // time, a size that shows the tabs and the map side by side.
    void restoreWindowPlacement();
    // Remembers the window's size (one for every tab) and position.
    void rememberWindowPlacement();

    // The readers of the databases around a change (mainwindow_apply.cpp).
    // Ends the read statements of the search and country models, which
    // would keep a worker's writes waiting (closing: empties the models, as
    // before every connection closes).
    void releaseReaders(bool closing);
    // Reads the country list, the search result and the field table's
    // record again.
    void refreshData();

    // The services and the controllers of the tabs and the map.
    ApplyFlow *applyFlow = nullptr;
    IndexLoader *m_indexLoader = nullptr;
    SearchController *search = nullptr;
    ExportListController *exportList = nullptr;
    MapController *map = nullptr;
    UpdatesController *updates = nullptr;
    ConvertersController *converters = nullptr;
    CheckController *checks = nullptr;

    // ------------------------------------------------------------------
    // The simulator directory and its databases (mainwindow_simulator.cpp)
    // ------------------------------------------------------------------
public slots:
    // "Choisir le répertoire de Wend Tarsel…": asks for the directory, then
    // opens its databases in place of those open now.
    void chooseSimulatorDirectory();
    // Opens the databases passed over at start-up because they were locked.
    void retryDatabases();

public:
    // Asks for the simulator directory until one holding WendTarsel.exe is
    // chosen, or the user gives up (empty). start: where the chooser opens.
    static QString askSimulatorDirectory(QWidget *parent, const QString &start);

private:
    // The notice above the tabs and the File menu's action.
    void setupSimulatorActions();
    // Lets go of every reader, opens the databases again (elsewhere: after
    // closing every connection, for another simulator directory) and
    // refreshes the search, the map and the country list.
    void reopenDatabases(bool elsewhere);
    DatabaseNotice *databaseNotice = nullptr;

    // The editor's settings file, given by main.
    EditorSettings m_settings;

    // How the core speaks to the user from this window
    // ------------------------------------------------------------------
public:
    // The record of the end the window asked for (a database of the wrong
    // version, after its box): main ends the program with it. Empty
    // otherwise.
    const QString &fatalRecord() const { return endRecord; }

private:
    // The version box, then the end of the program (the event loop stops,
    // main ends with fatalRecord()).
    void endOnVersionError();
    std::unique_ptr<UserPrompts> prompts; // message boxes
    QString endRecord;
};

#endif // MAINWINDOW_H
