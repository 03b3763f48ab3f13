/*
 * Drives the imports from the user's choices to the export list or to an exchange file. The Wend2
 * and DAFIF slots build a parameter set and a line function, and runConverter takes both through
 * question, file dialog, conversion and list update before it returns. The raw import takes its
 * text from the window instead and needs a country before it converts. The navdata conversion runs
 * on the apply flow's worker: its outcome is filled there and read once the runner reports the
 * end, after which the written file goes to the apply flow.
 */
#include "converterscontroller.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backgroundjob.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "converters.h"
#include "dafif.h"
#include "editorsettings.h"
#include "exportlistcontroller.h"
#include "jobprogresspanel.h"
#include "mapview.h"
#include "navdata.h"
#include "navdatadialog.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>

#include <memory>

using namespace Converters;

namespace {

// Gathers what the DAFIF converters have in common, so that they differ in their names, titles and
// line function alone. A change here reaches all seven of them.
ConverterFrame::Params dafifParams(const QString &name, const QString &questionTitle,
                                   const QString &dialogTitle)
{
    ConverterFrame::Params p;
    p.name = name;
    p.questionTitle = questionTitle;
    p.dialogTitle = dialogTitle;
    p.filter = ConvertersController::tr("Fichier TXT - (*.txt);;Tous (*.*)");
    p.headerLines = 1; // the DAFIF column header
    p.separator = QLatin1Char('\t');
    return p;
}

// The airport, runway and ATS route files all give the same key line.
ConverterFrame::LineFunction keyLineFunction()
{
    // Captures nothing and keeps nothing between lines, so the same function can serve several
    // file kinds and can outlive this call.
    return [](const QStringList &fields) {
        return ConverterFrame::LineResult::from(Dafif::convertKeyLine(fields));
    };
}

// What the worker hands back: the summary and the first refused rows.
struct NavDataOutcome
{
    // Written on the worker while the job runs and read by the finished handler afterwards.
    // Nothing locks it, so the window must not look at it before the job has ended.
    NavData::Summary summary;
    QStringList refusals;
};

// Bounds the list of reasons, and with it the message box, when a file has thousands of bad rows.
// The total still comes from the summary's own count.
constexpr int refusalsShown = 50;

// Links the conversion to the job: progress and the cancel question pass straight through to the
// context, while refused rows are kept as text in the outcome. It lives inside the worker's
// function and holds references, so it must not be kept after that function returns.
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
        // Rows beyond the limit are dropped silently here; the finished handler detects them by
        // comparing the summary's count with the size of this list.
        if (m_outcome.refusals.size() < refusalsShown)
            m_outcome.refusals << ConvertersController::tr("%1, ligne %2 : %3")
                                      .arg(QDir::toNativeSeparators(file))
                                      .arg(line)
                                      .arg(reason);
    }

private:
    JobContext &m_context;
    NavDataOutcome &m_outcome;
};

} // namespace

// The window becomes the QObject parent; the other pointers are kept without being owned and must
// stay valid as long as this object. The map may be null, which convertNavData tests before using
// it.
ConvertersController::ConvertersController(QMainWindow *window, Ui::MainWindow *ui,
                                           CEditGlobalVar *globalVar,
                                           QSqlQueryModel *countryModel,
                                           ExportListController *exportList,
                                           ApplyFlow *applyFlow, MapView *map)
    : QObject(window), window(window), ui(ui), globalVar(globalVar), countryModel(countryModel),
      exportList(exportList), applyFlow(applyFlow), mapView(map)
{
    navDataButton = new QPushButton(tr("Données X-Plane / FlightGear…"),
                                    ui->btnImportRawData->parentWidget());
    navDataButton->setObjectName(QStringLiteral("btnNavData"));
    navDataButton->setToolTip(
        tr("Convertit apt.dat, nav.dat, fix.dat et awy.dat en fichier d'échange, "
           "puis en montre l'aperçu avant de l'appliquer"));
    // Places the button just after the raw import one. Were that button not in this layout,
    // indexOf would give -1 and the new button would land at position 0, the top.
    ui->verticalLayout_9->insertWidget(ui->verticalLayout_9->indexOf(ui->btnImportRawData) + 1,
                                       navDataButton);
    connect(navDataButton, &QPushButton::clicked, this, &ConvertersController::convertNavData);
}

// ---- The converter frame, the raw list and Wend2 ----------------------------

