#include "exportlistcontroller.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "boxprompts.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "editortables.h"
#include "exportlist.h"
#include "searchcontroller.h"
#include "searchindex.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QStringListModel>
#include <QTableWidgetItem>

namespace {

// Column of the field table that holds the values.
constexpr int valueColumn = 3;

} // namespace

ExportListController::ExportListController(Ui::MainWindow *ui, CEditGlobalVar *globalVar,
                                           QStringListModel *exportModel,
                                           SearchController *search, ApplyFlow *applyFlow,
                                           QWidget *window)
    : QObject(window), ui(ui), globalVar(globalVar), exportModel(exportModel), search(search),
      applyFlow(applyFlow), window(window)
{
    // "Fichier": the list is loaded and saved from the menu as from the buttons.
    connect(ui->actionLoadList, &QAction::triggered, this, &ExportListController::loadList);
    connect(ui->actionSaveList, &QAction::triggered, this, &ExportListController::saveList);
}

ExportListController::ListChoice ExportListController::askListChoice(const QString &title)
{
    if (exportModel->rowCount() == 0)
        return ListChoice::Append;
    QMessageBox box(
        QMessageBox::Question, title,
        tr("La liste d'export contient déjà %n ligne(s).", nullptr, exportModel->rowCount()) +
            QLatin1Char('\n') + tr("Voulez-vous remplacer la liste, ou ajouter à la suite ?"),
        QMessageBox::Ok | QMessageBox::No | QMessageBox::Cancel, window);
    box.button(QMessageBox::Ok)->setText(tr("&Remplacer la liste"));
    box.button(QMessageBox::No)->setText(tr("&Ajouter à la suite"));
    box.button(QMessageBox::Cancel)->setText(tr("A&nnuler"));
    box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return ListChoice::Replace;
    case QMessageBox::No:
        return ListChoice::Append;
    default:
        return ListChoice::Cancel;
    }
}

void ExportListController::putExportLines(ListChoice choice, const QStringList &lines)
{
    // An empty result never empties the list.
    if (lines.isEmpty() || choice == ListChoice::Cancel)
        return;
    if (choice == ListChoice::Replace)
        exportModel->setStringList(lines);
    else
        appendExportLines(lines);
}

bool ExportListController::addExportLines(const QString &title, const QStringList &lines)
{
    if (lines.isEmpty())
        return false;
    const ListChoice choice = askListChoice(title);
    putExportLines(choice, lines);
    return choice != ListChoice::Cancel;
}

bool ExportListController::exportListChanged() const
{
    return exportModel != nullptr && exportModel->stringList() != savedExportLines;
}

bool ExportListController::mayClose()
{
    if (!exportListChanged())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        window, tr("Tarsel Editor"),
        tr("La liste d'export a été modifiée depuis son dernier enregistrement.\n"
           "Voulez-vous l'enregistrer avant de quitter ?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Save) {
        saveList();
        // Not saved (dialog cancelled, file not written): stay open.
        return !exportListChanged();
    }
    return true;
}

bool ExportListController::askToDiscardExportList(const QString &title)
{
    if (exportModel->rowCount() == 0)
        return true;
    return QMessageBox::question(window, title,
                                 tr("Voulez-vous vider la liste d'export ?\nSes %n ligne(s) "
                                    "seront perdues.",
                                    nullptr, exportModel->rowCount()),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void ExportListController::appendExportLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    // One model reset for the whole batch: inserting row by row costs a view
    // update per line, which a list of a hundred thousand lines cannot afford.
    QStringList all = exportModel->stringList();
    all += lines;
    exportModel->setStringList(all);
}

void ExportListController::addFieldRecord()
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
    QString problem;
    const QString line = ExportList::fieldTableLine(ui->lblBaseName->text(), values, &problem);
    if (line.isEmpty())
        return reportUnwritable({problem});
    appendExportLines({line});
}

QStringList ExportListController::selectedResultLines(QStringList *problems) const
{
    SearchResultModel *resultModel = search->result();
    const int tableIndex = search->table();
    QItemSelectionModel *selection = ui->tableList->selectionModel();
    if (!resultModel || !selection)
        return {};
    QStringList lines;
    const QModelIndexList rows = selection->selectedRows();
    lines.reserve(rows.size());
    for (const QModelIndex &index : rows) {
        QString problem;
        const QString line =
            ExportList::resultRowLine(tableIndex, resultModel, index.row(), &problem);
        if (line.isEmpty())
            problems->append(problem);
        else
            lines.append(line);
    }
    return lines;
}

