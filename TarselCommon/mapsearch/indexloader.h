#ifndef INDEXLOADER_H
#define INDEXLOADER_H

// One background read of the GEN and WPT databases for everything that
// keeps their records in memory: the map's records and the search's rows
// (MapIndexReader with its search). The map and the search share the index
// it publishes; after the databases change it reads them again, or, after
// a run whose changes it was told (noteRun), only the rows the run wrote.

#include "mapdata.h"

namespace Geo {
class TileGrid;
}

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
struct ExchangeRunSummary;

class IndexLoader : public QObject
{
    Q_OBJECT
public:
    explicit IndexLoader(QObject *parent = nullptr);
    // Stops a read in progress.
    ~IndexLoader() override;

    void setDatabases(const QString &genPath, const QString &wptPath);
    // The simulator's tile grid, for the runways (MapIndexReader::setGrid).
    void setGrid(const Geo::TileGrid *grid) { m_grid = grid; }
    // Whether the read also keeps the search's rows (a map of its own does
    // without them).
    bool withSearch = true;

    // Starts reading (a read in progress starts again). Until the new index
    // is published, index() keeps the last one, which is no longer current.
    // After noteRun(), with a current index, only the rows the runs changed
    // are read again, and a run that changed none of the tables reads
    // nothing (the index stays current).
    void readInBackground();
    // The changes of a run that wrote the databases, for the next readInBackground().
    void noteRun(const ExchangeRunSummary &summary);
    // Cancels a read in progress and waits for its thread: nothing of this
    // loader holds a database file afterwards.
    void stop();
    // Cancels a read in progress without waiting for it: it lets go of its
    // files within a few hundred rows (a writer's busy timeout covers that),
    // and what it read is not taken. Its thread is reaped by the next
    // readInBackground() or stop().
    void cancel();

    // A read is going on (one cancelled is not).
    bool isLoading() const { return m_thread != nullptr && !m_cancelled; }
    // The last index read, or null.
    std::shared_ptr<const MapIndex> index() const { return m_index; }
    // Whether index() was read after the last change announced by readInBackground().
    bool isCurrent() const { return m_index != nullptr && m_current; }

signals:
    // A new index was read: index() gives it (on the loader's thread).
    void loaded();

private:
    QString m_genPath;
    QString m_wptPath;
    const Geo::TileGrid *m_grid = nullptr;
    QThread *m_thread = nullptr;
    std::atomic_bool m_cancel{false};
    bool m_cancelled = false;  // m_thread was cancelled, not yet reaped
    QList<QThread *> m_ending; // threads whose read was published, ending
    void reap(QThread *thread);
    quint64 m_generation = 0;
    std::shared_ptr<const MapIndex> m_index;
    bool m_current = false;
    bool m_runsNoted = false;
    QHash<int, MapTableChanges> m_changes; // of the runs noted since the last load
};

#endif // INDEXLOADER_H
