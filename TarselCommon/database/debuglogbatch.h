#ifndef DEBUGLOGBATCH_H
#define DEBUGLOGBATCH_H

// Debug log records held back and written together: the statement records of
// one transaction reach the log when the transaction commits, in one write,
// so that the log never names a statement the databases do not hold, and a
// process killed in the middle of a transaction loses exactly the records of
// the statements it had not committed.
//
// The debug log registers a writer while its file is open (setWriter): a
// batch is then handed to it in one piece. Without a writer (another message
// handler, a test's recorder) every record goes through Qt's logging one by
// one, with the context it was added with, so any handler sees the same
// records as from qDebug().

#include <QString>
#include <QVector>
#include <QtGlobal>

class DebugLogBatch
{
public:
    struct Record
    {
        QtMsgType type = QtDebugMsg;
        const char *function = nullptr; // as a message context holds it (static text)
        int line = 0;
        QString message;
    };
    // Writes the records, in order, as one piece.
    using Writer = void (*)(const QVector<Record> &records);

    void add(QtMsgType type, const char *function, int line, const QString &message);
    bool isEmpty() const { return m_records.isEmpty(); }
    int size() const { return m_records.size(); }

    // Writes the records held (one piece) and forgets them.
    void write();
    // Forgets the records held without writing them.
    void clear() { m_records.clear(); }

    // The writer of the open debug log, or nullptr. Thread-safe.
    static void setWriter(Writer writer);

private:
    QVector<Record> m_records;
};

#endif // DEBUGLOGBATCH_H
