// "Mise à jour" and "CSV Exécute" through the window, as a user runs them:
// the preview dialog, the backup before the first write, the progress panel
// and its Cancel, the boxes of the run in their order, the summary at the
// end, and the restore of a backup from the File menu.

#include "applyflow.h"
#include "backgroundjob.h"
#include "backupstore.h"
#include "ceditglobalvar.h"
#include "indexloader.h"
#include "jobprogresspanel.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "tarselschema.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// The number is padded to six digits: n = 7 gives N000007, the key N000007FR and the name Point
// 000007. The tests count these rows with GLOB 'N[0-9]*FR', which relies on no demo row having
// such a key.
QString waypointLine(int n)
{
    return QStringLiteral("WPT;WPT;+;1;N%1;N%1FR;Point %1;FR;;78;10;6;174385;8000;;0;0;0;")
        .arg(n, 6, 10, QLatin1Char('0'));
}

QStringList waypointLines(int count)
{
    QStringList lines;
    // Counting starts at 1, so that line i of a file made of these lines carries the number i.
    // cancelLeavesCommittedPrefix() depends on it.
    for (int i = 1; i <= count; ++i)
        lines << waypointLine(i);
    return lines;
}

// A fixture whose window is started and shown on construction, with the preview switched on or
// off, plus helpers that write an input file, run an update and read the databases from outside
// the window. When the installation fails, `window` stays null and valid() is false, so a test
// checks valid() before anything else.
class Flow : public WindowFixture
{
public:
    explicit Flow(bool preview)
    {
        if (!WindowFixture::valid())
            return;
        // Set before the window exists, so that its menu action starts in this state, as
        // previewOffFromMenu() expects. The base constructor has already made the start directory
        // current.
        CEditGlobalVar::setPreviewEnabled(preview);
        start();
        window->show();
    }
    bool valid() const { return WindowFixture::valid() && window; }

