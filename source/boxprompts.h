#ifndef BOXPROMPTS_H
#define BOXPROMPTS_H

// The editor's answer to the core's user prompts (userprompts.h): message
// boxes and file dialogs, without a parent window. The window makes one and
// hands it to what speaks to the user.

#include "userprompts.h"

class BoxPrompts : public UserPrompts
{
public:
    void message(Icon icon, const QString &title, const QString &text) override;
    // A box of the screen's size at most: the details in its scrolled
    // "Show Details..." pane.
    void report(Icon icon, const QString &title, const QString &text,
                const QString &details) override;
    bool confirm(const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;
    bool retry(const QString &title, const QString &text) override;
    QStringList openFileNames(const QString &caption, const QString &filter) override;
};

#endif // BOXPROMPTS_H
