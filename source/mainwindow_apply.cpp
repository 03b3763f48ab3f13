// The window's readers of the databases around a change: an apply, an
// execute, a restore or a reopening lets go of them first and reads again
// afterwards (the country list, the search and its background read, the
// record of the field table).

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "ceditglobalvar.h"
#include "indexloader.h"
#include "searchcontroller.h"
#include "tarselschema.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>

void MainWindow::releaseReaders(bool closing)
{
    // Files being closed must be free at once; a writer only needs the
    // background read to go, which it does within a few hundred rows
    // (waiting for it here would hold the window).
    if (closing)
        m_indexLoader->stop();
    else
        m_indexLoader->cancel();
    search->releaseResult();
    if (closing) {
        countryModel->clear();
        return;
    }
    // Read to its end, a query lets go of its file.
    while (countryModel->canFetchMore())
        countryModel->fetchMore();
}

void MainWindow::refreshData()
{
    // Read again, the list would select its first code: the country the
    // user had (or none) stays.
    const QString country = ui->cbCtry->currentText();
    countryModel->setQuery(TarselSchema::countryCodesQuery(),
                           QSqlDatabase::database(globalVar->connGEN, false));
    ui->cbCtry->setCurrentIndex(ui->cbCtry->findText(country));
    ui->cbCtry->setEditText(country);
    // The map and the search read the databases again; SQL answers meanwhile.
    m_indexLoader->readInBackground();
    if (resultModel)
        search->runSearch(false);
    // The record of the field table as it is stored now.
    search->rereadFieldRecord();
}
