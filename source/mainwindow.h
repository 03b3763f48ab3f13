#ifndef MAINWINDOW_H
#define MAINWINDOW_H

// The editor's only top-level window: three tabs (database update, record
// search and export list, raw data import). The constructor finishes the
// program's start-up: it settles the simulator and work directories, opens
// the databases through the settings singleton and builds the form.
//
// The window's slots live in several source files, one per area:
//  - mainwindow.cpp: start-up, tabs, About, update, table search and record
//    editor;
//  - mainwindow_exportlist.cpp: the export list workbench;
//  - mainwindow_converters.cpp: raw list import and Wend2 conversion;
//  - mainwindow_dafif.cpp: the DAFIF converters;
//  - mainwindow_simulator.cpp: the simulator directory and its databases.

#include "converterframe.h"
#include "searchindex.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class ApplyFlow;
class CEditGlobalVar;
class DatabaseNotice;
class IndexLoader;
class MapView;
struct MapRecord;
class PreviewDialog;
struct PreviewResult;
class QSqlQueryModel;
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

    // Where the lines a producer made go when the export list already holds
    // lines. Every producer (extract, raw import, loading, file converters)
    // asks through askListChoice and applies the answer with putExportLines.
    enum class ListChoice
    {
        Replace,
        Append,
        Cancel
    };
    // Asks "replace / append / cancel" with this title; an empty list is not
    // asked about (Append).
    ListChoice askListChoice(const QString &title);
    // Replaces or appends as chosen. Empty lines, or Cancel, change nothing.
    void putExportLines(ListChoice choice, const QStringList &lines);
    // Both: asks only when there are lines to add and a list to keep. False
    // when nothing was added.
    bool addExportLines(const QString &title, const QStringList &lines);
    // Whether the export list differs from what was last saved or loaded.
    bool exportListChanged() const;

public slots:
    // Window, tabs and the update tab.
    void on_tabWidget_currentChanged(int index);
    void on_actionAbout_triggered();
    void on_actionAboutQt_triggered();
    void on_actionUserGuide_triggered();
    void on_btnUpdate_clicked();
    // Lists the backups taken before applies and restores the one chosen.
    void restoreBackup();
    // The exchange lines from a chosen backup (or installation) to the
    // databases as they are now, into the export list or a file.
    void exportMyChanges();

    // Table search and record editor.
    void searchInTable(bool exact);
    void on_edSearch_textChanged(const QString &text);
    void on_cbTable_currentIndexChanged(int index);
    void on_btnClearSel_clicked();
    void on_btnNewRec_clicked();
    void on_tableList_doubleClicked(const QModelIndex &index);
    void on_tableEdit_cellClicked(int row, int column);

    // ------------------------------------------------------------------
    // Export list (mainwindow_exportlist.cpp)
    // ------------------------------------------------------------------
public slots:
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

    // ------------------------------------------------------------------
    // Raw list and Wend2 converters (mainwindow_converters.cpp)
    // ------------------------------------------------------------------
public slots:
    void on_btnImportRawData_clicked();
    void on_btnCSVWend_clicked();

    // ------------------------------------------------------------------
    // DAFIF converters (mainwindow_dafif.cpp)
    // ------------------------------------------------------------------
public slots:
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
    // Adds "Exporter mes modifications…" to the File menu.
    void setUpChangesExport();
    // Restores the window's position and the first tab's size of the last run.
    void restoreWindowPlacement();
    // Remembers the size of the tab shown and the window's position.
    void rememberWindowPlacement();
    int shownTab = 0; // tab whose size the window has now
    QSize givenSize;  // the size the window was last given (not chosen by the user)

