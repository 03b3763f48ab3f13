/*
 * Puts a static function in Qt's message handler slot and, through the `current` pointer, routes
 * each message text into the live object's list; the destructor puts back the handler that the
 * constructor displaced.
 */
#include "logcapture.h"

namespace {
LogCapture *current = nullptr;
} // namespace

LogCapture::LogCapture()
{
    current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

QStringList LogCapture::matching(const QString &part) const
{
    return m_messages.filter(part);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (current) {
        current->m_messages.append(msg);
        // Fatal messages must still end the process.
        if (type == QtFatalMsg && current->m_previous)
            current->m_previous(type, context, msg);
    }
}
