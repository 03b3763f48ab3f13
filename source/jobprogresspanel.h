#ifndef JOBPROGRESSPANEL_H
#define JOBPROGRESSPANEL_H

// A non-modal panel that follows a BackgroundRunner: a progress bar with the
// lines done of the total, the rate and the time left, and a Cancel button.
// While the job runs the widgets given to follow() are disabled (the window
// itself stays usable, can be moved and repaints); they are enabled again,
// and the panel hidden, when the job ends.

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class BackgroundRunner;
class QLocale;
class QProgressBar;
class QPushButton;

// The panel's status text: one line while the width allows, else two
// (broken at a " - "), the last one cut with "…" only when even that does
// not fit.
class ProgressStatusLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // The lines as they are drawn at the label's width.
    QStringList shownLines() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;
    int m_lines = 1;
};

class JobProgressPanel : public QWidget
{
    Q_OBJECT
public:
    explicit JobProgressPanel(QWidget *parent = nullptr);

    // Shows the panel for the job `runner` is running and disables `busy`
    // until it ends (nothing when no job runs). Widgets already disabled stay
    // so.
    void follow(BackgroundRunner *runner, const QList<QWidget *> &busy);

    // "12 000 / 200 000 lignes - 15 000 lignes/s - reste 0:13": the rate and
    // the time left once some lines are done and some time has passed.
    static QString statusText(qint64 done, qint64 total, qint64 elapsedMs, const QLocale &locale);

    // Hides the panel and gives the widgets back now that the job's work is
    // over (the job's end does the same): nothing runs while a dialog or a
    // box that follows the job waits for the user.
    void release();

private:
    void showProgress(qint64 done, qint64 total);
    void cancel();

    QProgressBar *m_bar;
    ProgressStatusLabel *m_status;
    QPushButton *m_cancel;
    QPointer<BackgroundRunner> m_runner;
    QList<QPointer<QWidget>> m_disabled;
};

#endif // JOBPROGRESSPANEL_H
