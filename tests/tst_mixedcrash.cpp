// An exchange file that alternates between the waypoint and the general
// database, applied in one transaction across both files and killed at
// chosen lines: after every kill both databases are sound and, together,
// hold exactly the effect of a prefix of the file; the debug log names the
// statements of that prefix and no other.
//
// The child is this program started again with TARSEL_MIXEDCRASH_CHILD set:
// it applies the file to the installation named by the environment, with the
// editor's debug log in its current directory. It says "begin" when the run
// starts and the number of lines done every few lines, so that the parent
// kills it at a line it chose (from a fixed seed), not after a delay.

#include "cglobalvar.h"
#include "databases.h"
#include "exchangerun.h"
#include "loghandler.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char childVariable[] = "TARSEL_MIXEDCRASH_CHILD"; // simulator directory
const char fileVariable[] = "TARSEL_MIXEDCRASH_FILE";   // exchange file
constexpr int reportEvery = 97;

// Writes to the descriptor itself: no C buffering between the child's words
// and the parent.
class ChildOutput : public ExchangeRunObserver
{
public:
    ChildOutput() { m_out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered); }
    void say(const QByteArray &words) { m_out.write(words + '\n'); }
    void progress(int done, int) override
    {
        if (done % reportEvery == 0)
            say(QByteArray::number(done));
    }

private:
    QFile m_out;
};

int runChild()
{
    qInstallMessageHandler(tarselMessageHandler);
    startDebugLog();
    CGlobalVar settings;
    settings.dirTarsel.setPath(qEnvironmentVariable(childVariable));
    if (!settings.init())
        return 2;
    QFile file(qEnvironmentVariable(fileVariable));
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    QStringList lines;
    while (!file.atEnd())
        lines << QString::fromUtf8(file.readLine().trimmed());
    ChildOutput out;
    out.say("begin");
    const ExchangeRunSummary s =
        ExchangeRun(settings.databases.connections(), ExchangeRunPolicy::exchangeFile(settings.OSMDB),
                    out)
            .run(lines);
    return s.reachedEnd() && s.problems.isEmpty() ? 0 : 1;
}

// One line of the file: a replace or a keyed delete in WPT.WPT ("W") or
// GEN.NAV ("N"), on the key.
struct Op
{
    QChar table;
    bool replace;
    QString key;
};

QString replaceLine(const QString &code, const QString &table, const QString &key)
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(code, table);
    QStringList fields{code, table, "+"};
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

// Blocks of waypoint lines alternating with blocks of navaid lines, each
// with now and then a keyed delete of a key written a little earlier.
void makeFile(int count, QList<Op> &ops, QStringList &lines)
{
    int n = 0;
    while (n < count) {
        const bool wpt = (n / 13) % 2 == 0; // blocks of 13 lines
        const QChar table = wpt ? QLatin1Char('W') : QLatin1Char('N');
        const QString code = wpt ? QStringLiteral("WPT") : QStringLiteral("GEN");
        const QString name = wpt ? QStringLiteral("WPT") : QStringLiteral("NAV");
        if (n % 5 == 4) {
            const QString key = QStringLiteral("%1%2").arg(table).arg(n - 2, 6, 10, QLatin1Char('0'));
            ops << Op{table, false, key};
            lines << QStringLiteral("%1;%2;-;ukey;%3").arg(code, name, key);
        } else {
            const QString key = QStringLiteral("%1%2").arg(table).arg(n, 6, 10, QLatin1Char('0'));
            ops << Op{table, true, key};
            lines << replaceLine(code, name, key);
        }
        ++n;
    }
}

// "W<ukey>" / "N<ukey>" -> name, read from both files with connections of
// its own (which roll back what a killed process left unfinished).
QMap<QString, QString> readState(const TestInstall &install, QString *integrity)
{
    QMap<QString, QString> state;
    integrity->clear();
    const QList<QPair<QString, QString>> tables{{"WPT", "WPT"}, {"GEN", "NAV"}};
    for (const auto &t : tables) {
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "mixed-check");
            c.setDatabaseName(install.dbFile(t.first));
            if (c.open()) {
                QSqlQuery q(c);
                q.exec("PRAGMA integrity_check");
                const QString ok = q.next() ? q.value(0).toString() : q.lastError().text();
                if (ok != QLatin1String("ok"))
                    *integrity += t.first + ": " + ok;
                q.exec("SELECT ukey, name FROM " + t.second);
                while (q.next())
                    state.insert(t.second.left(1) + q.value(0).toString(), q.value(1).toString());
            } else {
                *integrity += t.first + ": " + c.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase("mixed-check");
    }
    if (integrity->isEmpty())
        *integrity = QStringLiteral("ok");
    return state;
}

