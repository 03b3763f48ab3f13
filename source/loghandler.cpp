/*
 * Turns a Qt message into one line of text and appends it to the log, keeping no state between
 * calls, so the relative file name is resolved against the current directory each time.
 */
#include "loghandler.h"

#include <QFile>
#include <QTextStream>

#include <cstdlib>

QString debugLogFileName()
{
    return QStringLiteral("editor_debug.log");
}

QString formatLogRecord(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *tmpl = "[debug   ] (%1 : %2) - %3";
    switch (type) {
    case QtDebugMsg:
        break;
    case QtInfoMsg:
        tmpl = "[info    ] (%1 : %2) - %3";
        break;
    case QtWarningMsg:
        tmpl = "[warning ] (%1 : %2) - %3";
        break;
    case QtCriticalMsg:
        tmpl = "[critical] (%1 : %2) - %3";
        break;
    case QtFatalMsg:
        tmpl = "[fatal   ] (%1 : %2) - %3";
        break;
    }
    const QString function = context.function ? QString::fromUtf8(context.function) : QString();
    // All three placeholders are filled in one pass, so a "%1" inside the
    // function signature or the message is kept as it is.
    return QString::fromLatin1(tmpl).arg(function, QString::number(context.line), message);
}

void tarselMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString record = formatLogRecord(type, context, message);

    QFile file(debugLogFileName());
    // If the file can't be opened the record is dropped, but a fatal message still aborts below.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QTextStream out(&file);
        out << record << '\n';
        out.flush();
        file.close();
    }

    // Comes last because abort() runs no destructors: the record must already be flushed.
    if (type == QtFatalMsg)
        std::abort();
}