void ConvertersController::runConverter(const ConverterFrame::Params &params,
                              const ConverterFrame::LineFunction &convert)
{
    // Asked before the file, applied to what the file gives: a cancelled
    // dialog or a file that gives no line leaves the list as it was.
    const ExportListController::ListChoice choice = exportList->askListChoice(params.questionTitle);
    if (choice == ExportListController::ListChoice::Cancel)
        return;

    const QString fileName = QFileDialog::getOpenFileName(window, params.dialogTitle,
                                                          globalVar->dirWork.path(), params.filter);
    if (fileName.isEmpty())
        return;

    // Filled before the list is touched, so a conversion that returns false ends here with the
    // list unchanged.
    ConverterFrame::Outcome outcome;
    if (!ConverterFrame::convertFile(fileName, params, convert, &outcome))
        return;
    ConverterFrame::logProblems(params, outcome.problems);
    exportList->putExportLines(choice, outcome.lines);
    // The lines that were not converted are named, with the reason.
    if (!outcome.problems.isEmpty())
        QMessageBox::warning(window, params.questionTitle,
                             ConverterFrame::problemSummary(outcome.problems));
}

void ConvertersController::importRawData()
{
    // High is the type when none of the buttons tested below is checked, so its own button needs
    // no test.
    RawDataType type = RawDataType::WptHigh;
    if (ui->btnComType->isChecked())
        type = RawDataType::Com;
    else if (ui->btnIlsType->isChecked())
        type = RawDataType::Ils;
    else if (ui->btnNavType->isChecked())
        type = RawDataType::Nav;
    else if (ui->btnWptLow->isChecked())
        type = RawDataType::WptLow;
    else if (ui->rbWptBoth->isChecked())
        type = RawDataType::WptBoth;
    else if (ui->rbWptTerm->isChecked())
        type = RawDataType::WptTerminal;

    // Model1 is likewise what remains when neither of the other two models is checked.
    CoordModel model = CoordModel::Model1;
    if (ui->btnModele2->isChecked())
        model = CoordModel::Model2;
    else if (ui->btnModele3->isChecked())
        model = CoordModel::Model3;

    ui->errorMsg->clear();
    // What this importer reads, said whenever it produces nothing; the
    // export list is then left as it was.
    const QString reads =
        tr("Cet import lit les points WPT (High, Low, Both, Terminal) dans les trois types de "
           "coordonnées, et les navaids NAV dans le type 443630.1N - 0030944.7E seulement, leurs "
           "champs séparés par des tabulations. Les listes COM et ILS ne sont pas converties.");
    // Mirrors the cases in which convertRawList returns an empty result without an error: COM,
    // ILS, and NAV outside Model2. Testing them first explains the refusal and spares the user the
    // country question. The two must change together when a type or model becomes convertible.
    const bool converts = type != RawDataType::Com && type != RawDataType::Ils &&
                          (type != RawDataType::Nav || model == CoordModel::Model2);
    if (!converts) {
        ui->errorMsg->append(tr("Rien n'a été converti : ce type de données ou de coordonnées "
                                "n'est pas lu.") +
                             QLatin1Char(' ') + reads);
        return;
    }

    const QString country = importCountry();
    if (country.isEmpty())
        return;

    // A non-blank line gives either one result or one error. With type High and country FR, "TULNI
    // 50 33 27 N - 003 16 56 E" gives the key TULNIFR, usage 1, latitude 182007.00 (50*3600 +
    // 33*60 + 27) and longitude 11816.00 (3*3600 + 16*60 + 56).
    const RawImport result =
        convertRawList(ui->textEdit->toPlainText(), type, model, country, *globalVar);
    for (const QString &error : result.errors)
        qCritical().noquote() << error;
    // Each box is filled in one step: appending paragraph by paragraph
    // lays the text out again every time.
    ui->errorMsg->setPlainText(result.errors.join(QLatin1String("\n\n")));

    // The result box is replaced even when there are no lines, so results of an earlier import
    // don't remain beside the new errors.
    ui->textEdit_2->setPlainText(result.lines.join(QLatin1Char('\n')));
    if (result.lines.isEmpty()) {
        // Appended after the errors set above, which stay visible. A text of blank lines has no
        // errors, and this message is then the sole explanation.
        ui->errorMsg->append(tr("Aucune ligne n'a été produite ; la liste d'export n'a pas été "
                                "modifiée.") +
                             QLatin1Char(' ') + reads);
        return;
    }
    // The country is remembered only when addExportLines reports success; otherwise the previous
    // one is kept.
    if (exportList->addExportLines(tr("Import de données"), result.lines))
        globalVar->lastCountry = country;
}

