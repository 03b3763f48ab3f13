#ifndef EXCHANGELINE_H
#define EXCHANGELINE_H

// The exchange-line reader: the one place that turns a line of an exchange
// file into something to apply.
//
// An exchange line is a list of text fields separated by ";" (no quoting, no
// escaping): database code, table, operation ("+" replace, "-" delete, any
// other text does nothing), then the data. Codes and table names are compared
// exactly (letter case matters); the tables and their columns come from the
// schema catalogue (tarselschema.h). A line never reads a field it does not
// have: one too short for what it asks is classified Malformed.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace TarselSchema {
struct ExchangeTable;
}

namespace Exchange {

// Trims white space at both ends of the raw bytes of one line (line end
// included) and decodes them as UTF-8, stopping at the first NUL byte.
// keepSeparator names a white-space field separator (a tab) that the trimming
// leaves in place, so that empty columns at either end of a line keep their
// positions.
QString decodeLine(const QByteArray &raw, char keepSeparator = 0);

// The text encodings an exchange file may be read in: UTF-8 (what the
// editor writes), or Windows-1252 when the user says the file is in it.
enum class Encoding
{
    Utf8,
    Windows1252
};
// decodeLine in the given encoding.
QString decodeLine(const QByteArray &raw, char keepSeparator, Encoding encoding);
// The offset of the first byte of `raw` that is not part of a valid UTF-8
// sequence, or -1 when all of it is UTF-8.
int invalidUtf8Offset(const QByteArray &raw);
// True when every byte of `raw` has a character in Windows-1252 (the five
// bytes it leaves undefined and NUL excepted).
bool readsAsWindows1252(const QByteArray &raw);

// Hands each line of `device`, from where it is, to `line`: its raw bytes
// up to and with the "\n" that ends it (the last line may have none), the
// lines QIODevice::readLine gives. Read by the megabyte, without a copy per
// line: the bytes are valid during the call only.
void forEachRawLine(QIODevice &device, const std::function<void(const QByteArray &raw)> &line);

// What an exchange file's bytes say about its encoding.
struct EncodingCheck
{
    int firstInvalidLine = 0;  // the first line that is not UTF-8 (0: all are)
    QByteArray invalidBytes;   // that line's first bytes that are not UTF-8
    int invalidColumn = 0;     // where they start in the line (from 1)
    int invalidLines = 0;      // lines that are not UTF-8
    bool windows1252 = false;  // every line reads as Windows-1252
    bool isUtf8() const { return firstInvalidLine == 0; }
};
// Reads the file's lines as the readers split them; a file that cannot be
// read checks as UTF-8.
EncodingCheck checkEncoding(const QString &path);
// The bytes of a line that are not UTF-8, as the messages show them:
// "C9 (colonne 12)"; empty when the line is UTF-8.
QString invalidUtf8Text(const QByteArray &raw);

// A line or field as quoted in a message: cut after a fixed number of
// characters (quoteLimit), with "..." after the cut, so that a huge line
// never makes a huge message.
constexpr int quoteLimit = 200;
QString quoted(const QString &text);

// "Ligne N : reason": the one form of a message about a line of a file.
QString lineMessage(int lineNumber, const QString &reason);

// Splits a decoded line at every ";", keeping empty fields, without trimming.
QStringList splitFields(const QString &line);

// Decodes the hex text of a blob value the way QByteArray::fromHex does:
// non-hex characters are skipped, digits are paired from the end, an odd
// leading digit makes a byte alone. The result is never a null array, so an
// empty value is stored as an empty blob rather than NULL.
QByteArray decodeHex(const QString &text);

// One classified exchange line.
struct Line
{
    enum Kind
    {
        UnknownDatabase, // field 0 is not a known code (an empty line included)
        UnknownTable,    // field 1 is not a table of the code
        Malformed,       // fewer fields than the line needs; see problem
        OsmStart,        // field 0 is "OSM": the rest of the file is an identifier list
        Replace,         // "+" with the table's N values in fields 3 to 2+N
        KeyedDelete,     // "-" with a key column (field 3) and a key value (field 4)
        TableDelete,     // "-" with an empty or blank key value
        NoOp             // any other operation
    };

    Kind kind = UnknownDatabase;
    QString text;                                       // the decoded, trimmed line
    QStringList fields;                                 // text split at ";"
    QString dbCode;                                     // field 0 when it is a table-bearing code
    const TarselSchema::ExchangeTable *table = nullptr; // set from UnknownTable on
    QString keyColumn;                                  // delete lines: field 3, trimmed
    QString keyValue;     // delete lines: field 4, trimmed (empty for TableDelete)
    int fieldsNeeded = 0; // Malformed: the number of fields the line needs

    // The values of a replace line (fields 3 to 2+N); empty otherwise.
    QStringList values() const;
};

// Classifies a decoded line.
Line parseLine(const QString &text);
// Decodes raw bytes (decodeLine) and classifies them.
inline Line parseRawLine(const QByteArray &raw)
{
    return parseLine(decodeLine(raw));
}

} // namespace Exchange

#endif // EXCHANGELINE_H
