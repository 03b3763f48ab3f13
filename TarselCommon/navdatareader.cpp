/*
 * Reads text files line by line through zlib, plain or gzip-compressed alike, and cuts each line
 * into blank-separated fields. A LineReader is opened first, then readVersion consumes the header,
 * and next hands out the lines that follow. A Row is built from one line and remembers where its
 * fields lie, converting them to text or numbers only when asked. Failures come back as false,
 * with a translated message for file errors.
 */
#include "navdatareader.h"

#include "navdata.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace NavData {

namespace {

gzFile handle(void *file)
{
    return static_cast<gzFile>(file);
}

// A fixed set of characters, independent of the locale, so the bytes of accented letters do not
// split a field.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Lines read before the version line must have come.
constexpr int headerLines = 5;

} // namespace

LineReader::~LineReader()
{
    if (m_file)
        gzclose(handle(m_file));
}

bool LineReader::open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = Texts::tr("le fichier %1 n'existe pas ou ne peut pas être lu").arg(path);
        return false;
    }
    // This is the size on disk, compressed if the file is. position() also counts bytes of the
    // file on disk, so the two can be compared to show progress.
    m_size = info.size();
#ifdef _WIN32
    m_file = gzopen_w(reinterpret_cast<const wchar_t *>(path.utf16()), "rb");
#else
    m_file = gzopen(QFile::encodeName(path).constData(), "rb");
#endif
    if (!m_file) {
        *error = Texts::tr("le fichier %1 ne s'ouvre pas").arg(path);
        return false;
    }
    // zlib accepts a new buffer size only before the first read.
    gzbuffer(handle(m_file), 256 * 1024);
    m_buffer.resize(64 * 1024);
    return true;
}

bool LineReader::next(QByteArray *line)
{
    line->clear();
    if (!m_file)
        return false;
    bool any = false;
    for (;;) {
        // gzgets stops at a newline or when the buffer is full, so a line longer than 65535 bytes
        // is gathered over several rounds.
        if (!gzgets(handle(m_file), m_buffer.data(), m_buffer.size())) {
            int code = Z_OK;
            const char *message = gzerror(handle(m_file), &code);
            // A null result means either the end of the file or an error, and only gzerror tells
            // them apart.
            if (code != Z_OK && code != Z_STREAM_END) {
                m_error = Texts::tr("lecture impossible après la ligne %1 : %2")
                              .arg(m_lineNumber)
                              .arg(QString::fromLocal8Bit(message));
                return false;
            }
            // With nothing read this is the real end. Otherwise the last line merely lacks its
            // newline and is still delivered.
            if (!any)
                return false;
            break;
        }
        any = true;
        const int length = int(std::strlen(m_buffer.constData()));
        line->append(m_buffer.constData(), length);
        if (length > 0 && m_buffer.at(length - 1) == '\n')
            break;
    }
    // Removes the line ending, CR included, and trailing blanks. A blank line therefore comes out
    // empty but with true, so callers must go by the result and not by the text.
    int end = line->size();
    while (end > 0 && isBlank(line->at(end - 1)))
        --end;
    line->truncate(end);
    ++m_lineNumber;
    return true;
}

qint64 LineReader::position() const
{
    return m_file ? qint64(gzoffset(handle(m_file))) : 0;
}

bool LineReader::readVersion(int *version, QString *error)
{
    QByteArray line;
    while (m_lineNumber < headerLines && next(&line)) {
        const Row row(line);
        if (row.count() == 0)
            continue;
        int v = 0;
        if (row.integer(0, &v) && row.count() >= 2 &&
            row.field(1).toLower().startsWith("version")) {
            *version = v;
            return true;
        }
        const QByteArray first = row.field(0);
        if (m_lineNumber == 1 && (first == "I" || first == "A"))
            continue;
        break;
    }
    *error = m_error.isEmpty()
                 ? Texts::tr("pas de ligne de version au début du fichier (ligne %1)")
                       .arg(m_lineNumber)
                 : m_error;
    return false;
}

Row::Row(const QByteArray &line) : m_line(line)
{
    const int n = line.size();
    int i = 0;
    while (i < n) {
        while (i < n && isBlank(line.at(i)))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        while (i < n && !isBlank(line.at(i)))
            ++i;
        // Stores start and length, so "AB  C" gives {0, 2} and {4, 1}.
        m_fields.append({start, i - start});
    }
}

QByteArray Row::field(int i) const
{
    if (i < 0 || i >= m_fields.size())
        return QByteArray();
    return m_line.mid(m_fields.at(i).first, m_fields.at(i).second);
}

QString Row::decode(const QByteArray &bytes)
{
    const QString utf8 = QString::fromUtf8(bytes);
    // A replacement character that the bytes do not themselves contain means they are not valid
    // UTF-8, so they are read as Latin-1. A lone byte E9 thus becomes é.
    if (utf8.contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD"))
        return QString::fromLatin1(bytes);
    return utf8;
}

QString Row::text(int i) const
{
    return decode(field(i));
}

QString Row::rest(int i) const
{
    if (i < 0 || i >= m_fields.size())
        return QString();
    // A tab inside a name separates words like a blank.
    QByteArray text = m_line.mid(m_fields.at(i).first);
    text.replace('\t', ' ');
    return decode(text);
}

bool Row::number(int i, double *value) const
{
    if (i < 0 || i >= m_fields.size())
        return false;
    bool ok = false;
    const double v = field(i).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool Row::integer(int i, int *value) const
{
    if (i < 0 || i >= m_fields.size())
        return false;
    bool ok = false;
    const int v = field(i).toInt(&ok);
    if (!ok)
        return false;
    *value = v;
    return true;
}

} // namespace NavData
