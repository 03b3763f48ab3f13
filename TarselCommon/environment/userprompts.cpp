/*
 * Supplies prompts for runs with nobody to answer: messages go to the log whatever their icon, and
 * ask() and retry() both go through confirm(), which logs the question and returns false.
 */
#include "userprompts.h"

#include <QDebug>

namespace {

class SilentPrompts : public UserPrompts
{
public:
    void message(Icon, const QString &title, const QString &text) override
    {
        qInfo().noquote() << title << ":" << text;
    }
    bool confirm(const QString &title, const QString &text) override
    {
        message(Warning, title, text);
        return false;
    }
    bool ask(const QString &title, const QString &text) override { return confirm(title, text); }
    bool retry(const QString &title, const QString &text) override { return confirm(title, text); }
    QStringList openFileNames(const QString &, const QString &) override { return {}; }
};

} // namespace

UserPrompts::~UserPrompts() = default;

UserPrompts &UserPrompts::silent()
{
    // Built on the first call and shared by all callers, who must not delete it.
    static SilentPrompts prompts;
    return prompts;
}
