// The exchange run and the start-up checks of the core, without a window: an
// observer that records what the run says, prompts that record what the core
// asks. Stops, skips, counts, cancel, veto, whole-table deletes, databases
// that are not open, locked or of the wrong version.

#include "cglobalvar.h"
#include "ciodatabase.h"
#include "databases.h"
#include "exchangerun.h"
#include "logcapture.h"
#include "sqlmgr.h"
#include "tarselschema.h"
#include "testinstall.h"
#include "userprompts.h"

#include <QtTest>

#include <QSqlQuery>
#include <QUuid>

namespace {

// Records everything the run says; answers from its settings.
struct Recorder : ExchangeRunObserver
{
    bool allowWrite = true;
    QList<bool> deleteAnswers; // answers in turn; false once used up
    int cancelAfter = -1;      // lines done before asking to stop

    QHash<QString, QString> targets;
    QStringList events; // "ask GEN.NAV", "rejected 3", "failed 4 query", "finished"
    QList<ExchangeLineProblem> rejected;
    QList<QPair<int, int>> progressCalls;
    int done = 0;

    bool aboutToWrite(const QHash<QString, QString> &t) override
    {
        targets = t;
        return allowWrite;
    }
    bool confirmTableDelete(const QString &code, const QString &table) override
    {
        events << QStringLiteral("ask %1.%2").arg(code, table);
        return deleteAnswers.isEmpty() ? false : deleteAnswers.takeFirst();
    }
    void lineRejected(const ExchangeLineProblem &p) override
    {
        events << QStringLiteral("rejected %1").arg(p.lineNumber);
        rejected << p;
    }
    void statementFailed(const ExchangeLineProblem &p, QSqlQuery *query) override
    {
        events << QStringLiteral("failed %1 %2").arg(p.lineNumber).arg(query ? "query" : "-");
    }
    void progress(int d, int total) override
    {
        done = d;
        progressCalls << qMakePair(d, total);
    }
    bool cancelRequested() override { return cancelAfter >= 0 && done >= cancelAfter; }
    void finished(const ExchangeRunSummary &) override { events << QStringLiteral("finished"); }
};

// Records what the core asks the user; answers Retry a given number of times.
struct PromptRecorder : UserPrompts
{
    int retries = 0;
    std::function<void()> beforeRetry;
    QStringList seen;

    void message(Icon, const QString &title, const QString &text) override
    {
        seen << title + QLatin1Char('|') + text;
    }
    bool confirm(const QString &title, const QString &text) override
    {
        message(Warning, title, text);
        return false;
    }
    bool ask(const QString &title, const QString &text) override { return confirm(title, text); }
    bool retry(const QString &title, const QString &text) override
    {
        message(Warning, title, text);
        if (retries <= 0)
            return false;
        --retries;
        if (beforeRetry)
            beforeRetry();
        return true;
    }
    QStringList openFileNames(const QString &, const QString &) override { return {}; }
};

} // namespace

class TestCoreExchangeRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void importStopsAtAnUnusableLine_data();
    void importStopsAtAnUnusableLine();
    void listSkipsUnusableLinesAndCountsPerTable();
    void tableDeleteRefused_data();
    void tableDeleteRefused();
    void databaseNotOpenIsSaidSo();
    void failedStatementReachesTheObserver();
    void missingTableRefusesItsLinesBeforeAnySql_data();
    void missingTableRefusesItsLinesBeforeAnySql();
    void problemReportGroupsByTableAndReason();
    void cancelKeepsAPrefix();
    void everyLineEndsInOneCount_data();
    void everyLineEndsInOneCount();
    void summaryWritesNumbersAsTheInterfaceLanguage();
    void vetoWritesNothing();
    void writesAreDurableWhileRunning();

    void lockedDatabaseAtStart_data();
    void lockedDatabaseAtStart();
    void wrongVersionIsReturned_data();
    void wrongVersionIsReturned();
    void databaseTable();
    void realsInTheShortestForm();

