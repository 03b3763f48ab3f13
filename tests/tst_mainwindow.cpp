// The main window on a real demo installation: start-up, tabs, About box,
// table search with the airport fall-back, blank forms, loading a result row
// and the coordinate dialog of the field table.

#include "applyflow.h"
#include "backgroundjob.h"
#include "cdialoglatlon.h"
#include "ceditglobalvar.h"
#include "indexloader.h"
#include "loghandler.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "recordeditor.h"
#include "tarselschema.h"
#include "testinstall.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// The shared window fixture with the program's log handler installed, so the
// start-up writes "editor_debug.log" in the start directory.
// Makes the window's search answer from its in-memory index (waiting for
// the background read), or by SQL (a read started and stopped leaves the
// index behind the databases until the next one).
void useIndex(MainWindow *w, bool fromIndex)
{
    IndexLoader *loader = w->indexLoader();
    QVERIFY(loader != nullptr);
    if (fromIndex) {
        // When the index is already current, no further `loaded` signal need come, and waiting for
        // one would run into the timeout.
        if (!loader->isCurrent()) {
            QSignalSpy loaded(loader, &IndexLoader::loaded);
            QVERIFY(loaded.wait(120000));
        }
    } else {
        loader->readInBackground();
        loader->stop();
    }
    // Confirms the state that the caller asked for. The QtTest macros return from the function
    // they stand in, so a failure here leaves this helper and is recorded, while the calling test
    // goes on.
    QCOMPARE(loader->isCurrent(), fromIndex);
}

// The constructor installs the program's handler before start() creates the window, so that even
// the first records reach the log. Tests read `startLog` for what the start wrote, or
// logMessages() for the log as it is at that moment.
class LoggedWindow : public WindowFixture
{
public:
    explicit LoggedWindow(const Setup &setup) : WindowFixture(setup)
    {
        m_previousHandler = qInstallMessageHandler(tarselMessageHandler);
    }

    ~LoggedWindow()
    {
        // The window goes first, so that whatever it logs while closing still passes through the
        // program's handler. Without this line the base class would destroy it after the handler
        // had been changed back.
        window.reset();
        qInstallMessageHandler(m_previousHandler);
    }

