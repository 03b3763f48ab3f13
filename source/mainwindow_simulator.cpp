// The simulator directory and its databases: the chooser (at start-up and
// from the File menu), the notice above the tabs when databases are not
// open, and opening them again.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "ceditglobalvar.h"
#include "databasenotice.h"
#include "editorsettings.h"
#include "indexloader.h"
#include "mapcontroller.h"
#include "searchcontroller.h"
#include "sqlmgr.h"
#include "userprompts.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSqlQueryModel>

// Asks until the folder is accepted or the user gives up. The result is either a directory that
// passed isSimulatorDirectory() or an empty string, which callers must take as "change nothing".
QString MainWindow::askSimulatorDirectory(QWidget *parent, const QString &start)
{
    for (;;) {
        const QString dir = QFileDialog::getExistingDirectory(
            parent,
            tr("Sélectionner le répertoire de Wend Tarsel (le dossier qui contient %1)")
                .arg(QLatin1String(Installation::Marker)),
            start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        // An empty path means the chooser was cancelled, and is returned as it is.
        if (dir.isEmpty() || EditorSettings::isSimulatorDirectory(dir))
            return dir;
        const QMessageBox::StandardButton again = QMessageBox::warning(
            parent, tr("Répertoire de Wend Tarsel"),
            tr("Le dossier %1 ne contient pas %2.\nChoisissez le dossier où Wend "
               "Tarsel est installé.")
                .arg(QDir::toNativeSeparators(dir), QLatin1String(Installation::Marker)),
            QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
        if (again != QMessageBox::Retry)
            return QString();
    }
}

void MainWindow::setupSimulatorActions()
{
    databaseNotice = new DatabaseNotice(ui->centralWidget);
    ui->verticalLayout->insertWidget(0, databaseNotice);
    // The tabs take the spare height, so the notice above them does not grow with the window.
    ui->verticalLayout->setStretchFactor(ui->tabWidget, 1);
    connect(databaseNotice, &DatabaseNotice::chooseRequested, this,
            &MainWindow::chooseSimulatorDirectory);
    connect(databaseNotice, &DatabaseNotice::retryRequested, this, &MainWindow::retryDatabases);
    // First state of the notice; later ones come from reopenDatabases().
    databaseNotice->update(*globalVar);

    auto *choose = new QAction(tr("Choisir le répertoire de Wend Tarsel…"), this);
    choose->setObjectName(QStringLiteral("actionChooseSimulator"));
    connect(choose, &QAction::triggered, this, &MainWindow::chooseSimulatorDirectory);
    QMenu *file = ui->menuFile;
    // After the entries about updates, before those of the export list.
    file->insertAction(ui->actionLoadList, choose);
    // Inserted before the same entry as the action above, so the separator falls between the two.
    file->insertSeparator(ui->actionLoadList);
    // Nothing changes the databases under a running job.
    connect(applyFlow->backgroundRunner(), &BackgroundRunner::started, choose,
            [choose] { choose->setEnabled(false); });
    // Enabled again when the whole flow is idle, not as soon as the runner has finished one job.
    connect(applyFlow, &ApplyFlow::idle, choose, [choose] { choose->setEnabled(true); });
}

void MainWindow::chooseSimulatorDirectory()
{
    // Still needed with the menu entry disabled, since the notice's button calls this slot
    // directly.
    if (applyFlow->isBusy())
        return;
    // The chooser opens on the current directory if it is still valid, otherwise on the home
    // directory.
    const QString current = globalVar->dirTarsel.path();
    const QString start = EditorSettings::isSimulatorDirectory(current)
                              ? QDir(current).absolutePath()
                              : QDir::homePath();
    const QString dir = askSimulatorDirectory(this, start);
    if (dir.isEmpty())
        return;
    // The path is set before reopening, so that init() runs with the new directory. It is also
    // remembered beforehand, whatever the opening then gives.
    globalVar->dirTarsel.setPath(dir);
    m_settings.rememberSimulatorDirectory(dir);
    qDebug() << "dirTarsel" << dir;
    reopenDatabases(true);
}

void MainWindow::retryDatabases()
{
    if (applyFlow->isBusy())
        return;
    // Same directory as before, so the existing connections are not removed.
    reopenDatabases(false);
}

// The order matters: readers are released, connections to another directory's files are dropped,
// init() opens the databases, and only then are the notice, search, map and tables refreshed. The
// map comes after init() because setDatabases() reads the file names from the connections.
void MainWindow::reopenDatabases(bool elsewhere)
{
    // Every reader lets go of the files first.
    releaseReaders(true);
    if (elsewhere)
        SqlMgr::removeAllConnections();
    // A false result ends the program through the version error, so nothing is refreshed from
    // databases that were not accepted.
    if (!globalVar->init(*prompts)) {
        endOnVersionError();
        return;
    }
    databaseNotice->update(*globalVar);
    search->forgetNoDatabaseNotice();
    map->setDatabases();
    refreshData();
}

void MainWindow::endOnVersionError()
{
    const CGlobalVar::VersionError &e = globalVar->versionError;
    endRecord = SqlMgr::reportVersionError(*prompts, e.file, e.expected, e.found);
    // exit() only asks the event loop to stop and then returns, so a caller must leave at once, as
    // reopenDatabases() does.
    QCoreApplication::exit(1);
}