    // Writes UTF-8 into the work directory, with a line feed after the last line too, and returns
    // the path to give to the file dialog.
    QString writeFile(const QString &name, const QStringList &lines) const
    {
        const QString path = QDir(install().workDir()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return path;
    }

    // A number read on a connection of its own.
    int count(const QString &code, const QString &sql) const
    {
        // Stays -1 when the file cannot be opened or the query fails, so that a failed read is not
        // taken for a count of zero.
        int n = -1;
        {
            // A separate connection sees only what the window has committed. The name is fixed, so
            // it has to be removed after each call, once the block has ended the handle and the
            // query.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
            db.setDatabaseName(install().dbFile(code));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    n = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase("count");
        return n;
    }

    // "Mise à jour" with `file`, without a preview, its one box answered
    // OK: the boxes seen, the file dialog first.
    QList<SeenModal> update(const QString &file) const
    {
        // Both answers are queued before the click, because the click itself can open the file
        // dialog and wait in it.
        ModalAnswerer answerer;
        answerer.chooseFiles({file});
        answerer.press(QMessageBox::Ok);
        find<QPushButton>("btnUpdate")->click();
        // A timeout or a box without a queued answer gives an empty list, which the callers' check
        // for two boxes turns into a failure.
        if (!waitForApply() || answerer.unexpected() > 0)
            return {};
        return answerer.seen();
    }

    QList<BackupStore::Backup> backups() const { return BackupStore(install().workDir()).list(); }
};

// An answer to pass to ModalAnswerer::answer(). The cast is unchecked, so it fits only where the
// next modal widget is a QDialog.
void acceptDialog(QWidget *dialog)
{
    static_cast<QDialog *>(dialog)->accept();
}

} // namespace

// Each test function builds its own Flow, so the tests share no installation and do not depend on
// their order. A slot ending in _data supplies the rows for the test named before that suffix.
class TestApplyFlow : public QObject
{
    Q_OBJECT
private slots:
    void runReportsInOrderAndCountsMatch();
    void cancelLeavesCommittedPrefix();
    void previewCancelWritesNothing();
    void backupRefusedWritesNothing();
    void previewOffFromMenu();
    void fileInWindows1252IsReadAsAnswered_data();
    void fileInWindows1252IsReadAsAnswered();
    void declinedDeleteSaysWhatTheBackupRestores();
    void lockedDatabaseAsksRetryOrCancel_data();
    void lockedDatabaseAsksRetryOrCancel();
    void exportListEndsWithSummary();
    void restoreFromMenu();
    void fieldTableReadAgainAfterEveryChange();
    void panelShownOnlyWhileWorkRuns();
    void progressReadableAtDefaultSize_data();
    void progressReadableAtDefaultSize();
};

// Runs one file that mixes a whole-table delete, 3000 waypoints to add and 400 lines for a missing
// table, then compares the summary with the tables. The file has 1 + 3000 + 400 = 3401 lines, of
// which 3001 are applied and 400 refused.
void TestApplyFlow::runReportsInOrderAndCountsMatch()
{
    Flow f(false);
    QVERIFY(f.valid());
    // NAV must hold rows at first, or the count of 0 after the run would prove nothing.
    QVERIFY(f.count("GEN", "SELECT COUNT(*) FROM NAV") > 0);
    {
        // Dropped on the window's own connection, looked up by its name. The block ends the query
        // before the run starts.
        QSqlQuery drop(QSqlDatabase::database(f.window->globalVar->connGEN));
        QVERIFY(drop.exec("DROP TABLE ILS"));
    }
    // Taken before the run, because the demo has waypoints of its own and only the difference can
    // be compared with the 3000 lines.
    const int waypoints = f.count("WPT", "SELECT COUNT(*) FROM WPT");
    // Many lines for a table the database does not hold: refused with one
    // reason, told in one box at the end, never a box per line.
    QStringList ils;
    for (int i = 0; i < 400; ++i)
        ils << QStringLiteral("GEN;ILS;+;1;K%1;LFPG;27R;GLE;ILS;1;0;0;0;110.1;3;0;18;").arg(i);
    // The empty field after ukey makes the first line delete the whole of NAV, and the run asks
    // before it does so.
    const QStringList lines = QStringList{"GEN;NAV;-;ukey;;"} + waypointLines(3000) + ils;
    const QString file = f.writeFile("run.CSV", lines);

    qint64 lastDone = -1, lastTotal = -1;
    // Keeps the last values that the runner reported; after the run they must have reached the
    // number of lines in the file.
    QObject::connect(f.window->findChild<ApplyFlow *>()->backgroundRunner(),
                     &BackgroundRunner::progressChanged, [&](qint64 done, qint64 total) {
                         lastDone = done;
                         lastTotal = total;
                     });
    ModalAnswerer answerer;
    // Three modal widgets are expected, and seen() lists them in the same order: 0 is the file
    // dialog, 1 the question about NAV, 2 the summary.
    answerer.chooseFiles({file});
    answerer.press(QMessageBox::Ok); // empty NAV
    answerer.press(QMessageBox::Ok); // the end
    f.find<QPushButton>("btnUpdate")->click();
    QVERIFY(f.waitForApply());

    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(answerer.seen().size(), 3);
    QCOMPARE(answerer.seen()[1].title, QStringLiteral("Attention"));
    QVERIFY(answerer.seen()[1].text.contains(QStringLiteral("table NAV")));
    const QString end = answerer.seen()[2].text;
    QCOMPARE(answerer.seen()[2].title, QStringLiteral("Importation"));
    QVERIFY2(end.startsWith(QStringLiteral("Il y a eu des erreurs")), qPrintable(end));
    // Counted per table and reason, a few lines shown, every line listed in
    // the details.
    const QLocale locale;
    // The summary formats its numbers by the default locale, so the expected texts are built in
    // the same way: 3001 may come with a group separator.
    QVERIFY2(end.contains(QStringLiteral("GEN.ILS, %1 refusée(s) : la table ILS n'existe pas")
                              .arg(locale.toString(400))),
             qPrintable(end));
    QVERIFY2(end.count(QStringLiteral("Ligne ")) <= 3, qPrintable(end));
    QCOMPARE(answerer.seen()[2].details.count(QStringLiteral("Ligne ")), 400);
    // The ILS lines stand last in the file, so the last refusal listed must carry the number 3401.
    QVERIFY(answerer.seen()[2].details.contains(
        QStringLiteral("Ligne %1 : ").arg(lines.size())));

    // The summary's counts are the tables' changes.
    QCOMPARE(f.count("GEN", "SELECT COUNT(*) FROM NAV"), 0);
    const int added = f.count("WPT", "SELECT COUNT(*) FROM WPT") - waypoints;
    QCOMPARE(added, 3000);
    QVERIFY2(end.contains(QStringLiteral("WPT.WPT : %1 appliquée(s), 0 refusée(s), 0 en échec")
                              .arg(locale.toString(added))),
             qPrintable(end));
    QVERIFY2(end.contains(QStringLiteral("GEN.ILS : 0 appliquée(s), %1 refusée(s), 0 en échec")
                              .arg(locale.toString(400))),
             qPrintable(end));
    // Every line of the file in one count.
    QVERIFY2(end.contains(QStringLiteral("%1 ligne(s) : %2 appliquée(s), %3 refusée(s), 0 en "
                                         "échec, 0 non appliquée(s)")
                              .arg(locale.toString(int(lines.size())),
                                   locale.toString(int(lines.size()) - 400),
                                   locale.toString(400))),
             qPrintable(end));
    QVERIFY(end.contains(QStringLiteral("Durée : ")));
    // Refused lines count as progress too, so both values end at 3401 and not at the 3001 lines
    // applied.
    QCOMPARE(lastTotal, qint64(lines.size()));
    QCOMPARE(lastDone, lastTotal);
    // The backup came before the first write.
    QCOMPARE(f.backups().size(), 1);
    QCOMPARE(f.backups().first().appliedName, QStringLiteral("run.CSV"));
    // The buttons come back.
    QVERIFY(f.find<QPushButton>("btnUpdate")->isEnabled());
}

// Cancels a run of 40000 lines from inside its own progress signal, then checks that the range of
// lines the summary calls applied is what the database holds.
void TestApplyFlow::cancelLeavesCommittedPrefix()
{
    Flow f(false);
    QVERIFY(f.valid());
    const int total = 40000;
    const QString file = f.writeFile("long.CSV", waypointLines(total));

    QWidget *panel = f.find<QWidget>("jobProgressPanel");
    QVERIFY(panel);
    bool panelSeen = false;
    bool updateDisabled = false;
    bool cancelInView = false;
    QObject::connect(f.window->findChild<ApplyFlow *>()->backgroundRunner(),
                     &BackgroundRunner::progressChanged, [&](qint64 done, qint64) {
                         // Waits for 2000 lines, so that there is work to keep when the cancel
                         // comes. Once the panel has been seen, later signals do nothing.
                         if (done < 2000 || panelSeen)
                             return;
                         panelSeen = panel->isVisible();
                         updateDisabled = !f.find<QPushButton>("btnUpdate")->isEnabled();
                         // Cancel stays inside the window, even on the narrow
                         // updates tab with its long status text.
                         QWidget *cancel = panel->findChild<QPushButton *>("btnJobCancel");
                         // mapTo() gives the button's corner in window coordinates, so that the
                         // rectangle can be compared with the window's own rect().
                         const QRect where(cancel->mapTo(f.window.get(), QPoint(0, 0)),
                                           cancel->size());
                         cancelInView = cancel->isVisible() && f.window->rect().contains(where);
                         // Clicks whatever buttons the panel has; the Cancel button looked up
                         // above is one of them.
                         for (QPushButton *b : panel->findChildren<QPushButton *>())
                             b->click();
                     });
    ModalAnswerer answerer;
    answerer.chooseFiles({file});
    answerer.press(QMessageBox::Ok);
    f.find<QPushButton>("btnUpdate")->click();
    QVERIFY(f.waitForApply());
    QVERIFY(panelSeen);
    QVERIFY(updateDisabled);
    QVERIFY(cancelInView);

    QCOMPARE(answerer.seen().size(), 2);
    const QString text = answerer.seen()[1].text;
    const QLocale locale;
    // The first number may hold group separators, among them the no-break spaces U+202F and
    // U+00A0, so the class accepts them besides digits. The total is escaped, because a separator
    // such as a dot has a meaning of its own in a pattern.
    const QRegularExpression said(
        QStringLiteral("lignes 1 à ([0-9\\s\\x{202f}\\x{a0},.]+) sur %1 appliquées")
            .arg(QRegularExpression::escape(locale.toString(total))));
    const QRegularExpressionMatch m = said.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    // Drops the separators again: "12 000" becomes 12000.
    const int applied = QString(m.captured(1)).remove(QRegularExpression("[^0-9]")).toInt();
    // The cancel came at 2000 lines or later, so fewer applied lines would mean lost work, and all
    // 40000 would mean that the cancel had no effect.
    QVERIFY2(applied >= 2000 && applied < total, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("La sauvegarde du")));

