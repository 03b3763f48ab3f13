#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

// Records every Qt message emitted while it is alive (debug, warning, ...),
// as the message text only, and restores the previous handler afterwards.
// One at a time.

#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &messages() const { return m_messages; }
    // Messages containing `part`.
    QStringList matching(const QString &part) const;
    void clear() { m_messages.clear(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

#endif // LOGCAPTURE_H
