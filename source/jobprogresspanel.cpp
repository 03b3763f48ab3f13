#include "jobprogresspanel.h"

#include "backgroundjob.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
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

QStringList ProgressStatusLabel::shownLines() const
{
    return linesFor(contentsRect().width());
}

QStringList ProgressStatusLabel::linesFor(int width) const
{
    const QFontMetrics metrics(font());
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= width)
        return {whole};
    // Two lines, broken after the last separator that lets the first fit;
    // the second is cut with "…" if it still does not fit.
    static const QString separator = QStringLiteral(" - ");
    int cut = whole.lastIndexOf(separator);
    while (cut > 0 && metrics.horizontalAdvance(whole.left(cut)) > width)
        cut = whole.lastIndexOf(separator, cut - 1);
    if (cut <= 0)
        return {metrics.elidedText(whole, Qt::ElideRight, width)};
    return {whole.left(cut),
            metrics.elidedText(whole.mid(cut + separator.size()), Qt::ElideRight, width)};
}

QSize ProgressStatusLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int lines = int(linesFor(contentsRect().width()).size());
    return QSize(metrics.horizontalAdvance(text()) + 4, lines * metrics.lineSpacing() + 2);
}

QSize ProgressStatusLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 4, sizeHint().height());
}

void ProgressStatusLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    const int lines = int(shownLines().size());
    if (lines != m_lines) {
        m_lines = lines;
        updateGeometry();
    }
}

void ProgressStatusLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics(font());
    QRect line = contentsRect();
    line.setHeight(metrics.lineSpacing());
    for (const QString &text : shownLines()) {
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
        line.translate(0, metrics.lineSpacing());
    }
}

JobProgressPanel::JobProgressPanel(QWidget *parent)
    : QWidget(parent), m_bar(new QProgressBar(this)), m_status(new ProgressStatusLabel(this)),
      m_cancel(new QPushButton(tr("Annuler"), this))
{
    m_bar->setObjectName(QStringLiteral("progressJob"));
    m_status->setObjectName(QStringLiteral("lblJobStatus"));
    m_cancel->setObjectName(QStringLiteral("btnJobCancel"));
    // Two rows: the bar with Cancel, and below them the lines done, the
    // rate and the time left, with the panel's whole width (on two lines
    // when one is too short). On a window too narrow even for that the text
    // is cut (whole in its tool tip); Cancel always stays in view.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *row = new QHBoxLayout;
    m_bar->setMinimumWidth(48);
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_status);
    connect(m_cancel, &QPushButton::clicked, this, &JobProgressPanel::cancel);
    hide();
}

QString JobProgressPanel::statusText(qint64 done, qint64 total, qint64 elapsedMs,
                                     const QLocale &locale)
{
    // Before the lines are counted (the file being read, a question
    // waiting) there is nothing to count yet.
    if (total <= 0)
        return tr("Préparation…");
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
    connect(runner, &BackgroundRunner::finished, this, &JobProgressPanel::release);
    show();
}

void JobProgressPanel::showProgress(qint64 done, qint64 total)
{
    // Without a total the bar moves to and fro rather than show 100 %.
    m_bar->setMaximum(total > 0 ? barUnits(total, total) : 0);
    m_bar->setValue(total > 0 ? barUnits(done, total) : 0);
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

void JobProgressPanel::release()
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
