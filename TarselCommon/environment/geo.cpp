/*
 * Places positions on a grid of tiles, brings longitudes into a chosen range, and turns
 * coordinates into text and back. Angles pass between the functions as arc seconds except where a
 * name says degrees. TileGrid fills tables of band edges once; tileRow and fineRow search them by
 * absolute latitude and mirror the result about the equator, while columns come from a plain
 * division. Text goes through tokenize, then readCoordinate takes the latitude and after it the
 * longitude from the same token list, and readPosition accepts the pair only when both agree in
 * precision and nothing is left over.
 */
#include "geo.h"

#include <QCoreApplication>
#include <QVector>

#include <cmath>
#include <limits>

namespace Geo {

namespace {

constexpr double degToRad = 0.017453292519943295;
constexpr double columnWidthDegrees = 1.40625; // 360 / 256

// Largest k in 0..(2 * start - 1) with table[k] <= a, by a bisection of fixed
// length: start in the middle, halve the step, and only move up when the
// boundary above is not past a, so that once table[k] <= a holds it stays
// true. `a` must not be NaN.
int bisectGuarded(const double *table, int start, double a)
{
    // start must be a power of two: the steps then add up to start - 1 and k stays within 1 to 2 *
    // start - 1. With start 4 the steps are 2 and 1, so k ends between 1 and 7. A value past the
    // end of the table gives the last index, 2 * start - 1.
    int k = start;
    for (int step = start / 2; step >= 1; step /= 2) {
        const double b = table[k];
        if (a < b) {
            k -= step;
        } else if (a > b) {
            if (!(table[k + step] > a))
                k += step;
        } else {
            return k;
        }
    }
    // Corrects a search that ended on a boundary above a, and is the only way to reach index 0. It
    // cannot go below 0, because k is at least 1 before it.
    if (table[k] > a)
        --k;
    return k;
}

// Same result by a plain bisection: move up or down by the step, then step
// back once if the search ended just above a. -1 when a comparison is
// undecidable (a is NaN).
int bisectPlain(const double *table, int start, double a)
{
    // Needs a power of two as well. A step up may overshoot here: in the table 0, 10, 20, 30 with
    // start 2 and a = 25, k goes from 2 to 3, finds 30 above 25, and the final correction brings
    // it back to 2.
    int k = start;
    for (int step = start / 2; step >= 1; step /= 2) {
        const double b = table[k];
        if (a > b)
            k += step;
        else if (a < b)
            k -= step;
        else if (a == b)
            return k;
        else
            return -1;
    }
    if (table[k] > a)
        --k;
    return k;
}

// Expects a magnitude; the caller puts the sign into the letter. 175812.5 with a width of 2 splits
// into 48, 50 and 12.5 and prints as 48 50' 12.50 followed by the letter. Degrees are padded with
// zeros to degreeWidth, so a longitude of 2 degrees starts with 002.
QString formatDms(double arcsec, int degreeWidth, bool secondsMark, const QString &letter)
{
    const double d = arcsec / secondsPerDegree;
    double degrees = std::trunc(d);
    const double m = (d - degrees) * 60.0;
    double minutes = std::trunc(m);
    double secs = (m - minutes) * 60.0;
    // Seconds that would print as 60.00 go into the minutes, and minutes of
    // 60 into the degrees: 48 51' 00.00, never 48 50' 60.00.
    if (secs >= 59.995) {
        secs = 0.0;
        minutes += 1.0;
        if (minutes >= 60.0) {
            minutes = 0.0;
            degrees += 1.0;
        }
    }
    // The letter is argument 1 but stands last in the text. The four values are filled in by one
    // call of arg, so a value is not searched again for place markers.
    const QString tmpl =
        secondsMark ? QStringLiteral("%2 %3' %4\" %1") : QStringLiteral("%2 %3' %4 %1");
    const QChar zero = QLatin1Char('0');
    return tmpl.arg(letter, QStringLiteral("%1").arg(degrees, degreeWidth, 'f', 0, zero),
                    QStringLiteral("%1").arg(minutes, 2, 'f', 0, zero),
                    QStringLiteral("%1").arg(secs, 5, 'f', 2, zero));
}

// ---- The reader's tokens ----------------------------------------------------

enum class Unit
{
    // The order matters: readCoordinate casts the rank of a number to a Unit, so degrees, minutes
    // and seconds must stay 1, 2 and 3.
    None,
    Degrees,
    Minutes,
    Seconds
};

// Tokens are kept in the order of the text. A number without a mark keeps the unit None and gets
// its meaning in readCoordinate from its rank among the numbers.
struct Token
{
    enum Kind
    {
        Number,
        Hemisphere
    } kind;
    QString text; // the digits as written, or the letter (upper case)
    Unit unit = Unit::None;
};

// Opening and closing quotes count alike. Each mark is a single character, so two apostrophes are
// two minute marks and not a seconds mark.
Unit markUnit(QChar c)
{
    switch (c.unicode()) {
    case 0x00BA: // º
    case 0x00B0: // °
        return Unit::Degrees;
    case 0x2019: // ’
    case 0x2018: // ‘
    case '\'':
    case 0x2032: // ′
        return Unit::Minutes;
    case 0x201D: // ”
    case 0x201C: // “
    case '"':
    case 0x2033: // ″
        return Unit::Seconds;
    default:
        return Unit::None;
    }
}

// Only the ASCII digits: QChar::isDigit would also let in the digits of other scripts. There is no
// sign here, since the direction comes from the hemisphere letter.
bool isNumberChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// A short, printable quote of what could not be read.
QString quoted(const QString &text)
{
    // Keeps messages short and on one line: a tab or a line break in the input becomes U+FFFD, and
    // an ellipsis shows that the text was cut.
    constexpr int limit = 20;
    QString t = text.left(limit);
    for (QChar &c : t) {
        if (!c.isPrint())
            c = QChar(0xFFFD);
    }
    if (text.size() > limit)
        t += QChar(0x2026);
    return QCoreApplication::translate("Coordinates", "« %1 »").arg(t);
}

QString axisName(Axis axis)
{
    return axis == Axis::Latitude ? QCoreApplication::translate("Coordinates", "la latitude") : QCoreApplication::translate("Coordinates", "la longitude");
}

// Cuts the text into numbers (with the mark that follows them, if any) and
// hemisphere letters. False with a reason for anything else.
bool tokenize(const QString &text, QVector<Token> *tokens, QString *error)
{
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // A hyphen separates like a space, so 48-50-12 N gives three numbers. It never makes a
        // coordinate negative.
        if (c.isSpace() || c == QLatin1Char('-')) {
            ++i;
            continue;
        }
        if (isNumberChar(c)) {
            int end = i;
            while (end < n && isNumberChar(text.at(end)))
                ++end;
            Token t{Token::Number, text.mid(i, end - i)};
            // "1,5" and "1e5" are numbers of other notations, not a number
            // followed by a comma or by an east letter.
            const QChar next = end < n ? text.at(end) : QChar();
            // Looks one character further to tell an exponent from an east letter: 2E5 is refused,
            // while in "2E" or "2E 5" the E is left to be read as a hemisphere.
            const QChar after = end + 1 < n ? text.at(end + 1) : QChar();
            const bool exponent = (next == QLatin1Char('e') || next == QLatin1Char('E')) &&
                                  (isNumberChar(after) || after == QLatin1Char('+') ||
                                   after == QLatin1Char('-'));
            if (next == QLatin1Char(',') || exponent || t.text.count(QLatin1Char('.')) > 1 ||
                t.text == QLatin1String(".")) {
                // The message quotes everything up to the next space, so that "1,5" is shown whole
                // and not just its "1".
                int wordEnd = end;
                while (wordEnd < n && !text.at(wordEnd).isSpace())
                    ++wordEnd;
                *error = QCoreApplication::translate("Coordinates", "%1 n'est pas un nombre").arg(quoted(text.mid(i, wordEnd - i)));
                return false;
            }
            i = end;
            // The mark may stand apart from its number. It has to be taken here, with the number:
            // U+00BA is a letter in Unicode, and the letter branch below would refuse it as an
            // unknown hemisphere.
            while (i < n && text.at(i).isSpace())
                ++i;
            if (i < n && markUnit(text.at(i)) != Unit::None) {
                t.unit = markUnit(text.at(i));
                ++i;
            }
            tokens->append(t);
            continue;
        }
        if (c.isLetter()) {
            int end = i;
            // Takes the whole run of letters, so that "Nord" is refused as one word instead of
            // being read as an N followed by something else. "N48" works because the run ends at
            // the digit.
            while (end < n && text.at(end).isLetter())
                ++end;
            const QString word = text.mid(i, end - i);
            if (word.size() != 1) {
                *error = QCoreApplication::translate("Coordinates", "%1 n'est ni un nombre ni une lettre d'hémisphère").arg(quoted(word));
                return false;
            }
            const QChar h = word.at(0).toUpper();
            if (!QStringLiteral("NSEW").contains(h)) {
                *error = QCoreApplication::translate("Coordinates", "lettre d'hémisphère inconnue %1 (N, S, E ou W attendue)")
                             .arg(quoted(word));
                return false;
            }
            tokens->append(Token{Token::Hemisphere, QString(h)});
            i = end;
            continue;
        }
        if (markUnit(c) != Unit::None)
            *error = QCoreApplication::translate("Coordinates", "signe %1 sans nombre devant").arg(quoted(QString(c)));
        else
            *error = QCoreApplication::translate("Coordinates", "caractère inattendu %1").arg(quoted(QString(c)));
        return false;
    }
    return true;
}

// Reads one coordinate of the axis from tokens[*pos...], leaving *pos after it.
// *precision: how finely it is written, 1 degrees, 2 minutes, 3 seconds.
bool readCoordinate(const QVector<Token> &tokens, int *pos, Axis axis, double *arcsec,
                    int *precision, QString *error)
{
    const bool latitude = axis == Axis::Latitude;
    const QString letters = latitude ? QStringLiteral("NS") : QStringLiteral("EW");
    const QString expected = latitude ? QCoreApplication::translate("Coordinates", "N ou S") : QCoreApplication::translate("Coordinates", "E ou W");
    int i = *pos;
    QString hemisphere;
    // The letter may come before or after the numbers. Once it is found in front, a letter after
    // the numbers is left alone: in "N 48 E 2" the E belongs to the longitude that is read next.
    if (i < tokens.size() && tokens[i].kind == Token::Hemisphere)
        hemisphere = tokens[i++].text;

    QVector<Token> numbers;
    // Stops at three numbers, so a fourth one is left for the next coordinate, or for readPosition
    // to report.
    while (i < tokens.size() && tokens[i].kind == Token::Number && numbers.size() < 3)
        numbers.append(tokens[i++]);
    if (numbers.isEmpty()) {
        *error = QCoreApplication::translate("Coordinates", "degrés de %1 manquants").arg(axisName(axis));
        return false;
    }
    if (hemisphere.isEmpty() && i < tokens.size() && tokens[i].kind == Token::Hemisphere)
        hemisphere = tokens[i++].text;
    if (hemisphere.isEmpty()) {
        *error = QCoreApplication::translate("Coordinates", "lettre d'hémisphère de %1 manquante (%2)").arg(axisName(axis), expected);
        return false;
    }
    if (!letters.contains(hemisphere)) {
        *error = QCoreApplication::translate("Coordinates", "%1 attend %2, pas %3").arg(axisName(axis), expected, hemisphere);
        return false;
    }

    // A lone number of 6 (latitude) or 7 (longitude) whole digits, without a
    // mark, is packed: DDMMSS.s or DDDMMSS.s.
    const int degreeDigits = latitude ? 2 : 3;
    if (numbers.size() == 1 && numbers[0].unit == Unit::None) {
        // Only the digits before the point are counted. Up to three are plain degrees, as in 48.5;
        // longer ones must have the exact packed length, so a longitude needs its leading zeros:
        // 0022014 and not 22014.
        const QString digits = numbers[0].text.section(QLatin1Char('.'), 0, 0);
        if (digits.size() > 3) {
            if (digits.size() != degreeDigits + 4) {
                *error = QCoreApplication::translate("Coordinates", "%1 : %2 chiffres entiers attendus (%3)")
                             .arg(quoted(numbers[0].text))
                             .arg(degreeDigits + 4)
                             .arg(latitude ? QStringLiteral("DDMMSS.s")
                                           : QStringLiteral("DDDMMSS.s"));
                return false;
            }
            const QString t = numbers[0].text;
            // 485012.5 becomes 48, 50 and 12.5. The three tokens then pass the same checks as
            // separate numbers, and count as written down to the second.
            numbers = {Token{Token::Number, t.left(degreeDigits), Unit::Degrees},
                       Token{Token::Number, t.mid(degreeDigits, 2), Unit::Minutes},
                       Token{Token::Number, t.mid(degreeDigits + 2), Unit::Seconds}};
        }
    }

    // Parts that were not written stay 0, so the range checks and the sum below need no special
    // case for them.
    double parts[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < numbers.size(); ++k) {
        const Token &t = numbers[k];
        // A mark must agree with the rank of its number, so 50' alone is refused: its first number
        // has to be degrees. Unmarked numbers pass.
        const Unit position = Unit(k + 1);
        if (t.unit != Unit::None && t.unit != position) {
            *error = QCoreApplication::translate("Coordinates", "%1 : degrés, minutes et secondes attendus dans cet ordre")
                         .arg(quoted(t.text));
            return false;
        }
        // A fraction before the last number would overlap the part after it: 48.5 30 would count
        // half a degree and thirty minutes.
        if (k + 1 < numbers.size() && t.text.contains(QLatin1Char('.'))) {
            *error = QCoreApplication::translate("Coordinates", "%1 : seul le dernier nombre peut avoir des décimales").arg(quoted(t.text));
            return false;
        }
        bool ok = false;
        parts[k] = t.text.toDouble(&ok);
        if (!ok || !std::isfinite(parts[k])) {
            *error = QCoreApplication::translate("Coordinates", "%1 n'est pas un nombre").arg(quoted(t.text));
            return false;
        }
    }
    if (parts[1] >= 60.0) {
        *error = QCoreApplication::translate("Coordinates", "%1 minutes : moins de 60 attendues").arg(numbers[1].text);
        return false;
    }
    if (parts[2] >= 60.0) {
        *error = QCoreApplication::translate("Coordinates", "%1 secondes : moins de 60 attendues").arg(numbers[2].text);
        return false;
    }
    // The limit applies to the sum, so exactly 90 or 180 degrees is accepted but not a fraction of
    // a second more. For 48, 50 and 12.5 the sum is 172800 + 3000 + 12.5 = 175812.5.
    const double magnitude = parts[0] * secondsPerDegree + parts[1] * 60.0 + parts[2];
    if (magnitude > (latitude ? quarterTurn : halfTurn)) {
        *error = latitude ? QCoreApplication::translate("Coordinates", "latitude au-delà de 90°") : QCoreApplication::translate("Coordinates", "longitude au-delà de 180°");
        return false;
    }
    const bool negative = hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W");
    *arcsec = negative ? -magnitude : magnitude;
    *precision = numbers.size();
    *pos = i;
    return true;
}

} // namespace

