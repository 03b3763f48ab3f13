// The export list workbench of the "Modifications" tab: lines made from the
// field table and the search result, editing of the list, saving and loading
// export files, and executing the list against the GEN and WPT databases.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "ceditglobalvar.h"
#include "exportlist.h"
#include "tarselschema.h"

#include <QDate>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QStringListModel>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// Column of the field table that holds the values.
constexpr int valueColumn = 3;

// Filter of the export file dialogs.
QString exportFileFilter()
{
    return MainWindow::tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)");
}

} // namespace

void MainWindow::appendExportLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    // One model reset for the whole batch: inserting row by row costs a view
    // update per line, which a list of a hundred thousand lines cannot afford.
    QStringList all = exportModel->stringList();
    all += lines;
    exportModel->setStringList(all);
}

void MainWindow::on_btnCSVAdd_clicked()
{
    QStringList values;
    bool hasValueCell = false;
    const int rows = ui->tableEdit->rowCount();
    values.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem *item = ui->tableEdit->item(row, valueColumn);
        hasValueCell = hasValueCell || item != nullptr;
        values.append(item ? item->text() : QString());
    }
    // An empty form (at start, after "Nettoyer") holds no record to add.
    if (!hasValueCell)
        return;
    appendExportLines({ExportList::fieldTableLine(ui->lblBaseName->text(), values)});
}

void MainWindow::on_btnCSVAddSelected_clicked()
{
    QItemSelectionModel *selection = ui->tableList->selectionModel();
    if (!resultModel || !selection)
        return;
    QStringList lines;
    const QModelIndexList rows = selection->selectedRows();
    lines.reserve(rows.size());
    for (const QModelIndex &index : rows)
        lines.append(ExportList::resultRowLine(tableIndex, resultModel, index.row()));
    appendExportLines(lines);
}

void MainWindow::CSVDelAll()
{
    QItemSelectionModel *selection = ui->tableList->selectionModel();
    if (!resultModel || !selection)
        return;
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return;
    const QString key =
        resultModel->index(rows.first().row(), ExportList::keyColumn(tableIndex)).data().toString();
    const QString line = ExportList::deleteLine(tableIndex, key);
    if (!line.isEmpty())
        appendExportLines({line});
}

void MainWindow::on_btnCSVDelSelected_clicked()
{
    CSVDelAll();
}

void MainWindow::on_CSVText_doubleClicked(const QModelIndex &index)
{
    const QString line = index.data().toString();

    const int found = ExportList::tableIndexOfLine(line);
    if (const DescriptorList *list = TarselSchema::descriptorsForIndex(found))
        fillFieldTable(list->fields, list->count);

    tableIndex = found;
    ui->cbTable->setCurrentIndex(found); // runs the search when the table changes

    // Field i + 1 of the line goes into row i; fields beyond the form's rows
    // have no row to go to.
    const QStringList values = ExportList::fieldTableValues(line);
    if (ui->tableEdit->columnCount() > valueColumn) {
        const int count = std::min<int>(values.size(), ui->tableEdit->rowCount());
        for (int row = 0; row < count; ++row)
            ui->tableEdit->setItem(row, valueColumn, new QTableWidgetItem(values.at(row)));
    }

    // A line of no known table leaves no table for the form: say so rather
    // than keep the name of the record shown before.
    ui->lblBaseName->setText(found >= 0 ? ExportList::tableCode(found) : tr("Base non définie"));
}

void MainWindow::on_btnClearLines_clicked()
{
    const QModelIndexList selected = ui->CSVText->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    QVector<bool> removed(exportModel->rowCount(), false);
    for (const QModelIndex &index : selected)
        removed[index.row()] = true;
    const QStringList lines = exportModel->stringList();
    QStringList kept;
    kept.reserve(lines.size() - selected.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (!removed.at(i))
            kept.append(lines.at(i));
    }
    exportModel->setStringList(kept);
}

void MainWindow::on_btnClearAll_clicked()
{
    exportModel->setStringList(QStringList());
}

