// The preview dialog and the restore dialog, driven through their widgets.

#include "backupstore.h"
#include "exchangepreview.h"
#include "modalanswerer.h"
#include "previewdialog.h"
#include "previewmodels.h"
#include "restoredialog.h"
#include "testinstall.h"

#include <QtTest>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>

namespace {

// Builds a result by hand, without the engine, so that its size can be chosen freely. Each record
// has two changed fields, so 100000 records give 200000 rows in the list of changes.
PreviewResult bigResult(int changedRecords)
{
    PreviewResult r;
    r.lineCount = changedRecords + 3;
    PreviewResult::Counts wpt;
    wpt.added = 2;
    wpt.changed = changedRecords;
    r.tables.insert("WPT.WPT", wpt);
    PreviewResult::Counts nav;
    // As many records emptied as deleted, together with tableDeleted, describe a table that loses
    // its whole content; the dialog is expected to point it out.
    nav.deleted = 7;
    nav.emptied = 7;
    nav.tableDeleted = true;
    r.tables.insert("GEN.NAV", nav);
    r.changed.reserve(changedRecords);
    for (int i = 0; i < changedRecords; ++i)
        r.changed.append({"WPT.WPT", i + 2, QString("K%1").arg(i),
                          {{"name", "OLD", "NEW"}, {"walt", "0", "100"}},
                          {}});
    r.rejected.append({1, "5 champs au lieu d'au moins 19, ligne ignorée : X"});
    r.warnings.append({4, "la latitude 400000 (wlat) est hors de ±90°."});
    return r;
}

// Adds a row and keeps the earlier ones, so each call changes the content of the file and
// therefore its checksum. The restore tests rely on this to tell the states apart.
void writeDb(const QString &path, const QString &value)
{
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "dialog-test");
        c.setDatabaseName(path);
        QVERIFY(c.open());
        QSqlQuery q(c);
        q.exec("CREATE TABLE IF NOT EXISTS t (v TEXT)");
        QVERIFY(q.exec("INSERT INTO t VALUES ('" + value + "')"));
    }
    // Must come after the inner block: the connection can only be removed cleanly once the
    // database and query objects using it are destroyed. It also leaves the file closed for the
    // copy or restore that follows.
    QSqlDatabase::removeDatabase("dialog-test");
}

} // namespace

class TestSafeDialogs : public QObject
{
    Q_OBJECT
private slots:
    void previewShowsCountsChangesAndProblems();
    void previewButtons_data();
    void previewButtons();
    void previewOfARealFile();
    void restoreListsNewestFirstAndRestoresTheChosenOne();
    void restoreRefusalIsShown();
};