private:
    QString file(const QString &code) const { return m_install->dbFile(code); }
    ExchangeRunSummary run(const QStringList &lines, const ExchangeRunPolicy &policy,
                           Recorder &recorder)
    {
        return ExchangeRun(m_settings->databases.connections(), policy, recorder).run(lines);
    }

    std::unique_ptr<TestInstall> m_install;
    CGlobalVar *m_settings = nullptr;
};

// A setting of a connection's schema ("PRAGMA main.synchronous": 0 OFF,
// 1 NORMAL, 2 FULL; "cache_size"), or -1.
static int pragmaOf(const QString &connection, const QString &pragma,
                    const QString &schema = QStringLiteral("main"))
{
    QSqlQuery q(QSqlDatabase::database(connection));
    return q.exec(QStringLiteral("PRAGMA \"%1\".%2").arg(schema, pragma)) && q.next()
               ? q.value(0).toInt()
               : -1;
}

static int synchronousOf(const QString &connection)
{
    return pragmaOf(connection, QStringLiteral("synchronous"));
}

void TestCoreExchangeRun::init()
{
    m_install = std::make_unique<TestInstall>();
    QVERIFY2(m_install->isValid(), qPrintable(m_install->error()));
    m_settings = m_install->settings();
    QVERIFY(!m_settings->connGEN.isEmpty());
}

void TestCoreExchangeRun::cleanup()
{
    m_settings = nullptr;
    m_install.reset();
}

void TestCoreExchangeRun::importStopsAtAnUnusableLine_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("unknown table") << "GEN;FOO;+;1" << int(ExchangeLineProblem::UnknownTable)
                                   << "La table FOO est inconnue dans la base de données GEN.";
    QTest::newRow("unknown database") << "XYZ;NAV;+;1" << int(ExchangeLineProblem::UnknownDatabase)
                                      << "La base de données XYZ est inconnue.";
}

void TestCoreExchangeRun::importStopsAtAnUnusableLine()
{
    QFETCH(QString, bad);
    QFETCH(int, kind);
    QFETCH(QString, words);
    Recorder rec;
    const ExchangeRunSummary s =
        run({TestInstall::navLine("XX1STP1"), TestInstall::wptLine("STOPW1"), bad,
             TestInstall::navLine("XX1STP2"), TestInstall::navLine("XX1STP3")},
            ExchangeRunPolicy(), rec);

    QVERIFY(s.stopped);
    QVERIFY(!s.reachedEnd());
    QCOMPARE(int(s.stopProblem.kind), kind);
    QCOMPARE(s.stopProblem.lineNumber, 3);
    QVERIFY2(s.stopProblem.reason.startsWith(words), qPrintable(s.stopProblem.reason));
    QCOMPARE(s.appliedBeforeStop, 2);
    QCOMPARE(rec.events, QStringList({"rejected 3", "finished"}));
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey LIKE 'XX1STP%'"), 1);
    QCOMPARE(TestInstall::countRows(file("WPT"), "WPT WHERE ukey = 'STOPW1'"), 1);

    const QString sentence = ExchangeRun::stopSentence(s);
    QVERIFY2(sentence.contains("ligne 3") && sentence.contains("2 ligne(s)") &&
                 sentence.contains("Les lignes 4 à 5 n'ont pas été appliquées."),
             qPrintable(sentence));
}

