#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "applyflow.h"
#include "backupstore.h"
#include "boxprompts.h"
#include "ceditglobalvar.h"
#include "checkcontroller.h"
#include "converterscontroller.h"
#include "databases.h"
#include "editorsettings.h"
#include "exportlistcontroller.h"
#include "geo.h"
#include "indexloader.h"
#include "jobprogresspanel.h"
#include "loghandler.h"
#include "mapcontroller.h"
#include "searchcontroller.h"
#include "tarselschema.h"
#include "updatescontroller.h"
#include "version.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QStringListModel>

const char *const MainWindow::version = TARSEL_VERSION;

namespace {

// The window's size at the first start: the tabs and the map side by side,
// within the screen (a 1366 x 768 laptop included). One size for every tab;
// the smallest is what the tabs' layouts need, so nothing is clipped.
const QSize firstWindowSize(1500, 900);
constexpr double screenShare = 0.92;

// Return or Enter on a list's current row does what a double-click on it
// does.
class ReturnOpensRow : public QObject
{
public:
    explicit ReturnOpensRow(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = m_view->currentIndex();
        // A cell being edited has the keys itself: they do not come here.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !current.isValid())
            return false;
        emit m_view->doubleClicked(current);
        return true;
    }

private:
    QAbstractItemView *m_view;
};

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
    Installation probe;
    probe.root = dirTarsel;
    probe.readDirectories();
    qint64 total = 0;
    QSet<QString> counted; // databases often share one folder: each file once
    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue;
        for (const QString &name : probe.databaseFiles(info)) {
            const QFileInfo file(probe.directory(info), name);
            if (!counted.contains(file.absoluteFilePath())) {
                counted.insert(file.absoluteFilePath());
                total += file.size();
            }
        }
    }
    return total;
}

