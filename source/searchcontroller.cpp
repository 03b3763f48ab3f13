#include "searchcontroller.h"
#include "boxprompts.h"
#include "databaseerror.h"
#include "ui_mainwindow.h"

#include "cdialoglatlon.h"
#include "ceditglobalvar.h"
#include "databases.h"
#include "editortables.h"
#include "exportlist.h"
#include "fieldlabels.h"
#include "geo.h"
#include "recordeditor.h"
#include "searchindex.h"
#include "sqlmgr.h"
#include "sqlnames.h"
#include "tarselschema.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidgetItem>

namespace {

// Height of every row of the field table and of the result table.
constexpr int rowHeight = 20;

// Widths of the field table's columns "Nom", "Type", "Taille", "Valeur".
constexpr int fieldColumnWidths[4] = {150, 35, 35, 150};

// The exchange table of an editor table index, or nullptr.
const TarselSchema::ExchangeTable *editorExchangeTable(int table)
{
    const TarselSchema::EditorTable *t = TarselSchema::editorTable(table);
    return t != nullptr ? TarselSchema::findExchangeTable(t->dbCode, t->code) : nullptr;
}

} // namespace

SearchController::SearchController(Ui::MainWindow *ui, CEditGlobalVar *globalVar,
                                   const State &state, ApplyFlow *applyFlow, IndexLoader *loader,
                                   QWidget *window)
    : QObject(window), ui(ui), globalVar(globalVar), applyFlow(applyFlow), loader(loader),
      tableIndex(state.tableIndex), searchText(state.searchText), resultModel(state.resultModel),
      window(window)
{
    ui->tableEdit->setColumnCount(4);
    ui->tableEdit->horizontalHeader()->setMinimumSectionSize(fieldColumnWidths[1]);
    for (int c = 0; c < 4; ++c)
        ui->tableEdit->setColumnWidth(c, fieldColumnWidths[c]);
    ui->tableEdit->setHorizontalHeaderLabels({tr("Nom"), tr("Type"), tr("Taille"), tr("Valeur")});
    ui->tableEdit->verticalHeader()->setMinimumSectionSize(rowHeight);

    // Rows of a search result are fetched as the view needs them; a fixed
    // default height keeps the view from measuring every row.
    ui->tableList->verticalHeader()->setMinimumSectionSize(rowHeight);
    ui->tableList->verticalHeader()->setDefaultSectionSize(rowHeight);
    // No arrow until the user sorts by a column: the rows are in the
    // search's order.
    ui->tableList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    followJobs();
}

// ---- Table search ---------------------------------------------------------

void SearchController::runSearch(bool exact)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableIndex);
    const TarselSchema::EditorTable *airports = TarselSchema::editorTable(TarselSchema::APT);
    auto connectionOf = [this](const TarselSchema::EditorTable *t) {
        return QSqlDatabase::database(globalVar->databases.connection(t->dbCode));
    };
    // Without its database a search can only fail: said once, then nothing.
    const TarselSchema::EditorTable *searched = table != nullptr ? table : airports;
    if (!QSqlDatabase::database(globalVar->databases.connection(searched->dbCode), false)
             .isOpen()) {
        if (!noDatabaseSaid) {
            noDatabaseSaid = true;
            QMessageBox::information(
                window, tr("Tarsel Editor"),
                tr("La base de données %1 n'est pas ouverte : la recherche est impossible.\n"
                   "Choisissez le répertoire de Wend Tarsel (celui qui contient "
                   "%2) par « Choisir le répertoire de Wend Tarsel… » dans le "
                   "menu Fichier.")
                    .arg(searched->dbCode, QLatin1String(Installation::Marker)));
        }
        return;
    }

    SearchResultModel *previous = resultModel;
    resultModel = new SearchResultModel(window);
    searchText = ui->edSearch->text().toUpper();
    const bool fromIndex = searchFromIndex(exact);

    // Communication, runway and ILS searches also accept an airport's
    // identifier or name: when the table's own search finds nothing, the
    // airport found gives the key to search the table with. The airport is
    // looked up on a query of its own, so that a text matching nothing still
    // leaves an (empty) result with the table's own columns.
    if (!fromIndex && table != nullptr) {
        QSqlQuery query(connectionOf(table));
        QList<DatabaseError> errors;
        if (!SqlMgr::search(table->keyed, searchText, exact, query, &errors) &&
            table->searchesByAirport()) {
            QSqlQuery airport(connectionOf(airports));
            if (SqlMgr::search(airports->keyed, searchText, exact, airport, &errors)) {
                searchText = airport.value(airports->primaryKey.first()).toString();
                SqlMgr::search(table->keyed, searchText, exact, query, &errors);
            }
        }
        BoxPrompts boxes;
        for (const DatabaseError &error : qAsConst(errors))
            SqlMgr::showSqlError(boxes, error);
        resultModel->setQuery(query);
    }

    // The view leaves the old selection model to its owner.
    QItemSelectionModel *previousSelection = ui->tableList->selectionModel();
    ui->tableList->setModel(resultModel);
    delete previousSelection;
    delete previous;
    // The rows in the order the header's arrow says, once the user chose one.
    const QHeaderView *header = ui->tableList->horizontalHeader();
    if (header->sortIndicatorSection() >= 0 && header->sortIndicatorSection() < header->count())
        resultModel->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());

    QHeaderView *rows = ui->tableList->verticalHeader();
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
}

