/*
 * Runs one job on a worker thread and carries progress, cancellation and questions between it and
 * the runner's thread. Progress and cancel travel through atomics that a timer or the job polls,
 * while a question is queued to the runner's thread and the worker sleeps on a condition until it
 * is answered or abandoned. launch() creates the thread, and onThreadFinished() or the destructor
 * waits for it and deletes it.
 */
#include "backgroundjob.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <memory>

void JobContext::progress(qint64 done, qint64 total)
{
    m_runner->m_total.store(total, std::memory_order_relaxed);
    m_runner->m_done.store(done, std::memory_order_relaxed);
}

bool JobContext::isCancelled() const
{
    return m_runner->m_cancelled.load();
}

qint64 JobContext::questionMs() const
{
    return m_runner->questionMs();
}

int JobContext::ask(const std::function<int()> &question, int fallback)
{
    BackgroundRunner *runner = m_runner;
    struct Answer
    {
        bool ready = false;
        int value = 0;
    };
    // Shared with the queued call, which may still be inside its nested event loop when an
    // abandoned worker has already returned.
    auto answer = std::make_shared<Answer>();
    answer->value = fallback;

    QMutexLocker lock(&runner->m_questionMutex);
    if (runner->m_abandoned)
        return fallback;
    // Queued to the runner's (GUI) thread; dropped by Qt if the runner is
    // destroyed first, whose destructor then wakes this thread.
    QMetaObject::invokeMethod(
        runner,
        [runner, answer, question] {
            // The nested loop may delete the runner, so this is checked before its members are
            // touched.
            const QPointer<BackgroundRunner> alive(runner);
            QElapsedTimer asking;
            asking.start();
            const int value = question(); // may run a nested event loop
            if (!alive)
                return;
            runner->m_questionMs += asking.elapsed();
            QMutexLocker answered(&runner->m_questionMutex);
            answer->value = value;
            answer->ready = true;
            runner->m_answered.wakeAll();
        },
        Qt::QueuedConnection);
    // wait() releases the mutex while sleeping, which lets the answer in; the loop absorbs
    // spurious wake-ups.
    while (!answer->ready && !runner->m_abandoned)
        runner->m_answered.wait(&runner->m_questionMutex);
    return answer->value;
}

BackgroundRunner::BackgroundRunner(QObject *parent) : QObject(parent)
{
    m_progressTimer.setInterval(progressInterval);
    connect(&m_progressTimer, &QTimer::timeout, this, &BackgroundRunner::publishProgress);
}

BackgroundRunner::~BackgroundRunner()
{
    if (!m_thread)
        return;
    // The waiting worker must be woken before wait(): this thread blocks there and could no longer
    // run a queued question.
    cancel();
    {
        QMutexLocker lock(&m_questionMutex);
        m_abandoned = true;
        m_answered.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

bool BackgroundRunner::launch(Job job)
{
    if (m_thread)
        return false;
    m_cancelled = false;
    m_done = 0;
    m_total = 0;
    m_questionMs = 0;
    m_publishedDone = m_publishedTotal = -1;
    m_thread = QThread::create([this, job] {
        JobContext context(this);
        job(context);
    });
    connect(m_thread, &QThread::finished, this, &BackgroundRunner::onThreadFinished);
    m_clock.start();
    m_progressTimer.start();
    m_thread->start();
    emit started();
    return true;
}

void BackgroundRunner::cancel()
{
    m_cancelled = true;
}

void BackgroundRunner::publishProgress()
{
    const qint64 done = m_done.load(), total = m_total.load();
    if (done == m_publishedDone && total == m_publishedTotal)
        return;
    m_publishedDone = done;
    m_publishedTotal = total;
    emit progressChanged(done, total);
}

void BackgroundRunner::onThreadFinished()
{
    m_progressTimer.stop();
    m_thread->wait();
    delete m_thread;
    // Cleared before the signals go out, so a slot of finished() can launch the next job.
    m_thread = nullptr;
    publishProgress();
    emit finished(m_cancelled.load());
}
