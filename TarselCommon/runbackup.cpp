/*
 * Finds the database files a run is about to change and has BackupStore save them first. take()
 * gets the list from sources(), checks the work directory and creates the backup. A filled error
 * text tells the caller that the run must not write, while an empty one lets it go on, even when
 * there was nothing to save.
 */
#include "runbackup.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlDatabase>

#include <algorithm>

QList<BackupStore::Source> RunBackup::sources(const QHash<QString, QString> &targets,
                                              const QDir &osmDirectory)
{
    QList<BackupStore::Source> result;
    QStringList codes = targets.keys();
    // A QHash has no fixed order; sorting gives the same list for the same targets each time.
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
            // The false keeps Qt from opening a closed connection just to ask for its file name.
            const QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                path = db.databaseName();
        }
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
    // Tested before the work directory, so a missing directory does not stop a run that has
    // nothing to save.
    if (files.isEmpty())
        return result; // the run writes no file that exists now
    // The empty path needs its own test, because QDir takes it for the current directory, which
    // exists.
    if (workDirectory.isEmpty() || !QDir(workDirectory).exists()) {
        result.error = tr("Le répertoire de travail \"%1\" n'existe pas : la sauvegarde des bases "
                          "de données ne peut pas être faite, rien n'a été modifié.")
                           .arg(QDir::toNativeSeparators(workDirectory));
        qWarning() << "RunBackup:" << result.error;
        return result;
    }
    BackupStore store(workDirectory);
    store.setKeepCount(keepCount);
    result.backup = store.create(files, applied);
    if (!result.backup.isValid()) {
        result.error = tr("La sauvegarde des bases de données a échoué, rien n'a été "
                          "modifié.\n%1")
                           .arg(store.error());
        return result;
    }
    qDebug() << "RunBackup: backup" << result.backup.id << "of" << result.backup.databases.size()
             << "database(s) before applying" << result.backup.appliedName;
    return result;
}
