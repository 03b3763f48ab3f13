/*
 * Runs one update from its lines to a result the caller can show, and builds the boxes that tell
 * the user how it ended. DatabaseUpdate::run wraps the caller's observer in Steps, which
 * ExchangeRun calls back. Steps and run fill the same Outcome: Steps writes the refusal and the
 * backup, run the rest. The apply lock taken with the backup stays in Steps until the outcome is
 * recorded. Afterwards the caller passes the Outcome to adoptOsmConnection, and its summary and
 * problems to tellImportEnd.
 */
#include "databaseupdate.h"

#include "databases.h"
#include "runbackup.h"
#include "sqlmgr.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <memory>

// ---- Observers -------------------------------------------------------------

DatabaseUpdateObserver::~DatabaseUpdateObserver() = default;
bool DatabaseUpdateObserver::aboutToWrite(const QHash<QString, QString> &, int)
{
    return true;
}
// With this answer the loop in Steps::takeBackup ends after its first attempt, so an update with
// nobody to ask is refused instead of waiting on the lock.
bool DatabaseUpdateObserver::retryLocked(const QString &)
{
    return false;
}
bool DatabaseUpdateObserver::confirmTableDelete(const QString &, const QString &)
{
    return false;
}
void DatabaseUpdateObserver::lineRejected(const ExchangeLineProblem &) {}
void DatabaseUpdateObserver::statementFailed(const ExchangeLineProblem &, const DatabaseError &) {}
void DatabaseUpdateObserver::databaseNotOpened(const QString &) {}
void DatabaseUpdateObserver::progress(int, int) {}
bool DatabaseUpdateObserver::cancelRequested()
{
    return false;
}

// The importer's texts keep the importer's context ("CIODataBase").

bool PromptsObserver::confirmTableDelete(const QString &, const QString &table)
{
    return m_prompts.confirm(QCoreApplication::translate("CIODataBase", "Attention"),
                             DatabaseUpdate::tableDeleteQuestion(table));
}

void PromptsObserver::statementFailed(const ExchangeLineProblem &, const DatabaseError &error)
{
    // Steps passes a null error when it was given no query, so several lines lost together do not
    // open one box each.
    if (!error.isNull())
        SqlMgr::showSqlError(m_prompts, error);
}

void PromptsObserver::databaseNotOpened(const QString &name)
{
    SqlMgr::reportOpenFailure(m_prompts, name);
}

// ---- The update ----------------------------------------------------------------

namespace {

// Must name the same kinds as the cases of stopMessage. A kind listed here but not there would be
// dropped from the problems and get no box either.
bool hasBoxOfItsOwn(const ExchangeLineProblem &p)
{
    return p.kind == ExchangeLineProblem::UnknownDatabase ||
           p.kind == ExchangeLineProblem::UnknownTable ||
           p.kind == ExchangeLineProblem::TableDeleteRefused;
}

// The run's observer: the refusals and the backup before the first write,
// the log records, and the time the user spends on questions and messages.
class Steps : public ExchangeRunObserver
{
public:
    // Keeps references, not copies: the request, the observer and the outcome must outlive this
    // object. It writes into the outcome while the run is still going.
    Steps(const DatabaseUpdate::Request &request, int lineCount, DatabaseUpdateObserver &observer,
          DatabaseUpdate::Outcome &outcome)
        : m_request(request), m_lineCount(lineCount), m_observer(observer), m_outcome(outcome)
    {
    }

    bool aboutToWrite(const QHash<QString, QString> &targets) override
    {
        // A database the update writes that was locked at start is not open:
        // refused as one locked now would be.
        for (const QString &path : m_request.lockedFiles) {
            // Looked up by file name alone, without its directory; a file that matches no known
            // database is skipped.
            const Databases::Info *info = Databases::forFileName(QFileInfo(path).fileName());
            // A locked file refuses the update only if its code is among the targets with an empty
            // value. One that this update does not write does not matter.
            if (info && targets.contains(info->code) && targets.value(info->code).isEmpty()) {
                refuse(RunBackup::lockedText(path, QStringLiteral("database is locked")), true);
                return false;
            }
        }
        // The backup comes before the observer's question. If it fails, the refusal is already in
        // the outcome and the observer is not asked.
        if (m_request.backup && !takeBackup(targets))
            return false;
        return timed([&] { return m_observer.aboutToWrite(targets, m_lineCount); });
    }
    bool confirmTableDelete(const QString &dbCode, const QString &table) override
    {
        return timed([&] { return m_observer.confirmTableDelete(dbCode, table); });
    }
    void lineRejected(const ExchangeLineProblem &p) override
    {
        // Logged before the observer is called, so the record does not wait for a message box to
        // be closed.
        log(p);
        timed([&] {
            m_observer.lineRejected(p);
            return true;
        });
    }
    void statementFailed(const ExchangeLineProblem &p, QSqlQuery *query) override
    {
        if (m_request.isExportList())
            log(p);
        // The error is taken out of the query as a value first, so observers do not depend on the
        // query or its state.
        const DatabaseError error = query ? DatabaseError::of(*query) : DatabaseError();
        timed([&] {
            m_observer.statementFailed(p, error);
            return true;
        });
    }
    void databaseNotOpened(const QString &name) override
    {
        timed([&] {
            m_observer.databaseNotOpened(name);
            return true;
        });
    }
    // Not timed, unlike the questions and messages: what the observer spends here and in
    // cancelRequested stays in the run's duration.
    void progress(int done, int total) override { m_observer.progress(done, total); }
    bool cancelRequested() override { return m_observer.cancelRequested(); }

