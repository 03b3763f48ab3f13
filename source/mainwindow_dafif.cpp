// The DAFIF converters of the "Import" tab: each slot gives the converter
// frame its titles and the per-line conversion of dafif.h. The state a
// conversion keeps from line to line lives in the slot, so it starts fresh at
// every click.

#include "ceditglobalvar.h"
#include "converterframe.h"
#include "dafif.h"
#include "mainwindow.h"

namespace {

ConverterFrame::Params dafifParams(const QString &name, const QString &questionTitle,
                                   const QString &dialogTitle)
{
    ConverterFrame::Params p;
    p.name = name;
    p.questionTitle = questionTitle;
    p.dialogTitle = dialogTitle;
    p.filter = MainWindow::tr("Fichier TXT - (*.txt);;Tous (*.*)");
    p.headerLines = 1; // the DAFIF column header
    p.separator = QLatin1Char('\t');
    return p;
}

// The airport, runway and ATS route files all give the same key line.
ConverterFrame::LineFunction keyLineFunction()
{
    return [](const QStringList &fields) {
        return ConverterFrame::LineResult::from(Dafif::convertKeyLine(fields));
    };
}

} // namespace

void MainWindow::on_btnDafifNav_clicked()
{
    Dafif::NavState state;
    const CGlobalVar &gv = *globalVar;
    runConverter(dafifParams(QStringLiteral("DAFIF NAV"), tr("Import de données DAFIF : NAV"),
                             tr("Charger un fichier DAFIF : NAV")),
                 [&](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertNav(fields, state, gv));
                 });
}

void MainWindow::on_btnDafifWpt_clicked()
{
    const CGlobalVar &gv = *globalVar;
    runConverter(dafifParams(QStringLiteral("DAFIF WPT"), tr("Import de données DAFIF : WPT"),
                             tr("Charger un fichier DAFIF : WPT")),
                 [&](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertWpt(fields, gv));
                 });
}

void MainWindow::on_btnDafifIls_clicked()
{
    Dafif::IlsState state;
    runConverter(dafifParams(QStringLiteral("DAFIF ILS"), tr("Import de données DAFIF : ILS"),
                             tr("Charger un fichier DAFIF : ILS")),
                 [&](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertIls(fields, state));
                 });
}

void MainWindow::on_btnDafifCom_clicked()
{
    runConverter(dafifParams(QStringLiteral("DAFIF COM"), tr("Import de données DAFIF : COM"),
                             tr("Charger un fichier DAFIF : COM")),
                 [](const QStringList &fields) {
                     return ConverterFrame::LineResult::from(Dafif::convertCom(fields));
                 });
}

// The airport and runway converters show the titles of the navaid converter.
void MainWindow::on_btnDafifApt_clicked()
{
    runConverter(dafifParams(QStringLiteral("DAFIF Airport"), tr("Import de données DAFIF : NAV"),
                             tr("Charger un fichier DAFIF : NAV")),
                 keyLineFunction());
}

void MainWindow::on_btnDafifRwy_clicked()
{
    runConverter(dafifParams(QStringLiteral("DAFIF Runway"), tr("Import de données DAFIF : NAV"),
                             tr("Charger un fichier DAFIF : NAV")),
                 keyLineFunction());
}

void MainWindow::on_btnDafifAts_clicked()
{
    runConverter(dafifParams(QStringLiteral("DAFIF ATS"), tr("Import de données DAFIF : ATS"),
                             tr("Charger un fichier DAFIF : ATS")),
                 keyLineFunction());
}
