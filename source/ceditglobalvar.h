#ifndef CEDITGLOBALVAR_H
#define CEDITGLOBALVAR_H

// The editor's settings singleton: CGlobalVar plus the work directory kept
// in "editor.ini" (current directory) under "dir/dirWork", and the editor's
// options kept in the same file.

#include "cglobalvar.h"

class CEditGlobalVar : public CGlobalVar
{
public:
    // Creates the instance on first use (restoring the work directory) and
    // returns the same one afterwards.
    static CEditGlobalVar *getInstance();
    // Saves the settings and destroys the instance, if there is one.
    static void deleteInstance();

    // "options/preview": show what an update would change before applying
    // it (on unless turned off).
    static bool previewEnabled();
    static void setPreviewEnabled(bool enabled);
    // "backup/keep": how many backups of applies are kept (default 10).
    static int backupKeepCount();

    void saveSettings() override;
    void loadSettings() override;

private:
    CEditGlobalVar() = default;
    ~CEditGlobalVar() override;

    static CEditGlobalVar *instance;
};

#endif // CEDITGLOBALVAR_H
