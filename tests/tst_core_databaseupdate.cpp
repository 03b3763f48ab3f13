// The update of the databases, without a window: the backup before the first
// write, refusals that write nothing (a backup that cannot be taken, a
// database locked at start or now), cancel, the export list's policy, and
// the boxes at the end of an exchange file as pure values.

#include "backupstore.h"
#include "cglobalvar.h"
#include "databases.h"
#include "databaseupdate.h"
#include "logcapture.h"
#include "runbackup.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QLockFile>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Records what the update says; answers from its settings.
struct Recorder : DatabaseUpdateObserver
{
    // Each accepted retry uses one up. With 1, the first lock is answered with Retry and a second
    // with a refusal, so a run that keeps finding the lock still ends.
    int retries = 0;               // Retry answers to a locked database
    std::function<void()> onRetry; // run before answering Retry
    std::function<void()> onWrite; // run in aboutToWrite
    bool deleteAnswer = false;
    // A negative value never cancels. Zero or more cancels as soon as the progress reported so far
    // reaches that count.
    int cancelAfter = -1;

    QStringList events;
    // Last count passed to progress(), kept so that cancelRequested() can compare it with
    // cancelAfter.
    int done = 0;

    bool aboutToWrite(const QHash<QString, QString> &, int lineCount) override
    {
        events << QStringLiteral("write %1").arg(lineCount);
        // The hook is optional, and calling an empty std::function throws, hence the test. It runs
        // before the answer is returned, so a test can look at the disk while the update is still
        // waiting to write.
        if (onWrite)
            onWrite();
        return true;
    }
    bool retryLocked(const QString &) override
    {
        events << QStringLiteral("locked");
        if (retries <= 0)
            return false;
        --retries;
        // Runs before true is returned, so a lock freed here is already gone when the update tries
        // again.
        if (onRetry)
            onRetry();
        return true;
    }
    // Declines unless a test sets deleteAnswer. The question is recorded either way, so a test can
    // tell a declined delete from one that was never asked about.
    bool confirmTableDelete(const QString &code, const QString &table) override
    {
        events << QStringLiteral("ask %1.%2").arg(code, table);
        return deleteAnswer;
    }
    void lineRejected(const ExchangeLineProblem &p) override
    {
        events << QStringLiteral("rejected %1").arg(p.lineNumber);
    }
    void statementFailed(const ExchangeLineProblem &p, const DatabaseError &e) override
    {
        events << QStringLiteral("failed %1 %2").arg(p.lineNumber).arg(e.isNull() ? "-" : "error");
    }
    void progress(int d, int) override { done = d; }
    bool cancelRequested() override { return cancelAfter >= 0 && done >= cancelAfter; }
};

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each case
// gets its own demo installation and no row or backup is carried over to the next.
class TestCoreDatabaseUpdate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backupBeforeTheFirstWrite();
    void refusedBackupWritesNothing();
    void lockedDatabaseRefused_data();
    void lockedDatabaseRefused();
    void cancelIsRecordedInTheBackup();
    void exportListPolicy();
    void stopLineHasABoxOfItsOwn();
    void endMessages_data();
    void endMessages();

private:
    QString file(const QString &code) const { return m_install->dbFile(code); }
    // An exchange file's update of the demo installation, with its backup.
    DatabaseUpdate::Request request(const QStringList &lines) const
    {
        // The lines travel in the request itself and nothing here creates update.CSV. The path
        // matters for its file name, which the backup records as the name of what was applied.
        DatabaseUpdate::Request r;
        r.filePath = m_install->workDir() + QStringLiteral("/update.CSV");
        r.lines = lines;
        r.policy = ExchangeRunPolicy::exchangeFile(m_settings->OSMDB);
        r.connections = m_settings->databases.connections();
        r.backup = true;
        r.workDirectory = m_install->workDir();
        return r;
    }
    // Builds a new store on every call, so the list reflects the directory at that moment, even
    // when called from a hook in the middle of an update.
    QList<BackupStore::Backup> backups() const { return BackupStore(m_install->workDir()).list(); }

    std::unique_ptr<TestInstall> m_install;
    CGlobalVar *m_settings = nullptr;
};

void TestCoreDatabaseUpdate::init()
{
    m_install = std::make_unique<TestInstall>();
    QVERIFY2(m_install->isValid(), qPrintable(m_install->error()));
    m_settings = m_install->settings();
    QVERIFY(!m_settings->connGEN.isEmpty());
}

