/*
 * Keeps backups of SQLite files, one folder each with a JSON manifest of paths, hashes and
 * outcome, and puts them back. create() fills a partial folder through copyDatabase(), writes the
 * manifest last, renames the folder to its final id and then prunes old ones. list(), find() and
 * recordOutcome() work from the manifests on disk; there is no other index. restore() goes through
 * checks, locks, temporary copies and replacements in that order, so a damaged copy is found while
 * the live files still have their content. Failures with a message go through fail(), which keeps
 * the text in m_error.
 */
#include "backupstore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtMath>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <memory>
#include <thread>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// SHA-256 through OpenSSL's libcrypto, which uses the processor's SHA
// instructions where there are some: the hash of a large copy then costs a
// fraction of writing it (QCryptographicHash runs about 20 times slower).
class Sha256
{
public:
    Sha256() : m_ctx(EVP_MD_CTX_new())
    {
        if (m_ctx)
            EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr);
    }
    ~Sha256() { EVP_MD_CTX_free(m_ctx); }
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *data, qint64 size) { EVP_DigestUpdate(m_ctx, data, size_t(size)); }
    void add(const QByteArray &data) { add(data.constData(), data.size()); }
    // Hex digest; empty when libcrypto could not set up the hash.
    QString hex()
    {
        // Finishes the hash, so call it once, after the last add(). SHA-256 gives 32 bytes, hence
        // 64 lower-case hex digits.
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (!m_ctx || EVP_DigestFinal_ex(m_ctx, digest, &size) != 1)
            return QString();
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex());
    }

private:
    EVP_MD_CTX *m_ctx;
};

constexpr qint64 chunkSize = 4 * 1024 * 1024;

const char manifestName[] = "manifest.json";
// On Unix the leading dot makes the folder hidden, so list() passes it over; find() refuses ids
// that start with a dot.
const char partialPrefix[] = ".partial-";
// Added to the live file's full path, so the temporary copy lies in the same directory and a
// rename can put it in place in one step.
const char restoreSuffix[] = ".restore";
const char exportListName[] = "export list";

constexpr int headerSize = 100;

// Closing also rolls back a transaction still open on the handle, which is how restore() gives up
// its locks.
struct SqliteCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openHandle(const QString &path, int flags, int busyMs)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // sqlite3_open_v2() can hand back a handle even when it fails, so it is owned before the
    // result code is looked at; otherwise the error return would leak it.
    SqliteHandle handle(db);
    if (rc != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(db, busyMs);
    return handle;
}

// Runs statements; returns SQLite's result code of the first failure.
int exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool isBusy(int rc)
{
    // The low byte of an extended result code is the primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

bool syncFile(QFile &file)
{
    // flush() hands Qt's own buffer to the system, and the call below sends the system's to the
    // disk. Without the first, the last bytes written could be missing from what is made durable.
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())));
#else
    return ::fsync(file.handle()) == 0;
#endif
}

void syncDirectory(const QString &dir)
{
#ifndef Q_OS_WIN
    // On Unix a renamed entry is durable only once its directory is synced too. This is best
    // effort: a directory that cannot be opened is passed over, and callers get no result.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(dir)
#endif
}

// Replaces `target` by `source` in one step (both in the same directory).
bool replaceFile(const QString &source, const QString &target)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(source).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return ::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) ==
           0;
#endif
}

// Copies the first `size` bytes of `in` to `out` (both at their start), in
// the kernel where the system offers it.
bool copyBytes(QFile &in, QFile &out, qint64 size)
{
    qint64 done = 0;
#ifdef Q_OS_LINUX
    // Offsets passed by pointer leave the files' own positions alone. One call may copy less than
    // asked, hence the loop.
    loff_t inOffset = 0;
    loff_t outOffset = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(in.handle(), &inOffset, out.handle(), &outOffset,
                                            size_t(size - done), 0);
        if (n <= 0)
            break; // not offered here, or an error the plain copy meets again
        done += n;
    }
