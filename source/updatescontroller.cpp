/*
 * Ties the window's update, restore and change export commands to the apply flow, the backups and
 * the comparison of two database states. The constructor gives the apply flow the hooks that make
 * the window's readers let go before a write and read again afterwards, then builds the button and
 * menu entries. A restore runs from its dialog, with the connections closed around it. An export
 * runs as a job on the apply flow's runner: the job fills a shared outcome, in memory or through a
 * file, and the runner's finished signal hands it back to the window for the closing box.
 */
#include "updatescontroller.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backgroundjob.h"
#include "backupstore.h"
#include "boxprompts.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "exportlist.h"
#include "exportlistcontroller.h"
#include "jobprogresspanel.h"
#include "mapcontroller.h"
#include "outputfile.h"
#include "previewdialog.h"
#include "restoredialog.h"
#include "sqlmgr.h"
#include "statediff.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

#include <memory>

namespace {

// Beyond this many lines the export list would be unwieldy: they go to a file.
constexpr int exportListLimit = 5000;

// What the worker hands back to the window.
struct ChangesOutcome
{
    StateDiff::Result result;
    QStringList lines;      // the lines, when they stayed in memory
    QString fileName;       // the file they went to, when there were many
    bool fileRefused = false; // the user closed the file dialog
    QString fileError;      // why the file chosen cannot be written
};

// The end of the comparison: the lines into the export list (asking where
// they go), then what was written and the warnings in one box.
void showChanges(QWidget *window, ExportListController *exportList, const QString &title,
                 const ChangesOutcome &outcome)
{
    const StateDiff::Result &result = outcome.result;
    const QStringList &lines = outcome.lines;
    const QString &fileName = outcome.fileName;
    const bool fileRefused = outcome.fileRefused;
    // Tested ahead of the error: a cancelled comparison or a closed file dialog ends without a
    // box, even if the result also carries an error.
    if (result.cancelled || fileRefused)
        return;
    if (!result.error.isEmpty()) {
        QMessageBox::warning(window, title, result.error, QMessageBox::Ok);
        return;
    }
    QString text;
    // A file name here means the lines went to that file, and the list in memory was emptied then.
    // This test must therefore come before the one for an empty list, which would report that
    // there is nothing to export.
    if (!fileName.isEmpty()) {
        text = result.summary() +
               UpdatesController::tr("%n ligne(s) enregistrée(s) dans %1.", nullptr, result.lineCount)
                   .arg(QDir::toNativeSeparators(fileName));
    } else if (lines.isEmpty()) {
        text = UpdatesController::tr("Aucune modification à exporter.");
    } else if (!exportList->addExportLines(title, lines)) {
        // The export list did not take the lines, so no box may claim that they were added.
        return;
    } else {
        text = result.summary() +
               UpdatesController::tr("%n ligne(s) ajoutée(s) à la liste d'export.", nullptr,
                                     result.lineCount);
    }
    if (!result.warnings.isEmpty()) {
        // Keeps the box readable: with 25 warnings the first 20 are listed and the last line
        // counts the other 5.
        constexpr int shown = 20;
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += UpdatesController::tr("Ces différences ne peuvent pas être écrites en lignes d'échange :\n%1")
                    .arg(result.warnings.mid(0, shown).join(QLatin1Char('\n')));
        if (result.warnings.size() > shown)
            text += QLatin1Char('\n') +
                    UpdatesController::tr("... et %n autre(s).", nullptr, result.warnings.size() - shown);
        QMessageBox::warning(window, title, text, QMessageBox::Ok);
    } else if (!text.isEmpty()) {
        QMessageBox::information(window, title, text, QMessageBox::Ok);
    }
}

} // namespace

UpdatesController::UpdatesController(QMainWindow *window, Ui::MainWindow *ui,
                                     CEditGlobalVar *globalVar, ApplyFlow *applyFlow,
                                     ExportListController *exportList, MapController *map,
                                     const Readers &readers)
    : QObject(window), window(window), ui(ui), globalVar(globalVar), applyFlow(applyFlow),
      exportList(exportList), readers(readers)
{
    // The member is named through this because the constructor's parameter has the same name and
    // is only a reference; the hooks run later and need the member's own copy. The argument false
    // ends the read statements without emptying the models, as the connections stay open for an
    // apply.
    applyFlow->beforeWriting = [this] { this->readers.release(false); };
    applyFlow->databasesChanged = [this] { this->readers.refresh(); };
    // A preview can show its changes on the map.
    connect(applyFlow, &ApplyFlow::previewShown, this, [map](QWidget *dialog) {
        // The signal carries a plain widget, so any dialog that is not a PreviewDialog is passed
        // over.
        if (auto *preview = qobject_cast<PreviewDialog *>(dialog))
            map->connectPreviewToMap(preview);
    });
    connect(ui->actionUpdate, &QAction::triggered, this, &UpdatesController::applyFiles);
    // Must run before setUpChangesExport, which finds the File menu and the restore entry by the
    // object names given here.
    setUpRestore();
    setUpChangesExport();
}