    // Exactly the lines said are in the file: a committed prefix.
    QCOMPARE(f.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey GLOB 'N[0-9]*FR'"), applied);
    // The count alone would also fit a set of rows with gaps. Line i carries the number i, so a
    // run stopped after 12000 lines must have N012000FR as well.
    QCOMPARE(f.count("WPT", QStringLiteral("SELECT COUNT(*) FROM WPT WHERE ukey = 'N%1FR'")
                                .arg(applied, 6, 10, QLatin1Char('0'))),
             1);
    QCOMPARE(f.backups().size(), 1);
}

// Rejects the preview and shows by file hashes that nothing was written, then runs the same file
// again and accepts it. The file has 201 lines: one APT delete and 200 waypoints.
void TestApplyFlow::previewCancelWritesNothing()
{
    Flow f(true);
    QVERIFY(f.valid());
    const QString file =
        f.writeFile("seen.CSV", QStringList{"GEN;APT;-;ukey;EGLL"} + waypointLines(200));
    // A hash of the whole file shows a change in any table, where a row count would miss a changed
    // value.
    const QString before = BackupStore::fileSha256(f.install().dbFile("WPT"));
    const QString beforeGen = BackupStore::fileSha256(f.install().dbFile("GEN"));

    // A background read of the databases under way gives way to the
    // preview, and reads again once nothing was written.
    IndexLoader *loader = f.window->indexLoader();
    // Starts the read that the run has to stop. The answer below notes, while the preview is open,
    // whether the loader is still at work.
    loader->readInBackground();
    ModalAnswerer answerer;
    answerer.chooseFiles({file});
    QString summary;
    bool mapOffered = false;
    bool readWaited = false;
    // The dialog can be inspected only while it is open, so the answer stores what it finds in the
    // locals above and the checks follow after the run.
    answerer.answer([&](QWidget *dialog) {
        readWaited = !loader->isLoading();
        if (QLabel *label = dialog->findChild<QLabel *>("lblSummary"))
            summary = label->text();
        // The window's preview can show its changes on the map.
        if (auto *map = dialog->findChild<QPushButton *>("btnShowOnMap"))
            mapOffered = map->isVisibleTo(dialog) && map->isEnabled();
        static_cast<QDialog *>(dialog)->reject();
    });
    f.find<QPushButton>("btnUpdate")->click();
    QVERIFY(f.waitForApply());

    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen()[1].className, QStringLiteral("PreviewDialog"));
    QVERIFY(!summary.isEmpty());
    QVERIFY(mapOffered);
    QCOMPARE(BackupStore::fileSha256(f.install().dbFile("WPT")), before);
    QCOMPARE(BackupStore::fileSha256(f.install().dbFile("GEN")), beforeGen);
    QVERIFY(f.backups().isEmpty());
    QVERIFY(readWaited);
    // The new read may be over by now, and waiting for a signal that has already been sent would
    // run into the timeout. So the test waits only while the loader is not current.
    if (!loader->isCurrent()) {
        QVERIFY(loader->isLoading());
        QSignalSpy loaded(loader, &IndexLoader::loaded);
        QVERIFY(loaded.wait(60000));
    }
    QVERIFY(loader->isCurrent());

