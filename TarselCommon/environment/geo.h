#ifndef GEO_H
#define GEO_H

// Coordinates: the tile grid of the simulator, longitude wrapping,
// degree-minute-second formatting, and the one reader that turns written
// coordinates into arcseconds. Qt Core only.
//
// Every angle is in arcseconds (3600 per degree), north and east positive,
// unless a name says degrees. The databases keep longitudes as eastern
// values, 0 to 1296000, a western longitude x being stored as 1296000 - x.

#include <QString>

namespace Geo {

constexpr double secondsPerDegree = 3600.0;
constexpr double fullTurn = 1296000.0;   // 360 degrees
constexpr double halfTurn = 648000.0;    // 180 degrees
constexpr double quarterTurn = 324000.0; // 90 degrees

// ---- Tile grid --------------------------------------------------------------
//
// 256 columns of 1.40625 degrees, and 128 latitude bands per hemisphere whose
// height shrinks with the cosine of their lower boundary. Rows 128..255 are
// the northern bands, 127 down to 0 the southern ones. Key = column * 65536 + row.

constexpr double columnWidth = 5062.5; // 1296000 / 256
constexpr int bandCount = 128;         // band boundaries 0..128
constexpr int halfBandCount = 256;     // half-band boundaries 0..256

// Band boundaries lat(0)..lat(128), in degrees and in arcseconds.
void buildBands(double degrees[bandCount + 1], double arcsec[bandCount + 1]);
// Half-band boundaries half(0)..half(256) from the band boundaries (degrees).
void buildHalfBands(const double bandDegrees[bandCount + 1], double degrees[halfBandCount + 1],
                    double arcsec[halfBandCount + 1]);

// Row 0..255 of a latitude, over the band boundaries in arcseconds. A
// latitude on a boundary lies in the band that starts there; the equator
// and NaN give row 127.
int tileRow(const double bandArcsec[bandCount + 1], double latitude);
// Fine row 0..511 over the half-band boundaries in arcseconds, the equator
// counting as north; -1 for a latitude that is not a number.
int fineRow(const double halfBandArcsec[halfBandCount + 1], double latitude);
// Column 0..255: the longitude divided by the column width, truncated, kept
// to its lowest 8 bits (a full turn gives 0, a small negative value 255).
// Not a number gives 0.
int tileColumn(double longitude);
// Longitude divided by half a column, truncated toward zero, clamped to int.
int fineColumn(double longitude);
// column * 65536 + row.
int tileKey(int column, int row);

// The simulator's grid: its band and half-band boundary tables, built once.
// Every tile key of the program comes from here (standard()).
class TileGrid
{
public:
    TileGrid();
    static const TileGrid &standard();

    int row(double latitude) const { return tileRow(m_bandArcsec, latitude); }
    int key(double latitude, double longitude) const
    {
        return tileKey(tileColumn(longitude), row(latitude));
    }
    // Fine row 0..511, -1 for a latitude that is not a number.
    int fineRow(double latitude) const { return Geo::fineRow(m_halfBandArcsec, latitude); }

