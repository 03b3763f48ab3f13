// Backups of the database files and their restore: byte-identical copies,
// the list and its pruning, refusals that write nothing (full disk, another
// program's lock, a damaged copy), and restores killed at random moments.
//
// The kill test starts this program again with TARSEL_BACKUP_CHILD set: the
// child restores the backup named by the environment; the parent kills it at
// random moments and checks the live file.

#include "backupstore.h"
#include "exchangeapplier.h"
#include "exchangeline.h"
#include "testinstall.h"

#include <QtTest>

#include <QCryptographicHash>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char childVariable[] = "TARSEL_BACKUP_CHILD"; // work directory
const char idVariable[] = "TARSEL_BACKUP_ID";       // backup to restore

int runChild()
{
    BackupStore store(qEnvironmentVariable(childVariable));
    const BackupStore::Backup backup = store.find(qEnvironmentVariable(idVariable));
    // Tells the parent that the restore itself starts now, so that its kill
    // is timed against the restore and not against the start-up.
    QFile out;
    out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered); // the descriptor: no C buffering
    out.write("begin\n");
    return store.restore(backup) ? 0 : 1;
}

// Runs SQL on a file through a connection of its own, closed afterwards.
// Returns the first value of the last statement that gave a row, or
// "error: ..." when a statement fails.
QString runSql(const QString &path, const QStringList &statements)
{
    QString result;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "backup-test");
        c.setDatabaseName(path);
        if (!c.open())
            result = "error: " + c.lastError().text();
        QSqlQuery q(c);
        for (const QString &sql : statements) {
            if (!c.isOpen())
                break;
            if (!q.exec(sql)) {
                result = "error: " + q.lastError().text();
                break;
            }
            if (q.next())
                result = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("backup-test");
    return result;
}

bool execSql(const QString &path, const QStringList &statements)
{
    const QString result = runSql(path, statements);
    if (result.startsWith("error: "))
        qWarning() << result;
    return !result.startsWith("error: ");
}

QString integrity(const QString &path)
{
    return runSql(path, {"PRAGMA integrity_check"});
}

// A database of about `megabytes` MB of random blobs.
bool writeBigDatabase(const QString &path, int megabytes)
{
    return execSql(path, {"PRAGMA journal_mode = DELETE",
                          "CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB)",
                          QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                         "FROM c WHERE i < %1) INSERT INTO t SELECT i, "
                                         "randomblob(65536) FROM c")
                              .arg(megabytes * 16 - 1)});
}

// The sqlite3 shell holding a lock on a file, as another program would.
class LockHolder
{
public:
    bool start(const QString &path, const QString &begin)
    {
        m_shell.start("sqlite3", {path});
        if (!m_shell.waitForStarted())
            return false;
        m_shell.write((begin + ";\nSELECT 'locked';\n").toUtf8());
        while (m_shell.waitForReadyRead(5000)) {
            if (m_shell.readAllStandardOutput().contains("locked"))
                return true;
        }
        return false;
    }
    // Ends the program as a crash would, leaving its journal behind.
    void kill()
    {
        m_shell.kill();
        m_shell.waitForFinished(3000);
    }
    ~LockHolder()
    {
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(3000))
            m_shell.kill();
        m_shell.waitForFinished(3000);
    }

private:
    QProcess m_shell;
};

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void restoreUndoesAnApply();
    void listIsNewestFirstAndPruned();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void backupOfALockedFileIsRefused();
    void killedRestoreIsAllOrNothing();
    void writeAheadLogPagesAreInTheCopy();
    void timeTextHasFourDigitYears_data();
    void timeTextHasFourDigitYears();
    void fileSha256IsTheStandardHash_data();
    void fileSha256IsTheStandardHash();
};

