// The window with no database open (the simulator directory not found and
// its chooser cancelled): the search says once that no database is open and
// how to choose the directory, then does nothing; exchange lines say which
// database is not open. The window says so above its tabs and offers to
// choose the directory; a database locked at start-up is passed over at once
// and opened by "Réessayer". A preview of lines none of whose databases is
// open offers no Apply.

#include "ceditglobalvar.h"
#include "exchangepreview.h"
#include "exportlistexecutor.h"
#include "modalanswerer.h"
#include "previewdialog.h"
#include "windowfixture.h"

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>

class TestNoDatabase : public QObject
{
    Q_OBJECT
private slots:
    void searchSaysOnceThatNoDatabaseIsOpen();
    void simulatorChosenFromTheFileMenu();
    void lockedDatabaseAtStartIsOpenedByRetry();
    void applyOfferedOnlyWithAnOpenDatabase_data();
    void applyOfferedOnlyWithAnOpenDatabase();
};

void TestNoDatabase::searchSaysOnceThatNoDatabaseIsOpen()
{
    WindowFixture::Setup setup;
    setup.besideSimulator = false;
    WindowFixture f(setup);
    QVERIFY(f.valid());
    ModalAnswerer answerer;
    answerer.reject(); // the simulator directory chooser
    MainWindow *w = f.start();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    answerer.clearSeen();

    auto *search = f.find<QLineEdit>("edSearch");
    QVERIFY(search);
    answerer.press(QMessageBox::Ok);
    QTest::keyClicks(search, "egl");

    QCOMPARE(answerer.seen().size(), 1);
    const SeenModal box = answerer.seen().first();
    QCOMPARE(box.title, QString("Tarsel Editor"));
    QVERIFY2(box.text.startsWith("La base de données GEN n'est pas ouverte") &&
                 box.text.contains("WendTarsel.exe"),
             qPrintable(box.text));
    // The rest of the typing is kept.
    QCOMPARE(search->text(), QString("EGL"));
    QCOMPARE(answerer.unexpected(), 0);

    // The export list's lines say which database is not open.
    ExportListExecutor executor{QString(), QString()};
    executor.executeList({"WPT;WPT;-;ukey;X"});
    QCOMPARE(executor.problems().size(), 1);
    QVERIFY2(executor.problems().first().startsWith(
                 "Ligne 1 : la base de données WPT n'est pas ouverte."),
             qPrintable(executor.problems().first()));
}

void TestNoDatabase::simulatorChosenFromTheFileMenu()
{
    WindowFixture::Setup setup;
    setup.besideSimulator = false;
    WindowFixture f(setup);
    QVERIFY(f.valid());
    ModalAnswerer answerer;
    answerer.reject(); // the simulator directory chooser at start-up
    MainWindow *w = f.start();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    auto *notice = f.find<QWidget>("databaseNotice");
    QVERIFY(notice && notice->isVisible());
    QVERIFY2(f.find<QLabel>("lblDatabaseNotice")->text().contains("WendTarsel.exe"),
             qPrintable(f.find<QLabel>("lblDatabaseNotice")->text()));
    QVERIFY(f.find<QPushButton>("btnChooseSimulator")->isVisible());
    QVERIFY(!f.find<QPushButton>("btnRetryDatabases")->isVisible());
    QCOMPARE(f.find<QComboBox>("cbCtry")->count(), 0);

    // The File menu's action: the directory, then its databases.
    answerer.answer([&](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->setDirectory(f.install().simDir());
        static_cast<QDialog *>(chooser)->accept();
    });
    auto *action = f.find<QAction>("actionChooseSimulator");
    QVERIFY(action);
    action->trigger();
    QCOMPARE(answerer.unexpected(), 0);
    QVERIFY(!w->globalVar->connGEN.isEmpty());
    QVERIFY(!w->globalVar->connWPT.isEmpty());
    QVERIFY(!notice->isVisible());
    QVERIFY(f.find<QComboBox>("cbCtry")->count() > 0);
    // The search works at once, and the choice is remembered.
    answerer.clearSeen();
    QTest::keyClicks(f.find<QLineEdit>("edSearch"), "LF");
    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(w->resultModel && w->resultModel->rowCount() > 0);
    QCOMPARE(QSettings("editor.ini", QSettings::IniFormat).value("dir/dirTarsel").toString(),
             QDir(f.install().simDir()).absolutePath());
}

