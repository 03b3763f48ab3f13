#ifndef EXPORTLIST_H
#define EXPORTLIST_H

// The export list's own logic, kept apart from the window so that it can be
// used and checked without widgets: the exchange lines made from the field
// table, from result rows and for deletes, the proposed save name, and the
// writing and reading of export files.
//
// Table indexes are those of the window's table selector: 0 APT, 1 COM,
// 2 RWY, 3 ILS, 4 NAV, 5 WPT. Any other index has no table: its prefixes and
// key code are empty and its key column is 0.

#include <QDate>
#include <QString>
#include <QStringList>

class QIODevice;
class QSqlQueryModel;

namespace ExportList {

// The table code of an editor table index (editortables.h), otherwise empty.
QString tableCode(int tableIndex);
// The database code of an editor table index, otherwise empty.
QString databaseCode(int tableIndex);
// Index of a table code, compared exactly ("APT" gives 0, "apt" gives -1).
int tableIndexOfCode(const QString &code);

// Column name and position of the key that delete lines use: the table's
// delete key (for frequencies, runways and ILS their airport's key).
QString keyCode(int tableIndex);
int keyColumn(int tableIndex);

// The lines of the export list, composed by the exchange writer
// (exchangewriter.h). Each is empty, with the reason in *problem, when it
// cannot be written: an unknown table, a value the format cannot carry (a
// ";", a control character), a count of values that is not the table's, an
// empty key value or one edged with blanks.

// Replace line for a record of the field table, of the table named tableCode
// (compared exactly): "GEN;APT;+;v0;...;vN", no separator after the last
// value unless that value ends with a blank.
QString fieldTableLine(const QString &tableCode, const QStringList &values,
                       QString *problem = nullptr);

// Replace line for one row of a search result, every value followed by ";".
// The row must come from a query over all the columns of the table.
QString resultRowLine(int tableIndex, QSqlQueryModel *model, int row, QString *problem = nullptr);

// Delete line "GEN;APT;-;ukey;value" on the table's delete key.
QString deleteLine(int tableIndex, const QString &keyValue, QString *problem = nullptr);

// "<workDir>/Export_yyMMdd.CSV".
QString proposedSaveName(const QString &workDirPath, const QDate &date);

// The lines joined with single line feeds, without a line end after the last.
QString joinLines(const QStringList &lines);

// Writes the lines to fileName as UTF-8, joined as joinLines does. The old
// file is replaced only once the new one is complete. False when the file
// cannot be written; the old file is then left as it was.
bool saveLines(const QString &fileName, const QStringList &lines);

// Reads every physical line of the device: the bytes up to the first NUL,
// white space trimmed at both ends, decoded as UTF-8. An empty physical line
// gives an empty line; a final line feed does not start another line.
// keepSeparator names a white-space field separator (a tab) that trimming
// leaves in place, so that empty columns at either end of a line keep their
// positions.
QStringList readLines(QIODevice &device, char keepSeparator = 0);
// Opens fileName read-only and reads it with readLines. False when the file
// cannot be opened; lines is then left untouched.
bool loadLines(const QString &fileName, QStringList *lines, char keepSeparator = 0);

// Table index of a line by its first characters, testing "APT", "COM",
// "RWY", "ILS", "NAV" and "WPT" in this order; -1 when none matches.
int tableIndexOfLine(const QString &line);

// The values a line puts into the field table's value column: every double
// quote removed, split at ";" keeping empty fields, without the first field.
// Value i goes into row i.
QStringList fieldTableValues(const QString &line);

// How a line of the export list is loaded into the field table.
struct FormLine
{
    enum Kind
    {
        Record,    // an exchange replace line of one of the six tables:
                   // values are the table's fields, one per row, in order
        TableCode, // a converter line: the table code, then values from row 0
        Refused    // nothing can be placed; reason says why (translated)
    };
    Kind kind = Refused;
    int table = -1;     // table index (0 APT ... 5 WPT) unless Refused
    QStringList values; // the values for rows 0, 1, ...
    QString reason;
};

// Reads a line for the field table. An exchange line ("GEN;COM;+;...",
// "WPT;WPT;+;...") must replace a record of one of the six tables and carry
// exactly that table's fields (a final empty field, as result rows write,
// is allowed); delete lines and other tables are refused. A line that is no
// exchange line but begins with a table code is a converter line
// (fieldTableValues). Anything else is refused.
FormLine formLine(const QString &line);

} // namespace ExportList

#endif // EXPORTLIST_H
