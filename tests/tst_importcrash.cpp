// An import killed at any moment leaves a sound database holding exactly the
// effect of a prefix of the file's lines.
//
// The child is this program started again with TARSEL_IMPORTCRASH_CHILD set:
// it imports the exchange file into the installation named by the
// environment and answers its boxes with OK. It says "begin" when the import
// starts writing; the parent then kills it after a delay drawn from a fixed
// seed. Those kills land wherever the machine's load puts them, so a second
// kind of child kills itself at a given line of the import's own run, which
// is certain to be in the middle of the file. After each kill the parent
// checks the database with a connection of its own (which rolls back a hot
// journal, as the simulator or the editor would at the next open).

#include "cglobalvar.h"
#include "ciodatabase.h"
#include "databases.h"
#include "databaseupdate.h"
#include "exchangerun.h"
#include "modalanswerer.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <csignal>

namespace {

const char childVariable[] = "TARSEL_IMPORTCRASH_CHILD"; // simulator directory
const char fileVariable[] = "TARSEL_IMPORTCRASH_FILE";   // exchange file
const char killAtVariable[] = "TARSEL_IMPORTCRASH_KILL_AT"; // line the child dies at

// Runs the import's own policy on the file and kills the process, from inside
// the run, once the given line is done.
class KillingObserver : public ExchangeRunObserver
{
public:
    explicit KillingObserver(int killAt) : m_killAt(killAt) {}
    bool confirmTableDelete(const QString &, const QString &) override { return true; }
    void progress(int done, int) override
    {
        if (done == m_killAt)
            ::raise(SIGKILL);
    }

private:
    int m_killAt;
};

int runChild()
{
    CGlobalVar settings;
    settings.dirTarsel.setPath(qEnvironmentVariable(childVariable));
    if (!settings.init())
        return 2;
    QFile file(qEnvironmentVariable(fileVariable));
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    QFile out;
    out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered); // the descriptor: no C buffering

    if (qEnvironmentVariableIsSet(killAtVariable)) {
        KillingObserver observer(qEnvironmentVariableIntValue(killAtVariable));
        ExchangeRun(settings.databases.connections(), CIODataBase::importPolicy(settings), observer)
            .run(DatabaseUpdate::readLines(file));
        return 4; // not reached: the run passes the line it dies at
    }

    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok); // whole-table delete question
    answerer.press(QMessageBox::Ok); // end of import
    CIODataBase io(answerer.prompts());
    io.setBeforeWrite([&out](const QHash<QString, QString> &, int) {
        out.write("begin\n");
        return true;
    });
    return io.importDB(file, &settings) ? 0 : 1;
}

// One line of the generated file and its effect on the WPT table.
struct Op
{
    bool deleteAll = false;
    bool replace = false; // else keyed delete
    QString key;
};

QString wptLine(const QString &key)
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable("WPT", "WPT");
    QStringList fields{"WPT", "WPT", "+"};
    for (const QString &column : t->columns) {
        if (column == QLatin1String("ukey"))
            fields << key;
        else if (column == QLatin1String("name"))
            fields << QStringLiteral("N") + key;
        else
            fields << QStringLiteral("1");
    }
    return fields.join(QLatin1Char(';'));
}

} // namespace

class TestImportCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedImportLeavesAPrefix();
};