    // Boundary tables: lat(0)..lat(128) and half(0)..half(256).
    const double *bandDegrees() const { return m_bandDegrees; }
    const double *bandArcsec() const { return m_bandArcsec; }
    const double *halfBandDegrees() const { return m_halfBandDegrees; }
    const double *halfBandArcsec() const { return m_halfBandArcsec; }

private:
    double m_bandDegrees[bandCount + 1];
    double m_bandArcsec[bandCount + 1];
    double m_halfBandDegrees[halfBandCount + 1];
    double m_halfBandArcsec[halfBandCount + 1];
};

// ---- Longitudes ---------------------------------------------------------------
//
// Whole turns are taken off with fmod, so a huge value cannot hang a loop.
// Non-finite values come back unchanged.

// Into 0..1296000, both ends included (a full turn stays a full turn, as
// repeated subtraction while above it would leave it).
double eastLongitude(double arcsec);
// Into [0, 1296000): a full turn becomes 0.
double wrappedLongitude(double arcsec);
// Into (-648000, 648000].
double signedLongitude(double arcsec);
// Degrees into (-180, 180].
double signedLongitudeDegrees(double degrees);

// ---- Degrees, minutes, seconds -------------------------------------------------

// A coordinate split into hemisphere and magnitude. `negative` means south
// or west.
struct Dms
{
    bool negative = false;
    int degrees = 0;
    int minutes = 0;
    double seconds = 0.0;
};

// Splits a magnitude in degrees (not a number gives zeros).
Dms splitDegrees(double magnitudeDegrees, bool negative);
// Latitude in arcseconds -> hemisphere and d/m/s. Zero counts as south.
Dms latitudeToDms(double arcsec);
// Longitude in arcseconds (any turn) -> hemisphere and d/m/s. Zero counts as west.
Dms longitudeToDms(double arcsec);
// Magnitude in arcseconds of degrees, minutes and seconds.
double dmsToArcsec(int degrees, int minutes, double seconds);

// The latitude stored for an arcsecond magnitude in the given hemisphere.
double latitudeFrom(double arcsec, bool south);
// The longitude stored for an arcsecond value in the given hemisphere: east
// gives the magnitude, west gives 1296000 minus it.
double longitudeFrom(double arcsec, bool west);

// "%1", fixed with 2 decimals: arcseconds as fields and exchange lines show them.
QString formatArcsec(double arcsec);
// "%1°", fixed with 5 decimals: decimal degrees.
QString formatDegrees(double degrees);

// "48 51' 24.12 N" / "002 21' 07.99 E"; a '"' follows the seconds when
// secondsMark is set. Seconds that would print as 60.00 are carried into
// the minutes. The longitude is first brought into (-180, 180] degrees.
QString formatLatitude(double latitude, bool secondsMark);
QString formatLongitude(double longitude, bool secondsMark);

// ---- Reading written coordinates ---------------------------------------------

enum class Axis
{
    Latitude,
    Longitude
};

// Whether an arcsecond value lies within the axis' range: a latitude within
// 90 degrees either side, a longitude within 180 degrees either side (signed)
// or, with eastern allowed, from 0 to a full turn. False for non-finite values.
bool inRange(Axis axis, double arcsec, bool eastern = false);

// A position read from text, or why it could not be read.
struct Position
{
    bool ok = false;
    double latitude = 0.0;  // arcseconds, south negative
    double longitude = 0.0; // arcseconds, west negative, -648000..648000
    QString error;          // translated; empty when ok
};

// Reads a latitude and then a longitude, each written as degrees, minutes and
// seconds with a hemisphere letter (N/S, then E/W, either case) before or
// after its numbers:
//   "50 33 27 N - 003 16 56 E", "N 48 32 19 E 012 56 52",
//   "48º59’58.1”N002º37’25.7”E", "49° 26’ 10.9” N - 002° 09’ 11.5” E",
//   "443630.1N 0030944.7E" (packed DDMMSS.s and DDDMMSS.s).
// Degrees, minutes and seconds are separated by blanks or followed by their
// marks (º ° for degrees, ’ ' ′ for minutes, ” " ″ for seconds); minutes and
// seconds may be left out, alike in both coordinates (a latitude written to
// the second beside a longitude that stops at the degree is a cut line, and
// refused); only the last number may have decimals (with a point). Blanks and "-" separate.
// Anything else is refused with a reason: an unknown hemisphere letter, a letter of the wrong axis,
// a token that is not a number, minutes or seconds of 60 or more, a latitude beyond 90 degrees, a
// longitude beyond 180 degrees, text left over.
Position readPosition(const QString &text);

// A plain decimal number: optional sign, digits with at most one decimal
// point, no exponent, no infinity or NaN, blanks around allowed. False when
// the text is anything else.
bool readDecimal(const QString &text, double *value);

} // namespace Geo

#endif // GEO_H