void TestCoreExchangeRun::listSkipsUnusableLinesAndCountsPerTable()
{
    Recorder rec;
    const QStringList lines{
        TestInstall::navLine("XX1LST1"),
        TestInstall::replaceLine("RTE", "BDRY", "ZZZZ", "bkey"), // not written from the list
        "GEN;FOO;+;1",
        "GEN;NAV;+;XX1SHRT", // too few fields
        TestInstall::wptLine("LISTW1"),
        "GEN;NAV;-;nokey;1", // unknown key column
        TestInstall::navLine("XX1LST2"),
    };
    const ExchangeRunSummary s = run(lines, ExchangeRunPolicy::exportList(), rec);

    QVERIFY(s.reachedEnd());
    QCOMPARE(s.total.applied, 3);
    QCOMPARE(s.total.rejected, 4);
    QCOMPARE(s.total.failed, 0);
    QCOMPARE(s.perTable.value("GEN.NAV").applied, 2);
    QCOMPARE(s.perTable.value("GEN.NAV").rejected, 2);
    QCOMPARE(s.perTable.value("WPT.WPT").applied, 1);
    QCOMPARE(s.perTable.value("RTE.BDRY").rejected, 1);
    // Each line once, although the WPT line and the RTE line (which holds
    // no "WPT") pass again.
    QCOMPARE(rec.events,
             QStringList({"rejected 2", "rejected 3", "rejected 4", "rejected 6", "finished"}));
    QCOMPARE(int(rec.rejected.at(0).kind), int(ExchangeLineProblem::NotAllowed));
    QCOMPARE(int(rec.rejected.at(2).kind), int(ExchangeLineProblem::Malformed));
    QVERIFY(rec.rejected.at(0).message.startsWith("Ligne 2 : "));
    // Progress counts both passes: 7 lines, then the one WPT line again.
    QCOMPARE(rec.progressCalls.last(), qMakePair(8, 8));
    QCOMPARE(rec.targets.value("GEN"), m_settings->connGEN);
    QVERIFY(!rec.targets.contains("RTE"));
}

void TestCoreExchangeRun::tableDeleteRefused_data()
{
    QTest::addColumn<bool>("list");
    QTest::newRow("import stops") << false;
    QTest::newRow("list skips, asks once per table") << true;
}

void TestCoreExchangeRun::tableDeleteRefused()
{
    QFETCH(bool, list);
    Recorder rec;
    const int before = TestInstall::countRows(file("GEN"), "NAV");
    QVERIFY(before > 0);
    const ExchangeRunSummary s =
        run({TestInstall::navLine("XX1DEL1"), "GEN;NAV;-;ukey;", TestInstall::navLine("XX1DEL2"),
             "GEN;NAV;-;ukey; "},
            list ? ExchangeRunPolicy::exportList() : ExchangeRunPolicy(), rec);

    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV"), before + (list ? 2 : 1));
    QCOMPARE(s.stopped, !list);
    if (list) {
        QCOMPARE(rec.events, QStringList({"ask GEN.NAV", "rejected 2", "rejected 4", "finished"}));
    } else {
        QCOMPARE(rec.events, QStringList({"ask GEN.NAV", "rejected 2", "finished"}));
        QCOMPARE(int(s.stopProblem.kind), int(ExchangeLineProblem::TableDeleteRefused));
        QCOMPARE(s.appliedBeforeStop, 1);
    }
}

void TestCoreExchangeRun::databaseNotOpenIsSaidSo()
{
    m_settings->connRTE.clear();
    Recorder rec;
    const ExchangeRunSummary s = run(
        {TestInstall::replaceLine("RTE", "BDRY", "ZZZZ", "bkey"), TestInstall::wptLine("AFTERNO")},
        ExchangeRunPolicy(), rec);
    QVERIFY(s.reachedEnd());
    QCOMPARE(rec.rejected.size(), 1);
    QCOMPARE(int(rec.rejected.at(0).kind), int(ExchangeLineProblem::NotOpen));
    QVERIFY2(rec.rejected.at(0).reason.startsWith("la base de données RTE n'est pas ouverte."),
             qPrintable(rec.rejected.at(0).reason));
    QCOMPARE(TestInstall::countRows(file("WPT"), "WPT WHERE ukey = 'AFTERNO'"), 1);
}

void TestCoreExchangeRun::failedStatementReachesTheObserver()
{
    {
        // SQLite refuses the statement itself.
        QSqlQuery q(QSqlDatabase::database(m_settings->connGEN));
        QVERIFY(q.exec("CREATE TRIGGER no_ils BEFORE INSERT ON ILS BEGIN "
                       "SELECT RAISE(ABORT, 'refused by trigger'); END"));
    }
    Recorder rec;
    const ExchangeRunSummary s = run({TestInstall::navLine("XX1FAI1"),
                                      TestInstall::replaceLine("GEN", "ILS", "XXILS", "ikey"),
                                      TestInstall::navLine("XX1FAI2")},
                                     ExchangeRunPolicy(), rec);
    QVERIFY(s.reachedEnd());
    QCOMPARE(rec.events, QStringList({"failed 2 query", "finished"}));
    QCOMPARE(s.total.failed, 1);
    QCOMPARE(s.perTable.value("GEN.ILS").failed, 1);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey LIKE 'XX1FAI%'"), 2);
}

