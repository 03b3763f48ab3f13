#ifndef EXPORTLISTEXECUTOR_H
#define EXPORTLISTEXECUTOR_H

// Executes the lines of the export list against the GEN and WPT databases.
//
// Lines are read by the exchange-line reader and applied by the exchange
// applier, as an imported file is: values are bound, the table must be one of
// the line's database, a delete line's key column one of the table's real
// columns, and lines are grouped into transactions that are committed before
// every question or error shown to the user and at the end.
//
// Only "GEN" and "WPT" lines are executed here. Lines that cannot be applied
// (another or an unknown database, an unknown table, too few fields, an
// unknown key column, a refused whole-table delete) are skipped without
// touching anything; problems() lists them, once each, for the report at the
// end. A statement that fails is handed to onFailure and the next line
// follows; lines applied before it stay applied.

#include "exchangeapplier.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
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
    std::function<void(QSqlQuery &failed)> onFailure;

    // Every line once, in order, then the lines holding "WPT" a second time;
    // everything is committed at the end.
    void executeList(const QStringList &lines);

    // Applies lines in order. numbers[i] is the position (from 1) of lines[i]
    // in the export list, used in messages; without numbers lines count from 1.
    void executeLines(const QStringList &lines, const QList<int> &numbers = {});

    // Commits what is pending. Lines lost in a failed commit join problems().
    void commit();

    // Lines that were not applied, one message per line, in the order met.
    QStringList problems() const { return m_problems; }

private:
    void executeLine(const QString &text, int number);
    void addProblem(int number, const QString &message);
    void failed(QSqlQuery *query, int number, const QString &message);

    QString m_connGEN;
    QString m_connWPT;
    ExchangeApplier m_applier;
    QHash<QString, bool> m_tableDeleteAnswers; // "GEN;NAV" -> answer
    QSet<int> m_reported;
    QStringList m_problems;
};

#endif // EXPORTLISTEXECUTOR_H