    qint64 answeringMs() const { return m_answeringMs; }
    // Held from the backup to the end of the run.
    std::shared_ptr<QLockFile> applyLock;

private:
    // Adds the length of the call to a running total. The call must return a bool, which is why
    // the callbacks without a result return true.
    template <typename Call> bool timed(Call call)
    {
        QElapsedTimer timer;
        timer.start();
        const bool result = call();
        m_answeringMs += timer.elapsed();
        return result;
    }

    void refuse(const QString &why, bool locked)
    {
        m_outcome.refusal = why;
        m_outcome.locked = locked;
    }

    bool takeBackup(const QHash<QString, QString> &targets)
    {
        const BackupStore::Applied applied{
            m_request.isExportList() ? QString() : QFileInfo(m_request.filePath).absoluteFilePath(),
            m_lineCount};
        // One call shared by the first attempt and the retries, so each uses the same targets and
        // settings.
        auto take = [&] {
            return RunBackup::take(m_request.workDirectory, targets, applied, m_request.keepCount,
                                   m_request.policy.osmDirectory);
        };
        RunBackup::Result result = take();
        // Only a lock is worth another try: any other error ends the loop without a question.
        // There is no limit on attempts; the observer's answer decides.
        while (result.locked && timed([&] { return m_observer.retryLocked(result.error); }))
            result = take();
        // After a declined retry the result is still marked locked, and that reaches the outcome
        // so the caller can tell a lock from another failure.
        if (!result.ok()) {
            refuse(result.error, result.locked);
            return false;
        }
        m_outcome.backup = result.backup;
        // Shared with the member, since the lock would otherwise be let go when the local result
        // is destroyed, before anything is written.
        applyLock = result.applyLock;
        return true;
    }

    // The records of the lines that did not apply.
    void log(const ExchangeLineProblem &p) const
    {
        if (m_request.isExportList()) {
            qWarning() << "ExportListExecutor" << p.message;
            return;
        }
        switch (p.kind) {
        case ExchangeLineProblem::UnknownDatabase:
            qWarning() << "CIODataBase::importGEN" << p.reason;
            return;
        case ExchangeLineProblem::UnknownTable:
            // Keeps what stands before the first dot: "A.B" gives "A". qPrintable keeps QDebug
            // from putting quotes around the text.
            qWarning() << qPrintable(QStringLiteral("CIODataBase::importDB ") +
                                     p.table.section(QLatin1Char('.'), 0, 0))
                       << p.reason;
            return;
        // No record: the delete was declined, it did not fail.
        case ExchangeLineProblem::TableDeleteRefused:
            return;
        default:
            qWarning() << "CIODataBase::importDB" << p.message;
            return;
        }
    }

    const DatabaseUpdate::Request &m_request;
    const int m_lineCount;
    DatabaseUpdateObserver &m_observer;
    DatabaseUpdate::Outcome &m_outcome;
    qint64 m_answeringMs = 0;
};

} // namespace

DatabaseUpdate::Outcome DatabaseUpdate::run(const Request &request,
                                            DatabaseUpdateObserver &observer)
{
    Outcome outcome;
    QStringList read;
    // Tests whether lines were given, not whether there are some: an empty list counts as given
    // and the file is not opened.
    if (!request.lines) {
        QFile file(request.filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            outcome.readError = file.errorString();
            return outcome;
        }
        read = readLines(file, request.encoding);
    }
    // Refers to the caller's list or to the local one without copying, so `read` has to be
    // declared outside the block above.
    const QStringList &lines = request.lines ? *request.lines : read;

    Steps steps(request, lines.size(), observer, outcome);
    // Taken before the run, to tell later whether the OSM connection is one the run opened or one
    // that existed already.
    const QStringList before = QSqlDatabase::connectionNames();
    // The ExchangeRun is a temporary, destroyed at the end of this statement and so before
    // removeDatabase below.
    outcome.summary = ExchangeRun(request.connections, request.policy, steps).run(lines);
    // A reference, so the corrected time lands in the outcome. With 12000 ms measured and 5000 ms
    // of answering, 7000 remain; the floor at 0 keeps the result from going negative.
    ExchangeRunSummary &summary = outcome.summary;
    // The time taken is the run's, not the user's answering.
    summary.elapsedMs = qMax<qint64>(0, summary.elapsedMs - steps.answeringMs());
    // Has to follow the time correction and precede the reset below: the record is made with the
    // final figures and while the lock is still held.
    RunBackup::recordOutcome(outcome.backup, summary);
    steps.applyLock.reset(); // the next update may run

    for (const ExchangeLineProblem &p : qAsConst(summary.problems)) {
        const bool boxOfItsOwn =
            summary.stopped && hasBoxOfItsOwn(p) && p.lineNumber == summary.stopProblem.lineNumber;
        if (!boxOfItsOwn)
            outcome.problems << p.message;
    }

    const QString &osm = summary.osmConnection;
    if (!osm.isEmpty()) {
        qDebug() << osm << QFileInfo(request.filePath).absolutePath();
        // A connection belongs to the thread that opened it.
        if (!request.keepOsmConnection && !before.contains(osm) && QSqlDatabase::contains(osm)) {
            // A connection the caller already had is left open. The flag set next tells
            // adoptOsmConnection to open this one again.
            QSqlDatabase::removeDatabase(osm);
            outcome.osmToReopen = true;
        }
    }
    return outcome;
}