void UpdatesController::applyFiles()
{
    BoxPrompts boxes;
    applyFlow->applyFiles(CIODataBase::chooseImportFiles(boxes));
}

void UpdatesController::setUpRestore()
{
    // The restore button sits beside "Mise à jour".
    auto *restoreButton = new QPushButton(tr("Restaurer…"), ui->btnUpdate->parentWidget());
    restoreButton->setObjectName(QStringLiteral("btnRestore"));
    restoreButton->setFont(ui->btnUpdate->font());
    ui->horizontalLayout->insertWidget(ui->horizontalLayout->indexOf(ui->btnUpdate), restoreButton);
    connect(restoreButton, &QPushButton::clicked, this, &UpdatesController::restoreBackup);

    // The File menu, made here unless the form has one.
    QMenu *file = window->findChild<QMenu *>(QStringLiteral("menuFile"));
    // Without a menu of that name one is inserted ahead of the first menu of the bar; a null
    // position, when the bar is empty, appends it.
    if (!file) {
        file = new QMenu(tr("Fichier"), window);
        file->setObjectName(QStringLiteral("menuFile"));
        const QList<QAction *> menus = window->menuBar()->actions();
        window->menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.first(), file);
    }
    // The entry that was first before anything is added. Inserting each new entry before it keeps
    // them in the order of the calls, with a separator between them and the older entries; when
    // the menu is empty the null pointer makes insertAction append.
    QAction *first = file->actions().isEmpty() ? nullptr : file->actions().first();
    auto *restoreAction = new QAction(tr("Restaurer…"), window);
    restoreAction->setObjectName(QStringLiteral("actionRestore"));
    connect(restoreAction, &QAction::triggered, this, &UpdatesController::restoreBackup);
    auto *previewAction = new QAction(tr("Aperçu avant chaque mise à jour"), window);
    previewAction->setObjectName(QStringLiteral("actionPreview"));
    previewAction->setCheckable(true);
    previewAction->setChecked(globalVar->editorSettings().previewEnabled());
    connect(previewAction, &QAction::toggled, this, [this](bool on) {
        EditorSettings settings = globalVar->editorSettings();
        settings.setPreviewEnabled(on);
    });
    file->insertAction(first, restoreAction);
    file->insertAction(first, previewAction);
    if (first)
        file->insertSeparator(first);

    // Nothing else touches the databases while a job runs.
    // (The search answers from memory during a job: see SearchController.)
    applyFlow->setBusyWidgets(
        {ui->btnUpdate, restoreButton, ui->btnCSVExecute, ui->btnExtractAirportToCSV});
    connect(applyFlow->backgroundRunner(), &BackgroundRunner::started, restoreAction,
            [restoreAction] { restoreAction->setEnabled(false); });
    connect(applyFlow, &ApplyFlow::idle, restoreAction,
            [restoreAction] { restoreAction->setEnabled(true); });
}

void UpdatesController::restoreBackup()
{
    if (applyFlow->isBusy())
        return;
    BackupStore store(globalVar->dirWork.path());
    RestoreDialog dialog(&store, window);
    // Names of the connections closed for the restore, passed from one hook to the other. The
    // hooks hold it by reference, which is valid because exec() returns only after the dialog has
    // ended, while this function's locals still exist.
    QStringList closed;
    dialog.beforeRestore = [this, &closed] {
        // Every connection of the process lets go of the files, the
        // window's readers first.
        readers.release(true);
        closed = SqlMgr::closeAllConnections();
    };
    dialog.afterRestore = [this, &closed] {
        // The connections come back before the refresh, since the readers query through them.
        SqlMgr::reopenConnections(closed);
        readers.refresh();
    };
    dialog.exec();
}

void UpdatesController::setUpChangesExport()
{
    QMenu *file = window->findChild<QMenu *>(QStringLiteral("menuFile"));
    if (!file)
        return;
    auto *action = new QAction(tr("Exporter mes modifications…"), window);
    action->setObjectName(QStringLiteral("actionExportChanges"));
    connect(action, &QAction::triggered, this, &UpdatesController::exportMyChanges);
    QAction *restore = window->findChild<QAction *>(QStringLiteral("actionRestore"));
    const QList<QAction *> actions = file->actions();
    // Places the entry right after the restore one: at index 0 this gives 1, ahead of the preview
    // entry. If the restore entry is not found, or is not in this menu (indexOf gives -1), the
    // result is 0, the top of the menu.
    const int at = restore ? actions.indexOf(restore) + 1 : 0;
    file->insertAction(at < actions.size() ? actions.at(at) : nullptr, action);
    connect(applyFlow->backgroundRunner(), &BackgroundRunner::started, action,
            [action] { action->setEnabled(false); });
    connect(applyFlow->backgroundRunner(), &BackgroundRunner::finished, action,
            [action] { action->setEnabled(true); });
}

