#include "converters.h"

#include "cdialoglatlon.h"
#include "cglobalvar.h"
#include "dafif.h"

#include <QCoreApplication>

namespace Converters {

namespace {

const QLatin1Char space(' ');

// Text that is not a finite number reads as 0.
double number(const QString &text)
{
    return Dafif::readNumber(text);
}

// Fixed notation with 2 decimals; a negative zero is written as 0.
QString fixed2(double value)
{
    return QString::number(value + 0.0, 'f', 2);
}

// General notation with 6 significant digits: 163812.34 -> 163812,
// 1285200 -> 1.2852e+06.
QString general(double value)
{
    return QStringLiteral("%1").arg(value + 0.0);
}

// Characters outside Latin-1 become "?", the others stay as they are.
QString latin1Only(const QString &line)
{
    return QString::fromLatin1(line.toLatin1());
}

// Degrees, minutes and seconds of a coordinate, each read as a number.
double degrees(const QString &d, const QString &m, const QString &s)
{
    return number(d) + number(m) / 60.0 + number(s) / 3600.0;
}

// Longitude in arcseconds from its eastern magnitude and hemisphere letter.
double longitudeArcsec(double magnitudeDegrees, const QString &hemisphere)
{
    const double arcsec = magnitudeDegrees * 3600.0;
    return hemisphere == QLatin1String("W") ? LatLon::fullTurn - arcsec : arcsec;
}

double latitudeArcsec(double magnitudeDegrees, const QString &hemisphere)
{
    const double d = hemisphere == QLatin1String("S") ? -magnitudeDegrees : magnitudeDegrees;
    return d * 3600.0;
}

// A packed coordinate "443630.1N" (degreeDigits 2) or "0030944.7E" (3):
// degrees, two digits of minutes, the seconds, the hemisphere letter last.
// Arcseconds of its magnitude; the letter goes to hemisphere.
double packedDegrees(const QString &token, int degreeDigits, QString *hemisphere)
{
    *hemisphere = token.right(1);
    const QString deg = token.left(degreeDigits);
    const QString min = token.mid(degreeDigits, 2);
    const int secStart = degreeDigits + 2;
    const QString sec = token.mid(secStart, qMax(0, token.size() - 1 - secStart));
    return degrees(deg, min, sec);
}

} // namespace

int usageCode(RawDataType type)
{
    switch (type) {
    case RawDataType::WptHigh:
        return 1;
    case RawDataType::WptLow:
        return 2;
    case RawDataType::WptBoth:
        return 3;
    case RawDataType::WptTerminal:
        return 4;
    case RawDataType::Com:
    case RawDataType::Ils:
    case RawDataType::Nav:
        break;
    }
    return 0;
}

QString cleanRawLine(const QString &line, CoordModel model)
{
    QString text = latin1Only(line);
    if (model != CoordModel::Model1)
        return text;
    for (const QChar c : {QChar('?'), QChar(0xB0), QChar('\''), QChar('"'), QChar('-')})
        text.replace(c, space);
    text.remove(QLatin1Char('*'));
    return text.simplified();
}

bool readRawPoint(const QString &line, CoordModel model, RawPoint *point)
{
    const QString cleaned = cleanRawLine(line, model);
    RawPoint p;
    switch (model) {
    case CoordModel::Model1: {
        const QStringList t = cleaned.split(space, Qt::SkipEmptyParts);
        if (t.size() < 9)
            return false;
        p.name = t[0];
        p.latitude = latitudeArcsec(degrees(t[1], t[2], t[3]), t[4]);
        p.longitude = longitudeArcsec(degrees(t[5], t[6], t[7]), t[8]);
        // The mark survives the clean-up only in the original line.
        p.terminal = line.contains(QLatin1Char('*'));
        break;
    }
    case CoordModel::Model2: {
        const QStringList t = cleaned.split(space);
        // "NAME 443630.1N - 0030944.7E": the dash of the written form is
        // passed over.
        const int lonIndex = (t.size() > 2 && t[2] == QLatin1String("-")) ? 3 : 2;
        if (t.size() <= lonIndex)
            return false;
        p.name = t[0];
        QString ns, ew;
        p.latitude = latitudeArcsec(packedDegrees(t[1], 2, &ns), ns);
        p.longitude = longitudeArcsec(packedDegrees(t[lonIndex], 3, &ew), ew);
        break;
    }
    case CoordModel::Model3: {
        const QStringList t = cleaned.split(space);
        if (t.size() < 9)
            return false;
        p.name = t[0];
        p.latitude = latitudeArcsec(degrees(t[2], t[3], t[4]), t[1]);
        p.longitude = longitudeArcsec(degrees(t[6], t[7], t[8]), t[5]);
        break;
    }
    }
    *point = p;
    return true;
}

QString rawWaypointLine(const RawPoint &point, int usage, const QString &country,
                        const CGlobalVar &globalVar)
{
    const double lon = LatLon::eastLongitude(point.longitude);
    const QStringList fields = {
        QStringLiteral("WPT;WPT;+;%1").arg(globalVar.GetTileKey(point.latitude, lon)),
        point.name,                                      // iden
        QStringLiteral("%1%2").arg(point.name, country), // ukey
        point.name,                                      // name
        country,                                         // ctry
        QString(),                                       // stat
        QStringLiteral("78"),                            // wloc
        QStringLiteral("4"),                             // wtyp
        QString::number(usage),                          // wuse
        fixed2(point.latitude),                          // wlat
        fixed2(lon),                                     // wlon
        QStringLiteral("0"),                             // walt
        QStringLiteral("0"),                             // wmag
        QStringLiteral("0"),                             // wbrg
        QStringLiteral("0"),                             // wdis
        QString(),                                       // wnav
    };
    return fields.join(QLatin1Char(';'));
}

ConverterFrame::LineResult rawNavaidLine(const QStringList &f, const QString &country)
{
    if (f.size() < rawNavaidFields) {
        return ConverterFrame::LineResult::tooShort(
            QCoreApplication::translate("MainWindow",
                                        "Ligne NAV de %1 champ(s) ignorée, %2 champs séparés par "
                                        "des tabulations attendus : %3")
                .arg(f.size())
                .arg(rawNavaidFields)
                .arg(f.join(QLatin1Char('\t'))));
    }
    double lat = number(f[1]) * 3600.0 + number(f[2]) * 60.0 + number(f[3]);
    if (f[4] == QLatin1String("S"))
        lat = -lat;
    double lon = number(f[5]) * 3600.0 + number(f[6]) * 60.0 + number(f[7]);
    if (f[8] == QLatin1String("W"))
        lon = LatLon::fullTurn - lon;
    const QString zero = QStringLiteral("0");
    // The nine fields hold no frequency; a tenth one, when the list has it,
    // does. Without it the frequency is unknown, written 0 like the other
    // values the list does not give.
    const QString frequency = f.value(rawNavaidFields);
    const QStringList out = {
        zero,                                      // tile
        QStringLiteral("%1%2").arg(f[0], country), // ukey
        f[0],                                      // iden
        f[0],                                      // name
        frequency.isEmpty() ? zero : frequency,    // nfrq
        zero,
        zero,    // nmdv, nsvr
        country, // ctry
        zero,
        zero,
        zero,
        zero,         // stat, ntyp, ncls, nuse
        general(lat), // nlat
        general(lon), // nlon
        zero,
        zero,
        zero, // nalt, npow, nrgn
    };
    return ConverterFrame::LineResult::line(out.join(QLatin1Char(';')));
}

QString rawLineError(const QString &cleaned)
{
    return QStringLiteral("MainWindow::on_btnImportRawData_clicked error in line %1.\n Format must "
                          "be like \"TULNI 50 33 27 N - 003 16 56 E\" with space and without "
                          "any signs.")
        .arg(cleaned);
}

RawImport convertRawList(const QString &text, RawDataType type, CoordModel model,
                         const QString &country, const CGlobalVar &globalVar)
{
    RawImport result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (type == RawDataType::Nav) {
        if (model != CoordModel::Model2)
            return result;
        for (const QString &line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            const ConverterFrame::LineResult r =
                rawNavaidLine(line.split(QLatin1Char('\t')), country);
            if (r.status == ConverterFrame::LineResult::Line)
                result.lines.append(r.text);
            else
                result.errors.append(r.text);
        }
        return result;
    }
    const int usage = usageCode(type);
    if (usage == 0)
        return result; // COM and ILS lists are not converted
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        RawPoint point;
        if (!readRawPoint(line, model, &point)) {
            result.errors.append(rawLineError(cleanRawLine(line, model)));
            continue;
        }
        result.lines.append(rawWaypointLine(point, point.terminal ? 4 : usage, country, globalVar));
    }
    return result;
}