QStringList DatabaseUpdate::readLines(QIODevice &file, Exchange::Encoding encoding)
{
    QStringList lines;
    Exchange::forEachRawLine(
        file, [&](const QByteArray &raw) { lines << Exchange::decodeLine(raw, 0, encoding); });
    return lines;
}

void DatabaseUpdate::adoptOsmConnection(const Outcome &outcome, QString &connOSM,
                                        const QDir &osmDirectory, UserPrompts &prompts)
{
    const QString &osm = outcome.summary.osmConnection;
    // No OSM database in this run: the caller's connOSM keeps its value.
    if (osm.isEmpty())
        return;
    connOSM = osm;
    if (outcome.osmToReopen)
        SqlMgr(prompts).addDB(osm, osmDirectory.path());
}

QString DatabaseUpdate::tableDeleteQuestion(const QString &table)
{
    // The placeholder is filled after translation, so a translated text must keep its %1.
    return QCoreApplication::translate(
               "CIODataBase",
               "Vous allez effacer la totalité des données de la table %1.\nVoulez-vous "
               "continuer ?")
        .arg(table);
}

DatabaseUpdate::Message DatabaseUpdate::stopMessage(const ExchangeRunSummary &summary)
{
    if (!summary.stopped)
        return {};
    const QString where = ExchangeRun::stopSentence(summary);
    const ExchangeLineProblem &p = summary.stopProblem;
    switch (p.kind) {
    case ExchangeLineProblem::UnknownDatabase:
    case ExchangeLineProblem::UnknownTable:
        return {UserPrompts::Warning, QCoreApplication::translate("CIODataBase", "Importation"),
                p.reason + QStringLiteral("\n\n") + where};
    case ExchangeLineProblem::TableDeleteRefused:
        return {UserPrompts::Information, QCoreApplication::translate("CIODataBase", "Import"),
                QCoreApplication::translate("CIODataBase", "L'import a été annulé.") +
                    QStringLiteral("\n\n") + where};
    // These kinds are not left out by hasBoxOfItsOwn, so run has put their message in the list
    // that importEndMessage shows.
    default:
        return {}; // among the problems
    }
}

DatabaseUpdate::Message DatabaseUpdate::importEndMessage(const QString &fileName,
                                                         const ExchangeRunSummary &summary,
                                                         const QStringList &problems,
                                                         const QString &more)
{
    const QString after = more.isEmpty() ? QString() : QStringLiteral("\n\n") + more;
    // Problems win even when the end was reached: one failed line is enough for the warning
    // instead of "Importation terminée".
    if (!problems.isEmpty()) {
        // What did not apply replaces the end-of-import box.
        return {
            UserPrompts::Warning, QCoreApplication::translate("CIODataBase", "Importation"),
            QCoreApplication::translate("CIODataBase", "Il y a eu des erreurs à l'importation\n%1")
                    .arg(problems.join(QLatin1Char('\n'))) +
                after};
    }
    // Without `more` the text is empty, which makes the message null, and tellImportEnd then shows
    // no end box.
    if (!summary.reachedEnd())
        return {UserPrompts::Information, QCoreApplication::translate("CIODataBase", "Importation"),
                more};
    return {UserPrompts::Information, QCoreApplication::translate("CIODataBase", "Importation"),
            QCoreApplication::translate("CIODataBase", "Importation terminée\n %1").arg(fileName) +
                after};
}

bool DatabaseUpdate::tellImportEnd(UserPrompts &prompts, const QString &fileName,
                                   const ExchangeRunSummary &summary, const QStringList &problems,
                                   const QString &more)
{
    // The stop box comes first. A file with earlier problems that stops at an unknown table shows
    // two boxes: where it stopped, then the problems.
    const Message stop = stopMessage(summary);
    if (!stop.isNull())
        prompts.message(stop.icon, stop.title, stop.text);
    const Message end = importEndMessage(fileName, summary, problems, more);
    if (!problems.isEmpty())
        qWarning() << QCoreApplication::translate("CIODataBase",
                                                  "Il y a eu des erreurs à l'importation\n%1")
                          .arg(problems.join(QLatin1Char('\n')));
    if (!end.isNull())
        prompts.message(end.icon, end.title, end.text);
    // Both tests are needed: a run stopped at a line with a box of its own can leave the problems
    // empty.
    return problems.isEmpty() && summary.reachedEnd();
}
