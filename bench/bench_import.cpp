// Exchange file import from the command line ("--apply", backup and debug
// log included), beside two plain QtSql loops over the same file, in the same
// process:
//  - reference: the unchanged design: every line in its own autocommit
//    statement, prepared again per line (synchronous = OFF, journal_mode =
//    MEMORY), and a log record written by opening, appending to and closing
//    the log file;
//  - limit: one prepared statement reused inside a single transaction that
//    logs nothing, with the page cache an apply writes with.
// The file replaces every waypoint of an installation of that many
// waypoints (a whole-table delete, then one replace line per waypoint), like
// the real 130,540-line waypoint file. A second file alternates between the
// databases (waypoint deletes and replaces, airport blocks and navaids in
// GEN): its time per line is printed beside the waypoint file's.
// The statement records in the log are counted to show that none is
// skipped, and the bytes each command-line apply has written to storage are
// printed (Linux).
//
//   bench_import [waypoints] [mixed lines] [rounds]   (default 130539, 56397, 2)
//
// Each run starts from a fresh demo installation in a temporary directory.

#include "benchsupport.h"
#include "commandline.h"
#include "demoinstall.h"
#include "editorsettings.h"
#include "exchangeline.h"
#include "exchangerun.h"
#include "loghandler.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

QString writeWaypointFile(const QString &path, int n)
{
    QStringList lines{QStringLiteral("WPT;WPT;-;ukey;;")};
    lines.reserve(n + 1);
    for (int i = 0; i < n; ++i)
        lines << benchReplaceLine(QStringLiteral("WPT"), QStringLiteral("WPT"),
                                  QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')), i) +
                     QLatin1Char(';');
    return benchWriteLines(path, lines) ? path : QString();
}

// The log handler of the reference design: the file is opened, appended to
// and closed for every record.
void openAppendCloseHandler(QtMsgType type, const QMessageLogContext &context,
                            const QString &message)
{
    QFile file(debugLogFileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QTextStream out(&file);
        out << formatLogRecord(type, context, message) << '\n';
        out.flush();
        file.close();
    }
}

// The records of applied statements in the log file.
int statementRecords()
{
    QFile f(debugLogFileName());
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("[debug   ] (") &&
            (line.contains(") - \"REPLACE INTO ") || line.contains(") - \"DELETE FROM ")))
            ++n;
    }
    return n;
}