QString ExportListController::selectedDeleteLine(QStringList *problems) const
{
    SearchResultModel *resultModel = search->result();
    const int tableIndex = search->table();
    QItemSelectionModel *selection = ui->tableList->selectionModel();
    if (!resultModel || !selection)
        return QString();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return QString();
    const QString key =
        resultModel->index(rows.first().row(), ExportList::keyColumn(tableIndex)).data().toString();
    QString problem;
    const QString line = ExportList::deleteLine(tableIndex, key, &problem);
    if (line.isEmpty())
        problems->append(problem);
    return line;
}

void ExportListController::reportUnwritable(const QStringList &problems) const
{
    if (problems.isEmpty())
        return;
    // The first reasons only: a whole airport's rows could fill the screen.
    constexpr int shown = 10;
    QString text = problems.mid(0, shown).join(QLatin1Char('\n'));
    if (problems.size() > shown)
        text += QStringLiteral("\n...");
    QMessageBox::warning(
        window, tr("Tarsel Editor"),
        tr("%1 lignes ne peuvent pas être écrites :\n%2").arg(problems.size()).arg(text),
        QMessageBox::Ok);
}

void ExportListController::addSelectedRows()
{
    QStringList problems;
    appendExportLines(selectedResultLines(&problems));
    reportUnwritable(problems);
}

void ExportListController::addDeleteLine()
{
    QStringList problems;
    const QString line = selectedDeleteLine(&problems);
    if (!line.isEmpty())
        appendExportLines({line});
    reportUnwritable(problems);
}

void ExportListController::loadLineIntoForm(const QModelIndex &index)
{
    const QString line = index.data().toString();
    const ExportList::FormLine form = ExportList::formLine(line);
    if (form.kind == ExportList::FormLine::Refused) {
        // Nothing is built from a line the form cannot hold: the record shown
        // and the table chosen stay as they were.
        QMessageBox::warning(
            window, tr("Tarsel Editor"),
            tr("Cette ligne ne peut pas être chargée dans le formulaire :\n%1\n\n%2")
                .arg(line.left(200), form.reason),
            QMessageBox::Ok);
        return;
    }

    search->setTable(form.table);
    ui->cbTable->setCurrentIndex(form.table); // runs the search when the table changes

    if (form.kind == ExportList::FormLine::Record)
        search->showRecordValues(form.values, form.table);
    else // a converter line: field i + 1 of the line goes into row i
        search->showLineValues(form.values, form.table);
}

void ExportListController::removeSelectedLines()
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

void ExportListController::clearAll()
{
    if (!askToDiscardExportList(tr("Efface tout")))
        return;
    exportModel->setStringList(QStringList());
}

void ExportListController::cleanBoth()
{
    if (!askToDiscardExportList(tr("Nettoyer")))
        return;
    search->clearFieldTable();
    exportModel->setStringList(QStringList());
}

void ExportListController::saveList()
{
    const QString proposed =
        ExportList::proposedSaveName(globalVar->dirWork.path(), QDate::currentDate());
    // A name typed without an extension gets the ".CSV" of the filter, so
    // that "CSV Charge" finds the file again (the dialog asks before it
    // replaces the file of that whole name).
    QFileDialog dialog(window, tr("Enregistrer les données CSV sous"), proposed,
                       CIODataBase::exchangeFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("CSV"));
    const QString fileName =
        dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    // A cancelled dialog or a file that cannot be written ends here, silently.
    const QStringList lines = exportModel->stringList();
    if (ExportList::saveLines(fileName, lines))
        savedExportLines = lines;
}

