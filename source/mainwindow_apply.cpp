// Applies and restores: the apply flow behind "Mise à jour" and "CSV
// Exécute" (preview, backup, progress, summary), the preview setting, and
// the restore of a backup taken before an apply.

#include "mainwindow.h"
#include "mapview.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backupstore.h"
#include "ceditglobalvar.h"
#include "indexloader.h"
#include "jobprogresspanel.h"
#include "previewdialog.h"
#include "restoredialog.h"
#include "sqlmgr.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStatusBar>

void MainWindow::setupApplyFlow()
{
    applyFlow = new ApplyFlow(globalVar, this, *prompts);
    applyFlow->setObjectName(QStringLiteral("applyFlow"));
    applyFlow->panel()->setObjectName(QStringLiteral("jobProgressPanel"));
    statusBar()->addPermanentWidget(applyFlow->panel(), 1);
    applyFlow->releaseReaders = [this] { releaseReaders(); };
    applyFlow->databasesChanged = [this] { refreshData(); };
    // A preview can show its changes on the map.
    connect(applyFlow, &ApplyFlow::previewShown, this, [this](QWidget *dialog) {
        if (auto *preview = qobject_cast<PreviewDialog *>(dialog))
            connectPreviewToMap(preview);
    });

    // The restore button sits beside "Mise à jour".
    auto *restoreButton = new QPushButton(tr("Restaurer…"), ui->btnUpdate->parentWidget());
    restoreButton->setObjectName(QStringLiteral("btnRestore"));
    restoreButton->setFont(ui->btnUpdate->font());
    ui->horizontalLayout->insertWidget(ui->horizontalLayout->indexOf(ui->btnUpdate), restoreButton);
    connect(restoreButton, &QPushButton::clicked, this, &MainWindow::restoreBackup);

    // The File menu, made here unless the form has one.
    QMenu *file = findChild<QMenu *>(QStringLiteral("menuFile"));
    if (!file) {
        file = new QMenu(tr("Fichier"), this);
        file->setObjectName(QStringLiteral("menuFile"));
        const QList<QAction *> menus = menuBar()->actions();
        menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.first(), file);
    }
    QAction *first = file->actions().isEmpty() ? nullptr : file->actions().first();
    auto *restoreAction = new QAction(tr("Restaurer…"), this);
    restoreAction->setObjectName(QStringLiteral("actionRestore"));
    connect(restoreAction, &QAction::triggered, this, &MainWindow::restoreBackup);
    auto *previewAction = new QAction(tr("Aperçu avant chaque mise à jour"), this);
    previewAction->setObjectName(QStringLiteral("actionPreview"));
    previewAction->setCheckable(true);
    previewAction->setChecked(CEditGlobalVar::previewEnabled());
    connect(previewAction, &QAction::toggled, this,
            [](bool on) { CEditGlobalVar::setPreviewEnabled(on); });
    file->insertAction(first, restoreAction);
    file->insertAction(first, previewAction);
    if (first)
        file->insertSeparator(first);

    // Nothing else touches the databases while a job runs.
    // (The search answers from memory during a job: see setupSearchIndex.)
    applyFlow->setBusyWidgets(
        {ui->btnUpdate, restoreButton, ui->btnCSVExecute, ui->btnExtractAirportToCSV});
    connect(applyFlow->runner(), &BackgroundRunner::started, restoreAction,
            [restoreAction] { restoreAction->setEnabled(false); });
    connect(applyFlow, &ApplyFlow::idle, restoreAction,
            [restoreAction] { restoreAction->setEnabled(true); });
}

void MainWindow::releaseReaders()
{
    indexLoader->stop();
    if (resultModel)
        resultModel->clear();
    // Read to its end, a query lets go of its file.
    while (countryModel->canFetchMore())
        countryModel->fetchMore();
}

void MainWindow::refreshData()
{
    countryModel->setQuery(QStringLiteral("SELECT cuid FROM CTY"),
                           QSqlDatabase::database(globalVar->connGEN, false));
    // The map and the search read the databases again; SQL answers meanwhile.
    indexLoader->load();
    if (resultModel)
        searchInTable(false);
    // The record of the field table as it is stored now.
    rereadFieldRecord();
}

void MainWindow::restoreBackup()
{
    if (applyFlow->isBusy())
        return;
    BackupStore store(globalVar->dirWork.path());
    RestoreDialog dialog(&store, this);
    QStringList closed;
    dialog.beforeRestore = [this, &closed] {
        // Every connection of the process lets go of the files, the search
        // and country models first.
        indexLoader->stop();
        if (resultModel)
            resultModel->clear();
        countryModel->clear();
        closed = SqlMgr::closeAllConnections();
    };
    dialog.afterRestore = [this, &closed] {
        SqlMgr::reopenConnections(closed);
        refreshData();
    };
    dialog.exec();
}