// Uses a result large enough that loading every change at once would be noticed, and checks each
// part of the dialog against the values set in bigResult().
void TestSafeDialogs::previewShowsCountsChangesAndProblems()
{
    const int records = 100000;
    PreviewDialog dialog(bigResult(records), "update.CSV");
    QCOMPARE(dialog.objectName(), QString("PreviewDialog"));
    dialog.show();
    // The dialog has to be really on screen, since the label's visibility and the loading by
    // scrolling are checked below.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *counts = dialog.findChild<QTableWidget *>("tableCounts");
    QVERIFY(counts);
    // GEN.NAV is expected first although bigResult() inserts it second.
    QCOMPARE(counts->rowCount(), 2);
    QCOMPARE(counts->item(0, 0)->text(), QString("GEN.NAV"));
    QCOMPARE(counts->item(0, 4)->text(), QString("7"));
    // The row of the emptied table must stand out from an ordinary one by its background.
    QVERIFY(counts->item(0, 0)->background().color() != counts->item(1, 0)->background().color());
    QCOMPARE(counts->item(1, 2)->text(), QString::number(records));
    auto *emptied = dialog.findChild<QLabel *>("lblEmptied");
    QVERIFY(emptied->isVisible());
    QVERIFY2(emptied->text().contains("GEN.NAV (7)"), qPrintable(emptied->text()));

    // The changes are filled as the view scrolls, not all at once.
    auto *changes = dialog.findChild<QTableView *>("viewChanges");
    auto *model = qobject_cast<PreviewChangesModel *>(changes->model());
    QVERIFY(model);
    // fieldCount() gives the full total from the start, whereas rowCount() gives only the rows
    // loaded so far.
    QCOMPARE(model->fieldCount(), 2 * records);
    // A view on a hidden tab has nothing to display, so its tab is brought forward before rows are
    // expected. The loading happens in the event loop, which is why the checks around it retry.
    dialog.findChild<QTabWidget *>("tabPreview")->setCurrentWidget(changes);
    QTRY_VERIFY(model->rowCount() > 0);
    QVERIFY(model->rowCount() < 2 * records);
    const int before = model->rowCount();
    changes->scrollToBottom();
    QTRY_VERIFY(model->rowCount() > before);
    // Row 1 is the second field of the first record: row 0 holds the name of K0 and row 1 its
    // walt, which goes from 0 to 100.
    QCOMPARE(model->index(1, PreviewChangesModel::KeyColumn).data().toString(), QString("K0"));
    QCOMPARE(model->index(1, PreviewChangesModel::FieldColumn).data().toString(), QString("walt"));
    QCOMPARE(model->index(1, PreviewChangesModel::OldColumn).data().toString(), QString("0"));
    QCOMPARE(model->index(1, PreviewChangesModel::NewColumn).data().toString(), QString("100"));
    // The new value is highlighted while the key cell of the same row has no background of its
    // own.
    QVERIFY(model->index(1, PreviewChangesModel::NewColumn).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model->index(1, PreviewChangesModel::KeyColumn).data(Qt::BackgroundRole).isValid());

    auto *rejected = dialog.findChild<QTableView *>("viewRejected");
    QCOMPARE(rejected->model()->rowCount(), 1);
    QCOMPARE(rejected->model()->index(0, 0).data().toInt(), 1);
    auto *warnings = dialog.findChild<QTableView *>("viewWarnings");
    QVERIFY(warnings->model()->index(0, 1).data().toString().contains("±90°"));
}

void TestSafeDialogs::previewButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("apply") << "btnApply" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "btnCancel" << int(QDialog::Rejected);
}

void TestSafeDialogs::previewButtons()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    PreviewDialog dialog(bigResult(3), "export list");
    auto *box = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(box);
    auto *pressed = box->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    // exec() blocks until the dialog closes, so the click is queued first and delivered once the
    // dialog's own event loop runs.
    QTimer::singleShot(0, pressed, &QPushButton::click);
    QCOMPARE(dialog.exec(), result);
}

void TestSafeDialogs::previewOfARealFile()
{
    // The engine's result as the dialog shows it, on the demo installation.
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    CGlobalVar *s = install.settings();
    const PreviewResult r = ExchangePreview::previewLines(
        {"WPT;WPT;-;ukey;;", "GEN;NAV;-;ukey;NOSUCH", "XXX"}, {{"GEN", s->connGEN}, {"WPT", s->connWPT}},
        ExchangePreview::ExchangeFile);
    PreviewDialog dialog(r, "demo.CSV");
    auto *counts = dialog.findChild<QTableWidget *>("tableCounts");
    QCOMPARE(counts->rowCount(), 1); // the NAV delete finds nothing to delete
    QCOMPARE(counts->item(0, 0)->text(), QString("WPT.WPT"));
    // Every deleted record also counts as emptied, since the whole table goes.
    QCOMPARE(counts->item(0, 5)->text(), counts->item(0, 4)->text()); // emptied
    QVERIFY(dialog.findChild<QLabel *>("lblSummary")->text().contains("ligne 3"));
}