private:
    // Helpers of the export list (mainwindow_exportlist.cpp).
    // The replace lines of the selected result rows, and the delete line of
    // the first selected row (empty without one).
    QStringList selectedResultLines() const;
    QString selectedDeleteLine() const;
    // Shows a record's values in the field table of a table (an editor table
    // index), as a double-clicked result row: row 0 read-only, the others in
    // blue.
    void showRecordValues(const QStringList &values, int table);
    // The stored record the field table shows: its table and its primary
    // key, to read it again after an apply, an execute or a restore (table
    // -1: a new record, or a line of the export list).
    int fieldRecordTable = -1;
    QStringList fieldRecordKey;
    // Reads that record again into the field table; when it no longer
    // exists the table says so and "CSV Ajout/Mise à jour" waits for a
    // record to be loaded.
    void rereadFieldRecord();
    // True when the list is empty or the user agrees to empty it.
    bool askToDiscardExportList(const QString &title);
    QStringList savedExportLines; // the list as last saved or loaded
    // Executes lines against the GEN and WPT databases (each line once, the
    // lines holding "WPT" a second time) and reports the lines not executed.
    void executeLines(const QStringList &lines);
    // Adds lines at the end of the export list in one model change.
    void appendExportLines(const QStringList &lines);

private:
    // Helpers of the raw list and Wend2 converters (mainwindow_converters.cpp).
    // The frame of every file converter: asks whether the results replace or
    // follow the export list (when it holds lines), asks for the file,
    // converts its data lines with convert and puts the results in the list
    // as answered; no result leaves the list as it was. See converterframe.h.
    void runConverter(const ConverterFrame::Params &params,
                      const ConverterFrame::LineFunction &convert);

    // Applies and restores (mainwindow_apply.cpp).
    // Builds the apply flow, its progress panel, the restore button and the
    // "Restaurer…" and preview entries of the File menu.
    void setupApplyFlow();
    // Ends the read statements of the search and country models, which
    // would keep a worker's writes waiting.
    void releaseReaders();
    // Reads the country list and the search result again.
    void refreshData();
    ApplyFlow *applyFlow = nullptr;

    // X-Plane / FlightGear navdata (mainwindow_navdata.cpp): the Import
    // tab's button, and its conversion into navDataFile() followed by the
    // apply flow on that file.
    void setupNavData();
    void convertNavData();
    QString navDataFile() const;

    // The search has said that its database is not open (said once).
    bool noDatabaseSaid = false;
    // The country of the raw import: the box's text, or asked (offering the
    // codes of the country table) when the box is empty. Empty only when the
    // user cancels.
    QString importCountry();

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

    // ------------------------------------------------------------------
    // Data map dock (mainwindow_map.cpp)
    // ------------------------------------------------------------------
public:
    MapView *mapView = nullptr;
    // Selects a record in the search (table and key) and loads it into the
    // field table, as a double-click on its result row does.
    bool showRecordFromMap(const MapRecord &record);
    // Lays a preview's added, deleted and moved records over the map, shows
    // the map and fits the view around them.
    void showPreviewOnMap(const PreviewResult &preview);
    // Offers a preview dialog's "Voir sur la carte": the button shows the
    // preview on the map, and the overlay goes when the dialog closes. Call
    // where the dialog is created, before it is shown.
    void connectPreviewToMap(PreviewDialog *dialog);

private:
    void setupMap();
    // Gives the map the files of the GEN and WPT databases now open.
    void setMapDatabases();

    // ------------------------------------------------------------------
    // Search from memory (mainwindow_search.cpp)
    // ------------------------------------------------------------------
public:
    // The one background read of the searchable tables, shared with the map.
    IndexLoader *indexLoader = nullptr;

private:
    // Answers the search of searchInTable from the index when it holds the
    // databases' current rows: true when it did (or, while a job changes
    // the databases, when nothing may read them), false when SQL answers.
    bool searchFromIndex(bool exact);
    // Starts the read, and keeps the search open during jobs when it can.
    void setupSearchIndex();
    // Shows the field table's record on the map; centre moves the view onto it.
    void syncMapRecord(bool centre);
    // The value column of the field table, row by row.
    QStringList fieldTableValues() const;
    // Shows the record these field values make on the map (the table the
    // field table names), before anything is written.
    void showFieldValuesOnMap(const QStringList &values, bool centre);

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
