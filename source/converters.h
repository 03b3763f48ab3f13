#ifndef CONVERTERS_H
#define CONVERTERS_H

// Per-line conversions of the raw point list (tab "Import") and of Wend2
// waypoint files into lines of the export list. No widgets, no databases:
// each function works on the text or fields of one line. The waypoint
// conversions compute tile keys with CGlobalVar::GetTileKey, so the latitude
// tables of the CGlobalVar they get must have been built.
//
// Angles are arcseconds (3600 per degree), north and east positive; a western
// longitude x is carried as 1296000 - x.

#include "converterframe.h"

#include <QString>
#include <QStringList>

class CGlobalVar;

namespace Converters {

// ---- Raw point list ---------------------------------------------------------

// What the pasted points are (the "Type données" radio buttons).
enum class RawDataType
{
    Com,
    Ils,
    Nav,
    WptHigh,    // usage 1
    WptLow,     // usage 2
    WptBoth,    // usage 3
    WptTerminal // usage 4
};

// How their coordinates are written (the "Type coordonnées" radio buttons):
//  Model1: "TULNI 50 33 27 N - 003 16 56 E" (marks ° ' " - and non-Latin-1
//          characters are blanks; a "*" anywhere marks a terminal point);
//  Model2: "NAME 443630.1N 0030944.7E" (DDMMSS.s and DDDMMSS.s packed, the
//          hemisphere letter last; a lone "-" between the two is allowed);
//  Model3: "NAME N 48 32 19 E 012 56 52".
enum class CoordModel
{
    Model1,
    Model2,
    Model3
};

// Waypoint usage code of a data type (1 to 4), 0 for COM, ILS and NAV.
int usageCode(RawDataType type);

// The line as the model reads it, before it is cut into tokens: the
// characters outside Latin-1 replaced by "?", then for Model1 the marks
// replaced by blanks, "*" removed and white space simplified. This is the
// text quoted in error messages.
QString cleanRawLine(const QString &line, CoordModel model);

// One point read from a raw line.
struct RawPoint
{
    QString name;
    double latitude = 0.0;  // arcseconds, south negative
    double longitude = 0.0; // arcseconds, west x as 1296000 - x (not yet brought into range)
    bool terminal = false;  // Model1 line holding a "*"
};

// Reads one non-blank raw line. False when the line has fewer tokens than
// its model reads; point is then untouched. Text that is not a number reads
// as 0.
bool readRawPoint(const QString &line, CoordModel model, RawPoint *point);

// Waypoint replace line of a point: "WPT;WPT;+;tile;iden;ukey;...;" (16
// waypoint fields, the last one empty). The longitude is brought into
// 0..1296000 and the tile key computed from it.
QString rawWaypointLine(const RawPoint &point, int usage, const QString &country,
                        const CGlobalVar &globalVar);

// Number of tab-separated fields a raw navaid line needs.
constexpr int rawNavaidFields = 9;

// The 17 navaid field values of a raw navaid line (fields split at tabs):
// name in field 0, latitude d/m/s in 1-3 and hemisphere in 4, longitude
// d/m/s in 5-7 and hemisphere in 8, and optionally the frequency in field 9,
// copied as it is ("0" when the line has none). Short when the line has
// fewer than 9 fields.
ConverterFrame::LineResult rawNavaidLine(const QStringList &fields, const QString &country);

// Result of converting a whole pasted text.
struct RawImport
{
    QStringList lines;  // the export list lines, in order
    QStringList errors; // one message per line that could not be read
};

// Converts the pasted text line by line. Blank lines give nothing. COM and
// ILS give nothing at all; NAV converts only with Model2.
RawImport convertRawList(const QString &text, RawDataType type, CoordModel model,
                         const QString &country, const CGlobalVar &globalVar);

// The message for a waypoint line its model cannot read (cleaned is the line
// after the model's clean-up).
QString rawLineError(const QString &cleaned);

// ---- Wend2 waypoint files ---------------------------------------------------

// Header lines at the top of a Wend2 waypoint file.
constexpr int wend2HeaderLines = 2;
// Fields a Wend2 line needs: up to field 14, the navaid of the waypoint.
constexpr int wend2Fields = 15;

// Waypoint replace line of one Wend2 line (fields split at ";"): every ","
// becomes ".", fields 0 and 1 are dropped, the record key, the tile key and
// the constants 78, 10, 6 are put in, an empty altitude follows the
// longitude; fields 15 and up are carried after the waypoint fields. Blank
// lines are skipped; lines with fewer than 15 fields are Short.
ConverterFrame::LineResult wend2Line(const QStringList &fields, const CGlobalVar &globalVar);

} // namespace Converters

#endif // CONVERTERS_H