ConverterFrame::LineResult wend2Line(const QStringList &input, const CGlobalVar &globalVar)
{
    if (input.isEmpty() || (input.size() == 1 && input.first().isEmpty()))
        return ConverterFrame::LineResult::skipped();
    if (input.size() < wend2Fields) {
        return ConverterFrame::LineResult::tooShort(
            QCoreApplication::translate("MainWindow",
                                        "Ligne Wend2 de %1 champ(s) ignorée, %2 attendus")
                .arg(input.size())
                .arg(wend2Fields));
    }
    QStringList f = input;
    for (QString &field : f)
        field.replace(QLatin1Char(','), QLatin1Char('.'));

    const int tile = globalVar.GetTileKey(number(f[9]), number(f[10]));
    QStringList out;
    out.reserve(f.size() + 5);
    out << QStringLiteral("WPT") << QStringLiteral("WPT") << QStringLiteral("+")
        << QString::number(tile) << f[2]          // iden
        << QStringLiteral("%1%2").arg(f[2], f[4]) // ukey
        << f[3]                                   // name
        << f[4]                                   // ctry
        << f[5]                                   // stat
        << QStringLiteral("78")                   // wloc
        << QStringLiteral("10")                   // wtyp
        << QStringLiteral("6")                    // wuse
        << f[9]                                   // wlat
        << f[10]                                  // wlon
        << QString()                              // walt
        << f[11] << f[12] << f[13] << f[14];      // wmag, wbrg, wdis, wnav
    for (int i = wend2Fields; i < f.size(); ++i)
        out << f[i];
    return ConverterFrame::LineResult::line(out.join(QLatin1Char(';')));
}

} // namespace Converters