    void start()
    {
        // May be called again after `window.reset()`, which is how the tests imitate the next
        // start on the same installation.
        WindowFixture::start();
        // The start-up records, before showing the window adds any of Qt's.
        startLog = logMessages();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The messages of the debug log, one per record, without the record head
    // "[debug   ] (function : line) - ".
    QStringList logMessages() const
    {
        QFile file(QDir(startDir()).filePath(QStringLiteral("editor_debug.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString all = QString::fromUtf8(file.readAll());
        QStringList messages;
        // A head counts only at the beginning of a line, which the multiline option allows
        // anywhere in the text. Because `[^\n]` keeps the head on one line, a message with line
        // breaks is not mistaken for several records.
        const QRegularExpression head(QStringLiteral("^\\[(debug|warning|critical|fatal|info) *\\] "
                                                     "\\([^\\n]*? : \\d+\\) - "),
                                      QRegularExpression::MultilineOption);
        QRegularExpressionMatchIterator it = head.globalMatch(all);
        // Position where the current message begins, or -1 before the first head. A message is
        // complete only when the next head is found, so "[debug   ] (f() : 2) - A", "B" and then
        // another head gives the one message "A\nB".
        int start = -1;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (start >= 0)
                messages << all.mid(start, m.capturedStart() - start).trimmed();
            start = m.capturedEnd();
        }
        // The last message has no head after it and runs to the end of the file.
        if (start >= 0)
            messages << all.mid(start).trimmed();
        return messages;
    }

    // Replaced at each start(), so after a second start it describes only that one.
    QStringList startLog;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

// Column values of a search result.
QStringList column(QSqlQueryModel *model, int col)
{
    QStringList values;
    if (model == nullptr)
        return values;
    // Counts the rows the model has fetched so far. For a long result that is read in batches, the
    // list is therefore shorter than the full result.
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->record(row).value(col).toString();
    return values;
}

// Row of the field table whose label is `title`, or -1.
int fieldRow(QTableWidget *table, const QString &title)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        // By the label shown or the catalogue's description it carries.
        const QTableWidgetItem *item = table->item(row, 0);
        // The second test lets callers use the description from the catalogue whatever the
        // interface's language: "Name" finds the row whose label reads "Nom". The first matching
        // row wins.
        if (item && (item->text() == title || item->data(Qt::UserRole).toString() == title))
            return row;
    }
    return -1;
}

void clickCell(QTableWidget *table, int row, int col)
{
    // A row out of view has a rectangle outside the viewport, and a click there would miss it.
    // Scrolling has to come before the rectangle is asked for.
    table->scrollToItem(table->item(row, col));
    const QRect rect = table->visualRect(table->model()->index(row, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace

// Every test builds its own LoggedWindow, so changes to databases and settings do not carry over
// to the next one. Dialogs block the code that opens them, so the answers are queued in a
// ModalAnswerer beforehand, in the order in which the dialogs will appear.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startUpBesideSimulator();
    void startUpElsewhere_data();
    void startUpElsewhere();
    void oneSizeForEveryTabNothingClipped_data();
    void oneSizeForEveryTabNothingClipped();
    void workDirectoryAskedAgain();
    void windowKeepsUserSizes();
    void workDirectoryChangedFromTheMenu();
    void menusAndShortcuts();
    void aboutBox();
    void textsSayWhatIsTrue();
    void savedListGetsTheExtension();
    void updateImportsChosenFile();

    void search_data();
    void search();
    void typingInsideTheText_data();
    void typingInsideTheText();
    void searchFetchesLazily_data();
    void searchFetchesLazily();
    void searchWhileApplying();
    void newRecord_data();
    void newRecord();
    void identifierUnderTwoKeys_data();
    void identifierUnderTwoKeys();
    void resultListNumbersAndSort_data();
    void resultListNumbersAndSort();
    void keyboardAloneOpensAResult();
    void doubleClickLoadsRecord();
    void coordinateDialog_data();
    void coordinateDialog();
    void coordinateWithoutPartner();
};

void TestMainWindow::startUpBesideSimulator()
{
    LoggedWindow f({});
    QVERIFY2(f.valid(), qPrintable(f.install().error()));
    // Nothing is queued, as no dialog is expected. The answerer exists before the start so that it
    // can report one that opens anyway.
    ModalAnswerer answerer;
    f.start();
    QCOMPARE(answerer.seen().size(), 0);

    const QStringList log = f.startLog;
    QVERIFY(!log.isEmpty());
    // The rule and the banner form one record with a line break inside, which is why both are
    // matched in the first message. The quotes around the time are those qDebug puts around a
    // QString.
    QVERIFY2(QRegularExpression(QStringLiteral("^-------------------->\\nStarting TarselEditor "
                                               "\"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\"$"))
                 .match(log.first())
                 .hasMatch(),
             qPrintable(log.first()));
    QVERIFY(!log.contains(QStringLiteral("dirTarsel not found")));
    // The simulator is found by a relative path, two levels above the start directory.
    QVERIFY(log.contains(QStringLiteral("dirTarsel \"../../\"")));
    QVERIFY(!log.contains(QStringLiteral("dirWork not found")));
    QVERIFY(log.contains(QStringLiteral("dirWork \"%1\"").arg(f.install().workDir())));
    QCOMPARE(log.last(), QStringLiteral("Start ended"));
    // init's own records come between the directories and the end.
    QVERIFY(log.indexOf(QStringLiteral("WendTarsel.ini settings")) >
            log.indexOf(QRegularExpression(QStringLiteral("^dirWork "))));

    MainWindow *w = f.window.get();
    // The help texts show images from the editor's resources.
    QVERIFY(!QPixmap(QStringLiteral(":/images/paste.png")).isNull());
    QVERIFY(!QPixmap(QStringLiteral(":/images/new.png")).isNull());
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarsel Editor - Version 0.12"));
    // The map beside the tabs, on the screen.
    QVERIFY(w->findChild<QDockWidget *>()->isVisible());
    // The map is docked beside the tabs, so the window has to be wider than the tab widget alone.
    QVERIFY(w->width() > w->findChild<QTabWidget *>()->width());
    QCOMPARE(f.find<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(w->tableIndex, 0);
    QCOMPARE(f.find<QLabel>("lblBaseName")->text(), QStringLiteral("Aucun enregistrement"));
    QVERIFY(w->resultModel == nullptr);
    QCOMPARE(f.find<QListView>("CSVText")->model(), w->exportModel);

    auto *fields = f.find<QTableWidget>("tableEdit");
    QCOMPARE(fields->columnCount(), 4);
    // No translator is installed in this test, so the headings are the French source texts.
    const QStringList titles = {"Nom", "Type", "Taille", "Valeur"};
    const int widths[] = {150, 35, 35, 150};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(fields->horizontalHeaderItem(c)->text(), titles[c]);
        QCOMPARE(fields->columnWidth(c), widths[c]);
    }

    auto *countries = f.find<QComboBox>("cbCtry");
    QStringList codes;
    for (int i = 0; i < countries->count(); ++i)
        codes << countries->itemText(i);
    // The codes are expected in alphabetical order and without repeats, so the comparison checks
    // the order of the list as well as its content.
    QCOMPARE(codes, QStringList({"BE", "CH", "DE", "ES", "FR", "GB", "IT", "NL", "US"}));

    // The DAFIF buttons stay hidden, even with the import tab shown.
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(2);
    // A widget on a tab that is not shown counts as invisible, so the buttons can be tested only
    // with their tab in front. The visible import button checked after the loop proves that it is.
    const char *dafif[] = {"btnDafifApt", "btnDafifRwy", "btnDafifNav", "btnDafifIls",
                           "btnDafifWpt", "btnDafifAts", "btnDafifCom"};
    for (const char *name : dafif) {
        QVERIFY2(f.find<QPushButton>(name) != nullptr, name);
        QVERIFY2(!f.find<QPushButton>(name)->isVisible(), name);
    }
    QVERIFY(f.find<QPushButton>("btnImportRawData")->isVisible());

    // Closing the window keeps the work directory for the next start.
    f.window.reset();
    // Read through a separate QSettings object once the window is gone, as the next start would
    // do.
    QSettings ini(QDir(f.startDir()).filePath(QStringLiteral("editor.ini")), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("dir/dirWork")).toString(), f.install().workDir());
}

void TestMainWindow::startUpElsewhere_data()
{
    QTest::addColumn<bool>("savedWorkDir");
    QTest::newRow("work directory saved") << true;
    QTest::newRow("first run") << false;
}

void TestMainWindow::startUpElsewhere()
{
    QFETCH(bool, savedWorkDir);
    LoggedWindow::Setup setup;
    // With no simulator near the start directory, the editor has to ask for one. The rejected
    // chooser queued below is the answer to that question, for both rows.
    setup.besideSimulator = false;
    setup.savedWorkDir = savedWorkDir;
    LoggedWindow f(setup);
    QVERIFY(f.valid());

    ModalAnswerer answerer;
    answerer.reject();
    if (!savedWorkDir) {
        // What the folder is for, then the chooser; given up on the second
        // time without an answer.
        answerer.press(QMessageBox::Ok);
        answerer.reject();
        answerer.press(QMessageBox::Retry);
        answerer.reject();
        answerer.press(QMessageBox::Ignore);
    }
    f.start();

    QStringList titles;
    // Class and title together tell a chooser from a message box, and the list keeps the order in
    // which they opened.
    for (const SeenModal &seen : answerer.seen())
        titles << seen.className + QLatin1Char(' ') + seen.title;
    // With a saved work directory, the simulator chooser is the only dialog. On a first run, a
    // box, a chooser, a box, a chooser and a last box follow, six dialogs in all.
    QStringList expected = {
        QStringLiteral("QFileDialog Sélectionner le répertoire de Wend Tarsel (le dossier qui "
                       "contient WendTarsel.exe)")};
    if (!savedWorkDir) {
        const QString chooser = QStringLiteral("QFileDialog Sélectionner le répertoire de travail");
        const QString box = QStringLiteral("QMessageBox Répertoire de travail");
        expected << box << chooser << box << chooser << box;
        // Entry 0 is the simulator chooser, so entry 1 is the box that explains the work
        // directory. value() gives an empty entry instead of stopping the program when there are
        // fewer.
        QVERIFY(answerer.seen().value(1).text.contains(QStringLiteral("listes d'export")));
    }
    QCOMPARE(titles, expected);
    QCOMPARE(answerer.unexpected(), 0);

    const QStringList log = f.startLog;
    QVERIFY(log.contains(QStringLiteral("dirTarsel not found")));
    QCOMPARE(log.contains(QStringLiteral("dirWork not found")), !savedWorkDir);
    // A cancelled chooser leaves an empty simulator directory: no database is
    // found, the window still opens and the country list stays empty.
    QVERIFY(log.contains(QStringLiteral("dirTarsel \"\"")));
    QCOMPARE(log.last(), QStringLiteral("Start ended"));
    QVERIFY(f.window->globalVar->connGEN.isEmpty());
    QCOMPARE(f.find<QComboBox>("cbCtry")->count(), 0);
    QVERIFY(f.window->isVisible());

    // An unanswered prompt saves no empty work directory: the next start asks again.
    f.window.reset();
    QSettings ini(QDir(f.startDir()).filePath(QStringLiteral("editor.ini")), QSettings::IniFormat);
    // The test is for the key itself: after an unanswered first run it must be absent, since a key
    // with an empty value would also be an entry in the file.
    QCOMPARE(ini.contains(QStringLiteral("dir/dirWork")), savedWorkDir);
}

void TestMainWindow::workDirectoryAskedAgain()
{
    LoggedWindow::Setup setup;
    setup.savedWorkDir = false;
    LoggedWindow f(setup);
    QVERIFY(f.valid());
    ModalAnswerer answerer;
    // Four answers in the order of the dialogs: the explanation, a cancelled chooser, Retry, and a
    // chooser that names the directory.
    answerer.press(QMessageBox::Ok);
    answerer.reject(); // an empty answer
    answerer.press(QMessageBox::Retry);
    answerer.answer([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        dialog->setDirectory(f.install().workDir());
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    f.start();
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(f.window->globalVar->dirWork.path(), f.install().workDir());
    // The first box says that the backups are kept there, and the room
    // they may take (the databases' size times the backups kept).
    const QString box = answerer.seen().value(0).text;
    QVERIFY2(box.contains(QStringLiteral("« backups »")) &&
                 box.contains(QStringLiteral("les 10 plus récentes")) &&
                 box.contains(QStringLiteral("prévoyez jusqu'à")),
             qPrintable(box));
    // The databases' size counts each file once, however many databases
    // share its folder.
    qint64 size = 0;
    // Databases may share a folder, and listing that folder once for each of them would find the
    // same files again. The set of absolute paths lets a file add to the total only the first time
    // it is met.
    QSet<QString> files;
    for (const char *code : {"GEN", "WPT", "RTE", "M3D", "OBJ", "TXY", "OSM"}) {
        for (const QFileInfo &file :
             QFileInfo(f.install().dbFile(code)).dir().entryInfoList({"*.db"}, QDir::Files)) {
            if (!files.contains(file.absoluteFilePath()))
                size += file.size();
            files.insert(file.absoluteFilePath());
        }
    }
    // Guards the comparison below: with no files found, a box that gives a size of zero would
    // pass.
    QVERIFY(size > 0);
    // The size is formatted with the same default locale as the running program uses, and a
    // failure prints both texts side by side.
    QVERIFY2(box.contains(QStringLiteral("Vos bases occupent %1 ")
                              .arg(QLocale().formattedDataSize(size))),
             qPrintable(box + " / " + QLocale().formattedDataSize(size)));
}

void TestMainWindow::workDirectoryChangedFromTheMenu()
{
    LoggedWindow f({});
    f.start();
    QTemporaryDir other;
    ModalAnswerer answerer;
    answerer.answer([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        dialog->setDirectory(other.path());
        static_cast<QDialog *>(dialog)->accept();
    });
    QAction *command = f.find<QAction>("actionWorkDirectory");
    QVERIFY(command && f.find<QMenu>("menuFile")->actions().contains(command));
    // The call returns only when the chooser has been answered, so the new directory can be
    // checked right after it.
    command->trigger();
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(QDir(f.window->globalVar->dirWork.path()).absolutePath(),
             QDir(other.path()).absolutePath());
    // Kept for the next start.
    f.window.reset();
    // A new window on the same installation must read the directory chosen in the previous one,
    // not the one the installation was prepared with.
    f.start();
    QCOMPARE(QDir(f.window->globalVar->dirWork.path()).absolutePath(),
             QDir(other.path()).absolutePath());
}

void TestMainWindow::windowKeepsUserSizes()
{
    LoggedWindow f({});
    f.start();
    auto *tabs = f.find<QTabWidget>("tabWidget");
    // Chosen a little above the smallest size, since a smaller one would be raised to the minimum
    // and the comparisons with `chosen` would fail.
    const QSize chosen = f.window->minimumSizeHint() + QSize(40, 30);

    // The user gives the window a size on one tab; the others keep it.
    tabs->setCurrentIndex(1);
    f.window->resize(chosen);
    f.window->move(50, 60);
    tabs->setCurrentIndex(2);
    QCOMPARE(f.window->size(), chosen);
    tabs->setCurrentIndex(0);
    QCOMPARE(f.window->size(), chosen);
    QVERIFY(f.window->close());
    // Taken after close(), while the window object still exists; the next start is compared with
    // this position.
    const QPoint pos = f.window->pos();
    f.window.reset();

    // The next start opens where the window was, at that size.
    f.start();
    QCOMPARE(f.window->pos(), pos);
    QCOMPARE(f.window->size(), chosen);

    // The window cannot be made so small that the panels overlap.
    f.window->resize(600, 400);
    // Both sides end up larger than asked for, which shows that the minimum size overrides the
    // request for 600 by 400.
    QVERIFY(f.window->width() > 600 && f.window->height() > 400);
}

void TestMainWindow::menusAndShortcuts()
{
    LoggedWindow f({});
    f.start();
    MainWindow *w = f.window.get();
    QVERIFY(!w->windowIcon().isNull());

    auto *file = f.find<QMenu>("menuFile");
    auto *view = f.find<QMenu>("menuView");
    auto *help = f.find<QMenu>("menuHelp");
    QVERIFY(file && view && help);
    QStringList shortcuts;
    for (QAction *action : file->actions())
        shortcuts << action->shortcut().toString();
    for (const char *key : {"Ctrl+O", "Ctrl+S", "Ctrl+Q"})
        QVERIFY2(shortcuts.contains(QLatin1String(key)), key);
    // The view menu holds the map's toggle, on Ctrl+M, and is hidden
    // whenever nothing fills it.
    QAction *map = f.find<QAction>("actionMap");
    QVERIFY(map && view->actions().contains(map));
    QCOMPARE(map->shortcut().toString(), QStringLiteral("Ctrl+M"));
    QVERIFY(view->menuAction()->isVisible());
    // Once the map's toggle is taken out, the menu has nothing left and must hide itself; adding
    // it again must bring the menu back. The state follows the actions and is not fixed at
    // start-up.
    view->removeAction(map);
    QVERIFY(!view->menuAction()->isVisible());
    view->addAction(map);
    QVERIFY(view->menuAction()->isVisible());
    QCOMPARE(help->actions().size(), 4); // guide, separator, About, About Qt

    // Ctrl+F goes to the search field on its tab.
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.find<QTabWidget>("tabWidget")->currentIndex(), 1);
    // Asks for the focus widget inside this window, which is known even when the window is not the
    // active one on the desktop.
    QCOMPARE(w->focusWidget(), f.find<QLineEdit>("edSearch"));

    // Ctrl+O loads a list, starting in the work directory; Ctrl+S saves it.
    ModalAnswerer answerer;
    QString start;
    // The directory has to be read while the dialog is open, so it is copied to `start` before the
    // dialog is rejected.
    answerer.answer([&](QWidget *dialog) {
        start = static_cast<QFileDialog *>(dialog)->directory().absolutePath();
        static_cast<QDialog *>(dialog)->reject();
    });
    answerer.chooseFiles({});
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    // The load dialog took the activation away. Shortcuts work only in the active window, so the
    // test waits for it before it sends Ctrl+S.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Charger un fichier de données CSV"));
    QCOMPARE(answerer.seen().value(1).title, QStringLiteral("Enregistrer les données CSV sous"));
    QCOMPARE(start, QDir(f.install().workDir()).absolutePath());
}

void TestMainWindow::oneSizeForEveryTabNothingClipped_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("French") << false;
    QTest::newRow("English") << true;
}

// The first start shows the tabs and the map side by side; the window keeps
// its size from tab to tab, and at its smallest no button of any tab is
// narrower than its text.
void TestMainWindow::oneSizeForEveryTabNothingClipped()
{
    QFETCH(bool, english);
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral(TARSEL_QM_FILE)));
        // Installed before the window is created, so that its texts are translated as they are
        // set. The English labels differ in length from the French ones, which is why the clipping
        // test runs in both languages.
        QCoreApplication::installTranslator(&translator);
    }
    // The translator goes after the window (declared first).
    LoggedWindow f({});
    f.start();
    MainWindow *w = f.window.get();
    auto *tabs = f.find<QTabWidget>("tabWidget");
    auto *map = w->findChild<QDockWidget *>();
    QVERIFY(map && map->isVisible() && !map->isFloating());
    // The map starts where the tabs end, so the two do not overlap.
    QVERIFY(map->geometry().left() >= tabs->geometry().right());
    QVERIFY(map->width() >= 200);
    const QScreen *screen = w->screen();
    QVERIFY(screen);
    const QSize room = screen->availableGeometry().size();
    // Nine tenths of the screen's width, but no more than 1300, has to be used. On a screen 800
    // wide that makes 720; on one 1920 wide, 1728 is cut to 1300. If the window's minimum does not
    // allow this choice, it has to be exactly that minimum.
    QVERIFY(w->width() >= qMin(room.width() * 9 / 10, 1300) || w->size() == w->minimumSizeHint());

