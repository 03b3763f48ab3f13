#ifndef CONVERTERS_H
#define CONVERTERS_H

// Per-line conversions of the raw point list (tab "Import") and of Wend2
// waypoint files into lines of the export list. No widgets, no databases:
// each function works on the text or fields of one line. The waypoint
// conversions compute tile keys with CGlobalVar::GetTileKey, so the latitude
// tables of the CGlobalVar they get must have been built.
//
// Angles are arcseconds (3600 per degree), north and east positive; a western
// longitude x is carried as 1296000 - x. Texts are translated in the context
// "Converters".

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

// Which layout the user says the coordinates follow (the "Type coordonnées"
// radio buttons). Every layout is read by the one coordinate reader
// (Geo::readPosition), which accepts all the notations the buttons show; the
// layout names what was expected in error messages, and decides two things:
// a "*" marks a terminal point only in Model1, and navaid lists convert only
// with Model2.
//  Model1: "TULNI 50 33 27 N - 003 16 56 E", "POINT 48º59’58.1”N002º37’25.7”E";
//  Model2: "UXB04 443630.1N - 0030944.7E";
//  Model3: "NAME N 48 32 19 E 012 56 52".
enum class CoordModel
{
    Model1,
    Model2,
    Model3
};

// Waypoint usage code of a data type (1 to 4), 0 for COM, ILS and NAV.
int usageCode(RawDataType type);

// Longest raw line read, in characters; longer lines are refused unread.
constexpr int maxRawLineLength = 1000;

// One point read from a raw line.
struct RawPoint
{
    QString name;
    double latitude = 0.0;  // arcseconds, south negative
    double longitude = 0.0; // arcseconds, eastern value 0..1296000 (west x as 1296000 - x)
    bool terminal = false;  // Model1 line holding a "*"
};

// Reads one non-blank raw line: the name (the first word), then the
// position. False with the reason in *why (translated) when the name is
// missing or holds a ";" or a control character, or when the position cannot
// be read exactly; point is then untouched.
bool readRawPoint(const QString &line, CoordModel model, RawPoint *point, QString *why);

// Waypoint replace line of a point: "WPT;WPT;+;tile;iden;ukey;...;" (16
// waypoint fields, the last one empty).
QString rawWaypointLine(const RawPoint &point, int usage, const QString &country,
                        const CGlobalVar &globalVar);

// Number of tab-separated fields a raw navaid line needs.
constexpr int rawNavaidFields = 9;

// The 17 navaid field values of a raw navaid line (fields split at tabs):
// name in field 0, latitude d/m/s in 1-3 and hemisphere in 4, longitude
// d/m/s in 5-7 and hemisphere in 8, and optionally the frequency in field 9,
// copied as it is ("0" when the line has none). Coordinates are written in
// arcseconds with 2 decimals. Rejected when the line has fewer than 9
// fields, a coordinate cannot be read exactly, the name is empty or a value
// holds ";".
ConverterFrame::LineResult rawNavaidLine(const QStringList &fields, const QString &country);

// Result of converting a whole pasted text.
struct RawImport
{
    QStringList lines;  // the export list lines, in order
    QStringList errors; // one message per line that could not be read
};

// Converts the pasted text line by line (a CR before the line feed is
// dropped). Blank lines give nothing. COM and ILS give nothing at all; NAV
// converts only with Model2. Lines longer than maxRawLineLength, and every
// line when the country holds a ";" or a control character, are refused.
RawImport convertRawList(const QString &text, RawDataType type, CoordModel model,
                         const QString &country, const CGlobalVar &globalVar);

// The message for line `number` (1-based) that could not be read: the line
// (shortened when long), why, and the layout that was expected.
QString rawLineError(int number, const QString &line, const QString &why, CoordModel model);

// ---- Wend2 waypoint files ---------------------------------------------------

// Header lines at the top of a Wend2 waypoint file.
constexpr int wend2HeaderLines = 2;
// Fields of a Wend2 line: up to field 14, the navaid of the waypoint.
constexpr int wend2Fields = 15;

// Waypoint replace line of one Wend2 line (fields split at ";"): every ","
// becomes ".", fields 0 and 1 are dropped, the record key, the tile key and
// the constants 78, 10, 6 are put in, an empty altitude follows the
// longitude. Blank lines are skipped. Rejected: a line that does not have
// exactly 15 fields (empty fields after the 15th are dropped), an empty
// identifier, a latitude that is not a number within 90 degrees, a longitude
// that is not a number from 0 to 1296000 arcseconds.
ConverterFrame::LineResult wend2Line(const QStringList &fields, const CGlobalVar &globalVar);

} // namespace Converters

#endif // CONVERTERS_H
