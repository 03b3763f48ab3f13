#include "indexloader.h"

#include <QDebug>
#include <QThread>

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

void IndexLoader::load()
{
    stop();
    m_current = false;
    m_cancel = false;
    const quint64 generation = ++m_generation;
    auto reader = std::make_shared<MapIndexReader>(m_genPath, m_wptPath);
    reader->setGrid(m_grid);
    reader->withSearch = withSearch;
    m_thread = QThread::create([this, reader, generation] {
        std::shared_ptr<const MapIndex> index = reader->read(&m_cancel);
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
                    m_thread->wait();
                    delete m_thread;
                    m_thread = nullptr;
                }
                m_index = index;
                m_current = true;
                emit loaded();
            },
            Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
}

void IndexLoader::stop()
{
    if (m_thread == nullptr)
        return;
    m_cancel = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // A read that ended before the cancel may still be on its way: it is
    // not taken.
    ++m_generation;
}
