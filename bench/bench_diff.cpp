// Comparing two states of the databases beside applying the result, in the
// same process: two demo installations of 200,000 waypoints (plus the demo's
// other tables), the new one with a tenth of its waypoints changed, one in
// fifty deleted, as many added, an airport renamed and one runway changed.
//  - diff: StateDiff::writeFile(old, new) into an exchange file;
//  - apply: that file applied to a copy of old through the exchange run
//    (grouped commits, synchronous OFF and journal in memory, as the
//    editor's connections).
//  - sqldiff: where SQLite's own differencing tool "sqldiff" is on the PATH,
//    "sqldiff --primarykey" on each pair of database files, as a reference
//    run beside the comparison.
// The ratios diff / apply (the goal: at most 1) and diff / sqldiff are
// printed, with the growth of the process's peak memory during the diff.
// With "real", the frequencies and runways are keyed as a real installation
// keys them (by airport and key, by airport and sequence), not as the demo.
//
//   bench_diff [waypoints] [rounds] [demo|real]   (default 200000, 3, demo)

#include "benchsupport.h"
#include "demoinstall.h"
#include "exchangerun.h"
#include "exportlist.h"
#include "statediff.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Peak resident memory of the process, in kB (Linux; 0 elsewhere).
qint64 peakKb()
{
    return qMax<qint64>(0, procSelf("status", "VmHWM"));
}

bool copyDatabases(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &code : TarselSchema::databaseCodes()) {
        const QString name = DemoInstall::databaseFileName(code);
        QFile::remove(QDir(to).filePath(name));
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        std::fprintf(stderr, "failed: %s\n", qPrintable(sql));
}

void change(const QString &dir)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-change");
        db.setDatabaseName(QDir(dir).filePath(DemoInstall::databaseFileName("WPT")));
        db.open();
        exec(db, "BEGIN");
        exec(db, "UPDATE WPT SET walt = walt + 100 WHERE rowid % 10 = 3");
        exec(db, "DELETE FROM WPT WHERE rowid % 50 = 7");
        exec(db, "INSERT INTO WPT SELECT tile, iden, ukey || 'N', name, ctry, stat, wloc, wtyp, "
                 "wuse, wlat, wlon, walt, wmag, wbrg, wdis, wnav FROM WPT WHERE rowid % 50 = 11");
        exec(db, "COMMIT");
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-change-gen");
        db.setDatabaseName(QDir(dir).filePath(DemoInstall::databaseFileName("GEN")));
        db.open();
        exec(db, "UPDATE APT SET name = 'ORLY' WHERE ukey = 'LFPO'");
        exec(db, "UPDATE RWY SET rlen = rlen + 1 WHERE rowid = 1");
    }
    QSqlDatabase::removeDatabase("bench-change");
    QSqlDatabase::removeDatabase("bench-change-gen");
}

// Applies an exchange file to the databases of a directory through the run.
qint64 apply(const QString &dir, const QString &file, int *applied)
{
    QHash<QString, QString> connections;
    for (const QString &code : TarselSchema::databaseCodes()) {
        const QString name = QStringLiteral("bench-apply-") + code;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(dir).filePath(DemoInstall::databaseFileName(code)));
        db.open();
        exec(db, "PRAGMA synchronous = OFF");
        exec(db, "PRAGMA journal_mode = MEMORY");
        connections.insert(code, name);
    }
    QElapsedTimer clock;
    clock.start();
    QStringList lines;
    ExportList::loadLines(file, &lines);
    ExchangeRunObserver observer;
    const ExchangeRunSummary s =
        ExchangeRun(connections, ExchangeRunPolicy::exchangeFile(QDir(dir)), observer).run(lines);
    const qint64 ms = clock.elapsed();
    *applied = s.total.applied;
    for (const QString &name : connections)
        QSqlDatabase::removeDatabase(name);
    return ms;
}

// The time "sqldiff --primarykey" takes over every pair of database files,
// or -1 without the tool.
qint64 sqldiffMs(const QString &oldDir, const QString &newDir)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqldiff"));
    if (tool.isEmpty())
        return -1;
    QElapsedTimer clock;
    clock.start();
    for (const QString &code : TarselSchema::databaseCodes()) {
        const QString name = DemoInstall::databaseFileName(code);
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(tool, {QStringLiteral("--primarykey"), QDir(oldDir).filePath(name),
                       QDir(newDir).filePath(name)});
        p.waitForFinished(-1);
    }
    return clock.elapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int waypoints = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const bool realKeys = argc > 3 && QByteArray(argv[3]) == "real";
    QTemporaryDir tmp;
    const QString sim = tmp.filePath("old");
    QString error;
    DemoInstall::Options options;
    options.waypoints = waypoints;
    if (!DemoInstall::create(sim, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString oldDir = QDir(sim).filePath("SQL");
    if (realKeys &&
        (!TestInstall::rekeyTable(QDir(oldDir).filePath("GEN.db"), "COM", "PRIMARY KEY (capt, ckey)") ||
         !TestInstall::rekeyTable(QDir(oldDir).filePath("GEN.db"), "RWY", "PRIMARY KEY (rapt, nseq)")))
        return 1;
    const QString newDir = tmp.filePath("new");
    copyDatabases(oldDir, newDir);
    change(newDir);
    const QString file = tmp.filePath("changes.CSV");

    std::printf("bench_diff: %d waypoints, %d rounds, %s keys\n", waypoints, rounds,
                realKeys ? "real" : "demo");
    for (int round = 0; round < rounds; ++round) {
        const qint64 peakBefore = peakKb();
        QElapsedTimer clock;
        clock.start();
        const StateDiff::Result r = StateDiff::writeFile(StateDiff::fromDirectory(oldDir),
                                                         StateDiff::fromDirectory(newDir), file);
        const qint64 diffMs = clock.elapsed();
        const qint64 peakGrowth = peakKb() - peakBefore;
        if (!r.ok()) {
            std::fprintf(stderr, "diff failed: %s\n", qPrintable(r.error));
            return 1;
        }
        const QString appliedDir = tmp.filePath("applied");
        copyDatabases(oldDir, appliedDir);
        int applied = 0;
        const qint64 applyMs = apply(appliedDir, file, &applied);
        const qint64 referenceMs = sqldiffMs(oldDir, newDir);
        std::printf("round %d: diff %lld ms (%d lines, peak memory +%lld kB), apply %lld ms "
                    "(%d lines applied), ratio diff/apply %.2f; sqldiff %lld ms, ratio "
                    "diff/sqldiff %.2f\n",
                    round + 1, diffMs, r.lineCount, peakGrowth, applyMs, applied,
                    applyMs > 0 ? double(diffMs) / double(applyMs) : 0.0, referenceMs,
                    referenceMs > 0 ? double(diffMs) / double(referenceMs) : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