    // The request is below the minimum, so the window stops at its smallest size. Handling the
    // pending events lets the layout settle before the size is read.
    w->resize(1, 1); // as small as it goes
    QApplication::processEvents();
    const QSize smallest = w->size();
    // Tab 0 is in front after the start, so it comes last and each step of the loop really changes
    // the tab.
    for (int tab : {1, 2, 0}) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        QCOMPARE(w->size(), smallest);
        for (QAbstractButton *b : tabs->widget(tab)->findChildren<QAbstractButton *>()) {
            // Hidden buttons, such as the DAFIF ones, have not been given a place by the layout,
            // and their width says nothing.
            if (!b->isVisible())
                continue;
            QVERIFY2(b->width() >= b->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3 < %4")
                                    .arg(b->objectName(), b->text())
                                    .arg(b->width())
                                    .arg(b->sizeHint().width())));
        }
    }
    // Calls the slot with an index that matches none of the tabs visited above; it must leave the
    // window's size alone.
    w->on_tabWidget_currentChanged(7);
    QCOMPARE(w->size(), smallest);
}

void TestMainWindow::aboutBox()
{
    LoggedWindow f({});
    f.start();
    ModalAnswerer answerer;
    // The About box blocks until it is closed, so its answer is queued before the action is
    // called.
    answerer.press(QMessageBox::Ok);
    f.window->on_actionAbout_triggered();
    QCOMPARE(answerer.seen().size(), 1);
    const SeenModal &about = answerer.seen().first();
    QCOMPARE(about.title, QStringLiteral("À propos de Tarsel Editor"));
    const QStringList lines = about.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.first(), QStringLiteral("Tarsel Editor"));
    QCOMPARE(lines.at(2), QStringLiteral("version 0.12"));
    // Where the running editor keeps its files: beside it, here.
    const QDir start(f.startDir());
    QCOMPARE(lines.at(4), "Réglages : " + start.absoluteFilePath("editor.ini"));
    QCOMPARE(lines.at(5), "Journal : " + start.absoluteFilePath("editor_debug.log"));
    QCOMPARE(lines.at(6), "Sauvegardes : " + QDir(f.install().workDir()).absoluteFilePath("backups"));
}

