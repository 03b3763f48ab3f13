// The exchange applier's transactions, seen from outside: lines for several
// databases share one transaction (their files attached to one connection)
// unless a database cannot join it, and the statement records reach the log
// when their transaction commits, or say that it was rolled back.

#include "cglobalvar.h"
#include "exchangeapplier.h"
#include "exchangeline.h"
#include "logcapture.h"
#include "sqlmgr.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// The schemas a connection has open (main and what is attached).
int schemaCount(const QString &connection)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    int n = 0;
    if (q.exec(QStringLiteral("PRAGMA database_list"))) {
        while (q.next())
            n += q.value(1).toString() == QLatin1String("temp") ? 0 : 1;
    }
    return n;
}

} // namespace

class TestCoreExchangeApplier : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void databasesShareOneTransaction_data();
    void databasesShareOneTransaction();
    void recordsWaitForTheCommit();
    void rolledBackRecordsSaySo();
    void failureReadsAsTheLine_data();
    void failureReadsAsTheLine();

private:
    ExchangeApplier::Result apply(ExchangeApplier &applier, const QString &line, int number)
    {
        const Exchange::Line parsed = Exchange::parseLine(line);
        const QString connection =
            parsed.dbCode == QLatin1String("WPT") ? m_settings->connWPT : m_settings->connGEN;
        return applier.apply(parsed, connection, number);
    }

    std::unique_ptr<TestInstall> m_install;
    CGlobalVar *m_settings = nullptr;
};

void TestCoreExchangeApplier::init()
{
    m_install = std::make_unique<TestInstall>();
    QVERIFY2(m_install->isValid(), qPrintable(m_install->error()));
    m_settings = m_install->settings();
}

void TestCoreExchangeApplier::cleanup()
{
    m_settings = nullptr;
    m_install.reset();
}

void TestCoreExchangeApplier::databasesShareOneTransaction_data()
{
    QTest::addColumn<QString>("genJournal");
    QTest::addColumn<bool>("shared");
    QTest::newRow("rollback journal") << "DELETE" << true;
    QTest::newRow("truncated journal") << "TRUNCATE" << true;
    // SQLite cannot commit a write-ahead log together with another file: the
    // general database then has a transaction of its own.
    QTest::newRow("write-ahead log") << "WAL" << false;
}

void TestCoreExchangeApplier::databasesShareOneTransaction()
{
    QFETCH(QString, genJournal);
    QFETCH(bool, shared);
    {
        QSqlQuery q(QSqlDatabase::database(m_settings->connGEN));
        QVERIFY(q.exec("PRAGMA journal_mode = " + genJournal) && q.next());
        QCOMPARE(q.value(0).toString().toUpper(), genJournal);
    }
    const QString wpt = m_install->dbFile("WPT"), gen = m_install->dbFile("GEN");
    {
        ExchangeApplier applier;
        // The first database runs the transaction.
        applier.addConnections({m_settings->connWPT, m_settings->connGEN});
        QCOMPARE(apply(applier, TestInstall::replaceLine("WPT", "WPT", "MIXW1"), 1),
                 ExchangeApplier::Applied);
        QCOMPARE(apply(applier, TestInstall::replaceLine("GEN", "NAV", "MIXN1"), 2),
                 ExchangeApplier::Applied);
        QCOMPARE(apply(applier, TestInstall::replaceLine("WPT", "WPT", "MIXW2"), 3),
                 ExchangeApplier::Applied);
        QCOMPARE(apply(applier, "GEN;NAV;-;ukey;MIXN1", 4), ExchangeApplier::Applied);
        QCOMPARE(apply(applier, TestInstall::replaceLine("GEN", "NAV", "MIXN2"), 5),
                 ExchangeApplier::Applied);
        QCOMPARE(schemaCount(m_settings->connWPT), shared ? 2 : 1);
        if (shared) {
            // Nothing is committed before commit(): switching database does
            // not end the transaction.
            QCOMPARE(TestInstall::countRows(wpt, "WPT WHERE ukey LIKE 'MIXW%'"), 0);
            QCOMPARE(TestInstall::countRows(gen, "NAV WHERE ukey LIKE 'MIXN%'"), 0);
        } else {
            // Each switch commits what came before (lines 1 to 4): still a
            // prefix.
            QCOMPARE(TestInstall::countRows(wpt, "WPT WHERE ukey LIKE 'MIXW%'"), 2);
            QCOMPARE(TestInstall::countRows(gen, "NAV WHERE ukey LIKE 'MIXN%'"), 1);
        }
        QVERIFY(applier.commitAll());
        QCOMPARE(TestInstall::countRows(wpt, "WPT WHERE ukey LIKE 'MIXW%'"), 2);
        QCOMPARE(TestInstall::countRows(gen, "NAV WHERE ukey LIKE 'MIXN%'"), 1);
        QCOMPARE(TestInstall::countRows(gen, "NAV WHERE ukey = 'MIXN2'"), 1);
    }
    // The general database is attached no longer, and its own connection
    // writes as before.
    QCOMPARE(schemaCount(m_settings->connWPT), 1);
    QSqlQuery q(QSqlDatabase::database(m_settings->connGEN));
    QVERIFY(q.exec("DELETE FROM NAV WHERE ukey = 'MIXN2'"));
    QCOMPARE(TestInstall::countRows(gen, "NAV WHERE ukey LIKE 'MIXN%'"), 0);
}

