#include "ciodatabase.h"

#include "cglobalvar.h"
#include "exchangeapplier.h"
#include "exchangeline.h"
#include "sqlmgr.h"
#include "tarselschema.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>

namespace {

// Connection name recorded in the settings for a table-bearing database code.
QString connectionFor(const QString &dbCode, const CGlobalVar *globalVar)
{
    if (dbCode == QLatin1String("GEN"))
        return globalVar->connGEN;
    if (dbCode == QLatin1String("WPT"))
        return globalVar->connWPT;
    if (dbCode == QLatin1String("RTE"))
        return globalVar->connRTE;
    if (dbCode == QLatin1String("M3D"))
        return globalVar->connM3D;
    if (dbCode == QLatin1String("OBJ"))
        return globalVar->connOBJ;
    if (dbCode == QLatin1String("TXY"))
        return globalVar->connTXY;
    return QString();
}

// True when `name` is a plain file name that stays inside `dir`: no path
// separator, no "..", no drive, and (for an existing file reached through a
// link) a real location inside the directory too.
bool isFileNameInside(const QString &name, const QDir &dir)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    const QFileInfo info(dir, name);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(dir.absolutePath()))
        return false;
    if (info.exists()) {
        const QString real = QFileInfo(info.canonicalFilePath()).absolutePath();
        if (real != dir.canonicalPath())
            return false;
    }
    return true;
}

// A line as quoted in the error list: long lines are cut, so that a file of
// huge lines still gives a readable box.
QString elided(const QString &text)
{
    const int limit = 200;
    return text.size() <= limit ? text : text.left(limit) + QStringLiteral("...");
}

} // namespace

CIODataBase::CIODataBase(QObject *parent) : QObject(parent) {}

CIODataBase::~CIODataBase() = default;

void CIODataBase::importFiles(CGlobalVar *globalVar)
{
    const QStringList files =
        QFileDialog::getOpenFileNames(nullptr, tr("Ouvrir un fichier d'import"), QString(),
                                      tr("Fichier Tarsel Export (*.CSV);;Tous (*.*)"));
    for (const QString &fileName : files) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that stopped on an error does not keep the next one out.
        importDB(file, globalVar);
        file.close();
    }
}