// ---- Tile grid --------------------------------------------------------------

void buildBands(double degrees[bandCount + 1], double arcsec[bandCount + 1])
{
    degrees[0] = 0.0;
    arcsec[0] = 0.0;
    // Each band is as high as a column is wide on the ground at the band's lower edge, which keeps
    // tiles nearly square. The edges are 0, 1.40625, then 1.40625 + 1.40625 * cos(1.40625°), about
    // 2.81208 degrees. The heights shrink but stay positive, so the table keeps rising, as the
    // bisections require.
    for (int k = 0; k < bandCount; ++k) {
        degrees[k + 1] = degrees[k] + columnWidthDegrees * std::cos(degrees[k] * degToRad);
        arcsec[k + 1] = degrees[k + 1] * secondsPerDegree;
    }
}

// Even entries are the band edges themselves, copied so that both tables agree exactly. Odd
// entries add half the band's height, taken with the same cosine as in buildBands, which puts them
// in the middle: the first is 0.703125 degrees. halfBandCount has to be twice bandCount.
void buildHalfBands(const double bandDegrees[bandCount + 1], double degrees[halfBandCount + 1],
                    double arcsec[halfBandCount + 1])
{
    for (int j = 0; j <= bandCount; ++j)
        degrees[2 * j] = bandDegrees[j];
    for (int j = 0; j < bandCount; ++j)
        degrees[2 * j + 1] =
            bandDegrees[j] + (columnWidthDegrees / 2.0) * std::cos(bandDegrees[j] * degToRad);
    for (int j = 0; j <= halfBandCount; ++j)
        arcsec[j] = degrees[j] * secondsPerDegree;
}