#endif
    // The plain copy takes over where the kernel's stopped. The seek matters even when done is 0,
    // because copyDatabase() has already read the header from `in`.
    if (done < size && (!in.seek(done) || !out.seek(done)))
        return false;
    while (done < size) {
        // A size of 10 MiB gives chunks of 4, 4 and 2 MiB. An empty read before size is reached
        // means an error or a file that got shorter, and the copy fails.
        const QByteArray chunk = in.read(qMin(chunkSize, size - done));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        done += chunk.size();
    }
    return out.flush();
}

QString newId(const QDir &root)
{
    const QString base = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString id = base;
    // Two backups in the same millisecond would share a name: the later one gets "-2", then "-3".
    // Partial names count as taken too, since they are to be renamed to the bare id.
    for (int n = 2; root.exists(id) || root.exists(QLatin1String(partialPrefix) + id); ++n)
        id = base + QLatin1Char('-') + QString::number(n);
    return id;
}

} // namespace

BackupStore::BackupStore(const QString &workDirectory)
    : m_root(QDir(workDirectory).absoluteFilePath(QStringLiteral("backups")))
{
}

void BackupStore::setKeepCount(int count)
{
    // A count of 0 or less becomes 1, so prune() spares at least the newest backup.
    m_keepCount = qMax(1, count);
}

bool BackupStore::fail(const QString &message)
{
    m_error = message;
    qWarning() << "BackupStore:" << message;
    return false;
}

// An empty result stands for a file that could not be read. An empty file is no such case: it
// gives the digest of zero bytes.
QString BackupStore::fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    Sha256 hash;
    QByteArray chunk;
    while (!(chunk = file.read(chunkSize)).isEmpty())
        hash.add(chunk);
    // read() returns nothing both at the end and on an error; without this test a half-read file
    // would get a hash that looks valid.
    if (file.error() != QFileDevice::NoError)
        return QString();
    return hash.hex();
}

bool BackupStore::hasFreeSpace(const QString &folder, qint64 needed)
{
    QStorageInfo storage(folder);
    storage.refresh();
    const qint64 available = storage.bytesAvailable();
    // QStorageInfo gives -1 for a volume it cannot read, which is refused like a full one.
    // Otherwise m_reserveBytes must still be free after the write: 500 needed with a reserve of
    // 100 asks for 600, and exactly 600 passes.
    if (available >= 0 && available - needed >= m_reserveBytes)
        return true;
    const double mega = 1024.0 * 1024.0;
    return fail(tr("Pas assez de place libre sur le disque de %1 : il faut %2 Mo, il reste %3 Mo. "
                   "Rien n'a été écrit.")
                    .arg(QDir::toNativeSeparators(folder))
                    .arg(qCeil((needed + m_reserveBytes) / mega))
                    .arg(qFloor(qMax<qint64>(0, available) / mega)));
}

