#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backupstore.h"
#include "boxprompts.h"
#include "cdialoglatlon.h"
#include "geo.h"
#include "indexloader.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "databases.h"
#include "editorsettings.h"
#include "editortables.h"
#include "exportlist.h"
#include "fieldlabels.h"
#include "loghandler.h"
#include "recordeditor.h"
#include "sqlmgr.h"
#include "sqlnames.h"
#include "tarselschema.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringListModel>
#include <QTableWidgetItem>

const char *const MainWindow::version = "0.12";

namespace {

// Height of every row of the field table and of the result table.
constexpr int rowHeight = 20;

// Widths of the field table's columns "Nom", "Type", "Taille", "Valeur".
constexpr int fieldColumnWidths[4] = {150, 35, 35, 150};

// Outer size of each tab the first time it is shown ("Mises à jour",
// "Modifications", "Import"); afterwards the size the user gave it is kept.
const QSize firstTabSizes[3] = {QSize(400, 600), QSize(1200, 600), QSize(800, 600)};
// Smallest outer size of each tab at which nothing is clipped.
const QSize minimumTabSizes[3] = {QSize(360, 420), QSize(980, 560), QSize(640, 560)};

// Shows a menu's title in the menu bar only while the menu holds actions.
class ShowWhenFilled : public QObject
{
public:
    explicit ShowWhenFilled(QMenu *menu) : QObject(menu)
    {
        menu->installEventFilter(this);
        update(menu);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
            update(static_cast<QMenu *>(watched));
        return false;
    }

private:
    static void update(QMenu *menu) { menu->menuAction()->setVisible(!menu->actions().isEmpty()); }
};

// Where the start-up choosers open: the root of the system drive on Windows,
// the home directory elsewhere.
QString chooserStart()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:/");
#else
    return QDir::homePath();
#endif
}

// Size of the database files an update may write (and so back up), found
// through the simulator's configuration file.
qint64 databaseFilesSize(const QDir &dirTarsel)
{
    CGlobalVar probe;
    probe.dirTarsel = dirTarsel;
    probe.initDBPath();
    qint64 total = 0;
    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue;
        const QFileInfoList files =
            (probe.*info.dir).entryInfoList({QStringLiteral("*.db")}, QDir::Files);
        for (const QFileInfo &file : files)
            total += file.size();
    }
    return total;
}

// Asks for the work directory until one is chosen; empty only when the user
// gives up. The box says that the backups are kept there, and how much room
// they may take.
QString askWorkDirectory(const QDir &dirTarsel)
{
    const int keep = CEditGlobalVar::backupKeepCount();
    const qint64 size = databaseFilesSize(dirTarsel);
    QString backups =
        MainWindow::tr("Les copies de sauvegarde prises avant chaque mise à jour y sont aussi "
                       "gardées (dossier « backups », les %n plus récentes) : chacune copie les "
                       "bases de données que la mise à jour modifie.",
                       nullptr, keep);
    if (size > 0)
        backups += QLatin1Char(' ') +
                   MainWindow::tr("Vos bases occupent %1 : prévoyez jusqu'à %2 d'espace libre.")
                       .arg(QLocale().formattedDataSize(size),
                            QLocale().formattedDataSize(size * keep));
    QMessageBox::information(
        nullptr, MainWindow::tr("Répertoire de travail"),
        MainWindow::tr("Choisissez le répertoire de travail de Tarsel Editor.\nC'est là que "
                       "l'éditeur propose d'enregistrer les listes d'export et qu'il cherche "
                       "d'abord les fichiers à charger ou à importer. Un dossier vide de vos "
                       "documents convient.") +
            QStringLiteral("\n\n") + backups,
        QMessageBox::Ok);
    for (;;) {
        const QString dir = QFileDialog::getExistingDirectory(
            nullptr, MainWindow::tr("Sélectionner le répertoire de travail"), chooserStart(),
            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        if (!dir.isEmpty())
            return dir;
        const QMessageBox::StandardButton again = QMessageBox::warning(
            nullptr, MainWindow::tr("Répertoire de travail"),
            MainWindow::tr("Aucun répertoire de travail n'a été choisi.\nVoulez-vous en choisir "
                           "un ? Sinon l'éditeur vous le demandera au prochain démarrage."),
            QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry);
        if (again != QMessageBox::Retry)
            return QString();
    }
}

} // namespace

