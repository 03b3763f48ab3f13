// The command line, run as the program a user would run: no window, no
// display, the simulator installation of the demo. Its preview predicts the
// apply and writes nothing, the apply is backed up and can be restored byte
// for byte, and the exit codes say what happened.

#include "backupstore.h"
#include "editorsettings.h"
#include "testinstall.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Tests start the built program as a child process on a freshly made installation and judge it
// from outside: by its exit code, its two output streams, and the hashes or rows of the database
// files. For a test, init() makes the installation and an empty run directory, the test writes its
// CSV there, and run() passes on arguments built from sim() or simWork(). State to compare with
// has to be taken before the first apply, since the runs of one test share one installation.
// Expected words are French unless a test asks run() for English.
struct Result
{
    // Keeps -1 when the program did not start or finish in time, and run() sets -2 after a crash,
    // so neither can be mistaken for an expected code from 0 to 3.
    int exitCode = -1;
    QString out;
    QString err;
};

// Every row of WPT.WPT, by its key.
QMap<QString, QStringList> waypoints(const QString &file)
{
    // Stays empty when the file cannot be opened or the query fails, so tests that build on these
    // rows first check for known keys or a row count.
    QMap<QString, QStringList> rows;
    {
        // The inner block ends the life of the connection and its query before removeDatabase(),
        // which Qt requires. The connection has its own name so that the default one is left
        // alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cli-read"));
        db.setDatabaseName(file);
        // Read-only, so that looking at a database can neither create a missing file nor change
        // the bytes the hashes compare.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT * FROM WPT"));
            while (q.next()) {
                QStringList values;
                // Values keep the column order of the table, so a test can change one by its index
                // and join the list back into a CSV line. A null becomes an empty string.
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows.insert(q.value(QStringLiteral("ukey")).toString(), values);
            }
        }
    }
    // Frees the name for the next call; several tests read the table more than once.
    QSqlDatabase::removeDatabase(QStringLiteral("cli-read"));
    return rows;
}

// The fixed order of the codes makes two results comparable with ==: the lists are equal only if
// all six files kept their content, and a change in one of them is enough to differ.
QStringList hashes(TestInstall &install)
{
    QStringList h;
    for (const char *code : {"GEN", "WPT", "RTE", "M3D", "OBJ", "TXY"})
        h << BackupStore::fileSha256(install.dbFile(QLatin1String(code)));
    return h;
}

// Ends lines with CR LF, the last one too, and writes one byte per character: "old" becomes 5
// bytes. A file of the same name is overwritten, which the backup list test uses. The path is
// returned even if the file could not be opened.
QString writeFile(const QDir &dir, const QString &name, const QStringList &lines)
{
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return f.fileName();
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each test
// and each data row. A slot ending in _data only supplies the rows for the test of the same name.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void helpAndVersionNeedNoDisplay();
    void setupErrors_data();
    void setupErrors();
    void errorsSpeakTheInterfaceLanguage();
    void previewPredictsTheApplyAndWritesNothing();
    void rejectedLinesGiveExitTwo();
    void tableDeleteNeedsYes();
    void restoreNeedsYesAndPicksTheNewest();
    void exportWritesTheTable();
    void everyLineIsCountedOnce();
    void previewSaysWhereTheRunWouldStop();
    void declinedTableDeleteIsNotApplied();
    void textThatIsNotUtf8IsNeverWrittenSilently();
    void lockedDatabaseIsRefusedBeforeTheBackup();
    void secondApplyIsRefusedWhileOneRuns();
    void messagesQuoteLinesShortly_data();
    void messagesQuoteLinesShortly();
    void exportTargetIsCheckedFirst_data();
    void exportTargetIsCheckedFirst();
    void backupListTellsBackupsApart();

private:
    Result run(const QStringList &args, const QString &language = QStringLiteral("fr_FR.UTF-8"));
    // Enough for the preview and the export, which need to find the databases but no place for
    // backups.
    QStringList sim() const { return {QStringLiteral("--sim"), m_install->simDir()}; }
    // The apply, the backup list and the restore also need the work directory, because the backups
    // are kept under it. Listing with sim() alone is one of the setup errors.
    QStringList simWork() const
    {
        return sim() << QStringLiteral("--work") << m_install->workDir();
    }

    // Made anew for each test and data row, so a deleted row or a restored backup never reaches
    // the next one.
    std::unique_ptr<TestInstall> m_install;
    std::unique_ptr<QTemporaryDir> m_runDir; // the current directory of the program
};

// A failed check here makes Qt Test skip the test body, so tests can use m_install without
// checking it again.
void TestCli::init()
{
    m_install = std::make_unique<TestInstall>();
    QVERIFY2(m_install->isValid(), qPrintable(m_install->error()));
    m_runDir = std::make_unique<QTemporaryDir>();
}

void TestCli::cleanup()
{
    m_runDir.reset();
    m_install.reset();
}

