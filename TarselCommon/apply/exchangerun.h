#ifndef EXCHANGERUN_H
#define EXCHANGERUN_H

// The run that applies a list of exchange lines to the databases: the one
// loop behind the import of an exchange file and the execution of the export
// list.
//
// A policy says what differs between the callers (stop or skip at an unusable
// line, which database codes may be written, the second pass over WPT lines,
// OSM identifier lists). Everything the run asks or tells goes through one
// observer: the editor answers with message boxes, tests with a recorder.
//
// The run reaches the databases through a map database code -> connection
// name, so it can run on any thread that opened its own connections. Lines
// are applied by the exchange applier (exchangeapplier.h): what is on disk at
// any moment, a cancelled or stopped run included, is a prefix of the lines.

#include "exchangeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QSqlQuery;

struct ExchangeRunPolicy
{
    // A line naming an unknown database or table ends the run (an exchange
    // file); otherwise it is skipped like any line that cannot be applied.
    bool stopAtUnusableLine = true;
    // Database codes the run may write; empty: every table-bearing code.
    QStringList allowedCodes;
    // A whole-table delete the user does not confirm ends the run; otherwise
    // the line is skipped, and the answer holds for the other whole-table
    // deletes of that table in the run.
    bool stopWhenTableDeleteRefused = true;
    // The lines holding this text (the waypoint table's code in an export
    // list) are applied a second time after the list; empty: no second pass.
    QString secondPassMarker;
    // An "OSM" line followed by a database name starts an identifier list
    // (the rest of the lines), the database being a file of osmDirectory.
    // Otherwise "OSM" is an unknown database code.
    bool osmLists = false;
    QDir osmDirectory;
    // Lines per transaction before it may commit (see ExchangeApplier: a
    // group grows while syncs would cost more than a twentieth of a run).
    int batchSize = 2000;

    // The importer's policy for an exchange file (OSM lists in osmDirectory).
    static ExchangeRunPolicy exchangeFile(const QDir &osmDirectory);
    // The export list's: skips unusable lines, writes GEN and WPT only, a
    // second pass over the WPT lines.
    static ExchangeRunPolicy exportList();
};

// A line that did not apply.
struct ExchangeLineProblem
{
    enum Kind
    {
        UnknownDatabase,
        UnknownTable,
        Malformed,          // fewer fields than the line needs
        UnknownOperation,   // the operation is neither "+" nor "-"
        NotUtf8,            // the line was not UTF-8 (it holds U+FFFD)
        NotAllowed,         // a database code this run does not write
        NotOpen,            // the line's database has no open connection
        TableDeleteRefused, // the user did not confirm a whole-table delete (not applied)
        OsmNameRefused,     // the OSM database is not a file of its directory
        Refused,            // refused before any SQL ran (unknown key column)
        Failed              // the statement (or the commit holding it) failed
    };
    Kind kind = UnknownDatabase;
    int lineNumber = 0;
    QString reason;  // what went wrong, without the line number
    QString message; // "Ligne N : reason" (Exchange::lineMessage) ready for a list of problems
    QString table;   // "DB.TABLE" as the line names it
};

// Every line handed to a run ends in exactly one of the counts of `total`:
// applied + rejected + failed + notApplied == lineCount.
struct ExchangeRunSummary
{
    struct Counts
    {
        int applied = 0;    // lines written
        int rejected = 0;   // lines refused before any SQL ran
        int failed = 0;     // lines whose statement failed
        int notApplied = 0; // declined whole-table deletes, and (in `total` only)
                            // the lines after a stop or a cancel
        int sum() const { return applied + rejected + failed + notApplied; }
    };
    Counts total;
    QMap<QString, Counts> perTable; // "WPT.WPT" -> counts
    int lineCount = 0;              // lines handed to the run

    bool vetoed = false;    // aboutToWrite said no: nothing ran
    bool cancelled = false; // the observer asked to stop: the lines before stay applied
    bool stopped = false;   // stopped at an unusable line (stopProblem)
    ExchangeLineProblem stopProblem;
    int declined = 0;             // whole-table deletes the user did not confirm
    int appliedBeforeStop = 0;    // lines applied before the stop or the cancel
    int lastLineHandled = 0;      // the line number the run got to
    qint64 elapsedMs = 0;
    QString osmConnection;        // the OSM database the run opened, if any
    QList<ExchangeLineProblem> problems; // every line that did not apply, once each

