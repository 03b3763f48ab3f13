#include "ciodatabase.h"

#include "cglobalvar.h"
#include "databases.h"
#include "exchangeapplier.h"
#include "exchangeline.h"
#include "exchangerun.h"
#include "sqlmgr.h"
#include "tarselschema.h"
#include "userprompts.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// What the importer tells the user while a file is applied: the boxes and
// log records of the import, collected errors for the box at the end.
class ImportObserver : public ExchangeRunObserver
{
public:
    ImportObserver(QStringList &errors, const CIODataBase::BeforeWrite &beforeWrite,
                   int lineCount)
        : m_errors(errors), m_beforeWrite(beforeWrite), m_lineCount(lineCount)
    {
    }

    bool aboutToWrite(const QHash<QString, QString> &targets) override
    {
        return !m_beforeWrite || m_beforeWrite(targets, m_lineCount);
    }

    bool confirmTableDelete(const QString &, const QString &table) override
    {
        return UserPrompts::instance().confirm(CIODataBase::tr("Attention"),
                                               CIODataBase::tableDeleteQuestion(table));
    }

    void lineRejected(const ExchangeLineProblem &p) override
    {
        switch (p.kind) {
        case ExchangeLineProblem::UnknownDatabase:
            qWarning() << "CIODataBase::importGEN" << p.reason;
            return; // the box comes with the end of the run
        case ExchangeLineProblem::UnknownTable:
            qWarning() << qPrintable(QStringLiteral("CIODataBase::importDB ") +
                                     p.table.section(QLatin1Char('.'), 0, 0))
                       << p.reason;
            return;
        case ExchangeLineProblem::TableDeleteRefused:
            return;
        default:
            qWarning() << "CIODataBase::importDB" << p.message;
            m_errors << p.message;
            return;
        }
    }

    void statementFailed(const ExchangeLineProblem &p, QSqlQuery *query) override
    {
        m_errors << p.message;
        if (query)
            SqlMgr::showSqlError(*query);
    }

    void finished(const ExchangeRunSummary &summary) override
    {
        if (!summary.stopped)
            return;
        // The box of the line the import stopped at, then where it stopped.
        const QString where = ExchangeRun::stopSentence(summary);
        const ExchangeLineProblem &p = summary.stopProblem;
        switch (p.kind) {
        case ExchangeLineProblem::UnknownDatabase:
        case ExchangeLineProblem::UnknownTable:
            UserPrompts::instance().message(UserPrompts::Warning, CIODataBase::tr("Importation"),
                                            p.reason + QStringLiteral("\n\n") + where);
            break;
        case ExchangeLineProblem::TableDeleteRefused:
            UserPrompts::instance().message(UserPrompts::Information, CIODataBase::tr("Import"),
                                            CIODataBase::tr("L'import a été annulé.") +
                                                QStringLiteral("\n\n") + where);
            break;
        default:
            break; // in the error list
        }
    }

private:
    QStringList &m_errors;
    const CIODataBase::BeforeWrite &m_beforeWrite;
    int m_lineCount;
};

} // namespace

CIODataBase::CIODataBase(QObject *parent) : QObject(parent) {}

CIODataBase::~CIODataBase() = default;

QString CIODataBase::tableDeleteQuestion(const QString &table)
{
    return tr("Vous allez effacer la totalité des données de la table %1.\nVoulez-vous "
              "continuer ?")
        .arg(table);
}

void CIODataBase::importFiles(CGlobalVar *globalVar)
{
    const QStringList files = UserPrompts::instance().openFileNames(
        tr("Ouvrir un fichier d'import"), tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)"));
    for (const QString &fileName : files) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that stopped on an error does not keep the next one out.
        importDB(file, globalVar);
        file.close();
    }
}

bool CIODataBase::importDB(QFile &file, CGlobalVar *globalVar)
{
    m_errors.clear();
    QStringList lines;
    while (!file.atEnd())
        lines << Exchange::decodeLine(file.readLine());

    const ExchangeRunPolicy policy = ExchangeRunPolicy::exchangeFile(globalVar->OSMDB);
    ImportObserver observer(m_errors, m_beforeWrite, lines.size());
    m_summary = ExchangeRun(Databases::connections(*globalVar), policy, observer).run(lines);
    const ExchangeRunSummary &summary = m_summary;
    if (!summary.osmConnection.isEmpty()) {
        globalVar->connOSM = summary.osmConnection;
        qDebug() << summary.osmConnection << QFileInfo(file.fileName()).absolutePath();
    }

    if (!m_errors.isEmpty()) {
        // What did not apply replaces the end-of-import box.
        const QString text =
            tr("Il y a eu des erreurs à l'importation\n%1").arg(m_errors.join(QLatin1Char('\n')));
        qWarning() << text;
        UserPrompts::instance().message(UserPrompts::Warning, tr("Importation"), text);
        return false;
    }
    if (!summary.reachedEnd())
        return false;
    UserPrompts::instance().message(UserPrompts::Information, tr("Importation"),
                                    tr("Importation terminée\n %1").arg(file.fileName()));
    return true;
}

void CIODataBase::deleteAll(QSqlDatabase db, QStringList &fields)
{
    const Exchange::Line line = Exchange::parseLine(fields.join(QLatin1Char(';')));
    if (line.kind != Exchange::Line::KeyedDelete && line.kind != Exchange::Line::TableDelete) {
        qWarning() << "CIODataBase::deleteAll refused" << line.text;
        return;
    }
    if (line.kind == Exchange::Line::TableDelete) {
        if (!UserPrompts::instance().confirm(tr("Attention"),
                                             tableDeleteQuestion(line.table->table))) {
            UserPrompts::instance().message(UserPrompts::Information, tr("Import"),
                                            tr("L'import a été annulé."));
            return;
        }
    }
    ExchangeApplier applier;
    const ExchangeApplier::Result result = applier.apply(line, db.connectionName(), 0);
    applier.commit();
    if (result == ExchangeApplier::Failed && applier.failedQuery())
        SqlMgr::showSqlError(*applier.failedQuery());
    else if (result == ExchangeApplier::Rejected)
        qWarning() << "CIODataBase::deleteAll" << applier.lastError();
}

void CIODataBase::addAll(QSqlQuery &query, QStringList &fields, int last)
{
    if (last < 3 || last >= fields.size())
        return;
    bindAll(query, fields, last);
    if (query.exec())
        qDebug() << query.lastQuery();
    else
        SqlMgr::showSqlError(query);
}

void CIODataBase::bindAll(QSqlQuery &query, QStringList &fields, int last)
{
    if (last >= fields.size())
        return;
    for (int i = 3; i <= last; ++i)
        query.addBindValue(fields.at(i));
}
