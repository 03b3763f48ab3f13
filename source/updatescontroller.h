#ifndef UPDATESCONTROLLER_H
#define UPDATESCONTROLLER_H

// The "Mises à jour" tab and the File menu's entries about the databases'
// state: "Mise à jour" (exchange files through the apply flow: preview,
// backup, progress, summary), the preview setting, "Restaurer…" (a backup
// taken before an apply put back) and "Exporter mes modifications…" (the
// exchange lines from a backup, or another installation, to the databases
// as they are now, into the export list or a file).

#include <QObject>

#include <functional>

class ApplyFlow;
class CEditGlobalVar;
class ExportListController;
class MapController;
class QMainWindow;

namespace Ui {
class MainWindow;
}

class UpdatesController : public QObject
{
    Q_OBJECT
public:
    // What the window's readers of the databases do around a change.
    struct Readers
    {
        // Lets go of the files: every read statement ends (closing: the
        // models are emptied, as before the connections close).
        std::function<void(bool closing)> release;
        // Reads the databases again after they changed.
        std::function<void()> refresh;
    };

    UpdatesController(QMainWindow *window, Ui::MainWindow *ui, CEditGlobalVar *globalVar,
                      ApplyFlow *applyFlow, ExportListController *exportList, MapController *map,
                      const Readers &readers);

    // "Mise à jour": asks for exchange files and applies them.
    void applyFiles();
    // Lists the backups taken before applies and restores the one chosen.
    void restoreBackup();
    // The exchange lines from a chosen backup (or installation) to the
    // databases as they are now, into the export list or a file.
    void exportMyChanges();

private:
    // The restore button, and the entries of the File menu.
    void setUpRestore();
    void setUpChangesExport();

    QMainWindow *window;
    Ui::MainWindow *ui;
    CEditGlobalVar *globalVar;
    ApplyFlow *applyFlow;
    ExportListController *exportList;
    Readers readers;
};

#endif // UPDATESCONTROLLER_H
