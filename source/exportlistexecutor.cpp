/*
 * Parses each export line, turns away those whose kind or database does not fit, asks permission
 * before a whole-table delete and hands the rest to the applier, whose changes stay pending until
 * a commit. Messages are keyed by the line's position in the original list, so positions travel
 * beside the lines through both passes. Answers and reported positions last as long as the object,
 * so a later run on the same executor reuses them.
 */
#include "exportlistexecutor.h"

#include <QDebug>

ExportListExecutor::ExportListExecutor(const QString &connGEN, const QString &connWPT)
    : m_connGEN(connGEN), m_connWPT(connWPT)
{
}

void ExportListExecutor::executeList(const QStringList &lines)
{
    QList<int> numbers;
    numbers.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        numbers.append(i + 1);
    executeLines(lines, numbers);

    // The lines holding "WPT" run a second time, in list order.
    QStringList again;
    QList<int> againNumbers;
    for (int i = 0; i < lines.size(); ++i) {
        // The whole text is searched, case-sensitively, so a GEN line that mentions "WPT" in any
        // field also runs twice.
        if (lines.at(i).contains(QLatin1String("WPT"))) {
            again.append(lines.at(i));
            againNumbers.append(i + 1);
        }
    }
    executeLines(again, againNumbers);
    commit();
}

// Does not commit after the last line; executeList does that once both passes are over.
void ExportListExecutor::executeLines(const QStringList &lines, const QList<int> &numbers)
{
    for (int i = 0; i < lines.size(); ++i)
        executeLine(lines.at(i), i < numbers.size() ? numbers.at(i) : i + 1);
}

void ExportListExecutor::executeLine(const QString &text, int number)
{
    const Exchange::Line line = Exchange::parseLine(text);

    switch (line.kind) {
    case Exchange::Line::UnknownDatabase:
    case Exchange::Line::OsmStart:
        // The two strings go into one arg call, so a "%1" inside the user's line is left as typed.
        addProblem(number, tr("Ligne %1 : la base de données %2 est inconnue.\n%3")
                               .arg(number)
                               .arg(line.fields.value(0), text));
        return;
    case Exchange::Line::UnknownTable:
        addProblem(number, tr("Ligne %1 : la table %2 est inconnue dans la base de données %3.\n%4")
                               .arg(number)
                               .arg(line.fields.value(1), line.dbCode, text));
        return;
    case Exchange::Line::Malformed:
        addProblem(number, tr("Ligne %1 : ligne incomplète, %2 champs attendus.\n%3")
                               .arg(number)
                               .arg(line.fieldsNeeded)
                               .arg(text));
        return;
    case Exchange::Line::NoOp:
        return;
    default:
        break;
    }

    QString connection;
    if (line.dbCode == QLatin1String("GEN")) {
        connection = m_connGEN;
    } else if (line.dbCode == QLatin1String("WPT")) {
        connection = m_connWPT;
    } else {
        addProblem(number,
                   tr("Ligne %1 : seules les bases de données GEN et WPT sont modifiées ici.\n%2")
                       .arg(number)
                       .arg(text));
        return;
    }

    if (line.kind == Exchange::Line::TableDelete) {
        const QString table = line.fields.value(1).trimmed();
        const QString key = line.dbCode + QLatin1Char(';') + table;
        // A refusal is remembered like a consent, so the second pass does not ask again.
        auto answer = m_tableDeleteAnswers.constFind(key);
        if (answer == m_tableDeleteAnswers.constEnd()) {
            bool allowed = false;
            if (confirmTableDelete) {
                // The question waits for the user: what came before is saved.
                commit();
                allowed = confirmTableDelete(table);
            }
            answer = m_tableDeleteAnswers.insert(key, allowed);
        }
        if (!answer.value()) {
            addProblem(number, tr("Ligne %1 : suppression de la table %2 annulée.\n%3")
                                   .arg(number)
                                   .arg(table, text));
            return;
        }
    }

    switch (m_applier.apply(line, connection, number)) {
    case ExchangeApplier::Applied:
        break;
    case ExchangeApplier::Failed:
        failed(m_applier.failedQuery(), number, m_applier.lastError());
        break;
    case ExchangeApplier::Rejected:
        addProblem(number, m_applier.lastError() + QLatin1Char('\n') + text);
        break;
    }
}

// The commit can itself fail and call onFailure, in which case that error is shown before this
// one.
void ExportListExecutor::failed(QSqlQuery *query, int number, const QString &message)
{
    addProblem(number, message);
    if (!query || !onFailure)
        return;
    // Keep the failed statement (its text and error) before the commit, which
    // may run other statements on the applier.
    QSqlQuery failedQuery = *query;
    commit();
    onFailure(failedQuery);
}

void ExportListExecutor::commit()
{
    // Failures are moved into the problem list before onFailure runs, so the list is already
    // complete when the user sees the error.
    const bool ok = m_applier.commit();
    const QList<ExchangeApplier::Failure> lost = m_applier.takeFailures();
    for (const ExchangeApplier::Failure &f : lost)
        addProblem(f.lineNumber, f.message);
    if (!ok && onFailure && m_applier.failedQuery()) {
        QSqlQuery failedCommit = *m_applier.failedQuery();
        onFailure(failedCommit);
    }
}

void ExportListExecutor::addProblem(int number, const QString &message)
{
    qWarning() << "ExportListExecutor" << message;
    // The first message for a position wins; a line failing in both passes is listed once, though
    // logged twice.
    if (m_reported.contains(number))
        return;
    m_reported.insert(number);
    m_problems.append(message);
}