void TestMainWindow::textsSayWhatIsTrue()
{
    // Every apply is backed up and "Restaurer…" puts the backup back: no
    // text may say that a change cannot be undone.
    LoggedWindow f({});
    f.start();
    // The second alternative stops at the stem "annul", so that it matches whatever ending the
    // word has.
    const QRegularExpression irreversible(QStringLiteral("irréversible|ne peut pas être annul"));
    const QString updates = f.find<QTextEdit>("textEdit_3")->toPlainText();
    QVERIFY2(!updates.contains(irreversible), qPrintable(updates));
    QVERIFY(updates.contains(QStringLiteral("backups")) &&
            updates.contains(QStringLiteral("« Restaurer… »")));
    // The rest of the text is still there.
    QVERIFY(updates.contains(QStringLiteral("Ces fichiers sont de la forme xxx.CSV.")));
    QVERIFY(updates.contains(QStringLiteral("GEN.db pour les aéroports et navaids")));
    // The tooltips must do more than avoid the forbidden words: they have to mention the backup
    // and the word "Expert" as well.
    for (const char *button : {"btnCSVLoad", "btnCSVExecute"}) {
        const QString tip = f.find<QPushButton>(button)->toolTip();
        QVERIFY2(!tip.contains(irreversible), button);
        QVERIFY2(tip.contains(QStringLiteral("sauvegarde")) && tip.contains(QStringLiteral("Expert")),
                 button);
    }

    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);     // the guide
    answerer.press(QMessageBox::Cancel); // the warning of "CSV Exécute"
    f.window->on_actionUserGuide_triggered();
    // Gives the command one line to work on. The warning is answered with Cancel, so the list is
    // not applied.
    f.window->exportModel->setStringList({QStringLiteral("WPT;WPT;-;ukey;OKIPAFR")});
    f.find<QPushButton>("btnCSVExecute")->click();
    QCOMPARE(answerer.seen().size(), 2);
    const QString guide = answerer.seen().at(0).text;
    QVERIFY2(!guide.contains(irreversible), qPrintable(guide));
    // Every command of the window has its paragraph, under the name the
    // window gives it.
    for (const char *part : {"Aperçu", "Sauvegardes", "Restaurer…", "Carte", "--help",
                             "Données X-Plane / FlightGear…", "Exporter mes modifications…",
                             "Coordonnées", "Répertoire de travail…", "Entrée"})
        QVERIFY2(guide.contains(QString::fromUtf8(part)), part);
    // The names come from the actions themselves, so a renamed command fails here until the guide
    // is changed too. The "&" that marks the keyboard letter is removed, because the guide shows
    // the plain name.
    const QList<QAction *> commands{f.find<QAction>("actionExportChanges"),
                                    f.find<QAction>("actionWorkDirectory")};
    for (QAction *command : commands) {
        QVERIFY(command);
        QVERIFY2(guide.contains(command->text().remove('&')), qPrintable(command->text()));
    }

    const QString warning = answerer.seen().at(1).text;
    QVERIFY2(!warning.contains(irreversible), qPrintable(warning));
    QVERIFY(warning.contains(QStringLiteral("sauvegarde")) &&
            warning.contains(QStringLiteral("Voulez-vous continuer ?")));
}