    // Accepted, the same file is applied.
    answerer.clearSeen();
    // The same answerer serves the second run; with its record cleared, index 0 is the file dialog
    // again.
    answerer.chooseFiles({file});
    answerer.answer(acceptDialog);
    answerer.press(QMessageBox::Ok);
    f.find<QPushButton>("btnUpdate")->click();
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.seen().size(), 3);
    // The 201 lines are the APT delete and the 200 waypoints, and the summary starts with the path
    // as it was chosen.
    QVERIFY(answerer.seen()[2].text.startsWith(
        QStringLiteral("Importation terminée\n %1\n\n201 ligne(s) : ").arg(file)));
    QCOMPARE(f.count("GEN", "SELECT COUNT(*) FROM APT WHERE ukey = 'EGLL'"), 0);
    QCOMPARE(f.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey GLOB 'N[0-9]*FR'"), 200);
}

// The backup precedes the first write, so when it fails the run must end there, with one box and
// an unchanged WPT file.
void TestApplyFlow::backupRefusedWritesNothing()
{
    Flow f(false);
    QVERIFY(f.valid());
    // A file where the backup folder should be: no backup can be written.
    QFile blocker(QDir(f.install().workDir()).filePath("backups"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString file = f.writeFile("blocked.CSV", waypointLines(10));
    const QString before = BackupStore::fileSha256(f.install().dbFile("WPT"));

    // The OK that update() queues goes to the failure box here, so the size is 2 as after a normal
    // run; only the title tells the two apart.
    const QList<SeenModal> seen = f.update(file);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].title, QStringLiteral("Sauvegarde impossible"));
    QCOMPARE(BackupStore::fileSha256(f.install().dbFile("WPT")), before);
}

// Switches the preview off by its menu action, checks that the choice has been saved, and then
// expects a run to show nothing but the file dialog and the summary.
void TestApplyFlow::previewOffFromMenu()
{
    Flow f(true);
    QVERIFY(f.valid());
    QAction *preview = f.window->findChild<QAction *>("actionPreview");
    QVERIFY(preview && preview->isCheckable() && preview->isChecked());
    QVERIFY(f.window->findChild<QMenu *>("menuFile")->actions().contains(preview));
    preview->trigger();
    // The relative name leads to the start directory, which the fixture has made the current one.
    QCOMPARE(QSettings("editor.ini", QSettings::IniFormat).value("options/preview").toBool(),
             false);

    const QList<SeenModal> seen = f.update(f.writeFile("quiet.CSV", waypointLines(10)));
    QCOMPARE(seen.size(), 2); // no preview
    QCOMPARE(seen[1].title, QStringLiteral("Importation"));
    QCOMPARE(f.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey GLOB 'N[0-9]*FR'"), 10);
}

// Runs the lines of the export list instead of a file. No file dialog opens, so seen() starts with
// the warning, followed by the preview and the summary.
void TestApplyFlow::exportListEndsWithSummary()
{
    Flow f(true);
    QVERIFY(f.valid());
    f.window->exportModel->setStringList(waypointLines(50));
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok); // the warning
    answerer.answer(acceptDialog);   // the preview
    answerer.press(QMessageBox::Ok); // the summary
    f.find<QPushButton>("btnCSVExecute")->click();
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.seen().size(), 3);
    QCOMPARE(answerer.seen()[1].className, QStringLiteral("PreviewDialog"));
    const QString end = answerer.seen()[2].text;
    QVERIFY2(end.startsWith(QStringLiteral("Exécution de la liste terminée\n\n50 ligne(s) : ")),
             qPrintable(end));
    QVERIFY2(end.contains(QStringLiteral("WPT.WPT : 50 appliquée(s)")), qPrintable(end));
    QCOMPARE(f.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey GLOB 'N[0-9]*FR'"), 50);
    QCOMPARE(f.backups().size(), 1);
    // The lines came from the list and not from a file, so there is no file hash for the backup to
    // carry.
    QVERIFY(f.backups().first().appliedSha256.isEmpty());
}