void TestNoDatabase::lockedDatabaseAtStartIsOpenedByRetry()
{
    WindowFixture f;
    QVERIFY(f.valid());
    const QString lockName = QStringLiteral("tst-lock");
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase("QSQLITE", lockName);
        lock.setDatabaseName(f.install().dbFile("WPT"));
        QVERIFY(lock.open());
        QVERIFY(QSqlQuery(lock).exec("BEGIN EXCLUSIVE"));
        QVERIFY(QSqlQuery(lock).exec("DELETE FROM WPT WHERE ukey = 'NOSUCHKEY'"));
    }
    // No box, no wait: the window opens and says which file was passed over.
    ModalAnswerer answerer;
    MainWindow *w = f.start();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(w->globalVar->connWPT.isEmpty());
    QVERIFY(!w->globalVar->connGEN.isEmpty());
    auto *notice = f.find<QWidget>("databaseNotice");
    QVERIFY(notice->isVisible());
    QVERIFY2(f.find<QLabel>("lblDatabaseNotice")->text().contains("WPT.db"),
             qPrintable(f.find<QLabel>("lblDatabaseNotice")->text()));
    auto *retry = f.find<QPushButton>("btnRetryDatabases");
    QVERIFY(retry->isVisible());

    // Still locked: still said.
    QTest::mouseClick(retry, Qt::LeftButton);
    QVERIFY(w->globalVar->connWPT.isEmpty());
    QVERIFY(notice->isVisible());

    // The lock gone, "Réessayer" opens it, and it waits for locks as usual.
    QSqlQuery(QSqlDatabase::database(lockName, false)).exec("COMMIT");
    QSqlDatabase::database(lockName, false).close();
    QSqlDatabase::removeDatabase(lockName);
    QTest::mouseClick(retry, Qt::LeftButton);
    QVERIFY(!w->globalVar->connWPT.isEmpty());
    QVERIFY(!notice->isVisible());
    QSqlQuery timeout(QSqlDatabase::database(w->globalVar->connWPT));
    QVERIFY(timeout.exec("PRAGMA busy_timeout") && timeout.next());
    QCOMPARE(timeout.value(0).toInt(), 3000);
    QCOMPARE(answerer.seen().size(), 0);
}

void TestNoDatabase::applyOfferedOnlyWithAnOpenDatabase_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("offered");
    QTest::newRow("only a database that is not open") << QStringList{"RTE;BDRY;-;ukey;X"} << false;
    QTest::newRow("an open database as well")
        << QStringList{"RTE;BDRY;-;ukey;X", "GEN;NAV;-;ukey;X"} << true;
    QTest::newRow("no database named") << QStringList{"nothing"} << true;
}

void TestNoDatabase::applyOfferedOnlyWithAnOpenDatabase()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, offered);
    TestInstall install;
    QVERIFY(install.isValid());
    QHash<QString, QString> connections{{"GEN", install.settings()->connGEN}};
    const PreviewResult result =
        ExchangePreview::previewLines(lines, connections, ExchangePreview::ExchangeFile);
    QCOMPARE(result.noDatabaseOpen, !offered);
    PreviewDialog dialog(result, "update.CSV");
    QCOMPARE(dialog.findChild<QPushButton *>("btnApply") != nullptr, offered);
    QCOMPARE(!dialog.findChild<QLabel *>("lblNoDatabase")->isHidden(), !offered);
}

QTEST_MAIN(TestNoDatabase)
#include "tst_nodatabase.moc"
