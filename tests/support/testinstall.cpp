/*
 * Builds a demo installation in a temporary directory and hands out its paths, a settings object
 * made on demand, and static helpers for SQLite files and exchange lines. The helpers that open a
 * file register a connection of their own and remove it before they return. They keep the
 * QSqlDatabase and QSqlQuery in an inner block, because removeDatabase() needs every handle on the
 * connection gone. On destruction the settings object goes first, then the connections, and last,
 * as a member, the directory with the files.
 */
#include "testinstall.h"

#include "tarselschema.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

TestInstall::TestInstall(const DemoInstall::Options &options)
{
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return;
    }
    m_valid = DemoInstall::create(simDir(), options, &m_error);
    if (m_valid)
        m_valid = QDir().mkpath(workDir());
}

TestInstall::~TestInstall()
{
    m_settings.reset();
    closeAllConnections();
}

QString TestInstall::simDir() const
{
    return m_dir.path() + QStringLiteral("/WendTarsel");
}

QString TestInstall::sqlDir() const
{
    return simDir() + QStringLiteral("/SQL");
}

QString TestInstall::workDir() const
{
    return simDir() + QStringLiteral("/work");
}

QString TestInstall::dbFile(const QString &dbCode) const
{
    return sqlDir() + QLatin1Char('/') + DemoInstall::databaseFileName(dbCode);
}

QString TestInstall::startDir() const
{
    const QString dir = simDir() + QStringLiteral("/bin/x64");
    QDir().mkpath(dir);
    return dir;
}

CGlobalVar *TestInstall::settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<CGlobalVar>();
        m_settings->dirTarsel.setPath(simDir());
        m_settings->dirWork.setPath(workDir());
        m_settings->init();
    }
    return m_settings.get();
}

void TestInstall::closeAllConnections()
{
    // connectionNames() returns a list of its own, so the registry can shrink while the loop runs.
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names) {
        {
            // false takes the handle without opening a connection that would only be closed again.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

bool TestInstall::writeDatabaseFile(const QString &path, int userVersion)
{
    // CREATE TABLE fails where the table exists, so an old file goes first.
    QFile::remove(path);
    const QString name = QStringLiteral("TestInstall::writeDatabaseFile");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)")) &&
                 q.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QString TestInstall::replaceLine(const QString &code, const QString &table, const QString &key,
                                 const QString &keyColumn)
{
    // The fields follow the schema's column order. For a table with the columns a, ukey and b,
    // code GEN, table T and key X give GEN;T;+;0;X;0.
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(code, table);
    Q_ASSERT(t);
    QStringList fields{code, table, QStringLiteral("+")};
    for (const QString &column : t->columns)
        fields << (column == keyColumn ? key : QStringLiteral("0"));
    return fields.join(QLatin1Char(';'));
}

int TestInstall::countRows(const QString &path, const QString &tableAndWhere)
{
    // A random name, since addDatabase() would replace a registered connection of the same name.
    const QString name = QUuid::createUuid().toString();
    int result = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndWhere) && q.next())
                result = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool TestInstall::rekeyTable(const QString &path, const QString &table, const QString &keyClause)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            QStringList columns;
            // Columns 1 and 2 of table_info are the name and the declared type. The key flag is in
            // a later column and is not copied, which is how the old key is lost.
            if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
                while (q.next())
                    columns << QStringLiteral("\"%1\" %2").arg(q.value(1).toString(),
                                                              q.value(2).toString());
            }
            if (!keyClause.isEmpty())
                columns << keyClause;
            // The chain stops at the first statement that fails, so COMMIT is reached only when
            // all the others worked; otherwise closing the connection rolls the transaction back
            // and the table stays as it was. OR IGNORE skips the rows that break the new key.
            ok = !columns.isEmpty() && q.exec(QStringLiteral("BEGIN")) &&
                 q.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_old\"").arg(table)) &&
                 q.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, columns.join(", "))) &&
                 q.exec(QStringLiteral("INSERT OR IGNORE INTO \"%1\" SELECT * FROM \"%1_old\"")
                            .arg(table)) &&
                 q.exec(QStringLiteral("DROP TABLE \"%1_old\"").arg(table)) &&
                 q.exec(QStringLiteral("COMMIT"));
            if (!ok)
                qWarning() << "rekeyTable" << table << q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