// Adds 20 waypoints, restores the backup through the File menu and compares the WPT file byte by
// byte with its first state.
void TestApplyFlow::restoreFromMenu()
{
    Flow f(false);
    QVERIFY(f.valid());
    QFile wpt(f.install().dbFile("WPT"));
    QVERIFY(wpt.open(QIODevice::ReadOnly));
    // Kept in memory, since the update is about to change the file itself.
    const QByteArray before = wpt.readAll();
    wpt.close();

    QCOMPARE(f.update(f.writeFile("undo.CSV", waypointLines(20))).size(), 2);

    // The search shows the new waypoint.
    f.find<QComboBox>("cbTable")->setCurrentIndex(5);
    // Setting the text is enough to run the search, as the row count is checked at once. Of the 20
    // new waypoints only the first matches.
    f.find<QLineEdit>("edSearch")->setText(QStringLiteral("N000001"));
    QCOMPARE(f.window->resultModel->rowCount(), 1);

    QAction *restore = f.window->findChild<QAction *>("actionRestore");
    QVERIFY(restore && f.window->findChild<QMenu *>("menuFile")->actions().contains(restore));
    QVERIFY(f.find<QPushButton>("btnRestore"));
    ModalAnswerer answerer;
    answerer.answer([](QWidget *dialog) {
        // Deferred, so that this answer returns first: the click opens further boxes, and poll()
        // must be free to answer them. With `dialog` as the context object, the call is dropped if
        // the dialog is deleted before.
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->findChild<QTableWidget *>("tableBackups")->selectRow(0);
            dialog->findChild<QPushButton *>("btnRestore")->click();
            // Closes the restore dialog itself, so that trigger() below can return.
            static_cast<QDialog *>(dialog)->reject();
        });
    });
    // These two go to the boxes that the deferred click opens. They are queued before trigger(),
    // which does not return until the restore dialog is closed.
    answerer.press(QMessageBox::Yes); // restore?
    answerer.press(QMessageBox::Ok);  // restored
    restore->trigger();

    QCOMPARE(answerer.seen().size(), 3);
    QCOMPARE(answerer.seen()[0].className, QStringLiteral("RestoreDialog"));
    QVERIFY(wpt.open(QIODevice::ReadOnly));
    QVERIFY(wpt.readAll() == before);
    wpt.close();
    // The window reads the restored files: the result no longer holds it,
    // and the connections still work.
    QCOMPARE(f.window->resultModel->rowCount(), 0);
    f.find<QLineEdit>("edSearch")->setText(QStringLiteral("OKI"));
    QVERIFY(f.window->resultModel->rowCount() > 0);
}

namespace {

// The value column of the field table, row by row.
QStringList fieldValues(const Flow &f)
{
    QStringList values;
    // A cell without an item counts as an empty string, so that the list keeps one entry per row
    // and can be compared by position.
    const auto *fields = f.find<QTableWidget>("tableEdit");
    for (int row = 0; row < fields->rowCount(); ++row)
        values << (fields->item(row, 3) ? fields->item(row, 3)->text() : QString());
    return values;
}

// The stored waypoint, column by column as the field table shows it.
QStringList storedWaypoint(const Flow &f, const QString &ukey)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "stored");
        db.setDatabaseName(f.install().dbFile("WPT"));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare("SELECT * FROM WPT WHERE ukey = ?");
            q.addBindValue(ukey);
            // The list stays empty when no row has this key, which is how the test below
            // recognises the deleted record. A NULL column still adds an entry, an empty string.
            if (q.exec() && q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
        }
    }
    QSqlDatabase::removeDatabase("stored");
    return values;
}

// Presses the box's button, after `look` has seen the window as it is.
ModalAnswerer::Answer pressAfter(QMessageBox::StandardButton button, std::function<void()> look)
{
    // Both are captured by value, because the answer runs later from poll(), when the parameters
    // are gone. What `look` itself captures by reference must still exist at that time.
    return [button, look](QWidget *w) {
        look();
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->button(button)->click();
        else
            static_cast<QDialog *>(w)->accept();
    };
}

} // namespace

