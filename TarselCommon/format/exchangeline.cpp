/*
 * Turns the raw bytes of an exchange file into classified lines, and reports on the encoding of a
 * whole file. A line passes through decodeLine (trim, cut at NUL, decode), then parseLine, which
 * splits it and asks the schema catalogue for its table; values() later picks out the data of a
 * replace line. Separately, checkEncoding runs forEachRawLine over a file and tests each line's
 * undecoded bytes with invalidUtf8Offset and readsAsWindows1252.
 */
#include "exchangeline.h"

#include "tarselschema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>

namespace Exchange {

// Like QByteArray::trimmed (blanks, tabs, CR, LF, VT and FF at both ends),
// except the separator byte.
static QByteArray trimmedKeeping(const QByteArray &raw, char separator)
{
    const auto trimmable = [separator](char c) {
        return c != separator && (c == ' ' || (c >= '\t' && c <= '\r'));
    };
    int begin = 0;
    int end = raw.size();
    while (begin < end && trimmable(raw.at(begin)))
        ++begin;
    // On an all-blank line the first loop has already brought begin up to end, so this one stops
    // at once and the result is empty.
    while (end > begin && trimmable(raw.at(end - 1)))
        --end;
    return raw.mid(begin, end - begin);
}

QString decodeLine(const QByteArray &raw, char keepSeparator)
{
    const QByteArray trimmed = keepSeparator ? trimmedKeeping(raw, keepSeparator) : raw.trimmed();
    // The NUL is looked for after trimming, so blanks just before it stay: "a ", NUL, "b" decodes
    // to "a ".
    const int nul = trimmed.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? trimmed : trimmed.left(nul));
}

QString decodeLine(const QByteArray &raw, char keepSeparator, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return decodeLine(raw, keepSeparator);
    const QByteArray trimmed = keepSeparator ? trimmedKeeping(raw, keepSeparator) : raw.trimmed();
    const int nul = trimmed.indexOf('\0');
    static QTextCodec *const codec = QTextCodec::codecForName("windows-1252");
    return codec->toUnicode(nul < 0 ? trimmed : trimmed.left(nul));
}

// Walks the bytes one sequence at a time: the lead byte gives the number of continuation bytes and
// the smallest code that length may carry. C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is at least
// 0x80 and passes; C0 AF gives 0x2F and is refused as overlong.
int invalidUtf8Offset(const QByteArray &raw)
{
    const auto *s = reinterpret_cast<const unsigned char *>(raw.constData());
    const int n = raw.size();
    for (int i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra;
        unsigned min;
        unsigned code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return i;
        }
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the data is invalid too. The offset returned is
            // that of the lead byte, not of the byte that breaks the sequence.
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values beyond U+10FFFF.
        if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return i;
        i += extra + 1;
    }
    return -1;
}

bool readsAsWindows1252(const QByteArray &raw)
{
    for (const char ch : raw) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 0 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return false;
    }
    return true;
}

QString invalidUtf8Text(const QByteArray &raw)
{
    const int offset = invalidUtf8Offset(raw);
    if (offset < 0)
        return QString();
    // The offending byte and those that follow it up to the next valid one.
    int end = offset + 1;
    // Each step tests the remainder afresh; offset 0 means that the next byte is invalid as well.
    // At most four bytes are shown. For 41 C9 20 the loop stops at the blank and the text is "C9
    // (colonne 2)".
    while (end < raw.size() && end < offset + 4 && invalidUtf8Offset(raw.mid(end)) == 0)
        ++end;
    return QCoreApplication::translate("ExchangeRun", "%1 (colonne %2)")
        .arg(QString::fromLatin1(raw.mid(offset, end - offset).toHex(' ').toUpper()))
        .arg(offset + 1);
}

void forEachRawLine(QIODevice &device, const std::function<void(const QByteArray &raw)> &line)
{
    QByteArray rest;
    for (QByteArray block; !(block = device.read(1 << 20)).isEmpty();) {
        // rest starts with the unfinished line of the previous block, so a line cut by a block
        // boundary is handed over whole: "ab\ncd" then "e\n" gives "ab\n" and "cde\n".
        rest += block;
        int start = 0;
        for (int end; (end = rest.indexOf('\n', start)) >= 0; start = end + 1)
            line(QByteArray::fromRawData(rest.constData() + start, end + 1 - start));
        // Must come after the inner loop, because the arrays handed to the callback point straight
        // into rest.
        rest.remove(0, start);
    }
    if (!rest.isEmpty())
        line(rest);
}