// Writes a consistent copy of source to target and its hash to *sha256. The read lock is held
// until closeSource(), so both ways of copying below see one committed state. A target left by a
// failure is not removed here: create() deletes the whole partial folder.
bool BackupStore::copyDatabase(const QString &source, const QString &target, QString *sha256)
{
    SqliteHandle src = openHandle(source, SQLITE_OPEN_READONLY, m_lockTimeoutMs);
    if (!src)
        return fail(tr("La base de données %1 ne peut pas être ouverte.")
                        .arg(QDir::toNativeSeparators(source)));
    // A read transaction for the whole copy: no writer can commit meanwhile,
    // so the file read below is the database the pages belong to.
    int rc = exec(src.get(), "BEGIN; SELECT count(*) FROM sqlite_master;");
    // BEGIN alone takes no lock; the SELECT after it takes the read lock, so a database held by
    // another program shows up here.
    if (rc != SQLITE_OK) {
        if (isBusy(rc))
            return fail(tr("La base de données %1 est verrouillée par un autre programme. "
                           "Réessayez quand il l'aura libérée.")
                            .arg(QDir::toNativeSeparators(source)));
        return fail(tr("La base de données %1 ne peut pas être lue : %2")
                        .arg(QDir::toNativeSeparators(source),
                             QString::fromUtf8(sqlite3_errmsg(src.get()))));
    }
    // Closing any descriptor of the file drops every POSIX lock this process
    // holds on it, SQLite's read lock included: this one stays open until
    // SQLite's handle is closed.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(tr("La base de données %1 ne peut pas être lue : %2")
                        .arg(QDir::toNativeSeparators(source), in.errorString()));
    const QByteArray header = in.read(headerSize);
    auto closeSource = [&]() {
        exec(src.get(), "COMMIT");
        src.reset();
        in.close();
    };
    QFile::remove(target);

    // A rollback-journal database is whole in its file while the read lock is
    // held (SQLite grants it only on a consistent file: a hot journal is
    // rolled back first, or the read above fails): the copy
    // is the file's bytes, hashed on the way. A write-ahead-log database keeps
    // recent pages beside the file: SQLite's backup API gathers them.
    const bool rollbackJournal =
        header.size() == headerSize && header.at(18) == 1 && header.at(19) == 1;
    // Bytes 18 and 19 are the write and read versions of the SQLite file format: 1 for a rollback
    // journal, 2 for a write-ahead log. An empty file has no header and so goes through the backup
    // API.
    if (rollbackJournal) {
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return fail(tr("La copie %1 ne peut pas être créée.").arg(QDir::toNativeSeparators(target)));
        // The hash reads the file beside the copy, at its own offsets.
        const qint64 size = in.size();
        Sha256 hash;
        bool hashed = false;
        std::thread hasher;
#ifndef Q_OS_WIN
        const int fd = in.handle();
        // pread() takes its own offset and leaves the descriptor's position alone, so the thread
        // can share the file with copyBytes(). hash and hashed belong to the thread until it is
        // joined.
        hasher = std::thread([&hash, &hashed, fd, size]() {
            QByteArray buffer(int(chunkSize), Qt::Uninitialized);
            qint64 done = 0;
            while (done < size) {
                const ssize_t n = ::pread(fd, buffer.data(), size_t(qMin(chunkSize, size - done)),
                                          off_t(done));
                if (n <= 0)
                    return; // hashed from the copy below
                hash.add(buffer.constData(), n);
                done += n;
            }
            hashed = true;
        });
#endif
        // The copy is made durable while the hash may still be running.
        const bool copied = copyBytes(in, out, size) && syncFile(out);
        // Joined before closeSource() closes the descriptor the thread reads from, and before
        // hashed is looked at. A failed copy has to wait here too.
        if (hasher.joinable())
            hasher.join();
        closeSource();
        if (!copied)
            return fail(tr("La copie %1 ne peut pas être écrite.").arg(QDir::toNativeSeparators(target)));
        // On Windows, or after a failed read in the thread, hashed is false and the digest comes
        // from reading the finished copy, which must be closed first so that its bytes are all in
        // the file.
        out.close();
        *sha256 = hashed ? hash.hex() : fileSha256(target);
        return !sha256->isEmpty() ||
               fail(tr("La copie %1 ne peut pas être lue.").arg(QDir::toNativeSeparators(target)));
    }

    {
        SqliteHandle dst =
            openHandle(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, m_lockTimeoutMs);
        if (!dst)
            return fail(tr("La copie %1 ne peut pas être créée.").arg(QDir::toNativeSeparators(target)));
        // The copy is made durable once, below, by syncing the finished file.
        exec(dst.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
        sqlite3_backup *backup = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
        // The -1 copies all pages in one step, and only SQLITE_DONE means that the copy is
        // complete. The message is read before sqlite3_backup_finish(), which may change it.
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(dst.get());
        const QString message = QString::fromUtf8(sqlite3_errmsg(dst.get()));
        if (backup)
            sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            return fail(tr("La copie de %1 a échoué : %2")
                            .arg(QDir::toNativeSeparators(source), message));
    }
    closeSource();

    QFile copy(target);
    // Opened for writing though nothing is written: FlushFileBuffers() on Windows needs a handle
    // with write access.
    if (!copy.open(QIODevice::ReadWrite) || !syncFile(copy))
        return fail(tr("La copie %1 ne peut pas être écrite.").arg(QDir::toNativeSeparators(target)));
    copy.close();
    *sha256 = fileSha256(target);
    return !sha256->isEmpty() ||
           fail(tr("La copie %1 ne peut pas être lue.").arg(QDir::toNativeSeparators(target)));
}

