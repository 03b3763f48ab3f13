#ifndef DATABASEUPDATE_H
#define DATABASEUPDATE_H

// One update of the databases as the user asks for it, whoever asks: an
// exchange file ("Mise à jour", --apply) or the export list. The one corridor
// the window's worker, the command line and the importer's faces go through:
//
//  1. the lines: given, or read from the exchange file in its encoding;
//  2. before the first write (ExchangeRunObserver::aboutToWrite): a database
//     the update writes that was locked at start refuses the update; then the
//     backup of the files it writes (runbackup.h), holding the apply lock of
//     the work directory, a database locked now asking the observer whether
//     to try again; a backup that cannot be taken refuses the update;
//  3. the run (exchangerun.h) with the caller's policy;
//  4. the backup records how the run ended, the apply lock is let go;
//  5. an OSM database the run opened on a thread of its own is closed again
//     there, and adoptOsmConnection opens it on the caller's thread.
//
// Questions, progress and cancel go through the observer; failures come back
// as values (the outcome's refusal, problems, DatabaseError): the caller
// decides how to show them. The time spent in the observer's questions and
// messages is not counted in the run's duration.

#include "backupstore.h"
#include "databaseerror.h"
#include "exchangerun.h"
#include "userprompts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

class DatabaseUpdateObserver
{
public:
    virtual ~DatabaseUpdateObserver();

    // The update's last word before the first write, after its backup:
    // false writes nothing (the observer has said why). True by default.
    virtual bool aboutToWrite(const QHash<QString, QString> &targets, int lineCount);
    // A database the update writes is locked by another program (`text`
    // says which): true takes the backup again. False by default.
    virtual bool retryLocked(const QString &text);
    // A whole-table delete is about to run: true lets it. False by default.
    virtual bool confirmTableDelete(const QString &dbCode, const QString &table);
    // A line refused without touching anything (logged by the update).
    virtual void lineRejected(const ExchangeLineProblem &problem);
    // A statement failed; `error` is null for further lines lost in the same
    // failed commit.
    virtual void statementFailed(const ExchangeLineProblem &problem, const DatabaseError &error);
    // The OSM database of an identifier list could not be opened.
    virtual void databaseNotOpened(const QString &name);
    virtual void progress(int done, int total);
    virtual bool cancelRequested();
};

// Speaks through prompts as the importer does: the whole-table delete
// question, the "SQL Error" box of each failed statement, the box of a
// database that does not open.
class PromptsObserver : public DatabaseUpdateObserver
{
public:
    explicit PromptsObserver(UserPrompts &prompts) : m_prompts(prompts) {}

    bool confirmTableDelete(const QString &dbCode, const QString &table) override;
    void statementFailed(const ExchangeLineProblem &problem, const DatabaseError &error) override;
    void databaseNotOpened(const QString &name) override;

protected:
    UserPrompts &m_prompts;
};

class DatabaseUpdate
{
public:
    struct Request
    {
        // The exchange file applied (named in the backup and in the log);
        // empty: the export list.
        QString filePath;
        // The lines; none: read from filePath in `encoding`.
        std::optional<QStringList> lines;
        Exchange::Encoding encoding = Exchange::Encoding::Utf8;
        ExchangeRunPolicy policy;
        // Database code -> connection name (empty: the database is not open).
        QHash<QString, QString> connections;
        // Absolute paths of the databases found locked at start.
        QStringList lockedFiles;
        // The backup: taken under workDirectory when `backup` is set.
        bool backup = false;
        QString workDirectory;
        int keepCount = BackupStore::DefaultKeepCount;
        // False on a thread whose connections end with it: an OSM database
        // the run opens is closed again (see Outcome::osmToReopen).
        bool keepOsmConnection = true;

        bool isExportList() const { return filePath.isEmpty(); }
    };

    struct Outcome
    {
        ExchangeRunSummary summary;
        // The backup taken before the first write; invalid when none.
        BackupStore::Backup backup;
        // Why nothing was written (a lock, a backup that failed), translated;
        // empty otherwise.
        QString refusal;
        // The refusal is a database locked by another program.
        bool locked = false;
        // One message per line that did not apply, in the order met; the
        // line an exchange file stopped at has a box of its own
        // (stopMessage) and is not here.
        QStringList problems;
        // The OSM connection the run opened was closed again with its thread.
        bool osmToReopen = false;
        // The exchange file could not be read (nothing ran).
        QString readError;
    };

    static Outcome run(const Request &request, DatabaseUpdateObserver &observer);

    // The decoded lines of an exchange file, opened for reading.
    static QStringList readLines(QIODevice &file,
                                 Exchange::Encoding encoding = Exchange::Encoding::Utf8);

    // After a run, on the thread that keeps the connections: the OSM
    // database the run opened becomes `connOSM`, opened here again when the
    // run's thread closed it (a failure said through `prompts`).
    static void adoptOsmConnection(const Outcome &outcome, QString &connOSM,
                                   const QDir &osmDirectory, UserPrompts &prompts);

    // A box to show; null (no text) when there is none.
    struct Message
    {
        UserPrompts::Icon icon = UserPrompts::Information;
        QString title;
        QString text;
        bool isNull() const { return text.isEmpty(); }
    };
    // The box of the line an exchange file stopped at (an unknown database or
    // table, a whole-table delete not confirmed) followed by where it
    // stopped; null otherwise.
    static Message stopMessage(const ExchangeRunSummary &summary);
    // The box at the end of an exchange file: the lines that did not apply,
    // or "Importation terminée" when the end was reached; `more` (when given)
    // follows the text, and alone makes the box of a run that stopped without
    // problems.
    static Message importEndMessage(const QString &fileName, const ExchangeRunSummary &summary,
                                    const QStringList &problems, const QString &more = QString());
    // Shows the stop box and the end box (the problems also logged). True
    // when the end was reached with every line applied.
    static bool tellImportEnd(UserPrompts &prompts, const QString &fileName,
                              const ExchangeRunSummary &summary, const QStringList &problems,
                              const QString &more = QString());
    // "Vous allez effacer la totalité des données de la table %1..."
    static QString tableDeleteQuestion(const QString &table);
};

#endif // DATABASEUPDATE_H