void TestCoreDatabaseUpdate::cleanup()
{
    // The pointer was handed out by the installation, so it is cleared before the installation is
    // destroyed.
    m_settings = nullptr;
    m_install.reset();
}

void TestCoreDatabaseUpdate::backupBeforeTheFirstWrite()
{
    // Taken before the run, because the file changes once the line is applied. The hash stored in
    // the backup must match this one, which shows that the earlier state was saved.
    const QString before = BackupStore::fileSha256(file("GEN"));
    Recorder rec;
    // No real count is -1, so the comparisons below also fail if aboutToWrite was never called.
    int backupsAtWrite = -1;
    int rowsAtWrite = -1;
    // Samples the state at the last moment before writing: the backup has to exist already (1)
    // while the new row does not (0).
    rec.onWrite = [&] {
        backupsAtWrite = backups().size();
        rowsAtWrite = TestInstall::countRows(file("GEN"), "NAV WHERE ukey = 'XX1BK1'");
    };
    const DatabaseUpdate::Outcome o =
        DatabaseUpdate::run(request({TestInstall::navLine("XX1BK1")}), rec);

    QVERIFY(o.refusal.isEmpty());
    QCOMPARE(backupsAtWrite, 1);
    QCOMPARE(rowsAtWrite, 0);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey = 'XX1BK1'"), 1);
    QVERIFY(o.backup.isValid());
    const BackupStore::Backup b = backups().first();
    QCOMPARE(b.id, o.backup.id);
    QCOMPARE(b.appliedName, QStringLiteral("update.CSV"));
    QCOMPARE(b.lineCount, 1);
    QCOMPARE(b.outcome, BackupStore::Completed);
    // The request carries every connection of the installation, yet the single NAV line touches
    // only GEN, so just that database is expected in the backup.
    QCOMPARE(b.databases.size(), 1);
    QCOMPARE(b.databases.first().sha256, before);
    // The apply lock is let go with the end of the update.
    QLockFile next(QDir(m_install->workDir()).filePath("backups/.apply.lock"));
    // A zero timeout makes this one attempt without waiting, so it fails at once if the update
    // still holds the lock.
    QVERIFY(next.tryLock(0));
}

void TestCoreDatabaseUpdate::refusedBackupWritesNothing()
{
    Recorder rec;
    DatabaseUpdate::Request r =
        request({TestInstall::navLine("XX1RF1"), TestInstall::wptLine("REFUS1")});
    // This directory does not exist, so the backup cannot be taken. The two lines aim at different
    // databases, to show that neither is written.
    r.workDirectory = m_install->workDir() + QStringLiteral("/missing");
    const DatabaseUpdate::Outcome o = DatabaseUpdate::run(r, rec);

    QVERIFY2(o.refusal.contains("missing"), qPrintable(o.refusal));
    // A failed backup is a refusal too, but it must not be reported as a locked database.
    QVERIFY(!o.locked);
    QVERIFY(o.summary.vetoed);
    QCOMPARE(o.summary.total.notApplied, 2);
    QVERIFY(rec.events.isEmpty()); // not even the last word before writing
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey = 'XX1RF1'"), 0);
    QCOMPARE(TestInstall::countRows(file("WPT"), "WPT WHERE ukey = 'REFUS1'"), 0);
}

void TestCoreDatabaseUpdate::lockedDatabaseRefused_data()
{
    QTest::addColumn<bool>("atStart"); // else locked now, by another connection
    QTest::addColumn<int>("retries");
    // One retry is granted here although none should be asked for. If the update did offer it, the
    // recorder would accept and the count of "locked" events would give it away.
    QTest::newRow("locked at start") << true << 1;
    QTest::newRow("locked now, Cancel") << false << 0;
    QTest::newRow("locked now, Retry once freed") << false << 1;
}