// Asks before a whole-table delete; on any answer but OK says the import is
// cancelled.
static bool confirmTableDelete(const QString &table)
{
    const int answer = QMessageBox::warning(
        nullptr, CIODataBase::tr("Attention"),
        CIODataBase::tr("Vous allez effacer la totalité des données de la table "
                        "%1.\nVoulez vous continuer ?")
            .arg(table),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        return true;
    QMessageBox::information(nullptr, CIODataBase::tr("Import"),
                             CIODataBase::tr("L'import a été annulé."), QMessageBox::Ok);
    return false;
}

void CIODataBase::flush(ExchangeApplier &applier)
{
    if (!applier.commit()) {
        if (QSqlQuery *q = applier.failedQuery())
            SqlMgr::showSqlError(*q);
    }
    for (const ExchangeApplier::Failure &f : applier.takeFailures())
        m_errors << f.message;
}

void CIODataBase::report(ExchangeApplier &applier, int result)
{
    if (result == ExchangeApplier::Applied)
        return;
    QSqlQuery *failed = applier.failedQuery();
    const QString message = applier.lastError();
    flush(applier); // the box below must find every earlier line on disk
    m_errors << message;
    if (failed)
        SqlMgr::showSqlError(*failed);
    else
        qWarning() << "CIODataBase::importDB" << message;
}

bool CIODataBase::finish(QFile &file, ExchangeApplier &applier, bool reachedEnd)
{
    flush(applier);
    if (!m_errors.isEmpty()) {
        // What did not apply replaces the end-of-import box.
        const QString text =
            tr("Il y a eu des erreurs à l'importation\n%1").arg(m_errors.join(QLatin1Char('\n')));
        qWarning() << text;
        QMessageBox::warning(nullptr, tr("Erreur SQL"), text, QMessageBox::Ok);
        return false;
    }
    if (!reachedEnd)
        return false;
    QMessageBox::information(nullptr, tr("Importation"),
                             tr("Importation terminée\n %1").arg(file.fileName()), QMessageBox::Ok);
    return true;
}

bool CIODataBase::importDB(QFile &file, CGlobalVar *globalVar)
{
    using Exchange::Line;
    m_errors.clear();
    ExchangeApplier applier;

    int lineNumber = 0;
    while (!file.atEnd()) {
        const Line line = Exchange::parseRawLine(file.readLine());
        ++lineNumber;

        switch (line.kind) {
        case Line::OsmStart:
            return importOsmList(file, globalVar, applier, lineNumber);

        case Line::UnknownDatabase: {
            flush(applier);
            const QString message =
                tr("La base de données %1 est inconnue.\n%2").arg(line.fields.at(0), line.text);
            qWarning() << "CIODataBase::importGEN" << message;
            QMessageBox::warning(nullptr, tr("Erreur SQL"), message, QMessageBox::Ok);
            return finish(file, applier, false);
        }

        case Line::UnknownTable: {
            flush(applier);
            const QString message = tr("La table %1 est inconnue dans la base de données %2.\n%3")
                                        .arg(line.fields.at(1), line.dbCode, line.text);
            qWarning() << qPrintable(QStringLiteral("CIODataBase::importDB ") + line.dbCode)
                       << message;
            QMessageBox::warning(nullptr, tr("Erreur SQL"), message, QMessageBox::Ok);
            return finish(file, applier, false);
        }

        case Line::Malformed: {
            // Never read past the fields the line has: refuse it, go on.
            const QString message =
                tr("Ligne %1 : %2 champs au lieu d'au moins %3, ligne ignorée : %4")
                    .arg(lineNumber)
                    .arg(line.fields.size())
                    .arg(line.fieldsNeeded)
                    .arg(elided(line.text));
            qWarning() << "CIODataBase::importDB" << message;
            m_errors << message;
            break;
        }

        case Line::NoOp:
            break;

        case Line::TableDelete:
            flush(applier);
            if (!confirmTableDelete(line.table->table))
                return finish(file, applier, false); // cancelled: the file stops here
            report(applier, applier.apply(line, connectionFor(line.dbCode, globalVar), lineNumber));
            break;

        case Line::Replace:
        case Line::KeyedDelete:
            report(applier, applier.apply(line, connectionFor(line.dbCode, globalVar), lineNumber));
            break;
        }
    }
    return finish(file, applier, true);
}

bool CIODataBase::importOsmList(QFile &file, CGlobalVar *globalVar, ExchangeApplier &applier,
                                int &lineNumber)
{
    // The line after "OSM" names the OSM database, a file of the OSM directory.
    const QString name = file.atEnd() ? QString() : Exchange::decodeLine(file.readLine());
    ++lineNumber;

    bool accepted = isFileNameInside(name, globalVar->OSMDB);
    if (accepted && QSqlDatabase::contains(name)) {
        // addDB reuses a connection of that name as it is: it must be this file.
        const QString registered = QSqlDatabase::database(name, false).databaseName();
        accepted = QFileInfo(registered).absoluteFilePath() ==
                   QFileInfo(globalVar->OSMDB, name).absoluteFilePath();
    }
    if (!accepted) {
        const QString message =
            tr("Ligne %1 : le nom de base OSM \"%2\" est refusé, ce doit être le nom d'un "
               "fichier du répertoire %3.")
                .arg(lineNumber)
                .arg(name, globalVar->OSMDB.path());
        qWarning() << "CIODataBase::importDB" << message;
        m_errors << message;
        return finish(file, applier, false);
    }

    globalVar->connOSM = name;
    qDebug() << name << QFileInfo(file.fileName()).absolutePath();
    flush(applier); // addDB may show a box
    globalVar->sqlMgr->addDB(name, globalVar->OSMDB.path());

    // Every further line is one identifier, whatever it looks like.
    while (!file.atEnd()) {
        const QString ident = Exchange::decodeLine(file.readLine());
        ++lineNumber;
        if (applier.applyOsmIdent(name, ident, lineNumber) != ExchangeApplier::Applied)
            m_errors << applier.lastError();
    }
    return finish(file, applier, true);
}

void CIODataBase::deleteAll(QSqlDatabase db, QStringList &fields)
{
    const Exchange::Line line = Exchange::parseLine(fields.join(QLatin1Char(';')));
    if (line.kind != Exchange::Line::KeyedDelete && line.kind != Exchange::Line::TableDelete) {
        qWarning() << "CIODataBase::deleteAll refused" << line.text;
        return;
    }
    if (line.kind == Exchange::Line::TableDelete && !confirmTableDelete(line.table->table))
        return;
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
