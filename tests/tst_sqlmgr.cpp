// The connection manager: registration, pragmas, open failures, version
// checks and the SQL error box.

#include "logcapture.h"
#include "modalanswerer.h"
#include "sqlmgr.h"
#include "testinstall.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Runs the statement on an already registered connection and hands back the first column of its
// first row. A statement that fails or yields no row gives an invalid QVariant.
QVariant pragma(const QString &connection, const QString &statement)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec(statement) || !q.next())
        return QVariant();
    return q.value(0);
}
} // namespace

// Qt's connection names are shared by the whole process and each test registers GEN.db, so a test
// depends on the cleanup of the one before it. Every test has its own temporary folder and its own
// manager.
class TstSqlMgr : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row. A GEN.db left
    // registered would be found by the next addDB, which would then open nothing.
    void cleanup() { TestInstall::closeAllConnections(); }

    void addDBOpensOnceWithPragmas()
    {
        QTemporaryDir dir;
        QVERIFY(TestInstall::writeDatabaseFile(dir.filePath("GEN.db"), 0));
        SqlMgr mgr;
        LogCapture log;

        mgr.addDB("GEN.db", dir.path());
        // The whole list is compared, so one extra message from addDB also fails the test.
        QCOMPARE(log.messages(),
                 QStringList{QStringLiteral("\"%1/GEN.db\" is open").arg(dir.path())});
        QSqlDatabase db = QSqlDatabase::database("GEN.db");
        QVERIFY(db.isOpen());
        QCOMPARE(db.databaseName(), dir.path() + "/GEN.db");
        // SQLite reports synchronous as a number: 0 is OFF, 2 is FULL.
        QCOMPARE(pragma("GEN.db", "PRAGMA synchronous").toInt(), 0);
        // The rollback journal is kept on disk, not in memory.
        QCOMPARE(pragma("GEN.db", "PRAGMA journal_mode").toString(), QString("delete"));

        // A second call finds the connection: nothing logged, no pragma rerun.
        pragma("GEN.db", "PRAGMA synchronous = FULL");
        log.clear();
        mgr.addDB("GEN.db", dir.path());
        QVERIFY(log.messages().isEmpty());
        QCOMPARE(pragma("GEN.db", "PRAGMA synchronous").toInt(), 2);
        QCOMPARE(QSqlDatabase::connectionNames().count("GEN.db"), 1);
    }

    void addDBOpenFailure()
    {
        QTemporaryDir dir;
        // SQLite creates a missing file but not a missing folder, so it is the absent folder that
        // makes the open fail.
        const QString missing = dir.filePath("nowhere");
        ModalAnswerer answerer;
        SqlMgr mgr(answerer.prompts());
        // The answer has to be ready before addDB, because a modal box holds the call until it is
        // closed.
        answerer.press(QMessageBox::Ok);
        LogCapture log;

        mgr.addDB("GEN.db", missing);
        QCOMPARE(answerer.seen().size(), 1);
        const SeenModal box = answerer.seen().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QString::fromUtf8("Ouverture de la base de données impossible."));
        QCOMPARE(box.text, QString::fromUtf8("Impossible d\"établir la connexion avec GEN.db."));
        QCOMPARE(log.matching("Database not found"),
                 QStringList{QStringLiteral("Database not found \"GEN.db\" \"%1\"").arg(missing)});

        // The failed connection stays registered and closed; asking again
        // neither shows the box nor logs anything.
        QVERIFY(QSqlDatabase::contains("GEN.db"));
        // The false argument matters: by default database() tries to open a closed connection
        // before returning it.
        QVERIFY(!QSqlDatabase::database("GEN.db", false).isOpen());
        log.clear();
        mgr.addDB("GEN.db", missing);
        // The count runs from the start of the test, so 1 means that no second box appeared.
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(log.messages(), QStringList());

        // Its version cannot be read: false, quietly.
        QVERIFY(!mgr.checkDBVersion(QDir(missing), "GEN.db", 0));
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(log.messages(), QStringList());
    }

    void checkDBVersion_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: an SQLite file
        QTest::addColumn<int>("fileVersion");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("result");
        QTest::newRow("version 0 expected 0") << QByteArray() << 0 << 0 << true;
        QTest::newRow("version 4 expected 4") << QByteArray() << 4 << 4 << true;
        // Expected version 0 makes this row strict: a reader that took a failed read for version 0
        // would return true.
        QTest::newRow("not a database")
            << QByteArray("GEN;APT;R;this is no SQLite file\n").repeated(50) << 0 << 0 << false;
    }
    void checkDBVersion()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, fileVersion);
        QFETCH(int, expected);
        QFETCH(bool, result);

        QTemporaryDir dir;
        const QString path = dir.filePath("GEN.db");
        if (content.isEmpty()) {
            QVERIFY(TestInstall::writeDatabaseFile(path, fileVersion));
        } else {
            // The file is closed at the end of this block, so its content is written out before
            // SqlMgr opens it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ModalAnswerer answerer;
        SqlMgr mgr(answerer.prompts());
        QCOMPARE(mgr.checkDBVersion(QDir(dir.path()), "GEN.db", expected), result);
        QVERIFY(answerer.seen().isEmpty());
        // The connection stays registered either way.
        QVERIFY(QSqlDatabase::contains("GEN.db"));
    }

    void sqlErrorBox()
    {
        QTemporaryDir dir;
        QVERIFY(TestInstall::writeDatabaseFile(dir.filePath("GEN.db"), 0));
        SqlMgr mgr;
        mgr.addDB("GEN.db", dir.path());
        QSqlQuery q(QSqlDatabase::database("GEN.db"));
        QVERIFY(!q.exec("SELECT * FROM nosuch"));

        ModalAnswerer answerer;
        answerer.press(QMessageBox::Ok);
        // This manager has opened nothing itself: the box is built from the failed query alone.
        SqlMgr(answerer.prompts()).showSqlError(q);
        QCOMPARE(answerer.seen().size(), 1);
        const SeenModal box = answerer.seen().first();
        QCOMPARE(box.title, QString("SQL Error"));
        QCOMPARE(box.icon, QMessageBox::Information);
        // The message runs straight into "Error detail" without a space; the statement and the
        // driver's text follow, parted by one space.
        QCOMPARE(box.text,
                 "One of the queries failed to execute.Error detail: SELECT * FROM nosuch " +
                     q.lastError().text());
        QVERIFY(q.lastError().text().contains("nosuch"));
    }
};

QTEST_MAIN(TstSqlMgr)
#include "tst_sqlmgr.moc"
