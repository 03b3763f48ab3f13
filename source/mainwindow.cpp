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
#include <QStatusBar>
#include <QStringListModel>

const char *const MainWindow::version = TARSEL_VERSION;

namespace {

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
    Installation probe;
    probe.root = dirTarsel;
    probe.readDirectories();
    qint64 total = 0;
    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue;
        const QFileInfoList files =
            probe.directory(info).entryInfoList({QStringLiteral("*.db")}, QDir::Files);
        for (const QFileInfo &file : files)
            total += file.size();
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
             << QDateTime::currentDateTime().toString(QStringLiteral("yy-MM-dd hh:mm:ss"));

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
    ui->lblBaseName->setText(tr("Base non définie"));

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
