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

private:
    CEditGlobalVar() = default;
    ~CEditGlobalVar() override;

    static CEditGlobalVar *instance;
};

#endif // CEDITGLOBALVAR_H
