/*
 * Turns pasted point lists and split Wend2 lines into lines of the export list. convertRawList
 * drives the first kind: it cuts the text into lines, passes each to rawNavaidLine or to
 * readRawPoint followed by rawWaypointLine, and collects either an output line or a numbered
 * message. wend2Line handles one line per call and leaves the loop to its caller. Signed
 * longitudes become eastern ones before they are written, and no result depends on an earlier
 * line.
 */
#include "converters.h"

#include "cglobalvar.h"
#include "editortables.h"
#include "exchangewriter.h"
#include "geo.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Converters {

namespace {

// The texts of the converters, translated in their own context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Converters)
};

// The writer of the waypoint lines the converters make.
const Exchange::Writer &waypointWriter()
{
    static const Exchange::Writer writer("WPT", "WPT", Exchange::Ending::Bare);
    return writer;
}

// Fixed notation with 2 decimals; a negative zero is written as 0.
QString fixed2(double value)
{
    return QString::number(value + 0.0, 'f', 2);
}

// The stored eastern longitude of a signed one: west x becomes 1296000 - x,
// also for a west of 0 (a full turn), as the lists have always been read.
double eastern(double signedLongitude)
{
    // signbit sees the sign of -0.0, which a test for < 0 would miss; that keeps a west of 0 apart
    // from an east of 0. A signed -11816 gives 1296000 - 11816 = 1284184.
    return Geo::longitudeFrom(std::fabs(signedLongitude), std::signbit(signedLongitude));
}

// A short quote of a line for messages: long lines are cut.
QString shortened(const QString &line)
{
    constexpr int limit = 80;
    if (line.size() <= limit)
        return line;
    return line.left(limit) + QChar(0x2026);
}

QString modelExample(CoordModel model)
{
    switch (model) {
    case CoordModel::Model1:
        return Texts::tr("modèle 1, par exemple « TULNI 50 33 27 N - 003 16 56 E »");
    case CoordModel::Model2:
        return Texts::tr("modèle 2, par exemple « UXB04 443630.1N - 0030944.7E »");
    case CoordModel::Model3:
        return Texts::tr("modèle 3, par exemple « NAME N 48 32 19 E 012 56 52 »");
    }
    return QString();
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
    // convertRawList takes 0 as the sign of a type that is no waypoint, so a new waypoint type
    // needs its own non-zero case above.
    return 0;
}

// Fills a local point and copies it out last, so a failure cannot leave a half-filled one. For
// "TULNI 50 33 27 N - 003 16 56 E" the latitude is 50*3600 + 33*60 + 27 = 182007 and the longitude
// 3*3600 + 16*60 + 56 = 11816.
bool readRawPoint(const QString &line, CoordModel model, RawPoint *point, QString *why)
{
    QString text = line;
    RawPoint p;
    if (model == CoordModel::Model1) {
        // The star is noted before it is removed and may stand anywhere in the line. In the other
        // models it stays in the text.
        p.terminal = text.contains(QLatin1Char('*'));
        text.remove(QLatin1Char('*'));
    }
    // Must follow the removal of the star: "* TULNI" would otherwise begin with a space and give
    // an empty name.
    text = text.trimmed();
    int nameEnd = 0;
    while (nameEnd < text.size() && !text.at(nameEnd).isSpace())
        ++nameEnd;
    p.name = text.left(nameEnd);
    if (p.name.isEmpty()) {
        *why = Texts::tr("nom manquant");
        return false;
    }
    const QString bad = Exchange::fieldProblem(p.name);
    if (!bad.isEmpty()) {
        *why = bad;
        return false;
    }
    const Geo::Position position = Geo::readPosition(text.mid(nameEnd));
    if (!position.ok) {
        *why = position.error;
        return false;
    }
    p.latitude = position.latitude;
    p.longitude = eastern(position.longitude);
    *point = p;
    return true;
}

