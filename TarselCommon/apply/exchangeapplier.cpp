#include "exchangeapplier.h"

#include "sqlnames.h"
#include "tableschema.h"
#include "tarselschema.h"

#include <QDebug>
#include <QFileInfo>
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

// One SQLite connection that transactions run on, with the files attached
// to it.
struct ExchangeApplier::Host
{
    explicit Host(const QSqlDatabase &database) : db(database), control(db), undo(db) {}

    QSqlDatabase db;
    QSqlQuery control; // BEGIN / COMMIT
    QSqlQuery undo;    // ROLLBACK, so a failed COMMIT stays readable in control
    QHash<QString, QString> schemas; // canonical file path -> schema name
    QStringList attached;            // schema names to detach at the end
};

// A prepared statement, and its text as a log record shows it (the text of
// the statement as it would run on the database's own connection, however
// it is qualified here): its quoting is worked out once, not for every line.
struct ExchangeApplier::Prepared
{
    std::shared_ptr<QSqlQuery> query;
    QString logText;
};

struct ExchangeApplier::Connection
{
    explicit Connection(const QString &connectionName)
        : name(connectionName), own(QSqlDatabase::database(connectionName, true))
    {
    }

    // A table of this database, as statements on the host name it.
    QString qualified(const QString &table) const
    {
        return schema.isEmpty() ? quoteIdentifier(table)
                                : quoteIdentifier(schema) + QLatin1Char('.') + quoteIdentifier(table);
    }

    QString name;
    QSqlDatabase own; // the named connection
    Host *host = nullptr;
    QString schema;   // its schema on the host; empty: the host's own file
    std::unique_ptr<QSqlQuery> scratch; // one-off statements, and those that did not prepare
    QHash<const TarselSchema::ExchangeTable *, Prepared> replace;
    QHash<QString, Prepared> deletes; // "table\ncolumn"
    QHash<QString, QStringList> columns; // table -> real columns
    Prepared osm;
};

namespace {

QString logTextOf(const QString &sql)
{
    QString text;
    QDebug(&text).nospace() << sql;
    return text;
}

// The journal mode of a schema of a connection, in lower case ("" when it
// cannot be read).
QString journalMode(const QSqlDatabase &db, const QString &schema)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA %1.journal_mode").arg(quoteIdentifier(schema))) || !q.next())
        return QString();
    return q.value(0).toString().toLower();
}

// Rollback journals, which SQLite commits atomically across attached files.
bool joinsAtomically(const QString &mode)
{
    return mode == QLatin1String("delete") || mode == QLatin1String("truncate") ||
           mode == QLatin1String("persist");
}

} // namespace

static bool isFile(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String(":memory:") &&
           !path.startsWith(QLatin1String("file:"));
}

ExchangeApplier::ExchangeApplier(int batchSize) : m_batchSize(qMax(1, batchSize)) {}

ExchangeApplier::~ExchangeApplier()
{
    if (m_transaction) {
        const int lines = m_pending.size();
        rollback();
        writeLogRolledBack(QStringLiteral("uncommitted lines rolled back: %1").arg(lines));
    }
    m_log.write();
    m_failedQuery = nullptr;
    m_connections.clear(); // queries go before the handles they were made on
    for (const std::shared_ptr<Host> &h : qAsConst(m_hosts)) {
        h->control.finish();
        h->undo.finish();
        for (const QString &schema : qAsConst(h->attached)) {
            QSqlQuery detach(h->db);
            if (!detach.exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(schema))))
                qWarning() << "ExchangeApplier: DETACH failed:" << detach.lastError().text();
        }
    }
}

ExchangeApplier::Host *ExchangeApplier::addHost(const QSqlDatabase &db)
{
    m_hosts.append(std::make_shared<Host>(db));
    Host *h = m_hosts.last().get();
    const QString path = db.databaseName();
    if (isFile(path))
        h->schemas.insert(QFileInfo(path).canonicalFilePath(), QString());
    return h;
}

bool ExchangeApplier::attach(Host *host, Connection *c)
{
    const QString path = c->own.databaseName();
    if (!c->own.isOpen() || !isFile(path))
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const auto known = host->schemas.constFind(canonical);
    if (known != host->schemas.constEnd()) { // the host's file, or one attached already
        c->schema = known.value();
        return true;
    }
    // Its own connection must not be writing, and the file must keep a
    // rollback journal.
    if (!joinsAtomically(journalMode(c->own, QStringLiteral("main"))))
        return false;
    if (m_transaction == host)
        commitAll(); // ATTACH cannot run inside a transaction
    const QString schema = attachedSchemaName(host->attached.size() + 1);
    QSqlQuery q(host->db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdentifier(schema)));
    q.addBindValue(path);
    if (!q.exec()) {
        qWarning() << "ExchangeApplier: ATTACH failed, own transactions for" << c->name
                   << q.lastError().text();
        return false;
    }
    q.finish();
    host->attached << schema;
    if (!joinsAtomically(journalMode(host->db, schema))) {
        q.exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(schema)));
        host->attached.removeLast();
        return false;
    }
    // Written with the host's care for the disk and its page cache (both
    // raised while a run writes): an attached schema starts with SQLite's
    // defaults.
    for (const QString &pragma : {QStringLiteral("synchronous"), QStringLiteral("cache_size")}) {
        if (q.exec(QStringLiteral("PRAGMA main.%1").arg(pragma)) && q.next()) {
            const int value = q.value(0).toInt();
            q.exec(QStringLiteral("PRAGMA %1.%2 = %3")
                       .arg(quoteIdentifier(schema), pragma)
                       .arg(value));
        }
    }
    host->schemas.insert(canonical, schema);
    c->schema = schema;
    return true;
}

