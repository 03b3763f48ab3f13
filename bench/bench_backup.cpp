// Backup against plain copy: the time BackupStore takes to save a database
// of about 200 MB (under SQLite's read lock, the copy hashed on the way,
// synced, and the manifest) beside a plain QFile::copy of the same file, in
// the same process. The restore and the SHA-256 alone (libcrypto's, and Qt's
// for reference) are timed too.
//
//   bench_backup [megabytes]      (default 200)

#include "backupstore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? QString(argv[1]).toInt() : 200;
    QTemporaryDir dir;
    const QString db = dir.filePath("WPT.db");
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "bench");
        c.setDatabaseName(db);
        c.open();
        QSqlQuery q(c);
        q.exec("PRAGMA journal_mode = DELETE");
        q.exec("CREATE TABLE WPT (ukey TEXT PRIMARY KEY, name TEXT, wlat REAL, wlon REAL, v BLOB)");
        q.exec(QString("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                       "INSERT INTO WPT SELECT 'K' || i, 'POINT ' || i, i * 0.5, i * 0.25, "
                       "randomblob(900) FROM c")
                   .arg(megabytes * 1024 - 1));
    }
    QSqlDatabase::removeDatabase("bench");
    const double size = QFile(db).size() / 1024.0 / 1024.0;

    // Best of several rounds of each, alternating, so that a busy machine
    // weighs on both sides alike.
    const int rounds = 5;
    double copyMs = 1e300;
    double backupMs = 1e300;
    QElapsedTimer timer;
    BackupStore store(dir.path());
    BackupStore::Backup backup;
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        QFile::copy(db, dir.filePath("plain.db"));
        copyMs = std::min(copyMs, timer.nsecsElapsed() / 1e6);
        QFile::remove(dir.filePath("plain.db"));

        timer.restart();
        backup = store.create({{"WPT", db}}, {});
        backupMs = std::min(backupMs, timer.nsecsElapsed() / 1e6);
        if (!backup.isValid()) {
            std::fprintf(stderr, "%s\n", qPrintable(store.error()));
            return 1;
        }
    }
    timer.restart();
    const bool restored = store.restore(backup);
    const double restoreMs = timer.nsecsElapsed() / 1e6;

    // The SHA-256 alone, one pass over the file.
    timer.restart();
    BackupStore::fileSha256(db);
    const double hashMs = timer.nsecsElapsed() / 1e6;

    // The reference: the same hash by Qt's own SHA-256, as the backups used.
    timer.restart();
    {
        QFile file(db);
        file.open(QIODevice::ReadOnly);
        QCryptographicHash qtHash(QCryptographicHash::Sha256);
        qtHash.addData(&file);
    }
    const double qtHashMs = timer.nsecsElapsed() / 1e6;

    std::printf("best of %d rounds\n", rounds);
    std::printf("database %.0f MB: plain copy %.0f ms, backup %.0f ms, ratio backup/copy %.2f "
                "(goal <= 2)\n",
                size, copyMs, backupMs, backupMs / copyMs);
    std::printf("SHA-256: libcrypto %.0f ms, QCryptographicHash %.0f ms, ratio %.2f\n", hashMs,
                qtHashMs, qtHashMs / hashMs);
    std::printf("restore %.0f ms%s\n", restoreMs, restored ? "" : " FAILED");
    return 0;
}