// Expects a name and a country that have passed Exchange::fieldProblem, as convertRawList ensures,
// since a refusal by the writer would go unnoticed here. The name serves as identifier, as name
// and, with the country behind it, as key: TULNI and LF give TULNILF.
QString rawWaypointLine(const RawPoint &point, int usage, const QString &country,
                        const CGlobalVar &globalVar)
{
    const double lon = Geo::eastLongitude(point.longitude);
    const QStringList values = {
        QString::number(globalVar.GetTileKey(point.latitude, lon)), // tile
        point.name,                                                 // iden
        QStringLiteral("%1%2").arg(point.name, country),            // ukey
        point.name,                                                 // name
        country,                                                    // ctry
        QString(),                                                  // stat
        QStringLiteral("78"),                                       // wloc
        QStringLiteral("4"),                                        // wtyp
        QString::number(usage),                                     // wuse
        fixed2(point.latitude),                                     // wlat
        fixed2(lon),                                                // wlon
        QStringLiteral("0"),                                        // walt
        QStringLiteral("0"),                                        // wmag
        QStringLiteral("0"),                                        // wbrg
        QStringLiteral("0"),                                        // wdis
        QString(),                                                  // wnav
    };
    return waypointWriter().replaceLine(values);
}

// Joins the eight coordinate fields with spaces so that they are read as one position: 50, 33, 27,
// N, 003, 16, 56, E are written as 182007.00 and 11816.00.
ConverterFrame::LineResult rawNavaidLine(const QStringList &f, const QString &country)
{
    if (f.size() < rawNavaidFields) {
        return ConverterFrame::LineResult::rejected(
            Texts::tr("%1 champ(s) au lieu de %2 séparés par des tabulations")
                .arg(f.size())
                .arg(rawNavaidFields));
    }
    if (f[0].trimmed().isEmpty())
        return ConverterFrame::LineResult::rejected(Texts::tr("nom manquant"));
    // The coordinate fields must each hold one word; the reader then reads
    // them as one position.
    QStringList coordinates;
    // Without this test a misplaced value could pass: "50 33" in one field and nothing in the next
    // join to almost the same text as 50 and 33 in their own fields.
    for (int i = 1; i < rawNavaidFields; ++i) {
        const QString field = f[i].trimmed();
        if (field.isEmpty() ||
            std::any_of(field.cbegin(), field.cend(), [](QChar c) { return c.isSpace(); })) {
            return ConverterFrame::LineResult::rejected(
                Texts::tr("champ %1 « %2 » : un seul nombre ou une lettre d'hémisphère attendu")
                    .arg(i + 1)
                    .arg(f[i]));
        }
        coordinates << field;
    }
    const Geo::Position position = Geo::readPosition(coordinates.join(QLatin1Char(' ')));
    if (!position.ok)
        return ConverterFrame::LineResult::rejected(position.error);
    const QString zero = QStringLiteral("0");
    // The nine fields hold no frequency; a tenth one, when the list has it,
    // does. Without it the frequency is unknown, written 0 like the other
    // values the list does not give.
    const QString frequency = f.value(rawNavaidFields);
    // f.value() yields an empty string past the end of the list, so a missing tenth field and an
    // empty one both give 0. A value's place in the list decides its column.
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
        fixed2(position.latitude),           // nlat
        fixed2(eastern(position.longitude)), // nlon
        zero,
        zero,
        zero, // nalt, npow, nrgn
    };
    const QString bad = Exchange::fieldsProblem(out);
    if (!bad.isEmpty())
        return ConverterFrame::LineResult::rejected(bad);
    return ConverterFrame::LineResult::line(Exchange::joinFields(out));
}

QString rawLineError(int number, const QString &line, const QString &why, CoordModel model)
{
    // The last three texts go in with a single arg() call. Chained calls would also replace a "%3"
    // or "%4" that happens to stand in the pasted line.
    return Texts::tr("Ligne %1 non lue : « %2 »\n%3 ; attendu : %4.")
        .arg(number)
        .arg(shortened(line), why, modelExample(model));
}

