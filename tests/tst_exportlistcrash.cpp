// Executing the export list in a process that is killed at a random moment
// leaves a sound database, holding exactly the lines applied before the kill
// (a prefix of the list). The test runs itself again as the child that
// executes the list.

#include "demoinstall.h"
#include "exportlistexecutor.h"
#include "sqlmgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char childVariable[] = "TARSEL_EXECUTE_CHILD";
constexpr int lineCount = 20000;

QString keyOf(int n)
{
    return QStringLiteral("K%1").arg(n, 6, 10, QLatin1Char('0'));
}

QStringList listLines()
{
    QStringList lines;
    lines.reserve(lineCount);
    for (int n = 0; n < lineCount; ++n)
        lines << QStringLiteral("WPT;WPT;+;%1;%2;%2;Point %1;FR;;78;10;6;%1;%1;;0;0;0;")
                     .arg(n)
                     .arg(keyOf(n));
    return lines;
}

// The child: executes the list on dir/WPT.db, opened as the editor opens it.
int runChild(const QString &dir)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    SqlMgr().addDB(QStringLiteral("WPT.db"), dir);
    ExportListExecutor executor(QString(), QStringLiteral("WPT.db"));
    const QStringList lines = listLines();
    // Tells the parent that the execution itself starts now, so that its
    // kill is timed against the execution and not against the start-up.
    QFile out;
    out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered); // the descriptor: no C buffering
    out.write("begin\n");
    executor.executeList(lines);
    return executor.problems().isEmpty() ? 0 : 2;
}

} // namespace

class TestExportListCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileExecuting();
};

namespace {

// Starts the child on dir/WPT.db.
void startChild(QProcess &child, const QString &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(childVariable), dir);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
}

// Waits until the child says that its execution begins.
bool waitForBegin(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(600000))
            return false;
    }
    return child.readLine().startsWith("begin");
}

// Checks the database left in file: sound, and holding the first lines of the
// list. Returns how many.
int checkDatabase(const QString &file)
{
    int n = -1;
    const QString name = QStringLiteral("check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            // Opening rolls back what a killed process left unfinished.
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                q.value(0).toString() == QLatin1String("ok") &&
                q.exec(QStringLiteral("SELECT ukey FROM WPT ORDER BY ukey"))) {
                n = 0;
                while (q.next() && n >= 0)
                    n = q.value(0).toString() == keyOf(n) ? n + 1 : -1;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

} // namespace

void TestExportListCrash::killedWhileExecuting()
{
    // A full run first: every line applied, and how long it takes here.
    qint64 fullRun = 0;
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(DemoInstall::createDatabase(dir.filePath("WPT.db"), QStringLiteral("WPT")));
        QProcess child;
        startChild(child, dir.path());
        QVERIFY(waitForBegin(child));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(child.waitForFinished(600000));
        fullRun = timer.elapsed();
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(checkDatabase(dir.filePath("WPT.db")), lineCount);
    }

    // Then kills at random moments of such a run.
    QRandomGenerator rng(20261215);
    int partial = 0;
    for (int round = 0; round < 8; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("WPT.db"));
        QVERIFY(DemoInstall::createDatabase(file, QStringLiteral("WPT")));

        QProcess child;
        startChild(child, dir.path());
        QVERIFY(waitForBegin(child));
        // The lines run twice (the second pass over waypoint lines): the first
        // pass, where the table fills, takes about half of the run.
        QTest::qWait(static_cast<int>(fullRun * (0.05 + 0.4 * rng.generateDouble())));
        child.kill();
        child.waitForFinished();

        const int applied = checkDatabase(file);
        qInfo() << "round" << round << "lines applied:" << applied;
        QVERIFY(applied >= 0);
        if (applied > 0 && applied < lineCount)
            ++partial;
    }
    // The kills must have met the child at work, not only before or after.
    QVERIFY(partial > 0);
}

int main(int argc, char **argv)
{
    const QString childDir = qEnvironmentVariable(childVariable);
    if (!childDir.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runChild(childDir);
    }
    QCoreApplication app(argc, argv);
    TestExportListCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exportlistcrash.moc"
