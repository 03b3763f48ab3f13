#ifndef RUNBACKUP_H
#define RUNBACKUP_H

// The automatic backup taken before a run writes anything: what an
// ExchangeRunObserver's aboutToWrite() calls, in the window and on the
// command line alike.
//
// The run hands aboutToWrite() its targets: database code -> connection name
// ("OSM" -> the OSM database's file name). The backup saves the file of each
// target (the connection's database file; the OSM file in osmDirectory) with
// BackupStore::create, recording the applied file (or the export list) and
// its line count, then keeps the newest keepCount backups.
//
// Before the copies, two checks, so that nothing is written when the apply
// could not run:
//  - one apply at a time on the databases of a work directory: a lock file
//    beside the backups ("backups/.apply.lock"), held by the Result until the
//    caller drops it (keep it until the run ends);
//  - every database the run writes can be locked for writing within the
//    busy timeout (another program may hold it): otherwise the apply is
//    refused, naming the file.
//
// Call it on the thread that owns the run's connections.

#include "backupstore.h"
#include "exchangerun.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>

class RunBackup
{
    Q_DECLARE_TR_FUNCTIONS(RunBackup)
public:
    struct Result
    {
        // The new backup; invalid when nothing needed saving or on failure.
        BackupStore::Backup backup;
        // Why the run must not write (translated); empty on success.
        QString error;
        // The error is a database locked by another program: trying again
        // later may succeed.
        bool locked = false;
        // Held while the apply runs: another apply of the same work
        // directory is refused meanwhile.
        std::shared_ptr<QLockFile> applyLock;
        bool ok() const { return error.isEmpty(); }
    };

    // The live database files of a run's targets, in code order. Targets
    // without an open connection (or an OSM file that does not exist yet)
    // are left out: there is nothing of theirs to save.
    static QList<BackupStore::Source> sources(const QHash<QString, QString> &targets,
                                              const QDir &osmDirectory = QDir());

    // Saves the targets' files under "<workDirectory>/backups". `applied`
    // names the exchange file (empty path: the export list) and its lines.
    static Result take(const QString &workDirectory, const QHash<QString, QString> &targets,
                       const BackupStore::Applied &applied,
                       int keepCount = BackupStore::DefaultKeepCount,
                       const QDir &osmDirectory = QDir());

    // "The database FILE is locked by another program (DETAIL)...": why an
    // apply is refused before anything is written.
    static QString lockedText(const QString &path, const QString &detail);

    // Records in the backup how the run after it ended (completed, cancelled
    // or stopped at a line). Nothing happens for an invalid backup.
    static void recordOutcome(const BackupStore::Backup &backup, const ExchangeRunSummary &summary);
};

#endif // RUNBACKUP_H