void ExportListController::loadList()
{
    // The answer is applied once the file has been read: a cancelled dialog
    // or a file that cannot be read leaves the list as it was.
    const ListChoice choice = askListChoice(tr("Import de données CSV"));
    if (choice == ListChoice::Cancel)
        return;
    const QString fileName =
        QFileDialog::getOpenFileName(window, tr("Charger un fichier de données CSV"),
                                     globalVar->dirWork.path(), CIODataBase::exchangeFileFilter());
    QStringList lines;
    if (!ExportList::loadLines(fileName, &lines))
        return;
    const bool wasEmpty = exportModel->rowCount() == 0;
    putExportLines(choice, lines);
    // The list is now the file's content when it replaced or filled it.
    if (choice == ListChoice::Replace || wasEmpty)
        savedExportLines = exportModel->stringList();
}

void ExportListController::execute()
{
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        window, tr("Tarsel Editor"),
        tr("Attention vous allez modifier les bases de données.\nUne copie de sauvegarde "
           "des bases modifiées est prise avant la première écriture : « Restaurer… » (menu "
           "Fichier) les remet telles qu'elles étaient.\nVoulez-vous continuer ?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    executeLines(exportModel->stringList());
}

void ExportListController::executeLines(const QStringList &lines)
{
    ApplyFlow::ExportListHooks hooks;
    hooks.confirmTableDelete = [this](const QString &table) {
        return QMessageBox::warning(window, tr("Attention"),
                                    CIODataBase::tableDeleteQuestion(table),
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    // Lines skipped without touching anything are reported once, at the
    // end, before the summary.
    hooks.report = [this](const QStringList &problems, const QString &summary, bool reachedEnd) {
        if (problems.isEmpty()) {
            const QString head = reachedEnd
                                     ? tr("Exécution de la liste terminée") + QStringLiteral("\n\n")
                                     : QString();
            QMessageBox::information(window, tr("Tarsel Editor"), head + summary);
            return;
        }
        constexpr int shown = 20;
        QString text = tr("Certaines lignes n'ont pas été exécutées :\n\n%1")
                           .arg(problems.mid(0, shown).join(QLatin1Char('\n')));
        if (problems.size() > shown)
            text += QLatin1Char('\n') + tr("... et %1 autres lignes.").arg(problems.size() - shown);
        // Every line in the box's scrolled details, however many.
        BoxPrompts().report(UserPrompts::Warning, tr("Tarsel Editor"),
                            text + QStringLiteral("\n\n") + summary,
                            problems.join(QLatin1Char('\n')));
    };
    applyFlow->applyExportList(lines, hooks);
}

void ExportListController::extractAirport()
{
    // The export list changes only once the extract is complete and the user
    // has said where its lines go.
    if (ui->tableList->selectionModel() &&
        ui->tableList->selectionModel()->selectedRows().size() >= 2) {
        QMessageBox::warning(window, tr("Tarsel Editor"),
                             tr("Il ne peut y avoir plus d'un aéroport sélectionné.\nVous devez "
                                "saisir un code OACI complet.\nVérifier que le code OACI comporte "
                                "bien 4 caractères"),
                             QMessageBox::Ok);
        return;
    }

    const bool withDeletes =
        QMessageBox::question(
            window, tr("Suppression des données"),
            tr("Voulez-vous supprimer les données existantes (conseillé) ?\n") +
                tr("Oui : une ligne de suppression de l'aéroport est placée devant les "
                   "enregistrements extraits de chaque table (APT, COM, RWY, ILS) ; exécutée, la "
                   "liste efface d'abord les données de l'aéroport dans la base, puis les "
                   "réécrit.\nNon : seules les lignes des enregistrements sont ajoutées."),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;

    // The airport, then the tables whose records belong to an airport.
    QVector<int> tables{TarselSchema::APT};
    for (const TarselSchema::EditorTable &t : TarselSchema::editorTables()) {
        if (t.searchesByAirport())
            tables.append(t.index);
    }
    QStringList lines;
    QStringList problems;
    for (int table : qAsConst(tables)) {
        ui->cbTable->setCurrentIndex(table); // searches again when the table changes
        // Every row of the result, not only those the view has fetched so far.
        if (SearchResultModel *resultModel = search->result()) {
            while (resultModel->canFetchMore())
                resultModel->fetchMore();
        }
        ui->tableList->selectAll();
        if (withDeletes) {
            const QString line = selectedDeleteLine(&problems);
            if (!line.isEmpty())
                lines.append(line);
        }
        lines += selectedResultLines(&problems);
    }
    reportUnwritable(problems);
    addExportLines(tr("Extraire l'aéroport"), lines);
}