// A failure gives an empty Backup and leaves nothing under a final name. The call deletes whatever
// partial folders it finds, so two calls must not run at once on the same root; RunBackup::take()
// holds its apply lock around it.
BackupStore::Backup BackupStore::create(const QList<Source> &sources, const Applied &applied)
{
    m_error.clear();
    QDir root(m_root);
    if (!root.mkpath(QStringLiteral("."))) {
        fail(tr("Le dossier des sauvegardes %1 ne peut pas être créé.")
                 .arg(QDir::toNativeSeparators(m_root)));
        return {};
    }
    // Leftovers of a backup that was interrupted.
    for (const QString &name :
         root.entryList({QLatin1String(partialPrefix) + QLatin1Char('*')},
                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(root.filePath(name)).removeRecursively();

    qint64 needed = 0;
    for (const Source &s : sources)
        needed += QFileInfo(s.path).size();
    if (!hasFreeSpace(m_root, needed))
        return {};

    Backup backup;
    backup.id = newId(root);
    backup.created = QDateTime::currentDateTime();
    const QString partial = root.filePath(QLatin1String(partialPrefix) + backup.id);
    if (!root.mkdir(QLatin1String(partialPrefix) + backup.id)) {
        fail(tr("Le dossier des sauvegardes %1 ne peut pas être créé.")
                 .arg(QDir::toNativeSeparators(partial)));
        return {};
    }
    auto abandon = [&]() {
        QDir(partial).removeRecursively();
        return Backup();
    };

    // The applied file is hashed while the databases are copied.
    std::thread appliedHasher;
    if (applied.filePath.isEmpty()) {
        backup.appliedName = QLatin1String(exportListName);
    } else {
        backup.appliedName = QFileInfo(applied.filePath).fileName();
        // The thread writes only appliedSha256 while the loop below fills databases, so the two
        // touch different members of backup. The hash is not read before the join.
        appliedHasher = std::thread(
            [&backup, &applied]() { backup.appliedSha256 = fileSha256(applied.filePath); });
    }
    backup.lineCount = applied.lineCount;

    bool copied = true;
    for (const Source &s : sources) {
        Database db;
        db.code = s.code;
        db.originalPath = QFileInfo(s.path).absoluteFilePath();
        // The code in front keeps files of the same name apart: codes A and B with a "data.db"
        // each give "A-data.db" and "B-data.db".
        db.copyName = s.code + QLatin1Char('-') + QFileInfo(s.path).fileName();
        const QString target = QDir(partial).filePath(db.copyName);
        copied = copyDatabase(db.originalPath, target, &db.sha256);
        // Leaves the loop, not the method: destroying a std::thread that is still joinable ends
        // the program, so the join below must run.
        if (!copied)
            break;
        backup.databases << db;
    }
    if (appliedHasher.joinable())
        appliedHasher.join();
    if (!copied)
        return abandon();

    QJsonArray dbs;
    for (const Database &db : backup.databases)
        dbs.append(QJsonObject{{"code", db.code},
                               {"path", db.originalPath},
                               {"copy", db.copyName},
                               {"sha256", db.sha256}});
    const QJsonObject manifest{
        {"created", backup.created.toString(Qt::ISODateWithMs)},
        {"applied", QJsonObject{{"name", backup.appliedName},
                                {"sha256", backup.appliedSha256},
                                {"exportList", applied.filePath.isEmpty()}}},
        {"lines", backup.lineCount},
        {"databases", dbs}};
    QFile file(QDir(partial).filePath(QLatin1String(manifestName)));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(manifest).toJson()) < 0 || !syncFile(file)) {
        fail(tr("Le manifeste de la sauvegarde %1 ne peut pas être écrit.")
                 .arg(QDir::toNativeSeparators(partial)));
        return abandon();
    }
    file.close();

    // The folder appears under its final name only once complete.
    backup.folder = root.filePath(backup.id);
    if (!root.rename(QLatin1String(partialPrefix) + backup.id, backup.id)) {
        fail(tr("Le dossier des sauvegardes %1 ne peut pas être créé.")
                 .arg(QDir::toNativeSeparators(backup.folder)));
        return abandon();
    }
    syncDirectory(m_root);
    prune();
    return backup;
}