// Asks for the work directory until one is chosen; empty only when the user
// gives up. The box says that the backups are kept there (the keep most
// recent), and how much room they may take.
QString askWorkDirectory(const QDir &dirTarsel, int keep)
{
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

MainWindow::MainWindow(QWidget *parent) : MainWindow(EditorSettings(), parent) {}

MainWindow::MainWindow(const EditorSettings &settings, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_settings(settings),
      prompts(std::make_unique<BoxPrompts>())
{
    initResources();
    qDebug() << "\n\n-------------------->\nStarting TarselEditor"
             << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    globalVar = CEditGlobalVar::getInstance(m_settings);

    // The editor normally lives two levels below the simulator's directory;
    // installed elsewhere, it remembers the directory the user chose once.
    // The path is logged as it was set: QDir drops the trailing slash.
    QString tarselPath = QStringLiteral("../../");
    globalVar->dirTarsel.setPath(tarselPath);
    if (!globalVar->dirTarsel.exists(QStringLiteral("WendTarsel.exe"))) {
        qDebug() << "dirTarsel not found";
        tarselPath = m_settings.knownSimulatorDirectory();
        if (tarselPath.isEmpty()) {
            tarselPath = askSimulatorDirectory(nullptr, chooserStart());
            if (!tarselPath.isEmpty())
                m_settings.rememberSimulatorDirectory(tarselPath);
        }
        globalVar->dirTarsel.setPath(tarselPath);
    }
    qDebug() << "dirTarsel" << tarselPath;

    if (globalVar->dirWork.path().isEmpty()) {
        qDebug() << "dirWork not found";
        globalVar->dirWork.setPath(
            askWorkDirectory(globalVar->dirTarsel, m_settings.backupKeepCount()));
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
    ui->lblBaseName->setText(tr("Aucun enregistrement"));

    // The services the tabs share: the apply flow (with its progress panel
    // in the status bar) and the one background read of the tables.
    applyFlow = new ApplyFlow(globalVar, m_settings, this, *prompts);
    applyFlow->setObjectName(QStringLiteral("applyFlow"));
    applyFlow->panel()->setObjectName(QStringLiteral("jobProgressPanel"));
    statusBar()->addPermanentWidget(applyFlow->panel(), 1);
    m_indexLoader = new IndexLoader(this);
    m_indexLoader->setGrid(&Geo::TileGrid::standard());

    // The field table and the result table.
    search = new SearchController(ui, globalVar, {tableIndex, searchText, resultModel}, applyFlow,
                                  m_indexLoader, this);

    exportModel = new QStringListModel(this);
    ui->CSVText->setModel(exportModel);
    // Lines all have the same height: the view then lays out a list of a
    // hundred thousand lines without measuring each one.
    ui->CSVText->setUniformItemSizes(true);

    countryModel = new QSqlQueryModel(this);
    countryModel->setQuery(TarselSchema::countryCodesQuery(),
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

    exportList = new ExportListController(ui, globalVar, exportModel, search, applyFlow, this);
    map = new MapController(this, ui, globalVar, search, m_indexLoader);
    UpdatesController::Readers readers;
    readers.release = [this](bool closing) { releaseReaders(closing); };
    readers.refresh = [this] { refreshData(); };
    updates = new UpdatesController(this, ui, globalVar, applyFlow, exportList, map, readers);
    setupSimulatorActions();
    checks = new CheckController(this, ui->menuFile, ui->actionQuit, globalVar, applyFlow, map,
                                 *prompts);
    converters = new ConvertersController(this, ui, globalVar, countryModel, exportList, applyFlow,
                                          map->view());
    m_indexLoader->readInBackground();
}

MainWindow::~MainWindow()
{
    // The background read must not outlive the window.
    if (m_indexLoader)
        m_indexLoader->stop();
    CEditGlobalVar::deleteInstance();
    globalVar = nullptr;
    delete ui;
}

void MainWindow::on_tabWidget_currentChanged(int index)
{
    // The window keeps its size from tab to tab.
    if (index < 0 || index > 2)
        return;
    rememberWindowPlacement();
}

void MainWindow::rememberWindowPlacement()
{
    // One size for the window, kept under each tab's key.
    if (isVisible() && !isMaximized() && !isFullScreen()) {
        for (QSize &tab : globalVar->tabSizes)
            tab = size();
    }
    globalVar->windowPos = pos();
    globalVar->hasWindowPos = true;
}

void MainWindow::restoreWindowPlacement()
{
    if (globalVar->hasWindowPos)
        move(globalVar->windowPos);
    QSize size;
    for (const QSize &tab : qAsConst(globalVar->tabSizes)) {
        if (tab.isValid()) {
            size = tab;
            break;
        }
    }
    const QScreen *where = screen();
    const QSize room = where != nullptr ? where->availableGeometry().size() * screenShare
                                        : firstWindowSize;
    if (!size.isValid())
        size = firstWindowSize.boundedTo(room);
    resize(size.expandedTo(minimumSizeHint()));
}

void MainWindow::setUpMenus()
{
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    // The work directory chosen at the first start, changed at any time.
    auto *workDir = new QAction(tr("&Répertoire de travail…"), this);
    workDir->setObjectName(QStringLiteral("actionWorkDirectory"));
    ui->menuFile->insertAction(ui->actionQuit, workDir);
    ui->menuFile->insertSeparator(ui->actionQuit);
    connect(workDir, &QAction::triggered, this, &MainWindow::chooseWorkDirectory);
    // The view menu is filled by the docks; an empty one is not shown.
    new ShowWhenFilled(ui->menuView);

    // Ctrl+F goes to the search field, on its tab.
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        ui->tabWidget->setCurrentWidget(ui->tabEdit);
        ui->edSearch->setFocus(Qt::ShortcutFocusReason);
        ui->edSearch->selectAll();
    });

    // The keyboard alone: Return opens a search result (or an export
    // line); Tab goes from pane to pane in the order of the work (search
    // field, results, field table, export list) instead of from cell to cell.
    new ReturnOpensRow(ui->tableList);
    new ReturnOpensRow(ui->CSVText);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(ui->tableList),
                                    static_cast<QAbstractItemView *>(ui->tableEdit),
                                    static_cast<QAbstractItemView *>(ui->CSVText)})
        view->setTabKeyNavigation(false);
    setTabOrder(ui->edSearch, ui->tableList);
    setTabOrder(ui->tableList, ui->tableEdit);
    setTabOrder(ui->tableEdit, ui->CSVText);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A window closed during start-up has no form yet.
    if (exportList == nullptr) {
        event->accept();
        return;
    }
    if (!exportList->mayClose()) {
        event->ignore();
        return;
    }
    rememberWindowPlacement();
    event->accept();
}

