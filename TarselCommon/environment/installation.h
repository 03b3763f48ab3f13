#ifndef INSTALLATION_H
#define INSTALLATION_H

// The simulator installation and the databases opened from it, as two plain
// objects:
//  - Installation: the simulator's directory and the directory of each
//    database code, read from its "system/WendTarsel.ini";
//  - OpenDatabases: the connection name of each database code once a file of
//    it is open (the OSM database is opened later, by the lines that use it).
// Both are indexed by the rows of the databases table (databases.h), so a
// database's facts stay in that one table.

#include "databases.h"

#include <QDir>
#include <QHash>
#include <QString>

class Installation
{
public:
    QDir root; // the simulator's directory ("." until set)

    // The directory of a database; a code that is no database has none.
    QDir &directory(const Databases::Info &info) { return m_directories[info.index]; }
    const QDir &directory(const Databases::Info &info) const { return m_directories[info.index]; }
    QDir directory(const QString &code) const;

    // Reads every database directory from "<root>/system/WendTarsel.ini"
    // (key "SQL/<code>DB", default "../../SQL"; a relative value is taken
    // from the simulator's directory) and logs them.
    void readDirectories();

private:
    QDir m_directories[Databases::count];
};

class OpenDatabases
{
public:
    // The connection name of a database; empty when none is open.
    QString &connection(const Databases::Info &info) { return m_names[info.index]; }
    const QString &connection(const Databases::Info &info) const { return m_names[info.index]; }
    QString connection(const QString &code) const;

    // Database code -> connection name, for every database exchange lines
    // may name (codes without a connection map to "").
    QHash<QString, QString> connections() const;

private:
    QString m_names[Databases::count];
};

#endif // INSTALLATION_H