void TestCoreExchangeApplier::recordsWaitForTheCommit()
{
    LogCapture log;
    ExchangeApplier applier;
    applier.addConnections({m_settings->connWPT, m_settings->connGEN});
    QCOMPARE(apply(applier, TestInstall::replaceLine("WPT", "WPT", "LOGW1"), 1),
             ExchangeApplier::Applied);
    QCOMPARE(apply(applier, TestInstall::replaceLine("GEN", "NAV", "LOGN1"), 2),
             ExchangeApplier::Applied);
    QCOMPARE(apply(applier, "WPT;WPT;-;ukey;LOGW1", 3), ExchangeApplier::Applied);
    QCOMPARE(apply(applier, "GEN;NAV;-;ukey;;", 4), ExchangeApplier::Applied);
    QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join('\n')));
    QVERIFY(applier.commitAll());
    // In line order, as the statements would read on their own connections
    // (the whole-table delete is not logged).
    QCOMPARE(log.messages().size(), 3);
    QVERIFY2(log.messages()[0].startsWith("\"REPLACE INTO \\\"WPT\\\" (\\\"tile\\\""),
             qPrintable(log.messages()[0]));
    QVERIFY2(log.messages()[1].startsWith("\"REPLACE INTO \\\"NAV\\\""),
             qPrintable(log.messages()[1]));
    QCOMPARE(log.messages()[2], QString("\"DELETE FROM \\\"WPT\\\" WHERE \\\"ukey\\\" = ?\""));
}

void TestCoreExchangeApplier::rolledBackRecordsSaySo()
{
    LogCapture log;
    {
        ExchangeApplier applier;
        applier.addConnections({m_settings->connWPT, m_settings->connGEN});
        QCOMPARE(apply(applier, TestInstall::replaceLine("WPT", "WPT", "GONEW1"), 1),
                 ExchangeApplier::Applied);
        QCOMPARE(apply(applier, TestInstall::replaceLine("GEN", "NAV", "GONEN1"), 2),
                 ExchangeApplier::Applied);
        QVERIFY(log.messages().isEmpty());
    } // never committed
    QCOMPARE(TestInstall::countRows(m_install->dbFile("WPT"), "WPT WHERE ukey = 'GONEW1'"), 0);
    QCOMPARE(TestInstall::countRows(m_install->dbFile("GEN"), "NAV WHERE ukey = 'GONEN1'"), 0);
    QCOMPARE(log.messages().size(), 3);
    QVERIFY(log.messages()[0].contains("REPLACE INTO \\\"WPT\\\""));
    QVERIFY(log.messages()[1].contains("REPLACE INTO \\\"NAV\\\""));
    QVERIFY2(
        log.messages()[2].startsWith("ExchangeApplier: the 2 statements above were rolled back"),
        qPrintable(log.messages()[2]));
}

void TestCoreExchangeApplier::failureReadsAsTheLine_data()
{
    QTest::addColumn<QString>("breakNav");
    QTest::addColumn<QString>("reason");
    // The statement fails: the box shows it.
    QTest::newRow("refused by a trigger")
        << "CREATE TRIGGER refuse BEFORE INSERT ON NAV BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << "refused";
    // The statement does not prepare: SQLite names the table in its error.
    QTest::newRow("table gone") << "DROP TABLE NAV"
                                << "no such table: NAV";
}

void TestCoreExchangeApplier::failureReadsAsTheLine()
{
    QFETCH(QString, breakNav);
    QFETCH(QString, reason);
    {
        QSqlQuery q(QSqlDatabase::database(m_settings->connGEN));
        QVERIFY2(q.exec(breakNav), qPrintable(q.lastError().text()));
    }
    LogCapture log;
    ExchangeApplier applier;
    // The waypoints' connection runs the transaction, the general database
    // is attached to it.
    applier.addConnections({m_settings->connWPT, m_settings->connGEN});
    QCOMPARE(apply(applier, TestInstall::replaceLine("WPT", "WPT", "FAILW1"), 1),
             ExchangeApplier::Applied);
    QCOMPARE(schemaCount(m_settings->connWPT), 2);
    QCOMPARE(apply(applier, TestInstall::replaceLine("GEN", "NAV", "FAILN1"), 2),
             ExchangeApplier::Failed);
    QVERIFY(applier.failedQuery() != nullptr);
    // The problems list and the box read as on the database's own connection.
    QVERIFY2(applier.lastError().startsWith("Ligne 2") && applier.lastReason().contains(reason) &&
                 !applier.lastError().contains("tarsel_db"),
             qPrintable(applier.lastError()));
    const QString box = SqlMgr::sqlErrorText(*applier.failedQuery());
    QVERIFY2(!box.contains("tarsel_db") && box.contains(reason), qPrintable(box));
    if (reason == QLatin1String("refused"))
        QVERIFY2(box.contains("Error detail: REPLACE INTO \"NAV\" (\"tile\",\"ukey\""),
                 qPrintable(box));
    QVERIFY(applier.commitAll());
    QCOMPARE(TestInstall::countRows(m_install->dbFile("WPT"), "WPT WHERE ukey = 'FAILW1'"), 1);
}

QTEST_GUILESS_MAIN(TestCoreExchangeApplier)
#include "tst_core_exchangeapplier.moc"