void BackupStore::prune()
{
    // The list is newest first, so the entries from index m_keepCount on are the oldest: with 3
    // kept out of 5, indexes 3 and 4 go. Folders without a valid manifest are not listed and so
    // are not deleted here.
    const QList<Backup> all = list();
    for (int i = m_keepCount; i < all.size(); ++i)
        QDir(all.at(i).folder).removeRecursively();
}

BackupStore::Backup BackupStore::readManifest(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1String(manifestName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    if (o.isEmpty())
        return {};
    Backup b;
    // The id and folder come from where the manifest was found, not from its text, so a work
    // directory that was moved still lists its backups. The databases' original paths stay as they
    // were written.
    b.id = QFileInfo(folder).fileName();
    b.folder = QFileInfo(folder).absoluteFilePath();
    b.created = QDateTime::fromString(o.value("created").toString(), Qt::ISODateWithMs);
    const QJsonObject applied = o.value("applied").toObject();
    b.appliedName = applied.value("name").toString();
    b.appliedSha256 = applied.value("sha256").toString();
    b.lineCount = o.value("lines").toInt();
    const QJsonObject outcome = o.value("outcome").toObject();
    const QString state = outcome.value("state").toString();
    b.outcome = state == QLatin1String("completed")   ? Completed
                : state == QLatin1String("cancelled") ? Cancelled
                : state == QLatin1String("stopped")   ? Stopped
                                                      : OutcomeUnknown;
    b.outcomeLine = outcome.value("line").toInt();
    for (const QJsonValue &v : o.value("databases").toArray()) {
        const QJsonObject d = v.toObject();
        // Only the last part of the stored name is kept: "x/A-data.db" becomes "A-data.db", so the
        // copy is looked for in this backup's folder.
        b.databases << Database{d.value("code").toString(), d.value("path").toString(),
                                QFileInfo(d.value("copy").toString()).fileName(),
                                d.value("sha256").toString()};
    }
    return b;
}

bool BackupStore::recordOutcome(const Backup &backup, Outcome outcome, int line)
{
    const QString path = QDir(backup.folder).filePath(QLatin1String(manifestName));
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return fail(tr("Le manifeste de la sauvegarde %1 ne peut pas être lu.")
                        .arg(QDir::toNativeSeparators(backup.folder)));
    QJsonObject o = QJsonDocument::fromJson(in.readAll()).object();
    in.close();
    // Indexed by the Outcome value, so the order must follow the enum, and the words must match
    // those readManifest() tests.
    static const char *const states[] = {"unknown", "completed", "cancelled", "stopped"};
    QJsonObject state{{"state", QLatin1String(states[outcome])}};
    if (outcome == Cancelled || outcome == Stopped)
        state.insert("line", line);
    o.insert("outcome", state);
    // QSaveFile writes a temporary file and replaces the manifest only in commit(). A failure thus
    // leaves the old manifest, without which the backup would no longer be listed.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(o).toJson()) < 0 ||
        !out.commit())
        return fail(tr("Le manifeste de la sauvegarde %1 ne peut pas être écrit.")
                        .arg(QDir::toNativeSeparators(backup.folder)));
    return true;
}