// The m for which the first m lines, applied to `initial`, give `actual`;
// -1 when none does.
int appliedPrefix(const QMap<QString, QString> &initial, const QList<Op> &ops,
                  const QMap<QString, QString> &actual)
{
    QMap<QString, QString> state = initial;
    auto differs = [&](const QString &key) {
        const auto s = state.constFind(key);
        const auto a = actual.constFind(key);
        if ((s == state.constEnd()) != (a == actual.constEnd()))
            return true;
        return s != state.constEnd() && s.value() != a.value();
    };
    QSet<QString> all(initial.keyBegin(), initial.keyEnd());
    for (auto it = actual.keyBegin(); it != actual.keyEnd(); ++it)
        all.insert(*it);
    int diff = 0;
    for (const QString &key : all)
        diff += differs(key) ? 1 : 0;
    if (diff == 0)
        return 0;
    for (int m = 0; m < ops.size(); ++m) {
        const QString key = ops[m].table + ops[m].key;
        const bool before = differs(key);
        if (ops[m].replace)
            state.insert(key, QStringLiteral("N") + ops[m].key);
        else
            state.remove(key);
        diff += (differs(key) ? 1 : 0) - (before ? 1 : 0);
        if (diff == 0)
            return m + 1;
    }
    return -1;
}

// Statement records in the child's debug log.
int statementRecords(const QString &log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A large transaction names its first statements and counts the others
    // in one record: "... and N more statements of this transaction, ...".
    static const QRegularExpression leftOut(QStringLiteral(R"(\) - \.\.\. and (\d+) more statements)"));
    int n = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (!line.startsWith("[debug   ] ("))
            continue;
        if (line.contains(") - \"REPLACE INTO ") || line.contains(") - \"DELETE FROM "))
            ++n;
        else if (const QRegularExpressionMatch m = leftOut.match(QString::fromUtf8(line));
                 m.hasMatch())
            n += m.captured(1).toInt();
    }
    return n;
}

} // namespace

class TestMixedCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedMixedRunLeavesAPrefixOfBoth();
};

void TestMixedCrash::killedMixedRunLeavesAPrefixOfBoth()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const QStringList codes{"WPT", "GEN"};
    for (const QString &code : codes)
        QVERIFY(QFile::copy(install.dbFile(code), install.workDir() + "/" + code + ".pristine"));
    QString integrity;
    const QMap<QString, QString> initial = readState(install, &integrity);
    QCOMPARE(integrity, QString("ok"));

    const int lineCount = 6000;
    QList<Op> ops;
    QStringList lines;
    makeFile(lineCount, ops, lines);
    const QString exchange = install.workDir() + "/mixed.CSV";
    {
        QFile f(exchange);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n').toUtf8() + '\n');
    }
    const QString log = install.workDir() + "/editor_debug.log";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childVariable, install.simDir());
    env.insert(fileVariable, exchange);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // Runs a child from the pristine files; kills it once it has reported
    // `killAt` lines done (never when killAt is 0).
    auto runChild = [&](int killAt) {
        for (const QString &code : codes) {
            const QString db = install.dbFile(code);
            QDir sql(QFileInfo(db).absolutePath());
            for (const QString &left : sql.entryList({QFileInfo(db).fileName() + "-*"}, QDir::Files))
                sql.remove(left); // journals and super-journals of the last kill
            QFile::remove(db);
            if (!QFile::copy(install.workDir() + "/" + code + ".pristine", db))
                return -1;
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(install.workDir());
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!child.waitForStarted())
            return -1;
        bool begun = false;
        while (child.state() != QProcess::NotRunning || child.canReadLine()) {
            if (!child.canReadLine()) {
                child.waitForReadyRead(1000);
                continue;
            }
            const QByteArray said = child.readLine().trimmed();
            if (said == "begin")
                begun = true;
            else if (begun && killAt > 0 && said.toInt() >= killAt) {
                child.kill();
                break;
            }
        }
        child.waitForFinished(60000);
        return begun ? child.exitCode() : -1;
    };

    // A full run: every line applied, every statement named in the log.
    QCOMPARE(runChild(0), 0);
    QMap<QString, QString> state = readState(install, &integrity);
    QCOMPARE(integrity, QString("ok"));
    QCOMPARE(appliedPrefix(initial, ops, state), lineCount);
    QCOMPARE(statementRecords(log), lineCount);

    QRandomGenerator rng(20261215);
    const int batch = ExchangeRunPolicy().batchSize;
    int partial = 0;
    for (int round = 0; round < 8; ++round) {
        const int killAt = 1 + int(rng.bounded(quint32(lineCount - reportEvery)));
        runChild(killAt);
        state = readState(install, &integrity);
        QVERIFY2(integrity == "ok", qPrintable(QString("kill at %1: %2").arg(killAt).arg(integrity)));
        const int m = appliedPrefix(initial, ops, state);
        const int records = statementRecords(log);
        qInfo() << "kill at line" << killAt << "- lines applied:" << m << "- records:" << records;
        QVERIFY2(m >= 0, qPrintable(QString("kill at %1: not a prefix of the file").arg(killAt)));
        // The records of a transaction are written once it has committed: a
        // kill between the two loses them, never names a statement the
        // databases lack.
        QVERIFY2(records <= m && m - records <= batch,
                 qPrintable(QString("kill at %1: %2 lines applied, %3 records")
                                .arg(killAt)
                                .arg(m)
                                .arg(records)));
        if (m > 0 && m < lineCount)
            ++partial;
    }
    // The kills met the child at work.
    QVERIFY(partial > 0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childVariable))
        return runChild();
    TestMixedCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mixedcrash.moc"
