#ifndef LOGHANDLER_H
#define LOGHANDLER_H

// The debug log: every Qt message becomes one record appended to
// "editor_debug.log" in the current directory.

#include <QString>
#include <QtGlobal>

// The log file: "editor_debug.log" in the current directory unless the
// program names another place at start-up, before any thread logs.
QString debugLogFileName();
void setDebugLogFileName(const QString &path);

// One record: "[debug   ] (function : line) - message". The function
// signature is empty and the line 0 when the context carries none.
QString formatLogRecord(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The log of startDebugLog() stays bounded: past the limit it becomes
// "editor_debug.log.1" (replacing an older one) and a new log begins, so
// the two together stay under twice the limit. The statement records of a
// large transaction are summarised: the first DebugLogBatchKept are written,
// the others counted in one record.
constexpr qint64 DebugLogLimit = 32 * 1024 * 1024;
constexpr int DebugLogBatchKept = 20;
// Another limit (tests); 0 for the default.
void setDebugLogLimit(qint64 bytes);

// Deletes the log of an earlier run and opens a new one in the current
// directory, kept open until closeDebugLog() or the end of the process.
// Returns false when the file cannot be opened: records are then lost.
// Meanwhile batches of records held back (debuglogbatch.h) are written to it
// in one piece each, formatted as the message handler formats them.
bool startDebugLog();

// Closes the log opened by startDebugLog(); later records go back to opening
// the file in the current directory for each record.
void closeDebugLog();

// The message handler installed at start-up. Each record reaches the file in
// one unbuffered write before the call returns, so a killed process loses
// none; calls from several threads are serialised, so records never mix.
// Writes to the log of startDebugLog() when one is open, else appends to the
// file in the current directory (opened and closed for the record). Ends the
// process after writing a fatal record.
void tarselMessageHandler(QtMsgType type, const QMessageLogContext &context,
                          const QString &message);

#endif // LOGHANDLER_H
