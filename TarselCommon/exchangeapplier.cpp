#include "exchangeapplier.h"

#include "sqlnames.h"
#include "tarselschema.h"

#include <QDebug>
#include <QSqlError>
#include <QVariant>

namespace {

// SQLite returns this when COMMIT finds that it already rolled back the
// transaction itself (after SQLITE_FULL, SQLITE_IOERR, some SQLITE_BUSY...).
bool isNoTransactionError(const QSqlError &error)
{
    return error.databaseText().contains(QLatin1String("no transaction is active"));
}

} // namespace

struct ExchangeApplier::Connection
{
    explicit Connection(const QString &connectionName)
        : name(connectionName), db(QSqlDatabase::database(connectionName, true)), control(db),
          undo(db), scratch(db)
    {
    }

    QString name;
    QSqlDatabase db;
    QSqlQuery control; // BEGIN / COMMIT
    QSqlQuery undo;    // ROLLBACK, so a failed COMMIT stays readable in control
    QSqlQuery scratch; // one-off statements, and statements that did not prepare
    QHash<const TarselSchema::ExchangeTable *, std::shared_ptr<QSqlQuery>> replace;
    QHash<QString, std::shared_ptr<QSqlQuery>> deletes; // "table\ncolumn"
    QHash<QString, QStringList> columns;                // table -> real columns
    std::shared_ptr<QSqlQuery> osm;
    QHash<QString, QString> logTexts; // statement -> its text as a log record shows it
};

namespace {

// Writes the statement of an applied line to the debug log, exactly as
// qDebug() << query.lastQuery() does; the quoting of a prepared statement's
// text is worked out once, not for every line it applies.
void logStatement(QHash<QString, QString> &logTexts, const QSqlQuery &query)
{
    const QString sql = query.lastQuery();
    QString &text = logTexts[sql];
    if (text.isEmpty())
        QDebug(&text).nospace() << sql;
    qDebug().noquote() << text;
}

} // namespace

ExchangeApplier::ExchangeApplier(int batchSize) : m_batchSize(qMax(1, batchSize)) {}

ExchangeApplier::~ExchangeApplier()
{
    if (m_transaction) {
        qWarning() << "ExchangeApplier: uncommitted lines rolled back:" << m_pending.size();
        rollback();
    }
    m_failedQuery = nullptr;
    m_connections.clear(); // queries go before the handles they were made on
}

ExchangeApplier::Connection *ExchangeApplier::connection(const QString &name)
{
    auto it = m_connections.find(name);
    if (it == m_connections.end())
        it = m_connections.insert(name, std::make_shared<Connection>(name));
    return it.value().get();
}

bool ExchangeApplier::beginOn(Connection *c)
{
    if (m_transaction == c)
        return true;
    // One transaction at a time, in line order: what is committed is always
    // a prefix of the lines.
    if (m_transaction)
        commit();
    if (!c->db.isOpen())
        return false;
    if (!c->control.exec(QStringLiteral("BEGIN")))
        return false; // the lines then commit one by one
    m_transaction = c;
    return true;
}

void ExchangeApplier::afterApplied(Connection *c, const Pending &p)
{
    if (m_replaying || m_transaction != c)
        return;
    m_pending.append(p);
    if (m_pending.size() >= m_batchSize)
        commit();
}

QString ExchangeApplier::unknownColumnReason(const QString &column, const QString &table)
{
    return tr("la colonne %1 n'existe pas dans la table %2, rien n'a été effacé.")
        .arg(Exchange::quoted(column), table);
}

