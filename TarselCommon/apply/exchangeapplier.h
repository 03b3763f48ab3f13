#ifndef EXCHANGEAPPLIER_H
#define EXCHANGEAPPLIER_H

// Applies classified exchange lines (exchangeline.h) to the databases.
//
// One applier serves one run over a list of lines (one exchange file, or the
// export list of the main window). It keeps, per connection, one prepared
// REPLACE statement per table (the catalogue's columns, quoted, bound by
// position, blob columns bound as bytes) and one prepared keyed delete per
// table and key column. The key column of a delete line is checked against the
// table's real columns (read by TableSchema once per table and
// connection): a name that is not one of them rejects the line and nothing is
// deleted. Values are always bound, never spliced into SQL.
//
// Lines are grouped into transactions, in line order, so the lines applied
// at any moment (even after the process was killed) are a prefix of the lines
// handed over. The databases share one transaction: the first connection a
// line uses runs it, and the files of the other connections are attached to
// it (ATTACH), so that SQLite commits them together through its super-journal
// and a file that alternates between databases is committed in the same
// groups as a file for one database. A database that cannot join (write-ahead
// log or another journal without atomic commit across files, a failed
// ATTACH) gets a transaction of its own: a line for another database then
// commits the open one first. Rules for the caller:
//  - call commitAll() before showing any message box (every line the user has
//    been told about must be on disk) and at the end of the run;
//  - after commitAll(), takeFailures() lists lines that were lost in the commit
//    (see commitAll()); add them to what is reported to the user.
// The destructor rolls back a transaction that was not committed, and
// detaches the databases it attached.
//
// Each applied replace line and keyed delete writes its statement text to the
// debug log (as qDebug() << statement would), as the importer always did;
// whole-table deletes do not. The records of a transaction are held back and
// written together when it commits (debuglogbatch.h): the log names exactly
// the statements the databases hold. Those of a transaction that is rolled
// back are written with a warning record saying so.

#include "debuglogbatch.h"
#include "exchangeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>

#include <memory>

class ExchangeApplier
{
    Q_DECLARE_TR_FUNCTIONS(ExchangeApplier)
public:
    enum Result
    {
        Applied, // done (for a NoOp line: nothing to do)
        Failed,  // the statement failed: failedQuery() holds it for the SQL error box
        Rejected // refused before any SQL ran (unknown key column, line kind
                 // that cannot be applied): lastError() says why
    };

    struct Failure
    {
        int lineNumber;
        QString message; // "Ligne %1 : ..." ready for an error list
        QString reason;  // the same without the line number
    };

    // batchSize: lines per transaction before it may commit (a transaction
    // is also ended by commitAll(), and by a line for a database that cannot
    // join it). A group grows beyond it while committing (syncing the files)
    // would cost more than a twentieth of the time its lines took, up to
    // maxGroupFactor times batchSize: on a slow disk the syncs stay a small
    // part of a run, and a kill still loses at most one group.
    explicit ExchangeApplier(int batchSize = 2000);
    static const int maxGroupFactor = 16;
    ~ExchangeApplier();

    ExchangeApplier(const ExchangeApplier &) = delete;
    ExchangeApplier &operator=(const ExchangeApplier &) = delete;

    // Takes in, before the first line, the connections (registered names)
    // the lines will write, so that their files are attached at once instead
    // of by a commit between two lines. Optional: a connection met later
    // joins then.
    void addConnections(const QStringList &connectionNames);

    // Applies a Replace, KeyedDelete, TableDelete or NoOp line on the
    // connection of that name (the caller picks it from the line's database
    // code). A TableDelete runs at once: ask the user before calling.
    // lineNumber is only used in messages.
    Result apply(const Exchange::Line &line, const QString &connectionName, int lineNumber);

    // Deletes the rows of OSM_OBJ whose Ident is `ident` (an OSM identifier
    // list). Logs the statement at debug level, and a warning
    // "CIODataBase::importDB Error" with it when it fails.
    Result applyOsmIdent(const QString &connectionName, const QString &ident, int lineNumber);

    // Commits the open transaction, if any. Returns true when every line
    // applied so far is committed. When SQLite had already rolled the
    // transaction back on its own (disk full, I/O error), the lines of the
    // transaction are applied again one by one; when the COMMIT itself fails,
    // the transaction is rolled back. Lines lost either way are listed by
    // takeFailures(), and failedQuery() holds the failed COMMIT.
    bool commitAll();

    // Message of the last Failed or Rejected result: "Ligne %1 : ...".
    QString lastError() const { return m_lastError; }
    // The same without the line number.
    QString lastReason() const { return m_lastReason; }
    // The query whose statement failed last (for SqlMgr::showSqlError), or
    // nullptr after a Rejected result. Valid until the next call.
    QSqlQuery *failedQuery() { return m_failedQuery; }
    // Lines lost by commitAll(), in line order; the list is emptied.
    QList<Failure> takeFailures();

    // Why a delete line whose key column is not a column of its table is
    // refused.
    static QString unknownColumnReason(const QString &column, const QString &table);

    // The real columns of a table on a connection (TableSchema),
    // empty when the table does not exist. Cached per connection and table.
    QStringList tableColumns(const QString &connectionName, const QString &table);

private:
    struct Host;
    struct Connection;
    struct Prepared;
    struct Pending
    {
        int lineNumber;
        bool osm;
        QString text; // the line, or the OSM identifier
        Connection *connection;
    };

    Connection *connection(const QString &name);
    Host *addHost(const QSqlDatabase &db);
    bool attach(Host *host, Connection *c);
    bool beginOn(Connection *c);
    void logStatement(const QString &text);
    void writeLogRolledBack(const QString &why);
    void afterApplied(Connection *c, const Pending &p);
    Result run(Connection *c, const Exchange::Line &line, int lineNumber);
    Result runOsm(Connection *c, const QString &ident, int lineNumber);
    Result fail(QSqlQuery &query, int lineNumber);
    Result failPrepare(Connection *c, QSqlQuery &prepared, int lineNumber);
    void rollback();
    void replayPending(const QVector<Pending> &pending);

    int m_batchSize;
    QElapsedTimer m_groupTime;  // since the open transaction began
    qint64 m_lastCommitNs = 0;  // what the last COMMIT took
    QList<std::shared_ptr<Host>> m_hosts;
    Host *m_shared = nullptr; // the host other databases are attached to
    QHash<QString, std::shared_ptr<Connection>> m_connections;
    Host *m_transaction = nullptr; // host with an open transaction
    QVector<Pending> m_pending;    // lines of the open transaction
    DebugLogBatch m_log;           // their statement records
    QList<Failure> m_failures;
    QString m_lastError;
    QString m_lastReason;
    QSqlQuery *m_failedQuery = nullptr;
    bool m_replaying = false;
};

#endif // EXCHANGEAPPLIER_H