ExchangeApplier::Connection *ExchangeApplier::connection(const QString &name)
{
    auto it = m_connections.constFind(name);
    if (it != m_connections.constEnd())
        return it.value().get();
    auto c = std::make_shared<Connection>(name);
    if (m_shared && attach(m_shared, c.get())) {
        c->host = m_shared;
    } else {
        c->host = addHost(c->own);
        // The first database with a rollback journal takes the others in.
        if (!m_shared && c->own.isOpen() && isFile(c->own.databaseName()) &&
            joinsAtomically(journalMode(c->own, QStringLiteral("main"))))
            m_shared = c->host;
    }
    c->scratch = std::make_unique<QSqlQuery>(c->host->db);
    m_connections.insert(name, c);
    return c.get();
}

void ExchangeApplier::addConnections(const QStringList &connectionNames)
{
    for (const QString &name : connectionNames) {
        if (!name.isEmpty() && QSqlDatabase::contains(name))
            connection(name);
    }
}

bool ExchangeApplier::beginOn(Connection *c)
{
    Host *h = c->host;
    if (m_transaction == h)
        return true;
    // One transaction at a time, in line order: what is committed is always
    // a prefix of the lines.
    if (m_transaction)
        commitAll();
    if (!h->db.isOpen())
        return false;
    if (!h->control.exec(QStringLiteral("BEGIN")))
        return false; // the lines then commit one by one
    m_transaction = h;
    m_groupTime.start();
    return true;
}

void ExchangeApplier::afterApplied(Connection *c, const Pending &p)
{
    if (m_replaying)
        return;
    if (m_transaction != c->host) {
        m_log.write(); // committed on its own already
        return;
    }
    m_pending.append(p);
    if (m_pending.size() >= m_batchSize && (m_groupTime.nsecsElapsed() >= 20 * m_lastCommitNs ||
                                            m_pending.size() >= maxGroupFactor * m_batchSize))
        commitAll();
}

void ExchangeApplier::logStatement(const QString &text)
{
    m_log.add(QtDebugMsg, Q_FUNC_INFO, __LINE__, text);
}

void ExchangeApplier::writeLogRolledBack(const QString &why)
{
    m_log.add(QtWarningMsg, Q_FUNC_INFO, __LINE__,
              QStringLiteral("ExchangeApplier: the %1 statements above were rolled back (%2)")
                  .arg(m_log.size())
                  .arg(why));
    m_log.write();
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
        afterApplied(c, {lineNumber, false, line.text, c});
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
        afterApplied(c, {lineNumber, true, ident, c});
    return result;
}