void TestMainWindow::savedListGetsTheExtension()
{
    // A name typed without extension gets the ".CSV" that "CSV Charge"
    // looks for.
    LoggedWindow f({});
    f.start();
    f.window->exportModel->setStringList({QStringLiteral("WPT;WPT;-;ukey;OKIPAFR")});
    const QDir work(f.install().workDir());
    ModalAnswerer answerer;
    answerer.chooseFiles({work.filePath(QStringLiteral("mylist"))});
    f.find<QPushButton>("btnCSVSave")->click();
    QCOMPARE(answerer.pending(), 0);
    QVERIFY(work.exists(QStringLiteral("mylist.CSV")));
    // The bare name must not exist either: the extension is part of the name when the file is
    // written, not added in a second copy.
    QVERIFY(!work.exists(QStringLiteral("mylist")));
    // Saving also resets the mark for unsaved changes, which setStringList above may have set.
    QVERIFY(!f.window->exportListChanged());
    // A name with its own extension keeps it.
    answerer.chooseFiles({work.filePath(QStringLiteral("other.txt"))});
    f.find<QPushButton>("btnCSVSave")->click();
    QVERIFY(work.exists(QStringLiteral("other.txt")));
}

void TestMainWindow::updateImportsChosenFile()
{
    LoggedWindow f({});
    f.start();
    const QString exchange = QDir(f.install().workDir()).filePath(QStringLiteral("drop.CSV"));
    QFile file(exchange);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One line of the exchange format: database, table, "-" for a deletion, key field and key. It
    // removes the airport EGLL, which the search at the end must no longer find.
    file.write("GEN;APT;-;ukey;EGLL\n");
    // Closing writes the buffered line to disk before the editor opens the file.
    file.close();

    ModalAnswerer answerer;
    // Three dialogs are expected: the file chooser, the preview, which is accepted, and the
    // closing message.
    answerer.chooseFiles({exchange});
    answerer.answer([](QWidget *preview) { static_cast<QDialog *>(preview)->accept(); });
    answerer.press(QMessageBox::Ok);
    QTest::mouseClick(f.find<QPushButton>("btnUpdate"), Qt::LeftButton);
    // The import runs in the background after the click has returned, so its result can be checked
    // only after this wait.
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(answerer.seen().size(), 3);
    QCOMPARE(answerer.seen().at(1).className, QStringLiteral("PreviewDialog"));
    QCOMPARE(answerer.seen().last().title, QStringLiteral("Importation"));

    f.find<QComboBox>("cbTable")->setCurrentIndex(0);
    QTest::keyClicks(f.find<QLineEdit>("edSearch"), "egll");
    QCOMPARE(f.window->resultModel->rowCount(), 0);
}

void TestMainWindow::search_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("fromIndex"); // answered from memory, else by SQL

    struct Case
    {
        // `keyColumn` is the column of the result that `keys` is compared with. For airports it is
        // the record's own key, while for COM and ILS it is the key of the airport they belong to.
        const char *name;
        int table;
        const char *typed;
        int keyColumn;
        QStringList keys;
    };
    const Case cases[] = {
        {"APT by key prefix", 0, "lfp", 1, {"LFPG", "LFPO"}},
        {"APT by name", 0, "heathrow", 1, {"EGLL"}},
        {"COM by airport key", 1, "lfpo", 2, {"LFPO", "LFPO"}},
        {"COM through airport name", 1, "orly", 2, {"LFPO", "LFPO"}},
        {"RWY through airport name", 2, "heathrow", 1, {"EGLL", "EGLL"}},
        {"ILS through airport name", 3, "kennedy", 2, {"KJFK"}},
        {"NAV by name", 4, "pontoise", 1, {"FR1PON0"}},
        {"NAV has no airport fall-back", 4, "heathrow", 1, {}},
        {"WPT on its own database", 5, "oki", 2, {"OKIPAFR"}},
        {"nothing found", 1, "zzzz", 2, {}},
    };
    for (const Case &c : cases) {
        // Each case runs by SQL and from the index with the same expected keys, so the two ways of
        // searching have to agree. Ten cases make twenty rows.
        for (bool fromIndex : {false, true}) {
            QTest::addRow("%s (%s)", c.name, fromIndex ? "index" : "SQL")
                << c.table << QString::fromUtf8(c.typed) << c.keyColumn << c.keys << fromIndex;
        }
    }
}

void TestMainWindow::search()
{
    QFETCH(int, table);
    QFETCH(QString, typed);
    QFETCH(int, keyColumn);
    QFETCH(QStringList, keys);
    QFETCH(bool, fromIndex);

    LoggedWindow f({});
    f.start();
    ModalAnswerer answerer;
    MainWindow *w = f.window.get();
    // Which source answers is settled when a search runs, so the index has to be in the wanted
    // state before the table is chosen and the text typed.
    useIndex(w, fromIndex);
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    f.find<QComboBox>("cbTable")->setCurrentIndex(table);
    QCOMPARE(w->tableIndex, table);

    auto *edit = f.find<QLineEdit>("edSearch");
    QTest::keyClicks(edit, typed);
    // The field turns what is typed into capitals: "heathrow" becomes "HEATHROW".
    QCOMPARE(edit->text(), typed.toUpper());
    QCOMPARE(answerer.unexpected(), 0);

    QCOMPARE(f.find<QTableView>("tableList")->model(), w->resultModel);
    QCOMPARE(w->resultModel->isFromIndex(), fromIndex);
    // Compares the order and the repeats too: "orly" must list LFPO twice, once for each of its
    // two frequencies.
    QCOMPARE(column(w->resultModel, keyColumn), keys);
    // The whole record is listed, as the field table needs it.
    QCOMPARE(w->resultModel->columnCount(), TarselSchema::descriptorsForIndex(table)->count);
    for (int row = 0; row < w->resultModel->rowCount(); ++row)
        QCOMPARE(f.find<QTableView>("tableList")->rowHeight(row), 20);
}

void TestMainWindow::identifierUnderTwoKeys_data()
{
    QTest::addColumn<bool>("fromIndex");
    QTest::newRow("SQL") << false;
    QTest::newRow("index") << true;
}

