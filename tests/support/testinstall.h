#ifndef TESTINSTALL_H
#define TESTINSTALL_H

// A throw-away simulator installation for tests: a temporary directory filled
// by DemoInstall::create (WendTarsel.exe, system/WendTarsel.ini, SQL/*.db),
// and a settings object initialised on it.
//
// Qt's connection registry is process-wide and connections are named after
// their files ("GEN.db"), so two installations in one test program would
// collide: the destructor removes every registered connection. Keep at most
// one TestInstall alive at a time.

#include "cglobalvar.h"
#include "demoinstall.h"

#include <QTemporaryDir>

#include <memory>

class TestInstall
{
public:
    explicit TestInstall(const DemoInstall::Options &options = {});
    ~TestInstall();

    TestInstall(const TestInstall &) = delete;
    TestInstall &operator=(const TestInstall &) = delete;

    // False when the installation could not be written (see error()).
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

    QString simDir() const;  // the simulator directory (holds WendTarsel.exe)
    QString sqlDir() const;  // simDir()/SQL
    QString workDir() const; // simDir()/work, an empty directory
    // Path of a database code's file in sqlDir(), e.g. dbFile("RTE") is .../ROUTE.db.
    QString dbFile(const QString &dbCode) const;
    // A directory two levels below simDir() (created on demand): a process
    // started there finds the simulator at "../../".
    QString startDir() const;

    // A CGlobalVar with dirTarsel = simDir() and dirWork = workDir() on which
    // init() has run; created on the first call and owned by the fixture.
    CGlobalVar *settings();

    // Removes every connection from Qt's registry (closing it first).
    static void closeAllConnections();

    // A replace line of a table: `key` in the column `keyColumn`, "0" in
    // every other column.
    static QString replaceLine(const QString &code, const QString &table, const QString &key,
                               const QString &keyColumn = QStringLiteral("ukey"));
    static QString navLine(const QString &key) { return replaceLine("GEN", "NAV", key); }
    static QString wptLine(const QString &key) { return replaceLine("WPT", "WPT", key); }
    // The number of rows of "TABLE [WHERE ...]" committed in a file, read on
    // a connection of its own; -1 when it cannot be read.
    static int countRows(const QString &path, const QString &tableAndWhere);

    // Rebuilds `table` of the database file at `path` with the same columns,
    // types and rows but another key: `keyClause` is a table constraint
    // ("PRIMARY KEY (capt, ckey)", "UNIQUE (ukey)") or empty for a table
    // without any key. Installations keyed unlike the demo are made so.
    // Rows the new key would make duplicates are dropped.
    static bool rekeyTable(const QString &path, const QString &table, const QString &keyClause);

    // Writes a small SQLite file (one table "t") with the given user version,
    // replacing any existing file. Leaves no connection registered.
    static bool writeDatabaseFile(const QString &path, int userVersion);

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
    std::unique_ptr<CGlobalVar> m_settings;
};

#endif // TESTINSTALL_H
