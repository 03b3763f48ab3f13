#ifndef SEARCHCONTROLLER_H
#define SEARCHCONTROLLER_H

// The table search and the record editor of the "Modifications" tab: the
// search bar (table chooser and search text), the result table, and the
// field table with its coordinate dialog. The search is answered from the
// background read of the tables when it holds the databases' current rows
// (searchcontroller_index.cpp), by SQL otherwise.
//
// The window's search state (table index, search text, result model) stays
// the window's own public members; the controller is lent them and keeps
// them up to date.

#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>

class ApplyFlow;
class CEditGlobalVar;
class IndexLoader;
class QWidget;
class SearchResultModel;
struct FieldDescriptor;

namespace Ui {
class MainWindow;
}

class SearchController : public QObject
{
    Q_OBJECT
public:
    // The window's members this controller keeps.
    struct State
    {
        int &tableIndex;                  // table chosen in cbTable
        QString &searchText;              // upper-cased text of the last search
        SearchResultModel *&resultModel;  // rows of the last search, shown in tableList
    };

    // window: the parent of the boxes and the dialog.
    SearchController(Ui::MainWindow *ui, CEditGlobalVar *globalVar, const State &state,
                     ApplyFlow *applyFlow, IndexLoader *loader, QWidget *window);

    int table() const { return tableIndex; }
    // Chooses the table without searching (the caller searches).
    void setTable(int index) { tableIndex = index; }
    SearchResultModel *result() const { return resultModel; }

    // Runs the chosen table's search with the text of edSearch.
    void runSearch(bool exact);
    // The search text as typed: upper-cased, then searched.
    void searchTextEdited(const QString &text);
    void tableChosen(int index);
    void clearSelection();
    // Ends the read statement of the result, which would keep a worker's
    // writes waiting.
    void releaseResult();
    // The next search without its database says so again.
    void forgetNoDatabaseNotice() { noDatabaseSaid = false; }

    // Resets the field table to the blank form of one table: one row per
    // descriptor, with label, type letter, size and a default value by type.
    void fillFieldTable(const FieldDescriptor *descriptors, int count);
    // "Nouveau": the blank form of the chosen table.
    void newRecord();
    // Loads a result row into the field table (a double-click on it).
    void showResultRow(const QModelIndex &index);
    // Shows a record's values in the field table of a table (an editor
    // table index), as a double-clicked result row: row 0 read-only, the
    // others in blue.
    void showRecordValues(const QStringList &values, int table);
    // Shows a converter line's values in the blank form of a table, value i
    // in row i.
    void showLineValues(const QStringList &values, int table);
    // Empties the field table ("Nettoyer"): no cell and no column titles.
    void clearFieldTable();
    // Reads the record shown again from its database; when it no longer
    // exists the field table says so and "CSV Ajout/Mise à jour" waits for
    // a record to be loaded.
    void rereadFieldRecord();
    // The value column of the field table, row by row.
    QStringList fieldTableValues() const;
    // A click on a cell: a latitude or longitude value opens the
    // coordinate dialog for the pair.
    void editCoordinates(int row, int column);

signals:
    // The field table's record changed where no widget says so (read
    // again, coordinate dialog cancelled).
    void recordChanged();
    // Values of the field table's record that are not written yet (the
    // coordinate dialog's), to be shown as they would be.
    void valuesPreviewed(const QStringList &values);

private:
    // Answers the search from the background read when it holds the
    // databases' current rows: true when it did (or, while a job changes
    // the databases, when nothing may read them), false when SQL answers.
    bool searchFromIndex(bool exact);
    // Keeps the search open during jobs when the background read can answer.
    void followJobs();

    Ui::MainWindow *ui;
    CEditGlobalVar *globalVar;
    ApplyFlow *applyFlow;
    IndexLoader *loader;
    int &tableIndex;
    QString &searchText;
    SearchResultModel *&resultModel;
    QWidget *window;

    // The search has said that its database is not open (said once).
    bool noDatabaseSaid = false;
    // The stored record the field table shows: its table and its primary
    // key, to read it again after an apply, an execute or a restore (table
    // -1: a new record, or a line of the export list).
    int fieldRecordTable = -1;
    QStringList fieldRecordKey;
};

#endif // SEARCHCONTROLLER_H
