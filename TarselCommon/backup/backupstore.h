#ifndef BACKUPSTORE_H
#define BACKUPSTORE_H

// Copies of the database files taken before an apply, and their restore.
//
// One backup is one folder under "<work directory>/backups", named by the
// date and time it was taken ("20261215-091502-123"), holding a copy of each
// database the apply writes and a manifest "manifest.json": what was applied
// (a file name and its SHA-256, or the export list), the line count, and per
// database its code, original path, copy name and the copy's SHA-256.
//
// Copies are taken inside a read transaction on the source (SQLite's shared
// lock), so a copy is consistent even while another program uses the file:
// no writer can commit meanwhile. A rollback-journal database is then whole
// in its file, which is copied byte for byte and hashed on the way; a
// write-ahead-log database is copied with SQLite's online backup API, which
// gathers the pages still in the log.
//
// A restore puts each file back by writing the copy next to the live file
// and renaming it over the live file, while holding SQLite's exclusive lock
// on the live file (which first rolls back a hot journal a killed writer may
// have left). Killed at any moment, each database is either as it was or
// fully restored. Connections of this process on the restored files must be
// closed before restore() and opened again after it.
//
// Nothing here shows a box: failures come back as translated messages.

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class BackupStore
{
    Q_DECLARE_TR_FUNCTIONS(BackupStore)
public:
    // One database file of a backup.
    struct Database
    {
        QString code;         // "GEN", "WPT", ...
        QString originalPath; // the live file, absolute
        QString copyName;     // the copy's file name inside the backup folder
        QString sha256;       // hex SHA-256 of the copy
    };

    // What is about to be applied.
    struct Applied
    {
        QString filePath;   // the exchange file; empty for the export list
        int lineCount = 0;  // lines in the file or the list
    };

    // How the apply after the backup ended, as recorded once it did.
    enum Outcome
    {
        OutcomeUnknown, // not recorded: the apply was still running, or was killed
        Completed,      // the run reached the end of its lines
        Cancelled,      // the user cancelled it at outcomeLine
        Stopped         // it stopped at outcomeLine (unknown table, refused delete...)
    };

    struct Backup
    {
        QString id;       // the folder name
        QString folder;   // absolute path of the folder
        QDateTime created;
        QString appliedName;   // file name, or "export list"
        QString appliedSha256; // empty for the export list
        int lineCount = 0;
        QList<Database> databases;
        Outcome outcome = OutcomeUnknown;
        int outcomeLine = 0; // Cancelled, Stopped: the line the run ended at
        bool isValid() const { return !id.isEmpty(); }
    };

    // A database to save: its code and the path of its live file.
    struct Source
    {
        QString code;
        QString path;
    };

    static constexpr int DefaultKeepCount = 10;

    explicit BackupStore(const QString &workDirectory);

    // The folder holding the backups ("<work directory>/backups").
    QString root() const { return m_root; }

    // How many backups create() keeps (the newest ones); at least 1.
    void setKeepCount(int count);
    int keepCount() const { return m_keepCount; }
    // Space that must remain free on the disk after a copy is written.
    void setReserveBytes(qint64 bytes) { m_reserveBytes = bytes; }
    // How long to wait for another program's lock before giving up.
    void setLockTimeoutMs(int ms) { m_lockTimeoutMs = ms; }

    // Saves the sources; on success returns the new backup (and removes the
    // oldest beyond keepCount()), on failure an invalid one and error() says
    // why. Nothing is left behind by a failed or interrupted backup.
    Backup create(const QList<Source> &sources, const Applied &applied);

    // Every complete backup, newest first.
    QList<Backup> list() const;
    // The backup of that id, or an invalid one.
    Backup find(const QString &id) const;

    // Puts every database of the backup back. Every live file is left as it
    // was when a check fails: free space, another program's lock, a copy
    // missing or different from its manifest (each copy is written next to
    // its live file and checked before the first live file is replaced).
    // Returns false with error() set on failure.
    bool restore(const Backup &backup);

    // Every copy of the backup is there and has the SHA-256 its manifest
    // records, as a restore checks it: false with error() set otherwise.
    bool verify(const Backup &backup);

    QString error() const { return m_error; }

    // Writes how the apply after `backup` ended into its manifest (replaced
    // whole, never half written). False when it cannot be written.
    bool recordOutcome(const Backup &backup, Outcome outcome, int line = 0);

    // What the lists of backups show: the time to the second in `locale`,
    // what was applied ("liste d'export" for the export list), and how the
    // apply ended ("terminée", "annulée à la ligne N", "arrêtée à la ligne N").
    static QString timeText(const QDateTime &created, const QLocale &locale = QLocale());
    static QString appliedText(const Backup &backup);
    static QString outcomeText(const Backup &backup);

    // Hex SHA-256 of a file's content, empty when it cannot be read.
    static QString fileSha256(const QString &path);

private:
    bool fail(const QString &message);
    bool copyDatabase(const QString &source, const QString &target, QString *sha256);
    bool hasFreeSpace(const QString &folder, qint64 needed);
    bool writeCopy(const Database &db, const Backup &backup);
    bool damaged(const Database &db, const Backup &backup);
    void prune();
    static Backup readManifest(const QString &folder);

    QString m_root;
    int m_keepCount = DefaultKeepCount;
    qint64 m_reserveBytes = 16 * 1024 * 1024;
    int m_lockTimeoutMs = 3000;
    QString m_error;
};

#endif // BACKUPSTORE_H
