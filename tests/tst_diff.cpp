// File > "Exporter mes modifications…" in the window: a backup picked in the
// restore list, compared on a worker with the databases as they are now; the
// lines land in the export list and what they cannot carry is said in a box.

#include "backupstore.h"
#include "ceditglobalvar.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "windowfixture.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

class TestDiff : public QObject
{
    Q_OBJECT

private slots:
    void exportChangesFromBackup();
};

void TestDiff::exportChangesFromBackup()
{
    WindowFixture f;
    QVERIFY(f.valid());
    f.start();
    QVERIFY(f.window);
    f.window->show();

    BackupStore store(f.window->globalVar->dirWork.path());
    const BackupStore::Backup backup = store.create(
        {{"GEN", f.install().dbFile("GEN")}, {"WPT", f.install().dbFile("WPT")}}, {QString(), 1});
    QVERIFY2(backup.isValid(), qPrintable(store.error()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst-diff-edit");
        db.setDatabaseName(f.install().dbFile("GEN"));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("UPDATE APT SET name = 'ORLY' WHERE ukey = 'LFPO'"));
        db.close();
    }
    QSqlDatabase::removeDatabase("tst-diff-edit");

    QAction *action = f.window->findChild<QAction *>("actionExportChanges");
    QVERIFY(action && f.window->findChild<QMenu *>("menuFile")->actions().contains(action));
    ModalAnswerer answerer;
    answerer.answer([](QWidget *dialog) {
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->findChild<QTableWidget *>("tableBackups")->selectRow(0);
            dialog->findChild<QPushButton *>("btnRestore")->click(); // "Comparer"
        });
    });
    // The databases the backup does not hold are said at the end.
    answerer.press(QMessageBox::Ok);
    action->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen().size(), 2, 60000);
    QCOMPARE(answerer.seen()[0].className, QStringLiteral("RestoreDialog"));
    QVERIFY2(answerer.seen()[1].text.contains("M3D"), qPrintable(answerer.seen()[1].text));
    const QStringList lines = f.window->exportModel->stringList();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith("GEN;APT;+;"));
    QVERIFY(lines.first().contains(";LFPO;"));
    QVERIFY(lines.first().contains(";ORLY;"));
    QVERIFY(action->isEnabled());
}

QTEST_MAIN(TestDiff)
#include "tst_diff.moc"