void TestCoreExchangeRun::missingTableRefusesItsLinesBeforeAnySql_data()
{
    QTest::addColumn<QString>("alter");  // run on GEN before the file
    QTest::addColumn<QString>("reason"); // the one reason of the table's lines
    QTest::newRow("no table") << "DROP TABLE ILS"
                              << "la table ILS n'existe pas dans la base de données GEN.";
    QTest::newRow("a column missing")
        << "ALTER TABLE ILS RENAME TO ILS_OLD; CREATE TABLE ILS (ikey TEXT PRIMARY KEY)"
        << "la colonne";
}

// A table the file names that the database does not hold: its lines are
// refused with one reason, the whole-table delete is not even asked, the
// rest applies.
void TestCoreExchangeRun::missingTableRefusesItsLinesBeforeAnySql()
{
    QFETCH(QString, alter);
    QFETCH(QString, reason);
    for (const QString &sql : alter.split("; ")) {
        QSqlQuery q(QSqlDatabase::database(m_settings->connGEN));
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    Recorder rec;
    QStringList lines{TestInstall::navLine("XX1MIS1"), "GEN;ILS;-;ikey;"};
    for (int i = 0; i < 50; ++i)
        lines << TestInstall::replaceLine("GEN", "ILS", QStringLiteral("XXIL%1").arg(i), "ikey");
    lines << TestInstall::navLine("XX1MIS2");
    const ExchangeRunSummary s = run(lines, ExchangeRunPolicy(), rec);
    QVERIFY(s.reachedEnd());
    QVERIFY(!rec.events.join(' ').contains("ask"));
    QVERIFY(!rec.events.join(' ').contains("failed"));
    QCOMPARE(s.total.rejected, 51);
    QCOMPARE(s.perTable.value("GEN.ILS").rejected, 51);
    QCOMPARE(s.perTable.value("GEN.NAV").applied, 2);
    for (const ExchangeLineProblem &p : rec.rejected) {
        QCOMPARE(p.kind, ExchangeLineProblem::MissingTable);
        QVERIFY2(p.reason.startsWith(reason), qPrintable(p.reason));
    }

    // One report: one group for the table, two example lines, every line in
    // the details.
    const ExchangeRun::ProblemReport report = ExchangeRun::problemReport(s.problems, QLocale::c());
    const QStringList text = report.text.split('\n');
    QCOMPARE(text.size(), 5);
    QVERIFY2(text.at(1).startsWith("GEN.ILS, 51 refusée(s) : " + reason), qPrintable(text.at(1)));
    QVERIFY2(text.at(2).trimmed().startsWith("Ligne 2 : GEN;ILS;-;ikey;"), qPrintable(text.at(2)));
    QVERIFY2(text.at(4).contains("49"), qPrintable(text.at(4)));
    QCOMPARE(report.details.count("Ligne "), 51);
}

void TestCoreExchangeRun::problemReportGroupsByTableAndReason()
{
    QList<ExchangeLineProblem> problems;
    auto add = [&](ExchangeLineProblem::Kind kind, const QString &table, const QString &reason) {
        ExchangeLineProblem p;
        p.kind = kind;
        p.lineNumber = problems.size() + 1;
        p.table = table;
        p.reason = reason;
        p.message = Exchange::lineMessage(p.lineNumber, reason);
        problems << p;
    };
    add(ExchangeLineProblem::Failed, "GEN.APT", "UNIQUE constraint failed: APT.ukey");
    add(ExchangeLineProblem::Malformed, "GEN.APT", "3 champs au lieu d'au moins 19 : GEN;APT;+");
    add(ExchangeLineProblem::Failed, "GEN.APT", "UNIQUE constraint failed: APT.ukey");
    add(ExchangeLineProblem::Malformed, "GEN.APT", "4 champs au lieu d'au moins 19 : GEN;APT;+;1");
    add(ExchangeLineProblem::Failed, "WPT.WPT", "UNIQUE constraint failed: APT.ukey");
    for (int i = 0; i < 10; ++i)
        add(ExchangeLineProblem::NotOpen, QStringLiteral("RTE.T%1").arg(i),
            "la base de données RTE n'est pas ouverte.\nRTE;...");
    const ExchangeRun::ProblemReport report = ExchangeRun::problemReport(problems, QLocale::c());
    const QString &t = report.text;
    QVERIFY2(t.startsWith("15 ligne(s) non appliquée(s)"), qPrintable(t));
    QVERIFY2(t.contains("GEN.APT, 2 en échec : UNIQUE constraint failed: APT.ukey"), qPrintable(t));
    // Lines whose reason quotes the line itself still make one group.
    QVERIFY2(t.contains("GEN.APT, 2 refusée(s) : ligne incomplète."), qPrintable(t));
    QVERIFY2(t.contains("WPT.WPT, 1 en échec"), qPrintable(t));
    // Beyond the groups shown, how many more.
    QVERIFY2(t.endsWith("… et 7 autre(s) raison(s)."), qPrintable(t));
    QCOMPARE(report.details.split('\n').size(), 15 + 10);
    QVERIFY(ExchangeRun::problemReport({}).isEmpty());
}

void TestCoreExchangeRun::everyLineEndsInOneCount_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("list");         // the export list's policy
    QTest::addColumn<int>("cancelAfter");   // -1: no cancel; -2: the write is vetoed
    QTest::addColumn<QList<int>>("counts"); // applied, rejected, failed, not applied
    const QString del = "GEN;NAV;-;ukey;";
    QTest::newRow("unknown operation")
        << QStringList{TestInstall::navLine("XX1CNT1"), "GEN;NAV;?;x", "WPT;WPT;?;x",
                       TestInstall::navLine("XX1CNT2")}
        << false << -1 << QList<int>{2, 2, 0, 0};
    QTest::newRow("not UTF-8")
        << QStringList{TestInstall::navLine("XX1CNT1").replace(
                           "0;", QString(QChar(QChar::ReplacementCharacter)) + ";"),
                       TestInstall::navLine("XX1CNT2")}
        << false << -1 << QList<int>{1, 1, 0, 0};
    QTest::newRow("stop at an unknown table")
        << QStringList{TestInstall::navLine("XX1CNT1"), "GEN;FOO;+;1",
                       TestInstall::navLine("XX1CNT2"), TestInstall::navLine("XX1CNT3")}
        << false << -1 << QList<int>{1, 1, 0, 2};
    QTest::newRow("declined delete stops a file")
        << QStringList{TestInstall::navLine("XX1CNT1"), del, TestInstall::navLine("XX1CNT2")}
        << false << -1 << QList<int>{1, 0, 0, 2};
    QTest::newRow("declined delete in the list")
        << QStringList{TestInstall::navLine("XX1CNT1"), del, TestInstall::navLine("XX1CNT2"),
                       del + " "}
        << true << -1 << QList<int>{2, 0, 0, 2};
    QTest::newRow("cancel") << QStringList{TestInstall::navLine("XX1CNT1"),
                                           TestInstall::navLine("XX1CNT2"),
                                           TestInstall::navLine("XX1CNT3"),
                                           TestInstall::wptLine("CNTW1")}
                            << false << 2 << QList<int>{2, 0, 0, 2};
    QTest::newRow("cancel in the list's second pass")
        << QStringList{TestInstall::navLine("XX1CNT1"), TestInstall::wptLine("CNTW1"),
                       TestInstall::wptLine("CNTW2")}
        << true << 4 << QList<int>{3, 0, 0, 0};
    QTest::newRow("veto") << QStringList{TestInstall::navLine("XX1CNT1"),
                                         TestInstall::navLine("XX1CNT2")}
                          << false << -2 << QList<int>{0, 0, 0, 2};
    QTest::newRow("OSM list") << QStringList{TestInstall::navLine("XX1CNT1"), "OSM", "osm1.db",
                                             "W1", "W2"}
                              << false << -1 << QList<int>{5, 0, 0, 0};
}

