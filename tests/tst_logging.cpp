// The debug log: record format, the handler's file, fatal messages, and the
// start-up records of the real program.

#include "debuglogbatch.h"
#include "loghandler.h"
#include "testinstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <QThread>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Gives an empty string both for an empty log and for one that cannot be opened, so callers test
// for expected text rather than for an error. The file is opened anew on each call, which lets
// runEditor poll a log that another process is still writing.
QString readLog(const QString &dir)
{
    QFile f(dir + "/editor_debug.log");
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

// A log left by an earlier run in `dir`.
bool writeEarlierLog(const QString &dir, const QByteArray &content)
{
    // WriteOnly truncates, so whatever the log held before is replaced by `content`. The file
    // closes when `old` goes out of scope, so the bytes are on disk before the caller starts a log
    // in the same directory.
    QFile old(dir + "/editor_debug.log");
    return old.open(QIODevice::WriteOnly) && old.write(content) == content.size();
}

// Runs this program as the child `kind` in `dir`; true when the child ended
// by a signal without printing "SURVIVED".
bool runCrashingChild(const QString &dir, const QString &kind)
{
    // The child is this same executable. main() reads TARSEL_TEST_CHILD before it sets up any test
    // and branches to the matching run...Child function, so a new `kind` needs a branch there too.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARSEL_TEST_CHILD", kind);
    // Has an effect only in a build with AddressSanitizer. It replaces any ASAN_OPTIONS inherited
    // from the environment.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(dir);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // The result is false when the child did not start, was still running after 60 seconds, or
    // exited normally. The SURVIVED check covers a child that got past the call meant to end it
    // and crashed only later.
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::CrashExit &&
           !child.readAllStandardOutput().contains("SURVIVED");
}

// Child process: a few records, then a fatal one.
int runFatalChild()
{
    // The handler goes in before the log is started, so both records below pass through it. Qt
    // aborts the process once the handler has returned from a fatal message, which is the crash
    // the parent waits for. Reaching printf would mean that qFatal had returned.
    qInstallMessageHandler(tarselMessageHandler);
    startDebugLog();
    qDebug() << "before";
    qFatal("stopping here");
    printf("SURVIVED\n");
    return 0;
}

// Shared by the child that writes the records and by killedProcessKeepsRecords, which counts them
// in the parent. Both run from the same program, so the two numbers cannot drift apart.
const int killedChildRecords = 5000;

// Child process: records in the log kept open for the run, then killed
// without any chance to flush or close.
int runKilledChild()
{
    qInstallMessageHandler(tarselMessageHandler);
    startDebugLog();
    for (int i = 0; i < killedChildRecords; ++i)
        qDebug() << "record" << i;
    // SIGKILL cannot be caught, so no destructor or exit handler runs. A record still sitting in a
    // buffer of the process would be lost here and missing from the parent's count.
    std::raise(SIGKILL);
    printf("SURVIVED\n");
    return 0;
}

// Appended to a log between two runs, so that a run is known to have
// started only once this record is gone.
const char *const staleRecord = "stale record of an earlier run";

// Runs the editor in `dir` with the given locale until its main window has
// logged the start banner, then ends it. Returns the log.
QString runEditor(const QString &dir, const QString &locale)
{
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The locale passed in has to decide the language alone. These variables could carry a choice
    // from the session running the tests, so they are removed before LC_ALL and LANG are set.
    for (const char *var : {"LANGUAGE", "LC_MESSAGES", "LC_NUMERIC"})
        env.remove(var);
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(dir);
    editor.start(QStringLiteral(TARSEL_EDITOR_EXE), QStringList());
    if (!editor.waitForStarted())
        return QString();
    QElapsedTimer clock;
    clock.start();
    // Both conditions are needed. When the editor is started a second time in `dir`, the first
    // run's banner is still in the file until the log is replaced, and the banner alone would end
    // the wait at once. The stale record disappears only with the old log.
    auto started = [&dir] {
        const QString log = readLog(dir);
        return log.contains("Starting TarselEditor") && !log.contains(staleRecord);
    };
    // waitForFinished serves as a pause of 100 ms that ends early if the editor exits. The loop
    // stops on the banner, on the editor's end or after 60 seconds; the caller finds out which
    // from the log it gets back.
    while (clock.elapsed() < 60000 && editor.state() == QProcess::Running && !started())
        editor.waitForFinished(100);
    // Leave the window a moment to finish its constructor.
    editor.waitForFinished(300);
    editor.kill();
    editor.waitForFinished();
    return readLog(dir);
}

// A place to start the editor: two levels below a demo simulator, with the
// work directory already saved so that no dialog opens.
void prepareStartDir(const TestInstall &install)
{
    // QSettings writes its changes at the latest when it is destroyed, so keeping `ini` local to
    // this function puts the file on disk before the editor is started.
    QSettings ini(install.startDir() + "/editor.ini", QSettings::IniFormat);
    ini.setValue("dir/dirWork", install.workDir());
}

} // namespace

