// The raw point list import of tab "Import", the Wend2 waypoint file
// conversion, and the frame every file converter runs in.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "ceditglobalvar.h"
#include "converters.h"

#include <QDebug>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QStringListModel>

using namespace Converters;

void MainWindow::runConverter(const ConverterFrame::Params &params,
                              const ConverterFrame::LineFunction &convert)
{
    // Asked before the file, applied to what the file gives: a cancelled
    // dialog or a file that gives no line leaves the list as it was.
    const ListChoice choice = askListChoice(params.questionTitle);
    if (choice == ListChoice::Cancel)
        return;

    const QString fileName = QFileDialog::getOpenFileName(this, params.dialogTitle,
                                                          globalVar->dirWork.path(), params.filter);
    if (fileName.isEmpty())
        return;

    ConverterFrame::Outcome outcome;
    if (!ConverterFrame::convertFile(fileName, params, convert, &outcome))
        return;
    ConverterFrame::logProblems(params, outcome.problems);
    putExportLines(choice, outcome.lines);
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

    ui->errorMsg->clear();
    // What this importer reads, said whenever it produces nothing; the
    // export list is then left as it was.
    const QString reads =
        tr("Cet import lit les points WPT (High, Low, Both, Terminal) dans les trois types de "
           "coordonnées, et les navaids NAV dans le type 443630.1N - 0030944.7E seulement, leurs "
           "champs séparés par des tabulations. Les listes COM et ILS ne sont pas converties.");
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

    const RawImport result =
        convertRawList(ui->textEdit->toPlainText(), type, model, country, *globalVar);
    for (const QString &error : result.errors)
        qCritical().noquote() << error;
    // Each box is filled in one step: appending paragraph by paragraph
    // lays the text out again every time.
    ui->errorMsg->setPlainText(result.errors.join(QLatin1String("\n\n")));

    ui->textEdit_2->setPlainText(result.lines.join(QLatin1Char('\n')));
    if (result.lines.isEmpty()) {
        ui->errorMsg->append(tr("Aucune ligne n'a été produite ; la liste d'export n'a pas été "
                                "modifiée.") +
                             QLatin1Char(' ') + reads);
        return;
    }
    if (addExportLines(tr("Import de données"), result.lines))
        globalVar->lastCountry = country;
}

QString MainWindow::importCountry()
{
    QString country = ui->cbCtry->currentText().trimmed();
    if (country.isEmpty()) {
        QStringList codes;
        for (int row = 0; row < countryModel->rowCount(); ++row)
            codes.append(countryModel->index(row, 0).data().toString());
        // An empty answer is asked again; only Cancel gives up.
        while (country.isEmpty()) {
            bool ok = false;
            country = QInputDialog::getItem(this, tr("Pays"),
                                            tr("Code du pays ajouté au nom des points pour former "
                                               "leur clé (par exemple FR) :"),
                                            codes, 0, true, &ok)
                          .trimmed();
            if (!ok)
                return QString();
        }
    }
    ui->cbCtry->setEditText(country);
    return country;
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
