/*
 * Tracks the largest gap between ticks: start() zeroes clock, last tick and maximum together, so
 * the first gap runs from start() itself.
 */
#include "eventlooppausemeter.h"

EventLoopPauseMeter::EventLoopPauseMeter(int intervalMs, QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &EventLoopPauseMeter::tick);
}

void EventLoopPauseMeter::start()
{
    m_longestNs = 0;
    m_clock.start();
    m_lastNs = 0;
    m_timer.start();
}

void EventLoopPauseMeter::stop()
{
    // After a first stop the timer is inactive, so another adds no gap.
    if (m_timer.isActive())
        tick(); // the gap still open counts too
    m_timer.stop();
}

void EventLoopPauseMeter::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_longestNs = qMax(m_longestNs, now - m_lastNs);
    m_lastNs = now;
}
