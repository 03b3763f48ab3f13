/*
 * Converts DAFIF lines, already split into columns, into navaid, waypoint, ILS, COM and key lines
 * of the export list. Each converter takes one line: a blank or filtered one gives a default
 * Result, otherwise the columns are counted, the key and any coordinates are checked, and line()
 * joins the values or refuses them. NavState and IlsState carry the numbering from one line to the
 * next, so the lines of a file must come in file order with the same state object.
 */
#include "dafif.h"

#include "cglobalvar.h"
#include "editortables.h"
#include "exchangewriter.h"
#include "geo.h"

#include <QCoreApplication>
#include <QDebug>

#include <cmath>
#include <limits>

namespace Dafif {

namespace {

// Columns each conversion reads: one more than the highest column number.
constexpr int navColumns = 25;      // up to the altitude, column 24
constexpr int navTypeColumns = 2;   // enough to apply the type filter
constexpr int wptColumns = 19;      // up to the navaid key, column 18
constexpr int wptFilterColumns = 4; // enough to apply the "Y" filter
constexpr int ilsColumns = 19;      // up to the ILS identity, column 18
constexpr int comColumns = 4 + comFrequencyCount;
constexpr int keyLineColumns = 4; // columns 1 and 3

// Text of a number with a fixed count of decimals; -0 is written as 0.
QString fixed(double value, int decimals)
{
    return QString::number(value + 0.0, 'f', decimals);
}

// Splitting an empty line gives one empty field. A line of spaces alone is not blank here and is
// refused as too short.
bool isBlankLine(const QStringList &fields)
{
    return fields.isEmpty() || (fields.size() == 1 && fields.first().isEmpty());
}

Result rejected(const QString &why)
{
    Result r;
    r.status = Result::Rejected;
    r.text = why;
    return r;
}

// A line that lacks columns: nothing is read from it; the frame reports it
// with its line number and the converter's name.
Result shortLine(int have, int need)
{
    return rejected(
        QCoreApplication::translate("Dafif", "%1 colonnes au lieu de %2").arg(have).arg(need));
}

// The output line, unless a value cannot be written into an exchange line:
// then the line is refused.
Result line(const QStringList &values)
{
    const QString why = Exchange::fieldsProblem(values);
    if (!why.isEmpty())
        return rejected(why);
    Result r;
    r.status = Result::Line;
    r.text = Exchange::joinFields(values);
    return r;
}

// The identifier a record key is made of must not be empty.
bool emptyKey(const QString &identifier, Result *result)
{
    if (!identifier.trimmed().isEmpty())
        return false;
    *result = rejected(QCoreApplication::translate("Dafif", "identifiant vide"));
    return true;
}

// A coordinate column: signed decimal degrees, within 90 degrees for a
// latitude and 180 for a longitude. False, with the reason in *result, for
// anything else (empty, not a number, out of range).
bool readDegrees(const QString &field, Geo::Axis axis, double *degrees, Result *result)
{
    double value = 0.0;
    // Geo::readDecimal reports failure, whereas readNumber would turn a bad column into 0 and put
    // the point on the equator or the prime meridian. The range test works in arcseconds: 91
    // degrees gives 327600, past the limit of 324000.
    if (Geo::readDecimal(field, &value) && Geo::inRange(axis, value * Geo::secondsPerDegree)) {
        *degrees = value;
        return true;
    }
    *result = rejected(axis == Geo::Axis::Latitude
                           ? QCoreApplication::translate(
                                 "Dafif", "latitude « %1 » illisible ou au-delà de 90°")
                                 .arg(field)
                           : QCoreApplication::translate(
                                 "Dafif", "longitude « %1 » illisible ou au-delà de 180°")
                                 .arg(field));
    return false;
}

// The identifier and the two coordinate columns of a line that has them.
bool readPlace(const QStringList &fields, int keyColumn, int latColumn, int lonColumn,
               double *lat, double *lon, Result *result)
{
    // The chain stops at the first failure, so *result holds the first reason found, in the order
    // key, latitude, longitude. The caller must have counted the columns before, because at()
    // requires a valid index.
    return !emptyKey(fields.at(keyColumn), result) &&
           readDegrees(fields.at(latColumn), Geo::Axis::Latitude, lat, result) &&
           readDegrees(fields.at(lonColumn), Geo::Axis::Longitude, lon, result);
}

// Arcseconds with 2 decimals.
QString arcseconds(double degrees)
{
    return fixed(degrees * Geo::secondsPerDegree, 2);
}

// An eastern longitude in arcseconds, [0, 1296000), with 2 decimals.
QString eastArcseconds(double degrees)
{
    // -3.5 degrees are -12600 arcseconds, wrapped to 1283400.00.
    return fixed(Geo::wrappedLongitude(degrees * Geo::secondsPerDegree), 2);
}

// "U" (unknown) or an integer.
QString altitudeText(const QString &field)
{
    if (field == QLatin1String("U"))
        return QStringLiteral("0");
    // Empty or unreadable text also ends as 0, through readInteger.
    return QString::number(readInteger(field));
}

// "U" (unknown) or a frequency.
QString frequencyOrUnknown(const QString &field)
{
    // Tested here because frequencyText would drop the letter and write 0.000 instead of 0.0.
    if (field == QLatin1String("U"))
        return QStringLiteral("0.0");
    return frequencyText(field);
}

// Codes without a case, such as 6, fall to 0. Types 3 and 9 are dropped by convertNav before they
// get this far.
QString navType(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("1");
    case 2:
        return QStringLiteral("5");
    case 4:
        return QStringLiteral("17");
    case 5:
        return QStringLiteral("8");
    case 7:
        return QStringLiteral("24");
    default:
        // No simulator type matches: "0" keeps the field present and numeric.
        return QStringLiteral("0");
    }
}

QString navClass(const QString &code)
{
    // The column must match whole and in the same case: "h" or "H " gives 0.
    static const QHash<QString, QString> map = {
        {QStringLiteral("H"), QStringLiteral("1")},  {QStringLiteral("L"), QStringLiteral("2")},
        {QStringLiteral("T"), QStringLiteral("3")},  {QStringLiteral("MH"), QStringLiteral("4")},
        {QStringLiteral("HH"), QStringLiteral("5")}, {QStringLiteral("HA"), QStringLiteral("6")}};
    return map.value(code, QStringLiteral("0"));
}

QString navUsage(const QString &code)
{
    static const QHash<QString, QString> map = {{QStringLiteral("H"), QStringLiteral("1")},
                                                {QStringLiteral("L"), QStringLiteral("2")},
                                                {QStringLiteral("B"), QStringLiteral("3")},
                                                {QStringLiteral("R"), QStringLiteral("4")},
                                                {QStringLiteral("T"), QStringLiteral("5")}};
    return map.value(code, QStringLiteral("0"));
}

QString wptType(const QString &code)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("I"), QStringLiteral("1")},  {QStringLiteral("N"), QStringLiteral("4")},
        {QStringLiteral("R"), QStringLiteral("6")},  {QStringLiteral("F"), QStringLiteral("9")},
        {QStringLiteral("V"), QStringLiteral("10")}, {QStringLiteral("W"), QStringLiteral("12")}};
    // Unknown codes become 1, the same as I; the other lookup tables here fall back to 0.
    return map.value(code, QStringLiteral("1"));
}

