/*
 * Runs exchange files against the open databases and tells the user how each import ended.
 * importDB() reads the file into lines, gives them to an ExchangeRun with an ImportObserver
 * listening, then passes the summary and the collected errors to reportImportEnd(). The error list
 * is what joins them: the observer fills it during the run, and a single entry is enough to turn
 * the closing box into a warning. deleteAll() and addAll() work outside such a run, on one line
 * already split into fields.
 */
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

ImportObserver::ImportObserver(QStringList &errors) : m_errors(errors) {}

bool ImportObserver::confirmTableDelete(const QString &, const QString &table)
{
    return UserPrompts::instance().confirm(CIODataBase::tr("Attention"),
                                           CIODataBase::tableDeleteQuestion(table));
}

bool ImportObserver::aboutToWrite(const QHash<QString, QString> &targets)
{
    // With no beforeWrite callback the write goes ahead; otherwise the callback's answer decides.
    // importDB() sets both the callback and lineCount before the run starts.
    return !beforeWrite || beforeWrite(targets, lineCount);
}

void ImportObserver::lineRejected(const ExchangeLineProblem &p)
{
    // The three kinds named here stay out of m_errors because finished() gives them a box of their
    // own. Any other kind is added to the list, which makes reportImportEnd() return false.
    switch (p.kind) {
    case ExchangeLineProblem::UnknownDatabase:
        qWarning() << "CIODataBase::importGEN" << p.reason;
        return; // the box comes with the end of the run
    case ExchangeLineProblem::UnknownTable:
        // Keeps what precedes the first dot, so "A.B" logs as "A" and a name without a dot is kept
        // whole. qPrintable avoids the quotes qWarning() would put around a QString.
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

void ImportObserver::statementFailed(const ExchangeLineProblem &p, QSqlQuery *query)
{
    // Recorded before the query is looked at, so the failure counts in the final report even when
    // there is no query to show.
    m_errors << p.message;
    if (query)
        SqlMgr::showSqlError(*query);
}

void ImportObserver::finished(const ExchangeRunSummary &summary)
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

CIODataBase::CIODataBase(QObject *parent) : QObject(parent) {}

CIODataBase::~CIODataBase() = default;

QString CIODataBase::tableDeleteQuestion(const QString &table)
{
    return tr("Vous allez effacer la totalité des données de la table %1.\nVoulez-vous "
              "continuer ?")
        .arg(table);
}

QStringList CIODataBase::chooseImportFiles()
{
    return UserPrompts::instance().openFileNames(tr("Ouvrir un fichier d'import"),
                                                 tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)"));
}

void CIODataBase::importFiles(CGlobalVar *globalVar)
{
    const QStringList files = chooseImportFiles();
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
    // The list belongs to one import: without this, the second file of importFiles() would report
    // the errors of the first again.
    m_errors.clear();
    // The whole file is read before the run, so the number of lines is already known when
    // beforeWrite is asked.
    const QStringList lines = readLines(file, m_encoding);

    ImportObserver observer(m_errors);
    observer.beforeWrite = m_beforeWrite;
    observer.lineCount = lines.size();
    m_summary = ExchangeRun(globalVar->databases.connections(), importPolicy(*globalVar), observer)
                    .run(lines);
    const ExchangeRunSummary &summary = m_summary;
    // An empty name leaves connOSM as it was, so an import that names no OSM database does not
    // lose the one set earlier.
    if (!summary.osmConnection.isEmpty()) {
        globalVar->connOSM = summary.osmConnection;
        qDebug() << summary.osmConnection << QFileInfo(file.fileName()).absolutePath();
    }
    return reportImportEnd(file.fileName(), summary, m_errors);
}

QStringList CIODataBase::readLines(QFile &file, Exchange::Encoding encoding)
{
    QStringList lines;
    // Decoding goes line by line, and readLine() keeps the line ending, so decodeLine() receives
    // it too. An empty file gives an empty list.
    while (!file.atEnd())
        lines << Exchange::decodeLine(file.readLine(), 0, encoding);
    return lines;
}

ExchangeRunPolicy CIODataBase::importPolicy(const CGlobalVar &globalVar)
{
    return ExchangeRunPolicy::exchangeFile(globalVar.OSMDB);
}

bool CIODataBase::reportImportEnd(const QString &fileName, const ExchangeRunSummary &summary,
                                  const QStringList &errors, const QString &more)
{
    const QString after = more.isEmpty() ? QString() : QStringLiteral("\n\n") + more;
    // Errors are tested before the end of the run: an import that went through to its last line
    // still returns false if one line was rejected on the way.
    if (!errors.isEmpty()) {
        // What did not apply replaces the end-of-import box.
        const QString text =
            tr("Il y a eu des erreurs à l'importation\n%1").arg(errors.join(QLatin1Char('\n')));
        qWarning() << text;
        UserPrompts::instance().message(UserPrompts::Warning, tr("Importation"), text + after);
        return false;
    }
    // Stopped early with no error listed. An unknown database, an unknown table or a refused table
    // delete has already had its box from ImportObserver::finished(), so only the caller's extra
    // text is left to show.
    if (!summary.reachedEnd()) {
        if (!more.isEmpty())
            UserPrompts::instance().message(UserPrompts::Information, tr("Importation"), more);
        return false;
    }
    UserPrompts::instance().message(UserPrompts::Information, tr("Importation"),
                                    tr("Importation terminée\n %1").arg(fileName) + after);
    return true;
}

void CIODataBase::deleteAll(QSqlDatabase db, QStringList &fields)
{
    // The fields are joined back into one line and parsed again, so the parser decides what kind
    // of line this is, not the caller.
    const Exchange::Line line = Exchange::parseLine(fields.join(QLatin1Char(';')));
    // Only the two kinds of delete get past this point; a line of another kind never reaches the
    // applier.
    if (line.kind != Exchange::Line::KeyedDelete && line.kind != Exchange::Line::TableDelete) {
        qWarning() << "CIODataBase::deleteAll refused" << line.text;
        return;
    }
    // Emptying a whole table needs the user's consent; a keyed delete is applied without a
    // question.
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
    // The values start at index 3 and last is inclusive: last = 5 needs at least six fields and
    // binds fields 3, 4 and 5. Below 3 there would be nothing to bind, so the query is not run.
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
    // addBindValue() binds by position, so the placeholders must stand in the order of the fields:
    // the first one takes fields.at(3).
    for (int i = 3; i <= last; ++i)
        query.addBindValue(fields.at(i));
}