QString BackupStore::timeText(const QDateTime &created, const QLocale &locale)
{
    return locale.toString(created.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(created.time(), QStringLiteral("HH:mm:ss"));
}

QString BackupStore::appliedText(const Backup &backup)
{
    return backup.appliedSha256.isEmpty() ? tr("liste d'export") : backup.appliedName;
}

QString BackupStore::outcomeText(const Backup &backup)
{
    switch (backup.outcome) {
    case Completed:
        return tr("terminée");
    case Cancelled:
        return tr("annulée à la ligne %1").arg(backup.outcomeLine);
    case Stopped:
        return tr("arrêtée à la ligne %1").arg(backup.outcomeLine);
    case OutcomeUnknown:
        break;
    }
    return tr("fin inconnue");
}

QList<BackupStore::Backup> BackupStore::list() const
{
    QList<Backup> backups;
    QDir root(m_root);
    // Folder names start with the date and time: newest first by name.
    for (const QString &name :
         root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        const Backup b = readManifest(root.filePath(name));
        if (b.isValid())
            backups << b;
    }
    return backups;
}

BackupStore::Backup BackupStore::find(const QString &id) const
{
    // An id must be a plain folder name: ".." or "a/b" would lead out of the root, and a leading
    // dot also marks an unfinished backup.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')) ||
        id.startsWith(QLatin1Char('.')))
        return {};
    return readManifest(QDir(m_root).filePath(id));
}

// Works in four passes: checks, locks, temporary copies, replacements. A failure before the last
// pass leaves the live databases with their content. Close other connections to these files first:
// on Unix, one still open would go on using the replaced file.
bool BackupStore::restore(const Backup &backup)
{
    m_error.clear();
    if (!backup.isValid() || backup.databases.isEmpty())
        return fail(tr("Cette sauvegarde est vide ou illisible."));

    for (const Database &db : backup.databases) {
        const QString copy = QDir(backup.folder).filePath(db.copyName);
        const QString dir = QFileInfo(db.originalPath).absolutePath();
        if (!QFileInfo(copy).isFile())
            return damaged(db, backup);
        if (!QFileInfo(dir).isDir())
            return fail(tr("Le dossier %1 n'existe plus : rien n'a été restauré.")
                            .arg(QDir::toNativeSeparators(dir)));
        if (!hasFreeSpace(dir, QFileInfo(copy).size()))
            return false;
    }

    // SQLite's exclusive lock on every live file for the whole restore:
    // another program holding the file is refused, and a hot journal left
    // by a killed writer is rolled back before the file is replaced.
    std::vector<SqliteHandle> locks;
    for (const Database &db : backup.databases) {
        // A live file that is gone has nothing to lock; the rename further down creates it anew.
        if (!QFileInfo::exists(db.originalPath))
            continue;
        SqliteHandle h = openHandle(db.originalPath, SQLITE_OPEN_READWRITE, m_lockTimeoutMs);
        const int rc = h ? exec(h.get(), "BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master;")
                         : SQLITE_CANTOPEN;
        if (rc != SQLITE_OK) {
            if (isBusy(rc))
                return fail(tr("La base de données %1 est verrouillée par un autre programme. "
                               "Fermez-le puis recommencez : rien n'a été restauré.")
                                .arg(QDir::toNativeSeparators(db.originalPath)));
            return fail(tr("La base de données %1 ne peut pas être ouverte : rien n'a été "
                           "restauré.")
                            .arg(QDir::toNativeSeparators(db.originalPath)));
        }
        // The handles must outlive the replacements. An early return destroys the vector, which
        // closes them and so gives back the locks taken so far.
        locks.push_back(std::move(h));
    }

    // Every copy is written next to its live file and checked against the
    // manifest before the first live file is replaced.
    QStringList written;
    auto dropWritten = [&written]() {
        for (const QString &path : qAsConst(written))
            QFile::remove(path);
        return false;
    };
    for (const Database &db : backup.databases) {
        const QString temporary = db.originalPath + QLatin1String(restoreSuffix);
        // Noted before the write, so that a half-written file is removed too.
        written << temporary;
        if (!writeCopy(db, backup))
            return dropWritten();
    }
    for (const Database &db : backup.databases) {
        const QString temporary = db.originalPath + QLatin1String(restoreSuffix);
        if (!replaceFile(temporary, db.originalPath)) {
            fail(tr("La restauration de %1 a échoué : le fichier ne peut pas être remplacé.")
                     .arg(QDir::toNativeSeparators(db.originalPath)));
            return dropWritten();
        }
        // The temporary name is gone after the rename, so dropWritten() has only the remaining
        // ones to remove.
        written.removeOne(temporary);
        // The journal of the replaced file (already rolled back under the
        // lock) must not be taken for a hot journal of the restored one.
        QFile::remove(db.originalPath + QLatin1String("-journal"));
        syncDirectory(QFileInfo(db.originalPath).absolutePath());
    }
    locks.clear(); // releases the locks on the files now replaced
    return true;
}