void TestCoreDatabaseUpdate::lockedDatabaseRefused()
{
    QFETCH(bool, atStart);
    QFETCH(int, retries);
    DatabaseUpdate::Request r = request({TestInstall::wptLine("LOCKD1")});
    const QString lockName = QStringLiteral("other-program");
    if (atStart) {
        // A database locked at start is described by two things together: an empty connection
        // name, and its absolute path in the list of locked files.
        r.connections.insert("WPT", QString());
        r.lockedFiles << QFileInfo(file("WPT")).absoluteFilePath();
    } else {
        // The handle lives only in this block. Qt wants no QSqlDatabase copy left when
        // removeDatabase() is called further down.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", lockName);
        other.setDatabaseName(file("WPT"));
        QVERIFY(other.open());
        // SQLite gives this connection the exclusive lock until its transaction ends, so the
        // update's own connection cannot write to the file.
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
    }
    Recorder rec;
    rec.retries = retries;
    // COMMIT ends the transaction and so frees the file. In the Cancel row this never runs,
    // because the recorder refuses before it reaches the hook.
    rec.onRetry = [&] { QSqlQuery(QSqlDatabase::database(lockName, false)).exec("COMMIT"); };
    const DatabaseUpdate::Outcome o = DatabaseUpdate::run(r, rec);
    if (!atStart) {
        // In the Cancel row the exclusive transaction is still open here. Closing the connection
        // ends it, which has to happen before the rows of the same file are counted below.
        QSqlDatabase::database(lockName, false).close();
        QSqlDatabase::removeDatabase(lockName);
    }

    // True for the third row only: a lock held now, and one retry that frees it.
    const bool written = !atStart && retries > 0;
    // Retrying is offered only where freeing the file can help.
    QCOMPARE(rec.events.count("locked"), atStart ? 0 : 1);
    QCOMPARE(TestInstall::countRows(file("WPT"), "WPT WHERE ukey = 'LOCKD1'"), written ? 1 : 0);
    QCOMPARE(o.refusal.isEmpty(), written);
    QCOMPARE(backups().size(), written ? 1 : 0);
    if (!written) {
        QVERIFY(o.locked);
        QVERIFY2(o.refusal.contains(QDir::toNativeSeparators(file("WPT"))), qPrintable(o.refusal));
    }
}

void TestCoreDatabaseUpdate::cancelIsRecordedInTheBackup()
{
    Recorder rec;
    // Once two lines are reported done, the next check cancels. Of the five lines, XX1CA0 and
    // XX1CA1 are written and the third is never applied, which gives 2 rows and an outcome line of
    // 3.
    rec.cancelAfter = 2;
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << TestInstall::navLine(QStringLiteral("XX1CA%1").arg(i));
    const DatabaseUpdate::Outcome o = DatabaseUpdate::run(request(lines), rec);

    QVERIFY(o.summary.cancelled);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey LIKE 'XX1CA%'"), 2);
    const BackupStore::Backup b = backups().first();
    QCOMPARE(b.outcome, BackupStore::Cancelled);
    QCOMPARE(b.outcomeLine, 3);
}

void TestCoreDatabaseUpdate::exportListPolicy()
{
    DatabaseUpdate::Request r;
    r.lines = QStringList{TestInstall::wptLine("LIST1"), "RTE;ATSROUTE;-;aaid;X",
                          "GEN;NAV;-;ukey;;", "GEN;NOSUCH;+;1", TestInstall::navLine("XX1LS1")};
    r.policy = ExchangeRunPolicy::exportList();
    r.connections = m_settings->databases.connections();
    Recorder rec;
    LogCapture log;
    const int navBefore = TestInstall::countRows(file("GEN"), "NAV");
    const DatabaseUpdate::Outcome o = DatabaseUpdate::run(r, rec);

    // Unusable lines are skipped, not stopped at; no backup is asked for.
    QVERIFY(o.summary.reachedEnd());
    QVERIFY(!o.backup.isValid());
    QVERIFY(backups().isEmpty());
    QCOMPARE(o.summary.total.applied, 2);
    QCOMPARE(TestInstall::countRows(file("WPT"), "WPT WHERE ukey = 'LIST1'"), 1);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV"), navBefore + 1);
    // Every line that did not apply is a problem, the declined delete included.
    QCOMPARE(o.problems.size(), 3);
    QVERIFY2(o.problems.at(0).startsWith("Ligne 2 : "), qPrintable(o.problems.at(0)));
    QVERIFY2(o.problems.at(1).startsWith("Ligne 3 : "), qPrintable(o.problems.at(1)));
    QVERIFY2(o.problems.at(2).startsWith("Ligne 4 : "), qPrintable(o.problems.at(2)));
    QCOMPARE(rec.events.count("ask GEN.NAV"), 1);
    QCOMPARE(log.matching("DatabaseUpdate::run").size(), 3);
}