// Runs the program to its end and returns all it printed. The call blocks, so a test that needs
// something held during the run, such as a lock, has to take it before calling.
Result TestCli::run(const QStringList &args, const QString &language)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all, and no platform plugin chosen.
    env.remove(QStringLiteral("DISPLAY"));
    // With any of these three inherited from the session running the tests, a command that needs a
    // display could pass here and fail on a machine without one.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // LC_ALL wins over the other locale variables, so the language of the messages does not depend
    // on the machine running the tests.
    env.insert(QStringLiteral("LC_ALL"), language);
    env.insert(QStringLiteral("LANG"), language);
    p.setProcessEnvironment(env);
    // Relative names such as x.csv are looked up in this directory, and whatever the program drops
    // beside itself lands where a test can see it.
    p.setWorkingDirectory(m_runDir->path());
    p.start(QStringLiteral(TARSEL_EDITOR_EXE), args);
    Result r;
    // Also false when the program could not be started. The second wait lets the killed process
    // end before the QProcess is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // The exit code means nothing after a crash, so it is replaced by a value that no test
    // expects.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs without --sim in an empty directory, so both commands have to answer before any search for
// an installation.
void TestCli::helpAndVersionNeedNoDisplay()
{
    const Result help = run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    for (const char *option : {"--preview", "--apply", "--list-backups", "--restore", "--export",
                               "--json", "--yes", "--sim", "--work"})
        QVERIFY2(help.out.contains(QLatin1String(option)), option);

    const Result version = run({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The whole output is compared, so this text has to follow the program's version number.
    QCOMPARE(version.out.trimmed(), QStringLiteral("Tarsel Editor 0.12"));
    // Neither touches the current directory (no debug log).
    QVERIFY(QDir(m_runDir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Qt Test calls this before init(), when m_install is still null. The rows therefore carry the
// placeholders @SIM and @SIMWORK, which setupErrors() replaces once the installation exists.
void TestCli::setupErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said"); // a word of the message on standard error

    QTest::newRow("unknown argument") << QStringList{"--frobnicate"} << "--frobnicate";
    QTest::newRow("no command") << QStringList{"--yes"} << "commande";
    QTest::newRow("two commands") << QStringList{"--list-backups", "--preview", "x.csv"}
                                  << "--preview";
    QTest::newRow("option without value") << QStringList{"--preview"} << "--preview";
    QTest::newRow("unknown export") << QStringList{"--export", "RWY", "x.csv"} << "RWY";
    // No --sim is given and the run directory is empty, so the search for the simulator has to
    // fail before the missing x.csv matters.
    QTest::newRow("no simulator here") << QStringList{"--preview", "x.csv"} << "WendTarsel.exe";
    QTest::newRow("simulator elsewhere") << QStringList{"--sim", "/nonexistent", "--list-backups"}
                                         << "WendTarsel.exe";
    QTest::newRow("missing file") << QStringList{"@SIMWORK", "--apply", "/nonexistent.csv"}
                                  << "nonexistent.csv";
    QTest::newRow("preview of a missing file") << QStringList{"@SIM", "--preview", "/nonexistent.csv"}
                                               << "nonexistent.csv";
    QTest::newRow("no work directory") << QStringList{"@SIM", "--list-backups"} << "--work";
    // The --yes rules out the exit code 3 of a missing confirmation, leaving the absent backup as
    // the reason for the 1.
    QTest::newRow("no backup") << QStringList{"@SIMWORK", "--restore", "--yes"} << "backups";
    QTest::newRow("unknown backup") << QStringList{"@SIMWORK", "--restore", "20200101", "--yes"}
                                    << "20200101";
    QTest::newRow("unknown model") << QStringList{"@SIM", "--export", "M3D", "nothing.smf", "m.csv"}
                                   << "nothing.smf";
}

// Whatever the mistake, the code is 1, the message names the culprit and the six databases keep
// their bytes.
void TestCli::setupErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    QStringList full;
    // One argument can become several: @SIM gives two, @SIMWORK four, and anything else stays as
    // it is.
    for (const QString &a : args)
        full << (a == "@SIM" ? sim() : a == "@SIMWORK" ? simWork() : QStringList{a});
    const QStringList before = hashes(*m_install);

    const Result r = run(full);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QCOMPARE(hashes(*m_install), before);
}

// The same wrong argument is given under two locales, so only the environment can explain the
// different wording.
void TestCli::errorsSpeakTheInterfaceLanguage()
{
    QVERIFY(run({"--frobnicate"}, "fr_FR.UTF-8").err.contains("Argument inconnu"));
    // The English translation is found beside the program.
    const Result english = run({"--frobnicate"}, "en_GB.UTF-8");
    QVERIFY2(english.err.contains("Unknown argument"), qPrintable(english.err));
    QVERIFY(run({"--help"}, "en_GB.UTF-8").out.contains("Exit codes"));
}

// Compares the counts of the preview with a difference worked out independently, from the rows
// read before and after a real apply of the same file.
void TestCli::previewPredictsTheApplyAndWritesNothing()
{
    const QString wpt = m_install->dbFile("WPT");
    const QMap<QString, QStringList> before = waypoints(wpt);
    // Without these rows value() would give an empty list, and the helper below would then index
    // past its end.
    QVERIFY(before.contains("OKIPAFR") && before.contains("MOPARFR"));
    const QStringList okipa = before.value("OKIPAFR");
    const QStringList mopar = before.value("MOPARFR");
    // A replace line of an existing row with some values changed.
    const int ukey = 2, name = 3;
    // Takes its own copy of the row, changes the given columns and puts database, table and
    // operation in front. With {name, "CHANGED"} only column 3 differs, and an empty map gives
    // back the row as it stands in the table.
    auto line = [](QStringList values, const QMap<int, QString> &changes) {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            values[it.key()] = it.value();
        return (QStringList{"WPT", "WPT", "+"} + values).join(';') + ';';
    };
    // The counts are about the final state, not the lines: NEW1FR is added and deleted again, so
    // it counts nowhere, and six lines leave one row added (NEW2FR) and one unchanged (OKIPAFR).
    // lastKey() is the greatest key in the map's order.
    const QString file = writeFile(m_runDir->path(), "update.csv",
                                   {line(okipa, {{ukey, "NEW1FR"}, {name, "NEW"}}),
                                    line(okipa, {}),                          // unchanged
                                    line(mopar, {{name, "CHANGED"}}),         // changed
                                    "WPT;WPT;-;ukey;NEW1FR",                  // added, then gone
                                    line(okipa, {{ukey, "NEW2FR"}}),          // added
                                    "WPT;WPT;-;ukey;" + before.lastKey()});   // deleted

    const QStringList hashesBefore = hashes(*m_install);
    const Result preview = run(sim() << "--preview" << file << "--json");
    QCOMPARE(preview.exitCode, 0);
    QCOMPARE(hashes(*m_install), hashesBefore);
    // The input file is still alone in the run directory, so the preview left no output or log
    // there.
    QCOMPARE(QDir(m_runDir->path()).entryList(QDir::Files), QStringList{"update.csv"});
    QVERIFY(!QDir(m_install->workDir()).exists("backups"));

    // Output that is not JSON parses to an empty object, which would read as zero everywhere, so
    // emptiness is checked first.
    const QJsonObject json = QJsonDocument::fromJson(preview.out.toUtf8()).object();
    QVERIFY2(!json.isEmpty(), qPrintable(preview.out));
    QVERIFY(json.value("rejected").toArray().isEmpty());
    const QJsonObject counts = json.value("tables").toObject().value("WPT.WPT").toObject();

    const Result apply = run(simWork() << "--apply" << file);
    QCOMPARE(apply.exitCode, 0);
    const QMap<QString, QStringList> after = waypoints(wpt);
    // A key found only afterwards is added, one found only before is deleted, and one found in
    // both with any different value is changed.
    int added = 0, changed = 0, deleted = 0;
    for (auto it = after.begin(); it != after.end(); ++it) {
        added += before.contains(it.key()) ? 0 : 1;
        changed += before.contains(it.key()) && before.value(it.key()) != it.value() ? 1 : 0;
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        deleted += after.contains(it.key()) ? 0 : 1;
    // Fixes one count to a known number; otherwise an apply and a preview that both did nothing
    // would agree on zero.
    QCOMPARE(added, 1);
    QCOMPARE(counts.value("added").toInt(), added);
    QCOMPARE(counts.value("changed").toInt(), changed);
    QCOMPARE(counts.value("deleted").toInt(), deleted);
    QCOMPARE(counts.value("unchanged").toInt(), 1);
    // Rows removed by deleting a whole table are counted apart from those deleted by key, and this
    // file has no such line.
    QCOMPARE(counts.value("emptied").toInt(), 0);
    QVERIFY2(apply.out.contains("WPT.WPT"), qPrintable(apply.out));

    // The apply's records are the window's, in the debug log (started away
    // from a simulator: in the per-user state directory).
    QFile log(EditorSettings::locationsFor(m_runDir->path()).debugLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log holds the statement with its quotes escaped, so the text searched for contains a
    // backslash before each quote.
    QVERIFY(log.readAll().contains("REPLACE INTO \\\"WPT\\\""));

    // One backup, then restored byte for byte.
    const Result list = run(simWork() << "--list-backups");
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out.count("update.csv"), 1);
    // The files must really have changed, or the restore below would prove nothing.
    QVERIFY(hashes(*m_install) != hashesBefore);
    const Result restore = run(simWork() << "--restore" << "--yes");
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(hashes(*m_install), hashesBefore);
}

// The middle line has two values, too few for a row of WPT. It is rejected alone: the deletes
// before and after it still take effect, and the exit code 2 tells that the file was not applied
// in full.
void TestCli::rejectedLinesGiveExitTwo()
{
    const QString file = writeFile(m_runDir->path(), "bad.csv",
                                   {"WPT;WPT;-;ukey;OKIPAFR", "WPT;WPT;+;1;2", "WPT;WPT;-;ukey;MOPARFR"});
    const Result preview = run(sim() << "--preview" << file << "--json");
    const QJsonArray rejected =
        QJsonDocument::fromJson(preview.out.toUtf8()).object().value("rejected").toArray();
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(rejected.at(0).toObject().value("line").toInt(), 2);

    const Result apply = run(simWork() << "--apply" << file);
    QCOMPARE(apply.exitCode, 2);
    QVERIFY2(apply.err.contains("WPT;WPT;+;1;2"), qPrintable(apply.err));
    // The other lines applied.
    const QMap<QString, QStringList> after = waypoints(m_install->dbFile("WPT"));
    QVERIFY(!after.contains("OKIPAFR") && !after.contains("MOPARFR"));
}

// A delete line with an empty key value means the whole table. The preview reports it without
// asking, while the apply demands --yes.
void TestCli::tableDeleteNeedsYes()
{
    const QString wpt = m_install->dbFile("WPT");
    const int rows = waypoints(wpt).size();
    // Guards against an unreadable or nearly empty table, for which the counts below would match
    // without showing anything.
    QVERIFY(rows > 2);
    const QString file = writeFile(m_runDir->path(), "empty.csv", {"WPT;WPT;-;ukey;;"});

    const Result preview = run(sim() << "--preview" << file << "--json");
    const QJsonObject counts = QJsonDocument::fromJson(preview.out.toUtf8())
                                   .object().value("tables").toObject().value("WPT.WPT").toObject();
    QCOMPARE(counts.value("emptied").toInt(), rows);

    const QString hash = BackupStore::fileSha256(wpt);
    const Result refused = run(simWork() << "--apply" << file);
    // Code 3 stands for a missing confirmation, distinct from 1 for a setup error and 2 for lines
    // not applied.
    QCOMPARE(refused.exitCode, 3);
    QVERIFY2(refused.err.contains("--yes"), qPrintable(refused.err));
    QCOMPARE(BackupStore::fileSha256(wpt), hash);

    const Result accepted = run(simWork() << "--apply" << file << "--yes");
    QCOMPARE(accepted.exitCode, 0);
    QCOMPARE(waypoints(wpt).size(), 0);
}

// Two applies give three known states: original, after a.csv and after b.csv. A backup holds the
// state before its own apply, so the newest leads to the middle state and the oldest to the
// original.
void TestCli::restoreNeedsYesAndPicksTheNewest()
{
    const QString wpt = m_install->dbFile("WPT");
    const QString original = BackupStore::fileSha256(wpt);
    QCOMPARE(run(simWork() << "--apply" << writeFile(m_runDir->path(), "a.csv", {"WPT;WPT;-;ukey;OKIPAFR"})).exitCode, 0);
    const QString afterFirst = BackupStore::fileSha256(wpt);
    QCOMPARE(run(simWork() << "--apply" << writeFile(m_runDir->path(), "b.csv", {"WPT;WPT;-;ukey;MOPARFR"})).exitCode, 0);
    const QString afterSecond = BackupStore::fileSha256(wpt);

    const Result list = run(simWork() << "--list-backups");
    // The newest backup is listed first. The check for >= 0 is needed because a missing b.csv
    // gives -1, which would also be less than the position of a.csv.
    QVERIFY2(list.out.indexOf("b.csv") >= 0 && list.out.indexOf("b.csv") < list.out.indexOf("a.csv"),
             qPrintable(list.out));
    // The first word of a row is the name --restore accepts, and the last row is the oldest
    // backup.
    const QString oldest = list.out.trimmed().split('\n').last().section(' ', 0, 0);

    QCOMPARE(run(simWork() << "--restore").exitCode, 3);
    QCOMPARE(BackupStore::fileSha256(wpt), afterSecond);
    // The newest backup holds the state before the second apply.
    QCOMPARE(run(simWork() << "--restore" << "--yes").exitCode, 0);
    QCOMPARE(BackupStore::fileSha256(wpt), afterFirst);
    QCOMPARE(run(simWork() << "--restore" << oldest << "--yes").exitCode, 0);
    QCOMPARE(BackupStore::fileSha256(wpt), original);
}

// The export starts with a delete line for the table, followed by one line per row, so a table of
// 10 rows gives 11 lines.
void TestCli::exportWritesTheTable()
{
    const int rows = waypoints(m_install->dbFile("WPT")).size();
    const QString file = QDir(m_runDir->path()).filePath("wpt.csv");
    QCOMPARE(run(sim() << "--export" << "WPT" << file).exitCode, 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Without trimmed() the final line break would yield an extra empty entry and upset the count.
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), rows + 1);
    QVERIFY(lines.first().startsWith("WPT;WPT;-;ukey;"));

    // An existing file is only replaced with --yes.
    QCOMPARE(run(sim() << "--export" << "nav" << file).exitCode, 3);
    QCOMPARE(run(sim() << "--export" << "NAV" << file << "--yes").exitCode, 0);
    QVERIFY(QFile(file).size() > 0);
}

// The counts the apply prints: "N ligne(s) : A appliquée(s), R rejetée(s), F en
// échec, X non appliquée(s)", read back as numbers (N, A, R, F, X).
static QList<int> appliedCounts(const QString &out)
{
    // The first match in the output is taken, so the total has to be printed before any similar
    // line for a single table. Text that does not match gives an empty list, which fails against
    // the five expected numbers.
    const QRegularExpression re("(\\d+) ligne\\(s\\) : (\\d+) appliquée\\(s\\), (\\d+) "
                                "rejetée\\(s\\), (\\d+) en échec, (\\d+) non appliquée\\(s\\)");
    const QRegularExpressionMatch m = re.match(out);
    QList<int> counts;
    for (int i = 1; m.hasMatch() && i <= 5; ++i)
        counts << m.captured(i).toInt();
    return counts;
}

void TestCli::everyLineIsCountedOnce()
{
    const QString file = writeFile(m_runDir->path(), "ops.csv",
                                   {"WPT;WPT;-;ukey;OKIPAFR", "WPT;WPT;?;x", "WPT;WPT;+;1;2",
                                    "WPT;WPT;-;ukey;MOPARFR", "WPT;WPT;-;ukey;NOSUCH"});
    const Result preview = run(sim() << "--preview" << file << "--json");
    QCOMPARE(preview.exitCode, 2);
    const QJsonObject json = QJsonDocument::fromJson(preview.out.toUtf8()).object();
    const QJsonObject lines = json.value("lines").toObject();
    QCOMPARE(lines.value("total").toInt(), 5);
    QCOMPARE(lines.value("rejected").toInt(), 2);
    QCOMPARE(lines.value("applicable").toInt(), 3);
    QCOMPARE(lines.value("notApplied").toInt(), 0);
    const QJsonArray rejected = json.value("rejected").toArray();
    QCOMPARE(rejected.size(), 2);
    QCOMPARE(rejected.at(0).toObject().value("line").toInt(), 2);
    const QString reason = rejected.at(0).toObject().value("reason").toString();
    // In JSON the line number has its own field, so the reason must not repeat it. The text output
    // adds "Ligne 2 :" in front, and a reason with its own prefix would show the number twice.
    QVERIFY2(reason.contains("?") && !reason.contains("Ligne"), qPrintable(reason));

    // The text preview and the apply: one line number per message.
    const Result text = run(sim() << "--preview" << file);
    QVERIFY2(text.out.contains("Ligne 2 : l'opération") && !text.out.contains("Ligne 2 : Ligne"),
             qPrintable(text.out));
    const Result apply = run(simWork() << "--apply" << file);
    QCOMPARE(apply.exitCode, 2);
    // The last four numbers add up to the first: 5 = 3 + 2 + 0 + 0.
    QCOMPARE(appliedCounts(apply.out), QList<int>({5, 3, 2, 0, 0}));
    QVERIFY2(!apply.err.contains(QRegularExpression("Ligne (\\d+) : Ligne")), qPrintable(apply.err));
}

// An unknown table is graver than a badly formed line: it ends the run there instead of being
// skipped, and the lines after it are not applied.
void TestCli::previewSaysWhereTheRunWouldStop()
{
    const QStringList good{"WPT;WPT;-;ukey;OKIPAFR", "WPT;WPT;-;ukey;MOPARFR"};
    const Result clean = run(sim() << "--preview" << writeFile(m_runDir->path(), "good.csv", good)
                                   << "--json");
    QCOMPARE(clean.exitCode, 0);
    // The key has to be present with a null value; a missing key would be undefined, for which
    // isNull() is false.
    QVERIFY(QJsonDocument::fromJson(clean.out.toUtf8()).object().value("stops").isNull());

    // The upper-case extension checks along the way that the file is accepted whatever the case of
    // its suffix.
    const QString file = writeFile(m_runDir->path(), "bad.CSV",
                                   {good.at(0), "WPT;NOTABLE;+;1", good.at(1), "WPT;WPT;-;ukey;X1",
                                    "WPT;WPT;-;ukey;X2"});
    const Result preview = run(sim() << "--preview" << file << "--json");
    QCOMPARE(preview.exitCode, 2);
    const QJsonObject json = QJsonDocument::fromJson(preview.out.toUtf8()).object();
    const QJsonObject stops = json.value("stops").toObject();
    QCOMPARE(stops.value("line").toInt(), 2);
    QVERIFY2(stops.value("reason").toString().contains("NOTABLE"), qPrintable(preview.out));
    // These are the first and last line of a range, not a list of lines: 3 to 5 covers three
    // lines, the number checked next.
    QCOMPARE(stops.value("notApplied").toArray(), QJsonArray({3, 5}));
    QCOMPARE(json.value("lines").toObject().value("notApplied").toInt(), 3);
    const Result text = run(sim() << "--preview" << file);
    QCOMPARE(text.exitCode, 2);
    QVERIFY2(text.out.contains("ligne 2") && text.out.contains("Les lignes 3 à 5"),
             qPrintable(text.out));

    // The apply does what the preview said.
    const Result apply = run(simWork() << "--apply" << file);
    QCOMPARE(apply.exitCode, 2);
    // The line that stops the run counts as rejected: 5 = 1 applied + 1 rejected + 0 failed + 3
    // not applied.
    QCOMPARE(appliedCounts(apply.out), QList<int>({5, 1, 1, 0, 3}));
}

// Without --yes the apply is not refused as a whole. It works up to the table delete and stops
// there, which is why the counts and the way back have to be printed even with exit code 3.
void TestCli::declinedTableDeleteIsNotApplied()
{
    const QString wpt = m_install->dbFile("WPT");
    const QString file = writeFile(m_runDir->path(), "empty.csv",
                                   {"WPT;WPT;-;ukey;OKIPAFR", "WPT;WPT;-;ukey;;",
                                    "WPT;WPT;-;ukey;MOPARFR"});
    const Result refused = run(simWork() << "--apply" << file);
    QCOMPARE(refused.exitCode, 3);
    // Line 1 applied; the declined delete and the line after it not applied.
    QCOMPARE(appliedCounts(refused.out), QList<int>({3, 1, 0, 0, 2}));
    // The table's own line shows 1 not applied where the total shows 2, so one of the two lines is
    // counted in the total alone.
    QVERIFY2(refused.out.contains("WPT.WPT : 1 appliquée(s), 0 rejetée(s), 0 en échec, 1 non "
                                  "appliquée(s)"),
             qPrintable(refused.out));
    // The backup that restores the state before the apply is named.
    QVERIFY2(refused.out.contains("--restore"), qPrintable(refused.out));
    QVERIFY(waypoints(wpt).contains("MOPARFR"));
}

// In UTF-8 the byte C9 opens a two-byte character, but the T after it cannot continue one, so the
// line is not valid. It is rejected with a warning that names the byte, rather than stored with a
// replacement character.
void TestCli::textThatIsNotUtf8IsNeverWrittenSilently()
{
    const QString wpt = m_install->dbFile("WPT");
    QStringList okipa = waypoints(wpt).value("OKIPAFR");
    okipa[3] = QString::fromUtf8("ÉTOILE"); // written as one byte 0xC9 below
    const QString file = writeFile(m_runDir->path(), "latin1.csv",
                                   {(QStringList{"WPT", "WPT", "+"} + okipa).join(';') + ';'});

    const Result preview = run(sim() << "--preview" << file << "--json");
    QCOMPARE(preview.exitCode, 2);
    const QJsonObject json = QJsonDocument::fromJson(preview.out.toUtf8()).object();
    const QJsonArray warnings = json.value("warnings").toArray();
    // The list is checked for emptiness first, because at(0) must not be called on an empty array.
    QVERIFY2(!warnings.isEmpty() && warnings.at(0).toObject().value("line").toInt() == 1 &&
                 warnings.at(0).toObject().value("text").toString().contains("C9"),
             qPrintable(preview.out));
    QCOMPARE(json.value("rejected").toArray().size(), 1);

    const QString hash = BackupStore::fileSha256(wpt);
    const Result apply = run(simWork() << "--apply" << file);
    QCOMPARE(apply.exitCode, 2);
    QVERIFY2(apply.err.contains("UTF-8"), qPrintable(apply.err));
    QCOMPARE(BackupStore::fileSha256(wpt), hash);

    // Read as Windows-1252 when the user says so.
    QCOMPARE(run(sim() << "--preview" << file << "--encoding" << "cp1252").exitCode, 0);
    // É is the byte C9 in Windows-1252 as in the Latin-1 that writeFile() produces, so the name
    // comes back intact.
    QCOMPARE(run(simWork() << "--apply" << file << "--encoding" << "cp1252").exitCode, 0);
    QCOMPARE(waypoints(wpt).value("OKIPAFR").at(3), QString::fromUtf8("ÉTOILE"));
}

// An apply has to find out that it cannot write before it copies anything, so a refusal leaves
// neither a changed database nor a backup behind.
void TestCli::lockedDatabaseIsRefusedBeforeTheBackup()
{
    const QString wpt = m_install->dbFile("WPT");
    const QString hash = BackupStore::fileSha256(wpt);
    const QString file = writeFile(m_runDir->path(), "a.csv", {"WPT;WPT;-;ukey;OKIPAFR"});
    // Declared outside the block so that the result can be checked after the lock is released and
    // the second connection removed.
    Result r;
    {
        // Another program is writing: it holds the database's write lock.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(wpt);
        QVERIFY(other.open());
        QSqlQuery q(other);
        // Takes SQLite's write lock at once: others may still read, but a second writer is turned
        // away.
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        // The condition is false for all rows, so this is a write that changes nothing and the
        // hash can still be compared.
        QVERIFY(q.exec("UPDATE WPT SET ukey = ukey WHERE 0"));
        r = run(simWork() << "--apply" << file);
        q.exec("ROLLBACK");
    }
    QSqlDatabase::removeDatabase("other-program");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QDir::toNativeSeparators(wpt)) && r.err.contains("verrouillée"),
             qPrintable(r.err));
    // The message is a single line, so no line break is left after trimming.
    QCOMPARE(r.err.trimmed().count('\n'), 0); // one message
    QCOMPARE(BackupStore::fileSha256(wpt), hash);
    QVERIFY(BackupStore(m_install->workDir()).list().isEmpty());
}

void TestCli::secondApplyIsRefusedWhileOneRuns()
{
    // The lock an apply holds beside the backups, held by this process.
    QDir(m_install->workDir()).mkpath("backups");
    // The path has to be the one the program itself locks, and the directory must exist already
    // because QLockFile does not create it.
    QLockFile running(QDir(m_install->workDir()).filePath("backups/.apply.lock"));
    // A timeout of 0 means no waiting; in this fresh directory the lock has to be free.
    QVERIFY(running.tryLock(0));
    const QString wpt = m_install->dbFile("WPT");
    const QString hash = BackupStore::fileSha256(wpt);
    const Result r = run(simWork() << "--apply"
                                   << writeFile(m_runDir->path(), "a.csv", {"WPT;WPT;-;ukey;OKIPAFR"}));
    QCOMPARE(r.exitCode, 1);
    // The user is told that another update is running, not given the name of a half-made file.
    QVERIFY2(r.err.contains("Une autre mise à jour est en cours") && !r.err.contains(".partial"),
             qPrintable(r.err));
    QCOMPARE(BackupStore::fileSha256(wpt), hash);
    // The same file now applies, which shows that the lock was the only reason for the refusal.
    running.unlock();
    QCOMPARE(run(simWork() << "--apply" << QDir(m_runDir->path()).filePath("a.csv")).exitCode, 0);
}

// Each prefix moves the huge field one place further along the line, so that a different check
// meets it and quotes it in its message.
void TestCli::messagesQuoteLinesShortly_data()
{
    QTest::addColumn<QString>("prefix"); // followed by a 1 MB field
    QTest::newRow("unknown database") << "";
    QTest::newRow("unknown table") << "WPT;";
    QTest::newRow("unknown operation") << "WPT;WPT;";
    QTest::newRow("short replace") << "WPT;WPT;+;";
    QTest::newRow("unknown key column") << "WPT;WPT;-;";
}

void TestCli::messagesQuoteLinesShortly()
{
    QFETCH(QString, prefix);
    // 1 << 20 is 1,048,576 characters, followed by one more field.
    const QString huge = prefix + QString(1 << 20, 'X') + ";1";
    const QString file = writeFile(m_runDir->path(), "huge.csv", {huge, "WPT;WPT;-;ukey;OKIPAFR"});
    // The apply comes last because it may change the installation that both previews read.
    for (const QStringList &args : {sim() << "--preview" << file, sim() << "--preview" << file << "--json",
                                    simWork() << "--apply" << file}) {
        const Result r = run(args);
        QVERIFY2(r.exitCode == 2, qPrintable(args.join(' ') + r.err.left(300)));
        // Both streams together stay under 4000 characters, so even one full quotation of the
        // line, over 260 times that, would fail. The failure text gives only sizes for the same
        // reason.
        QVERIFY2(r.err.size() + r.out.size() < 4000,
                 qPrintable(QString("%1: %2 + %3 characters").arg(args.join(' ')).arg(r.out.size()).arg(r.err.size())));
    }
}

// The one rule for a command's output file, checked before anything is
// read: --export, --diff and --convert alike.
void TestCli::exportTargetIsCheckedFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // in the run directory; @CODE: that database
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    for (const char *command : {"--export", "--diff", "--convert"}) {
        // Returns the row's QTestData so that the remaining columns can be appended to it. The
        // command is put in the row name, as the same cases recur for all three.
        auto row = [command](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", command, name) << QString::fromLatin1(command);
        };
        row("a directory") << "adir" << 1 << "répertoire";
        row("a missing parent") << "missing/nav.csv" << 1 << "n'existe pas";
        row("an existing file") << "exists.csv" << 3 << "--yes";
        row("a device") << "/dev/null" << 1 << "fichier ordinaire";
#ifdef Q_OS_UNIX
        row("a FIFO") << "fifo" << 1 << "fichier ordinaire";
#endif
        // A file the command reads must not be its target too, and which file that is depends on
        // the command. Databases are marked with @ because the installation does not exist yet
        // when the rows are made.
        const char *input = qstrcmp(command, "--diff") == 0      ? "@WPT"
                            : qstrcmp(command, "--convert") == 0 ? "nav.dat"
                                                                 : "@GEN";
        row("a file it reads") << input << 1 << "la commande lit";
    }
}