// A database in write-ahead-log mode keeps its latest pages beside the file:
// the copy holds them, and its manifest hash is the copy's.
void TestBackup::writeAheadLogPagesAreInTheCopy()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("WPT.db");
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "wal");
        c.setDatabaseName(db);
        QVERIFY(c.open());
        QSqlQuery q(c);
        QVERIFY(q.exec("PRAGMA journal_mode = WAL"));
        QVERIFY(q.exec("PRAGMA wal_autocheckpoint = 0"));
        QVERIFY(q.exec("CREATE TABLE t (v TEXT)"));
        QVERIFY(q.exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 500) "
                       "INSERT INTO t SELECT 'row ' || i FROM c"));
        QVERIFY(QFileInfo(db + "-wal").size() > 0);

        BackupStore store(dir.path());
        const BackupStore::Backup backup = store.create({{"WPT", db}}, {});
        QVERIFY2(backup.isValid(), qPrintable(store.error()));
        const QString copy = QDir(backup.folder).filePath(backup.databases.at(0).copyName);
        QCOMPARE(backup.databases.at(0).sha256, BackupStore::fileSha256(copy));

        QSqlDatabase r = QSqlDatabase::addDatabase("QSQLITE", "walcopy");
        r.setDatabaseName(copy);
        QVERIFY(r.open());
        QSqlQuery count(r);
        QVERIFY(count.exec("SELECT count(*) FROM t") && count.next());
        QCOMPARE(count.value(0).toInt(), 500);
    }
    QSqlDatabase::removeDatabase("walcopy");
    QSqlDatabase::removeDatabase("wal");
}

void TestBackup::timeTextHasFourDigitYears_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << "12/18/2026 09:05:07";
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << "18/12/2026 09:05:07";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "18.12.2026 09:05:07";
}

// The date of a backup in the interface's language, never with a two-digit
// year.
void TestBackup::timeTextHasFourDigitYears()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(BackupStore::timeText(QDateTime(QDate(2026, 12, 18), QTime(9, 5, 7)), locale), text);
}

void TestBackup::fileSha256IsTheStandardHash_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("abc") << QByteArray("abc");
    // Several read chunks, the last one partial.
    QByteArray big(9 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31 + (i >> 12));
    QTest::newRow("9 MB") << big;
}

void TestBackup::fileSha256IsTheStandardHash()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QFile file(dir.filePath("data"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(BackupStore::fileSha256(file.fileName()),
             QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    QVERIFY(BackupStore::fileSha256(dir.filePath("missing")).isEmpty());
}

void TestBackup::restoreUndoesAnApply()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    CGlobalVar *settings = install.settings();
    const QString gen = install.dbFile("GEN");
    const QString wpt = install.dbFile("WPT");
    const QString genBefore = BackupStore::fileSha256(gen);
    const QString wptBefore = BackupStore::fileSha256(wpt);

    const QString exchange = install.workDir() + "/update.CSV";
    {
        QFile f(exchange);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("WPT;WPT;-;ukey;;\nGEN;NAV;-;ukey;;\n");
    }
    BackupStore store(install.workDir());
    const BackupStore::Backup backup =
        store.create({{"GEN", gen}, {"WPT", wpt}}, {exchange, 2});
    QVERIFY2(backup.isValid(), qPrintable(store.error()));
    // The copies are the files themselves, byte for byte.
    QCOMPARE(backup.databases.size(), 2);
    QCOMPARE(backup.databases.at(0).sha256, genBefore);
    QCOMPARE(backup.databases.at(1).sha256, wptBefore);
    QCOMPARE(backup.appliedName, QString("update.CSV"));
    QCOMPARE(backup.appliedSha256, BackupStore::fileSha256(exchange));

    {
        ExchangeApplier applier;
        QCOMPARE(applier.apply(Exchange::parseLine("WPT;WPT;-;ukey;;"), settings->connWPT, 1),
                 ExchangeApplier::Applied);
        QCOMPARE(applier.apply(Exchange::parseLine("GEN;NAV;-;ukey;;"), settings->connGEN, 2),
                 ExchangeApplier::Applied);
        QVERIFY(applier.commitAll());
    }
    TestInstall::closeAllConnections();
    QVERIFY(BackupStore::fileSha256(wpt) != wptBefore);
    QCOMPARE(runSql(wpt, {"SELECT count(*) FROM WPT"}), QString("0"));

    QVERIFY2(store.restore(store.find(backup.id)), qPrintable(store.error()));
    QCOMPARE(BackupStore::fileSha256(gen), genBefore);
    QCOMPARE(BackupStore::fileSha256(wpt), wptBefore);
    QCOMPARE(integrity(wpt), QString("ok"));
    QVERIFY(runSql(wpt, {"SELECT count(*) FROM WPT"}).toInt() > 0);
    QVERIFY(!QFile::exists(wpt + ".restore"));
}

void TestBackup::listIsNewestFirstAndPruned()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("WPT.db");
    QVERIFY(TestInstall::writeDatabaseFile(db, 1));
    BackupStore store(dir.path());
    store.setKeepCount(2);
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        const BackupStore::Backup b = store.create({{"WPT", db}}, {QString(), 10 + i});
        QVERIFY2(b.isValid(), qPrintable(store.error()));
        ids << b.id;
    }
    const QList<BackupStore::Backup> all = store.list();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).id, ids.at(2));
    QCOMPARE(all.at(1).id, ids.at(1));
    QVERIFY(!QFileInfo::exists(store.root() + "/" + ids.at(0)));
    QCOMPARE(all.at(0).appliedName, QString("export list"));
    QCOMPARE(all.at(0).lineCount, 12);
    QCOMPARE(all.at(0).databases.at(0).code, QString("WPT"));
    QCOMPARE(all.at(0).databases.at(0).originalPath, QFileInfo(db).absoluteFilePath());
    QVERIFY(all.at(0).created.isValid());
    // Ids reach the file system only as names of the backup folder.
    QVERIFY(!store.find("../" + ids.at(2)).isValid());
}