void MainWindow::on_btnCleanBoth_clicked()
{
    // clear() drops every cell and the column titles; rows and columns stay.
    ui->tableEdit->clear();
    exportModel->setStringList(QStringList());
    ui->lblBaseName->setText(tr("Base non définie"));
}

void MainWindow::on_btnCSVSave_clicked()
{
    const QString proposed =
        ExportList::proposedSaveName(globalVar->dirWork.path(), QDate::currentDate());
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Enregistrer les données CSV sous"), proposed, exportFileFilter());
    // A cancelled dialog or a file that cannot be written ends here, silently.
    ExportList::saveLines(fileName, exportModel->stringList());
}

void MainWindow::on_btnCSVLoad_clicked()
{
    if (exportModel->rowCount() > 0) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Import de données CSV"), tr("Voulez vous effacer les données existantes ?"),
            QMessageBox::Ok | QMessageBox::No);
        if (answer == QMessageBox::Ok)
            exportModel->setStringList(QStringList());
    }
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Charger un fichier de données CSV"), QString(), exportFileFilter());
    QStringList lines;
    if (!ExportList::loadLines(fileName, &lines))
        return;
    appendExportLines(lines);
}

void MainWindow::on_btnCSVExecute_clicked()
{
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("Tarsel Editor"),
        tr("Attention vous allez modifier les bases de données.\nCes modifications sont "
           "irréversibles.\nVoulez vous continuer ?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    executeLines(exportModel->stringList());
}

void MainWindow::executeLines(const QStringList &lines)
{
    ApplyFlow::ExportListHooks hooks;
    hooks.confirmTableDelete = [this](const QString &table) {
        return QMessageBox::warning(this, tr("Attention"),
                                    tr("Vous allez effacer la totalité des données de la table "
                                       "%1.\nVoulez vous continuer ?")
                                        .arg(table),
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    // Lines skipped without touching anything are reported once, at the
    // end, before the summary.
    hooks.report = [this](const QStringList &problems, const QString &summary, bool reachedEnd) {
        if (problems.isEmpty()) {
            const QString head = reachedEnd
                                     ? tr("Exécution de la liste terminée") + QStringLiteral("\n\n")
                                     : QString();
            QMessageBox::information(this, tr("Tarsel Editor"), head + summary);
            return;
        }
        constexpr int shown = 20;
        QString text = tr("Certaines lignes n'ont pas été exécutées :\n\n%1")
                           .arg(problems.mid(0, shown).join(QLatin1Char('\n')));
        if (problems.size() > shown)
            text += QLatin1Char('\n') + tr("... et %1 autres lignes.").arg(problems.size() - shown);
        QMessageBox::warning(this, tr("Tarsel Editor"), text + QStringLiteral("\n\n") + summary,
                             QMessageBox::Ok);
    };
    applyFlow->applyExportList(lines, hooks);
}

void MainWindow::on_btnExtractAirportToCSV_clicked()
{
    exportModel->setStringList(QStringList());

    if (ui->tableList->selectionModel() &&
        ui->tableList->selectionModel()->selectedRows().size() >= 2) {
        QMessageBox::warning(this, tr("Tarsel Editor"),
                             tr("Il ne peut y avoir plus d'un aéroport sélectionné.\nVous devez "
                                "saisir un code OACI complet.\nVérifier que le code OACI comporte "
                                "bien 4 caractères"),
                             QMessageBox::Ok);
        return;
    }

    const bool withDeletes =
        QMessageBox::question(this, tr("Suppresion des données"),
                              tr("Voulez vous supprimer les données existantes (conseillé) ?\n"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;

    for (int table : {TarselSchema::APT, TarselSchema::COM, TarselSchema::RWY, TarselSchema::ILS}) {
        ui->cbTable->setCurrentIndex(table); // searches again when the table changes
        // Every row of the result, not only those the view has fetched so far.
        if (resultModel) {
            while (resultModel->canFetchMore())
                resultModel->fetchMore();
        }
        ui->tableList->selectAll();
        if (withDeletes)
            CSVDelAll();
        on_btnCSVAddSelected_clicked();
    }
}
