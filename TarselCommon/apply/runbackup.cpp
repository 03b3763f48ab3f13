/*
 * Makes sure copies of the databases exist before a run changes them, and afterwards notes how the
 * run ended. take() turns the run's targets into files with sources(), checks the work directory,
 * takes the apply lock, probes the connections for a write lock, and only then lets BackupStore
 * copy. The lock comes before the copies and leaves with the Result, so it can cover the run as
 * well. A failed check comes back as a translated error in the Result. recordOutcome() finds the
 * store again from the backup's own folder.
 */
#include "runbackup.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

QList<BackupStore::Source> RunBackup::sources(const QHash<QString, QString> &targets,
                                              const QDir &osmDirectory)
{
    QList<BackupStore::Source> result;
    // QHash has no fixed order; sorting keeps the copies and the manifest entries in the same
    // order from run to run.
    QStringList codes = targets.keys();
    std::sort(codes.begin(), codes.end());
    for (const QString &code : codes) {
        const QString name = targets.value(code);
        if (name.isEmpty())
            continue;
        QString path;
        if (code == QLatin1String("OSM")) {
            // The run opens the OSM database itself, by file name.
            path = osmDirectory.absoluteFilePath(name);
        } else if (QSqlDatabase::contains(name)) {
            // The false keeps database() from opening a closed connection; such a target leaves
            // path empty and is dropped below.
            const QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                path = db.databaseName();
        }
        // An in-memory database has no file behind its name, so it is left out here too.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            result.append({code, QFileInfo(path).absoluteFilePath()});
    }
    return result;
}

RunBackup::Result RunBackup::take(const QString &workDirectory,
                                  const QHash<QString, QString> &targets,
                                  const BackupStore::Applied &applied, int keepCount,
                                  const QDir &osmDirectory)
{
    Result result;
    const QList<BackupStore::Source> files = sources(targets, osmDirectory);
    // ok() is true here although the backup is invalid and no lock is held: test error, not the
    // backup, to know whether the run may go on.
    if (files.isEmpty())
        return result; // the run writes no file that exists now
    // Tested before the mkpath() below, which would create a missing work directory. The empty
    // string needs its own test because QDir("") stands for the current directory.
    if (workDirectory.isEmpty() || !QDir(workDirectory).exists()) {
        result.error = tr("Le répertoire de travail \"%1\" n'existe pas : la sauvegarde des bases "
                          "de données ne peut pas être faite, rien n'a été modifié.")
                           .arg(QDir::toNativeSeparators(workDirectory));
        qWarning() << "RunBackup:" << result.error;
        return result;
    }
    BackupStore store(workDirectory);
    store.setKeepCount(keepCount);

    // One apply at a time: a second one would take its backup while the
    // first writes, and the two would clear each other's copies.
    QDir().mkpath(store.root());
    auto lock = std::make_shared<QLockFile>(QDir(store.root()).filePath(QStringLiteral(".apply.lock")));
    lock->setStaleLockTime(0); // only a lock whose process is gone is stale
    // tryLock(0) does not wait. LockFailedError means that another process holds the lock and is
    // handled further down; other errors mean that the lock file could not be made, for instance
    // in a read-only folder.
    if (!lock->tryLock(0) && lock->error() != QLockFile::LockFailedError) {
        result.error = tr("La sauvegarde des bases de données a échoué, rien n'a été "
                          "modifié.\n%1")
                           .arg(tr("Le dossier des sauvegardes %1 ne peut pas être écrit.")
                                    .arg(QDir::toNativeSeparators(store.root())));
        qWarning() << "RunBackup:" << result.error;
        return result;
    }
    if (!lock->isLocked()) {
        qint64 pid = 0;
        QString host, application;
        lock->getLockInfo(&pid, &host, &application);
        result.error = tr("Une autre mise à jour est en cours sur ces bases de données (programme "
                          "%1, processus %2) : attendez qu'elle soit finie, puis recommencez. Rien "
                          "n'a été modifié.")
                           .arg(application.isEmpty() ? tr("inconnu") : application)
                           .arg(pid);
        qWarning() << "RunBackup:" << result.error;
        return result;
    }

    // Every file the run writes must be free for writing now: another
    // program's lock would otherwise fail every line after the backup.
    for (const BackupStore::Source &source : files) {
        const QString connection = targets.value(source.code);
        if (source.code == QLatin1String("OSM") || !QSqlDatabase::contains(connection))
            continue; // the run opens the OSM database itself
        QSqlQuery q(QSqlDatabase::database(connection, false));
        // BEGIN IMMEDIATE asks for SQLite's write lock at once, where a plain BEGIN would leave
        // that to the first write. ROLLBACK gives it back and leaves the connection without an
        // open transaction.
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            q.exec(QStringLiteral("ROLLBACK"));
            continue;
        }
        // SQLITE_BUSY or SQLITE_LOCKED; any other failure is the run's to report.
        const QString code = q.lastError().nativeErrorCode();
        if (code != QLatin1String("5") && code != QLatin1String("6"))
            continue;
        result.error = lockedText(source.path, q.lastError().databaseText());
        result.locked = true;
        qWarning() << "RunBackup:" << result.error;
        return result;
    }

    result.backup = store.create(files, applied);
    if (!result.backup.isValid()) {
        result.error = tr("La sauvegarde des bases de données a échoué, rien n'a été "
                          "modifié.\n%1")
                           .arg(store.error());
        return result;
    }
    // Only success hands the lock out. The error returns above drop the last pointer to it, and
    // QLockFile's destructor then releases it.
    result.applyLock = lock;
    qDebug() << "RunBackup: backup" << result.backup.id << "of" << result.backup.databases.size()
             << "database(s) before applying" << result.backup.appliedName;
    return result;
}

QString RunBackup::lockedText(const QString &path, const QString &detail)
{
    return tr("La base de données %1 est verrouillée par un autre programme (%2) : rien n'a été "
              "modifié. Fermez ce programme ou attendez qu'il ait fini, puis recommencez.")
        .arg(QDir::toNativeSeparators(path), detail);
}

// A folder "/w/backups/ID" gives "/w/backups" and then "/w", the directory the store is built
// from. cancelled is tested before stopped, so a summary with both set is recorded as cancelled,
// at the last line handled.
void RunBackup::recordOutcome(const BackupStore::Backup &backup, const ExchangeRunSummary &summary)
{
    if (!backup.isValid() || summary.vetoed)
        return;
    // The backup's folder is "<work directory>/backups/<id>".
    BackupStore store(QFileInfo(QFileInfo(backup.folder).absolutePath()).absolutePath());
    if (summary.cancelled)
        store.recordOutcome(backup, BackupStore::Cancelled, summary.lastLineHandled);
    else if (summary.stopped)
        store.recordOutcome(backup, BackupStore::Stopped, summary.stopProblem.lineNumber);
    else
        store.recordOutcome(backup, BackupStore::Completed);
}
