#include "jobprogresspanel.h"

#include "backgroundjob.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include <limits>

namespace {

// "m:ss", or "h:mm:ss" from one hour on.
QString formatDuration(qint64 seconds)
{
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

// A progress bar counts in int; a larger total is scaled down.
int barUnits(qint64 value, qint64 total)
{
    const qint64 max = std::numeric_limits<int>::max();
    return int(total <= max ? value : value * max / total);
}

} // namespace

JobProgressPanel::JobProgressPanel(QWidget *parent)
    : QWidget(parent), m_bar(new QProgressBar(this)), m_status(new QLabel(this)),
      m_cancel(new QPushButton(tr("Annuler"), this))
{
    m_bar->setObjectName(QStringLiteral("progressJob"));
    m_status->setObjectName(QStringLiteral("lblJobStatus"));
    m_cancel->setObjectName(QStringLiteral("btnJobCancel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar->setMinimumWidth(120);
    // The status gives way when the window is narrow, so that Cancel always
    // stays in view; its whole text is also in its tool tip.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status->setMinimumWidth(0);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &JobProgressPanel::cancel);
    hide();
}

QString JobProgressPanel::statusText(qint64 done, qint64 total, qint64 elapsedMs,
                                     const QLocale &locale)
{
    QString text = tr("%1 / %2 lignes").arg(locale.toString(done), locale.toString(total));
    if (done <= 0 || elapsedMs <= 0)
        return text;
    const double rate = done * 1000.0 / elapsedMs;
    text += tr(" - %1 lignes/s").arg(locale.toString(qRound64(rate)));
    if (done < total)
        text += tr(" - reste %1").arg(formatDuration(qint64((total - done) / rate + 0.5)));
    return text;
}

void JobProgressPanel::follow(BackgroundRunner *runner, const QList<QWidget *> &busy)
{
    if (!runner->isRunning())
        return; // already over: nothing to show, nothing to disable
    if (m_runner)
        disconnect(m_runner, nullptr, this, nullptr);
    m_runner = runner;
    for (QWidget *w : busy) {
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            m_disabled.append(w);
        }
    }
    m_cancel->setEnabled(true);
    showProgress(runner->done(), runner->total());
    connect(runner, &BackgroundRunner::progressChanged, this, &JobProgressPanel::showProgress);
    connect(runner, &BackgroundRunner::finished, this, &JobProgressPanel::end);
    show();
}

void JobProgressPanel::showProgress(qint64 done, qint64 total)
{
    m_bar->setMaximum(barUnits(total, total));
    m_bar->setValue(barUnits(done, total));
    const qint64 elapsed = m_runner ? m_runner->elapsedMs() : 0;
    const QString text = statusText(done, total, elapsed, locale());
    m_status->setText(text);
    m_status->setToolTip(text);
}

void JobProgressPanel::cancel()
{
    m_cancel->setEnabled(false);
    if (m_runner)
        m_runner->cancel();
}

void JobProgressPanel::end()
{
    if (m_runner)
        disconnect(m_runner, nullptr, this, nullptr);
    m_runner = nullptr;
    for (const QPointer<QWidget> &w : qAsConst(m_disabled))
        if (w)
            w->setEnabled(true);
    m_disabled.clear();
    hide();
}
