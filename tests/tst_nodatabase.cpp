// The window with no database open (the simulator directory not found and
// its chooser cancelled): the search says once that no database is open and
// how to choose the directory, then does nothing; exchange lines say which
// database is not open.

#include "exportlistexecutor.h"
#include "modalanswerer.h"
#include "windowfixture.h"

#include <QtTest>

#include <QLineEdit>

class TestNoDatabase : public QObject
{
    Q_OBJECT
private slots:
    void searchSaysOnceThatNoDatabaseIsOpen();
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

QTEST_MAIN(TestNoDatabase)
#include "tst_nodatabase.moc"
