// Comparing two states of the databases beside applying the result, in the
// same process: two demo installations of 200,000 waypoints (plus the demo's
// other tables), the new one with a tenth of its waypoints changed, one in
// fifty deleted, as many added, an airport renamed and one runway changed.
//  - diff: StateDiff::writeFile(old, new) into an exchange file;
//  - apply: that file applied to a copy of old through the exchange run
//    (grouped commits, synchronous OFF and journal in memory, as the
//    editor's connections).
// The ratio diff / apply is printed (the goal: at most 1), with the growth
// of the process's peak memory during the diff.
//
//   bench_diff [waypoints] [rounds]   (default 200000, 3)

#include "benchsupport.h"
#include "demoinstall.h"
#include "exchangerun.h"
#include "exportlist.h"
#include "statediff.h"
#include "tarselschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int waypoints = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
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
    const QString newDir = tmp.filePath("new");
    copyDatabases(oldDir, newDir);
    change(newDir);
    const QString file = tmp.filePath("changes.CSV");

    std::printf("bench_diff: %d waypoints, %d rounds\n", waypoints, rounds);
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
        std::printf("round %d: diff %lld ms (%d lines, peak memory +%lld kB), apply %lld ms "
                    "(%d lines applied), ratio diff/apply %.2f\n",
                    round + 1, diffMs, r.lineCount, peakGrowth, applyMs, applied,
                    applyMs > 0 ? double(diffMs) / double(applyMs) : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