// A fresh demo installation in `dir`, with `waypoints` generated waypoints.
bool freshInstall(const QString &dir, int waypoints)
{
    QDir(dir).removeRecursively();
    QString error;
    DemoInstall::Options options;
    options.waypoints = waypoints;
    if (!DemoInstall::create(dir, options, &error)) {
        std::fprintf(stderr, "demo installation: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The two plain loops. Returns the number of lines applied.
int plainLoop(const QString &dbFile, const QString &exchange, bool limit)
{
    int applied = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        db.setDatabaseName(dbFile);
        if (!db.open())
            return -1;
        {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            pragma.exec(limit ? QStringLiteral("PRAGMA journal_mode = DELETE")
                              : QStringLiteral("PRAGMA journal_mode = MEMORY"));
            if (limit) // the page cache an apply writes with
                pragma.exec(
                    QStringLiteral("PRAGMA cache_size = %1").arg(ExchangeRun::writeCacheSize));
        }
        QFile f(exchange);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        if (limit)
            db.transaction();
        QSqlQuery reused(db);
        const TarselSchema::ExchangeTable *prepared = nullptr;
        while (!f.atEnd()) {
            const QStringList fields = Exchange::splitFields(Exchange::decodeLine(f.readLine()));
            if (fields.size() < 3)
                continue;
            const TarselSchema::ExchangeTable *t =
                TarselSchema::findExchangeTable(fields.at(0), fields.at(1));
            if (!t)
                continue;
            if (fields.at(2) == QLatin1String("-")) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("DELETE FROM %1").arg(t->table));
                continue;
            }
            // The reference prepares a new statement for every line; the limit
            // prepares once and binds again.
            std::unique_ptr<QSqlQuery> fresh;
            if (!limit)
                fresh = std::make_unique<QSqlQuery>(db);
            QSqlQuery &q = limit ? reused : *fresh;
            if (!limit || prepared != t) {
                QStringList marks;
                for (const QString &c : t->columns)
                    marks << QLatin1Char(':') + c;
                const QString sql = QStringLiteral("REPLACE INTO %1 (%2) VALUES (%3)")
                                        .arg(t->table, t->columns.join(QLatin1Char(',')),
                                             marks.join(QLatin1Char(',')));
                q.prepare(sql);
                prepared = t;
            }
            const int last = 2 + t->valueCount();
            if (limit) {
                for (int i = 3; i <= last; ++i)
                    q.bindValue(i - 3, fields.at(i));
            } else {
                for (int i = 3; i <= last; ++i)
                    q.addBindValue(fields.at(i));
            }
            if (q.exec()) {
                if (!limit) // the limit logs nothing
                    qDebug() << q.lastQuery();
                ++applied;
            }
        }
        if (limit) {
            reused.finish(); // a statement not reset keeps COMMIT from ending
            if (!db.commit())
                std::fprintf(stderr, "limit: COMMIT failed: %s\n",
                             qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return applied;
}

int rowCount(const QString &dbFile, const QString &table)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "count");
        db.setDatabaseName(dbFile);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return n;
}

struct Figures
{
    double reference = 0, limit = 0, cli = 0, mixed = 0; // lines per second
    int referenceRecords = 0, cliRecords = 0, mixedRecords = 0; // statement records logged
    qint64 cliBytes = -1, mixedBytes = -1; // written to storage by the command line's apply
};

// The command line's apply of `file` on the installation in `sim`.
double applyFromCommandLine(const QString &sim, const QString &work, const QString &file, int lines,
                            int *records, qint64 *written)
{
    // Journal, backup and log included.
    const qint64 before = procSelf("io", "write_bytes");
    QElapsedTimer timer;
    timer.start();
    const int code = CommandLine::run({QStringLiteral("TarselEditor"), QStringLiteral("--sim"), sim,
                                       QStringLiteral("--work"), work, QStringLiteral("--apply"),
                                       file, QStringLiteral("--yes")},
                                      EditorSettings());
    const double rate = lines / (timer.nsecsElapsed() / 1e9);
    *written = before < 0 ? -1 : procSelf("io", "write_bytes") - before;
    closeDebugLog();
    TestInstall::closeAllConnections();
    *records = statementRecords();
    if (code != 0)
        std::fprintf(stderr, "command line: exit code %d\n", code);
    return rate;
}

Figures measureOnce(const QString &work, int n, const QString &mixed, int mixedLines)
{
    Figures fig;
    const QString exchange = writeWaypointFile(work + QStringLiteral("/WPT.CSV"), n);
    const QString sim = work + QStringLiteral("/sim");
    const QString dbFile = sim + QStringLiteral("/SQL/") + DemoInstall::databaseFileName("WPT");
    const int lines = n + 1;
    QElapsedTimer timer;

    for (int pass = 0; pass < 2; ++pass) {
        const bool limit = pass == 1;
        if (!freshInstall(sim, n))
            return fig;
        closeDebugLog();
        QFile::remove(debugLogFileName());
        qInstallMessageHandler(openAppendCloseHandler);
        timer.start();
        const int applied = plainLoop(dbFile, exchange, limit);
        const double secs = timer.nsecsElapsed() / 1e9;
        (limit ? fig.limit : fig.reference) = lines / secs;
        if (!limit)
            fig.referenceRecords = statementRecords();
        if (applied != n || rowCount(dbFile, "WPT") != n)
            std::fprintf(stderr, "%s: %d lines applied, %d rows\n", limit ? "limit" : "reference",
                         applied, rowCount(dbFile, "WPT"));
    }

    if (!freshInstall(sim, n))
        return fig;
    fig.cli = applyFromCommandLine(sim, work, exchange, lines, &fig.cliRecords, &fig.cliBytes);
    if (rowCount(dbFile, "WPT") != n)
        std::fprintf(stderr, "command line: %d rows\n", rowCount(dbFile, "WPT"));

    if (!freshInstall(sim, n))
        return fig;
    fig.mixed =
        applyFromCommandLine(sim, work, mixed, mixedLines, &fig.mixedRecords, &fig.mixedBytes);
    return fig;
}

// The best of `rounds` rounds for every variant: the machine is shared, and
// the fastest round is the one least disturbed. The records counted are the
// fewest of any round.
Figures measure(const QString &work, int n, const QString &mixed, int mixedLines, int rounds)
{
    Figures best;
    for (int round = 0; round < rounds; ++round) {
        const Figures f = measureOnce(work, n, mixed, mixedLines);
        const bool first = round == 0;
        best.reference = qMax(best.reference, f.reference);
        best.limit = qMax(best.limit, f.limit);
        best.cli = qMax(best.cli, f.cli);
        best.mixed = qMax(best.mixed, f.mixed);
        best.referenceRecords =
            first ? f.referenceRecords : qMin(best.referenceRecords, f.referenceRecords);
        best.cliRecords = first ? f.cliRecords : qMin(best.cliRecords, f.cliRecords);
        best.mixedRecords = first ? f.mixedRecords : qMin(best.mixedRecords, f.mixedRecords);
        best.cliBytes = first ? f.cliBytes : qMin(best.cliBytes, f.cliBytes);
        best.mixedBytes = first ? f.mixedBytes : qMin(best.mixedBytes, f.mixedBytes);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int waypoints = argc > 1 ? QByteArray(argv[1]).toInt() : 130539;
    const int mixedCount = argc > 2 ? QByteArray(argv[2]).toInt() : 56397;
    const int rounds = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 2;

    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QDir::setCurrent(work.path());
    const QStringList mixedLines = benchMixedLines(mixedCount);
    const QString mixed = work.filePath(QStringLiteral("mixed.CSV"));
    benchWriteLines(mixed, mixedLines);
    int mixedStatements = 0;
    for (const QString &line : mixedLines)
        mixedStatements += line.contains(QLatin1String(";-;ukey;;")) ? 0 : 1;

    const Figures f = measure(work.path(), waypoints, mixed, mixedLines.size(), rounds);
    qInstallMessageHandler(nullptr);
    std::printf("WPT file, %d lines (whole-table delete + %d replaces, on %d waypoints)\n",
                waypoints + 1, waypoints, waypoints);
    std::printf("  reference (unchanged design)      %8.0f lines/s  (%d statement records)\n",
                f.reference, f.referenceRecords);
    std::printf("  limit (one transaction, no log)   %8.0f lines/s\n", f.limit);
    std::printf("  command line --apply              %8.0f lines/s  (%d statement records)\n",
                f.cli, f.cliRecords);
    std::printf("  command line / reference  %5.2fx  (goal >= 6)\n", f.cli / f.reference);
    std::printf("  limit / command line      %5.2fx  (goal <= 1.15)\n", f.limit / f.cli);
    std::printf("mixed file, %d lines (WPT and GEN alternating)\n", int(mixedLines.size()));
    std::printf("  command line --apply              %8.0f lines/s  (%d statement records of %d)\n",
                f.mixed, f.mixedRecords, mixedStatements);
    std::printf("  time per line, mixed / WPT file   %5.2fx  (goal <= 1.5)\n", f.cli / f.mixed);
    if (f.cliBytes >= 0 && f.mixedBytes >= 0)
        std::printf("written to disk by the command line (journal, backup and log included): "
                    "WPT file %.1f MB, mixed file %.1f MB\n",
                    f.cliBytes / 1e6, f.mixedBytes / 1e6);
    return 0;
}