void TestImportCrash::killedImportLeavesAPrefix()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const QString db = install.dbFile("WPT");
    const QString pristine = install.workDir() + "/WPT.pristine";
    QVERIFY(QFile::copy(db, pristine));

    // The sample rows, the state before the first line.
    QMap<QString, QString> initial; // ukey -> name
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "crash-initial");
        c.setDatabaseName(db);
        QVERIFY(c.open());
        QSqlQuery q(c);
        QVERIFY(q.exec("SELECT ukey, name FROM WPT"));
        while (q.next())
            initial.insert(q.value(0).toString(), q.value(1).toString());
    }
    QSqlDatabase::removeDatabase("crash-initial");
    QVERIFY(!initial.isEmpty());

    // The file: a whole-table delete, then replace lines with now and then a
    // keyed delete of a key written a little earlier.
    const int lineCount = 12000;
    QList<Op> ops;
    QStringList lines;
    ops << Op{true, false, {}};
    lines << "WPT;WPT;-;ukey;;";
    for (int i = 1; i < lineCount; ++i) {
        if (i % 7 == 0) {
            const QString key = QStringLiteral("K%1").arg(i - 3, 6, 10, QLatin1Char('0'));
            ops << Op{false, false, key};
            lines << "WPT;WPT;-;ukey;" + key;
        } else {
            const QString key = QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0'));
            ops << Op{false, true, key};
            lines << wptLine(key);
        }
    }
    const QString exchange = install.workDir() + "/crash.CSV";
    {
        QFile f(exchange);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n').toUtf8() + '\n');
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childVariable, install.simDir());
    env.insert(fileVariable, exchange);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    auto startChild = [&](QProcess &p, int killAt) {
        QProcessEnvironment childEnv = env;
        if (killAt > 0)
            childEnv.insert(killAtVariable, QString::number(killAt));
        p.setProcessEnvironment(childEnv);
        p.setWorkingDirectory(install.workDir());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QCoreApplication::applicationFilePath(), QStringList());
        return p.waitForStarted();
    };
    // Waits until the child says that the import starts writing.
    auto waitForBegin = [](QProcess &p) {
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(120000))
                return false;
        }
        return p.readLine().startsWith("begin");
    };
    auto resetDatabase = [&] {
        QFile::remove(db + "-journal");
        return QFile::remove(db) && QFile::copy(pristine, db);
    };

    // Reads the table and finds the prefix of lines whose effect it shows:
    // -1 when it matches none.
    auto appliedPrefix = [&](QString *integrity) {
        QMap<QString, QString> actual;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "crash-check");
            c.setDatabaseName(db);
            if (c.open()) {
                QSqlQuery q(c);
                q.exec("PRAGMA integrity_check");
                *integrity = q.next() ? q.value(0).toString() : q.lastError().text();
                q.exec("SELECT ukey, name FROM WPT");
                while (q.next())
                    actual.insert(q.value(0).toString(), q.value(1).toString());
            }
        }
        QSqlDatabase::removeDatabase("crash-check");

        // state(m) is the table after the first m lines; walk m upwards,
        // keeping the number of keys on which state(m) and the table differ.
        QMap<QString, QString> state = initial;
        auto differs = [&](const QString &key) {
            const auto s = state.constFind(key);
            const auto a = actual.constFind(key);
            if ((s == state.constEnd()) != (a == actual.constEnd()))
                return true;
            return s != state.constEnd() && s.value() != a.value();
        };
        QSet<QString> all = QSet<QString>(initial.keyBegin(), initial.keyEnd());
        for (auto it = actual.keyBegin(); it != actual.keyEnd(); ++it)
            all.insert(*it);
        int diff = 0;
        for (const QString &key : all)
            diff += differs(key) ? 1 : 0;
        if (diff == 0)
            return 0;
        for (int m = 0; m < ops.size(); ++m) {
            const Op &op = ops[m];
            if (op.deleteAll) {
                for (auto it = state.keyBegin(); it != state.keyEnd(); ++it)
                    diff -= differs(*it) ? 1 : 0;
                const QStringList gone = state.keys();
                state.clear();
                for (const QString &key : gone)
                    diff += differs(key) ? 1 : 0;
            } else {
                const bool before = differs(op.key);
                if (op.replace)
                    state.insert(op.key, QStringLiteral("N") + op.key);
                else
                    state.remove(op.key);
                diff += (differs(op.key) ? 1 : 0) - (before ? 1 : 0);
            }
            if (diff == 0)
                return m + 1;
        }
        return -1;
    };

    // A full run: how long an import takes once it writes, and that it ends
    // complete.
    qint64 fullRun = 0;
    {
        QProcess child;
        QVERIFY(startChild(child, 0));
        QVERIFY(waitForBegin(child));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(child.waitForFinished(120000));
        fullRun = qMax<qint64>(1, timer.elapsed());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
    QString integrity;
    QCOMPARE(appliedPrefix(&integrity), lineCount);
    QCOMPARE(integrity, QString("ok"));

    QRandomGenerator random(20261215);
    QList<int> prefixes;
    // Kills from outside, at moments spread over the import.
    for (int k = 0; k < 12; ++k) {
        QVERIFY(resetDatabase());
        QProcess child;
        QVERIFY(startChild(child, 0));
        QVERIFY(waitForBegin(child));
        QTest::qWait(int(random.bounded(quint32(fullRun))));
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            QVERIFY(child.waitForFinished(10000));
        }
        const int m = appliedPrefix(&integrity);
        prefixes << m;
        QVERIFY2(integrity == "ok", qPrintable(QString("kill %1: %2").arg(k).arg(integrity)));
        QVERIFY2(m >= 0, qPrintable(QString("kill %1: not a prefix of the file").arg(k)));
    }
    qInfo() << "applied prefixes after outside kills:" << prefixes;

    // Kills from inside the run at given lines: always in the middle of the
    // import, past its first commit.
    for (int k = 0; k < 6; ++k) {
        QVERIFY(resetDatabase());
        const int killAt = 2500 + int(random.bounded(quint32(lineCount - 3000)));
        QProcess child;
        QVERIFY(startChild(child, killAt));
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const int m = appliedPrefix(&integrity);
        QVERIFY2(integrity == "ok",
                 qPrintable(QString("killed at line %1: %2").arg(killAt).arg(integrity)));
        QVERIFY2(m >= 1 && m <= killAt,
                 qPrintable(QString("killed at line %1: prefix %2").arg(killAt).arg(m)));
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(childVariable)) {
        QApplication app(argc, argv);
        return runChild();
    }
    QApplication app(argc, argv);
    TestImportCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_importcrash.moc"