ExchangeApplier::Result ExchangeApplier::run(Connection *c, const Exchange::Line &line,
                                             int lineNumber)
{
    using Exchange::Line;
    const TarselSchema::ExchangeTable &table = *line.table;

    if (line.kind == Line::Replace) {
        Prepared &p = c->replace[&table];
        if (!p.query) {
            // The statement of the table's own connection, its table named in
            // the schema the database has here.
            const QString plain =
                insertStatement(QStringLiteral("REPLACE"), table.table, table.columns);
            const QString into = QStringLiteral("REPLACE INTO ") + quoteIdentifier(table.table);
            QString sql = plain;
            if (!c->schema.isEmpty())
                sql.replace(0, into.size(),
                            QStringLiteral("REPLACE INTO ") + c->qualified(table.table));
            auto prepared = std::make_shared<QSqlQuery>(c->host->db);
            if (!prepared->prepare(sql))
                return failPrepare(c, *prepared, lineNumber); // prepared again next line
            p.query = prepared;
            p.logText = logTextOf(plain);
        }
        QSqlQuery *q = p.query.get();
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
        logStatement(p.logText);
        return Applied;
    }

    if (line.kind == Line::TableDelete) {
        if (!c->scratch->exec(QStringLiteral("DELETE FROM %1").arg(c->qualified(table.table))))
            return fail(*c->scratch, lineNumber);
        return Applied;
    }

    // Keyed delete: the key column must be a real column of the table.
    // Quoting alone is not enough: SQLite reads an unknown double-quoted name
    // as a string, and "WHERE 'x' = 'x'" would empty the table.
    const QStringList columns = tableColumns(c->name, table.table);
    if (columns.isEmpty()) {
        // No such table (or no usable connection): let SQLite say which.
        if (!c->scratch->exec(
                QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(c->qualified(table.table))))
            return fail(*c->scratch, lineNumber);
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
    Prepared &p = c->deletes[table.table + QLatin1Char('\n') + column];
    if (!p.query) {
        const QString where = QStringLiteral(" WHERE %1 = ?").arg(quoteIdentifier(column));
        auto prepared = std::make_shared<QSqlQuery>(c->host->db);
        if (!prepared->prepare(QStringLiteral("DELETE FROM ") + c->qualified(table.table) + where))
            return failPrepare(c, *prepared, lineNumber);
        p.query = prepared;
        p.logText =
            logTextOf(QStringLiteral("DELETE FROM ") + quoteIdentifier(table.table) + where);
    }
    p.query->bindValue(0, line.keyValue);
    if (!p.query->exec())
        return fail(*p.query, lineNumber);
    logStatement(p.logText);
    return Applied;
}

ExchangeApplier::Result ExchangeApplier::runOsm(Connection *c, const QString &ident, int lineNumber)
{
    const QString plain = QStringLiteral("DELETE FROM OSM_OBJ WHERE Ident = ?");
    if (!c->osm.query) {
        auto prepared = std::make_shared<QSqlQuery>(c->host->db);
        if (!prepared->prepare(c->schema.isEmpty()
                                   ? plain
                                   : QStringLiteral("DELETE FROM %1 WHERE Ident = ?")
                                         .arg(c->qualified(QStringLiteral("OSM_OBJ"))))) {
            if (m_transaction && !m_replaying)
                commitAll(); // the records of the lines before come first
            qDebug() << plain;
            qWarning() << "CIODataBase::importDB Error" << plain;
            return failPrepare(c, *prepared, lineNumber);
        }
        c->osm.query = prepared;
        c->osm.logText = logTextOf(plain);
    }
    c->osm.query->bindValue(0, ident);
    if (!c->osm.query->exec()) {
        if (m_transaction && !m_replaying)
            commitAll();
        qDebug() << plain;
        qWarning() << "CIODataBase::importDB Error" << plain;
        return fail(*c->osm.query, lineNumber);
    }
    logStatement(c->osm.logText);
    return Applied;
}

ExchangeApplier::Result ExchangeApplier::fail(QSqlQuery &query, int lineNumber)
{
    // Told as the user's line reads: the table named without the schema
    // the transaction attached its file under.
    const QString error = withoutAttachedSchemas(query.lastError().text());
    // The caller will show a box: what came before must be on disk first.
    // This also finds out at once whether SQLite rolled the transaction back.
    if (m_transaction && !m_replaying)
        commitAll();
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
    *c->scratch = prepared;
    return fail(*c->scratch, lineNumber);
}

bool ExchangeApplier::commitAll()
{
    if (!m_transaction)
        return true;
    Host *h = m_transaction;
    m_transaction = nullptr;
    QVector<Pending> pending;
    pending.swap(m_pending);
    m_pending.reserve(pending.size()); // the next group is about as large

    QElapsedTimer committing;
    committing.start();
    if (h->control.exec(QStringLiteral("COMMIT"))) {
        m_lastCommitNs = committing.nsecsElapsed();
        m_log.write();
        return true;
    }

    if (isNoTransactionError(h->control.lastError())) {
        // SQLite already undid the transaction: apply its lines again, each
        // on its own.
        if (!pending.isEmpty())
            qWarning() << "ExchangeApplier: transaction rolled back by SQLite, applying"
                       << pending.size() << "lines again";
        writeLogRolledBack(QStringLiteral("by SQLite, applied again below"));
        const int before = m_failures.size();
        replayPending(pending);
        return m_failures.size() == before;
    }

    const QString error = h->control.lastError().text();
    qWarning() << "ExchangeApplier: COMMIT failed:" << error;
    h->undo.exec(QStringLiteral("ROLLBACK"));
    writeLogRolledBack(QStringLiteral("COMMIT failed"));
    m_failedQuery = &h->control;
    const QString reason = tr("non appliquée, la validation a échoué : %1").arg(error);
    for (const Pending &p : pending)
        m_failures.append({p.lineNumber, Exchange::lineMessage(p.lineNumber, reason), reason});
    return false;
}

void ExchangeApplier::replayPending(const QVector<Pending> &pending)
{
    m_replaying = true;
    for (const Pending &p : pending) {
        const Result r = p.osm ? runOsm(p.connection, p.text, p.lineNumber)
                               : run(p.connection, Exchange::parseLine(p.text), p.lineNumber);
        if (r != Applied)
            m_failures.append({p.lineNumber, m_lastError, m_lastReason});
        m_log.write(); // each on its own, committed already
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
    const QStringList columns = TableSchema::read(c->host->db, table, c->schema).columnNames();
    if (!columns.isEmpty()) // a table that is missing now is asked about again
        c->columns.insert(table, columns);
    return columns;
}