void SearchController::searchTextEdited(const QString &text)
{
    const QString upper = text.toUpper();
    if (ui->edSearch->text() != upper) {
        // Changing the text comes back here with the upper-case text, which
        // then runs the search once.
        ui->edSearch->setText(upper);
        return;
    }
    // Setting the same text again signals nothing, but leaves the cursor at
    // the end after every keystroke, as an upper-cased text does.
    ui->edSearch->setText(upper);
    runSearch(false);
}

void SearchController::tableChosen(int index)
{
    tableIndex = index;
    runSearch(false);
}

void SearchController::clearSelection()
{
    ui->tableList->clearSelection();
}

void SearchController::releaseResult()
{
    if (resultModel)
        resultModel->clear();
}

// ---- Record editor --------------------------------------------------------

void SearchController::fillFieldTable(const FieldDescriptor *descriptors, int count)
{
    QTableWidget *table = ui->tableEdit;
    table->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const FieldDescriptor &field = descriptors[row];

        // The label in the interface's language; the catalogue's own
        // description stays with it for the code that recognises fields.
        auto *name = new QTableWidgetItem(FieldLabels::label(field));
        name->setData(Qt::UserRole, QString::fromLatin1(field.description));
        name->setFlags(Qt::NoItemFlags);
        table->setItem(row, 0, name);

        auto *type = new QTableWidgetItem(QString(QLatin1Char(field.type)));
        type->setFlags(Qt::NoItemFlags);
        type->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 1, type);

        auto *size = new QTableWidgetItem(QString::number(field.size));
        size->setFlags(Qt::NoItemFlags);
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 2, size);

        auto *value = new QTableWidgetItem(RecordEditor::defaultValue(field.type));
        if (RecordEditor::defaultValueRightAligned(field.type))
            value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row == 0)
            value->setFlags(Qt::NoItemFlags);
        table->setItem(row, 3, value);

        table->setRowHeight(row, rowHeight);
    }
}

void SearchController::newRecord()
{
    if (const DescriptorList *list = TarselSchema::descriptorsForIndex(tableIndex))
        fillFieldTable(list->fields, list->count);
    ui->lblBaseName->setText(ExportList::tableCode(tableIndex));
    ui->lblBaseName->setToolTip(QString());
    fieldRecordTable = -1;
    ui->btnCSVAdd->setEnabled(true);
}

void SearchController::showResultRow(const QModelIndex &index)
{
    if (resultModel == nullptr || !index.isValid() || index.model() != resultModel)
        return;

    const QSqlRecord record = resultModel->record(index.row());
    QStringList values;
    values.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        values.append(record.value(i).toString());
    showRecordValues(values, tableIndex);

    // Remembered by its primary key, to be read again after a change.
    if (const TarselSchema::ExchangeTable *table = editorExchangeTable(tableIndex)) {
        QStringList key;
        for (const QString &column : table->key) {
            if (record.indexOf(column) < 0)
                return;
            key.append(record.value(column).toString());
        }
        if (!key.isEmpty()) {
            fieldRecordTable = tableIndex;
            fieldRecordKey = key;
        }
    }
}

void SearchController::rereadFieldRecord()
{
    const TarselSchema::ExchangeTable *table = editorExchangeTable(fieldRecordTable);
    if (table == nullptr)
        return;
    const bool wpt = fieldRecordTable == TarselSchema::WPT;
    QSqlQuery query(QSqlDatabase::database(wpt ? globalVar->connWPT : globalVar->connGEN, false));
    QStringList conditions;
    for (const QString &column : table->key)
        conditions.append(quoteIdentifier(column) + QStringLiteral(" = ?"));
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2")
                      .arg(quoteIdentifier(table->table),
                           conditions.join(QStringLiteral(" AND "))));
    for (const QString &value : qAsConst(fieldRecordKey))
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "Field table: the record could not be read again:"
                   << query.lastError().text();
        return;
    }
    if (query.next()) {
        const QSqlRecord record = query.record();
        QStringList values;
        values.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            values.append(record.value(i).toString());
        const int shown = fieldRecordTable;
        const QStringList key = fieldRecordKey;
        showRecordValues(values, shown);
        fieldRecordTable = shown;
        fieldRecordKey = key;
        return;
    }

    // Gone: the values shown are those of a record that no longer exists,
    // and adding them would write it back.
    const QString code = ExportList::tableCode(fieldRecordTable);
    const QString key = fieldRecordKey.join(QLatin1Char(' '));
    fieldRecordTable = -1;
    fieldRecordKey.clear();
    QTableWidget *fields = ui->tableEdit;
    for (int row = 0; row < fields->rowCount(); ++row) {
        if (QTableWidgetItem *item = fields->item(row, 3)) {
            item->setForeground(QBrush(Qt::gray));
            item->setFlags(Qt::NoItemFlags);
        }
    }
    ui->lblBaseName->setText(tr("%1 %2 : n'existe plus").arg(code, key));
    ui->lblBaseName->setToolTip(
        tr("L'enregistrement %1 %2 n'existe plus dans la base de données. Chargez un "
           "enregistrement (ou « Nouveau ») pour l'ajouter à la liste d'export.")
            .arg(code, key));
    ui->btnCSVAdd->setEnabled(false);
    emit recordChanged();
}