int tileRow(const double bandArcsec[bandCount + 1], double latitude)
{
    // Caught before the search, because bisectGuarded would take NaN for an exact match and return
    // the middle of the table.
    if (std::isnan(latitude))
        return bandCount - 1; // placed on the equator, like 0
    const int k = bisectGuarded(bandArcsec, bandCount / 2, std::fabs(latitude));
    // Rows count from south to north. 7200 arc seconds (2 degrees) lies between the edges 5062.5
    // and about 10123.5, so k is 1: row bandCount + 1 in the north, bandCount - 2 in the south.
    // Latitude 0 goes to the row just south of the equator.
    return latitude > 0 ? bandCount + k : bandCount - 1 - k;
}

int fineRow(const double halfBandArcsec[halfBandCount + 1], double latitude)
{
    const int k = bisectPlain(halfBandArcsec, halfBandCount / 2, std::fabs(latitude));
    // bisectPlain reports NaN this way; unlike tileRow, this function passes it on as -1, which
    // the caller must check before using the row.
    if (k < 0)
        return -1;
    // Latitude 0 counts as north here, whereas tileRow puts it in the south.
    return latitude >= 0 ? halfBandCount + k : halfBandCount - 1 - k;
}

int tileColumn(double longitude)
{
    // Only the lowest 8 bits of the truncated quotient count. Worked out in
    // doubles: no out-of-range conversion for any input.
    double column = std::fmod(std::trunc(longitude / columnWidth), 256.0);
    // An infinite longitude ends here too, since fmod of infinity is NaN.
    if (std::isnan(column))
        return 0;
    // fmod keeps the sign of the quotient: -3 becomes 253, as the lowest 8 bits would give, and
    // 300 has already become 44.
    if (column < 0)
        column += 256.0;
    return static_cast<int>(column);
}

