/*
 * Runs an import from the choice of files to the closing message, and applies single delete or
 * insert lines. importDB gathers the decoded lines, the run policy and the connections into one
 * request, and DatabaseUpdate does the work, calling back through a local observer for prompts and
 * for the hook before writing. Outcomes stay in m_summary and m_errors until the next import
 * replaces them. deleteAll, addAll and bindAll work outside that run and leave both untouched.
 */
#include "ciodatabase.h"

#include "cglobalvar.h"
#include "databases.h"
#include "databaseupdate.h"
#include "exchangeapplier.h"
#include "exchangeline.h"
#include "sqlmgr.h"
#include "tarselschema.h"
#include "userprompts.h"

#include <QDebug>
#include <QFile>
#include <QSqlQuery>

namespace {

// The importer's observer: its prompts, and the hook before the first write.
class ImportObserver : public PromptsObserver
{
public:
    ImportObserver(UserPrompts &prompts, const CIODataBase::BeforeWrite &beforeWrite)
        : PromptsObserver(prompts), m_beforeWrite(beforeWrite)
    {
    }
    bool aboutToWrite(const QHash<QString, QString> &targets, int lineCount) override
    {
        // An unset hook lets the run go on; calling an empty std::function would throw.
        return !m_beforeWrite || m_beforeWrite(targets, lineCount);
    }

private:
    // Held by reference, so the hook must outlive the observer; importDB keeps the observer on its
    // stack and the hook in a member.
    const CIODataBase::BeforeWrite &m_beforeWrite;
};

} // namespace

CIODataBase::CIODataBase(QObject *parent) : CIODataBase(UserPrompts::silent(), parent) {}

CIODataBase::CIODataBase(UserPrompts &prompts, QObject *parent)
    : QObject(parent), m_prompts(prompts)
{
}

CIODataBase::~CIODataBase() = default;

QString CIODataBase::tableDeleteQuestion(const QString &table)
{
    return DatabaseUpdate::tableDeleteQuestion(table);
}

QStringList CIODataBase::chooseImportFiles(UserPrompts &prompts)
{
    return prompts.openFileNames(tr("Ouvrir un fichier d'import"),
                                 tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)"));
}

// Each file is a separate importDB run, so afterwards errors() and lastSummary() describe only the
// last file that opened.
void CIODataBase::importFiles(CGlobalVar *globalVar)
{
    const QStringList files = chooseImportFiles(m_prompts);
    for (const QString &fileName : files) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that stopped on an error does not keep the next one out.
        importDB(file, globalVar);
        file.close();
    }
}

// globalVar must not be null: the policy, the connections and the OSM members are all taken from
// it.
bool CIODataBase::importDB(QFile &file, CGlobalVar *globalVar)
{
    DatabaseUpdate::Request request;
    request.filePath = file.fileName();
    request.lines = readLines(file, m_encoding);
    request.policy = importPolicy(*globalVar);
    request.connections = globalVar->databases.connections();
    ImportObserver observer(m_prompts, m_beforeWrite);
    const DatabaseUpdate::Outcome outcome = DatabaseUpdate::run(request, observer);
    // Stored before the closing message, which is built from these two members.
    m_summary = outcome.summary;
    m_errors = outcome.problems;
    DatabaseUpdate::adoptOsmConnection(outcome, globalVar->connOSM, globalVar->OSMDB, m_prompts);
    return DatabaseUpdate::tellImportEnd(m_prompts, file.fileName(), m_summary, m_errors);
}

QStringList CIODataBase::readLines(QFile &file, Exchange::Encoding encoding)
{
    return DatabaseUpdate::readLines(file, encoding);
}

ExchangeRunPolicy CIODataBase::importPolicy(const CGlobalVar &globalVar)
{
    return ExchangeRunPolicy::exchangeFile(globalVar.OSMDB);
}

void CIODataBase::deleteAll(QSqlDatabase db, QStringList &fields)
{
    // The split fields are joined again so that the line parser decides which kind of delete this
    // is.
    const Exchange::Line line = Exchange::parseLine(fields.join(QLatin1Char(';')));
    if (line.kind != Exchange::Line::KeyedDelete && line.kind != Exchange::Line::TableDelete) {
        qWarning() << "CIODataBase::deleteAll refused" << line.text;
        return;
    }
    // A keyed delete goes ahead without a question.
    if (line.kind == Exchange::Line::TableDelete) {
        if (!m_prompts.confirm(tr("Attention"), tableDeleteQuestion(line.table->table))) {
            m_prompts.message(UserPrompts::Information, tr("Import"), tr("L'import a été annulé."));
            return;
        }
    }
    ExchangeApplier applier;
    const ExchangeApplier::Result result = applier.apply(line, db.connectionName(), 0);
    applier.commitAll();
    // The applier owns the state read here, so it has to live past the commit.
    if (result == ExchangeApplier::Failed && applier.failedQuery())
        SqlMgr(m_prompts).showSqlError(*applier.failedQuery());
    else if (result == ExchangeApplier::Rejected)
        qWarning() << "CIODataBase::deleteAll" << applier.lastError();
}

void CIODataBase::addAll(QSqlQuery &query, QStringList &fields, int last)
{
    // With five fields, last = 4 binds fields 3 and 4, while last = 5 returns before anything is
    // bound.
    if (last < 3 || last >= fields.size())
        return;
    bindAll(query, fields, last);
    if (query.exec())
        qDebug() << query.lastQuery();
    else
        SqlMgr(m_prompts).showSqlError(query);
}

void CIODataBase::bindAll(QSqlQuery &query, QStringList &fields, int last)
{
    if (last >= fields.size())
        return;
    // Fields 0 to 2 hold the database, table and operation, as in "M3D;MOD;+;". Values are
    // appended in field order, so the statement's placeholders must follow that order.
    for (int i = 3; i <= last; ++i)
        query.addBindValue(fields.at(i));
}