// An installation whose airport LFPG is also stored under another key with
// the same identifier: a search for the identifier lists both records.
void TestMainWindow::identifierUnderTwoKeys()
{
    QFETCH(bool, fromIndex);
    LoggedWindow f({});
    {
        // The second record is added before the window starts, so that both the SQL search and the
        // index see it. The block ends the lives of `db` and `q`, because a connection may be
        // removed only when no object uses it any more.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst-twokeys");
        db.setDatabaseName(f.install().dbFile("GEN"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The row is copied by way of a temporary table, so only the key has to be named and not
        // the other columns. The table disappears with the connection.
        QVERIFY(q.exec("CREATE TEMP TABLE t AS SELECT * FROM APT WHERE ukey = 'LFPG'"));
        QVERIFY(q.exec("UPDATE t SET ukey = 'LF00330'"));
        QVERIFY(q.exec("INSERT INTO APT SELECT * FROM t"));
        QVERIFY(q.exec("SELECT COUNT(*) FROM APT WHERE iden = 'LFPG'") && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }
    QSqlDatabase::removeDatabase("tst-twokeys");
    f.start();
    MainWindow *w = f.window.get();
    useIndex(w, fromIndex);
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    f.find<QComboBox>("cbTable")->setCurrentIndex(0);
    QTest::keyClicks(f.find<QLineEdit>("edSearch"), "lfpg");
    QCOMPARE(w->resultModel->isFromIndex(), fromIndex);
    // The order is part of the check: the record stored under LFPG itself comes before the one
    // that merely has it as identifier.
    QCOMPARE(column(w->resultModel, 1), QStringList({"LFPG", "LF00330"}));
}

void TestMainWindow::resultListNumbersAndSort_data()
{
    QTest::addColumn<bool>("fromIndex");
    QTest::newRow("SQL") << false;
    QTest::newRow("index") << true;
}

// The result list writes numbers as the field table does, in any language,
// has no sort arrow until the user sorts, and then lists its rows in the
// arrow's order (numbers as numbers); a row opened is the row shown.
void TestMainWindow::resultListNumbersAndSort()
{
    QFETCH(bool, fromIndex);
    // French writes decimals with a comma, so a list that followed the locale would show one and
    // fail the check for a point below. The former default is kept here to be put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    LoggedWindow f({});
    f.start();
    MainWindow *w = f.window.get();
    useIndex(w, fromIndex);
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    f.find<QComboBox>("cbTable")->setCurrentIndex(0);
    auto *list = f.find<QTableView>("tableList");
    // A section outside the existing columns means that no arrow is shown.
    QVERIFY(list->horizontalHeader()->sortIndicatorSection() < 0 ||
            list->horizontalHeader()->sortIndicatorSection() >= w->resultModel->columnCount());
    QTest::keyClicks(f.find<QLineEdit>("edSearch"), "%"); // every airport
    QVERIFY(w->resultModel->rowCount() >= 3);

    // A column of decimal numbers (a latitude).
    int column = -1;
    // Looks for the first column whose value in the first row is a double with a fraction. A whole
    // number would not do, as its text need not contain a decimal mark at all.
    for (int c = 0; c < w->resultModel->columnCount() && column < 0; ++c) {
        const QVariant v = w->resultModel->index(0, c).data(Qt::EditRole);
        if (v.userType() == QMetaType::Double && v.toDouble() != std::floor(v.toDouble()))
            column = c;
    }
    QVERIFY(column >= 0);
    const QString shown = w->resultModel->index(0, column).data().toString();
    QVERIFY2(shown.contains('.') && !shown.contains(','), qPrintable(shown));
    // The text shown and the text made from the stored value must be the same, because the field
    // table writes its values that way.
    QCOMPARE(shown, w->resultModel->record(0).value(column).toString());

    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        list->sortByColumn(column, order);
        QList<double> values;
        // The values are read back through record(), the function that the tests use for the
        // record behind a row. This ties the sorted list to the records: a view sorted on its own
        // would still give them in the old order.
        for (int row = 0; row < w->resultModel->rowCount(); ++row)
            values << w->resultModel->record(row).value(column).toDouble();
        // Sorting doubles gives the numeric order, in which 9 comes before 10. A list sorted as
        // text would put them the other way round and fail.
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        if (order == Qt::DescendingOrder)
            std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(values, sorted);
    }
    // A new search keeps the chosen order.
    QTest::keyClicks(f.find<QLineEdit>("edSearch"), "e");
    QVERIFY(w->resultModel->rowCount() >= 2);
    QList<double> values;
    for (int row = 0; row < w->resultModel->rowCount(); ++row)
        values << w->resultModel->record(row).value(column).toDouble();
    // Descending was the last order chosen. Read backwards, the values must therefore be
    // ascending.
    QVERIFY(std::is_sorted(values.rbegin(), values.rend()));
    QLocale::setDefault(saved);
}

void TestMainWindow::typingInsideTheText_data()
{
    QTest::addColumn<QString>("typed");
    // The second row types a capital, where changing the case alters nothing. The cursor must
    // still move to the end, so that step may not depend on the text having changed.
    QTest::newRow("lower case") << "p";
    QTest::newRow("already upper case") << "P";
}

void TestMainWindow::typingInsideTheText()
{
    QFETCH(QString, typed);
    LoggedWindow f({});
    f.start();
    auto *edit = f.find<QLineEdit>("edSearch");
    edit->setText(QStringLiteral("LFG"));
    // The cursor stands between "LF" and "G". A line edit by itself would leave it at 3 after the
    // new letter; the expected 4 is the end of "LFPG".
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, typed);

    // Every keystroke leaves the upper-cased text with the cursor at its end.
    QCOMPARE(edit->text(), QStringLiteral("LFPG"));
    QCOMPARE(edit->cursorPosition(), 4);
    QCOMPARE(f.window->searchText, QStringLiteral("LFPG"));
    QCOMPARE(column(f.window->resultModel, 1), QStringList{"LFPG"});
}

void TestMainWindow::searchFetchesLazily_data()
{
    QTest::addColumn<bool>("fromIndex");
    QTest::newRow("SQL") << false;
    QTest::newRow("index") << true;
}

void TestMainWindow::searchFetchesLazily()
{
    QFETCH(bool, fromIndex);
    LoggedWindow::Setup setup;
    // Enough waypoints to fill more than one batch. The demo data has 11 of its own, which makes
    // the 3011 rows expected at the end.
    setup.demo.waypoints = 3000;
    LoggedWindow f(setup);
    QVERIFY(f.valid());
    f.start();
    MainWindow *w = f.window.get();
    useIndex(w, fromIndex);

    // An empty text matches every waypoint; the view gets them in batches.
    f.find<QComboBox>("cbTable")->setCurrentIndex(5);
    QVERIFY(w->resultModel != nullptr);
    QVERIFY(w->resultModel->rowCount() > 0);
    QVERIFY(w->resultModel->rowCount() < 3000);
    QVERIFY(w->resultModel->canFetchMore());
    while (w->resultModel->canFetchMore())
        w->resultModel->fetchMore();
    QCOMPARE(w->resultModel->rowCount(), 3011);
    // Row 3010 is the last one and arrived in a late batch, so this shows that fetched rows also
    // get the height of 20.
    QCOMPARE(f.find<QTableView>("tableList")->rowHeight(3010), 20);
}

void TestMainWindow::searchWhileApplying()
{
    LoggedWindow f({});
    f.start();
    MainWindow *w = f.window.get();
    // The index must be complete before the run, as it is what answers the search while the
    // databases are being changed.
    useIndex(w, true);
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    f.find<QComboBox>("cbTable")->setCurrentIndex(0);
    auto *edit = f.find<QLineEdit>("edSearch");

    // The run asks before emptying NAV: the apply is under way, with EGLL's
    // delete before it, while the question is on screen.
    const QString exchange = QDir(f.install().workDir()).filePath(QStringLiteral("during.CSV"));
    QFile file(exchange);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GEN;APT;-;ukey;EGLL\nGEN;NAV;-;ukey;;\n");
    file.close();

    // The results are stored here and checked after the run. A check that failed inside the
    // callback would return from it before OK is pressed and leave the question open.
    bool asked = false;
    bool searchOpen = false;
    bool runnerBusy = false;
    QStringList during;
    ModalAnswerer answerer;
    answerer.chooseFiles({exchange});
    answerer.answer([](QWidget *preview) { static_cast<QDialog *>(preview)->accept(); });
    answerer.answer([&](QWidget *box) {
        asked = true;
        runnerBusy = w->findChild<ApplyFlow *>()->backgroundRunner()->isRunning();
        searchOpen = edit->isEnabled() && f.find<QComboBox>("cbTable")->isEnabled();
        // Emptied first, so that the keystrokes start a fresh search and do not add to an earlier
        // text.
        edit->clear();
        QTest::keyClicks(edit, "egl");
        during = column(w->resultModel, 1);
        // Lets the run go on, so the state read above belongs to an apply that was still under
        // way.
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    answerer.press(QMessageBox::Ok); // the end
    QTest::mouseClick(f.find<QPushButton>("btnUpdate"), Qt::LeftButton);
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.unexpected(), 0);
    QVERIFY(asked);
    QVERIFY(runnerBusy);
    QVERIFY(searchOpen);
    // The databases as they were before the run.
    QCOMPARE(during, QStringList{"EGLL"});

    // Once the run is over the search shows the changed rows (by SQL until
    // the databases are read again), then from the new read.
    edit->clear();
    QTest::keyClicks(edit, "egl");
    QCOMPARE(w->resultModel->rowCount(), 0);
    // Waits for the new read of the databases. The same search must then give no rows from memory
    // either, so the index has not kept the deleted airport.
    useIndex(w, true);
    edit->clear();
    QTest::keyClicks(edit, "egl");
    QVERIFY(w->resultModel->isFromIndex());
    QCOMPARE(w->resultModel->rowCount(), 0);
}

void TestMainWindow::newRecord_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("rightAligned");

    struct Case
    {
        const char *tag;
        int table, rows;
        const char *title, *type, *size, *value;
        bool rightAligned;
    };
    // A new record starts with "0" in an integer field, "0.0" in a double and nothing in a text
    // field. The NAV row shows that type F differs from D: it starts empty and is not aligned to
    // the right.
    const Case cases[] = {
        {"APT integer", 0, 50, "Tile key", "I", "0", "0", true},
        {"APT double", 0, 50, "Latitude", "D", "0", "0.0", true},
        {"APT text", 0, 50, "Name", "C", "40", "", false},
        {"NAV float", 4, 17, "Latitude", "F", "0", "", false},
        {"COM", 1, 12, "Tile key", "I", "0", "0", true},
        {"RWY", 2, 71, "Airport key", "C", "10", "", false},
        {"ILS", 3, 14, "Tile key", "I", "0", "0", true},
        {"WPT", 5, 16, "Tile key", "I", "0", "0", true},
    };
    for (const Case &c : cases) {
        QTest::newRow(c.tag) << c.table << c.rows << QString(c.title) << QString(c.type)
                             << QString(c.size) << QString(c.value) << c.rightAligned;
    }
}

void TestMainWindow::newRecord()
{
    QFETCH(int, table);
    QFETCH(int, rows);
    QFETCH(QString, title);
    QFETCH(QString, type);
    QFETCH(QString, size);
    QFETCH(QString, value);
    QFETCH(bool, rightAligned);

    LoggedWindow f({});
    f.start();
    MainWindow *w = f.window.get();
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    f.find<QComboBox>("cbTable")->setCurrentIndex(table);
    QCOMPARE(w->tableIndex, table);
    QTest::mouseClick(f.find<QPushButton>("btnNewRec"), Qt::LeftButton);

    auto *fields = f.find<QTableWidget>("tableEdit");
    QCOMPARE(fields->rowCount(), rows);
    // The caption must be the name of the table whose blank form is shown, at the same index as in
    // the combo box.
    QCOMPARE(f.find<QLabel>("lblBaseName")->text(),
             QString::fromLatin1(TarselSchema::tableList[table]));
    const int row = fieldRow(fields, title);
    QVERIFY(row >= 0);
    // The label is in the interface's language.
    if (title == QLatin1String("Name"))
        QCOMPARE(fields->item(row, 0)->text(), QStringLiteral("Nom"));
    QCOMPARE(fields->item(row, 1)->text(), type);
    QCOMPARE(fields->item(row, 2)->text(), size);
    QCOMPARE(fields->item(row, 3)->text(), value);
    QCOMPARE(bool(fields->item(row, 3)->textAlignment() & Qt::AlignRight), rightAligned);
    QCOMPARE(fields->rowHeight(row), 20);

    // Labels, types and sizes are fixed; of the values only the first field's is.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(fields->item(r, c)->flags(), Qt::NoItemFlags);
        // The first field of a record cannot be edited even in a blank form; from the second field
        // on, each value can.
        QCOMPARE(bool(fields->item(r, 3)->flags() & Qt::ItemIsEditable), r != 0);
    }
}

