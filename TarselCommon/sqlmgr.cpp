#include "sqlmgr.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

void SqlMgr::addDB(const QString &name, const QString &path)
{
    {
        // A connection registered earlier (even one whose open failed) is
        // reused as it is: no second open message, no pragmas run again.
        // Opened here rather than by QSqlDatabase::database(name, true), which
        // would log Qt's own warning for a file that still cannot be opened.
        QSqlDatabase existing = QSqlDatabase::database(name, false);
        if (existing.isValid()) {
            if (!existing.isOpen())
                existing.open();
            return;
        }
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral("%1/%2").arg(path, name));

    if (db.open()) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // The rollback journal stays on disk: a process killed in the middle
        // of a write with an in-memory journal leaves a corrupt database,
        // whereas an on-disk journal is rolled back at the next open. The file
        // also keeps the rollback-journal format the simulator reads.
        query.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        qDebug() << db.databaseName() << "is open";
    } else {
        QMessageBox::critical(nullptr, tr("Ouverture de la base de données impossible."),
                              tr("Impossible d\"établir la connexion avec %1.").arg(name),
                              QMessageBox::Ok);
        qDebug() << "Database not found" << name << path;
    }
}

bool SqlMgr::checkDBVersion(QDir dir, const QString &name, int version)
{
    addDB(name, dir.path());

    int found = 0;
    {
        // A file that could not be opened has no version to read (addDB has
        // already said so); asking anyway would only add Qt's own warnings.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen())
            return false;
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA user_version;"));
        if (!query.next())
            return false;
        found = query.value(0).toInt();
    }
    if (found == version)
        return true;

    // Every handle on the connection is released above, so it can go.
    QSqlDatabase::removeDatabase(name);
    QMessageBox::critical(nullptr, tr("Erreur de version de base de données"),
                          tr("M3D : La version attendue est %1.\nLa version trouvée est "
                             "%2.\nLe programme va s'arréter.")
                              .arg(version)
                              .arg(found),
                          QMessageBox::Ok);
    qFatal("CGlobalVar::initDB M3D : erreur de version");
    return false;
}

void SqlMgr::showSqlError(QSqlQuery &query)
{
    const QString text = QStringLiteral("One of the query failed to execute.Error detail: %1 %2")
                             .arg(query.lastQuery(), query.lastError().text());
    QMessageBox::information(nullptr, tr("SQL Error"), text, QMessageBox::Ok);
}