// applied + rejected + failed + not applied == the line count, whatever ends
// the run.
void TestCoreExchangeRun::everyLineEndsInOneCount()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, list);
    QFETCH(int, cancelAfter);
    QFETCH(QList<int>, counts);
    Recorder rec;
    rec.cancelAfter = cancelAfter >= 0 ? cancelAfter : -1;
    rec.allowWrite = cancelAfter != -2;
    const ExchangeRunSummary s = run(lines,
                                     list ? ExchangeRunPolicy::exportList()
                                          : ExchangeRunPolicy::exchangeFile(m_settings->OSMDB),
                                     rec);
    const QList<int> got{s.total.applied, s.total.rejected, s.total.failed, s.total.notApplied};
    QCOMPARE(got, counts);
    QCOMPARE(s.total.sum(), lines.size());
    // The tables' counts add up to the total, each count on its own.
    ExchangeRunSummary::Counts perTable;
    for (const ExchangeRunSummary::Counts &c : s.perTable) {
        perTable.applied += c.applied;
        perTable.rejected += c.rejected;
        perTable.failed += c.failed;
        perTable.notApplied += c.notApplied;
    }
    const QList<int> tables{perTable.applied, perTable.rejected, perTable.failed,
                            perTable.notApplied};
    QCOMPARE(tables, counts);
    // What is counted applied is what the file holds.
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey LIKE 'XX1CNT%'"),
             s.perTable.value("GEN.NAV").applied);
}

