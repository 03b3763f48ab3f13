/*
 * Fills the directory table from the ini file and looks up directories and connection names by
 * database code, each code being turned into a row index by Databases::find.
 */
#include "installation.h"

#include <QDebug>
#include <QSettings>

QDir Installation::directory(const QString &code) const
{
    const Databases::Info *info = Databases::find(code);
    return info ? m_directories[info->index] : QDir();
}

void Installation::readDirectories()
{
    const QSettings ini(QStringLiteral("%1/system/WendTarsel.ini").arg(root.path()),
                        QSettings::IniFormat);
    const QString defaultDir = QStringLiteral("../../SQL");

    for (const Databases::Info &info : Databases::all()) {
        const QString value =
            ini.value(QStringLiteral("SQL/") + info.settingsKey, defaultDir).toString();
        // Only the value is cleaned, before joining, so its leading ".." parts stay: root /sim
        // with the default gives /sim/../../SQL. An absolute value is stored as written.
        if (QDir(value).isRelative())
            directory(info).setPath(
                QStringLiteral("%1/%2").arg(root.path(), QDir::cleanPath(value)));
        else
            directory(info).setPath(value);
    }

    qDebug() << "WendTarsel.ini settings";
    for (const Databases::Info &info : Databases::all())
        qDebug() << qPrintable(info.settingsKey) << directory(info).path();
}

QString OpenDatabases::connection(const QString &code) const
{
    const Databases::Info *info = Databases::find(code);
    return info ? m_names[info->index] : QString();
}

QHash<QString, QString> OpenDatabases::connections() const
{
    QHash<QString, QString> map;
    for (const Databases::Info &info : Databases::all()) {
        // Databases without tables get no entry at all, unlike unopened ones, which map to an
        // empty name.
        if (info.hasTables)
            map.insert(info.code, connection(info));
    }
    return map;
}
