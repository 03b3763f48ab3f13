// Exchange file import: lines per second of CIODataBase::importDB beside two
// plain QtSql loops over the same file, in the same process:
//  - reference: the design before grouped commits and the kept-open log:
//    every line in its own autocommit statement, prepared again per line
//    (synchronous = OFF, journal_mode = MEMORY), and a log record written by
//    opening, appending to and closing the log file;
//  - limit: one prepared statement reused inside a single transaction.
// The importer runs three times, with the connections' synchronous pragma
// OFF (as the editor opens them; the run itself raises it to NORMAL while it
// writes), NORMAL and FULL set beforehand, to show what protection against a
// power cut costs on its grouped commits.
// All of them read and split the file the same way and log every statement;
// the records in the log file are counted to show that none is skipped.
//
//   bench_import [waypoints] [navaids] [rounds]   (default 200000, 20000, 3)
//
// Each run starts from a fresh demo installation in a temporary directory;
// whole-table delete questions and the end box are answered OK by a timer.

#include "benchsupport.h"
#include "boxprompts.h"
#include "cglobalvar.h"
#include "ciodatabase.h"
#include "demoinstall.h"
#include "eventlooppausemeter.h"
#include "exchangeline.h"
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

QString writeExchangeFile(const QString &path, const QString &code, const QString &table, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(code, table);
    QByteArray out = QStringLiteral("%1;%2;-;ukey;;\n").arg(code, table).toUtf8();
    for (int i = 0; i < n; ++i) {
        QStringList fields{code, table, QStringLiteral("+")};
        const QString key = QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0'));
        for (const QString &column : t->columns) {
            if (column == QLatin1String("ukey"))
                fields << key;
            else if (column == QLatin1String("iden"))
                fields << key.right(5);
            else if (column == QLatin1String("name"))
                fields << QStringLiteral("POINT ") + key;
            else if (column == QLatin1String("ctry"))
                fields << QStringLiteral("FR");
            else if (column.endsWith(QLatin1String("lat")))
                fields << QString::number(160000 + i % 20000 * 1.5, 'g', 10);
            else if (column.endsWith(QLatin1String("lon")))
                fields << QString::number(1290000 - i % 30000 * 2.25, 'g', 10);
            else
                fields << QString::number(i % 97);
        }
        out += fields.join(QLatin1Char(';')).toUtf8() + ";\n";
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
    return path;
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

// A fresh demo installation in `dir`.
bool freshInstall(const QString &dir)
{
    QDir(dir).removeRecursively();
    QString error;
    if (!DemoInstall::create(dir, {}, &error)) {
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

// The synchronous settings tried on the importer's connections.
const char *const synchronousModes[] = {"OFF", "NORMAL", "FULL"};
const int modeCount = 3;

struct Figures
{
    double reference = 0, limit = 0; // lines per second
    double importer[modeCount] = {}; // lines per second, per synchronous mode
    int referenceRecords = 0, importerRecords[modeCount] = {}; // statement records logged
    double importerPauseMs = 0; // longest GUI event-loop pause, synchronous = OFF
};

Figures measureOnce(const QString &work, const QString &code, const QString &table, int n)
{
    Figures fig;
    const QString exchange =
        writeExchangeFile(work + QStringLiteral("/%1.CSV").arg(table), code, table, n);
    const QString sim = work + QStringLiteral("/sim");
    const QString dbFile = sim + QStringLiteral("/SQL/") + DemoInstall::fileName(code);
    const int lines = n + 1;
    QElapsedTimer timer;

    for (int pass = 0; pass < 2; ++pass) {
        const bool limit = pass == 1;
        if (!freshInstall(sim))
            return fig;
        if (limit) {
            startDebugLog();
            qInstallMessageHandler(tarselMessageHandler);
        } else {
            closeDebugLog();
            QFile::remove(debugLogFileName());
            qInstallMessageHandler(openAppendCloseHandler);
        }
        timer.start();
        const int applied = plainLoop(dbFile, exchange, limit);
        const double secs = timer.nsecsElapsed() / 1e9;
        (limit ? fig.limit : fig.reference) = lines / secs;
        if (!limit)
            fig.referenceRecords = statementRecords();
        if (applied != n || rowCount(dbFile, table) != n)
            std::fprintf(stderr, "%s: %d lines applied, %d rows\n", limit ? "limit" : "reference",
                         applied, rowCount(dbFile, table));
    }
    qInstallMessageHandler(tarselMessageHandler);

    for (int mode = 0; mode < modeCount; ++mode) {
        if (!freshInstall(sim))
            return fig;
        startDebugLog();
        {
            CGlobalVar settings;
            settings.dirTarsel.setPath(sim);
            settings.init();
            for (const QString &name : QSqlDatabase::connectionNames()) {
                QSqlQuery pragma(QSqlDatabase::database(name, false));
                pragma.exec(QStringLiteral("PRAGMA synchronous = ") +
                            QLatin1String(synchronousModes[mode]));
            }
            QFile f(exchange);
            f.open(QIODevice::ReadOnly);
            BoxCloser closer;
            CIODataBase io;
            EventLoopPauseMeter pauses;
            pauses.start();
            timer.start();
            const bool ok = io.importDB(f, &settings);
            fig.importer[mode] = lines / (timer.nsecsElapsed() / 1e9);
            pauses.stop();
            if (mode == 0)
                fig.importerPauseMs = pauses.longestPauseMs();
            if (!ok)
                std::fprintf(stderr, "importer: %s\n", qPrintable(io.errors().join('\n')));
        }
        TestInstall::closeAllConnections();
        fig.importerRecords[mode] = statementRecords();
        if (rowCount(dbFile, table) != n)
            std::fprintf(stderr, "importer: %d rows\n", rowCount(dbFile, table));
    }
    return fig;
}

// The best of `rounds` rounds for every variant: the machine is shared, and
// the fastest round is the one least disturbed. The records counted are the
// fewest of any round.
Figures measure(const QString &work, const QString &code, const QString &table, int n, int rounds)
{
    Figures best;
    for (int round = 0; round < rounds; ++round) {
        const Figures f = measureOnce(work, code, table, n);
        const bool first = round == 0;
        best.reference = qMax(best.reference, f.reference);
        best.limit = qMax(best.limit, f.limit);
        best.referenceRecords =
            first ? f.referenceRecords : qMin(best.referenceRecords, f.referenceRecords);
        for (int mode = 0; mode < modeCount; ++mode) {
            best.importer[mode] = qMax(best.importer[mode], f.importer[mode]);
            if (mode == 0 && best.importer[0] == f.importer[0])
                best.importerPauseMs = f.importerPauseMs;
            best.importerRecords[mode] =
                first ? f.importerRecords[mode]
                      : qMin(best.importerRecords[mode], f.importerRecords[mode]);
        }
    }
    return best;
}

void print(const char *what, int n, const Figures &f)
{
    std::printf("%-4s %7d lines  reference %8.0f lines/s (%d statement records)  limit %8.0f "
                "lines/s\n",
                what, n, f.reference, f.referenceRecords, f.limit);
    std::printf("     importer %8.0f lines/s (%d statement records)  importer/reference %.2fx "
                "(goal >= 6)  limit/importer %.2fx (goal <= 1.3)\n",
                f.importer[0], f.importerRecords[0], f.importer[0] / f.reference,
                f.limit / f.importer[0]);
    std::printf("     importer on the GUI thread: longest event-loop pause %.0f ms (goal for the "
                "background run: <= 50 ms)\n",
                f.importerPauseMs);
    for (int mode = 1; mode < modeCount; ++mode)
        std::printf("     importer, synchronous = %-6s %8.0f lines/s (%d records)  time %+.1f %% "
                    "against the editor's run\n",
                    synchronousModes[mode], f.importer[mode], f.importerRecords[mode],
                    (f.importer[0] / f.importer[mode] - 1) * 100);
}

} // namespace

int main(int argc, char **argv)
{
    // Message boxes are answered by a timer; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The importer's questions and boxes are the editor's message boxes,
    // answered by the BoxCloser.
    BoxPrompts::install();
    const int waypoints = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const int navaids = argc > 2 ? QByteArray(argv[2]).toInt() : 20000;
    const int rounds = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 3;

    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QDir::setCurrent(work.path());

    const Figures wpt =
        measure(work.path(), QStringLiteral("WPT"), QStringLiteral("WPT"), waypoints, rounds);
    const Figures nav =
        measure(work.path(), QStringLiteral("GEN"), QStringLiteral("NAV"), navaids, rounds);
    print("WPT", waypoints, wpt);
    print("NAV", navaids, nav);
    return 0;
}