QString ConvertersController::importCountry()
{
    // Trimmed because the code is glued to the point name to form the key: a stray blank would
    // become part of every key, and a box of blanks has to count as empty.
    QString country = ui->cbCtry->currentText().trimmed();
    if (country.isEmpty()) {
        QStringList codes;
        for (int row = 0; row < countryModel->rowCount(); ++row)
            codes.append(countryModel->index(row, 0).data().toString());
        // An empty answer is asked again; only Cancel gives up.
        while (country.isEmpty()) {
            bool ok = false;
            // The list is editable, so a code missing from the country table can be typed, and an
            // empty table still allows an answer. Trimming makes an answer of blanks go round the
            // loop again.
            country = QInputDialog::getItem(window, tr("Pays"),
                                            tr("Code du pays ajouté au nom des points pour former "
                                               "leur clé (par exemple FR) :"),
                                            codes, 0, true, &ok)
                          .trimmed();
            // Tested before the loop condition: a cancelled dialog can still return text, which
            // must not be taken as an answer.
            if (!ok)
                return QString();
        }
    }
    // Puts the answer, or the trimmed form of what was there, back in the box, so that the next
    // import finds it and does not ask again.
    ui->cbCtry->setEditText(country);
    return country;
}

void ConvertersController::convertWend2()
{
    ConverterFrame::Params params;
    params.name = QStringLiteral("Wend2");
    params.questionTitle = tr("Import de données CSV");
    params.dialogTitle = tr("Charger un fichier de données CSV");
    params.filter = CIODataBase::exchangeFileFilter();
    params.headerLines = wend2HeaderLines;
    params.separator = QLatin1Char(';');
    const CGlobalVar &gv = *globalVar;
    // Capturing a reference is enough because runConverter finishes the conversion before it
    // returns. The tile key computed for each line relies on the latitude tables of this object
    // being built already.
    runConverter(params, [&gv](const QStringList &fields) { return wend2Line(fields, gv); });
}

// ---- DAFIF -----------------------------------------------------------------
// The state a conversion keeps from line to line lives in the function, so it
// starts fresh at every click.

void ConvertersController::convertDafifNav()
{
    // Must be captured by reference: the converter updates it from line to line, and a copy inside
    // the function would leave this one unchanged. It outlives the run because runConverter does
    // not return before the file is done.
    Dafif::NavState state;
    const CGlobalVar &gv = *globalVar;
    runConverter(dafifParams(QStringLiteral("DAFIF NAV"), tr("Import de données DAFIF : NAV"),
                             tr("Charger un fichier DAFIF : NAV")),
                 [&](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertNav(fields, state, gv));
                 });
}

void ConvertersController::convertDafifWpt()
{
    const CGlobalVar &gv = *globalVar;
    runConverter(dafifParams(QStringLiteral("DAFIF WPT"), tr("Import de données DAFIF : WPT"),
                             tr("Charger un fichier DAFIF : WPT")),
                 [&](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertWpt(fields, gv));
                 });
}

void ConvertersController::convertDafifIls()
{
    // Carried between lines in the same way as the NAV state. No global object is passed, since
    // this conversion takes just the fields and the state.
    Dafif::IlsState state;
    runConverter(dafifParams(QStringLiteral("DAFIF ILS"), tr("Import de données DAFIF : ILS"),
                             tr("Charger un fichier DAFIF : ILS")),
                 [&](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertIls(fields, state));
                 });
}

void ConvertersController::convertDafifCom()
{
    runConverter(dafifParams(QStringLiteral("DAFIF COM"), tr("Import de données DAFIF : COM"),
                             tr("Charger un fichier DAFIF : COM")),
                 [](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertCom(fields));
                 });
}

// The airport and runway converters show the titles of the navaid converter.
void ConvertersController::convertDafifApt()
{
    runConverter(dafifParams(QStringLiteral("DAFIF Airport"), tr("Import de données DAFIF : NAV"),
                             tr("Charger un fichier DAFIF : NAV")),
                 keyLineFunction());
}

void ConvertersController::convertDafifRwy()
{
    runConverter(dafifParams(QStringLiteral("DAFIF Runway"), tr("Import de données DAFIF : NAV"),
                             tr("Charger un fichier DAFIF : NAV")),
                 keyLineFunction());
}

