/*
 * Keeps one settings object for the whole program and moves its values to and from the settings
 * file. Creation loads them at once and destruction saves them, so deleteInstance() is also what
 * writes the last state. useLocationsFor() redirects the file name that later default
 * EditorSettings objects use.
 */
#include "ceditglobalvar.h"

#include "loghandler.h"

#include <QDebug>

CEditGlobalVar *CEditGlobalVar::instance = nullptr;

CEditGlobalVar *CEditGlobalVar::getInstance()
{
    return getInstance(EditorSettings());
}

CEditGlobalVar *CEditGlobalVar::getInstance(const EditorSettings &settings)
{
    // The settings passed in are ignored once an instance exists, so the first caller decides
    // which file is used.
    if (instance) {
        qWarning() << "Singleton already created";
        return instance;
    }
    qWarning() << "Creating singleton";
    instance = new CEditGlobalVar(settings);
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
    m_settings.setWorkDirectory(dirWork.path());
    m_settings.setLastCountry(lastCountry);
    // Without a known position the stored one is left alone, not overwritten with a null point.
    if (hasWindowPos)
        m_settings.setWindowPosition(windowPos);
    for (int tab = 0; tab < tabSizes.size(); ++tab)
        m_settings.setTabSize(tab, tabSizes.at(tab));
}

void CEditGlobalVar::loadSettings()
{
    dirWork.setPath(m_settings.workDirectory());
    lastCountry = m_settings.lastCountry();
    const std::optional<QPoint> pos = m_settings.windowPosition();
    hasWindowPos = pos.has_value();
    windowPos = pos.value_or(QPoint());
    for (int tab = 0; tab < tabSizes.size(); ++tab)
        tabSizes[tab] = m_settings.tabSize(tab);
}

void CEditGlobalVar::setPreviewEnabled(bool enabled)
{
    EditorSettings().setPreviewEnabled(enabled);
}

EditorSettings::Locations CEditGlobalVar::useLocationsFor(const QString &startDir)
{
    const EditorSettings::Locations where = EditorSettings::locationsFor(startDir);
    EditorSettings::setFileName(where.settings);
    setDebugLogFileName(where.debugLog);
    return where;
}
