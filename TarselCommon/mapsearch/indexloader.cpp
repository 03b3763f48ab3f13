#include "indexloader.h"

#include "editortables.h"
#include "exchangerun.h"

#include <QDebug>
#include <QThread>
#include <QThreadPool>

namespace {

// The index as the loader hands it out: when its last holder (the map, the
// search's rows, the loader) lets go of it, its records are freed on a
// pooled thread, not on the holder's: freeing 200,000 records takes a good
// part of a second.
std::shared_ptr<const MapIndex> freedInBackground(const std::shared_ptr<const MapIndex> &index)
{
    auto held = std::make_shared<std::shared_ptr<const MapIndex>>(index);
    return std::shared_ptr<const MapIndex>(index.get(), [held](const MapIndex *) {
        // The one reference left goes to the pooled thread (copies of the
        // task hold only the pointer).
        auto *last = new std::shared_ptr<const MapIndex>(std::move(*held));
        QThreadPool *pool = QThreadPool::globalInstance();
        if (pool != nullptr)
            pool->start([last] { delete last; });
        else
            delete last;
    });
}

} // namespace

IndexLoader::IndexLoader(QObject *parent) : QObject(parent) {}

IndexLoader::~IndexLoader()
{
    stop();
}

void IndexLoader::setDatabases(const QString &genPath, const QString &wptPath)
{
    m_genPath = genPath;
    m_wptPath = wptPath;
}

void IndexLoader::noteRun(const ExchangeRunSummary &summary)
{
    m_runsNoted = true;
    for (auto it = summary.changes.cbegin(); it != summary.changes.cend(); ++it) {
        const int dot = it.key().indexOf(QLatin1Char('.'));
        const TarselSchema::EditorTable *table =
            TarselSchema::editorTable(it.key().left(dot), it.key().mid(dot + 1));
        if (table == nullptr)
            continue; // not a table of the index
        MapTableChanges &changes = m_changes[table->index];
        // The first run's keys are shared, not copied one by one.
        if (changes.written.isEmpty())
            changes.written = it.value().replaced;
        else
            changes.written.unite(it.value().replaced);
        changes.deleted = changes.deleted || it.value().keyedDeletes;
        changes.whole = changes.whole || it.value().whole;
    }
}

void IndexLoader::readInBackground()
{
    const bool update = m_runsNoted && isCurrent() && m_index->search != nullptr && !isLoading();
    const QHash<int, MapTableChanges> changes = m_changes;
    m_runsNoted = false;
    m_changes.clear();
    if (update && changes.isEmpty())
        return; // the runs changed nothing the index holds
    stop();
    m_current = false;
    m_cancel = false;
    const quint64 generation = ++m_generation;
    auto reader = std::make_shared<MapIndexReader>(m_genPath, m_wptPath);
    reader->setGrid(m_grid);
    reader->withSearch = withSearch;
    const std::shared_ptr<const MapIndex> previous = update ? m_index : nullptr;
    m_thread = QThread::create([this, reader, generation, previous, changes] {
        std::shared_ptr<const MapIndex> index =
            previous ? reader->updatedIndex(*previous, changes, &m_cancel)
                     : reader->readIndex(&m_cancel);
        if (index == nullptr)
            return;
        const QStringList errors = reader->errors();
        // Back on the loader's thread; the loader waits for this thread
        // before it is destroyed, so it is alive when the call is queued.
        QMetaObject::invokeMethod(
            this,
            [this, index, errors, generation] {
                if (generation != m_generation)
                    return; // a later read replaces this one
                for (const QString &error : errors)
                    qDebug() << "Index: table not read:" << error;
                if (m_thread != nullptr) {
                    // The thread ends on its own (it may have to wait for
                    // the processor): reaped when it has, not waited for.
                    QThread *ending = m_thread;
                    m_thread = nullptr;
                    m_ending.append(ending);
                    connect(ending, &QThread::finished, this, [this, ending] { reap(ending); });
                    if (ending->isFinished())
                        reap(ending);
                }
                m_index = freedInBackground(index);
                m_current = true;
                emit loaded();
            },
            Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
}

void IndexLoader::cancel()
{
    if (m_thread == nullptr)
        return;
    m_cancel = true;
    m_cancelled = true;
    // A read that ends before it sees the cancel is not taken either.
    ++m_generation;
}

void IndexLoader::reap(QThread *thread)
{
    if (!m_ending.removeOne(thread))
        return; // already reaped
    thread->wait();
    delete thread;
}

void IndexLoader::stop()
{
    while (!m_ending.isEmpty())
        reap(m_ending.first());
    if (m_thread == nullptr)
        return;
    m_cancel = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_cancelled = false;
    // A read that ended before the cancel may still be on its way: it is
    // not taken.
    ++m_generation;
}