// Search, open and reach the export list with the keyboard alone: Tab goes
// from pane to pane, Return opens the result row.
void TestMainWindow::keyboardAloneOpensAResult()
{
    LoggedWindow f({});
    f.start();
    MainWindow *w = f.window.get();
    w->activateWindow();
    // Keyboard focus exists only in the active window. Without the wait,
    // QApplication::focusWidget() could still be null below.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    auto *edit = f.find<QLineEdit>("edSearch");
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, "egll");
    QVERIFY(w->resultModel->rowCount() > 0);

    auto *list = f.find<QTableView>("tableList");
    auto *fields = f.find<QTableWidget>("tableEdit");
    auto *exports = f.find<QListView>("CSVText");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    // The row is taken from the view rather than assumed, so the comparison further down holds
    // whichever row the Down key reaches.
    const int row = list->currentIndex().row();
    QVERIFY(row >= 0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(f.find<QLabel>("lblBaseName")->text(), QStringLiteral("APT"));
    // Row 1 of the field table shows column 1 of the opened record: the form lists the columns of
    // the result downwards.
    QCOMPARE(fields->item(1, 3)->text(), w->resultModel->record(row).value(1).toString());

    // Out of the results and of the field table in one key each, however
    // many cells they hold.
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fields);
    QTest::keyClick(fields, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), exports);
}