// The images of the help texts are compiled into the editor's static library,
// whose resource data the linker keeps only when something refers to it.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), prompts(std::make_unique<BoxPrompts>())
{
    initResources();
    qDebug() << "\n\n-------------------->\nStarting TarselEditor"
             << QDateTime::currentDateTime().toString(QStringLiteral("yy-MM-dd hh:mm:ss"));

    globalVar = CEditGlobalVar::getInstance();

    // The editor normally lives two levels below the simulator's directory;
    // installed elsewhere, it remembers the directory the user chose once.
    // The path is logged as it was set: QDir drops the trailing slash.
    QString tarselPath = QStringLiteral("../../");
    globalVar->dirTarsel.setPath(tarselPath);
    if (!globalVar->dirTarsel.exists(QStringLiteral("WendTarsel.exe"))) {
        qDebug() << "dirTarsel not found";
        tarselPath = EditorSettings::knownSimulatorDirectory();
        if (tarselPath.isEmpty()) {
            tarselPath = askSimulatorDirectory(nullptr, chooserStart());
            if (!tarselPath.isEmpty())
                EditorSettings::rememberSimulatorDirectory(tarselPath);
        }
        globalVar->dirTarsel.setPath(tarselPath);
    }
    qDebug() << "dirTarsel" << tarselPath;

    if (globalVar->dirWork.path().isEmpty()) {
        qDebug() << "dirWork not found";
        globalVar->dirWork.setPath(askWorkDirectory(globalVar->dirTarsel));
        // Kept at once: a run that does not end normally asks no more.
        if (!globalVar->dirWork.path().isEmpty())
            globalVar->saveSettings();
    }
    qDebug() << "dirWork" << globalVar->dirWork.path();

    // A file locked by another program is passed over at once: the window
    // opens and says so, and offers to try again.
    globalVar->skipLockedFiles = true;
    if (!globalVar->init(*prompts))
        endOnVersionError();

    // Tab 0 is current before the slots are connected, so the window keeps
    // the form's size until the user changes tabs.
    ui->setupUi(this);
    setWindowTitle(tr("Tarsel Editor - Version %1").arg(QLatin1String(version)));
    tableIndex = 0;
    ui->lblBaseName->setText(tr("Base non définie"));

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

    exportModel = new QStringListModel(this);
    ui->CSVText->setModel(exportModel);
    // Lines all have the same height: the view then lays out a list of a
    // hundred thousand lines without measuring each one.
    ui->CSVText->setUniformItemSizes(true);

    countryModel = new QSqlQueryModel(this);
    countryModel->setQuery(QStringLiteral("SELECT cuid FROM CTY"),
                           QSqlDatabase::database(globalVar->connGEN));
    ui->cbCtry->setModel(countryModel);
    // A typed code stays in the box: the query model takes no new rows, and
    // inserting into it would blank the text on Enter.
    ui->cbCtry->setInsertPolicy(QComboBox::NoInsert);
    // The country last used, or none (the import then asks for one).
    ui->cbCtry->setCurrentIndex(-1);
    ui->cbCtry->setEditText(globalVar->lastCountry);

    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/images/tarseleditor_%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    setUpMenus();
    restoreWindowPlacement();

    qDebug() << "Start ended";

    ui->btnDafifApt->hide();
    ui->btnDafifNav->hide();
    ui->btnDafifWpt->hide();
    ui->btnDafifCom->hide();
    ui->btnDafifAts->hide();
    ui->btnDafifRwy->hide();
    ui->btnDafifIls->hide();

    setupMap();
    setupApplyFlow();
    setupSimulatorActions();
    setupNavData();
    setUpChangesExport();
    setupSearchIndex();
}

MainWindow::~MainWindow()
{
    // The background read uses the singleton's tile grid.
    if (indexLoader)
        indexLoader->stop();
    CEditGlobalVar::deleteInstance();
    globalVar = nullptr;
    delete ui;
}

void MainWindow::on_tabWidget_currentChanged(int index)
{
    if (index < 0 || index > 2)
        return;
    rememberWindowPlacement();
    const QSize stored = globalVar->tabSizes.value(index);
    const QSize size = stored.isValid() ? stored : firstTabSizes[index];
    setMinimumSize(minimumTabSizes[index]);
    const QRect current = geometry();
    setGeometry(current.x(), current.y(), size.width(), size.height());
    shownTab = index;
    givenSize = this->size();
}

