#ifndef DAFIF_H
#define DAFIF_H

// Per-line conversions of DAFIF text files into lines of the export list.
//
// A DAFIF file is tab-separated text with one header line. The converter
// frame of the main window reads the file, drops the header, trims each line
// and splits it at tabs; each function below then turns the fields of one
// line into one output line (values joined by ";"), or into nothing.
//
// None of these functions touches a widget or a database; they run the same
// in the window, in tests and in benchmarks. The navaid and waypoint
// conversions read the latitude tables of a CGlobalVar, which must have been
// built (CGlobalVar::init, or the table builder a test uses).
//
// A line never gets read past its end, and never gives a wrong or malformed
// output line: a line with fewer columns than its conversion reads, a
// coordinate that is not a number or lies beyond 90 degrees of latitude or
// 180 degrees of longitude, an empty identifier, or a value holding ";"
// (which would split the exchange line) gives Result::Rejected with an
// explanation, and nothing else happens (the repeat and numbering states stay
// as they were).

#include <QHash>
#include <QString>
#include <QStringList>

class CGlobalVar;

namespace Dafif {

// Outcome of converting one line.
struct Result
{
    enum Status
    {
        Line,    // text is the output line
        Skipped, // the converter's filter drops the line (or the line is blank)
        Rejected // the line cannot be converted; text says why (translated)
    };
    Status status = Skipped;
    QString text;

    bool isLine() const { return status == Line; }
};

// ---- Shared conversions -----------------------------------------------------

// A number with a decimal point; 0 for text that is not a finite number.
double readNumber(const QString &text);
// An integer; a decimal number is truncated toward zero; 0 for text that is
// not a number or lies outside the int range.
int readInteger(const QString &text);
// Tile key of a position in decimal degrees: CGlobalVar::GetTileKey of the
// latitude in arcseconds and the longitude in arcseconds brought into
// [0, 1296000).
int tileKey(double latDeg, double lonDeg, const CGlobalVar &globalVar);
// A DAFIF frequency field: its unit letter at the end (K, M, ...) removed,
// the rest read as thousandths, written in units with 3 decimals:
// "113900M" -> "113.900". A field that ends in a digit has no unit letter and
// is read whole. The "unknown" markers ("" for navaids, "U" for ILS and
// communications) are handled by the callers.
QString frequencyText(const QString &field);

// ---- Navaids (NAV file) -----------------------------------------------------

// Repeat state of one run: navaids that follow each other with the same
// country, type and identifier are numbered 0, 1, 2...
struct NavState
{
    QString previousKey;
    int repeat = 0;
};

// Fields read: 0 to 24. Types 3 and 9 (column 1) are skipped without touching
// the state. Output: the 17 fields of table NAV, starting with the tile key.
// Writes one debug message with the base key and the repeat counter.
Result convertNav(const QStringList &fields, NavState &state, const CGlobalVar &globalVar);

// ---- Waypoints (WPT file) ---------------------------------------------------

// Fields read: 0 to 18. Lines whose column 3 is exactly "Y" are skipped.
// Output: the 16 fields of table WPT, starting with the tile key.
Result convertWpt(const QStringList &fields, const CGlobalVar &globalVar);

// ---- ILS components (ILS file) ---------------------------------------------

// Numbering state of one run: components are counted per airport and per
// component letter, starting at 1 for each new airport.
struct IlsState
{
    QString previousAirport;
    QHash<QString, int> counters; // component letter -> count at this airport
};

// Fields read: 0 to 18. Output: "ILS", then the 14 fields of table ILS.
Result convertIls(const QStringList &fields, IlsState &state);

// ---- Airport communications (COM file) -------------------------------------

// Number of frequency fields written: the five of table COM, taken from
// columns 4 to 8.
constexpr int comFrequencyCount = 5;

// Fields read: 0 to 8. Output: "COM", then the 12 fields of table COM.
Result convertCom(const QStringList &fields);

// ---- Airports, runways and ATS routes ---------------------------------------

// Fields read: 1 and 3. Output: "NAV;0;" followed by column 3 and column 1
// run together.
Result convertKeyLine(const QStringList &fields);

} // namespace Dafif

#endif // DAFIF_H