// Not interchangeable with navUsage: T and R are 4 and 5 here but 5 and 4 there, and V is known
// only here.
QString wptUsage(const QString &code)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("H"), QStringLiteral("1")}, {QStringLiteral("L"), QStringLiteral("2")},
        {QStringLiteral("B"), QStringLiteral("3")}, {QStringLiteral("T"), QStringLiteral("4")},
        {QStringLiteral("R"), QStringLiteral("5")}, {QStringLiteral("V"), QStringLiteral("6")}};
    return map.value(code, QStringLiteral("0"));
}

QString ilsType(const QString &letter)
{
    static const QHash<QString, QString> map = {{QStringLiteral("D"), QStringLiteral("16")},
                                                {QStringLiteral("L"), QStringLiteral("32")},
                                                {QStringLiteral("Z"), QStringLiteral("64")},
                                                {QStringLiteral("G"), QStringLiteral("128")},
                                                {QStringLiteral("B"), QStringLiteral("256")},
                                                {QStringLiteral("I"), QStringLiteral("512")},
                                                {QStringLiteral("M"), QStringLiteral("1024")},
                                                {QStringLiteral("O"), QStringLiteral("2048")}};
    // A component the simulator does not know keeps a numeric type of 0.
    return map.value(letter, QStringLiteral("0"));
}

} // namespace

double readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

int readInteger(const QString &text)
{
    bool ok = false;
    // Whole numbers take the exact path; other text goes through a double and is cut toward zero,
    // so "1250.7" gives 1250 and "-3.9" gives -3.
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    const double number = readNumber(text);
    // Converting a double that does not fit an int is undefined behaviour. The cut toward zero
    // lets fractions just past the limits through: 2147483647.5 becomes 2147483647, while
    // 2147483648 gives 0. Infinity and NaN cannot arrive here, as readNumber has replaced them.
    if (number <= double(std::numeric_limits<int>::min()) - 1.0 ||
        number >= double(std::numeric_limits<int>::max()) + 1.0)
        return 0;
    return int(number);
}

int tileKey(double latDeg, double lonDeg, const CGlobalVar &globalVar)
{
    // The wrap matches eastArcseconds, so the key is computed for the same longitude that goes
    // into the line.
    return globalVar.GetTileKey(latDeg * Geo::secondsPerDegree,
                                Geo::wrappedLongitude(lonDeg * Geo::secondsPerDegree));
}

QString frequencyText(const QString &field)
{
    QString digits = field;
    // A single trailing non-digit is dropped, then the number is divided by 1000: "113000M" gives
    // 113.000. The empty test protects back(), which needs at least one character.
    if (!digits.isEmpty() && !digits.back().isDigit())
        digits.chop(1);
    return fixed(readNumber(digits) / 1000.0, 3);
}

Result convertNav(const QStringList &fields, NavState &state, const CGlobalVar &globalVar)
{
    if (isBlankLine(fields))
        return {};
    if (fields.size() < navTypeColumns)
        return shortLine(fields.size(), navColumns);
    const int type = readInteger(fields.at(1));
    // Filtered before the full count, so a short line of these types is passed over without a
    // report.
    if (type == 3 || type == 9)
        return {};
    if (fields.size() < navColumns)
        return shortLine(fields.size(), navColumns);

    Result refused;
    double lat = 0.0;
    double lon = 0.0;
    if (!readPlace(fields, 0, 18, 20, &lat, &lon, &refused))
        return refused;

    // The repeat state moves on only when the line is written.
    const QString baseKey = fields.at(2) + fields.at(1) + fields.at(0);
    // Lines with the same key in a row are numbered 0, 1, 2: FR, 4 and ABC give FR4ABC0, then
    // FR4ABC1. Only the previous key is compared, so equal keys must be adjacent; after another
    // key the count starts at 0 again.
    const int repeat = baseKey == state.previousKey ? state.repeat + 1 : 0;

    const QString &freq = fields.at(8);
    const Result r = line({QString::number(tileKey(lat, lon, globalVar)),
                 baseKey + QString::number(repeat), fields.at(0), fields.at(5),
                 freq.isEmpty() ? QStringLiteral("0.0") : frequencyText(freq),
                 QStringLiteral("0.0"), QStringLiteral("0.0"), fields.at(2), fields.at(4),
                 navType(type), navClass(fields.at(11)), navUsage(fields.at(9)), arcseconds(lat),
                 eastArcseconds(lon), altitudeText(fields.at(24)),
                 QStringLiteral("0.0"), QStringLiteral("0.0")});
    // Had a refused line advanced the state, the numbers written would have a gap.
    if (r.isLine()) {
        state.previousKey = baseKey;
        state.repeat = repeat;
        qDebug() << "DAFIF NAV" << baseKey << repeat;
    }
    return r;
}