void MainWindow::rememberWindowPlacement()
{
    // A size the window was given is not the user's choice: only a size the
    // user made is kept for the tab.
    if (size() != givenSize && !isMaximized() && !isFullScreen())
        globalVar->tabSizes[shownTab] = size();
    globalVar->windowPos = pos();
    globalVar->hasWindowPos = true;
}

void MainWindow::restoreWindowPlacement()
{
    setMinimumSize(minimumTabSizes[0]);
    if (globalVar->hasWindowPos)
        move(globalVar->windowPos);
    if (globalVar->tabSizes.value(0).isValid())
        resize(globalVar->tabSizes.value(0));
    shownTab = 0;
    givenSize = size();
}

void MainWindow::setUpMenus()
{
    connect(ui->actionUpdate, &QAction::triggered, this, &MainWindow::on_btnUpdate_clicked);
    connect(ui->actionLoadList, &QAction::triggered, this, &MainWindow::on_btnCSVLoad_clicked);
    connect(ui->actionSaveList, &QAction::triggered, this, &MainWindow::on_btnCSVSave_clicked);
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    // The view menu is filled by the docks; an empty one is not shown.
    new ShowWhenFilled(ui->menuView);

    // Ctrl+F goes to the search field, on its tab.
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        ui->tabWidget->setCurrentWidget(ui->tabEdit);
        ui->edSearch->setFocus(Qt::ShortcutFocusReason);
        ui->edSearch->selectAll();
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A window closed during start-up has no form yet.
    if (exportModel != nullptr && exportListChanged()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Tarsel Editor"),
            tr("La liste d'export a été modifiée depuis son dernier enregistrement.\n"
               "Voulez-vous l'enregistrer avant de quitter ?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Save) {
            on_btnCSVSave_clicked();
            // Not saved (dialog cancelled, file not written): stay open.
            if (exportListChanged()) {
                event->ignore();
                return;
            }
        }
    }
    if (exportModel != nullptr)
        rememberWindowPlacement();
    event->accept();
}

void MainWindow::on_actionUserGuide_triggered()
{
    QMessageBox::information(
        this, tr("Guide d'utilisation"),
        tr("<p><b>Mises à jour</b> : applique aux bases de données des fichiers d'échange "
           "(*.CSV) reçus d'autres utilisateurs.</p>"
           "<p><b>Aperçu</b> : avant d'écrire, l'éditeur montre ce que le fichier ou la liste "
           "changerait (enregistrements ajoutés, modifiés, supprimés, lignes refusées) ; rien "
           "n'est écrit avant que vous l'acceptiez. « Voir sur la carte » montre ces "
           "changements sur la carte.</p>"
           "<p><b>Sauvegardes</b> : avant chaque mise à jour et chaque « CSV Exécute », les "
           "bases de données modifiées sont copiées dans le dossier backups du répertoire de "
           "travail. « Restaurer… » (onglet Mises à jour, menu Fichier) remet une de ces "
           "copies en place, telle que les bases étaient avant.</p>"
           "<p><b>Modifications</b> : choisissez une table, tapez une clé, un identifiant ou un "
           "nom (Ctrl+F), double-cliquez un résultat pour le voir champ par champ, modifiez-le "
           "puis ajoutez-le à la liste d'export. La liste s'enregistre (Ctrl+S), se charge "
           "(Ctrl+O) et s'exécute sur les bases GEN et WPT.</p>"
           "<p><b>Carte</b> (Affichage > Carte, Ctrl+M) : les enregistrements autour de celui "
           "que vous modifiez ; un clic sur un symbole le charge, la molette zoome.</p>"
           "<p><b>Import</b> : collez une liste de points, choisissez leur type et l'écriture "
           "de leurs coordonnées, indiquez le pays puis cliquez « Ajouter » : les lignes "
           "produites vont dans la liste d'export.</p>"
           "<p><b>Ligne de commande</b> : TarselEditor --help liste les commandes qui "
           "prévisualisent, appliquent, sauvegardent, restaurent et exportent sans ouvrir la "
           "fenêtre.</p>"
           "<p>Rien n'est écrit dans les bases avant « CSV Exécute » ou « Mise à jour ».</p>"));
}

