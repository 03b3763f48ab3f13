#ifndef BACKGROUNDJOB_H
#define BACKGROUNDJOB_H

// Long work off the GUI thread. A job is a function run on a worker thread;
// it reports its progress, looks at the cancel request between its steps and
// asks the user its questions through the JobContext it is given. A job that
// uses databases opens its own connections: a Qt SQL connection belongs to
// the thread that made it.

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class BackgroundRunner;
class QThread;

// What a running job sees of its runner. Used on the worker thread only.
class JobContext
{
public:
    // Steps done of the total (lines, rows...); cheap enough for every step.
    void progress(qint64 done, qint64 total);
    // True once Cancel was asked for: the job stops at its next step boundary.
    bool isCancelled() const;
    // Runs `question` on the GUI thread (where it may show a modal box) while
    // the job waits, and returns its answer. Questions keep the order in
    // which the job asks them. Returns `fallback` without asking when the
    // runner is being destroyed.
    int ask(const std::function<int()> &question, int fallback);
    // Time the questions asked so far have waited for an answer, ms.
    qint64 questionMs() const;

private:
    friend class BackgroundRunner;
    explicit JobContext(BackgroundRunner *runner) : m_runner(runner) {}
    BackgroundRunner *m_runner;
};

// Runs one job at a time on a worker thread. Lives on the GUI thread; its
// signals arrive there.
class BackgroundRunner : public QObject
{
    Q_OBJECT
public:
    using Job = std::function<void(JobContext &)>;

    explicit BackgroundRunner(QObject *parent = nullptr);
    // Cancels a running job, answers a pending question with its fallback
    // and waits for the job to end.
    ~BackgroundRunner() override;

    // Starts `job`; false when a job is still running.
    bool launch(Job job);
    bool isRunning() const { return m_thread != nullptr; }
    // Asks the running job to stop at its next step boundary.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    qint64 done() const { return m_done.load(); }
    qint64 total() const { return m_total.load(); }
    // Time since the job started, in milliseconds, without the time its
    // questions waited for the user's answer.
    qint64 elapsedMs() const
    {
        return m_clock.isValid() ? qMax<qint64>(0, m_clock.elapsed() - m_questionMs) : 0;
    }
    // Time the job's questions have waited for an answer, in milliseconds.
    qint64 questionMs() const { return m_questionMs.load(); }

signals:
    void started();
    // At most every progressInterval ms while the job runs, and once at its end.
    void progressChanged(qint64 done, qint64 total);
    // The job has returned; `cancelled` when Cancel was asked for meanwhile.
    void finished(bool cancelled);

public:
    static const int progressInterval = 50;

private:
    friend class JobContext;
    void publishProgress();
    void onThreadFinished();

    QThread *m_thread = nullptr;
    QTimer m_progressTimer;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_questionMs{0};
    qint64 m_publishedDone = -1;
    qint64 m_publishedTotal = -1;

    // Questions: the worker waits on m_answered under m_questionMutex.
    QMutex m_questionMutex;
    QWaitCondition m_answered;
    bool m_abandoned = false;
};

#endif // BACKGROUNDJOB_H
