#include "editorsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString &currentFileName()
{
    static QString name = QStringLiteral("editor.ini");
    return name;
}

// The program's per-user folder under a generic location. For a program
// named TarselEditor with no organisation this is the location Qt gives the
// application itself (AppConfigLocation, AppLocalDataLocation), whatever
// name the running process has (tests have their own).
QString perUserFolder(QStandardPaths::StandardLocation generic)
{
    return QStandardPaths::writableLocation(generic) + QLatin1Char('/') +
           QLatin1String(EditorSettings::FolderName);
}

// Logs are state: $XDG_STATE_HOME where the XDG directories are used (an
// absolute path, else ~/.local/state), the local data directory elsewhere.
QString stateFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QLatin1Char('/') + QLatin1String(EditorSettings::FolderName);
#else
    return perUserFolder(QStandardPaths::GenericDataLocation);
#endif
}

} // namespace

namespace EditorSettings {

QString tabSizeKey(int tab)
{
    return QStringLiteral("window/tab%1").arg(tab);
}

QString fileName()
{
    return currentFileName();
}

void setFileName(const QString &path)
{
    currentFileName() = path;
}

bool isSimulatorDirectory(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo(QDir(dir), QLatin1String(SimulatorMarker)).isFile();
}

bool startedInsideSimulator(const QString &startDir)
{
    return isSimulatorDirectory(startDir + QStringLiteral("/../.."));
}

Locations locationsFor(const QString &startDir)
{
    Locations where;
    where.insideSimulator = startedInsideSimulator(startDir);
    if (where.insideSimulator) {
        where.settings = QStringLiteral("editor.ini");
        where.debugLog = QStringLiteral("editor_debug.log");
    } else {
        where.settings =
            perUserFolder(QStandardPaths::GenericConfigLocation) + QStringLiteral("/editor.ini");
        where.debugLog = stateFolder() + QStringLiteral("/editor_debug.log");
    }
    return where;
}

QString knownSimulatorDirectory()
{
    const QString beside = QStringLiteral("../../");
    if (isSimulatorDirectory(beside))
        return beside;
    const QSettings settings(fileName(), QSettings::IniFormat);
    const QString remembered = settings.value(QLatin1String(SimulatorDirKey)).toString();
    return isSimulatorDirectory(remembered) ? remembered : QString();
}

void rememberSimulatorDirectory(const QString &dir)
{
    QSettings settings(fileName(), QSettings::IniFormat);
    settings.setValue(QLatin1String(SimulatorDirKey), QDir(dir).absolutePath());
}

QString savedWorkDirectory()
{
    const QSettings settings(fileName(), QSettings::IniFormat);
    return settings.value(QLatin1String(WorkDirKey), QString()).toString();
}

} // namespace EditorSettings