// Reads each copy whole and stops at the first that does not match; live files are neither opened
// nor locked.
bool BackupStore::verify(const Backup &backup)
{
    m_error.clear();
    if (!backup.isValid() || backup.databases.isEmpty())
        return fail(tr("Cette sauvegarde est vide ou illisible."));
    for (const Database &db : backup.databases) {
        const QString copy = QDir(backup.folder).filePath(db.copyName);
        if (!QFileInfo(copy).isFile() || fileSha256(copy).compare(db.sha256, Qt::CaseInsensitive) != 0)
            return fail(tr("La copie %1 de la sauvegarde %2 est absente ou abîmée : elle ne "
                           "correspond plus à son empreinte enregistrée.")
                            .arg(db.copyName, backup.id));
    }
    return true;
}

bool BackupStore::damaged(const Database &db, const Backup &backup)
{
    return fail(tr("La copie %1 de la sauvegarde %2 est absente ou abîmée : rien n'a été "
                   "restauré.")
                    .arg(db.copyName, backup.id));
}

// Leaves the temporary file behind when it fails: restore() deletes it through dropWritten().
bool BackupStore::writeCopy(const Database &db, const Backup &backup)
{
    const QString temporary = db.originalPath + QLatin1String(restoreSuffix);
    QFile in(QDir(backup.folder).filePath(db.copyName));
    QFile out(temporary);
    if (!in.open(QIODevice::ReadOnly))
        return damaged(db, backup);
    if (!out.open(QIODevice::WriteOnly))
        return fail(tr("La restauration de %1 a échoué : %2")
                        .arg(QDir::toNativeSeparators(db.originalPath), out.errorString()));
    // One pass: what is written is hashed on the way.
    Sha256 hash;
    QByteArray chunk;
    while (!(chunk = in.read(chunkSize)).isEmpty()) {
        hash.add(chunk);
        if (out.write(chunk) != chunk.size())
            return fail(tr("La restauration de %1 a échoué : %2")
                            .arg(QDir::toNativeSeparators(db.originalPath), out.errorString()));
    }
    // A read error also ends the loop above, with a hash of only part of the copy, so it is caught
    // here as a damaged copy.
    if (hash.hex() != db.sha256)
        return damaged(db, backup);
    // Synced before restore() renames it, so that the live name does not come to stand for data
    // that is not yet on the disk.
    if (!syncFile(out))
        return fail(tr("La restauration de %1 a échoué : %2")
                        .arg(QDir::toNativeSeparators(db.originalPath), out.errorString()));
    return true;
}