// Follows one record through an update from a file, a restore and a delete, and checks after each
// step that the field table shows what the database then holds.
void TestApplyFlow::fieldTableReadAgainAfterEveryChange()
{
    Flow f(false);
    QVERIFY(f.valid());
    // OKIPA loaded as the user does: search, double-click.
    f.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    f.find<QComboBox>("cbTable")->setCurrentIndex(5);
    f.find<QLineEdit>("edSearch")->setText(QStringLiteral("OKIPA"));
    auto *list = f.find<QTableView>("tableList");
    // visualRect() answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the view.
    const QRect cell = list->visualRect(f.window->resultModel->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    const QStringList before = storedWaypoint(f, "OKIPAFR");
    QVERIFY(!before.isEmpty());
    // Only as many rows as the record has columns are compared, so the table may have more rows
    // after them.
    QCOMPARE(fieldValues(f).mid(0, before.size()), before);

    // A file that renames it and moves it north.
    const QStringList columns = TarselSchema::findExchangeTable("WPT", "WPT")->columns;
    // The positions come from the schema while `before` was read with SELECT *, so the changes hit
    // the right fields only if both have the same column order.
    QStringList changed = before;
    changed[columns.indexOf("name")] = QStringLiteral("OKIPA RENAMED");
    // Written with two fixed decimals: 174385 would become 174745.00. Without 'f', number() keeps
    // only six significant digits.
    changed[columns.indexOf("wlat")] = QString::number(before.at(columns.indexOf("wlat")).toDouble() + 360.0, 'f', 2);
    QCOMPARE(f.update(f.writeFile("rename.CSV", {"WPT;WPT;+;" + changed.join(';')})).size(), 2);
    const QStringList after = storedWaypoint(f, "OKIPAFR");
    // Without this check, an update that changed nothing would pass the comparison that follows.
    QVERIFY(after != before);
    QCOMPARE(fieldValues(f).mid(0, after.size()), after);
    QCOMPARE(f.find<QLabel>("lblBaseName")->text(), QStringLiteral("WPT"));
    // What "CSV Ajout/Mise à jour" adds now is the stored record.
    f.window->exportModel->setStringList({});
    QVERIFY(f.find<QPushButton>("btnCSVAdd")->isEnabled());
    f.find<QPushButton>("btnCSVAdd")->click();
    // The list was emptied before the click, so entry 0 is what the button added. value(0) gives
    // an empty string when nothing was added, and the check then fails in the normal way.
    QVERIFY2(f.window->exportModel->stringList().value(0).contains("OKIPA RENAMED"),
             qPrintable(f.window->exportModel->stringList().value(0)));

    // The restore puts the old values back, in the table too.
    ModalAnswerer answerer;
    // Deferred as in restoreFromMenu(), so that poll() is free for the two boxes that the click
    // opens.
    answerer.answer([](QWidget *dialog) {
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->findChild<QTableWidget *>("tableBackups")->selectRow(0);
            dialog->findChild<QPushButton *>("btnRestore")->click();
            static_cast<QDialog *>(dialog)->reject();
        });
    });
    answerer.press(QMessageBox::Yes);
    answerer.press(QMessageBox::Ok);
    f.window->findChild<QAction *>("actionRestore")->trigger();
    QCOMPARE(answerer.seen().size(), 3);
    QCOMPARE(fieldValues(f).mid(0, before.size()), before);

    // Deleted by the export list: the table says so, and the add button
    // waits for a record to be loaded.
    f.window->exportModel->setStringList({QStringLiteral("WPT;WPT;-;ukey;OKIPAFR")});
    // Forgets the three widgets of the restore, so that the size checked below counts this run
    // alone.
    answerer.clearSeen();
    answerer.press(QMessageBox::Ok); // the warning
    answerer.press(QMessageBox::Ok); // the summary
    f.find<QPushButton>("btnCSVExecute")->click();
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.seen().size(), 2);
    QVERIFY(storedWaypoint(f, "OKIPAFR").isEmpty());
    QVERIFY2(f.find<QLabel>("lblBaseName")->text().contains(QStringLiteral("n'existe plus")),
             qPrintable(f.find<QLabel>("lblBaseName")->text()));
    QVERIFY(!f.find<QPushButton>("btnCSVAdd")->isEnabled());
    f.find<QPushButton>("btnNewRec")->click();
    QVERIFY(f.find<QPushButton>("btnCSVAdd")->isEnabled());
}

// Looks at the progress panel from inside the modal widgets of a single run: hidden during the
// preview, shown during the question about the delete, and hidden again behind the summary.
void TestApplyFlow::panelShownOnlyWhileWorkRuns()
{
    Flow f(true);
    QVERIFY(f.valid());
    auto *panel = f.find<QWidget>("jobProgressPanel");
    auto *cancel = f.find<QPushButton>("btnJobCancel");
    QVERIFY(panel && cancel);
    // A whole-table delete asks in the middle of the run.
    QStringList lines = waypointLines(30);
    lines.insert(10, QStringLiteral("WPT;WPT;-;ukey;;"));
    const QString file = f.writeFile("ask.CSV", lines);

    // Each flag starts with the value that fails its check, so an answer that never ran cannot
    // pass unnoticed.
    bool panelDuringPreview = true, panelBehindSummary = true, cancelDuringQuestion = false;
    ModalAnswerer answerer;
    answerer.chooseFiles({file});
    answerer.answer([&](QWidget *dialog) {
        panelDuringPreview = panel->isVisible();
        static_cast<QDialog *>(dialog)->accept();
    });
    answerer.answer(pressAfter(QMessageBox::Ok, [&] {
        cancelDuringQuestion = panel->isVisible() && cancel->isEnabled();
    }));
    answerer.answer(pressAfter(QMessageBox::Ok, [&] { panelBehindSummary = panel->isVisible(); }));
    f.find<QPushButton>("btnUpdate")->click();
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.unexpected(), 0);
    // The four are the file dialog, the preview, the question about the delete and the summary.
    QCOMPARE(answerer.seen().size(), 4);
    QVERIFY2(!panelDuringPreview, "nothing runs while the preview waits");
    // A run waiting for an answer still runs: Cancel then stops it after the answer.
    QVERIFY(cancelDuringQuestion);
    QVERIFY2(!panelBehindSummary, "nothing runs behind the summary box");
    QVERIFY(!panel->isVisible());
}

void TestApplyFlow::progressReadableAtDefaultSize_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("French") << false;
    QTest::newRow("English") << true;
}