void TestCoreExchangeRun::summaryWritesNumbersAsTheInterfaceLanguage()
{
    ExchangeRunSummary s;
    s.lineCount = 130540;
    s.total.applied = 130539;
    s.total.rejected = 1;
    s.perTable["WPT.WPT"] = s.total;
    s.elapsedMs = 4600;
    const QLocale french(QLocale::French, QLocale::France);
    const QString text = ExchangeRun::summaryText(s, french);
    const QString group = french.groupSeparator();
    QVERIFY2(text.startsWith("130" + group + "540 ligne(s) : 130" + group +
                             "539 appliquée(s), 1 refusée(s), 0 en échec, 0 non appliquée(s)\n"),
             qPrintable(text));
    QVERIFY2(text.contains("\n  WPT.WPT : 130"), qPrintable(text));
    QVERIFY2(text.endsWith("Durée : 4,6 s"), qPrintable(text));
    QVERIFY(ExchangeRun::summaryText(s, QLocale(QLocale::English)).endsWith("4.6 s"));
}

void TestCoreExchangeRun::cancelKeepsAPrefix()
{
    Recorder rec;
    rec.cancelAfter = 3;
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << TestInstall::navLine(QStringLiteral("XX1CN%1").arg(i));
    const ExchangeRunSummary s = run(lines, ExchangeRunPolicy(), rec);
    QVERIFY(s.cancelled);
    QCOMPARE(s.total.applied, 3);
    QCOMPARE(s.appliedBeforeStop, 3);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey IN ('XX1CN0','XX1CN1','XX1CN2')"),
             3);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey LIKE 'XX1CN%'"), 3);
    QCOMPARE(rec.progressCalls, (QList<QPair<int, int>>{{1, 10}, {2, 10}, {3, 10}}));
}

void TestCoreExchangeRun::vetoWritesNothing()
{
    Recorder rec;
    rec.allowWrite = false;
    const ExchangeRunSummary s = run(
        {TestInstall::navLine("XX1VET1"), TestInstall::wptLine("VETO1")}, ExchangeRunPolicy(), rec);
    QVERIFY(s.vetoed);
    QCOMPARE(rec.targets.value("GEN"), m_settings->connGEN);
    QCOMPARE(rec.targets.value("WPT"), m_settings->connWPT);
    QCOMPARE(rec.targets.size(), 2);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey = 'XX1VET1'"), 0);
    QCOMPARE(TestInstall::countRows(file("WPT"), "WPT WHERE ukey = 'VETO1'"), 0);
}