EncodingCheck checkEncoding(const QString &path)
{
    EncodingCheck check;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return check;
    bool windows1252 = true;
    int line = 0;
    forEachRawLine(file, [&](const QByteArray &raw) {
        ++line;
        windows1252 = windows1252 && readsAsWindows1252(raw);
        const int offset = invalidUtf8Offset(raw);
        if (offset < 0)
            return;
        ++check.invalidLines;
        // Only the first invalid line fills these fields; later ones just add to invalidLines. A
        // single byte is kept here, whereas invalidUtf8Text shows up to four.
        if (!check.firstInvalidLine) {
            check.firstInvalidLine = line;
            check.invalidColumn = offset + 1;
            check.invalidBytes = raw.mid(offset, 1);
        }
    });
    // Stays false for a file that is valid UTF-8, even a pure ASCII one that would read the same
    // in Windows-1252.
    check.windows1252 = !check.isUtf8() && windows1252;
    return check;
}

QString quoted(const QString &text)
{
    return text.size() <= quoteLimit ? text : text.left(quoteLimit) + QStringLiteral("...");
}

QString lineMessage(int lineNumber, const QString &reason)
{
    // Both arguments go into one arg call, so a "%1" inside the reason, which may quote file text,
    // is not taken for a place marker.
    return QCoreApplication::translate("ExchangeRun", "Ligne %1 : %2")
        .arg(QString::number(lineNumber), reason);
}

QStringList splitFields(const QString &line)
{
    return line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

QByteArray decodeHex(const QString &text)
{
    // Characters outside Latin-1 become '?', which fromHex skips like any
    // other non-hex character.
    QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    if (bytes.isNull())
        bytes = QByteArray("", 0);
    return bytes;
}

QStringList Line::values() const
{
    if (kind != Replace || !table)
        return {};
    // Fields beyond the table's count are ignored, which is what lets a line end with ";": with
    // two values, "+;a;b;" still gives a and b.
    return fields.mid(3, table->valueCount());
}

// Checks run from left to right and the first failure decides the kind, so the members filled in
// depend on how far the line got. Fields are compared untrimmed; only the key column and key value
// of a delete line are trimmed.
Line parseLine(const QString &text)
{
    Line line;
    line.text = text;
    line.fields = splitFields(text);

    const QString &code = line.fields.at(0); // split always gives one field
    if (code == QLatin1String("OSM")) {
        line.kind = Line::OsmStart;
        return line;
    }
    if (!TarselSchema::databaseCodes().contains(code)) {
        line.kind = Line::UnknownDatabase;
        return line;
    }
    line.dbCode = code;

    // A table name that is there is checked before the field count, so that
    // "GEN;nav" reports the unknown table rather than a short line.
    if (line.fields.size() >= 2) {
        line.table = TarselSchema::findExchangeTable(code, line.fields.at(1));
        if (!line.table) {
            line.kind = Line::UnknownTable;
            return line;
        }
    }
    if (line.fields.size() < 3) {
        line.kind = Line::Malformed;
        line.fieldsNeeded = 3;
        return line;
    }

    // From here on the table is set: three fields or more imply that the lookup above ran and
    // succeeded.
    const QString &operation = line.fields.at(2);
    if (operation == QLatin1String("+")) {
        // Three leading fields plus the values: a table of four values needs seven fields.
        const int needed = 3 + line.table->valueCount();
        if (line.fields.size() < needed) {
            line.kind = Line::Malformed;
            line.fieldsNeeded = needed;
            return line;
        }
        line.kind = Line::Replace;
    } else if (operation == QLatin1String("-")) {
        // The value field must be present even when empty: "GEN;NAV;-;ukey" is Malformed, while
        // "GEN;NAV;-;ukey;" has an empty fifth field and deletes the whole table. The key column
        // is not checked against the table here.
        if (line.fields.size() < 5) {
            line.kind = Line::Malformed;
            line.fieldsNeeded = 5;
            return line;
        }
        line.keyColumn = line.fields.at(3).trimmed();
        line.keyValue = line.fields.at(4).trimmed();
        line.kind = line.keyValue.isEmpty() ? Line::TableDelete : Line::KeyedDelete;
    } else {
        // An operation with a blank beside it, such as "+ ", also ends up here.
        line.kind = Line::NoOp;
    }
    return line;
}

} // namespace Exchange
