/*
 * Turns the split fields of DAFIF text lines into semicolon-joined output lines. The converters
 * share one order of work: a blank line gives a default-built Result, a line with too few fields
 * gives a Short one, and a full line gives its values in output column order. Numbers that cannot
 * be read become 0, so a bad field does not stop a conversion. convertNav and convertIls number
 * repeated keys through a state object owned by the caller, so lines must reach them in sequence
 * with that same object.
 */
#include "dafif.h"

#include "cglobalvar.h"

#include <QCoreApplication>
#include <QDebug>

#include <cmath>
#include <limits>

namespace Dafif {

namespace {

// Columns each conversion reads: one more than the highest column number.
constexpr int navColumns = 25;      // up to the altitude, column 24
// The type sits in column 1, so two fields are enough to drop an unwanted type before the full
// width is demanded.
constexpr int navTypeColumns = 2;   // enough to apply the type filter
constexpr int wptColumns = 19;      // up to the navaid key, column 18
constexpr int wptFilterColumns = 4; // enough to apply the "Y" filter
constexpr int ilsColumns = 19;      // up to the ILS identity, column 18
constexpr int comColumns = 4 + comFrequencyCount;
constexpr int keyLineColumns = 4; // columns 1 and 3

// Text of a number with a fixed count of decimals; -0 is written as 0.
QString fixed(double value, int decimals)
{
    // Adding +0.0 to -0.0 gives +0.0, which removes the sign before the text is made.
    return QString::number(value + 0.0, 'f', decimals);
}

bool isBlankLine(const QStringList &fields)
{
    // Splitting an empty text can give no field or one empty field, and both count as blank. Two
    // empty fields do not: such a line goes on to the column check.
    return fields.isEmpty() || (fields.size() == 1 && fields.first().isEmpty());
}

// A line that lacks columns: nothing is read from it; the frame reports it
// with its line number and the converter's name.
Result shortLine(int have, int need)
{
    Result r;
    r.status = Result::Short;
    // The "MainWindow" context decides where the translation is looked up; changing it loses the
    // translated text.
    r.text =
        QCoreApplication::translate("MainWindow", "%1 colonnes au lieu de %2").arg(have).arg(need);
    return r;
}

Result line(const QStringList &values)
{
    Result r;
    r.status = Result::Line;
    // Values are joined without quoting, so their place in the list alone fixes their column.
    r.text = values.join(QLatin1Char(';'));
    return r;
}

// Latitude in arcseconds, 2 decimals.
QString arcseconds(double degrees)
{
    // One degree is 3600 arcseconds: 48.5 becomes "174600.00".
    return fixed(degrees * 3600.0, 2);
}

// "U" (unknown) or an integer.
QString altitudeText(const QString &field)
{
    if (field == QLatin1String("U"))
        return QStringLiteral("0");
    return QString::number(readInteger(field));
}

// "U" (unknown) or a frequency.
QString frequencyOrUnknown(const QString &field)
{
    // Without this case "U" would lose its only character in frequencyText and come out as "0.000"
    // instead of "0.0".
    if (field == QLatin1String("U"))
        return QStringLiteral("0.0");
    return frequencyText(field);
}

// Types 3 and 9 do not get here from convertNav, which drops them first.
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
    // The whole code must match, case included: "MH" is found as one key, not through its "H". The
    // map is built once, on the first call.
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
    // Unlike the other tables, an unknown code does not give "0" but "1", the same value as "I".
    return map.value(code, QStringLiteral("1"));
}

// Not interchangeable with navUsage: "T" gives 4 and "R" gives 5 here, while navUsage gives them 5
// and 4.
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
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    // toInt refuses a decimal point, so "125.9" comes through here and is cut toward zero to 125.
    const double number = readNumber(text);
    // Converting a double outside the int range is undefined behaviour. The bounds are one beyond
    // the limits because the cast drops the fraction: 2147483647.5 still fits, 2147483648 gives 0.
    if (number <= double(std::numeric_limits<int>::min()) - 1.0 ||
        number >= double(std::numeric_limits<int>::max()) + 1.0)
        return 0;
    return int(number);
}

double normalizedLongitude(double lonDeg)
{
    // fmod of an infinity is NaN, which would pass both range tests below unnoticed.
    if (!std::isfinite(lonDeg))
        return 0.0;
    // fmod keeps the sign of its input: -73.5 stays -73.5, then becomes 286.5. For -360 it leaves
    // -0.0, which the final + 0.0 turns into plain 0.
    double lon = std::fmod(lonDeg, 360.0);
    if (lon < 0.0)
        lon += 360.0;
    // A tiny negative remainder plus 360 can round up to 360 itself.
    if (lon >= 360.0)
        lon -= 360.0;
    return lon + 0.0;
}

// Packs a position into one integer. The circle is cut into 256 columns of 1.40625 degrees,
// counted eastward from 0: longitude -90 becomes 270, column 192, and the key 12582912 + row. The
// key splits back into column and row only while the row stays within 0 to 65535.
int tileKey(double latDeg, double lonDeg, const CGlobalVar &globalVar)
{
    int column = int(normalizedLongitude(lonDeg) / 360.0 * 256.0);
    if (column > 255)
        column = 255;
    // The row lookup is given arcseconds, not degrees.
    const int row = globalVar.GetVerticalTileNumber(latDeg * 3600.0);
    return column * 65536 + row;
}

