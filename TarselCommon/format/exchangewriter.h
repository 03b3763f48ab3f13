#ifndef EXCHANGEWRITER_H
#define EXCHANGEWRITER_H

// The exchange-line writer: the one place that turns values into the text of
// an exchange line, beside the one reader (exchangeline.h).
//
// A value's text: integers in decimal, reals in the shortest form that reads
// back to the same double (C locale: decimal point, no grouping, an exponent
// when shorter), blobs as lower-case hex text, NULL as an empty field.
//
// What a field may hold (fieldProblem): anything but ";" (it would split the
// line) and control characters (CR and LF would end it, NUL would cut it
// where the reader stops decoding, a tab or any other control character
// could not be told from the blanks the reader trims and has no place in a
// record). Blanks at either end are kept: a replace value is read exactly as
// written, and the writer ends a line with ";" whenever the reader's
// trimming of the line would otherwise eat a blank of its last value. A
// delete line's key value is trimmed by the reader, and an empty one deletes
// the whole table: such a key must be neither empty nor edged with blanks
// (keyValueProblem).

#include <QString>
#include <QStringList>
#include <QVariant>

class QByteArray;

namespace TarselSchema {
struct ExchangeTable;
}

namespace Exchange {

// A real number's text: the shortest form that reads back to the same value
// ("1234567", "1e-300", "-0"; "inf", "-inf" and "nan" as Qt reads them).
QString realText(double value);
// A blob's text: two lower-case hex digits per byte, no separator.
QString blobText(const QByteArray &bytes);
// The text of a database value: a byte array as blob text, a real as
// realText, NULL as empty, anything else as QVariant converts it.
QString valueText(const QVariant &value);

// Why a value cannot be written into a field of an exchange line (one line,
// French, translated), or an empty string when it can.
QString fieldProblem(const QString &value);
// Why a value cannot be the key value of a keyed delete line: fieldProblem,
// or empty (that line would delete the whole table), or blanks at either end
// (the reader trims them away); empty when it can.
QString keyValueProblem(const QString &value);

// Whether a line or a list of values ends with ";" after its last field.
enum class Ending
{
    Bare,     // no ";" after the last field, unless its last value ends with a
              // blank the line's trimming would take
    Separator // every field followed by ";" (what the exports write)
};

// The fields joined with ";", the one join of the format. Checks nothing: the
// fields are taken to be writable (fieldProblem) already.
QString joinFields(const QStringList &fields, Ending ending = Ending::Bare);

// Composes the lines of one table of the format (tarselschema.h).
class Writer
{
public:
    explicit Writer(const TarselSchema::ExchangeTable &table, Ending ending = Ending::Separator);
    // The writer of a table named exactly `table` in database `dbCode`; its
    // table() is nullptr when there is no such table, and every line it
    // composes is then empty.
    Writer(const QString &dbCode, const QString &table, Ending ending = Ending::Separator);

    const TarselSchema::ExchangeTable *table() const { return m_table; }

    // The replace line of the table's values as texts (blob columns already
    // hex text), in column order. Empty, with the reason in *problem and the
    // position of the value at fault in *column (-1 for a wrong count), when
    // a value cannot be written or the count is not the table's.
    QString replaceLine(const QStringList &values, QString *problem = nullptr,
                        int *column = nullptr) const;
    // The same from database values: each written by valueText, a blob
    // column's as the hex text of its bytes.
    QString replaceLine(const QVariantList &values, QString *problem = nullptr,
                        int *column = nullptr) const;
    // The text of a database value in column `column` (blob columns: hex).
    QString valueText(int column, const QVariant &value) const;

    // The keyed delete line on the table's delete key; empty, with the reason
    // in *problem, when the value cannot be a key value (keyValueProblem) or
    // the table has no delete key.
    QString deleteLine(const QString &keyValue, QString *problem = nullptr) const;
    // The same on another column of the table.
    QString deleteLine(const QString &keyColumn, const QString &keyValue,
                       QString *problem = nullptr) const;
    // The whole-table delete line ("GEN;NAV;-;ukey;;" with Separator); empty
    // when the table has no delete key.
    QString tableDeleteLine() const;

private:
    QString start(const char *operation) const;
    QString fail(QString *problem, const QString &reason) const;

    const TarselSchema::ExchangeTable *m_table;
    Ending m_ending;
};

} // namespace Exchange

#endif // EXCHANGEWRITER_H