void SearchController::showRecordValues(const QStringList &values, int table)
{
    if (const DescriptorList *list = TarselSchema::descriptorsForIndex(table))
        fillFieldTable(list->fields, list->count);
    fieldRecordTable = -1;
    fieldRecordKey.clear();
    ui->btnCSVAdd->setEnabled(true);
    ui->lblBaseName->setToolTip(QString());

    QTableWidget *grid = ui->tableEdit;
    // A record wider than the field table (a database with extra columns)
    // shows only the fields the table has rows for.
    const int fields = qMin(values.size(), grid->rowCount());
    for (int i = 0; i < fields; ++i) {
        auto *value = new QTableWidgetItem(values.at(i));
        if (i == 0)
            value->setFlags(Qt::NoItemFlags);
        else
            value->setForeground(QBrush(Qt::blue));
        grid->setItem(i, 3, value);
    }

    ui->lblBaseName->setText(ExportList::tableCode(table));
}

void SearchController::showLineValues(const QStringList &values, int table)
{
    // Values beyond the form's rows have no row to go to.
    if (const DescriptorList *list = TarselSchema::descriptorsForIndex(table))
        fillFieldTable(list->fields, list->count);
    if (ui->tableEdit->columnCount() > 3) {
        const int count = qMin(values.size(), ui->tableEdit->rowCount());
        for (int row = 0; row < count; ++row)
            ui->tableEdit->setItem(row, 3, new QTableWidgetItem(values.at(row)));
    }
    ui->lblBaseName->setText(ExportList::tableCode(table));
    fieldRecordTable = -1;
    ui->btnCSVAdd->setEnabled(true);
}

void SearchController::clearFieldTable()
{
    // clear() drops every cell and the column titles; rows and columns stay.
    ui->tableEdit->clear();
    ui->lblBaseName->setText(tr("Aucun enregistrement"));
    ui->lblBaseName->setToolTip(QString());
    fieldRecordTable = -1;
}

QStringList SearchController::fieldTableValues() const
{
    QStringList values;
    const QTableWidget *fields = ui->tableEdit;
    for (int row = 0; row < fields->rowCount(); ++row) {
        const QTableWidgetItem *item = fields->item(row, 3);
        values.append(item != nullptr ? item->text() : QString());
    }
    return values;
}

void SearchController::editCoordinates(int row, int column)
{
    using RecordEditor::CoordinateRow;
    QTableWidget *table = ui->tableEdit;
    if (column != 3)
        return;
    const QTableWidgetItem *title = table->item(row, 0);
    if (title == nullptr || title->text().isEmpty())
        return;

    const QString description = title->data(Qt::UserRole).toString();
    const CoordinateRow clicked =
        RecordEditor::coordinateRowOf(description.isEmpty() ? title->text() : description);
    int latRow = -1;
    if (clicked == CoordinateRow::Latitude)
        latRow = row;
    else if (clicked == CoordinateRow::Longitude)
        latRow = row - 1;
    else
        return;
    const int lonRow = latRow + 1;
    // The pair needs both rows; a lone coordinate at either end of the
    // table has no partner to read.
    if (latRow < 0 || lonRow >= table->rowCount())
        return;

    auto cellText = [table](int r) {
        const QTableWidgetItem *item = table->item(r, 3);
        return item != nullptr ? item->text() : QString();
    };

    CDialogLatLon dialog;
    dialog.setLatLon(RecordEditor::cellNumber(cellText(latRow)),
                     RecordEditor::cellNumber(cellText(lonRow)));
    // The map's symbol follows every readable value while the dialog is
    // open; Cancel puts it back where the field table has it.
    connect(&dialog, &CDialogLatLon::coordinatesChanged, this, [&](double lat, double lon) {
        QStringList values = fieldTableValues();
        values[latRow] = Geo::formatArcsec(lat);
        values[lonRow] = Geo::formatArcsec(lon);
        emit valuesPreviewed(values);
    });
    if (dialog.exec() != QDialog::Accepted) {
        emit recordChanged();
        return;
    }

    // Written back with the two decimals the dialog shows, so accepting it
    // unchanged keeps the values (six significant digits would round a
    // longitude such as 1295012.34 to 1.29501e+06).
    auto writeBack = [table](int r, double value) {
        const QString text = Geo::formatArcsec(value);
        if (QTableWidgetItem *item = table->item(r, 3))
            item->setText(text);
        else
            table->setItem(r, 3, new QTableWidgetItem(text));
    };
    writeBack(latRow, dialog.lat);
    writeBack(lonRow, dialog.lon);
}
