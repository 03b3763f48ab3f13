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
