// The raw point list import of tab "Import", the Wend2 waypoint file
// conversion, and the frame every file converter runs in.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "ceditglobalvar.h"
#include "converters.h"

#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringListModel>

using namespace Converters;

void MainWindow::runConverter(const ConverterFrame::Params &params,
                              const ConverterFrame::LineFunction &convert)
{
    if (exportModel->rowCount() > 0) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, params.questionTitle, tr("Voulez vous effacer les données existantes ?"),
            QMessageBox::Ok | QMessageBox::No);
        if (answer == QMessageBox::Ok)
            exportModel->setStringList(QStringList());
    }

    const QString fileName =
        QFileDialog::getOpenFileName(this, params.dialogTitle, QString(), params.filter);
    if (fileName.isEmpty())
        return;

    ConverterFrame::Outcome outcome;
    if (!ConverterFrame::convertFile(fileName, params, convert, &outcome))
        return;
    ConverterFrame::logProblems(params, outcome.problems);
    appendExportLines(outcome.lines);
    // The lines that were not converted are named, with the reason.
    if (!outcome.problems.isEmpty())
        QMessageBox::warning(this, params.questionTitle,
                             ConverterFrame::problemSummary(outcome.problems));
}

void MainWindow::on_btnImportRawData_clicked()
{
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

    CoordModel model = CoordModel::Model1;
    if (ui->btnModele2->isChecked())
        model = CoordModel::Model2;
    else if (ui->btnModele3->isChecked())
        model = CoordModel::Model3;

    const RawImport result = convertRawList(ui->textEdit->toPlainText(), type, model,
                                            ui->cbCtry->currentText(), *globalVar);
    for (const QString &error : result.errors)
        qCritical().noquote() << error;
    // Each box is filled in one step: appending paragraph by paragraph
    // lays the text out again every time.
    ui->errorMsg->setPlainText(result.errors.join(QLatin1String("\n\n")));

    ui->textEdit_2->setPlainText(result.lines.join(QLatin1Char('\n')));
    // The result replaces what the export list held, without a question.
    exportModel->setStringList(QStringList());
    appendExportLines(result.lines);
}

void MainWindow::on_btnCSVWend_clicked()
{
    ConverterFrame::Params params;
    params.name = QStringLiteral("Wend2");
    params.questionTitle = tr("Import de données CSV");
    params.dialogTitle = tr("Charger un fichier de données CSV");
    params.filter = tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)");
    params.headerLines = wend2HeaderLines;
    params.separator = QLatin1Char(';');
    const CGlobalVar &gv = *globalVar;
    runConverter(params, [&gv](const QStringList &fields) { return wend2Line(fields, gv); });
}
