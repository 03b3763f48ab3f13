// The table search (SearchController) answered from memory: the rows of the six searchable
// tables, read once in the background (in the map's read), updated from the
// rows each apply wrote, and read again after any other change of the
// databases. Until a read or an update is done the databases answer; while a
// job changes them the last read answers, so the search stays open, and the
// rows it changed show when the job is over.

#include "searchcontroller.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backgroundjob.h"
#include "ceditglobalvar.h"
#include "geo.h"
#include "indexloader.h"
#include "searchindex.h"


void SearchController::followJobs()
{
    applyFlow->runApplied = [this](const ExchangeRunSummary &summary) { loader->noteRun(summary); };
    // The background read gives the processor to a preview; it reads again
    // when nothing was written after all.
    applyFlow->previewStarting = [this] { loader->cancel(); };
    applyFlow->endedUnwritten = [this] {
        if (!loader->isCurrent() && !loader->isLoading())
            loader->readInBackground();
    };

    // A job disables the search only when no read of the databases as they
    // were before it can answer.
    BackgroundRunner *runner = applyFlow->backgroundRunner();
    connect(runner, &BackgroundRunner::started, this, [this] {
        const bool open = loader->isCurrent();
        ui->edSearch->setEnabled(open);
        ui->cbTable->setEnabled(open);
    });
    connect(runner, &BackgroundRunner::finished, this, [this] {
        ui->edSearch->setEnabled(true);
        ui->cbTable->setEnabled(true);
    });
}

bool SearchController::searchFromIndex(bool exact)
{
    const bool busy = applyFlow != nullptr && applyFlow->isBusy();
    if (loader == nullptr || !loader->isCurrent())
        return busy; // nothing reads the databases while a job writes them
    const std::shared_ptr<const MapIndex> index = loader->index();
    const SearchIndex *search = index->search.get();
    if (search == nullptr || !search->canFind(tableIndex, exact))
        return busy;
    SearchIndex::Result found = search->find(tableIndex, searchText);
    searchText = found.text;
    // The model keeps the whole read alive through the search's pointer.
    resultModel->setRows(std::shared_ptr<const SearchIndex>(index, search), tableIndex,
                         std::move(found.rows));
    return true;
}
