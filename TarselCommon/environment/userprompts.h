#ifndef USERPROMPTS_H
#define USERPROMPTS_H

// How the core speaks to the user without knowing about windows.
//
// The few core entry points that show a message or ask a question (opening
// the databases, the importer's and the exports' faces) are given the prompts
// to speak through, as a parameter or at construction. The editor gives
// message boxes, the command line lines on standard error; where none are
// given, silent() writes each message to the log and answers every question
// with "no".
//
// Nothing here ends the program: a failure that must end it comes back to
// the caller as a value, and main decides.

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

    // The prompts of no one: messages go to the log, questions are answered
    // "no", no file is chosen. Shared, stateless.
    static UserPrompts &silent();
};

#endif // USERPROMPTS_H