// Takes a backup after the first and after the second write, then writes a third time, so that the
// current file differs from both copies and a restore can be recognised by its checksum.
void TestSafeDialogs::restoreListsNewestFirstAndRestoresTheChosenOne()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("GEN.db");
    writeDb(db, "first");
    BackupStore store(dir.path());
    QFile exchange(dir.filePath("first.CSV"));
    QVERIFY(exchange.open(QIODevice::WriteOnly));
    exchange.write("GEN;APT;-;ukey;X\n");
    exchange.close();
    const BackupStore::Backup older = store.create({{"GEN", db}}, {exchange.fileName(), 1});
    QVERIFY(older.isValid());
    writeDb(db, "second");
    // Without an exchange file name the backup is listed as coming from the export list.
    const BackupStore::Backup newer = store.create({{"GEN", db}}, {QString(), 4});
    QVERIFY(newer.isValid());
    writeDb(db, "third");

    RestoreDialog dialog(&store);
    dialog.show();
    auto *list = dialog.findChild<QTableWidget *>("tableBackups");
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 1)->text(), QString("liste d'export"));
    QCOMPARE(list->item(1, 1)->text(), QString("first.CSV"));
    QCOMPARE(list->item(1, 2)->text(), QString("1"));
    QCOMPARE(list->item(1, 3)->text(), QString("GEN"));
    // Times to the second, and how each apply ended.
    QVERIFY2(list->item(0, 0)->text().contains(QRegularExpression("\\d\\d:\\d\\d:\\d\\d$")),
             qPrintable(list->item(0, 0)->text()));
    // Nothing has been recorded yet about how the apply ended, so the dialog says that it is
    // unknown.
    QCOMPARE(list->item(0, 4)->text(), QString("fin inconnue"));
    QVERIFY(store.recordOutcome(older, BackupStore::Cancelled, 38));
    // The dialog does not follow the store by itself here: the list is read again to show the
    // outcome just recorded for the older backup.
    dialog.listBackups();
    QCOMPARE(list->item(1, 4)->text(), QString("annulée à la ligne 38"));
    QCOMPARE(list->item(1, 3)->text(), QString("GEN")); // the manifest is whole

    QStringList calls;
    dialog.beforeRestore = [&] { calls << "before"; };
    dialog.afterRestore = [&] { calls << "after"; };
    QSignalSpy restored(&dialog, &RestoreDialog::restored);
    // Row 1 is the older backup, so restoring it also proves that the selection is used and not
    // simply the newest entry.
    list->selectRow(1);
    ModalAnswerer answerer;
    // Two boxes will open during the click, the confirmation and then the report, and both answers
    // must be waiting before it.
    answerer.press(QMessageBox::Yes);
    answerer.press(QMessageBox::Ok);
    dialog.findChild<QPushButton *>("btnRestore")->click();
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(answerer.seen().at(1).icon, QMessageBox::Information);
    QCOMPARE(calls, QStringList({"before", "after"}));
    QCOMPARE(restored.size(), 1);
    QCOMPARE(restored.at(0).at(0).toString(), older.id);
    // The restored file has the checksum recorded when the backup was made, so the rows written
    // since then are gone.
    QCOMPARE(BackupStore::fileSha256(db), older.databases.at(0).sha256);

    // "No" restores nothing.
    writeDb(db, "fourth");
    // The file now differs from the backup again, so a restore carried out in spite of the answer
    // would change this checksum. The signal count must stay at one as well.
    const QString current = BackupStore::fileSha256(db);
    answerer.press(QMessageBox::No);
    dialog.findChild<QPushButton *>("btnRestore")->click();
    QCOMPARE(BackupStore::fileSha256(db), current);
    QCOMPARE(restored.size(), 1);
}

void TestSafeDialogs::restoreRefusalIsShown()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("WPT.db");
    writeDb(db, "first");
    BackupStore store(dir.path());
    const BackupStore::Backup backup = store.create({{"WPT", db}}, {});
    QVERIFY(backup.isValid());
    // Only the copied database is removed. The backup's folder stays, so the backup can still be
    // chosen and the failure appears when it is restored.
    QFile::remove(backup.folder + "/" + backup.databases.at(0).copyName);

    RestoreDialog dialog(&store);
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Yes);
    answerer.press(QMessageBox::Ok);
    dialog.findChild<QPushButton *>("btnRestore")->click();
    QCOMPARE(answerer.seen().size(), 2);
    // The confirmation still comes first; the second box is now a warning that explains the
    // refusal, where a successful restore shows an information box.
    QCOMPARE(answerer.seen().at(1).icon, QMessageBox::Warning);
    QVERIFY(answerer.seen().at(1).text.contains("absente ou abîmée"));
}

QTEST_MAIN(TestSafeDialogs)
#include "tst_safedialogs.moc"
