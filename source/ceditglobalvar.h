#ifndef CEDITGLOBALVAR_H
#define CEDITGLOBALVAR_H

// The editor's settings singleton: CGlobalVar plus the work directory kept
// in "editor.ini" (current directory) under "dir/dirWork".

#include "cglobalvar.h"

class CEditGlobalVar : public CGlobalVar
{
public:
    // Creates the instance on first use (restoring the work directory) and
    // returns the same one afterwards.
    static CEditGlobalVar *getInstance();
    // Saves the settings and destroys the instance, if there is one.
    static void deleteInstance();

    void saveSettings() override;
    void loadSettings() override;

    // The work directory kept in "editor.ini", read without an instance
    // (the command line reads it and writes no settings).
    static QString savedWorkDirectory();
    // How many backups of applies are kept ("backup/keep" in "editor.ini",
    // 10 when unset or not a positive number).
    static int backupKeepCount();

private:
    CEditGlobalVar() = default;
    ~CEditGlobalVar() override;

    static CEditGlobalVar *instance;
};

#endif // CEDITGLOBALVAR_H