RawImport convertRawList(const QString &text, RawDataType type, CoordModel model,
                         const QString &country, const CGlobalVar &globalVar)
{
    RawImport result;
    const int usage = usageCode(type);
    const bool navaids = type == RawDataType::Nav;
    // Navaids have usage 0 as well, so they are judged by the model alone; the usage test applies
    // to the other types.
    if (navaids ? model != CoordModel::Model2 : usage == 0)
        return result; // COM and ILS lists, and navaids in models 1 and 3, are not converted

    const QString badCountry = Exchange::fieldProblem(country);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int number = 0;
    for (QString line : lines) {
        ++number;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QString why;
        // Length comes first, so an overlong line is neither split nor parsed.
        if (line.size() > maxRawLineLength) {
            why = Texts::tr("ligne de %1 caractères, %2 au plus").arg(line.size()).arg(maxRawLineLength);
        } else if (!badCountry.isEmpty()) {
            why = Texts::tr("pays : %1").arg(badCountry);
        } else if (navaids) {
            const ConverterFrame::LineResult r =
                rawNavaidLine(line.split(QLatin1Char('\t')), country);
            if (r.status == ConverterFrame::LineResult::Line)
                result.lines.append(r.text);
            else
                why = r.text;
        } else {
            RawPoint point;
            // A star outranks the chosen type: with WptHigh, a marked line gets usage 4 and an
            // unmarked one gets 1.
            if (readRawPoint(line, model, &point, &why))
                result.lines.append(
                    rawWaypointLine(point, point.terminal ? 4 : usage, country, globalVar));
        }
        // A filled why is the only mark of failure here; a new branch that refuses a line must set
        // it, or the line is dropped silently.
        if (!why.isEmpty())
            result.errors.append(rawLineError(number, line, why, model));
    }
    return result;
}

ConverterFrame::LineResult wend2Line(const QStringList &input, const CGlobalVar &globalVar)
{
    // Splitting an empty line gives a list with one empty string, not an empty list.
    if (input.isEmpty() || (input.size() == 1 && input.first().isEmpty()))
        return ConverterFrame::LineResult::skipped();
    // Empty fields after the last one read (a line ending in ";") go; any
    // other field count means a layout this conversion does not know.
    QStringList f = input;
    // Stops at 15 fields, so an empty field 14 is kept. Of 17 fields, two empty ones at the end go
    // and the count is right; text in the last one keeps all 17 and the line is refused.
    while (f.size() > wend2Fields && f.last().trimmed().isEmpty())
        f.removeLast();
    if (f.size() != wend2Fields) {
        return ConverterFrame::LineResult::rejected(
            Texts::tr("Ligne Wend2 de %1 champ(s) ignorée, %2 attendus").arg(f.size()).arg(wend2Fields));
    }
    // Done before the coordinates are read, so "1234,5" is taken as 1234.5. Names and other texts
    // are changed too.
    for (QString &field : f)
        field.replace(QLatin1Char(','), QLatin1Char('.'));
    if (f[2].trimmed().isEmpty())
        return ConverterFrame::LineResult::rejected(Texts::tr("identifiant vide"));
    // These texts are written out as they stand, so the digits of the source survive; the numbers
    // read from them serve only for the range tests and the tile key.
    const QString latText = f[9].trimmed();
    const QString lonText = f[10].trimmed();
    double lat = 0.0;
    double lon = 0.0;
    // The range is tested only once the number has been read. It is in arcseconds, so 90 degrees
    // is 324000.
    if (!Geo::readDecimal(latText, &lat) || !Geo::inRange(Geo::Axis::Latitude, lat)) {
        return ConverterFrame::LineResult::rejected(
            Texts::tr("latitude « %1 » illisible ou au-delà de 90°").arg(f[9]));
    }
    // The last argument selects the range for eastern values, 0 to 1296000; a negative longitude
    // is refused.
    if (!Geo::readDecimal(lonText, &lon) || !Geo::inRange(Geo::Axis::Longitude, lon, true)) {
        return ConverterFrame::LineResult::rejected(
            Texts::tr("longitude « %1 » illisible ou hors de 0 à 1296000").arg(f[10]));
    }

    const int tile = globalVar.GetTileKey(lat, lon);
    const QStringList values = {
        QString::number(tile),                  // tile
        f[2],                                   // iden
        QStringLiteral("%1%2").arg(f[2], f[4]), // ukey
        f[3],                                   // name
        f[4],                                   // ctry
        f[5],                                   // stat
        QStringLiteral("78"),                   // wloc
        QStringLiteral("10"),                   // wtyp
        QStringLiteral("6"),                    // wuse
        latText,                                // wlat
        lonText,                                // wlon
        QString(),                              // walt
        f[11],                                  // wmag
        f[12],                                  // wbrg
        f[13],                                  // wdis
        f[14],                                  // wnav
    };
    QString bad;
    // replaceLine answers with an empty line when a value cannot be written, and puts the reason
    // in bad.
    const QString line = waypointWriter().replaceLine(values, &bad);
    if (line.isEmpty())
        return ConverterFrame::LineResult::rejected(bad);
    return ConverterFrame::LineResult::line(line);
}

} // namespace Converters
