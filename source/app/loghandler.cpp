#include "loghandler.h"
#include "debuglogbatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#define TARSEL_OPEN ::_open
#define TARSEL_WRITE ::_write
#define TARSEL_CLOSE ::_close
#define TARSEL_APPEND_FLAGS (_O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY)
#define TARSEL_CREATE_MODE (_S_IREAD | _S_IWRITE)
#else
#include <unistd.h>
#define TARSEL_OPEN ::open
#define TARSEL_WRITE ::write
#define TARSEL_CLOSE ::close
#define TARSEL_APPEND_FLAGS (O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC)
#define TARSEL_CREATE_MODE 0644
#endif

namespace {

// The descriptor of the open log (-1: none) and the lock that serialises
// every write and every change of the descriptor. Neither has a destructor
// worth running, so records logged while the process ends still find them.
int logFd = -1;
qint64 logBytes = 0; // written to the open log
qint64 logLimit = DebugLogLimit;
std::mutex &logMutex()
{
    static std::mutex *m = new std::mutex;
    return *m;
}

// Set once at start-up, before any other thread logs.
QString &logFileName()
{
    static QString *name = new QString(QStringLiteral("editor_debug.log"));
    return *name;
}

int openLogFile()
{
    return TARSEL_OPEN(QFile::encodeName(debugLogFileName()).constData(), TARSEL_APPEND_FLAGS,
                       TARSEL_CREATE_MODE);
}

// Writes the whole buffer: one call, repeated only for an interrupted or
// partial write (which a regular file does not do in practice).
void writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const auto n = TARSEL_WRITE(fd, data, static_cast<unsigned>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // the log cannot be written: the record is lost
        }
        data += n;
        left -= n;
    }
}

// The open log has reached its limit: it becomes "<log>.1" (replacing an
// older one) and a new log begins, saying so. The caller holds the lock.
void rotateLocked()
{
    TARSEL_CLOSE(logFd);
    const QByteArray name = QFile::encodeName(debugLogFileName());
    const QByteArray older = name + ".1";
    std::remove(older.constData());
    std::rename(name.constData(), older.constData());
    logFd = openLogFile();
    const QMessageLogContext none;
    const QByteArray first =
        formatLogRecord(QtInfoMsg, none,
                        QStringLiteral("The log reached %1 MB: its earlier records are in %2")
                            .arg(logLimit / (1024 * 1024))
                            .arg(QFileInfo(QFile::decodeName(older)).fileName()))
            .toLocal8Bit() +
        '\n';
    logBytes = 0;
    if (logFd >= 0) {
        writeAll(logFd, first);
        logBytes = first.size();
    }
}

// Appends the bytes (whole records) to the log in one write: to the log of
// startDebugLog() when one is open, else to the file in the current directory,
// opened and closed for them. The caller holds the lock.
void appendLocked(const QByteArray &bytes)
{
    if (logFd >= 0 && logBytes > 0 && logBytes + bytes.size() > logLimit)
        rotateLocked();
    if (logFd >= 0) {
        writeAll(logFd, bytes);
        logBytes += bytes.size();
    } else {
        const int fd = openLogFile();
        if (fd >= 0) {
            writeAll(fd, bytes);
            TARSEL_CLOSE(fd);
        }
    }
}

QByteArray recordBytes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The local 8-bit encoding is the one a Qt text stream writes by default,
    // and no carriage return is added.
    QByteArray record = formatLogRecord(type, context, message).toLocal8Bit();
    record += '\n';
    return record;
}

// A batch of records held back (a committed transaction's statements):
// formatted as the message handler formats them, written in one piece. The
// records of a batch mostly repeat one statement from one place: the part
// before the message ("[debug   ] (function : line) - ", the template's last
// placeholder left empty) and the message's bytes are encoded again only
// when they change.
void writeBatch(const QVector<DebugLogBatch::Record> &records)
{
    QByteArray bytes;
    const DebugLogBatch::Record *last = nullptr;
    QByteArray prefix, message;
    // A large batch (thousands of statements of one transaction) keeps its
    // first statement records and its warnings; the others are counted in
    // one record.
    int debugRecords = 0;
    int leftOut = 0;
    for (const DebugLogBatch::Record &r : records) {
        if (r.type == QtDebugMsg && ++debugRecords > DebugLogBatchKept) {
            ++leftOut;
            continue;
        }
        if (!last || r.type != last->type || r.function != last->function || r.line != last->line) {
            const QMessageLogContext context(nullptr, r.line, r.function, "default");
            prefix = formatLogRecord(r.type, context, QString()).toLocal8Bit();
        }
        if (!last || (!r.message.isSharedWith(last->message) && r.message != last->message))
            message = r.message.toLocal8Bit();
        last = &r;
        bytes += prefix;
        bytes += message;
        bytes += '\n';
    }
    if (leftOut > 0 && last) {
        const QMessageLogContext context(nullptr, last->line, last->function, "default");
        bytes += formatLogRecord(QtDebugMsg, context,
                                 QStringLiteral("... and %1 more statements of this transaction, "
                                                "committed, not listed")
                                     .arg(leftOut))
                     .toLocal8Bit();
        bytes += '\n';
    }
    std::lock_guard<std::mutex> lock(logMutex());
    appendLocked(bytes);
}

} // namespace

void setDebugLogLimit(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(logMutex());
    logLimit = bytes > 0 ? bytes : DebugLogLimit;
}

QString debugLogFileName()
{
    return logFileName();
}

void setDebugLogFileName(const QString &path)
{
    logFileName() = path;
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

bool startDebugLog()
{
    closeDebugLog();
    // Outside the lock: nothing here may log into a lock already held. A
    // record logged meanwhile by another thread opens the new file itself.
    QFile::remove(debugLogFileName());
    QFile::remove(debugLogFileName() + QStringLiteral(".1"));
    QDir().mkpath(QFileInfo(debugLogFileName()).absolutePath()); // a per-user folder
    const int fd = openLogFile();
    std::lock_guard<std::mutex> lock(logMutex());
    if (logFd >= 0)
        TARSEL_CLOSE(logFd); // another start in between: this one wins
    logFd = fd;
    logBytes = 0;
    DebugLogBatch::setWriter(writeBatch);
    return fd >= 0;
}

void closeDebugLog()
{
    DebugLogBatch::setWriter(nullptr);
    std::lock_guard<std::mutex> lock(logMutex());
    if (logFd >= 0)
        TARSEL_CLOSE(logFd);
    logFd = -1;
}

void tarselMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray record = recordBytes(type, context, message); // outside the lock
    {
        std::lock_guard<std::mutex> lock(logMutex());
        appendLocked(record);
        // Still under the lock: no record of another thread follows the
        // fatal one.
        if (type == QtFatalMsg)
            std::abort();
    }
}