    // What the lines that ran did to a table, for whoever keeps its rows in
    // memory and would rather read again only the rows that changed.
    struct TableChanges
    {
        // The primary-key values (ExchangeTable::key, in order) of the rows
        // its replace lines wrote.
        QSet<QStringList> replaced;
        bool keyedDeletes = false; // rows were deleted by a key column
        // A whole-table delete ran, or more rows were written than are worth
        // listing (or without a key): the table is to be read whole.
        bool whole = false;
    };
    QHash<QString, TableChanges> changes; // "DB.TABLE" -> what changed in it

    bool reachedEnd() const { return !vetoed && !cancelled && !stopped; }
};

class ExchangeRunObserver
{
public:
    virtual ~ExchangeRunObserver();

    // Before the first statement: the codes the run may write, each with its
    // connection name (an OSM list shows as "OSM"). false: nothing runs.
    virtual bool aboutToWrite(const QHash<QString, QString> &targets);
    // A whole-table delete is about to run; the lines before it are committed.
    // true lets it run.
    virtual bool confirmTableDelete(const QString &dbCode, const QString &table);
    // A line was refused without touching anything (problem.kind is not
    // Failed). A line that ends the run comes here too, then to finished().
    virtual void lineRejected(const ExchangeLineProblem &problem);
    // A statement failed; the lines before it are committed. `query` holds the
    // statement and its error, or is nullptr for further lines lost in the
    // same failed commit.
    virtual void statementFailed(const ExchangeLineProblem &problem, QSqlQuery *query);
    // The OSM database `name` of an identifier list could not be opened (its
    // identifiers then fail one by one).
    virtual void databaseNotOpened(const QString &name);
    // Lines done of total, at every line boundary.
    virtual void progress(int done, int total);
    // Polled at every line boundary: true ends the run there.
    virtual bool cancelRequested();
    // The end, everything committed.
    virtual void finished(const ExchangeRunSummary &summary);
};

class ExchangeRun
{
    Q_DECLARE_TR_FUNCTIONS(ExchangeRun)
public:
    // connections: database code -> connection name (an empty name: the
    // database is not open).
    ExchangeRun(const QHash<QString, QString> &connections, const ExchangeRunPolicy &policy,
                ExchangeRunObserver &observer);

    // Applies the lines (decoded, as exchangeline.h reads them); the first
    // one is line number firstLine in messages.
    ExchangeRunSummary run(const QStringList &lines, int firstLine = 1);

    // The page cache of a connection while a run writes through it (SQLite's
    // cache_size, negative: KiB): large enough that the pages a group of
    // lines changes stay in memory until its commit writes them, once.
    static const int writeCacheSize = -65536;

    // Why a classified line cannot be applied under this policy and with
    // these connections (the words the run reports), or an empty reason with
    // kind left as is when it can. Whole-table deletes, key columns and
    // statements are only known when the line runs.
    static ExchangeLineProblem check(const Exchange::Line &line, int lineNumber,
                                     const ExchangeRunPolicy &policy,
                                     const QHash<QString, QString> &connections);

    // "The run stopped at line N..." for a summary that stopped or was
    // cancelled; empty otherwise.
    static QString stopSentence(const ExchangeRunSummary &summary);

    // "12 appliquées, 1 rejetée, 0 en échec, 3 non appliquées", numbers in
    // `locale`: the counts as every front end shows them.
    static QString countsText(const ExchangeRunSummary::Counts &counts,
                              const QLocale &locale = QLocale());
    // The counts of a run, one line for the total and one per table, then the
    // time taken; after a declined whole-table delete, a cancel or a stop,
    // which lines were not applied.
    static QString summaryText(const ExchangeRunSummary &summary,
                               const QLocale &locale = QLocale());

private:
    QHash<QString, QString> m_connections;
    ExchangeRunPolicy m_policy;
    ExchangeRunObserver &m_observer;
};

#endif // EXCHANGERUN_H
