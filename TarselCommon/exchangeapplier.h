#ifndef EXCHANGEAPPLIER_H
#define EXCHANGEAPPLIER_H

// Applies classified exchange lines (exchangeline.h) to the databases.
//
// One applier serves one run over a list of lines (one exchange file, or the
// export list of the main window). It keeps, per connection, one prepared
// REPLACE statement per table (the catalogue's columns, quoted, bound by
// position, blob columns bound as bytes) and one prepared keyed delete per
// table and key column. The key column of a delete line is checked against the
// table's real columns (PRAGMA table_info, read once per table and
// connection): a name that is not one of them rejects the line and nothing is
// deleted. Values are always bound, never spliced into SQL.
//
// Lines are grouped into transactions, one connection at a time and in line
// order, so the lines applied at any moment (even after the process was
// killed) are a prefix of the lines handed over. Rules for the caller:
//  - call commit() before showing any message box (every line the user has
//    been told about must be on disk) and at the end of the run;
//  - after commit(), takeFailures() lists lines that were lost in the commit
//    (see commit()); add them to what is reported to the user.
// The destructor rolls back a transaction that was not committed.
//
// Each applied replace line and keyed delete writes its statement text to the
// debug log (qDebug), as the importer always did; whole-table deletes do not.

#include "exchangeline.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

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

    // batchSize: lines per transaction at most (a transaction is also ended
    // by commit() and by a line for another connection).
    explicit ExchangeApplier(int batchSize = 2000);
    ~ExchangeApplier();

    ExchangeApplier(const ExchangeApplier &) = delete;
    ExchangeApplier &operator=(const ExchangeApplier &) = delete;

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
    bool commit();

    // Message of the last Failed or Rejected result: "Ligne %1 : ...".
    QString lastError() const { return m_lastError; }
    // The same without the line number.
    QString lastReason() const { return m_lastReason; }
    // The query whose statement failed last (for SqlMgr::showSqlError), or
    // nullptr after a Rejected result. Valid until the next call.
    QSqlQuery *failedQuery() { return m_failedQuery; }
    // Lines lost by commit(), in line order; the list is emptied.
    QList<Failure> takeFailures();

    // Why a delete line whose key column is not a column of its table is
    // refused.
    static QString unknownColumnReason(const QString &column, const QString &table);

    // The real columns of a table on a connection (PRAGMA table_info),
    // empty when the table does not exist. Cached per connection and table.
    QStringList tableColumns(const QString &connectionName, const QString &table);

private:
    struct Connection;
    struct Pending
    {
        int lineNumber;
        bool osm;
        QString text; // the line, or the OSM identifier
    };

    Connection *connection(const QString &name);
    bool beginOn(Connection *c);
    void afterApplied(Connection *c, const Pending &p);
    Result run(Connection *c, const Exchange::Line &line, int lineNumber);
    Result runOsm(Connection *c, const QString &ident, int lineNumber);
    Result fail(QSqlQuery &query, int lineNumber);
    Result failPrepare(Connection *c, QSqlQuery &prepared, int lineNumber);
    void rollback();
    void replayPending(Connection *c, const QList<Pending> &pending);

    int m_batchSize;
    QHash<QString, std::shared_ptr<Connection>> m_connections;
    Connection *m_transaction = nullptr; // connection with an open transaction
    QList<Pending> m_pending;            // lines of the open transaction
    QList<Failure> m_failures;
    QString m_lastError;
    QString m_lastReason;
    QSqlQuery *m_failedQuery = nullptr;
    bool m_replaying = false;
};

#endif // EXCHANGEAPPLIER_H