void TestCoreExchangeRun::lockedDatabaseAtStart_data()
{
    QTest::addColumn<bool>("retry");
    QTest::addColumn<bool>("skip");
    QTest::newRow("go on without it") << false << false;
    QTest::newRow("retry after the lock is gone") << true << false;
    QTest::newRow("passed over at once") << false << true;
}

void TestCoreExchangeRun::lockedDatabaseAtStart()
{
    QFETCH(bool, retry);
    QFETCH(bool, skip);
    m_settings = nullptr;
    TestInstall::closeAllConnections();

    const QString lockName = QStringLiteral("tst-lock");
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase("QSQLITE", lockName);
        lock.setDatabaseName(file("WPT"));
        QVERIFY(lock.open());
        QVERIFY(QSqlQuery(lock).exec("BEGIN EXCLUSIVE"));
        QVERIFY(QSqlQuery(lock).exec("DELETE FROM WPT WHERE ukey = 'NOSUCHKEY'"));
    }
    PromptRecorder prompts;
    prompts.retries = retry ? 1 : 0;
    prompts.beforeRetry = [&] {
        QSqlQuery(QSqlDatabase::database(lockName, false)).exec("COMMIT");
    };

    LogCapture log;
    CGlobalVar settings;
    settings.dirTarsel.setPath(m_install->simDir());
    settings.skipLockedFiles = skip;
    QVERIFY(settings.init(prompts));
    QSqlDatabase::database(lockName, false).close();
    QSqlDatabase::removeDatabase(lockName);

    QCOMPARE(settings.connWPT.isEmpty(), !retry);
    QVERIFY(!settings.connGEN.isEmpty());
    QCOMPARE(settings.lockedFiles,
             retry ? QStringList() : QStringList{QFileInfo(file("WPT")).absoluteFilePath()});
    if (skip) {
        // Neither waited for nor asked about; opened by the next run once free.
        QCOMPARE(prompts.seen.size(), 0);
        QVERIFY(settings.initDB(prompts));
        QVERIFY(!settings.connWPT.isEmpty());
        QVERIFY(settings.lockedFiles.isEmpty());
        return;
    }
    QCOMPARE(prompts.seen.size(), 1);
    QVERIFY2(prompts.seen.at(0).contains(QDir::toNativeSeparators(file("WPT"))),
             qPrintable(prompts.seen.at(0)));
    const QStringList records = log.matching("is locked");
    QCOMPARE(records.size(), 1);
    QVERIFY2(records.at(0).contains("WPT.db") && records.at(0).contains("locked"),
             qPrintable(records.at(0)));
}

void TestCoreExchangeRun::wrongVersionIsReturned_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("M3D") << "M3D";
    QTest::newRow("WPT") << "WPT";
    QTest::newRow("RTE, file ROUTE.db") << "RTE";
}

void TestCoreExchangeRun::wrongVersionIsReturned()
{
    QFETCH(QString, code);
    m_settings = nullptr;
    TestInstall::closeAllConnections();
    const int expected = Databases::find(code)->userVersion;
    QVERIFY(TestInstall::writeDatabaseFile(file(code), expected + 7));

    PromptRecorder prompts;
    CGlobalVar settings;
    settings.dirTarsel.setPath(m_install->simDir());
    QVERIFY(!settings.init(prompts));
    QVERIFY(prompts.seen.isEmpty()); // told to the caller, not to the user
    const CGlobalVar::VersionError &e = settings.versionError;
    QCOMPARE(QFileInfo(file(code)).fileName(), e.file);
    QCOMPARE(e.expected, expected);
    QCOMPARE(e.found, expected + 7);
    QCOMPARE(SqlMgr::versionErrorText(e.file, e.expected, e.found),
             QStringLiteral("%1 : La version attendue est %2.\nLa version trouvée est %3.\n"
                            "Le programme va s'arrêter.")
                 .arg(code)
                 .arg(expected)
                 .arg(expected + 7));
    QCOMPARE(SqlMgr::versionErrorRecord(e.file),
             QStringLiteral("CGlobalVar::initDB %1 : erreur de version").arg(code));
}