// Holds a job at a known progress, so that the panel's text can be measured in both languages,
// first at the window's start size and then at its minimum width.
void TestApplyFlow::progressReadableAtDefaultSize()
{
    QFETCH(bool, english);
    // A default-constructed QLocale copies the current default, which the end of the test puts
    // back.
    const QLocale saved;
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral(TARSEL_QM_FILE)));
        // Installed before the window is created, so that its texts are translated from the start.
        QCoreApplication::installTranslator(&translator);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    } else {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    {
        // The block ends the window before the translator and the locale are taken back below.
        Flow f(false); // the window at the size it starts with
        QVERIFY(f.valid());
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto *panel = f.window->findChild<JobProgressPanel *>("jobProgressPanel");
        auto *cancel = f.find<QPushButton>("btnJobCancel");
        QVERIFY(panel && cancel);

        // A job of 130,540 lines stopped at 38,000 until the test lets it go
        // (let go also when a check below fails).
        BackgroundRunner runner;
        QSemaphore go;
        struct LetGo
        {
            QSemaphore &go;
            // When a check fails, its macro leaves the function, and this release ends the job's
            // acquire(). After the release further down it only raises the semaphore's count once
            // more.
            ~LetGo() { go.release(); }
        } letGo{go};
        QVERIFY(runner.launch([&go](JobContext &context) {
            // The job reports once and then blocks, because the semaphore starts at zero. The
            // runner so stays busy for as long as the checks need.
            context.progress(38000, 130540);
            go.acquire();
        }));
        // Points the panel at this test's runner, so the window's own apply flow plays no part
        // here.
        panel->follow(&runner, {});
        auto *status = f.window->findChild<ProgressStatusLabel *>("lblJobStatus");
        QVERIFY(status);
        // The text must hold the total, the lines done exactly once, and a rate. The report comes
        // from the job, so the macro runs the event loop until the text is there.
        QTRY_VERIFY(status->text().contains(QLocale().toString(130540)) &&
                    status->text().count(QLocale().toString(38000)) == 1 &&
                    status->text().contains(english ? "lines/s" : "lignes/s"));
        QTRY_VERIFY(status->isVisible() && status->width() > 0);
        // Read whole: every line fits, nothing is cut.
        QTRY_COMPARE(status->shownLines().join(QStringLiteral(" - ")), status->text());
        // Measured in pixels with the label's own font, against the room inside its margins.
        for (const QString &line : status->shownLines())
            QVERIFY2(status->fontMetrics().horizontalAdvance(line) <= status->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 px for \"%2\" in a window %3 px wide")
                                    .arg(status->contentsRect().width())
                                    .arg(line)
                                    .arg(f.window->width())));
        // The height follows the lines once the layout has run (the rate in
        // the text changes as time passes).
        QTRY_VERIFY(status->height() >=
                    status->shownLines().size() * status->fontMetrics().height());
        // The tooltip must hold the full text, since at the narrow width below the label itself
        // may no longer show it all.
        QCOMPARE(status->toolTip(), status->text());

        // Narrower than that: the text gives way, Cancel stays in view.
        f.window->resize(f.window->minimumWidth(), f.window->height());
        // The window system may apply a resize later, so the test waits for it before it measures.
        QTRY_COMPARE(f.window->width(), f.window->minimumWidth());
        const QRect where(cancel->mapTo(f.window.get(), QPoint(0, 0)), cancel->size());
        QVERIFY(f.window->rect().contains(where));
        QCOMPARE(status->toolTip(), status->text());
        // Lets the job return; the panel then has to hide by itself once the runner has stopped.
        go.release();
        QTRY_VERIFY(!runner.isRunning());
        QTRY_VERIFY(!panel->isVisible());
    }
    // In the French row no translator was installed, and removeTranslator() then just returns
    // false.
    QCoreApplication::removeTranslator(&translator);
    QLocale::setDefault(saved);
}

void TestApplyFlow::fileInWindows1252IsReadAsAnswered_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("read as Windows-1252") << true;
    QTest::newRow("kept as UTF-8: the line is rejected") << false;
}