Result convertWpt(const QStringList &fields, const CGlobalVar &globalVar)
{
    if (isBlankLine(fields))
        return {};
    if (fields.size() < wptFilterColumns)
        return shortLine(fields.size(), wptColumns);
    // Tested before the full count, so such a line may be short without being reported.
    if (fields.at(3) == QLatin1String("Y"))
        return {};
    if (fields.size() < wptColumns)
        return shortLine(fields.size(), wptColumns);

    Result refused;
    double lat = 0.0;
    double lon = 0.0;
    if (!readPlace(fields, 0, 14, 16, &lat, &lon, &refused))
        return refused;
    return line({QString::number(tileKey(lat, lon, globalVar)), fields.at(0),
                 fields.at(0) + fields.at(1), fields.at(5), fields.at(1), fields.at(2),
                 fields.at(3), wptType(fields.at(4)), wptUsage(fields.at(7)), arcseconds(lat),
                 eastArcseconds(lon), QStringLiteral("0"), QStringLiteral("0.0"),
                 fields.at(8), fields.at(9), fields.at(18)});
}

Result convertIls(const QStringList &fields, IlsState &state)
{
    if (isBlankLine(fields))
        return {};
    if (fields.size() < ilsColumns)
        return shortLine(fields.size(), ilsColumns);

    const QString &airport = fields.at(0);
    const QString &letter = fields.at(2);
    Result refused;
    double lat = 0.0;
    double lon = 0.0;
    if (!readPlace(fields, 0, 15, 17, &lat, &lon, &refused))
        return refused;

    // The numbering moves on only when the line is written.
    const bool newAirport = airport != state.previousAirport;
    // Numbers start at 1 and run per airport and letter: D, D, Z at LFPG give LFPGD1, LFPGD2,
    // LFPGZ1. value() does not insert, so a refused line leaves the counters unchanged. An airport
    // that comes back after another starts at 1 again, so its lines must stand together.
    const int count = (newAirport ? 0 : state.counters.value(letter)) + 1;
    const Result r =
        line({TarselSchema::editorTable(TarselSchema::ILS)->code, QStringLiteral("0"), airport + letter + QString::number(count),
              airport, fields.at(1), fields.at(18), fields.at(4), ilsType(letter),
              arcseconds(lat), eastArcseconds(lon), altitudeText(fields.at(10)),
              frequencyOrUnknown(fields.at(5)), fixed(readNumber(fields.at(7)), 2),
              QStringLiteral("0.0"), QStringLiteral("0.0")});
    if (r.isLine()) {
        // The clearing must precede the store below: the other way round the new count would be
        // lost and the next line with that letter would repeat the number 1.
        if (newAirport) {
            state.previousAirport = airport;
            state.counters.clear();
        }
        state.counters[letter] = count;
    }
    return r;
}

Result convertCom(const QStringList &fields)
{
    if (isBlankLine(fields))
        return {};
    if (fields.size() < comColumns)
        return shortLine(fields.size(), comColumns);

    Result refused;
    if (emptyKey(fields.at(0), &refused))
        return refused;
    QStringList values;
    // Six values before the frequencies and two after them make the 8.
    values.reserve(8 + comFrequencyCount);
    // Columns 1 and 2 change places in the output, and column 3 is not read.
    values << TarselSchema::editorTable(TarselSchema::COM)->code << QStringLiteral("0")
           << QStringLiteral("0") << fields.at(0) << fields.at(2) << fields.at(1);
    for (int i = 0; i < comFrequencyCount; ++i)
        values << frequencyOrUnknown(fields.at(4 + i));
    values << QStringLiteral("0.0") << QStringLiteral("0.0");
    return line(values);
}

Result convertKeyLine(const QStringList &fields)
{
    if (isBlankLine(fields))
        return {};
    if (fields.size() < keyLineColumns)
        return shortLine(fields.size(), keyLineColumns);
    Result refused;
    // The two columns are tested as one key, so one may be empty as long as the other is not.
    // Column 3 comes first: FR4 in column 3 and ABC in column 1 give FR4ABC.
    if (emptyKey(fields.at(3) + fields.at(1), &refused))
        return refused;
    return line({TarselSchema::editorTable(TarselSchema::NAV)->code, QStringLiteral("0"),
                 fields.at(3) + fields.at(1)});
}

} // namespace Dafif
