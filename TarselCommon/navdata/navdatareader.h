#ifndef NAVDATAREADER_H
#define NAVDATAREADER_H

// Reading the navdata text files: one line at a time from a plain or gzip
// file, the header and version line, and the blank-separated fields of a row.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace NavData {

// Lines of a plain or gzip-compressed file (zlib reads both), without their
// line end and trailing blanks.
class LineReader
{
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    bool open(const QString &path, QString *error);
    // The next line; false at the end of the file or on a read error
    // (error() is then set). A line that holds a NUL byte, or longer than
    // maxLineLength (given empty), is still a line: fault() says why it
    // cannot be a row.
    bool next(QByteArray *line);
    QString fault() const;
    static constexpr int maxLineLength = 64 * 1024;
    qint64 lineNumber() const { return m_lineNumber; }
    // Bytes of the file read so far, and the file's size.
    qint64 position() const;
    qint64 size() const { return m_size; }
    QString error() const { return m_error; }

    // Reads the header: the "I" or "A" line (or a blank one), then the line
    // that starts with the version number. False, with the reason, when no
    // version line comes within the first lines.
    bool readVersion(int *version, QString *error);

private:
    enum class Fault
    {
        None,
        TooLong,
        NulByte
    };
    bool fill();

    void *m_file = nullptr; // gzFile
    int m_chunkStart = 0;   // the unread bytes of m_buffer
    int m_chunkEnd = 0;
    Fault m_bad = Fault::None;
    qint64 m_size = 0;
    qint64 m_lineNumber = 0;
    QString m_error;
    QByteArray m_buffer;
};

// The blank-separated fields of one row.
class Row
{
public:
    explicit Row(const QByteArray &line);

    int count() const { return m_fields.size(); }
    QByteArray field(int i) const;
    // Field i as text (UTF-8, or Latin-1 for the older files' bytes that are
    // not UTF-8).
    QString text(int i) const;
    // The text from field i to the end of the line, blanks inside kept (a
    // tab becomes a blank); empty when the row has no field i.
    QString rest(int i) const;
    // Field i read as a number; false for anything else.
    bool number(int i, double *value) const;
    bool integer(int i, int *value) const;

    static QString decode(const QByteArray &bytes);

private:
    QByteArray m_line;
    QVector<QPair<int, int>> m_fields; // start, length
};

} // namespace NavData

#endif // NAVDATAREADER_H