void TestBackup::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("words");
    QTest::newRow("backup on a full disk") << "createFull" << "place libre";
    QTest::newRow("restore on a full disk") << "restoreFull" << "place libre";
    QTest::newRow("restore while another program reads") << "restoreShared" << "verrouillée";
    QTest::newRow("restore of a damaged copy") << "damaged" << "abîmée";
}

void TestBackup::refusalsWriteNothing()
{
    QFETCH(QString, refusal);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString db = dir.filePath("GEN.db");
    QVERIFY(TestInstall::writeDatabaseFile(db, 3));
    BackupStore store(dir.path());
    store.setLockTimeoutMs(200);
    const qint64 wholeDisk = QStorageInfo(dir.path()).bytesTotal();

    if (refusal == "createFull") {
        store.setReserveBytes(wholeDisk);
        QVERIFY(!store.create({{"GEN", db}}, {}).isValid());
        QVERIFY2(store.error().contains(words), qPrintable(store.error()));
        QVERIFY(store.list().isEmpty());
        QCOMPARE(QDir(store.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        return;
    }

    const BackupStore::Backup backup = store.create({{"GEN", db}}, {});
    QVERIFY2(backup.isValid(), qPrintable(store.error()));
    QVERIFY(execSql(db, {"INSERT INTO t VALUES (42, 1)"}));
    const QString changed = BackupStore::fileSha256(db);
    {
        std::unique_ptr<LockHolder> lock;
        if (refusal == "restoreFull") {
            store.setReserveBytes(wholeDisk);
        } else if (refusal == "restoreShared") {
            lock = std::make_unique<LockHolder>();
            QVERIFY(lock->start(db, "BEGIN; SELECT count(*) FROM t"));
        } else {
            QFile copy(backup.folder + "/" + backup.databases.at(0).copyName);
            QVERIFY(copy.open(QIODevice::ReadWrite));
            copy.seek(copy.size() - 1);
            copy.write("x");
        }
        QVERIFY(!store.restore(backup));
        QVERIFY2(store.error().contains(words), qPrintable(store.error()));
    }
    QCOMPARE(BackupStore::fileSha256(db), changed);
    QVERIFY(!QFile::exists(db + ".restore"));
}

void TestBackup::backupOfALockedFileIsRefused()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("WPT.db");
    QVERIFY(TestInstall::writeDatabaseFile(db, 1));
    BackupStore store(dir.path());
    store.setLockTimeoutMs(200);
    {
        LockHolder lock;
        QVERIFY(lock.start(db, "BEGIN EXCLUSIVE"));
        QVERIFY(!store.create({{"WPT", db}}, {}).isValid());
        QVERIFY2(store.error().contains("verrouillée"), qPrintable(store.error()));
        QVERIFY(store.list().isEmpty());
    }
    // Once the other program is done, the same backup goes through.
    QVERIFY2(store.create({{"WPT", db}}, {}).isValid(), qPrintable(store.error()));
}

void TestBackup::killedRestoreIsAllOrNothing()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("WPT.db");
    QVERIFY(writeBigDatabase(db, 24));
    BackupStore store(dir.path());
    const BackupStore::Backup backup = store.create({{"WPT", db}}, {});
    QVERIFY2(backup.isValid(), qPrintable(store.error()));
    const QString original = BackupStore::fileSha256(db);

    // The state the restore starts from: half the rows rewritten.
    QVERIFY(execSql(db, {"UPDATE t SET v = randomblob(65536) WHERE k % 2 = 0"}));
    const QString changedFile = dir.filePath("changed.db");
    QVERIFY(QFile::copy(db, changedFile));
    const QString changed = BackupStore::fileSha256(db);
    QVERIFY(changed != original);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childVariable, dir.path());
    env.insert(idVariable, backup.id);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // Starts the child and waits until it says that the restore begins.
    auto startChild = [&](QProcess &p) {
        p.setProcessEnvironment(env);
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!p.waitForStarted())
            return false;
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(60000))
                return false;
        }
        return p.readLine().startsWith("begin");
    };
    auto resetLive = [&] {
        QFile::remove(db);
        return QFile::copy(changedFile, db);
    };

    qint64 fullRun = 0;
    {
        QProcess child;
        QVERIFY(startChild(child));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(child.waitForFinished(60000));
        fullRun = qMax<qint64>(1, timer.elapsed());
        QCOMPARE(child.exitCode(), 0);
    }
    QCOMPARE(BackupStore::fileSha256(db), original);

    // Kills spread over the restore, from a fixed seed; wherever the load puts
    // them, the file is either untouched or fully restored.
    qInfo("full restore %lld ms", fullRun);
    QRandomGenerator random(20261215);
    int restored = 0, untouched = 0;
    for (int k = 0; k < 16; ++k) {
        QVERIFY(resetLive());
        QProcess child;
        QVERIFY(startChild(child));
        const int delay = int(random.bounded(quint32(fullRun + fullRun / 4)));
        QTest::qWait(delay);
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            QVERIFY(child.waitForFinished(10000));
        }
        const QString hash = BackupStore::fileSha256(db);
        QVERIFY2(hash == original || hash == changed,
                 qPrintable(QString("kill %1 at %2 ms: half-restored file").arg(k).arg(delay)));
        QCOMPARE(integrity(db), QString("ok"));
        (hash == original ? restored : untouched) += 1;
    }
    qInfo("restored %d, untouched %d", restored, untouched);

    // A writer killed in the middle of a transaction leaves a hot journal
    // (and pages of the transaction already in the file): the restore must
    // not let that journal be played onto the restored file, and a later
    // restore cleans up after a killed one.
    QVERIFY(resetLive());
    {
        LockHolder writer;
        QVERIFY(writer.start(db, "PRAGMA cache_size = 10; BEGIN; "
                                 "UPDATE t SET v = randomblob(65536) WHERE k % 3 = 0"));
        writer.kill();
    }
    QVERIFY(QFile::exists(db + "-journal"));
    QVERIFY2(store.restore(backup), qPrintable(store.error()));
    QCOMPARE(BackupStore::fileSha256(db), original);
    QVERIFY(!QFile::exists(db + "-journal"));
    QVERIFY(!QFile::exists(db + ".restore"));
    QCOMPARE(integrity(db), QString("ok"));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(childVariable)) {
        QCoreApplication app(argc, argv);
        return runChild();
    }
    QCoreApplication app(argc, argv);
    TestBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup.moc"
