#ifndef CEDITGLOBALVAR_H
#define CEDITGLOBALVAR_H

// The editor's settings singleton: CGlobalVar plus what "editor.ini" keeps
// between runs: the work directory, the last country of the raw import, the
// window's geometry and the editor's options (preview, backups kept). Where
// the file is, and every key in it: editorsettings.h.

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
    // returns the same one afterwards.
    static CEditGlobalVar *getInstance();
    // Saves the settings and destroys the instance, if there is one.
    static void deleteInstance();
    // The instance if there is one, without creating it.
    static CEditGlobalVar *existingInstance() { return instance; }

    // "options/preview": show what an update would change before applying
    // it (on unless turned off).
    static bool previewEnabled();
    static void setPreviewEnabled(bool enabled);
    // "backup/keep": how many backups of applies are kept (default 10).
    static int backupKeepCount();

    void saveSettings() override;
    void loadSettings() override;

    // Country code last used by the raw import; empty until one is used.
    QString lastCountry;
    // Position of the main window and the size of each of its tabs; an
    // invalid size means the tab has not been shown yet.
    QPoint windowPos;
    bool hasWindowPos = false;
    QVector<QSize> tabSizes = QVector<QSize>(3);
    // Makes the settings file and the debug log those of a program started
    // in startDir (editorsettings.h); returns where they are. The program
    // calls it once at start-up, before anything reads settings or logs.
    static EditorSettings::Locations useLocationsFor(const QString &startDir);

    // The work directory kept in "editor.ini", read without an instance
    // (the command line reads it and writes no settings).
    static QString savedWorkDirectory();

private:
    CEditGlobalVar() = default;
    ~CEditGlobalVar() override;

    static CEditGlobalVar *instance;
};

#endif // CEDITGLOBALVAR_H