// Runs a file of one line that is not valid UTF-8 and gives each answer to the encoding question:
// Yes stores the name with its accent, No leaves the line refused.
void TestApplyFlow::fileInWindows1252IsReadAsAnswered()
{
    QFETCH(bool, yes);
    Flow f(false);
    QVERIFY(f.valid());
    // "É" as the one byte 0xC9, as a spreadsheet saves it.
    const QString path = QDir(f.install().workDir()).filePath("latin1.CSV");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Turns Point 000007 into Étoile 000007, and toLatin1() writes the É as C9. In UTF-8 that byte
    // announces a second byte from 80 to BF, but a plain t follows, so the line cannot be decoded.
    file.write(waypointLine(7).replace("Point", QString(QChar(0xC9)) + "toile").toLatin1() + "\r\n");
    file.close();

    ModalAnswerer answerer;
    answerer.chooseFiles({path});
    answerer.press(yes ? QMessageBox::Yes : QMessageBox::No); // the encoding
    answerer.press(QMessageBox::Ok);                          // the end
    f.find<QPushButton>("btnUpdate")->click();
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(answerer.seen().size(), 3);
    QCOMPARE(answerer.seen()[1].title, QStringLiteral("Encodage du fichier"));
    QVERIFY2(answerer.seen()[1].text.contains("ligne 1 : C9"), qPrintable(answerer.seen()[1].text));
    const QString end = answerer.seen()[2].text;
    if (yes) {
        QCOMPARE(f.count("WPT", QString::fromUtf8("SELECT COUNT(*) FROM WPT WHERE name = "
                                                  "'Étoile 000007'")),
                 1);
    } else {
        // After No the run still goes on to its summary, where the line counts as refused, and no
        // row is written.
        QVERIFY2(end.contains("UTF-8") && end.contains("1 refusée(s)"), qPrintable(end));
        QCOMPARE(f.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey = 'N000007FR'"), 0);
    }
}

void TestApplyFlow::declinedDeleteSaysWhatTheBackupRestores()
{
    Flow f(false);
    QVERIFY(f.valid());
    const QString file = f.writeFile(
        "declined.CSV", {waypointLine(1), "WPT;WPT;-;ukey;;", waypointLine(2)});
    ModalAnswerer answerer;
    answerer.chooseFiles({file});
    answerer.press(QMessageBox::Cancel); // the whole-table delete
    answerer.press(QMessageBox::Ok);     // "L'import a été annulé."
    answerer.press(QMessageBox::Ok);     // the end
    f.find<QPushButton>("btnUpdate")->click();
    QVERIFY(f.waitForApply());
    QCOMPARE(answerer.unexpected(), 0);
    // The four are the file dialog, the question, the notice of the cancelled import and the
    // summary.
    QCOMPARE(answerer.seen().size(), 4);
    const QString end = answerer.seen()[3].text;
    // The declined delete and the line after it are not applied, not rejected.
    QVERIFY2(end.contains("3 ligne(s) : 1 appliquée(s), 0 refusée(s), 0 en échec, 2 non "
                          "appliquée(s)"),
             qPrintable(end));
    QVERIFY2(end.contains("La sauvegarde du"), qPrintable(end));
    QCOMPARE(f.backups().size(), 1);
    QCOMPARE(f.backups().first().outcome, BackupStore::Stopped);
    QCOMPARE(f.backups().first().outcomeLine, 2);
}

void TestApplyFlow::lockedDatabaseAsksRetryOrCancel_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("retry once the other program is done") << true;
    QTest::newRow("cancel") << false;
}

// Holds a write lock on the WPT file from a second connection while a run starts. Retry must apply
// the lines once the lock is gone; Cancel must leave neither rows nor a backup.
void TestApplyFlow::lockedDatabaseAsksRetryOrCancel()
{
    QFETCH(bool, retry);
    Flow f(false);
    QVERIFY(f.valid());
    const QString file = f.writeFile("locked.CSV", waypointLines(3));
    {
        // Another program writing the waypoint database.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(f.install().dbFile("WPT"));
        QVERIFY(other.open());
        QSqlQuery q(other);
        // IMMEDIATE takes SQLite's write lock at once instead of at the first write, and the lock
        // lasts until the ROLLBACK.
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        // WHERE 0 matches no row, so this statement changes no data.
        QVERIFY(q.exec("UPDATE WPT SET ukey = ukey WHERE 0"));

        ModalAnswerer answerer;
        answerer.chooseFiles({file});
        answerer.answer([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // Inside a lambda QVERIFY returns from the lambda only: a failure is recorded, and the
            // test function goes on.
            QVERIFY(box);
            // The lock has to be released before the click, so that the new attempt finds the
            // database free.
            if (retry)
                q.exec("ROLLBACK"); // the other program is done
            box->button(retry ? QMessageBox::Retry : QMessageBox::Cancel)->click();
        });
        // No summary follows a Cancel, which is why two modal widgets are expected there and three
        // after Retry.
        if (retry)
            answerer.press(QMessageBox::Ok); // the end
        f.find<QPushButton>("btnUpdate")->click();
        QVERIFY(f.waitForApply());
        // Ends the transaction in the Cancel row. In the Retry row it is already over, so the
        // statement fails, and its result is not looked at.
        q.exec("ROLLBACK");
        QCOMPARE(answerer.unexpected(), 0);
        QCOMPARE(answerer.seen().size(), retry ? 3 : 2);
        QCOMPARE(answerer.seen()[1].title, QStringLiteral("Base de données verrouillée"));
        QVERIFY2(answerer.seen()[1].text.contains(QDir::toNativeSeparators(f.install().dbFile("WPT"))),
                 qPrintable(answerer.seen()[1].text));
    }
    // Placed after the block, because `other` and `q` must be gone before the connection is
    // removed.
    QSqlDatabase::removeDatabase("other-program");
    QCOMPARE(f.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey GLOB 'N[0-9]*FR'"), retry ? 3 : 0);
    // After Cancel there is no backup either, although nothing but the lock stood in the way of
    // one.
    QCOMPARE(f.backups().size(), retry ? 1 : 0);
}

// Supplies main() with the application object that the window and its dialogs need. The moc
// include has to follow the class, because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestApplyFlow)
#include "tst_applyflow.moc"
