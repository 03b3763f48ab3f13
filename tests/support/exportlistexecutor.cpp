/*
 * Runs export list lines through DatabaseUpdate for the GEN and WPT connections. A private
 * observer, alive for one run, turns the update's questions and notices into calls of the
 * executor's optional callbacks, with a default answer where one is not set.
 */
#include "exportlistexecutor.h"

#include "databaseupdate.h"

ExportListExecutor::ExportListExecutor(const QString &connGEN, const QString &connWPT)
    : m_connections{{QStringLiteral("GEN"), connGEN}, {QStringLiteral("WPT"), connWPT}}
{
}

ExchangeRunPolicy ExportListExecutor::policy()
{
    return ExchangeRunPolicy::exportList();
}

// Answers the update with the executor's callbacks.
class ExportListExecutor::Observer : public DatabaseUpdateObserver
{
public:
    explicit Observer(ExportListExecutor &executor) : m_executor(executor) {}

    bool confirmTableDelete(const QString &, const QString &table) override
    {
        // An unset callback refuses the delete, whereas an unset aboutToWrite lets the run go on.
        return m_executor.confirmTableDelete ? m_executor.confirmTableDelete(table) : false;
    }

    void statementFailed(const ExchangeLineProblem &, const DatabaseError &error) override
    {
        // A problem without a database error, where no statement failed, is not passed on.
        if (!error.isNull() && m_executor.onFailure)
            m_executor.onFailure(error);
    }

    bool aboutToWrite(const QHash<QString, QString> &targets, int) override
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
    ExportListExecutor &m_executor;
};

ExchangeRunSummary ExportListExecutor::executeList(const QStringList &lines)
{
    DatabaseUpdate::Request request;
    request.lines = lines;
    request.policy = policy();
    request.connections = m_connections;
    Observer observer(*this);
    const DatabaseUpdate::Outcome outcome = DatabaseUpdate::run(request, observer);
    // Replaces the previous run's list, and only after the run: a callback that reads problems()
    // still sees the earlier one.
    m_problems = outcome.problems;
    return outcome.summary;
}
