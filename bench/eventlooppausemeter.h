#ifndef EVENTLOOPPAUSEMETER_H
#define EVENTLOOPPAUSEMETER_H

// Measures how long the event loop of the thread it lives on stays away: a
// precise timer ticks every few milliseconds and the largest gap between two
// ticks is kept. A gap longer than the interval is time the loop spent in one
// piece of work (or in a nested loop that does not deliver timers).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class EventLoopPauseMeter : public QObject
{
    Q_OBJECT
public:
    explicit EventLoopPauseMeter(int intervalMs = 2, QObject *parent = nullptr);

    // Starts over: the longest pause so far is forgotten.
    void start();
    void stop();
    // The longest gap between two ticks (or from start() to the first tick),
    // in milliseconds.
    double longestPauseMs() const { return m_longestNs / 1e6; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

#endif // EVENTLOOPPAUSEMETER_H