void MainWindow::chooseWorkDirectory()
{
    const QString dir = QFileDialog::getExistingDirectory(
        this, tr("Sélectionner le répertoire de travail"), globalVar->dirWork.path(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;
    globalVar->dirWork.setPath(dir);
    globalVar->saveSettings();
    qDebug() << "dirWork" << dir;
    statusBar()->showMessage(
        tr("Répertoire de travail : %1").arg(QDir::toNativeSeparators(dir)), 8000);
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
           "<p><b>Clavier</b> : Tab passe d'un panneau à l'autre (recherche, résultats, champs, "
           "liste d'export), Entrée ouvre le résultat choisi.</p>"
           "<p><b>Coordonnées</b> : un clic sur la valeur d'une latitude ou d'une longitude "
           "ouvre une fenêtre où la saisir en degrés décimaux, en degrés, minutes et secondes "
           "ou en secondes d'arc.</p>"
           "<p><b>Carte</b> (Affichage > Carte, Ctrl+M) : les enregistrements autour de celui "
           "que vous modifiez ; un clic sur un symbole le charge, la molette zoome.</p>"
           "<p><b>Import</b> : collez une liste de points, choisissez leur type et l'écriture "
           "de leurs coordonnées, indiquez le pays puis cliquez « Ajouter » : les lignes "
           "produites vont dans la liste d'export. « Données X-Plane / FlightGear… » convertit "
           "les fichiers de navigation de ces simulateurs (aéroports, navaids, points, "
           "routes) d'une zone choisie en un fichier d'échange, à prévisualiser puis "
           "appliquer.</p>"
           "<p><b>Exporter mes modifications…</b> (menu Fichier) : compare une sauvegarde (ou "
           "une autre installation) à vos bases et met dans la liste d'export les lignes de ce "
           "qui a changé depuis, à enregistrer et partager.</p>"
           "<p><b>Répertoire de travail…</b> (menu Fichier) : où l'éditeur propose "
           "d'enregistrer et cherche les fichiers, et où il garde ses sauvegardes.</p>"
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
                .arg(native(m_settings.settingsFile()), native(debugLogFileName()), backups));
}

void MainWindow::on_actionAboutQt_triggered()
{
    QMessageBox::aboutQt(this, QString());
}

void MainWindow::on_btnUpdate_clicked()
{
    updates->applyFiles();
}

// ---- Faces of the controllers ---------------------------------------------

void MainWindow::searchInTable(bool exact)
{
    search->runSearch(exact);
}

void MainWindow::on_edSearch_textChanged(const QString &text)
{
    search->searchTextEdited(text);
}

void MainWindow::on_cbTable_currentIndexChanged(int index)
{
    search->tableChosen(index);
}

void MainWindow::on_btnClearSel_clicked()
{
    search->clearSelection();
}

void MainWindow::fillFieldTable(const FieldDescriptor *descriptors, int count)
{
    search->fillFieldTable(descriptors, count);
}

void MainWindow::on_btnNewRec_clicked()
{
    search->newRecord();
}

void MainWindow::on_tableList_doubleClicked(const QModelIndex &index)
{
    search->showResultRow(index);
}

void MainWindow::on_tableEdit_cellClicked(int row, int column)
{
    search->editCoordinates(row, column);
}

bool MainWindow::exportListChanged() const
{
    return exportList != nullptr && exportList->exportListChanged();
}

void MainWindow::on_btnCSVAdd_clicked()
{
    exportList->addFieldRecord();
}

void MainWindow::on_btnCSVAddSelected_clicked()
{
    exportList->addSelectedRows();
}

void MainWindow::CSVDelAll()
{
    exportList->addDeleteLine();
}

void MainWindow::on_btnCSVDelSelected_clicked()
{
    exportList->addDeleteLine();
}

void MainWindow::on_CSVText_doubleClicked(const QModelIndex &index)
{
    exportList->loadLineIntoForm(index);
}

void MainWindow::on_btnClearLines_clicked()
{
    exportList->removeSelectedLines();
}

void MainWindow::on_btnClearAll_clicked()
{
    exportList->clearAll();
}

void MainWindow::on_btnCleanBoth_clicked()
{
    exportList->cleanBoth();
}

void MainWindow::on_btnCSVSave_clicked()
{
    exportList->saveList();
}

void MainWindow::on_btnCSVLoad_clicked()
{
    exportList->loadList();
}

void MainWindow::on_btnCSVExecute_clicked()
{
    exportList->execute();
}

void MainWindow::on_btnExtractAirportToCSV_clicked()
{
    exportList->extractAirport();
}

void MainWindow::on_btnImportRawData_clicked()
{
    converters->importRawData();
}

void MainWindow::on_btnCSVWend_clicked()
{
    converters->convertWend2();
}

void MainWindow::on_btnDafifNav_clicked()
{
    converters->convertDafifNav();
}

void MainWindow::on_btnDafifWpt_clicked()
{
    converters->convertDafifWpt();
}

void MainWindow::on_btnDafifIls_clicked()
{
    converters->convertDafifIls();
}

void MainWindow::on_btnDafifApt_clicked()
{
    converters->convertDafifApt();
}

void MainWindow::on_btnDafifRwy_clicked()
{
    converters->convertDafifRwy();
}

void MainWindow::on_btnDafifCom_clicked()
{
    converters->convertDafifCom();
}

void MainWindow::on_btnDafifAts_clicked()
{
    converters->convertDafifAts();
}

void MainWindow::connectPreviewToMap(PreviewDialog *dialog)
{
    map->connectPreviewToMap(dialog);
}
