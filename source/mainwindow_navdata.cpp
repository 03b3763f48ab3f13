// The Import tab's "Données X-Plane / FlightGear…": the conversion's choices
// in a NavDataDialog, the conversion on the apply flow's worker with its
// progress panel and Cancel, the exchange file written into the work
// directory, then the usual preview, backup and apply of that file.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backgroundjob.h"
#include "ceditglobalvar.h"
#include "jobprogresspanel.h"
#include "mapview.h"
#include "navdata.h"
#include "navdatadialog.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <memory>

namespace {

// What the worker hands back: the summary and the first refused rows.
struct NavDataOutcome
{
    // The worker fills this while the job runs, and the finished handler reads it afterwards. Both
    // hold it through one shared pointer.
    NavData::Summary summary;
    QStringList refusals;
};

// Bounds the text of the message box, not the count: with 120 refused rows, 50 are listed and a
// last line "…" stands for the other 70, because Summary::refused is compared with the size of the
// list.
constexpr int refusalsShown = 50;

// Passes the converter's callbacks on to the running job. It holds references only, so it must not
// outlive the job's context or the outcome.
class JobObserver : public NavData::Observer
{
public:
    JobObserver(JobContext &context, NavDataOutcome &outcome)
        : m_context(context), m_outcome(outcome)
    {
    }
    void progress(qint64 done, qint64 total) override { m_context.progress(done, total); }
    bool isCancelled() const override { return m_context.isCancelled(); }
    void refused(const QString &file, qint64 line, const QString &reason) override
    {
        if (m_outcome.refusals.size() < refusalsShown)
            m_outcome.refusals << MainWindow::tr("%1, ligne %2 : %3")
                                      .arg(QDir::toNativeSeparators(file))
                                      .arg(line)
                                      .arg(reason);
    }

private:
    JobContext &m_context;
    NavDataOutcome &m_outcome;
};

} // namespace

// The path is the same for each conversion, so a new one writes where the previous one did.
QString MainWindow::navDataFile() const
{
    return QDir(globalVar->dirWork).absoluteFilePath(QStringLiteral("navdata.CSV"));
}

void MainWindow::setupNavData()
{
    auto *button = new QPushButton(tr("Données X-Plane / FlightGear…"), ui->btnImportRawData->parentWidget());
    // convertNavData() finds the button again by this name; the two strings must stay equal.
    button->setObjectName(QStringLiteral("btnNavData"));
    button->setToolTip(tr("Convertit apt.dat, nav.dat, fix.dat et awy.dat en fichier d'échange, "
                          "puis en montre l'aperçu avant de l'appliquer"));
    // Places the button just after the raw import one. Were that button not directly in this
    // layout, indexOf() would give -1 and the new one would go to the top.
    ui->verticalLayout_9->insertWidget(ui->verticalLayout_9->indexOf(ui->btnImportRawData) + 1,
                                       button);
    connect(button, &QPushButton::clicked, this, &MainWindow::convertNavData);
}

void MainWindow::convertNavData()
{
    // The conversion is started on the flow's runner directly, so both the flow and the runner
    // have to be free.
    if (applyFlow->isBusy() || applyFlow->runner()->isRunning())
        return;
    NavDataDialog::MapArea mapArea;
    if (mapView) {
        // The callback's order is south, west, north, east, while bounds() takes south, north,
        // west, east; hence the crossed arguments.
        mapArea = [this](double *s, double *w, double *n, double *e) {
            mapView->viewport().bounds(s, n, w, e);
            return true;
        };
    }
    NavDataDialog dialog(mapArea, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const NavData::Options options = dialog.options();
    const QString file = navDataFile();
    // Shared because this function returns while the worker is still writing; the job and the
    // handler below each keep a copy.
    auto outcome = std::make_shared<NavDataOutcome>();
    BackgroundRunner *runner = applyFlow->runner();
    auto *button = findChild<QPushButton *>(QStringLiteral("btnNavData"));
    // Options and path are captured by value, as the dialog and the locals are gone before the job
    // ends. The observer lives on the worker's stack for just the length of the conversion.
    const bool started = runner->start([options, file, outcome](JobContext &context) {
        JobObserver observer(context, *outcome);
        outcome->summary = NavData::convert(options, file, &observer);
    });
    // Other events were handled while the dialog was open, so the start can be refused despite the
    // test at the top.
    if (!started)
        return;
    applyFlow->panel()->follow(runner, {button, ui->btnUpdate, ui->btnCSVExecute});
    // The runner serves other jobs too, so the handler must cut its own connection on its first
    // call; otherwise the next job's end would apply this file again. The handle is shared because
    // the lambda is copied before connect() returns the value to store in it.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(runner, &BackgroundRunner::finished, this, [=](bool) {
        disconnect(*connection);
        const NavData::Summary &s = outcome->summary;
        // Tested before ok, so that a conversion the user stopped gets a status message and not
        // the failure warning.
        if (s.cancelled) {
            statusBar()->showMessage(tr("Conversion annulée."), 5000);
            return;
        }
        if (!s.ok) {
            QMessageBox::warning(this, tr("Tarsel Editor"),
                                 tr("La conversion n'a pas abouti : %1").arg(s.error));
            return;
        }
        const QStringList lines = NavData::summaryLines(s);
        statusBar()->showMessage(lines.join(QLatin1String(" ; ")), 10000);
        // Refused rows do not stop the flow: the box waits to be closed, then the file goes on to
        // applyFiles() with the rows that were accepted.
        if (s.refused > 0) {
            QString text = tr("Fichier écrit : %1\n\n%2")
                               .arg(QDir::toNativeSeparators(file), lines.join(QLatin1Char('\n')));
            text += QLatin1String("\n\n") + outcome->refusals.join(QLatin1Char('\n'));
            if (s.refused > outcome->refusals.size())
                text += QLatin1Char('\n') + QString(QChar(0x2026));
            QMessageBox::warning(this, tr("Tarsel Editor"), text);
        }
        applyFlow->applyFiles({file});
    });
}
