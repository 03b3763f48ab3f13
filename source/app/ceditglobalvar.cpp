#include "ceditglobalvar.h"

#include "backupstore.h"
#include "editorsettings.h"
#include "loghandler.h"

#include <QDebug>
#include <QSettings>

using namespace EditorSettings;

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
    saveSettings();
}

void CEditGlobalVar::saveSettings()
{
    QSettings settings(fileName(), QSettings::IniFormat);
    // An empty work directory is never saved: the next start asks again.
    if (!dirWork.path().isEmpty())
        settings.setValue(QLatin1String(WorkDirKey), dirWork.path());
    if (!lastCountry.isEmpty())
        settings.setValue(QLatin1String(CountryKey), lastCountry);
    if (hasWindowPos)
        settings.setValue(QLatin1String(WindowPosKey), windowPos);
    for (int tab = 0; tab < tabSizes.size(); ++tab) {
        if (tabSizes.at(tab).isValid())
            settings.setValue(tabSizeKey(tab), tabSizes.at(tab));
    }
}

void CEditGlobalVar::loadSettings()
{
    dirWork.setPath(savedWorkDirectory());
    const QSettings settings(fileName(), QSettings::IniFormat);
    lastCountry = settings.value(QLatin1String(CountryKey)).toString().trimmed();
    const QVariant pos = settings.value(QLatin1String(WindowPosKey));
    hasWindowPos = pos.canConvert<QPoint>() && pos.isValid();
    windowPos = pos.toPoint();
    for (int tab = 0; tab < tabSizes.size(); ++tab) {
        const QSize size = settings.value(tabSizeKey(tab)).toSize();
        tabSizes[tab] = size.isValid() && !size.isEmpty() ? size : QSize();
    }
}

QString CEditGlobalVar::savedWorkDirectory()
{
    return EditorSettings::savedWorkDirectory();
}

bool CEditGlobalVar::previewEnabled()
{
    const QSettings settings(fileName(), QSettings::IniFormat);
    return settings.value(QLatin1String(PreviewKey), true).toBool();
}

void CEditGlobalVar::setPreviewEnabled(bool enabled)
{
    QSettings settings(fileName(), QSettings::IniFormat);
    settings.setValue(QLatin1String(PreviewKey), enabled);
}

int CEditGlobalVar::backupKeepCount()
{
    const QSettings settings(fileName(), QSettings::IniFormat);
    bool ok = false;
    const int count = settings.value(QLatin1String(BackupKeepKey)).toInt(&ok);
    return ok && count > 0 ? count : BackupStore::DefaultKeepCount;
}

EditorSettings::Locations CEditGlobalVar::useLocationsFor(const QString &startDir)
{
    const EditorSettings::Locations where = EditorSettings::locationsFor(startDir);
    EditorSettings::setFileName(where.settings);
    setDebugLogFileName(where.debugLog);
    return where;
}