void TestCoreExchangeRun::databaseTable()
{
    // Every table-bearing code of the catalogue has a row, and a file name the
    // discovery recognises as its own.
    for (const QString &code : TarselSchema::databaseCodes()) {
        const Databases::Info *info = Databases::find(code);
        QVERIFY(info);
        QCOMPARE(Databases::forFileName(info->demoFile), info);
    }
    QCOMPARE(Databases::find("RTE")->filePrefix, QString("ROUTE"));
    QVERIFY(!Databases::find("OSM")->hasTables);
}

void TestCoreExchangeRun::realsInTheShortestForm()
{
    QSqlQuery q(QSqlDatabase::database(m_settings->connGEN));
    QVERIFY(q.exec("SELECT 270.2, 0.1, 1e300, -0.5, 3, 'x'") && q.next());
    QCOMPARE(CIODataBase::formatRow(q), QString("270.2;0.1;1e+300;-0.5;3;x;"));
}

void TestCoreExchangeRun::writesAreDurableWhileRunning()
{
    // A power cut during a run must not corrupt the file: the connections a
    // run writes sync at each commit while it runs, and only then. They also
    // keep the pages a group changes in memory until it commits. An attached
    // database (a file that alternates between databases) gets both too.
    struct Probe : Recorder
    {
        QStringList connections;
        QList<int> synchronous, cacheSizes;
        int attached = 0; // schemas seen besides main
        void progress(int d, int total) override
        {
            Recorder::progress(d, total);
            for (const QString &connection : qAsConst(connections)) {
                QSqlQuery schemas(QSqlDatabase::database(connection));
                QVERIFY(schemas.exec("PRAGMA database_list"));
                while (schemas.next()) {
                    const QString schema = schemas.value(1).toString();
                    if (schema == QLatin1String("temp"))
                        continue;
                    attached += schema != QLatin1String("main");
                    synchronous << pragmaOf(connection, "synchronous", schema);
                    cacheSizes << pragmaOf(connection, "cache_size", schema);
                }
            }
        }
    };
    const QString wpt = m_settings->connWPT, gen = m_settings->connGEN;
    const int cacheBefore = pragmaOf(wpt, "cache_size");
    QVERIFY(cacheBefore != ExchangeRun::writeCacheSize);
    const QList<QPair<QStringList, QStringList>> runs{
        // lines, the connections they write
        {{TestInstall::wptLine("DURAB1"), TestInstall::wptLine("DURAB2")}, {wpt}},
        {{TestInstall::wptLine("DURAB3"), TestInstall::navLine("XX1DUR1"),
          TestInstall::wptLine("DURAB4")},
         {wpt, gen}}};
    for (const auto &run : runs) {
        Probe probe;
        probe.connections = run.second;
        const ExchangeRunSummary s = this->run(run.first, ExchangeRunPolicy(), probe);
        QVERIFY(s.reachedEnd());
        QVERIFY(!probe.synchronous.isEmpty());
        QCOMPARE(probe.attached > 0, run.second.size() > 1);
        for (int value : qAsConst(probe.synchronous))
            QCOMPARE(value, 1);
        for (int value : qAsConst(probe.cacheSizes))
            QCOMPARE(value, ExchangeRun::writeCacheSize);
        // Only then, and a connection the run did not write is not touched.
        for (const QString &connection : {wpt, gen}) {
            QCOMPARE(synchronousOf(connection), 0);
            QCOMPARE(pragmaOf(connection, "cache_size"), cacheBefore);
        }
    }
}

QTEST_GUILESS_MAIN(TestCoreExchangeRun)
#include "tst_core_exchangerun.moc"
