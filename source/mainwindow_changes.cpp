// File > "Exporter mes modifications…": the exchange lines that turn a
// backup (or another installation) into the databases as they are now. The
// comparison runs on a worker thread with the progress panel; its lines go
// into the export list, or, when there are many, straight into a file.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backgroundjob.h"
#include "backupstore.h"
#include "ceditglobalvar.h"
#include "exportlist.h"
#include "jobprogresspanel.h"
#include "restoredialog.h"
#include "statediff.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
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
};

// The end of the comparison: the lines into the export list (asking where
// they go), then what was written and the warnings in one box.
void showChanges(MainWindow *window, const QString &title, const ChangesOutcome &outcome)
{
    const StateDiff::Result &result = outcome.result;
    const QStringList &lines = outcome.lines;
    const QString &fileName = outcome.fileName;
    const bool fileRefused = outcome.fileRefused;
    if (result.cancelled || fileRefused)
        return;
    if (!result.error.isEmpty()) {
        QMessageBox::warning(window, title, result.error, QMessageBox::Ok);
        return;
    }
    QString text;
    if (!fileName.isEmpty()) {
        text = MainWindow::tr("%n ligne(s) enregistrée(s) dans %1.", nullptr, result.lineCount)
                   .arg(QDir::toNativeSeparators(fileName));
    } else if (lines.isEmpty()) {
        text = MainWindow::tr("Aucune modification à exporter.");
    } else if (!window->addExportLines(title, lines)) {
        return;
    }
    if (!result.warnings.isEmpty()) {
        constexpr int shown = 20;
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += MainWindow::tr("Ces différences ne peuvent pas être écrites en lignes d'échange :\n%1")
                    .arg(result.warnings.mid(0, shown).join(QLatin1Char('\n')));
        if (result.warnings.size() > shown)
            text += QLatin1Char('\n') +
                    MainWindow::tr("... et %n autre(s).", nullptr, result.warnings.size() - shown);
        QMessageBox::warning(window, title, text, QMessageBox::Ok);
    } else if (!text.isEmpty()) {
        QMessageBox::information(window, title, text, QMessageBox::Ok);
    }
}

} // namespace

void MainWindow::setUpChangesExport()
{
    QMenu *file = findChild<QMenu *>(QStringLiteral("menuFile"));
    if (!file)
        return;
    auto *action = new QAction(tr("Exporter mes modifications…"), this);
    action->setObjectName(QStringLiteral("actionExportChanges"));
    connect(action, &QAction::triggered, this, &MainWindow::exportMyChanges);
    QAction *restore = findChild<QAction *>(QStringLiteral("actionRestore"));
    const QList<QAction *> actions = file->actions();
    const int at = restore ? actions.indexOf(restore) + 1 : 0;
    file->insertAction(at < actions.size() ? actions.at(at) : nullptr, action);
    connect(applyFlow->runner(), &BackgroundRunner::started, action,
            [action] { action->setEnabled(false); });
    connect(applyFlow->runner(), &BackgroundRunner::finished, action,
            [action] { action->setEnabled(true); });
}

void MainWindow::exportMyChanges()
{
    if (applyFlow->isBusy() || applyFlow->runner()->isRunning())
        return;
    const QString title = tr("Exporter mes modifications");
    BackupStore store(globalVar->dirWork.path());
    RestoreDialog dialog(&store, this);
    dialog.setWindowTitle(title);
    dialog.setChooser(tr("Comparer"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const StateDiff::State from =
        dialog.chosenDirectory().isEmpty()
            ? StateDiff::fromBackup(globalVar->dirWork.path(), dialog.chosenBackup().id)
            : StateDiff::resolve(dialog.chosenDirectory(), QString());
    const StateDiff::State to = StateDiff::fromInstallation(globalVar->dirTarsel.absolutePath());
    for (const StateDiff::State *state : {&from, &to}) {
        if (!state->isValid()) {
            QMessageBox::warning(this, title, state->error, QMessageBox::Ok);
            return;
        }
    }

    const QString proposed =
        ExportList::proposedSaveName(globalVar->dirWork.path(), QDate::currentDate());
    auto outcome = std::make_shared<ChangesOutcome>();
    BackgroundRunner *runner = applyFlow->runner();
    auto done = std::make_shared<QMetaObject::Connection>();
    *done = connect(runner, &BackgroundRunner::finished, this, [this, outcome, done, title] {
        disconnect(*done);
        showChanges(this, title, *outcome);
    });
    runner->start([this, from, to, outcome, proposed](JobContext &context) {
        std::unique_ptr<QSaveFile> file;
        StateDiff::Observer observer;
        observer.progress = [&context](qint64 done, qint64 total) {
            context.progress(done, total);
        };
        observer.cancelRequested = [&context] { return context.isCancelled(); };
        auto writeLine = [&file](const QString &line) {
            const QByteArray bytes = line.toUtf8() + '\n';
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
                            this, tr("Enregistrer les modifications sous"), proposed,
                            tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)"));
                        return 0;
                    },
                    0);
                if (outcome->fileName.isEmpty()) {
                    outcome->fileRefused = true;
                    return false;
                }
                file = std::make_unique<QSaveFile>(outcome->fileName);
                if (!file->open(QIODevice::WriteOnly))
                    return false;
                for (const QString &l : qAsConst(outcome->lines)) {
                    if (!writeLine(l))
                        return false;
                }
                outcome->lines.clear();
                return writeLine(line);
            },
            observer);
        if (file) {
            if (outcome->result.ok() && file->commit())
                return;
            file->cancelWriting();
            if (!outcome->result.cancelled && !outcome->fileRefused)
                outcome->result.error = tr("Le fichier %1 ne peut pas être écrit : %2")
                                            .arg(QDir::toNativeSeparators(outcome->fileName),
                                                 file->errorString());
        }
    });
    applyFlow->panel()->follow(runner, {ui->btnUpdate, ui->btnCSVExecute});
}

