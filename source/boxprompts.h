#ifndef BOXPROMPTS_H
#define BOXPROMPTS_H

// The editor's answer to the core's user prompts (userprompts.h): message
// boxes and file dialogs, without a parent window.

#include "userprompts.h"

class CGlobalVar;

class BoxPrompts : public UserPrompts
{
public:
    void message(Icon icon, const QString &title, const QString &text) override;
    bool confirm(const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;
    bool retry(const QString &title, const QString &text) override;
    QStringList openFileNames(const QString &caption, const QString &filter) override;
    void fatal(const QString &title, const QString &text, const QString &record) override;

    // Makes the boxes the core's prompts for the rest of the process.
    static void install();

    // After CGlobalVar::init: a database of the wrong version gets the
    // version box and ends the program; otherwise nothing happens.
    static void endOnVersionError(const CGlobalVar &globalVar);
};

#endif // BOXPROMPTS_H
