// Settings singletons, database directories and database discovery.

#include "boxprompts.h"
#include "ceditglobalvar.h"
#include "cglobalvar.h"
#include "logcapture.h"
#include "loghandler.h"
#include "modalanswerer.h"
#include "sqlmgr.h"
#include "testinstall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

bool setUserVersion(const QString &path, int version)
{
    const QString name = QStringLiteral("setUserVersion");
    bool ok = false;
    {
        // The inner block ends the life of db before removeDatabase runs; Qt warns that a
        // connection is still in use if a QSqlDatabase object for that name survives.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() &&
             QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Replaces whatever the file held. There is no text mode, so NUL bytes and line ends land on disk
// exactly as given. The directory must already exist, since QFile doesn't create it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

// Runs in a child process: opens the installation given in the environment
// with the debug log installed, reporting every box on stdout.
int runStartupChild()
{
    // Installed before anything else, so that the records of opening the databases reach the log
    // that the parent process reads afterwards.
    qInstallMessageHandler(tarselMessageHandler);
    ModalAnswerer answerer;
    // A wrong version should raise one box, but ten handlers are registered: a surplus box then
    // prints its own BOX line, and the parent's comparison of the whole output fails.
    for (int i = 0; i < 10; ++i) {
        answerer.answer([](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return;
            const QByteArray report =
                ("BOX|" + box->windowTitle() + "|" + box->text() + "|\n").toUtf8();
            // The flush matters because the process is expected to end in qFatal, which aborts
            // without writing out stdio buffers. With stdout connected to a pipe, the report would
            // otherwise be lost.
            fwrite(report.constData(), 1, size_t(report.size()), stdout);
            fflush(stdout);
            // The click lets the modal box return, so that startup goes on to its end. The box
            // must have an Ok button.
            box->button(QMessageBox::Ok)->click();
        });
    }
    CGlobalVar gv;
    gv.dirTarsel.setPath(qEnvironmentVariable("TARSEL_SIMDIR"));
    if (!gv.init(answerer.prompts())) {
        // What main does for the window: the box, then the end with its record.
        const CGlobalVar::VersionError &e = gv.versionError;
        // reportVersionError is evaluated as an argument, so the box is shown and answered first;
        // only then does qFatal pass the returned text to the message handler and abort.
        qFatal("%s", qPrintable(SqlMgr::reportVersionError(answerer.prompts(), e.file, e.expected,
                                                           e.found)));
    }
    // Reached only if init accepted the databases. The parent looks for this word to tell a
    // startup that went on from one that was stopped.
    printf("SURVIVED\n");
    return 0;
}

} // namespace

// Tests how settings are kept between runs, how database directories are worked out, and which
// files in them become connections. The slots work in temporary directories, and cleanup() undoes
// the process-wide state they share: the editor singleton, the current directory and Qt's
// connection registry. Each _data slot feeds its rows to the slot of the same name. The
// wrong-version test can't run in this process because it ends in an abort, so it starts this
// executable again and judges the child by its output and log.
class TstSettings : public QObject
{
    Q_OBJECT

private:
    // Taken once, before a test changes the current directory, so that cleanup() has a lasting
    // directory to return to.
    QString m_startDir;

private slots:
    void initTestCase() { m_startDir = QDir::currentPath(); }
    // Runs after each test row, failed ones included. The singleton goes first because deleting it
    // saves its settings, by default to editor.ini in the current directory; restoring the start
    // directory earlier could leave that file there. Connections are closed because their names
    // are global and would show up in the next discovery row.
    void cleanup()
    {
        CEditGlobalVar::deleteInstance();
        QDir::setCurrent(m_startDir);
        TestInstall::closeAllConnections();
    }

    void singletonAndEditorIni()
    {
        QTemporaryDir cwd;
        QVERIFY(QDir::setCurrent(cwd.path()));
        LogCapture log;

        // First run: nothing saved, the work directory is empty.
        CEditGlobalVar *gv = CEditGlobalVar::getInstance();
        QVERIFY(gv->dirWork.path().isEmpty());
        QCOMPARE(CEditGlobalVar::getInstance(), gv);
        // The list is exact: one record from the call that created the object and one from the
        // repeated call above. Another getInstance() before this line would break it.
        QCOMPARE(log.messages(), (QStringList{"Creating singleton", "Singleton already created"}));

        gv->dirWork.setPath("/data/exchange files");
        // Deleting the instance is what saves the directory, so the file can be read back only
        // after this call.
        CEditGlobalVar::deleteInstance();
        QCOMPARE(QSettings("editor.ini", QSettings::IniFormat).value("dir/dirWork").toString(),
                 QString("/data/exchange files"));

        // Second run: restored.
        gv = CEditGlobalVar::getInstance();
        QCOMPARE(gv->dirWork.path(), QString("/data/exchange files"));
        CEditGlobalVar::deleteInstance();
        CEditGlobalVar::deleteInstance(); // no instance: nothing happens
    }

    void garbageEditorIni()
    {
        QTemporaryDir cwd;
        QVERIFY(QDir::setCurrent(cwd.path()));
        // The length is given because the data starts with a NUL, where a plain C string would
        // end. The 14 covers the 13 written bytes and the literal's closing NUL; repeated 30
        // times, that makes 420 bytes.
        writeFile("editor.ini", QByteArray("\x00\xff[[=\n]]]\x01=\x02\n", 14).repeated(30));
        CEditGlobalVar *gv = CEditGlobalVar::getInstance();
        QVERIFY(gv->dirWork.path().isEmpty());
        gv->dirWork.setPath("/w");
        CEditGlobalVar::deleteInstance();
        // Saving over the garbage must leave a file that parses again, not merely one that could
        // be ignored on reading.
        QCOMPARE(QSettings("editor.ini", QSettings::IniFormat).value("dir/dirWork").toString(),
                 QString("/w"));
    }

    // The singleton reads and writes the settings file it was given (the
    // window's, from main), not the current directory's; another object of
    // the same file reads what it kept.
    void singletonKeepsItsSettingsFile()
    {
        QTemporaryDir cwd;
        QVERIFY(QDir::setCurrent(cwd.path()));
        // The per-user directory doesn't exist yet, so it has to be created on the way to the
        // saved file.
        const EditorSettings settings(cwd.filePath("per-user/editor.ini"));
        CEditGlobalVar *gv = CEditGlobalVar::getInstance(settings);
        QVERIFY(gv->dirWork.path().isEmpty());
        QVERIFY(!gv->hasWindowPos);
        gv->dirWork.setPath("/w");
        // The blanks are deliberate: " IT " must come back as "IT" below.
        gv->lastCountry = " IT ";
        // A negative coordinate is a valid position and must survive the round trip, so "no
        // position" is told by hasWindowPos and not by the value.
        gv->windowPos = QPoint(5, -6);
        gv->hasWindowPos = true;
        gv->tabSizes[1] = QSize(300, 200);
        CEditGlobalVar::deleteInstance();
        // The current directory is a fresh temporary one, so an editor.ini here could only come
        // from the singleton ignoring the file it was given.
        QVERIFY(!QFile::exists("editor.ini"));

        const EditorSettings reader(settings.settingsFile());
        QCOMPARE(reader.workDirectory(), QString("/w"));
        QCOMPARE(reader.lastCountry(), QString("IT"));
        QCOMPARE(reader.windowPosition(), std::optional<QPoint>(QPoint(5, -6)));
        QCOMPARE(reader.tabSize(1), QSize(300, 200));
        // Tab 0 was never given a size, and TabCount lies one past the last index; both must read
        // as an invalid size.
        QVERIFY(!reader.tabSize(0).isValid());
        QVERIFY(!reader.tabSize(EditorSettings::TabCount).isValid());
        // Under the documented keys, as a user reads the file.
        const QSettings raw(settings.settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.value("window/tab1").toSize(), QSize(300, 200));
        QFile text(settings.settingsFile());
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray content = text.readAll();
        // QSettings writes the part before the slash as a section, so window/tab1 appears as a
        // line tab1= under [window]. It escapes special characters in keys with a percent sign,
        // and finding none shows that the keys stay readable.
        QVERIFY2(content.contains("\ntab1=") && !content.contains('%'), content.constData());
    }

    // Values written by hand, or by another version, that make no sense
    // read as the defaults.
    void settingsFallBackToDefaults_data()
    {
        // A null string means that the key isn't written at all, which differs from writing an
        // empty value.
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("expectedKeep");
        QTest::addColumn<int>("expectedArea");
        QTest::newRow("missing") << QString() << QString() << 10 << int(Qt::RightDockWidgetArea);
        QTest::newRow("set") << "3" << "1" << 3 << int(Qt::LeftDockWidgetArea);
        QTest::newRow("zero, no side") << "0" << "0" << 10 << int(Qt::RightDockWidgetArea);
        // Left is 1 and right is 2 in Qt::DockWidgetArea, so 3 combines two sides and names no
        // single place for a dock. It has to fall back to the right, as 0 does.
        QTest::newRow("negative, two sides") << "-2" << "3" << 10 << int(Qt::RightDockWidgetArea);
        QTest::newRow("words") << "many" << "top" << 10 << int(Qt::RightDockWidgetArea);
    }
    void settingsFallBackToDefaults()
    {
        QFETCH(QString, keep);
        QFETCH(QString, area);
        QFETCH(int, expectedKeep);
        QFETCH(int, expectedArea);
        QTemporaryDir dir;
        const QString file = dir.filePath("editor.ini");
        {
            // The block destroys the QSettings, which writes its changes to disk before
            // EditorSettings opens the file.
            QSettings ini(file, QSettings::IniFormat);
            if (!keep.isNull())
                ini.setValue("backup/keep", keep);
            if (!area.isNull())
                ini.setValue("mapDock/area", area);
        }
        const EditorSettings settings(file);
        QCOMPARE(settings.backupKeepCount(), expectedKeep);
        QCOMPARE(int(settings.mapDock().area), expectedArea);
        // No row writes these keys, so their defaults must hold whatever the other values are.
        QVERIFY(settings.previewEnabled());
        QVERIFY(settings.mapDock().visible);
        QVERIFY(!settings.windowPosition().has_value());
    }

    void databaseDirectories_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no WendTarsel.ini
        QTest::addColumn<QString>("gen");    // %1 = simulator directory
        QTest::addColumn<QString>("rte");
        QTest::addColumn<QString>("osm");
        QTest::newRow("no ini") << QByteArray() << "%1/../../SQL"
                                << "%1/../../SQL"
                                << "%1/../../SQL";
        // A key in the file moves only its own directory; the codes it doesn't mention keep the
        // default two levels above the simulator.
        QTest::newRow("relative") << QByteArray("[SQL]\nGENDB=SQL\n") << "%1/SQL"
                                  << "%1/../../SQL"
                                  << "%1/../../SQL";
        QTest::newRow("dot slash") << QByteArray("[SQL]\nGENDB=./SQL/\n") << "%1/SQL"
                                   << "%1/../../SQL"
                                   << "%1/../../SQL";
        // A relative value is cleaned before it is joined: Routes/../SQL2//x/ becomes SQL2/x under
        // the simulator directory.
        QTest::newRow("cleaned") << QByteArray("[SQL]\nRTEDB=Routes/../SQL2//x/\n")
                                 << "%1/../../SQL"
                                 << "%1/SQL2/x"
                                 << "%1/../../SQL";
        // An absolute value replaces the simulator path and isn't cleaned: /data/./SQL/ loses its
        // last slash but keeps the dot.
        QTest::newRow("absolute") << QByteArray("[SQL]\nGENDB=/data/./SQL/\nOSMDB=/osm\n")
                                  << "/data/./SQL"
                                  << "%1/../../SQL"
                                  << "/osm";
    }
    void databaseDirectories()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, gen);
        QFETCH(QString, rte);
        QFETCH(QString, osm);

        QTemporaryDir tmp;
        // The simulator directory itself is joined as it is, not cleaned.
        const QString sim = tmp.path() + "/./Sim";
        QVERIFY(QDir().mkpath(sim + "/system"));
        if (!ini.isEmpty())
            writeFile(sim + "/system/WendTarsel.ini", ini);

        CGlobalVar gv;
        gv.dirTarsel.setPath(sim);
        LogCapture log;
        gv.initDBPath();
        // replace() changes a string in place, hence the copy. For a simulator at /tmp/a/./Sim,
        // "%1/SQL2/x" becomes /tmp/a/./Sim/SQL2/x, with the dot still there.
        QCOMPARE(gv.GENDB.path(), QString(gen).replace("%1", sim));
        QCOMPARE(gv.RTEDB.path(), QString(rte).replace("%1", sim));
        QCOMPARE(gv.OSMDB.path(), QString(osm).replace("%1", sim));
        // No row sets these four, so they must stay at the default each time.
        for (const QDir *d : {&gv.M3DDB, &gv.OBJDB, &gv.TXYDB, &gv.WPTDB})
            QCOMPARE(d->path(), sim + "/../../SQL");

        QStringList expectedLog{"WendTarsel.ini settings"};
        // Keys and directories run in parallel, in the order in which initDBPath logs them; a new
        // directory needs an entry at the same place in both lists.
        const QStringList keys{"GENDB", "M3DDB", "OBJDB", "TXYDB", "WPTDB", "RTEDB", "OSMDB"};
        const QList<const QDir *> dirs{&gv.GENDB, &gv.M3DDB, &gv.OBJDB, &gv.TXYDB,
                                       &gv.WPTDB, &gv.RTEDB, &gv.OSMDB};
        for (int i = 0; i < keys.size(); ++i)
            expectedLog << QStringLiteral("%1 \"%2\"").arg(keys[i], dirs[i]->path());
        QCOMPARE(log.messages(), expectedLog);
    }

    // A Windows-style simulator path on its own, with no file to read.
    void defaultDirectoriesKeepSimulatorPath()
    {
        CGlobalVar gv;
        // Without drive letters this counts as a relative path. It must still be joined as
        // written, neither made absolute nor cleaned.
        gv.dirTarsel.setPath("C:/Sim");
        gv.initDBPath();
        QCOMPARE(gv.GENDB.path(), QString("C:/Sim/../../SQL"));
        QCOMPARE(gv.OSMDB.path(), QString("C:/Sim/../../SQL"));
    }

    void discovery_data()
    {
        // Files written into the GEN directory ("name" an SQLite file of
        // user version 0, "name!" a file that is not a database) and the
        // route directory, the expected connection names and the
        // connections that must be registered and open afterwards.
        QTest::addColumn<QStringList>("genFiles");
        QTest::addColumn<QStringList>("routeFiles");
        QTest::addColumn<QString>("connGEN");
        QTest::addColumn<QString>("connRTE");
        QTest::addColumn<QStringList>("opened");

        // Both files are accepted and both connections stay open; connGEN just ends up with the
        // later name.
        QTest::newRow("last one wins")
            << QStringList{"GEN.db", "GEN_2.db"} << QStringList() << "GEN_2.db"
            << "" << QStringList{"GEN.db", "GEN_2.db"};
        QTest::newRow("lower case name") << QStringList{"gen.db"} << QStringList() << "gen.db"
                                         << "" << QStringList{"gen.db"};
        // The suffix must be lower case, although the row above shows that the prefix may be in
        // either case.
        QTest::newRow("upper case suffix") << QStringList{"GEN.DB"} << QStringList() << ""
                                           << "" << QStringList();
        QTest::newRow("prefix inside the name") << QStringList{"MYGEN.db"} << QStringList() << ""
                                                << "" << QStringList();
        QTest::newRow("two dots") << QStringList{"GEN.old.db"} << QStringList() << "GEN.old.db"
                                  << "" << QStringList{"GEN.old.db"};
        QTest::newRow("other suffix")
            << QStringList{"GEN.db.bak", "GEN.sqlite"} << QStringList() << ""
            << "" << QStringList();
        // GEN_x.db comes after GEN.db but can't be read as a database, so connGEN must keep the
        // earlier name.
        QTest::newRow("unreadable later file")
            << QStringList{"GEN.db", "GEN_x.db!"} << QStringList() << "GEN.db"
            << "" << QStringList{"GEN.db"};
        // Route files are recognised by ROUTE, not by the code RTE that names the directory and
        // the connection.
        QTest::newRow("route prefix") << QStringList() << QStringList{"ROUTE.db", "RTE.db"} << ""
                                      << "ROUTE.db" << QStringList{"ROUTE.db"};
        // Each code looks only in its own directory and for its own prefix, so ROUTE.db beside
        // GEN.db and GEN_1.db in the route directory are both passed over.
        QTest::newRow("codes keep their own files")
            << QStringList{"GEN.db", "WPT.db", "ROUTE.db"} << QStringList{"GEN_1.db", "ROUTE_2.db"}
            << "GEN.db"
            << "ROUTE_2.db" << QStringList{"GEN.db", "ROUTE_2.db"};
    }
    void discovery()
    {
        QFETCH(QStringList, genFiles);
        QFETCH(QStringList, routeFiles);
        QFETCH(QString, connGEN);
        QFETCH(QString, connRTE);
        QFETCH(QStringList, opened);

        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.path() + "/gen") && QDir().mkpath(tmp.path() + "/route"));
        auto write = [](const QString &dir, const QStringList &files) {
            for (QString f : files) {
                if (f.endsWith('!')) {
                    f.chop(1);
                    // This gives 1200 bytes of text. An empty file wouldn't do, as SQLite opens
                    // one as a new, empty database.
                    writeFile(dir + "/" + f, QByteArray("not a database\n").repeated(80));
                } else {
                    QVERIFY(TestInstall::writeDatabaseFile(dir + "/" + f, 0));
                }
            }
        };
        write(tmp.path() + "/gen", genFiles);
        write(tmp.path() + "/route", routeFiles);

        CGlobalVar gv;
        // initDBPath isn't called here, so the directories are set by hand. These four point to a
        // place that doesn't exist, which must leave their connection names empty without raising
        // a box.
        for (QDir *d : {&gv.M3DDB, &gv.OBJDB, &gv.TXYDB, &gv.WPTDB})
            d->setPath(tmp.path() + "/missing");
        gv.GENDB.setPath(tmp.path() + "/gen");
        gv.RTEDB.setPath(tmp.path() + "/route");
        ModalAnswerer answerer;

        QVERIFY(gv.initDB());
        QCOMPARE(gv.connGEN, connGEN);
        QCOMPARE(gv.connRTE, connRTE);
        for (const QString *c : {&gv.connM3D, &gv.connOBJ, &gv.connTXY, &gv.connWPT, &gv.connOSM})
            QVERIFY(c->isEmpty());
        QVERIFY(answerer.seen().isEmpty());

        // The false keeps database() from opening the connection itself; otherwise the check would
        // see its own effect instead of what initDB left behind.
        for (const QString &name : opened)
            QVERIFY2(QSqlDatabase::database(name, false).isOpen(), qPrintable(name));
        // Files that were not accepted are never registered.
        for (const QString &name : QSqlDatabase::connectionNames())
            if (!name.endsWith("x.db"))
                QVERIFY2(opened.contains(name), qPrintable(name));
    }

    void initOnDemoInstallation()
    {
        TestInstall install;
        QVERIFY2(install.isValid(), qPrintable(install.error()));
        ModalAnswerer answerer;
        // settings() returns the object with its databases already found, which is why the
        // answerer is created first: a box raised on the way would be seen.
        CGlobalVar *gv = install.settings();
        QCOMPARE(gv->GENDB.path(), install.sqlDir());
        QCOMPARE(gv->connGEN, QString("GEN.db"));
        QCOMPARE(gv->connM3D, QString("M3D.db"));
        QCOMPARE(gv->connOBJ, QString("OBJ.db"));
        QCOMPARE(gv->connTXY, QString("TXY.db"));
        QCOMPARE(gv->connWPT, QString("WPT.db"));
        QCOMPARE(gv->connRTE, QString("ROUTE.db"));
        QVERIFY(gv->connOSM.isEmpty());
        QVERIFY(QSqlDatabase::database(gv->connGEN).isOpen());
        // The latitude tables are built once the databases are open.
        QCOMPARE(gv->latBand[1], 1.40625);
        // Half of the value above: 1.40625 / 2 = 0.703125.
        QCOMPARE(gv->latHalfBand[1], 0.703125);
        QVERIFY(answerer.seen().isEmpty());
    }

    // A database of the wrong version stops the program: the version box,
    // then a fatal record as the last line of the log, and the codes after
    // it are never looked at. Box and record name the database.
    void wrongVersionEndsTheProgram_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("later");
        // M3D.db counts as opened because its version can only be read through an open connection.
        // GEN comes before it and passes; the remaining codes must not be reached.
        QTest::newRow("M3D") << "M3D" << 2 << 3 << QStringList{"GEN.db", "M3D.db"}
                             << QStringList{"OBJ.db", "TXY.db", "WPT.db", "ROUTE.db"};
        QTest::newRow("GEN") << "GEN" << 5 << 0 << QStringList{"GEN.db"}
                             << QStringList{"M3D.db", "OBJ.db", "TXY.db", "WPT.db", "ROUTE.db"};
    }
    void wrongVersionEndsTheProgram()
    {
        QFETCH(QString, code);
        QFETCH(int, found);
        QFETCH(int, expected);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, later);
        TestInstall install;
        QVERIFY2(install.isValid(), qPrintable(install.error()));
        // The version has to be changed before the child starts, since the child opens these same
        // files.
        QVERIFY(setUserVersion(install.dbFile(code), found));
        QTemporaryDir logDir;

        // qFatal would take the test program down with it, so the startup runs in a separate
        // process.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // main() checks this variable and runs the startup instead of the tests.
        env.insert("TARSEL_TEST_CHILD", "startup");
        env.insert("TARSEL_SIMDIR", install.simDir());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Only read by builds with AddressSanitizer, where it switches off the leak check for the
        // child.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        child.setProcessEnvironment(env);
        // The child creates editor_debug.log in its current directory, so each row gets a log of
        // its own.
        child.setWorkingDirectory(logDir.path());
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        // The limit also catches a child that hangs in a box nobody answers.
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());

        // An abort ends the process by a crash in QProcess terms; a plain return or exit, whatever
        // its code, would be a normal exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(!out.contains("SURVIVED"), qPrintable(out));
        // Each arg() fills the lowest number left, so expected, found and code go to %1, %2 and
        // %3, although %3 stands first in the text. The M3D row reads "M3D : La version attendue
        // est 3", then "est 2" for the one found.
        QCOMPARE(out, QString::fromUtf8("BOX|Erreur de version de base de données|%3 : La version "
                                        "attendue est %1.\nLa version trouvée est %2.\nLe "
                                        "programme va s'arrêter.|\n")
                          .arg(expected)
                          .arg(found)
                          .arg(code));

        QFile logFile(logDir.filePath("editor_debug.log"));
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QString log = QString::fromLocal8Bit(logFile.readAll());
        QVERIFY(log.endsWith("\n"));
        // Trimming removes the final line break; without that, the last element would be an empty
        // string and not the fatal record.
        const QStringList lines = log.trimmed().split('\n');
        // Start and end are checked separately because the source location in the brackets between
        // them isn't fixed.
        QVERIFY(lines.last().startsWith("[fatal   ] ("));
        QVERIFY2(lines.last().endsWith(") - CGlobalVar::initDB " + code + " : erreur de version"),
                 qPrintable(lines.last()));
        for (const QString &name : opened)
            QVERIFY2(log.contains("/" + name + "\" is open"), qPrintable(name));
        // The bare name is searched for, so a later database may not be mentioned in any way, not
        // just not opened.
        for (const QString &name : later)
            QVERIFY2(!log.contains(name), qPrintable(name));
    }
};

int main(int argc, char *argv[])
{
    // Created before the branch because the child shows message boxes, which need a QApplication
    // as the tests do.
    QApplication app(argc, argv);
    if (qEnvironmentVariable("TARSEL_TEST_CHILD") == QLatin1String("startup"))
        return runStartupChild();
    TstSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
