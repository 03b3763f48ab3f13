#include "sqlmgr.h"

#include "databases.h"
#include "sqlnames.h"
#include "userprompts.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

// The settings of every connection, run after each open.
void applyPragmas(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // The rollback journal stays on disk: a process killed in the middle
    // of a write with an in-memory journal leaves a corrupt database,
    // whereas an on-disk journal is rolled back at the next open. The file
    // also keeps the rollback-journal format the simulator reads.
    query.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

// Registers and opens a connection (or reopens one registered earlier),
// running the pragmas on a first open. True when the connection is open;
// *registered tells whether it was registered by this call.
bool openConnection(const QString &name, const QString &path, bool *registered = nullptr,
                    int waitMs = SqlMgr::busyTimeoutMs)
{
    if (registered)
        *registered = false;
    {
        // A connection registered earlier (even one whose open failed) is
        // reused as it is: no second open message, no pragmas run again.
        // Opened here rather than by QSqlDatabase::database(name, true), which
        // would log Qt's own warning for a file that still cannot be opened.
        QSqlDatabase existing = QSqlDatabase::database(name, false);
        if (existing.isValid()) {
            if (!existing.isOpen())
                existing.open();
            return existing.isOpen();
        }
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (registered)
        *registered = true;
    db.setDatabaseName(QStringLiteral("%1/%2").arg(path, name));
    // A file the simulator is writing is waited for a moment, not failed at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(waitMs));

    if (!db.open()) {
        qDebug() << "Database not found" << name << path;
        return false;
    }
    applyPragmas(db);
    qDebug() << db.databaseName() << "is open";
    return true;
}

bool isLockError(const QSqlError &error)
{
    // SQLITE_BUSY (5) and SQLITE_LOCKED (6)
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6") ||
           error.databaseText().contains(QLatin1String("locked"));
}

} // namespace

SqlMgr::SqlMgr() : m_prompts(&UserPrompts::silent()) {}

SqlMgr::SqlMgr(UserPrompts &prompts) : m_prompts(&prompts) {}

void SqlMgr::reportOpenFailure(UserPrompts &prompts, const QString &name)
{
    prompts.message(UserPrompts::Critical, tr("Ouverture de la base de données impossible."),
                    tr("Impossible d\"établir la connexion avec %1.").arg(name));
}

bool SqlMgr::openFileConnection(const QString &name, const QString &filePath)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        if (db.open()) {
            applyPragmas(db);
            return true;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return false;
}

QStringList SqlMgr::closeAllConnections()
{
    QStringList closed;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) {
            db.close();
            closed << name;
        }
    }
    return closed;
}

void SqlMgr::reopenConnections(const QStringList &names)
{
    for (const QString &name : names) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid() && (db.isOpen() || db.open()))
            applyPragmas(db);
        else
            qWarning() << "SqlMgr::reopenConnections" << name << db.lastError().text();
    }
}

void SqlMgr::removeAllConnections()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            // A connection of another thread (a background reader) is its own.
            if (db.driver() != nullptr && db.driver()->thread() != QThread::currentThread())
                continue;
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

void SqlMgr::addDB(const QString &name, const QString &path)
{
    bool registered = false;
    // Said once, when the connection is first registered.
    if (!openConnection(name, path, &registered) && registered) {
        reportOpenFailure(*m_prompts, name);
    }
}

SqlMgr::DatabaseCheck SqlMgr::openDatabase(const QDir &dir, const QString &name, int version,
                                           int waitMs)
{
    DatabaseCheck check;
    if (!openConnection(name, dir.path(), &check.registered, waitMs)) {
        check.state = DatabaseCheck::OpenFailed;
        check.error = QSqlDatabase::database(name, false).lastError().text();
        return check;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA user_version;")) || !query.next()) {
            check.error = query.lastError().text();
            check.state =
                isLockError(query.lastError()) ? DatabaseCheck::Locked : DatabaseCheck::Unreadable;
        } else {
            check.found = query.value(0).toInt();
            if (check.found != version)
                check.state = DatabaseCheck::WrongVersion;
        }
        if (check.state == DatabaseCheck::Ok && check.registered && waitMs != busyTimeoutMs) {
            // Probed without waiting: the statements to come wait as usual,
            // now and after a reopen.
            const QString usual = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
            db.setConnectOptions(usual);
            query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs));
        }
    }
    // Every handle on the connection is released above, so it can go.
    if (check.state == DatabaseCheck::WrongVersion || check.state == DatabaseCheck::Locked)
        QSqlDatabase::removeDatabase(name);
    return check;
}

bool SqlMgr::checkDBVersion(QDir dir, const QString &name, int version)
{
    m_lastCheck = openDatabase(dir, name, version);
    const DatabaseCheck &check = m_lastCheck;
    if (check.state == DatabaseCheck::OpenFailed && check.registered)
        reportOpenFailure(*m_prompts, name); // said once, when the connection is registered
    return check.state == DatabaseCheck::Ok;
}

QString SqlMgr::versionErrorTitle()
{
    return tr("Erreur de version de base de données");
}

namespace {

QString codeOfFile(const QString &name)
{
    const Databases::Info *info = Databases::forFileName(name);
    return info ? info->code : name;
}

} // namespace

QString SqlMgr::versionErrorText(const QString &name, int expected, int found)
{
    return tr("%1 : La version attendue est %2.\nLa version trouvée est %3.\nLe programme va "
              "s'arrêter.")
        .arg(codeOfFile(name))
        .arg(expected)
        .arg(found);
}

QString SqlMgr::versionErrorRecord(const QString &name)
{
    return QStringLiteral("CGlobalVar::initDB %1 : erreur de version").arg(codeOfFile(name));
}

QString SqlMgr::reportVersionError(UserPrompts &prompts, const QString &name, int expected,
                                   int found)
{
    prompts.message(UserPrompts::Critical, versionErrorTitle(),
                    versionErrorText(name, expected, found));
    return versionErrorRecord(name);
}

void SqlMgr::showSqlError(QSqlQuery &query) const
{
    showSqlError(DatabaseError::of(query));
}

void SqlMgr::showSqlError(const DatabaseError &error) const
{
    showSqlError(*m_prompts, error);
}

void SqlMgr::showSqlError(UserPrompts &prompts, const DatabaseError &error)
{
    prompts.message(UserPrompts::Information, tr("SQL Error"), error.boxText());
}

QString SqlMgr::sqlErrorText(const QSqlQuery &query)
{
    return DatabaseError::of(query).boxText();
}
