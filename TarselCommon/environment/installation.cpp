#include "installation.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>

QDir Installation::directory(const QString &code) const
{
    const Databases::Info *info = Databases::find(code);
    return info ? m_directories[info->index] : QDir();
}

bool Installation::isSimulatorDirectory(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo(QDir(dir), QLatin1String(Marker)).isFile();
}

QStringList Installation::databaseFiles(const QDir &dir, const Databases::Info &info)
{
    QStringList files;
    const QStringList names = dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QFileInfo file(name);
        if (file.baseName().startsWith(info.filePrefix, Qt::CaseInsensitive) &&
            file.suffix() == QLatin1String("db"))
            files << name;
    }
    return files;
}

void Installation::readDirectories()
{
    const QSettings ini(QStringLiteral("%1/%2").arg(root.path(), QLatin1String(ConfigFile)),
                        QSettings::IniFormat);
    const QString defaultDir = QStringLiteral("../../SQL");

    for (const Databases::Info &info : Databases::all()) {
        const QString value =
            ini.value(QStringLiteral("SQL/") + info.settingsKey, defaultDir).toString();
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
        if (info.hasTables)
            map.insert(info.code, connection(info));
    }
    return map;
}
