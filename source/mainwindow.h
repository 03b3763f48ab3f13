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
//  - mainwindow_dafif.cpp: the DAFIF converters.

#include "converterframe.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class ApplyFlow;
class CEditGlobalVar;
class QSqlQueryModel;
class QStringListModel;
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
    QSqlQueryModel *resultModel = nullptr;   // rows of the last search, shown in tableList
    QSqlQueryModel *countryModel = nullptr;  // country codes shown in cbCtry
    QStringListModel *exportModel = nullptr; // the export list, shown in CSVText
    Ui::MainWindow *ui = nullptr;            // the generated form

    // Resets the field table to the blank form of one table: one row per
    // descriptor, with label, type letter, size and a default value by type.
    void fillFieldTable(const FieldDescriptor *descriptors, int count);

public slots:
    // Window, tabs and the update tab.
    void on_tabWidget_currentChanged(int index);
    void on_actionAbout_triggered();
    void on_actionAboutQt_triggered();
    void on_btnUpdate_clicked();
    // Lists the backups taken before applies and restores the one chosen.
    void restoreBackup();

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

private:
    // Helpers of the export list (mainwindow_exportlist.cpp).
    // Executes lines against the GEN and WPT databases (each line once, the
    // lines holding "WPT" a second time) and reports the lines not executed.
    void executeLines(const QStringList &lines);
    // Adds lines at the end of the export list in one model change.
    void appendExportLines(const QStringList &lines);

private:
    // Helpers of the raw list and Wend2 converters (mainwindow_converters.cpp).
    // The frame of every file converter: asks whether to empty the export
    // list (when it holds lines), asks for the file, converts its data lines
    // with convert and appends the results. See converterframe.h.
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

    // The search has said that its database is not open (said once).
    bool noDatabaseSaid = false;
};

#endif // MAINWINDOW_H
