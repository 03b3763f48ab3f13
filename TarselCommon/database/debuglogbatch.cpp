/*
 * Keeps log records in the order they were added until write() sends them to the registered
 * writer, shared by all batches, or one by one through Qt's logging.
 */
#include "debuglogbatch.h"

#include <QDebug>

#include <atomic>

namespace {

std::atomic<DebugLogBatch::Writer> currentWriter{nullptr};

} // namespace

void DebugLogBatch::add(QtMsgType type, const char *function, int line, const QString &message)
{
    m_records.append({type, function, line, message});
}

void DebugLogBatch::write()
{
    if (m_records.isEmpty())
        return;
    // Loaded once, so the pointer tested is the one called even if setWriter() changes it
    // meanwhile.
    if (const Writer writer = currentWriter.load()) {
        writer(m_records);
    } else {
        for (const Record &r : qAsConst(m_records)) {
            const QMessageLogger logger(nullptr, r.line, r.function);
            switch (r.type) {
            case QtWarningMsg:
                logger.warning().noquote() << r.message;
                break;
            case QtCriticalMsg:
                logger.critical().noquote() << r.message;
                break;
            case QtInfoMsg:
                logger.info().noquote() << r.message;
                break;
            default: // a fatal record is never held back
                logger.debug().noquote() << r.message;
                break;
            }
        }
    }
    // Emptied after either route, so a second write() does not repeat the records.
    m_records.clear();
}

void DebugLogBatch::setWriter(Writer writer)
{
    currentWriter.store(writer);
}