void TestCli::exportTargetIsCheckedFirst()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const QDir dir(m_runDir->path());
    dir.mkdir("adir");
    // "old" and its line end make the 5 bytes checked at the end, where another size would mean
    // that the file was replaced.
    writeFile(dir, "exists.csv", {"old"});
#ifdef Q_OS_UNIX
    // Opening a FIFO for writing blocks until somebody reads it, so a target not refused
    // beforehand would leave the program hanging until the timeout in run().
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
#endif
    writeFile(dir, "nav.dat", {"I", "810 Version", "3 45.0 2.0 0 11000 40 0.0 ABC NAME VOR", "99"});
    // "@WPT" becomes the path of that database. filePath() returns an absolute path unchanged, so
    // /dev/null stays the device.
    const QString path = target.startsWith('@') ? m_install->dbFile(target.mid(1)) : dir.filePath(target);
    // Only ordinary files are hashed: a FIFO without a writer would block the read, and a
    // directory or missing path has no content. An empty hash skips the comparison below.
    const QString hash = QFileInfo(path).isFile() ? BackupStore::fileSha256(path) : QString();
    QStringList args = QStringList{"--diff", m_install->simDir(), m_install->simDir(), "--out",
                                   path, "--yes"};
    // The export gets no --yes in any row, yet its own input has to give 1 and not 3, so that
    // check must come before the one for an existing file.
    if (command == "--export")
        args = sim() << "--export" << "NAV" << path;
    else if (command == "--convert")
        args = QStringList{"--convert", "navdata", dir.filePath("nav.dat"), "--out", path, "--yes"};
    // An existing file is refused only without --yes.
    QStringList used = args;
    if (exitCode == 3)
        used.removeAll("--yes");
    const Result r = run(used);
    QCOMPARE(r.exitCode, exitCode);
    // The refusal has to come from the check of the target; a message about a failed open would
    // mean that the program had already gone further.
    QVERIFY2(r.err.contains(said) && !r.err.contains("Impossible d'ouvrir"), qPrintable(r.err));
    QCOMPARE(QFile(dir.filePath("exists.csv")).size(), qint64(5));
    // Nothing replaced: the database, the device, the FIFO are as they were.
    if (!hash.isEmpty())
        QCOMPARE(BackupStore::fileSha256(path), hash);
    // A file written elsewhere and renamed onto the target would leave an ordinary file here, so
    // the kind of the target is checked and not just its presence.
    if (target == "/dev/null" || target == "fifo")
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

