// A new user's first starts of an installed editor, from a scratch home
// directory (HOME and the XDG directories inside a temporary directory), far
// from any simulator installation: the simulator and work directories are
// asked once and remembered in the per-user settings, the debug log goes to
// the per-user state directory, and nothing lands in the home directory
// itself. The second start asks nothing: in this process, from the command
// line, and from the installed program (when the installation test has put
// one in place, TARSEL_INSTALLED_EDITOR).

#include "ceditglobalvar.h"
#include "editorsettings.h"
#include "loghandler.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "testinstall.h"

#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QProcess>

namespace {

const char *const userDirs[][2] = {{"HOME", ""},
                                   {"XDG_CONFIG_HOME", "/.config"},
                                   {"XDG_DATA_HOME", "/.local/share"},
                                   {"XDG_STATE_HOME", "/.local/state"},
                                   {"XDG_CACHE_HOME", "/.cache"}};

// Answers a directory chooser with dir.
ModalAnswerer::Answer chooseDirectory(const QString &dir, QString *title = nullptr)
{
    return [dir, title](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        if (title)
            *title = dialog->windowTitle();
        dialog->setDirectory(dir);
        static_cast<QDialog *>(dialog)->accept();
    };
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void locations();
    void simulatorChosenOnce();

private:
    // Files (not folders) at the top level of the scratch home.
    QStringList filesAtHome() const
    {
        return QDir(m_home).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    QProcessEnvironment scratchEnvironment() const;

    QTemporaryDir m_scratch;
    QString m_home;
    QString m_previousDir;
    QByteArray m_saved[5];
};

void TestFirstStart::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    m_home = m_scratch.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(m_home));
    for (int i = 0; i < 5; ++i) {
        m_saved[i] = qgetenv(userDirs[i][0]);
        qputenv(userDirs[i][0], (m_home + QLatin1String(userDirs[i][1])).toLocal8Bit());
    }
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_home));
}

void TestFirstStart::cleanupTestCase()
{
    QDir::setCurrent(m_previousDir);
    for (int i = 0; i < 5; ++i)
        qputenv(userDirs[i][0], m_saved[i]);
    EditorSettings::setFileName(QStringLiteral("editor.ini"));
    setDebugLogFileName(QStringLiteral("editor_debug.log"));
}

QProcessEnvironment TestFirstStart::scratchEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &dir : userDirs)
        env.insert(QLatin1String(dir[0]), m_home + QLatin1String(dir[1]));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// Beside a simulator the files stay in the start directory; anywhere else
// they go to the user's directories.
void TestFirstStart::locations()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const EditorSettings::Locations beside = EditorSettings::locationsFor(install.startDir());
    QVERIFY(beside.insideSimulator);
    QCOMPARE(beside.settings, QString("editor.ini"));
    QCOMPARE(beside.debugLog, QString("editor_debug.log"));

    // One level below is not inside; neither is the simulator directory itself.
    for (const QString &dir : {install.simDir() + "/Editor", install.simDir(), m_home}) {
        const EditorSettings::Locations elsewhere = EditorSettings::locationsFor(dir);
        QVERIFY2(!elsewhere.insideSimulator, qPrintable(dir));
        QCOMPARE(elsewhere.settings, m_home + "/.config/TarselEditor/editor.ini");
        QCOMPARE(elsewhere.debugLog, m_home + "/.local/state/TarselEditor/editor_debug.log");
    }
    // A relative XDG_STATE_HOME is not used (the XDG rule).
    qputenv("XDG_STATE_HOME", "relative/state");
    QCOMPARE(EditorSettings::locationsFor(m_home).debugLog,
             m_home + "/.local/state/TarselEditor/editor_debug.log");
    qputenv("XDG_STATE_HOME", (m_home + "/.local/state").toLocal8Bit());
}

void TestFirstStart::simulatorChosenOnce()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const EditorSettings::Locations where = CEditGlobalVar::useLocationsFor(m_home);
    QVERIFY(!where.insideSimulator);
    const QtMessageHandler previous = qInstallMessageHandler(tarselMessageHandler);
    QVERIFY(startDebugLog());

    // First start: a folder that is not the simulator is refused with a
    // word of what to pick; then the simulator, then the work directory.
    {
        ModalAnswerer answerer;
        QString chooserTitle;
        answerer.answer(chooseDirectory(install.sqlDir(), &chooserTitle));
        answerer.press(QMessageBox::Retry);
        answerer.answer(chooseDirectory(install.simDir()));
        answerer.press(QMessageBox::Ok);
        answerer.answer(chooseDirectory(install.workDir()));
        MainWindow window;
        QVERIFY2(chooserTitle.contains("WendTarsel.exe"), qPrintable(chooserTitle));
        QCOMPARE(answerer.seen().size(), 5);
        QVERIFY2(answerer.seen().at(1).text.contains("WendTarsel.exe"),
                 qPrintable(answerer.seen().at(1).text));
        QCOMPARE(answerer.unexpected(), 0);
        QVERIFY(!window.globalVar->connGEN.isEmpty());
        QVERIFY(window.findChild<QComboBox *>("cbCtry")->count() > 0);
        QVERIFY(window.findChild<QWidget *>("databaseNotice")->isHidden());
    }
    QVERIFY(QFileInfo::exists(where.settings));
    QVERIFY(QFileInfo::exists(where.debugLog));
    QCOMPARE(filesAtHome(), QStringList());

    // Second start: nothing asked.
    {
        ModalAnswerer answerer;
        MainWindow window;
        QCOMPARE(answerer.seen().size(), 0);
        QCOMPARE(window.globalVar->dirWork.path(), install.workDir());
        QVERIFY(!window.globalVar->connWPT.isEmpty());
    }
    closeDebugLog();
    qInstallMessageHandler(previous);
    TestInstall::closeAllConnections();

    // The command line reads the same settings: the simulator and the work
    // directory need no --sim or --work.
    QProcess cli;
    cli.setProcessEnvironment(scratchEnvironment());
    cli.setWorkingDirectory(m_home);
    cli.start(QStringLiteral(TARSEL_EDITOR_EXE), {QStringLiteral("--list-backups")});
    QVERIFY(cli.waitForFinished(120000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QCOMPARE(filesAtHome(), QStringList());

    // The installed program, started from the scratch home as the desktop
    // menu starts it: its start-up ends without a question ("Start ended"
    // in its log, no chooser).
    const QString installed = qEnvironmentVariable("TARSEL_INSTALLED_EDITOR");
    if (installed.isEmpty() || !QFileInfo(installed).isExecutable())
        QSKIP("no installed program (run with the installation test)");
    QFile::remove(where.debugLog);
    QProcess editor;
    editor.setProcessEnvironment(scratchEnvironment());
    editor.setWorkingDirectory(m_home);
    editor.start(installed, QStringList());
    QVERIFY(editor.waitForStarted());
    auto log = [&] {
        QFile f(where.debugLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        log().contains("Start ended") || editor.state() == QProcess::NotRunning, 120000);
    const QString text = log();
    editor.kill();
    editor.waitForFinished();
    QVERIFY2(text.contains("Start ended"), qPrintable(text));
    QVERIFY2(text.contains(QString("dirTarsel \"%1\"").arg(QDir(install.simDir()).absolutePath())),
             qPrintable(text));
    QVERIFY2(!text.contains("dirWork not found"), qPrintable(text));
    QCOMPARE(filesAtHome(), QStringList());
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