void ConvertersController::convertDafifAts()
{
    runConverter(dafifParams(QStringLiteral("DAFIF ATS"), tr("Import de données DAFIF : ATS"),
                             tr("Charger un fichier DAFIF : ATS")),
                 keyLineFunction());
}

// ---- X-Plane / FlightGear navdata -------------------------------------------
// The conversion's choices in a NavDataDialog, the conversion on the apply
// flow's worker with its progress panel and Cancel, the exchange file written
// into the work directory, then the usual preview, backup and apply of it.

QString ConvertersController::navDataFile(const NavData::Area &area) const
{
    // The name contains the current time, so two calls can give different paths. Call this once
    // per conversion and pass the result on.
    return QDir(globalVar->dirWork)
        .absoluteFilePath(NavData::outputFileName(area, QDateTime::currentDateTime()));
}

void ConvertersController::convertNavData()
{
    // The runner is shared with the apply flow, so a click during an apply or another job is
    // ignored before the dialog opens.
    if (applyFlow->isBusy() || applyFlow->backgroundRunner()->isRunning())
        return;
    NavDataDialog::MapArea mapArea;
    if (mapView) {
        // The two argument orders differ: this function takes south, west, north, east, while
        // bounds takes south, north, west, east. Passing them straight through would exchange a
        // longitude with a latitude.
        mapArea = [this](double *s, double *w, double *n, double *e) {
            mapView->viewport().bounds(s, n, w, e);
            return true;
        };
    }
    NavDataDialog dialog(mapArea, window);
    EditorSettings settings;
    dialog.setChoices(settings.navDataChoices());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Saved on acceptance, before the job starts, so the choices are kept even if the conversion
    // then fails or is cancelled.
    settings.setNavDataChoices(dialog.choices());
    NavData::Options options = dialog.options();
    // Into the user's own records: the window's installation, read by the
    // worker from its files.
    options.installation = NavData::installationFiles(globalVar->databases);
    // Fixed here so that the worker writes, and the handler later names and applies, the same
    // path.
    const QString file = navDataFile(options.area);
    // Shared because this method returns while the job still runs: the worker and the finished
    // handler each hold a copy, and the last one to go frees it.
    auto outcome = std::make_shared<NavDataOutcome>();
    BackgroundRunner *runner = applyFlow->backgroundRunner();
    // Options and path are captured by value for the same reason; references to these locals would
    // dangle once the method returns. The worker touches no widget and reports through the context
    // and the outcome.
    const bool started = runner->launch([options, file, outcome](JobContext &context) {
        JobObserver observer(context, *outcome);
        outcome->summary = NavData::convert(options, file, &observer);
    });
    if (!started)
        return;
    applyFlow->panel()->follow(runner, {navDataButton, ui->btnUpdate, ui->btnCSVExecute});
    // The handler needs its own connection to undo it, but connect returns that after the lambda
    // has been made. The shared holder is captured first and filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(runner, &BackgroundRunner::finished, this, [=](bool) {
        // The runner outlives this job, so without this a later job's end would run the handler
        // again with the old outcome. It comes first because the message boxes and applyFiles
        // below can let other work start.
        disconnect(*connection);
        const NavData::Summary &s = outcome->summary;
        // Tested before ok, so a cancelled run gets a brief status message and not the failure
        // box.
        if (s.cancelled) {
            window->statusBar()->showMessage(tr("Conversion annulée."), 5000);
            return;
        }
        if (!s.ok) {
            QMessageBox::warning(window, tr("Tarsel Editor"),
                                 tr("La conversion n'a pas abouti : %1").arg(s.error));
            return;
        }
        const QStringList lines = NavData::summaryLines(s);
        window->statusBar()->showMessage(lines.join(QLatin1String(" ; ")), 10000);
        if (s.refused > 0) {
            QString text = tr("Fichier écrit : %1\n\n%2")
                               .arg(QDir::toNativeSeparators(file), lines.join(QLatin1Char('\n')));
            text += QLatin1String("\n\n") + outcome->refusals.join(QLatin1Char('\n'));
            // With 120 refused rows and 50 reasons kept, an ellipsis line closes the list; with 50
            // or fewer of both, it does not appear.
            if (s.refused > outcome->refusals.size())
                text += QLatin1Char('\n') + QString(QChar(0x2026));
            QMessageBox::warning(window, tr("Tarsel Editor"), text);
        }
        // Also reached when rows were refused: the warning is modal, so the preview of the
        // remaining records starts once it is closed. Cancelled and failed runs have returned
        // earlier and never get here.
        applyFlow->applyFiles({file});
    });
}