ExchangeApplier::Result ExchangeApplier::apply(const Exchange::Line &line,
                                               const QString &connectionName, int lineNumber)
{
    using Exchange::Line;
    m_failedQuery = nullptr;
    switch (line.kind) {
    case Line::NoOp:
        return Applied;
    case Line::Replace:
    case Line::KeyedDelete:
    case Line::TableDelete:
        break;
    default:
        m_lastReason = tr("ligne incomplète ou inconnue, ignorée.");
        m_lastError = Exchange::lineMessage(lineNumber, m_lastReason);
        return Rejected;
    }
    Connection *c = connection(connectionName);
    if (!m_replaying)
        beginOn(c);
    const Result result = run(c, line, lineNumber);
    if (result == Applied)
        afterApplied(c, {lineNumber, false, line.text});
    return result;
}

ExchangeApplier::Result ExchangeApplier::applyOsmIdent(const QString &connectionName,
                                                       const QString &ident, int lineNumber)
{
    m_failedQuery = nullptr;
    Connection *c = connection(connectionName);
    if (!m_replaying)
        beginOn(c);
    const Result result = runOsm(c, ident, lineNumber);
    if (result == Applied)
        afterApplied(c, {lineNumber, true, ident});
    return result;
}

ExchangeApplier::Result ExchangeApplier::run(Connection *c, const Exchange::Line &line,
                                             int lineNumber)
{
    using Exchange::Line;
    const TarselSchema::ExchangeTable &table = *line.table;

    if (line.kind == Line::Replace) {
        std::shared_ptr<QSqlQuery> &q = c->replace[&table];
        if (!q) {
            auto prepared = std::make_shared<QSqlQuery>(c->db);
            if (!prepared->prepare(
                    insertStatement(QStringLiteral("REPLACE"), table.table, table.columns)))
                return failPrepare(c, *prepared, lineNumber); // prepared again next line
            q = prepared;
        }
        const int n = table.valueCount();
        for (int i = 0; i < n; ++i) {
            const QString &value = line.fields.at(3 + i);
            if (table.isBlob.at(i))
                q->bindValue(i, Exchange::decodeHex(value));
            else // an empty value is an empty text, never NULL
                q->bindValue(i, value.isNull() ? QString(QLatin1String("")) : value);
        }
        if (!q->exec())
            return fail(*q, lineNumber);
        logStatement(c->logTexts, *q);
        return Applied;
    }

    if (line.kind == Line::TableDelete) {
        if (!c->scratch.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table.table))))
            return fail(c->scratch, lineNumber);
        return Applied;
    }

    // Keyed delete: the key column must be a real column of the table.
    // Quoting alone is not enough: SQLite reads an unknown double-quoted name
    // as a string, and "WHERE 'x' = 'x'" would empty the table.
    const QStringList columns = tableColumns(c->name, table.table);
    if (columns.isEmpty()) {
        // No such table (or no usable connection): let SQLite say which.
        if (!c->scratch.exec(
                QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(quoteIdentifier(table.table))))
            return fail(c->scratch, lineNumber);
    }
    QString column;
    for (const QString &real : columns) {
        if (real.compare(line.keyColumn, Qt::CaseInsensitive) == 0) {
            column = real;
            break;
        }
    }
    if (column.isEmpty()) {
        m_lastReason = unknownColumnReason(line.keyColumn, table.table);
        m_lastError = Exchange::lineMessage(lineNumber, m_lastReason);
        return Rejected;
    }
    std::shared_ptr<QSqlQuery> &q = c->deletes[table.table + QLatin1Char('\n') + column];
    if (!q) {
        auto prepared = std::make_shared<QSqlQuery>(c->db);
        if (!prepared->prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                   .arg(quoteIdentifier(table.table), quoteIdentifier(column))))
            return failPrepare(c, *prepared, lineNumber);
        q = prepared;
    }
    q->bindValue(0, line.keyValue);
    if (!q->exec())
        return fail(*q, lineNumber);
    logStatement(c->logTexts, *q);
    return Applied;
}

