#ifndef EXPORTLISTEXECUTOR_H
#define EXPORTLISTEXECUTOR_H

// Executes the lines of the export list against the GEN and WPT databases,
// by the update of the databases (databaseupdate.h) that also imports
// exchange files, without a backup.
//
// Only "GEN" and "WPT" lines are executed here. Lines that cannot be applied
// (another or an unknown database, an unknown table, too few fields, a
// database that is not open, an unknown key column, a refused whole-table
// delete) are skipped without touching anything; problems() lists them, once
// each, for the report at the end. A statement that fails is handed to
// onFailure and the next line follows; lines applied before it stay applied.
// Every line runs once, in order, then the lines holding "WPT" a second time.

#include "databaseerror.h"
#include "exchangerun.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

class ExportListExecutor
{
    Q_DECLARE_TR_FUNCTIONS(ExportListExecutor)
public:
    // connGEN and connWPT: the connection names of the two databases.
    ExportListExecutor(const QString &connGEN, const QString &connWPT);

    // Asked before a whole-table delete (empty key value) runs, once per table
    // and execution; true lets it run. Without it such lines are skipped.
    std::function<bool(const QString &table)> confirmTableDelete;
    // Called with the failed statement, after the lines before it were
    // committed. Without it failures are only listed in problems().
    std::function<void(const DatabaseError &failed)> onFailure;
    // Before the first statement, with the database codes the run writes
    // and their connections: false writes nothing (a refused backup).
    std::function<bool(const QHash<QString, QString> &targets)> aboutToWrite;
    // Lines done of the total, at every line boundary.
    std::function<void(int done, int total)> onProgress;
    // Polled at every line boundary: true ends the execution there, the
    // lines before it applied and committed.
    std::function<bool()> cancelRequested;

    // Runs the list; everything is committed at the end.
    ExchangeRunSummary executeList(const QStringList &lines);

    // Lines that were not applied, one message per line, in the order met.
    QStringList problems() const { return m_problems; }

    // The policy of the export list.
    static ExchangeRunPolicy policy();

private:
    class Observer;

    QHash<QString, QString> m_connections;
    QStringList m_problems;
};

#endif // EXPORTLISTEXECUTOR_H
