/*
 * Runs the lines of the export list through an ExchangeRun on the GEN and WPT connections. Each
 * executeList call makes an Observer that passes the run's questions and events to the executor's
 * optional callbacks and collects problem messages in m_problems. That list is emptied when a run
 * starts, so it must be read before the next one.
 */
#include "exportlistexecutor.h"

#include <QDebug>
#include <QSqlQuery>

ExportListExecutor::ExportListExecutor(const QString &connGEN, const QString &connWPT)
    : m_connections{{QStringLiteral("GEN"), connGEN}, {QStringLiteral("WPT"), connWPT}}
{
}

ExchangeRunPolicy ExportListExecutor::policy()
{
    return ExchangeRunPolicy::exportList();
}

// Answers the run with the executor's callbacks and lists what did not apply.
class ExportListExecutor::Observer : public ExchangeRunObserver
{
public:
    explicit Observer(ExportListExecutor &executor) : m_executor(executor) {}

    bool confirmTableDelete(const QString &, const QString &table) override
    {
        // Without a callback the table delete is refused, whereas a missing aboutToWrite callback
        // lets the writing go ahead.
        return m_executor.confirmTableDelete ? m_executor.confirmTableDelete(table) : false;
    }

    void lineRejected(const ExchangeLineProblem &problem) override { add(problem); }

    void statementFailed(const ExchangeLineProblem &problem, QSqlQuery *query) override
    {
        // The problem is recorded even when there is no query to show; the callback needs one
        // because it receives a reference.
        add(problem);
        if (query && m_executor.onFailure)
            m_executor.onFailure(*query);
    }

    bool aboutToWrite(const QHash<QString, QString> &targets) override
    {
        return m_executor.aboutToWrite ? m_executor.aboutToWrite(targets) : true;
    }

    void progress(int done, int total) override
    {
        if (m_executor.onProgress)
            m_executor.onProgress(done, total);
    }

    bool cancelRequested() override
    {
        return m_executor.cancelRequested && m_executor.cancelRequested();
    }

private:
    void add(const ExchangeLineProblem &problem)
    {
        qWarning() << "ExportListExecutor" << problem.message;
        m_executor.m_problems.append(problem.message);
    }

    ExportListExecutor &m_executor;
};

ExchangeRunSummary ExportListExecutor::executeList(const QStringList &lines)
{
    m_problems.clear();
    // The observer refers to this executor and lives only for this call.
    Observer observer(*this);
    return ExchangeRun(m_connections, policy(), observer).run(lines);
}