void UpdatesController::exportMyChanges()
{
    // The export is launched on the runner directly and not through the apply flow, so the runner
    // is asked as well.
    if (applyFlow->isBusy() || applyFlow->backgroundRunner()->isRunning())
        return;
    const QString title = tr("Exporter mes modifications");
    BackupStore store(globalVar->dirWork.path());
    RestoreDialog dialog(&store, window);
    dialog.setWindowTitle(title);
    dialog.setChooser(tr("Comparer"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A directory chosen in the dialog takes precedence; the backup's id is used only when there
    // is none.
    const StateDiff::State from =
        dialog.chosenDirectory().isEmpty()
            ? StateDiff::fromBackup(globalVar->dirWork.path(), dialog.chosenBackup().id)
            : StateDiff::resolve(dialog.chosenDirectory(), QString());
    const StateDiff::State to = StateDiff::fromInstallation(globalVar->dirTarsel.absolutePath());
    // Both states must be valid before a job starts; the first one that is not ends the export
    // with its own message.
    for (const StateDiff::State *state : {&from, &to}) {
        if (!state->isValid()) {
            QMessageBox::warning(window, title, state->error, QMessageBox::Ok);
            return;
        }
    }

    const QString proposed =
        ExportList::proposedSaveName(globalVar->dirWork.path(), QDate::currentDate());
    // Shared by the job and the slot below, as both outlive this function's locals. The job fills
    // it and the window reads it once the runner has finished.
    auto outcome = std::make_shared<ChangesOutcome>();
    BackgroundRunner *runner = applyFlow->backgroundRunner();
    // The runner also serves other jobs, so the slot disconnects itself at the first finish;
    // otherwise each later job would show this outcome again. The connection sits behind a shared
    // pointer because the slot is built before connect() returns it. Connecting before the launch
    // makes sure the finish is not missed.
    auto done = std::make_shared<QMetaObject::Connection>();
    *done = connect(runner, &BackgroundRunner::finished, this, [this, outcome, done, title] {
        disconnect(*done);
        showChanges(window, exportList, title, *outcome);
    });
    // The file chosen is never one of the states' own files.
    const QStringList inputs = from.paths() + to.paths();
    runner->launch([this, from, to, outcome, proposed, inputs](JobContext &context) {
        std::unique_ptr<QSaveFile> file;
        StateDiff::Observer observer;
        observer.progress = [&context](qint64 done, qint64 total) {
            context.progress(done, total);
        };
        observer.cancelRequested = [&context] { return context.isCancelled(); };
        auto writeLine = [&file](const QString &line) {
            const QByteArray bytes = line.toUtf8() + '\n';
            // A short write counts as a failure, and the false goes back to the comparison as the
            // answer for the line.
            return file->write(bytes) == bytes.size();
        };
        outcome->result = StateDiff::compare(
            from, to,
            [&](const QString &line) {
                if (file)
                    return writeLine(line);
                if (outcome->lines.size() < exportListLimit) {
                    outcome->lines << line;
                    return true;
                }
                // Too many for the list: the lines so far and the rest go to
                // a file the user names.
                context.ask(
                    [this, outcome, proposed] {
                        outcome->fileName = QFileDialog::getSaveFileName(
                            window, tr("Enregistrer les modifications sous"), proposed,
                            tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)"));
                        return 0;
                    },
                    0);
                if (outcome->fileName.isEmpty()) {
                    outcome->fileRefused = true;
                    return false;
                }
                const OutputFile::Check check = OutputFile::check(outcome->fileName, inputs);
                if (check.verdict == OutputFile::Refused) {
                    outcome->fileError = check.reason;
                    return false;
                }
                file = std::make_unique<QSaveFile>(outcome->fileName);
                if (!file->open(QIODevice::WriteOnly))
                    return false;
                for (const QString &l : qAsConst(outcome->lines)) {
                    if (!writeLine(l))
                        return false;
                }
                // Emptied once written, so the lines are held in one place only and are not
                // offered to the export list too.
                outcome->lines.clear();
                return writeLine(line);
            },
            observer);
        // The comparison only learns that a line was not taken; the reason found by the check
        // replaces whatever error it set.
        if (!outcome->fileError.isEmpty())
            outcome->result.error = outcome->fileError;
        if (file) {
            // QSaveFile puts the chosen file in place only at commit(), so a failed or cancelled
            // comparison leaves an existing file of that name as it was.
            if (outcome->result.ok() && file->commit())
                return;
            file->cancelWriting();
            // The file's own failure; a state's is left as the comparison said.
            if (outcome->result.outputFailed || outcome->result.ok())
                outcome->result.error = tr("Le fichier %1 ne peut pas être écrit : %2")
                                            .arg(QDir::toNativeSeparators(outcome->fileName),
                                                 file->errorString());
        }
    });
    applyFlow->panel()->follow(runner, {ui->btnUpdate, ui->btnCSVExecute});
}

