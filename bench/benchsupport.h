#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// Helpers shared by the benchmark programs.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

// Clicks OK on every message box that shows up (polling every millisecond)
// and notes when the first one appeared after restart(): a box that ends a
// long operation tells when that operation finished.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (m_shownAt < 0)
                m_shownAt = m_clock.nsecsElapsed();
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
        });
        m_timer.start(1);
    }
    void restart()
    {
        m_shownAt = -1;
        m_clock.start();
    }
    double shownAfterMs() const { return m_shownAt / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1;
};

#endif // BENCHSUPPORT_H
