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
// Call it on the thread that owns the run's connections.

#include "backupstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QList>
#include <QString>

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
};

#endif // RUNBACKUP_H