// Both applies use the same file name, so only the time and the recorded end tell their backups
// apart in the list.
void TestCli::backupListTellsBackupsApart()
{
    // Two applies of the same file: the first stops at its line 2.
    const QString file = writeFile(m_runDir->path(), "b.csv", {"WPT;WPT;-;ukey;OKIPAFR", "WPT;NOTABLE;+;1"});
    QCOMPARE(run(simWork() << "--apply" << file).exitCode, 2);
    // Overwrites the file under the same path, this time with a line that applies cleanly.
    writeFile(m_runDir->path(), "b.csv", {"WPT;WPT;-;ukey;MOPARFR"});
    QCOMPARE(run(simWork() << "--apply" << file).exitCode, 0);
    // An export list's backup, as the window takes it.
    BackupStore store(m_install->workDir());
    // Made directly through the store, with no file name and no end recorded, so the list has to
    // show it as an export list whose end is unknown.
    QVERIFY(store.create({{"WPT", m_install->dbFile("WPT")}}, {QString(), 4}).isValid());

    const Result list = run(simWork() << "--list-backups");
    const QStringList rows = list.out.trimmed().split('\n');
    QCOMPARE(rows.size(), 3);
    QVERIFY2(rows.at(0).contains("liste d'export") && rows.at(0).contains("fin inconnue"),
             qPrintable(rows.at(0)));
    QVERIFY2(rows.at(1).contains("b.csv") && rows.at(1).contains("terminée"), qPrintable(rows.at(1)));
    QVERIFY2(rows.at(2).contains("b.csv") && rows.at(2).contains("arrêtée à la ligne 2"),
             qPrintable(rows.at(2)));
    // Times to the second.
    for (const QString &row : rows)
        QVERIFY2(row.contains(QRegularExpression(" \\d\\d:\\d\\d:\\d\\d ")), qPrintable(row));
    // The kind and the end of a backup are worded when the list is printed, so backups made under
    // a French locale are listed in English.
    const Result english = run(simWork() << "--list-backups", "en_GB.UTF-8");
    QVERIFY2(english.out.contains("export list") && english.out.contains("completed"),
             qPrintable(english.out));
}

// Uses a core application without a window system, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
