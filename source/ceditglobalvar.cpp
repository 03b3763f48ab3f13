/*
 * Keeps one settings object whose work directory is read from the ini file when getInstance makes
 * it and written back when it is destroyed. The static readers open the file themselves, so they
 * give what is stored there, not a change still held in memory.
 */
#include "ceditglobalvar.h"

#include "backupstore.h"

#include <QDebug>
#include <QSettings>

namespace {
const char *const SettingsFile = "editor.ini";
const char *const WorkDirKey = "dir/dirWork";
const char *const BackupKeepKey = "backup/keep";
} // namespace

CEditGlobalVar *CEditGlobalVar::instance = nullptr;

CEditGlobalVar *CEditGlobalVar::getInstance()
{
    if (instance) {
        qWarning() << "Singleton already created";
        return instance;
    }
    qWarning() << "Creating singleton";
    instance = new CEditGlobalVar;
    instance->loadSettings();
    return instance;
}

void CEditGlobalVar::deleteInstance()
{
    delete instance;
    instance = nullptr;
}

CEditGlobalVar::~CEditGlobalVar()
{
    // Runs before the base class part is destroyed, while dirWork still holds its value.
    saveSettings();
}

void CEditGlobalVar::saveSettings()
{
    QSettings settings(QLatin1String(SettingsFile), QSettings::IniFormat);
    settings.setValue(QLatin1String(WorkDirKey), dirWork.path());
}

void CEditGlobalVar::loadSettings()
{
    dirWork.setPath(savedWorkDirectory());
}

QString CEditGlobalVar::savedWorkDirectory()
{
    const QSettings settings(QLatin1String(SettingsFile), QSettings::IniFormat);
    return settings.value(QLatin1String(WorkDirKey), QString()).toString();
}

int CEditGlobalVar::backupKeepCount()
{
    const QSettings settings(QLatin1String(SettingsFile), QSettings::IniFormat);
    bool ok = false;
    const int count = settings.value(QLatin1String(BackupKeepKey)).toInt(&ok);
    // A missing key or a text such as abc leaves ok false; 0 and -3 fail the second test.
    return ok && count > 0 ? count : BackupStore::DefaultKeepCount;
}
