#ifndef EXPORTLISTCONTROLLER_H
#define EXPORTLISTCONTROLLER_H

// The export list workbench of the "Modifications" tab: lines made from the
// field table and the search result, editing of the list, saving and loading
// export files, extracting an airport and executing the list against the
// GEN and WPT databases. Every producer of lines (extract, raw import,
// loading, file converters, the export of changes) puts them in the list
// through askListChoice and putExportLines.

#include <QObject>
#include <QString>
#include <QStringList>

class ApplyFlow;
class CEditGlobalVar;
class QModelIndex;
class QStringListModel;
class QWidget;
class SearchController;

namespace Ui {
class MainWindow;
}

class ExportListController : public QObject
{
    Q_OBJECT
public:
    // exportModel: the window's export list, shown in CSVText. window: the
    // parent of the boxes and dialogs.
    ExportListController(Ui::MainWindow *ui, CEditGlobalVar *globalVar,
                         QStringListModel *exportModel, SearchController *search,
                         ApplyFlow *applyFlow, QWidget *window);

    // Where the lines a producer made go when the export list already
    // holds lines.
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
    // Before the window closes: asks whether to save a changed list. False
    // when the window is to stay open (cancelled, or not saved).
    bool mayClose();

    // The operations of the tab's buttons.
    void addFieldRecord();       // "CSV Ajout/Mise à jour" beside the field table
    void addSelectedRows();      // "CSV Ajout/Mise à jour" beside the result
    void addDeleteLine();        // "CSV Suppression": the first selected row's key
    void loadLineIntoForm(const QModelIndex &index);
    void removeSelectedLines();  // "Efface lignes"
    void clearAll();             // "Efface tout"
    void cleanBoth();            // "Nettoyer": the field table and the list
    void saveList();             // "CSV Enregistre"
    void loadList();             // "CSV Charge"
    void execute();              // "CSV Exécute"
    void extractAirport();       // "Extraire l'aéroport"

private:
    // The replace lines of the selected result rows, and the delete line of
    // the first selected row (empty without one); the reasons of the lines
    // that cannot be written go to `problems`.
    QStringList selectedResultLines(QStringList *problems) const;
    QString selectedDeleteLine(QStringList *problems) const;
    // Tells the user in one box which lines cannot be written, and why.
    void reportUnwritable(const QStringList &problems) const;
    // True when the list is empty or the user agrees to empty it.
    bool askToDiscardExportList(const QString &title);
    // Executes lines against the GEN and WPT databases (each line once, the
    // lines holding "WPT" a second time) and reports the lines not executed.
    void executeLines(const QStringList &lines);
    // Adds lines at the end of the export list in one model change.
    void appendExportLines(const QStringList &lines);

    Ui::MainWindow *ui;
    CEditGlobalVar *globalVar;
    QStringListModel *exportModel;
    SearchController *search;
    ApplyFlow *applyFlow;
    QWidget *window;
    QStringList savedExportLines; // the list as last saved or loaded
};

#endif // EXPORTLISTCONTROLLER_H