QString frequencyText(const QString &field)
{
    // At most one trailing non-digit is dropped, then the number is divided by 1000: "114300M"
    // gives "114.300". An empty field gives "0.000".
    QString digits = field;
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
    // Filtered before the full width check, so a short line of these types is passed over rather
    // than reported. The state is not touched either, and the repeat count runs on as if the line
    // were absent.
    const int type = readInteger(fields.at(1));
    if (type == 3 || type == 9)
        return {};
    if (fields.size() < navColumns)
        return shortLine(fields.size(), navColumns);

    const double lat = readNumber(fields.at(18));
    const double lon = readNumber(fields.at(20));

    // Only consecutive equal keys are counted. Base keys A, A, B, A come out as A0, A1, B0, A0, so
    // reordering the lines or using a fresh state changes the keys.
    const QString baseKey = fields.at(2) + fields.at(1) + fields.at(0);
    if (baseKey == state.previousKey)
        ++state.repeat;
    else
        state.repeat = 0;
    state.previousKey = baseKey;
    qDebug() << "DAFIF NAV" << baseKey << state.repeat;

    // An empty field is written "0.0"; frequencyText would make it "0.000".
    const QString &freq = fields.at(8);
    return line({QString::number(tileKey(lat, lon, globalVar)),
                 baseKey + QString::number(state.repeat), fields.at(0), fields.at(5),
                 freq.isEmpty() ? QStringLiteral("0.0") : frequencyText(freq),
                 QStringLiteral("0.0"), QStringLiteral("0.0"), fields.at(2), fields.at(4),
                 navType(type), navClass(fields.at(11)), navUsage(fields.at(9)), arcseconds(lat),
                 arcseconds(normalizedLongitude(lon)), altitudeText(fields.at(24)),
                 QStringLiteral("0.0"), QStringLiteral("0.0")});
}

Result convertWpt(const QStringList &fields, const CGlobalVar &globalVar)
{
    if (isBlankLine(fields))
        return {};
    if (fields.size() < wptFilterColumns)
        return shortLine(fields.size(), wptColumns);
    // Column 3 is tested before the full width is required, so a short "Y" line is skipped without
    // a report.
    if (fields.at(3) == QLatin1String("Y"))
        return {};
    if (fields.size() < wptColumns)
        return shortLine(fields.size(), wptColumns);

    const double lat = readNumber(fields.at(14));
    const double lon = readNumber(fields.at(16));
    // The third value, fields 0 and 1 run together, carries no repeat counter, unlike the key of
    // convertNav.
    return line({QString::number(tileKey(lat, lon, globalVar)), fields.at(0),
                 fields.at(0) + fields.at(1), fields.at(5), fields.at(1), fields.at(2),
                 fields.at(3), wptType(fields.at(4)), wptUsage(fields.at(7)), arcseconds(lat),
                 arcseconds(normalizedLongitude(lon)), QStringLiteral("0"), QStringLiteral("0.0"),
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
    // Counters hold for one run of lines of the same airport. If an airport comes back after
    // another one, its numbering starts again at 1.
    if (airport != state.previousAirport) {
        state.previousAirport = airport;
        state.counters.clear();
    }
    // Each letter has its own count, and the increment comes first: letters D, L, D within one
    // airport are numbered D1, L1, D2.
    const int count = ++state.counters[letter];

    // Only one turn is added, with no folding as in normalizedLongitude, so the input is expected
    // between -180 and 180. For example -73.5 becomes 286.5, written "1031400.00".
    double lon = readNumber(fields.at(17));
    if (lon < 0.0)
        lon += 360.0;
    return line({QStringLiteral("ILS"), QStringLiteral("0"),
                 airport + letter + QString::number(count), airport, fields.at(1), fields.at(18),
                 fields.at(4), ilsType(letter), arcseconds(readNumber(fields.at(15))),
                 arcseconds(lon), altitudeText(fields.at(10)), frequencyOrUnknown(fields.at(5)),
                 fixed(readNumber(fields.at(7)), 2), QStringLiteral("0.0"), QStringLiteral("0.0")});
}

Result convertCom(const QStringList &fields)
{
    if (isBlankLine(fields))
        return {};
    if (fields.size() < comColumns)
        return shortLine(fields.size(), comColumns);

    QStringList values;
    // Six leading values, the frequencies, then two closing ones.
    values.reserve(8 + comFrequencyCount);
    values << QStringLiteral("COM") << QStringLiteral("0") << QStringLiteral("0") << fields.at(0)
           << fields.at(2) << fields.at(1);
    // The last index read is 3 + comFrequencyCount, which the width check above guarantees.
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
    // The key puts column 3 before column 1, with no separator between them.
    return line({QStringLiteral("NAV"), QStringLiteral("0"), fields.at(3) + fields.at(1)});
}

} // namespace Dafif