ExchangeApplier::Result ExchangeApplier::runOsm(Connection *c, const QString &ident, int lineNumber)
{
    if (!c->osm) {
        auto prepared = std::make_shared<QSqlQuery>(c->db);
        if (!prepared->prepare(QStringLiteral("DELETE FROM OSM_OBJ WHERE Ident = ?"))) {
            qDebug() << prepared->lastQuery();
            qWarning() << "CIODataBase::importDB Error" << prepared->lastQuery();
            return failPrepare(c, *prepared, lineNumber);
        }
        c->osm = prepared;
    }
    c->osm->bindValue(0, ident);
    const bool ok = c->osm->exec();
    qDebug() << c->osm->lastQuery();
    if (!ok) {
        qWarning() << "CIODataBase::importDB Error" << c->osm->lastQuery();
        return fail(*c->osm, lineNumber);
    }
    return Applied;
}

ExchangeApplier::Result ExchangeApplier::fail(QSqlQuery &query, int lineNumber)
{
    const QString error = query.lastError().text();
    // The caller will show a box: what came before must be on disk first.
    // This also finds out at once whether SQLite rolled the transaction back.
    if (m_transaction && !m_replaying)
        commit();
    m_failedQuery = &query;
    m_lastReason = error;
    m_lastError = Exchange::lineMessage(lineNumber, error);
    return Failed;
}

ExchangeApplier::Result ExchangeApplier::failPrepare(Connection *c, QSqlQuery &prepared,
                                                     int lineNumber)
{
    // The statement is not kept, so its failure is read from a query that
    // outlives this call.
    c->scratch = prepared;
    return fail(c->scratch, lineNumber);
}

bool ExchangeApplier::commit()
{
    if (!m_transaction)
        return true;
    Connection *c = m_transaction;
    m_transaction = nullptr;
    const QList<Pending> pending = m_pending;
    m_pending.clear();

    if (c->control.exec(QStringLiteral("COMMIT")))
        return true;

    if (isNoTransactionError(c->control.lastError())) {
        // SQLite already undid the transaction: apply its lines again, each
        // on its own.
        if (!pending.isEmpty())
            qWarning() << "ExchangeApplier: transaction rolled back by SQLite, applying"
                       << pending.size() << "lines again";
        const int before = m_failures.size();
        replayPending(c, pending);
        return m_failures.size() == before;
    }

    const QString error = c->control.lastError().text();
    qWarning() << "ExchangeApplier: COMMIT failed:" << error;
    c->undo.exec(QStringLiteral("ROLLBACK"));
    m_failedQuery = &c->control;
    const QString reason = tr("non appliquée, la validation a échoué : %1").arg(error);
    for (const Pending &p : pending)
        m_failures.append({p.lineNumber, Exchange::lineMessage(p.lineNumber, reason), reason});
    return false;
}

void ExchangeApplier::replayPending(Connection *c, const QList<Pending> &pending)
{
    m_replaying = true;
    for (const Pending &p : pending) {
        const Result r = p.osm ? runOsm(c, p.text, p.lineNumber)
                               : run(c, Exchange::parseLine(p.text), p.lineNumber);
        if (r != Applied)
            m_failures.append({p.lineNumber, m_lastError, m_lastReason});
    }
    m_replaying = false;
}

void ExchangeApplier::rollback()
{
    if (!m_transaction)
        return;
    m_transaction->undo.exec(QStringLiteral("ROLLBACK"));
    m_transaction = nullptr;
    m_pending.clear();
}

QList<ExchangeApplier::Failure> ExchangeApplier::takeFailures()
{
    QList<Failure> failures;
    failures.swap(m_failures);
    return failures;
}

QStringList ExchangeApplier::tableColumns(const QString &connectionName, const QString &table)
{
    Connection *c = connection(connectionName);
    auto it = c->columns.constFind(table);
    if (it != c->columns.constEnd())
        return it.value();
    QStringList columns;
    QSqlQuery q(c->db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)))) {
        while (q.next())
            columns << q.value(1).toString();
    }
    q.finish();
    if (!columns.isEmpty()) // a table that is missing now is asked about again
        c->columns.insert(table, columns);
    return columns;
}
