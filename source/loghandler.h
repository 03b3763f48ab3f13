#ifndef LOGHANDLER_H
#define LOGHANDLER_H

// The debug log: every Qt message becomes one record appended to
// "editor_debug.log" in the current directory.

#include <QString>
#include <QtGlobal>

// The log file name, relative to the current directory.
QString debugLogFileName();

// One record: "[debug   ] (function : line) - message". The function
// signature is empty and the line 0 when the context carries none.
QString formatLogRecord(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The message handler installed at start-up. Opens, appends and closes the
// file for every message; ends the process after writing a fatal record.
void tarselMessageHandler(QtMsgType type, const QMessageLogContext &context,
                          const QString &message);

#endif // LOGHANDLER_H
