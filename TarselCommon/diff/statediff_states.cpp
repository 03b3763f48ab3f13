// Where the states a comparison reads come from: a backup of the store, a
// simulator installation, or a directory of database files.

#include "statediff.h"

#include "backupstore.h"
#include "cglobalvar.h"
#include "databases.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The database file of each table-bearing code among the files of a
// directory, as discovery picks them: "*.db" files whose name begins with
// the code's prefix, the last by name winning.
QMap<QString, QString> databaseFiles(const QDir &dir, const QString &onlyCode = QString())
{
    QMap<QString, QString> files;
    const QStringList names = dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const Databases::Info *info = Databases::forFileName(name);
        if (!info || !info->hasTables || QFileInfo(name).suffix() != QLatin1String("db"))
            continue;
        if (!onlyCode.isEmpty() && info->code != onlyCode)
            continue;
        files.insert(info->code, dir.absoluteFilePath(name));
    }
    return files;
}

// A name the user gave that is neither a directory nor a backup ID: why it
// cannot be a state, or empty when it may be a backup ID.
QString notAState(const QString &what)
{
    const QFileInfo info(what);
    const QString shown = QDir::toNativeSeparators(what);
    if (info.isSymLink() && !info.exists())
        return StateDiff::tr("%1 est un lien symbolique qui ne mène à aucun fichier (lien "
                             "cassé ou en boucle).")
            .arg(shown);
    if (info.exists())
        return StateDiff::tr("%1 n'est pas un répertoire : indiquez le répertoire qui contient "
                             "les bases de données, ou l'identifiant d'une sauvegarde.")
            .arg(shown);
    if (what.contains(QLatin1Char('/')) || what.contains(QLatin1Char('\\')))
        return StateDiff::tr("Le répertoire %1 n'existe pas.").arg(shown);
    return QString();
}

} // namespace

StateDiff::State StateDiff::fromBackup(const QString &workDirectory, const QString &id)
{
    State s;
    s.kind = State::Backup;
    s.name = id;
    BackupStore store(workDirectory);
    const BackupStore::Backup backup =
        workDirectory.isEmpty() ? BackupStore::Backup() : store.find(id);
    if (!backup.isValid()) {
        s.error = tr("La sauvegarde %1 n'existe pas dans %2.")
                      .arg(id, QDir::toNativeSeparators(store.root()));
        return s;
    }
    s.workDirectory = workDirectory;
    for (const BackupStore::Database &db : backup.databases) {
        if (Databases::find(db.code) && Databases::find(db.code)->hasTables)
            s.files.insert(db.code, QDir(backup.folder).absoluteFilePath(db.copyName));
    }
    return s;
}

StateDiff::State StateDiff::fromInstallation(const QString &simDirectory)
{
    State s;
    s.kind = State::Installation;
    s.name = simDirectory;
    Installation installation;
    installation.root.setPath(simDirectory);
    installation.readDirectories();
    for (const Databases::Info &info : Databases::all()) {
        if (!info.hasTables)
            continue;
        const QMap<QString, QString> files =
            databaseFiles(installation.directory(info), info.code);
        if (files.contains(info.code))
            s.files.insert(info.code, files.value(info.code));
    }
    if (s.files.isEmpty())
        s.error = tr("Aucune base de données dans l'installation %1.")
                      .arg(QDir::toNativeSeparators(simDirectory));
    return s;
}

StateDiff::State StateDiff::fromDirectory(const QString &directory)
{
    State s;
    s.kind = State::Directory;
    s.name = directory;
    s.files = databaseFiles(QDir(directory));
    if (s.files.isEmpty())
        s.error = tr("Aucune base de données dans le répertoire %1.")
                      .arg(QDir::toNativeSeparators(directory));
    return s;
}

StateDiff::State StateDiff::resolve(const QString &what, const QString &workDirectory)
{
    const QFileInfo info(what);
    if (!what.isEmpty() && info.isDir()) {
        const QDir dir(what);
        if (dir.exists(QStringLiteral("system/WendTarsel.ini")) ||
            dir.exists(QStringLiteral("WendTarsel.exe")))
            return fromInstallation(what);
        return fromDirectory(what);
    }
    const QString why = notAState(what);
    if (!why.isEmpty()) {
        State s;
        s.name = what;
        s.error = why;
        return s;
    }
    return fromBackup(workDirectory, what);
}

QString StateDiff::State::verify() const
{
    if (kind != Backup)
        return QString();
    // A copy that is no longer what was saved would show as changes of the
    // user's: checked as a restore checks it.
    BackupStore store(workDirectory);
    return store.verify(store.find(name)) ? QString() : store.error();
}

QStringList StateDiff::State::paths() const
{
    QStringList all;
    for (const QString &file : files) {
        all << file;
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            all << file + QLatin1String(suffix);
    }
    return all;
}
