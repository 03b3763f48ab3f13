#ifndef CEDITGLOBALVAR_H
#define CEDITGLOBALVAR_H

// The editor's settings singleton: CGlobalVar plus what "editor.ini" keeps
// between runs: the work directory, the last country of the raw import and
// the window's geometry. It reads and writes them through the settings
// object it was created with (editorsettings.h, where every key is).

#include "cglobalvar.h"
#include "editorsettings.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

class CEditGlobalVar : public CGlobalVar
{
public:
    // Creates the instance on first use (restoring the work directory) and
    // returns the same one afterwards. The instance keeps the settings file
    // it was created with: the program's (EditorSettings::defaultFile()), or
    // the one the window was given.
    static CEditGlobalVar *getInstance();
    static CEditGlobalVar *getInstance(const EditorSettings &settings);
    // Saves the settings and destroys the instance, if there is one.
    static void deleteInstance();
    // The instance if there is one, without creating it.
    static CEditGlobalVar *existingInstance() { return instance; }

    // Turns the preview before each update on or off in the program's
    // settings file, without an instance.
    static void setPreviewEnabled(bool enabled);

    void saveSettings() override;
    void loadSettings() override;

    // The settings file this instance reads and writes.
    const EditorSettings &editorSettings() const { return m_settings; }

    // Country code last used by the raw import; empty until one is used.
    QString lastCountry;
    // Position of the main window and the size of each of its tabs; an
    // invalid size means the tab has not been shown yet.
    QPoint windowPos;
    bool hasWindowPos = false;
    QVector<QSize> tabSizes = QVector<QSize>(EditorSettings::TabCount);
    // Makes the settings file and the debug log those of a program started
    // in startDir (editorsettings.h); returns where they are. The program
    // calls it once at start-up, before anything reads settings or logs.
    static EditorSettings::Locations useLocationsFor(const QString &startDir);

private:
    explicit CEditGlobalVar(const EditorSettings &settings) : m_settings(settings) {}
    ~CEditGlobalVar() override;

    EditorSettings m_settings;
    static CEditGlobalVar *instance;
};

#endif // CEDITGLOBALVAR_H
