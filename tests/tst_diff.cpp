// File > "Exporter mes modifications…" in the window: a backup picked in the
// restore list, compared on a worker with the databases as they are now; the
// lines land in the export list and what they cannot carry is said in a box.

#include "backupstore.h"
#include "ceditglobalvar.h"
#include "demoinstall.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "windowfixture.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
    void commandLine();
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
    QVERIFY2(answerer.seen()[1].text.contains("GEN.APT : 0 ajouté(s), 1 modifié(s), 0 supprimé(s) ; 1 ligne"),
             qPrintable(answerer.seen()[1].text));
    const QStringList lines = f.window->exportModel->stringList();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith("GEN;APT;+;"));
    QVERIFY(lines.first().contains(";LFPO;"));
    QVERIFY(lines.first().contains(";ORLY;"));
    QVERIFY(action->isEnabled());
}

// --diff OLD NEW between two directories of database files: counts as JSON,
// the lines into --out, an existing file kept without --yes.
void TestDiff::commandLine()
{
    QTemporaryDir tmp;
    QString error;
    QVERIFY(DemoInstall::create(tmp.filePath("old"), {}, &error));
    QVERIFY(DemoInstall::create(tmp.filePath("new"), {}, &error));
    const QString oldSql = tmp.filePath("old/SQL");
    const QString newSql = tmp.filePath("new/SQL");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst-diff-cli");
        db.setDatabaseName(newSql + "/WPT.db");
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("DELETE FROM WPT WHERE rowid IN (1, 2)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("tst-diff-cli");

    auto run = [&](const QStringList &args, QByteArray *out) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8")); // the French counts
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TARSEL_EDITOR_EXE),
                QStringList{"--work", tmp.path(), "--diff", oldSql, newSql} + args);
        p.waitForFinished(120000);
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitCode();
    };
    QByteArray out;
    QCOMPARE(run({"--json"}, &out), 0);
    const QJsonObject tables = QJsonDocument::fromJson(out).object().value("tables").toObject();
    QCOMPARE(tables.keys(), QStringList{"WPT.WPT"});
    QCOMPARE(tables.value("WPT.WPT").toObject().value("deleted").toInt(), 2);
    // Counts in the comparison's own words, adding up: two records deleted,
    // two lines written (each waypoint its own delete line), in all two.
    QCOMPARE(tables.value("WPT.WPT").toObject().value("lines").toInt(), 2);
    QCOMPARE(QJsonDocument::fromJson(out).object().value("lines").toInt(), 2);
    QCOMPARE(run({}, &out), 0);
    QVERIFY2(out.contains("WPT.WPT : 0 ajouté(s), 0 modifié(s), 2 supprimé(s) ; 2 ligne(s)") &&
                 out.contains("Total : 0 ajouté(s), 0 modifié(s), 2 supprimé(s) ; 2 ligne(s)"),
             out.constData());

    const QString file = tmp.filePath("changes.CSV");
    QCOMPARE(run({"--out", file}, nullptr), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count("WPT;WPT;-;ukey;"), 2);
    f.close();
    QCOMPARE(run({"--out", file}, nullptr), 3);       // exists: needs --yes
    QCOMPARE(run({"--out", file, "--yes"}, nullptr), 0);
}

QTEST_MAIN(TestDiff)
#include "tst_diff.moc"