int fineColumn(double longitude)
{
    // Counts half columns without wrapping at a full turn, so the range of the result follows that
    // of the longitude. The limits below keep the conversion to int defined; infinities end at
    // them.
    const double q = std::trunc(longitude / (columnWidth / 2.0));
    if (std::isnan(q))
        return 0;
    if (q >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (q <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

int tileKey(int column, int row)
{
    // Gives each pair its own key, sorted by column and then row, as long as the row is within 0
    // to 65535 and the column small enough for the product to fit an int. Column 3, row 200 gives
    // 196808.
    return column * 65536 + row;
}

TileGrid::TileGrid()
{
    // The bands come first: the half bands are computed from them.
    buildBands(m_bandDegrees, m_bandArcsec);
    buildHalfBands(m_bandDegrees, m_halfBandDegrees, m_halfBandArcsec);
}

const TileGrid &TileGrid::standard()
{
    // Built at the first call and shared from then on; C++ guarantees that a local static is
    // initialised once, even with several threads.
    static const TileGrid grid;
    return grid;
}

// ---- Longitudes ---------------------------------------------------------------

double eastLongitude(double arcsec)
{
    if (!std::isfinite(arcsec))
        return arcsec;
    // The result runs from 0 to a full turn, both included: a full turn stays as it is, and so do
    // its larger multiples come down to it, while negative multiples give 0.
    double v = arcsec;
    if (v > fullTurn) {
        v = std::fmod(v, fullTurn);
        if (v == 0.0)
            v = fullTurn; // subtracting while above a full turn stops at it
    } else if (v < 0.0) {
        v = std::fmod(v, fullTurn);
        if (v < 0.0)
            v += fullTurn;
    }
    return v + 0.0; // no negative zero
}

double wrappedLongitude(double arcsec)
{
    if (!std::isfinite(arcsec))
        return arcsec;
    // Unlike eastLongitude, this leaves out the upper end: a full turn becomes 0, so each meridian
    // has a single value.
    double v = std::fmod(arcsec, fullTurn);
    if (v < 0.0)
        v += fullTurn;
    // A tiny negative remainder plus a full turn can round up to the turn.
    if (v >= fullTurn)
        v -= fullTurn;
    return v + 0.0;
}

double signedLongitude(double arcsec)
{
    if (!std::isfinite(arcsec))
        return arcsec;
    double v = eastLongitude(arcsec);
    // The half turn itself stays positive, so the result lies above -halfTurn and up to halfTurn.
    // 190 degrees east becomes -170, and -180 becomes 180.
    if (v > halfTurn)
        v -= fullTurn;
    return v;
}

double signedLongitudeDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    double v = std::fmod(degrees, 360.0);
    if (v < 0.0)
        v += 360.0;
    if (v >= 360.0)
        v -= 360.0;
    if (v > 180.0)
        v -= 360.0;
    return v + 0.0;
}

// ---- Degrees, minutes, seconds -------------------------------------------------

Dms splitDegrees(double magnitude, bool negative)
{
    Dms r;
    r.negative = negative;
    if (!std::isfinite(magnitude))
        return r;
    // Clamped so that the int conversion is defined.
    r.degrees = int(std::trunc(std::min(magnitude, 1.0e6)));
    // Works on the fraction alone: 2.5125 leaves 0.5125 * 60 = 30.75, so 30 minutes and 45
    // seconds. Nothing is rounded or carried, so the seconds may come out just under 60; formatDms
    // does its own carrying.
    const double m = (magnitude - std::floor(magnitude)) * 60.0;
    r.minutes = int(std::floor(m));
    r.seconds = (m - std::trunc(m)) * 60.0;
    return r;
}

Dms latitudeToDms(double arcsec)
{
    const double d = arcsec / secondsPerDegree;
    if (d > 0.0)
        return splitDegrees(d, false);
    // Zero takes this path and comes back with negative set, while formatLatitude writes it with
    // an N.
    return splitDegrees(-d, true);
}

Dms longitudeToDms(double arcsec)
{
    const double d = signedLongitudeDegrees(arcsec / secondsPerDegree);
    if (d > 0.0)
        return splitDegrees(d, false);
    return splitDegrees(-d, true);
}

double dmsToArcsec(int degrees, int minutes, double seconds)
{
    // The sign is dropped after the sum, so the parts must be magnitudes: -10, 30, 0 gives 34200
    // and not 37800. The direction is added afterwards by latitudeFrom or longitudeFrom.
    return std::fabs(degrees * secondsPerDegree + minutes * 60.0 + seconds);
}

double latitudeFrom(double arcsec, bool south)
{
    const double magnitude = std::fabs(arcsec);
    return south ? -magnitude : magnitude;
}

double longitudeFrom(double arcsec, bool west)
{
    // Only the distance from the zero meridian is kept; the flag alone decides the side. 2 degrees
    // west becomes 358 degrees, and 0 west becomes a full turn, which eastLongitude leaves
    // unchanged.
    const double magnitude = std::fabs(signedLongitude(arcsec));
    if (west)
        return eastLongitude(fullTurn - magnitude);
    return magnitude;
}

QString formatArcsec(double arcsec)
{
    // Adding 0.0 turns a negative zero into a positive one, which would otherwise print with a
    // minus sign.
    return QStringLiteral("%1").arg(arcsec + 0.0, 0, 'f', 2);
}

QString formatDegrees(double degrees)
{
    return QStringLiteral("%1°").arg(degrees + 0.0, 0, 'f', 5);
}

QString formatLatitude(double latitude, bool secondsMark)
{
    const QString letter = latitude < 0 ? QStringLiteral("S") : QStringLiteral("N");
    return formatDms(std::fabs(latitude), 2, secondsMark, letter);
}

QString formatLongitude(double longitude, bool secondsMark)
{
    // Accepts eastern and signed values alike: 1281600 (356 degrees) becomes -14400 and prints as
    // 004 00' 00.00 W. A half turn prints with an E.
    const double g = signedLongitude(longitude);
    const QString letter = g < 0 ? QStringLiteral("W") : QStringLiteral("E");
    return formatDms(std::fabs(g), 3, secondsMark, letter);
}

// ---- Reading ------------------------------------------------------------------

bool inRange(Axis axis, double arcsec, bool eastern)
{
    if (!std::isfinite(arcsec))
        return false;
    if (axis == Axis::Latitude)
        return std::fabs(arcsec) <= quarterTurn;
    // Eastern longitudes run from 0 to a full turn, the others half a turn either way, limits
    // included. The flag has no effect on a latitude.
    if (eastern)
        return arcsec >= 0.0 && arcsec <= fullTurn;
    return std::fabs(arcsec) <= halfTurn;
}

Position readPosition(const QString &text)
{
    Position p;
    QVector<Token> tokens;
    if (!tokenize(text, &tokens, &p.error))
        return p;
    // Carried from one call to the next: the longitude starts at the token where the latitude
    // ended, so the latitude must be read first.
    int pos = 0;
    int latParts = 0, lonParts = 0;
    if (!readCoordinate(tokens, &pos, Axis::Latitude, &p.latitude, &latParts, &p.error) ||
        !readCoordinate(tokens, &pos, Axis::Longitude, &p.longitude, &lonParts, &p.error)) {
        // The latitude may already have been read when the longitude fails; clearing both keeps
        // half a position from reaching the caller.
        p.latitude = p.longitude = 0.0;
        return p;
    }
    // A line whose latitude goes down to the second and whose longitude
    // stops at the degree (or the reverse) has far more likely been cut than
    // been meant so: both are written to the same precision.
    if (latParts != lonParts) {
        // Indexed by the precision less one, which readCoordinate keeps within 1 to 3. The macro
        // only marks the words for translation; they are translated when the message is built.
        const char *const names[] = {
            QT_TRANSLATE_NOOP("Coordinates", "aux degrés"),
            QT_TRANSLATE_NOOP("Coordinates", "aux minutes"),
            QT_TRANSLATE_NOOP("Coordinates", "aux secondes"),
        };
        p.error = QCoreApplication::translate(
                      "Coordinates", "la latitude est écrite %1 et la longitude %2 : les deux "
                                     "doivent l'être à la même précision (ligne coupée ?)")
                      .arg(QCoreApplication::translate("Coordinates", names[latParts - 1]),
                           QCoreApplication::translate("Coordinates", names[lonParts - 1]));
        p.latitude = p.longitude = 0.0;
        return p;
    }
    if (pos < tokens.size()) {
        p.error = QCoreApplication::translate("Coordinates", "texte en trop après la longitude : %1").arg(quoted(tokens[pos].text));
        p.latitude = p.longitude = 0.0;
        return p;
    }
    p.ok = true;
    return p;
}

bool readDecimal(const QString &text, double *value)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.'))
            ++points;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return false;
    }
    if (digits == 0 || points > 1)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v + 0.0;
    return true;
}

} // namespace Geo