void MainWindow::on_actionAbout_triggered()
{
    auto native = [](const QString &path) {
        return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    };
    const QString backups = globalVar->dirWork.path().isEmpty()
                                ? tr("(pas de répertoire de travail)")
                                : native(BackupStore(globalVar->dirWork.path()).root());
    QMessageBox::about(
        this, tr("À propos de Tarsel Editor"),
        tr("Tarsel Editor\n"
           "Éditeur des bases de données de Wend Tarsel, "
           "réalisé par les contributeurs du projet Tarsel Editor\n"
           "version %1")
                .arg(QLatin1String(version)) +
            QStringLiteral("\n\n") +
            tr("Réglages : %1\nJournal : %2\nSauvegardes : %3")
                .arg(native(EditorSettings::fileName()), native(debugLogFileName()), backups));
}

void MainWindow::on_actionAboutQt_triggered()
{
    QMessageBox::aboutQt(this, QString());
}

void MainWindow::on_btnUpdate_clicked()
{
    applyFlow->applyFiles(CIODataBase::chooseImportFiles(*prompts));
}

// ---- Table search ---------------------------------------------------------

void MainWindow::searchInTable(bool exact)
{
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(tableIndex);
    const TarselSchema::EditorTable *airports = TarselSchema::editorTable(TarselSchema::APT);
    auto connectionOf = [this](const TarselSchema::EditorTable *t) {
        return QSqlDatabase::database(globalVar->*Databases::find(t->dbCode)->conn);
    };
    // Without its database a search can only fail: said once, then nothing.
    const TarselSchema::EditorTable *searched = table != nullptr ? table : airports;
    if (!QSqlDatabase::database(globalVar->*Databases::find(searched->dbCode)->conn, false)
             .isOpen()) {
        if (!noDatabaseSaid) {
            noDatabaseSaid = true;
            QMessageBox::information(
                this, tr("Tarsel Editor"),
                tr("La base de données %1 n'est pas ouverte : la recherche est impossible.\n"
                   "Choisissez le répertoire de Wend Tarsel (celui qui contient "
                   "WendTarsel.exe) par « Choisir le répertoire de Wend Tarsel… » dans le "
                   "menu Fichier.")
                    .arg(searched->dbCode));
        }
        return;
    }

    SearchResultModel *previous = resultModel;
    resultModel = new SearchResultModel(this);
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
        for (const DatabaseError &error : qAsConst(errors))
            SqlMgr::showSqlError(*prompts, error);
        resultModel->setQuery(query);
    }

    // The view leaves the old selection model to its owner.
    QItemSelectionModel *previousSelection = ui->tableList->selectionModel();
    ui->tableList->setModel(resultModel);
    delete previousSelection;
    delete previous;

    QHeaderView *rows = ui->tableList->verticalHeader();
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
}

void MainWindow::on_edSearch_textChanged(const QString &text)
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
    searchInTable(false);
}

void MainWindow::on_cbTable_currentIndexChanged(int index)
{
    tableIndex = index;
    searchInTable(false);
}

void MainWindow::on_btnClearSel_clicked()
{
    ui->tableList->clearSelection();
}

// ---- Record editor --------------------------------------------------------

void MainWindow::fillFieldTable(const FieldDescriptor *descriptors, int count)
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

void MainWindow::on_btnNewRec_clicked()
{
    if (const DescriptorList *list = TarselSchema::descriptorsForIndex(tableIndex))
        fillFieldTable(list->fields, list->count);
    ui->lblBaseName->setText(ExportList::tableCode(tableIndex));
    ui->lblBaseName->setToolTip(QString());
    fieldRecordTable = -1;
    ui->btnCSVAdd->setEnabled(true);
}

namespace {

// The exchange table of an editor table index, or nullptr.
const TarselSchema::ExchangeTable *editorExchangeTable(int table)
{
    const QString code = ExportList::tableCode(table);
    if (code.isEmpty())
        return nullptr;
    return TarselSchema::findExchangeTable(
        table == TarselSchema::WPT ? QStringLiteral("WPT") : QStringLiteral("GEN"), code);
}

} // namespace

void MainWindow::on_tableList_doubleClicked(const QModelIndex &index)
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

void MainWindow::rereadFieldRecord()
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
    if (mapView != nullptr)
        syncMapRecord(false);
}

void MainWindow::showRecordValues(const QStringList &values, int table)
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

void MainWindow::on_tableEdit_cellClicked(int row, int column)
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
        showFieldValuesOnMap(values, false);
    });
    if (dialog.exec() != QDialog::Accepted) {
        syncMapRecord(false);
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