void TestCoreDatabaseUpdate::stopLineHasABoxOfItsOwn()
{
    Recorder rec;
    DatabaseUpdate::Request r =
        request({"WPT;WPT;+;1;2", "GEN;NOSUCH;+;1", TestInstall::navLine("XX1ST1")});
    r.backup = false;
    LogCapture log;
    const DatabaseUpdate::Outcome o = DatabaseUpdate::run(r, rec);

    QVERIFY(o.summary.stopped);
    QCOMPARE(o.problems.size(), 1);
    QVERIFY2(o.problems.first().startsWith("Ligne 1 : "), qPrintable(o.problems.first()));
    const DatabaseUpdate::Message stop = DatabaseUpdate::stopMessage(o.summary);
    QCOMPARE(stop.icon, UserPrompts::Warning);
    QCOMPARE(stop.title, QStringLiteral("Importation"));
    QVERIFY2(stop.text.startsWith("La table NOSUCH est inconnue dans la base de données GEN.\n"),
             qPrintable(stop.text));
    QVERIFY2(stop.text.endsWith("\n\n" + ExchangeRun::stopSentence(o.summary)),
             qPrintable(stop.text));
    QCOMPARE(log.matching("CIODataBase::importDB GEN").size(), 1);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey = 'XX1ST1'"), 0);
}

// The rows follow one order of choice: problems give a warning however the run ended, a reached
// end gives the closing text, and otherwise only a summary is worth a box. A summary is always set
// off by a blank line.
void TestCoreDatabaseUpdate::endMessages_data()
{
    QTest::addColumn<int>("end"); // 0 reached, 1 stopped, 2 vetoed
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QString>("more");
    QTest::addColumn<int>("icon"); // -1: no box
    QTest::addColumn<QString>("text");

    const QStringList two{"Ligne 2 : a", "Ligne 5 : b"};
    QTest::newRow("end reached") << 0 << QStringList() << QString() << int(UserPrompts::Information)
                                 << "Importation terminée\n f.CSV";
    QTest::newRow("end reached, summary")
        << 0 << QStringList() << "12 lignes" << int(UserPrompts::Information)
        << "Importation terminée\n f.CSV\n\n12 lignes";
    QTest::newRow("problems") << 0 << two << "12 lignes" << int(UserPrompts::Warning)
                              << "Il y a eu des erreurs à l'importation\nLigne 2 : a\nLigne 5 : "
                                 "b\n\n12 lignes";
    QTest::newRow("problems of a stopped run") << 1 << two << QString() << int(UserPrompts::Warning)
                                               << "Il y a eu des erreurs à l'importation\nLigne 2 "
                                                  ": a\nLigne 5 : b";
    // With no problems and no summary there is nothing to add to the stop's own box, so no message
    // is expected.
    QTest::newRow("stopped") << 1 << QStringList() << QString() << -1 << QString();
    QTest::newRow("stopped, summary")
        << 1 << QStringList() << "12 lignes" << int(UserPrompts::Information) << "12 lignes";
    QTest::newRow("refused") << 2 << QStringList() << QString() << -1 << QString();
}

void TestCoreDatabaseUpdate::endMessages()
{
    QFETCH(int, end);
    QFETCH(QStringList, problems);
    QFETCH(QString, more);
    QFETCH(int, icon);
    QFETCH(QString, text);
    ExchangeRunSummary summary;
    // Both flags stay false for 0, which stands for a run that reached its end.
    summary.stopped = end == 1;
    summary.vetoed = end == 2;
    // The report's text says the problems in the box; every one is in the details.
    const ExchangeRun::ProblemReport report{problems.join('\n'), problems.join('\n')};
    const DatabaseUpdate::Message m =
        DatabaseUpdate::importEndMessage("f.CSV", summary, report, more);
    QCOMPARE(m.isNull(), icon < 0);
    QCOMPARE(m.text, text);
    QCOMPARE(m.details, problems.isEmpty() ? QString() : report.details);
    // Icon and title are compared only when a box is expected, since a null message has no
    // meaningful ones.
    if (icon >= 0) {
        QCOMPARE(int(m.icon), icon);
        QCOMPARE(m.title, QStringLiteral("Importation"));
    }
}

// Starts a QCoreApplication without any GUI, so no widget can be shown. The messages can be tested
// here because they are plain values.
QTEST_GUILESS_MAIN(TestCoreDatabaseUpdate)
#include "tst_core_databaseupdate.moc"
