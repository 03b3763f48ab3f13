#ifndef USERPROMPTS_H
#define USERPROMPTS_H

// How the core speaks to the user without knowing about windows.
//
// The core (connection manager, importer, exports, start-up checks) shows its
// messages and asks its questions through the installed UserPrompts. The
// editor installs one that shows message boxes; with none installed (tools,
// tests of the core) a silent one writes each message to the log and answers
// every question with "no".

#include <QString>
#include <QStringList>

class UserPrompts
{
public:
    enum Icon
    {
        Information,
        Warning,
        Critical
    };

    virtual ~UserPrompts();

    // A box with one OK button.
    virtual void message(Icon icon, const QString &title, const QString &text) = 0;
    // A warning with OK and Cancel: true for OK.
    virtual bool confirm(const QString &title, const QString &text) = 0;
    // A question with Yes and No: true for Yes.
    virtual bool ask(const QString &title, const QString &text) = 0;
    // A warning with Retry and Ignore: true for Retry.
    virtual bool retry(const QString &title, const QString &text) = 0;
    // Files to read, chosen by the user; empty when cancelled.
    virtual QStringList openFileNames(const QString &caption, const QString &filter) = 0;
    // A critical box, then the end of the program with `record` as the fatal
    // log record. The silent prompts only log the record (as critical) and
    // return.
    virtual void fatal(const QString &title, const QString &text, const QString &record) = 0;

    // The installed prompts, or the silent ones.
    static UserPrompts &instance();
    // Installs `prompts` (not owned); nullptr goes back to the silent ones.
    static void install(UserPrompts *prompts);
};

#endif // USERPROMPTS_H