// The message handler and the current directory belong to the whole process. Tests that log from
// this process save both, change them and put them back, so that the next test starts from the
// same state. The crash and start-up tests use child processes instead and read the log these
// leave behind.
class TstLogging : public QObject
{
    Q_OBJECT

private slots:
    void formatRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("function"); // empty: no context
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("record");

        // The level name is padded to eight characters, the length of "critical", so "debug" gets
        // three spaces and "fatal" three. The part after it then starts in the same column for
        // each level.
        const QByteArray qmain("int qMain(int, char**)");
        QTest::newRow("debug") << int(QtDebugMsg) << qmain << 17 << "locale \"fr_FR\""
                               << "[debug   ] (int qMain(int, char**) : 17) - locale \"fr_FR\"";
        QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("f()") << 3 << "w"
                                 << "[warning ] (f() : 3) - w";
        QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("f()") << 1024 << "c"
                                  << "[critical] (f() : 1024) - c";
        QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("f()") << 9 << "x"
                               << "[fatal   ] (f() : 9) - x";
        QTest::newRow("no context") << int(QtDebugMsg) << QByteArray() << 0 << "bare"
                                    << "[debug   ] ( : 0) - bare";
        QTest::newRow("line breaks") << int(QtDebugMsg) << QByteArray("f()") << 2 << "\n\nA\nB"
                                     << "[debug   ] (f() : 2) - \n\nA\nB";
        // Placeholders in the message or the signature stay as they are.
        QTest::newRow("percent signs")
            << int(QtDebugMsg) << QByteArray("T<%1> g()") << 5 << "100%1 of %2 %3"
            << "[debug   ] (T<%1> g() : 5) - 100%1 of %2 %3";
        QTest::newRow("empty message") << int(QtWarningMsg) << QByteArray("f()") << 1 << ""
                                       << "[warning ] (f() : 1) - ";
    }
    void formatRecord()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, function);
        QFETCH(int, line);
        QFETCH(QString, message);
        QFETCH(QString, record);
        // An empty function name becomes a null pointer, which is what Qt passes when a message
        // carries no context. The context stores just the pointer, so `function` has to outlive
        // the call below.
        const QMessageLogContext context(
            nullptr, line, function.isEmpty() ? nullptr : function.constData(), nullptr);
        QCOMPARE(formatLogRecord(QtMsgType(type), context, message), record);
    }

    void handlerAppendsRecords()
    {
        // startDebugLog is not called in this test, so the handler has no log kept open for the
        // run. It must then append to the file in the current directory and keep the "earlier"
        // line.
        QTemporaryDir dir;
        const QString previousDir = QDir::currentPath();
        QVERIFY(writeEarlierLog(dir.path(), "earlier\n"));
        QVERIFY(QDir::setCurrent(dir.path()));

        // Each statement below shares its source line with the __LINE__ that records it. Splitting
        // them would make the expected number differ from the one in the log, hence the formatter
        // is switched off there.
        const QtMessageHandler previous = qInstallMessageHandler(tarselMessageHandler);
        // clang-format off
        qDebug() << "file" << QString("GEN.db") << 3; const int line1 = __LINE__;
        qWarning("two\nlines"); const int line2 = __LINE__;
        // clang-format on
        qInstallMessageHandler(previous);
        QDir::setCurrent(previousDir);

        QFile f(dir.filePath("editor_debug.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Line ends are a bare line feed on any platform, so the file must not be written in text
        // mode, which on Windows would add carriage returns.
        QVERIFY(!bytes.contains('\r'));
        // The logging macros record the signature of the function they stand in, and Q_FUNC_INFO
        // gives the same text here.
        const QString fn = Q_FUNC_INFO;
        QCOMPARE(QString::fromLocal8Bit(bytes),
                 QStringLiteral("earlier\n"
                                "[debug   ] (%1 : %2) - file \"GEN.db\" 3\n"
                                "[warning ] (%1 : %3) - two\nlines\n")
                     .arg(fn)
                     .arg(line1)
                     .arg(line2));
    }

    // Records held back and written together reach the open log exactly as
    // the handler writes them, in order; without the open log they go
    // through the installed handler one by one.
    void batchMatchesTheHandler()
    {
        QTemporaryDir dir;
        const QString previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QtMessageHandler previous = qInstallMessageHandler(tarselMessageHandler);
        QVERIFY(startDebugLog());
        const QString statement = QStringLiteral("\"REPLACE INTO \\\"WPT\\\" VALUES (?)\"");
        DebugLogBatch batch;
        // The same statement comes twice in a row and once more after other records. This shows
        // that repeats are neither merged nor moved, and the statement with %1 and %2 shows that
        // placeholders are left alone.
        batch.add(QtDebugMsg, "void f()", 10, statement);
        batch.add(QtDebugMsg, "void f()", 10, statement);
        batch.add(QtDebugMsg, "void f()", 10, QStringLiteral("other %1 %2"));
        batch.add(QtWarningMsg, "void g()", 20, QStringLiteral("rolled\nback"));
        batch.add(QtDebugMsg, "void f()", 10, statement);
        qDebug("before the batch");
        QVERIFY(readLog(dir.path()).endsWith("before the batch\n"));
        // The records added so far are still held back, so the direct message is the last thing in
        // the log. This snapshot takes in whatever startDebugLog wrote, and the later comparison
        // needs to know only what the batch adds.
        const QString before = readLog(dir.path());
        batch.write();
        QVERIFY(batch.isEmpty());
        closeDebugLog();
        QString expected;
        const QMessageLogContext f(nullptr, 10, "void f()", nullptr);
        const QMessageLogContext g(nullptr, 20, "void g()", nullptr);
        expected += formatLogRecord(QtDebugMsg, f, statement) + '\n';
        expected += formatLogRecord(QtDebugMsg, f, statement) + '\n';
        expected += formatLogRecord(QtDebugMsg, f, QStringLiteral("other %1 %2")) + '\n';
        expected += formatLogRecord(QtWarningMsg, g, QStringLiteral("rolled\nback")) + '\n';
        expected += formatLogRecord(QtDebugMsg, f, statement) + '\n';
        QCOMPARE(readLog(dir.path()), before + expected);

        // No open log: one message per record, through the handler.
        QStringList seen;
        // A message handler is a plain function pointer, so the lambda cannot capture `seen` and
        // reaches it through this static pointer. The previous handler is put back before `seen`
        // goes out of scope.
        static QStringList *sink = nullptr;
        sink = &seen;
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                  const QString &message) {
            sink->append(formatLogRecord(type, context, message));
        });
        batch.add(QtDebugMsg, "void f()", 10, statement);
        batch.add(QtWarningMsg, "void g()", 20, QStringLiteral("w"));
        batch.write();
        qInstallMessageHandler(previous);
        QDir::setCurrent(previousDir);
        QCOMPARE(seen, QStringList({formatLogRecord(QtDebugMsg, f, statement),
                                    formatLogRecord(QtWarningMsg, g, QStringLiteral("w"))}));
    }

    // A large transaction's statements are summarised, and a log that grows
    // past its limit goes on in a new file: the two stay bounded.
    void logStaysBounded()
    {
        QTemporaryDir dir;
        const QString previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QtMessageHandler previous = qInstallMessageHandler(tarselMessageHandler);
        constexpr qint64 limit = 64 * 1024;
        setDebugLogLimit(limit);
        QVERIFY(startDebugLog());
        DebugLogBatch batch;
        // The warning is added after 3001 statements, deep in the part that gets summarised. It
        // has to be written all the same, because only the statements may be cut.
        for (int i = 0; i < 5000; ++i) {
            batch.add(QtDebugMsg, "void f()", 10, QStringLiteral("statement %1").arg(i));
            if (i == 3000)
                batch.add(QtWarningMsg, "void g()", 20, QStringLiteral("kept warning"));
        }
        batch.write();
        const QString log = readLog(dir.path());
        // The trailing space matters: the summary line says "statements", which does not contain
        // "statement " and so is not counted along with the records kept.
        QCOMPARE(log.count("statement "), DebugLogBatchKept);
        QVERIFY(log.contains("statement 19\n"));
        QVERIFY(log.contains("kept warning"));
        QVERIFY2(log.contains(QStringLiteral("... and %1 more statements")
                                  .arg(5000 - DebugLogBatchKept)),
                 qPrintable(log.right(300)));

        // Each record has more than 100 bytes, so the loop writes over 300,000 bytes against a
        // limit of 65,536. The log therefore passes its limit several times, and still the current
        // file and the older one must each stay within it.
        for (int i = 0; i < 3000; ++i)
            qDebug() << QString(100, QLatin1Char('x')) << i;
        closeDebugLog();
        setDebugLogLimit(0);
        qInstallMessageHandler(previous);
        QDir::setCurrent(previousDir);
        const QFileInfo current(QDir(dir.path()).filePath("editor_debug.log"));
        const QFileInfo older(QDir(dir.path()).filePath("editor_debug.log.1"));
        QVERIFY(older.exists());
        QVERIFY(current.size() <= limit && older.size() <= limit);
        QVERIFY(readLog(dir.path()).startsWith("[info    ] ( : 0) - The log reached"));
        QVERIFY(readLog(dir.path()).endsWith(" 2999\n"));
    }

    // A log that cannot be written loses the message, nothing more.
    void unwritableLog()
    {
        QTemporaryDir dir;
        const QString previousDir = QDir::currentPath();
        // A directory bearing the log's name makes opening the file fail for any user, including
        // root, whom file permissions would not stop.
        QVERIFY(QDir(dir.path()).mkdir("editor_debug.log"));
        QVERIFY(QDir::setCurrent(dir.path()));
        const QtMessageHandler previous = qInstallMessageHandler(tarselMessageHandler);
        qDebug() << "lost";
        qInstallMessageHandler(previous);
        QDir::setCurrent(previousDir);
        QVERIFY(QFileInfo(dir.filePath("editor_debug.log")).isDir());
    }

    // The log of the run replaces the earlier one and stays open: records
    // logged from several threads at once arrive whole, each thread's in
    // its own order, and a change of directory does not move the log.
    void startedLogFromThreads()
    {
        QTemporaryDir dir;
        const QString previousDir = QDir::currentPath();
        QVERIFY(writeEarlierLog(dir.path(), "earlier run\n"));
        QVERIFY(QDir::setCurrent(dir.path()));
        const QtMessageHandler previous = qInstallMessageHandler(tarselMessageHandler);
        QVERIFY(startDebugLog());
        QTemporaryDir elsewhere;
        // The log is already open at this point. If the handler looked the file up again by its
        // relative name, the records would land in this second directory.
        QVERIFY(QDir::setCurrent(elsewhere.path()));

        const int threads = 4;
        const int perThread = 3000;
        std::vector<std::unique_ptr<QThread>> workers;
        for (int t = 0; t < threads; ++t) {
            // `t` is captured by value because the loop changes it while earlier threads run. The
            // padding grows from nothing for thread 0 to 900 letters "d" for thread 3.
            workers.emplace_back(QThread::create([t] {
                // Records of different lengths, some of them long, so that
                // unserialised writes would interleave.
                const QString padding(t * 300, QChar('a' + t));
                for (int i = 0; i < perThread; ++i)
                    qWarning("thread %d record %d %s", t, i, qPrintable(padding));
            }));
            workers.back()->start();
        }
        // The threads must have ended before the log is closed and the handler replaced, or late
        // records would go elsewhere and the count of 12,000 would fall short.
        for (auto &w : workers)
            QVERIFY(w->wait(120000));
        closeDebugLog();
        qInstallMessageHandler(previous);
        QDir::setCurrent(previousDir);

        QVERIFY(!QFile::exists(elsewhere.filePath("editor_debug.log")));
        // Text ending in a line feed splits into one extra empty string. Taking it off and
        // comparing it proves that the last record was written up to its line feed. A line left
        // over from the earlier run would make the count below too large.
        QStringList lines = readLog(dir.path()).split('\n');
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression whole(
            "^\\[warning \\] \\(.* : [0-9]+\\) - thread ([0-9]) record ([0-9]+) ([a-z]*)$");
        // Holds the next record number expected from each thread. Lines of different threads may
        // mix in any order, but within one thread the numbers must run from 0 without a gap.
        std::vector<int> next(threads, 0);
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = whole.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line.left(200)));
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2).toInt(), next[t]++);
            QCOMPARE(m.captured(3), QString(t * 300, QChar('a' + t)));
        }
    }

    // A record is in the file as soon as the call returns.
    void killedProcessKeepsRecords()
    {
        QTemporaryDir dir;
        QVERIFY(runCrashingChild(dir.path(), "killed"));

        QStringList lines = readLog(dir.path()).split('\n');
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), killedChildRecords);
        QVERIFY(lines.last().endsWith(QStringLiteral(") - record %1").arg(killedChildRecords - 1)));
    }

    void fatalRecordIsLast()
    {
        QTemporaryDir dir;
        QVERIFY(writeEarlierLog(dir.path(), "earlier run\n"));
        QVERIFY(runCrashingChild(dir.path(), "fatal"));

        const QStringList lines = readLog(dir.path()).split('\n');
        QCOMPARE(lines.size(), 3); // two records and the final line feed
        // "{anonymous}" is how GCC spells an unnamed namespace in a function signature; the
        // spelling depends on the compiler.
        QVERIFY(lines[0].startsWith("[debug   ] (int {anonymous}::runFatalChild() : "));
        QVERIFY(lines[0].endsWith(") - before"));
        QVERIFY(lines[1].startsWith("[fatal   ] (int {anonymous}::runFatalChild() : "));
        QVERIFY(lines[1].endsWith(") - stopping here"));
        QVERIFY(lines[2].isEmpty());
    }

    // German expects the English texts, so the choice is between French and everything else, not
    // between English and everything else. A Canadian French locale counts as French.
    void editorLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("english");
        QTest::newRow("en_US") << "en_US.UTF-8" << true;
        QTest::newRow("de_DE") << "de_DE.UTF-8" << true;
        QTest::newRow("fr_CA") << "fr_CA.UTF-8" << false;
    }
    void editorLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, english);
        TestInstall install;
        QVERIFY2(install.isValid(), qPrintable(install.error()));
        prepareStartDir(install);
        // The translation is copied for the French row as well. Its missing "english version
        // loaded" record then shows a decision of the editor and not the lack of a file.
        QFile::copy(TARSEL_QM_FILE, install.startDir() + "/tarseleditor_en.qm");

        const QString log = runEditor(install.startDir(), locale);
        const QStringList lines = log.split('\n');
        QVERIFY2(log.contains("Starting TarselEditor"), qPrintable(log));
        const QString name = locale.section('.', 0, 0);
        QVERIFY2(QRegularExpression(
                     QStringLiteral(
                         "^\\[debug   \\] \\(int qMain\\(int, char\\*\\*\\) : [1-9][0-9]*\\) - "
                         "locale \"%1\"$")
                         .arg(name))
                     .match(lines.first())
                     .hasMatch(),
                 qPrintable(lines.first()));
        if (english) {
            QVERIFY(lines[1].startsWith("[debug   ] (int qMain(int, char**) : "));
            QVERIFY(lines[1].endsWith(") - english version loaded"));
        } else {
            QVERIFY(!log.contains("english version loaded"));
        }
        // The window's banner comes after the language records.
        const int banner = lines.indexOf(QRegularExpression("^\\[debug   \\] \\(MainWindow::.*"));
        QCOMPARE(banner, english ? 2 : 1);
    }

    void secondStartReplacesTheLog()
    {
        TestInstall install;
        QVERIFY2(install.isValid(), qPrintable(install.error()));
        prepareStartDir(install);
        const QString first = runEditor(install.startDir(), "fr_BE.UTF-8");
        QCOMPARE(first.count("Starting TarselEditor"), 1);
        {
            // The block closes the file, so the stale record is written out before the second
            // editor starts. runEditor then waits for that record to vanish.
            QFile log(install.startDir() + "/editor_debug.log");
            QVERIFY(log.open(QIODevice::Append));
            log.write(QByteArray(staleRecord) + '\n');
        }
        const QString second = runEditor(install.startDir(), "fr_BE.UTF-8");
        // A count of one shows that the second run replaced the log: had it appended, the banner
        // of the first run would be there too.
        QCOMPARE(second.count("Starting TarselEditor"), 1);
        QCOMPARE(second.count("- locale \"fr_BE\""), 1);
        QVERIFY(!second.contains("english version loaded"));
        QVERIFY(!second.contains(staleRecord));
        QVERIFY(second.startsWith("[debug   ] (int qMain(int, char**) : "));
    }
};

// The child roles come first, because a child must perform its own few steps and never run the
// tests, which would start further children.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariable("TARSEL_TEST_CHILD") == QLatin1String("fatal")) {
        QCoreApplication app(argc, argv);
        return runFatalChild();
    }
    if (qEnvironmentVariable("TARSEL_TEST_CHILD") == QLatin1String("killed")) {
        QCoreApplication app(argc, argv);
        return runKilledChild();
    }
    QCoreApplication app(argc, argv);
    TstLogging test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging.moc"
