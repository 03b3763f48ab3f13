/*
 * Puts up modal Qt boxes and file dialogs and turns the button pressed into a plain bool, so
 * callers need no Qt button codes. A call blocks until the user answers, and nothing is kept
 * between calls. A report without details takes the same path as a plain message.
 */
#include "boxprompts.h"

#include "ceditglobalvar.h"

#include <QFileDialog>
#include <QMessageBox>

void BoxPrompts::message(Icon icon, const QString &title, const QString &text)
{
    switch (icon) {
    case Information:
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
        break;
    case Warning:
        QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
        break;
    case Critical:
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
        break;
    }
}

void BoxPrompts::report(Icon icon, const QString &title, const QString &text,
                        const QString &details)
{
    if (details.isEmpty()) {
        message(icon, title, text);
        return;
    }
    // Indexed by the Icon value, so the order here has to stay that of the enum.
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical};
    QMessageBox box(icons[icon], title, text, QMessageBox::Ok);
    box.setDetailedText(details);
    box.exec();
}

// True for OK alone: Cancel, or closing the box, counts as a refusal.
bool BoxPrompts::confirm(const QString &title, const QString &text)
{
    return QMessageBox::warning(nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

bool BoxPrompts::ask(const QString &title, const QString &text)
{
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool BoxPrompts::retry(const QString &title, const QString &text)
{
    // Retry is the default button, so Enter tries again; Ignore gives false.
    return QMessageBox::warning(nullptr, title, text, QMessageBox::Retry | QMessageBox::Ignore,
                                QMessageBox::Retry) == QMessageBox::Retry;
}

QStringList BoxPrompts::openFileNames(const QString &caption, const QString &filter)
{
    // Exchange files are kept in the work directory: the dialog starts there.
    const CEditGlobalVar *settings = CEditGlobalVar::existingInstance();
    // Without a settings instance the start path is empty and the choice is left to Qt.
    const QString start = settings ? settings->dirWork.path() : QString();
    return QFileDialog::getOpenFileNames(nullptr, caption, start, filter);
}