void TestMainWindow::doubleClickLoadsRecord()
{
    LoggedWindow f({});
    f.start();
    MainWindow *w = f.window.get();
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    auto *tables = f.find<QComboBox>("cbTable");
    tables->setCurrentIndex(1);
    QTest::keyClicks(f.find<QLineEdit>("edSearch"), "egll");
    QCOMPARE(w->resultModel->rowCount(), 3);

    auto *list = f.find<QTableView>("tableList");
    // The second of three rows is used, so that code which opened the first row regardless of the
    // click would fail.
    const QModelIndex second = w->resultModel->index(1, 2);
    list->scrollTo(second);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(second).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualRect(second).center());

    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    // Clearing the selection must not touch the record just loaded, whose fields are checked next.
    QTest::mouseClick(f.find<QPushButton>("btnClearSel"), Qt::LeftButton);
    QVERIFY(!list->selectionModel()->hasSelection());

    auto *fields = f.find<QTableWidget>("tableEdit");
    const QSqlRecord record = w->resultModel->record(1);
    QCOMPARE(fields->rowCount(), 12);
    QCOMPARE(f.find<QLabel>("lblBaseName")->text(), QStringLiteral("COM"));
    for (int i = 0; i < record.count(); ++i) {
        QTableWidgetItem *value = fields->item(i, 3);
        QCOMPARE(value->text(), record.value(i).toString());
        // The first field stays locked in a loaded record, as in a blank one. The others can be
        // edited, and blue marks their values as loaded.
        if (i == 0) {
            QCOMPARE(value->flags(), Qt::NoItemFlags);
        } else {
            QCOMPARE(value->foreground().color(), QColor(Qt::blue));
            QVERIFY(value->flags() & Qt::ItemIsEditable);
        }
    }
    QCOMPARE(fields->item(fieldRow(fields, QStringLiteral("COM name")), 3)->text(),
             QStringLiteral("TOWER"));

    // Choosing another table searches again but keeps the loaded record.
    tables->setCurrentIndex(0);
    QCOMPARE(w->tableIndex, 0);
    QCOMPARE(f.find<QLabel>("lblBaseName")->text(), QStringLiteral("COM"));
    QCOMPARE(fields->rowCount(), 12);
    QCOMPARE(fields->item(2, 3)->text(), QStringLiteral("EGLL"));
    // The search text "EGLL" was kept as well, so the airport table is searched with it at once
    // and lists that airport.
    QCOMPARE(column(w->resultModel, 1), QStringList{"EGLL"});
}

void TestMainWindow::coordinateDialog_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("toSouth"); // the dialog's latitude changes hemisphere
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");

    // Both cells hold "174385.230" and "1295012.340" before the click.
    QTest::newRow("latitude clicked, accepted unchanged")
        << "Latitude" << false << true << "174385.23"
        << "1295012.34";
    QTest::newRow("longitude clicked, accepted unchanged")
        << "Longitude" << false << true << "174385.23"
        << "1295012.34";
    // The longitude is clicked and the latitude changed, so both cells have to be written back
    // whichever of them opened the dialog.
    QTest::newRow("changed in the dialog") << "Longitude" << true << true << "-174385.23"
                                           << "1295012.34";
    QTest::newRow("cancelled") << "Latitude" << true << false << "174385.230"
                               << "1295012.340";
}

void TestMainWindow::coordinateDialog()
{
    QFETCH(QString, clicked);
    QFETCH(bool, toSouth);
    QFETCH(bool, accept);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);

    LoggedWindow f({});
    f.start();
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QTest::mouseClick(f.find<QPushButton>("btnNewRec"), Qt::LeftButton);
    auto *fields = f.find<QTableWidget>("tableEdit");
    const int latRow = fieldRow(fields, QStringLiteral("Latitude"));
    QVERIFY(latRow > 0);
    // The dialog edits a pair, and the two fields are expected in neighbouring rows, the latitude
    // first.
    QCOMPARE(fields->item(latRow + 1, 0)->text(), QStringLiteral("Longitude"));
    fields->item(latRow, 3)->setText(QStringLiteral("174385.230"));
    fields->item(latRow + 1, 3)->setText(QStringLiteral("1295012.340"));

    ModalAnswerer answerer;
    // Copied from the dialog before the test changes its latitude, so they hold the numbers read
    // from the cells.
    double shownLat = 0, shownLon = 0;
    answerer.answer([&](QWidget *dialog) {
        auto *d = qobject_cast<CDialogLatLon *>(dialog);
        QVERIFY(d != nullptr);
        shownLat = d->lat;
        shownLon = d->lon;
        if (toSouth)
            d->lat = -d->lat;
        if (accept)
            d->accept();
        else
            d->reject();
    });
    // The click returns only after the dialog has been answered, so the cells can be compared
    // right away.
    clickCell(fields, clicked == QLatin1String("Latitude") ? latRow : latRow + 1, 3);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().className, QStringLiteral("CDialogLatLon"));
    QCOMPARE(shownLat, 174385.23);
    QCOMPARE(shownLon, 1295012.34);
    QCOMPARE(fields->item(latRow, 3)->text(), latitude);
    QCOMPARE(fields->item(latRow + 1, 3)->text(), longitude);

    // Other value cells, and the labels of the coordinates, open nothing.
    clickCell(fields, fieldRow(fields, QStringLiteral("Name")), 3);
    clickCell(fields, latRow, 0);
    QCOMPARE(answerer.seen().size(), 1);
}

void TestMainWindow::coordinateWithoutPartner()
{
    LoggedWindow f({});
    f.start();
    // A latitude in the last row has no longitude after it, a longitude in
    // the first row no latitude before it: nothing to edit as a pair.
    static const FieldDescriptor fields[] = {
        {"lon", 'D', 0, "Longitude", 0},
        {"name", 'C', 8, "Name", 1},
        {"lat", 'D', 0, "Latitude", 2},
    };
    MainWindow *w = f.window.get();
    w->fillFieldTable(fields, 3);
    auto *table = f.find<QTableWidget>("tableEdit");
    QCOMPARE(table->rowCount(), 3);

    ModalAnswerer answerer;
    // The slot is called directly with row and column. Row 2 is the latitude without a row after
    // it, row 0 the longitude without one before it; in both cases the neighbouring row must not
    // be looked up outside the table.
    w->on_tableEdit_cellClicked(2, 3);
    w->on_tableEdit_cellClicked(0, 3);
    QCOMPARE(answerer.seen().size(), 0);
    // The cell still holds the value a blank double field starts with.
    QCOMPARE(table->item(2, 3)->text(), QStringLiteral("0.0"));
}

// Supplies main() with the application object that the windows need. The tests run in their
// declared order, those with a _data function once for each row.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
