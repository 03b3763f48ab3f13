// Hostile text through every converter and the coordinate dialog: blanks,
// letter case, huge and non-finite numbers, ";", CR, NUL, long lines. No
// output line may have the wrong field count for its table (the schema
// catalogue knows them), a coordinate out of range, or a control character.
// The run is seeded; TARSEL_FUZZ_SEED picks another seed, the failing input
// is printed.

#include "cdialoglatlon.h"
#include "cglobalvar.h"
#include "converters.h"
#include "dafif.h"
#include "tarselschema.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace Converters;

// Feeds seeded random text to the raw list, DAFIF and Wend2 converters and to the coordinate
// dialog, then checks that whatever is accepted is still well formed. token() supplies the pieces,
// hostileLine() and hostileFields() build inputs from them, and lineIsSound() judges the converted
// lines; the dialog is judged by its lat and lon. The tests draw from one shared generator, so an
// input depends on the seed and on the draws made before it, and running one function alone can
// give it other inputs. initTestCase() has to run first: it prepares gv and seeds the generator.
class TestConverterFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rawLists();
    void dafifLines();
    void wend2Lines();
    void dialogFields();

private:
    QString token();
    QString hostileLine(QChar separator);
    QStringList hostileFields(int usualCount);
    // Checks one output line: `count` fields, the latitude at latPos and
    // the eastern longitude at lonPos within range, no control character.
    static bool lineIsSound(const QString &line, int count, int latPos, int lonPos, QString *why);

    CGlobalVar gv;
    QRandomGenerator rng;
};

void TestConverterFuzz::initTestCase()
{
    gv.initLatitudeBands();
    gv.initLatitudeHalfBands();
    // The fixed default makes ordinary runs repeat themselves. A variable that is set but does not
    // hold an integer reads as 0, so the run then uses seed 0.
    const quint32 seed = qEnvironmentVariableIsSet("TARSEL_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TARSEL_FUZZ_SEED"))
                             : 20261215u;
    qInfo("seed %u", seed);
    rng.seed(seed);
}

QString TestConverterFuzz::token()
{
    // The NUL entry is built from a QChar because a "\0" literal would end at once and give an
    // empty string.
    static const QStringList pool = {
        "N", "S", "E", "W", "n", "s", "e", "w", "X", "Y", "0", "00", "7", "59", "60", "59.999",
        "89.5", "90", "90.0001", "180", "180.5", "360", "-5", "-0", "+3", "1e308", "1e999",
        "-1e308", "inf", "-inf", "nan", "1,5", "3e9", "99999999999999999999", "443630.1",
        "0030944.7", "443630.1N", "0030944.7W", "1.2.3", ".", "°", "º", "’", "'", "”", "\"", "′",
        "″", "-", "*", ";", ",", "\r", QString(QChar(0)), "\t", "  ", " ", "TULNI", "A;B", "é",
        "…", "324001", "1296000", "1296000.5", "648001", "155410", "-324000", "163800,5"};
    // Two draws in a hundred give a run of 900 to 1299 digits or letters, which falls on both
    // sides of the 1000-character limit for a raw line; the rest come from the pool.
    const quint32 pick = rng.bounded(100u);
    if (pick == 0)
        return QString(int(rng.bounded(900, 1300)), QLatin1Char('9'));
    if (pick == 1)
        return QString(int(rng.bounded(900, 1300)), QLatin1Char('A'));
    return pool.at(int(rng.bounded(quint32(pool.size()))));
}

// Tokens run together or apart; now and then a good line with one token
// changed, so that most of the reading is exercised.
QString TestConverterFuzz::hostileLine(QChar separator)
{
    static const QStringList good = {
        "TULNI 50 33 27 N - 003 16 56 E", "X 443630.1N - 0030944.7W", "NAME n 48 32 19 w 012 56 52",
        QString::fromUtf8("P 48º59’58.1”N002º37’25.7”E"), "CGN\t49\t0\t0\tN\t2\t30\t0\tE\t115.4"};
    if (rng.bounded(3u) == 0) {
        QStringList parts = good.at(int(rng.bounded(quint32(good.size())))).split(separator);
        // A template that lacks the separator splits into one part, so the token replaces the
        // whole line: this happens to the tabbed CGN line when the separator is a blank.
        parts[int(rng.bounded(quint32(parts.size())))] = token();
        return parts.join(separator);
    }
    QString line;
    const int n = int(rng.bounded(15u));
    for (int i = 0; i < n; ++i) {
        // One time in three the separator is left out and tokens fuse, "59" and "N" becoming
        // "59N". With n at 0 the line stays empty.
        if (i > 0 && rng.bounded(3u) != 0)
            line += separator;
        line += token();
    }
    return line;
}

QStringList TestConverterFuzz::hostileFields(int usualCount)
{
    // Half the lists have the right length, so they get past a count check and reach the field
    // reading; the others have 0 to 30 fields.
    const int count = rng.bounded(2u) == 0 ? usualCount : int(rng.bounded(31u));
    QStringList fields;
    for (int i = 0; i < count; ++i) {
        switch (rng.bounded(4u)) {
        case 0:
            // The sum of the two draws lies between -200 and 200, so it covers valid degrees as
            // well as values beyond 90 and 180.
            fields << QString::number(rng.bounded(-200.0) + rng.bounded(200.0), 'f', 4);
            break;
        case 1:
            // Five identifiers make repeats frequent, which matters for the converters that are
            // handed a state object kept from one run to the next.
            fields << QStringLiteral("ID%1").arg(rng.bounded(5u));
            break;
        default:
            fields << token();
        }
    }
    return fields;
}

// The order of the checks matters: the coordinates are read by position only once the field count
// is known to be right. *why is written just before each false return and left alone on success. A
// negative latPos means that the line has no coordinates to check.
bool TestConverterFuzz::lineIsSound(const QString &line, int count, int latPos, int lonPos,
                                    QString *why)
{
    for (const QChar c : line) {
        if (c.category() == QChar::Other_Control) {
            *why = QStringLiteral("control character");
            return false;
        }
    }
    QStringList f = line.split(QLatin1Char(';'));
    // An exchange line ends with ";" when its last value ends with a blank,
    // so that the reader's trimming of the line leaves the blank in place.
    if (f.size() == count + 1 && f.last().isEmpty() && f.at(count - 1).endsWith(QLatin1Char(' ')))
        f.removeLast();
    // With a count of 3, "a;b;c ;" has lost its empty fourth field by now and passes, while
    // "a;b;c;" still has four and fails.
    if (f.size() != count) {
        *why = QStringLiteral("%1 fields instead of %2").arg(f.size()).arg(count);
        return false;
    }
    if (latPos < 0)
        return true;
    bool latOk = false;
    bool lonOk = false;
    const double lat = f.at(latPos).toDouble(&latOk);
    const double lon = f.at(lonPos).toDouble(&lonOk);
    if (!latOk || !std::isfinite(lat) || std::fabs(lat) > 324000.0) {
        *why = QStringLiteral("latitude %1").arg(f.at(latPos));
        return false;
    }
    // Longitude is counted eastwards from 0 and is never negative; the full turn, 360 * 3600 =
    // 1296000, is still allowed.
    if (!lonOk || !std::isfinite(lon) || lon < 0.0 || lon > 1296000.0) {
        *why = QStringLiteral("longitude %1").arg(f.at(lonPos));
        return false;
    }
    return true;
}

void TestConverterFuzz::rawLists()
{
    using namespace TarselSchema;
    const int wptCount = 3 + waypointList.count; // "WPT;WPT;+" in front
    const QStringList countries = {"FR", "", "F;R", QString(QChar(0)), "de"};
    for (int run = 0; run < 1500; ++run) {
        const bool navaids = rng.bounded(3u) == 0;
        const QChar separator = navaids ? QLatin1Char('\t') : QLatin1Char(' ');
        QStringList lines;
        const int n = int(rng.bounded(1u, 5u));
        for (int i = 0; i < n; ++i)
            lines << hostileLine(separator);
        const QString text = lines.join(rng.bounded(2u) ? "\n" : "\r\n");
        // The model is drawn for navaids too, although models 1 and 3 then give neither lines nor
        // errors; the count at the end of the loop leaves those runs out.
        const CoordModel model = CoordModel(rng.bounded(3u));
        const QString country = countries.at(int(rng.bounded(quint32(countries.size()))));

        const RawImport r = convertRawList(text, navaids ? RawDataType::Nav : RawDataType::WptLow,
                                           model, country, gv);
        for (const QString &line : r.lines) {
            QString why;
            // Both kinds have the latitude at 12, for different reasons: a waypoint has it at 9 in
            // its table, moved by the three leading fields, whereas the navaid line has no such
            // prefix.
            const bool sound = navaids ? lineIsSound(line, navaidList.count, 12, 13, &why)
                                       : lineIsSound(line, wptCount, 12, 13, &why);
            QVERIFY2(sound, qPrintable(QStringLiteral("%1 in %2 from %3")
                                           .arg(why, line.left(200), text.left(200).toHtmlEscaped())));
        }
        // Every line that is not blank is either converted or reported.
        int nonBlank = 0;
        // No token or template holds a line feed, so each built line stays one line of the text
        // and the two counts can be compared.
        for (const QString &line : lines)
            nonBlank += line.trimmed().isEmpty() ? 0 : 1;
        if (!navaids || model == CoordModel::Model2)
            QCOMPARE(r.lines.size() + r.errors.size(), nonBlank);
    }
}

void TestConverterFuzz::dafifLines()
{
    using namespace TarselSchema;
    // Both states live outside the loop, so a line is converted after whatever earlier lines left
    // in them, as in a real file.
    Dafif::NavState nav;
    Dafif::IlsState ils;
    for (int run = 0; run < 3000; ++run) {
        QString why;
        QStringList fields;
        Dafif::Result r;
        int count = 0, latPos = -1, lonPos = -1;
        switch (rng.bounded(5u)) {
        case 0:
            fields = hostileFields(25);
            r = Dafif::convertNav(fields, nav, gv);
            count = navaidList.count, latPos = 12, lonPos = 13;
            break;
        case 1:
            fields = hostileFields(19);
            r = Dafif::convertWpt(fields, gv);
            count = waypointList.count, latPos = 9, lonPos = 10;
            break;
        case 2:
            fields = hostileFields(19);
            r = Dafif::convertIls(fields, ils);
            count = 1 + ilsList.count, latPos = 8, lonPos = 9;
            break;
        case 3:
            fields = hostileFields(9);
            r = Dafif::convertCom(fields);
            count = 1 + comList.count;
            break;
        default:
            fields = hostileFields(4);
            r = Dafif::convertKeyLine(fields);
            count = 3; // "NAV", "0", the key
        }
        // Refusing a hostile line is a good outcome; only lines that were produced are checked.
        if (r.status != Dafif::Result::Line)
            continue;
        QVERIFY2(lineIsSound(r.text, count, latPos, lonPos, &why),
                 qPrintable(QStringLiteral("%1 in %2 from %3")
                                .arg(why, r.text.left(200), fields.join('|').left(200))));
    }
}

void TestConverterFuzz::wend2Lines()
{
    const int count = 3 + TarselSchema::waypointList.count;
    for (int run = 0; run < 2000; ++run) {
        const QStringList fields = hostileFields(wend2Fields);
        const ConverterFrame::LineResult r = wend2Line(fields, gv);
        if (r.status != ConverterFrame::LineResult::Line)
            continue;
        QString why;
        QVERIFY2(lineIsSound(r.text, count, 12, 13, &why),
                 qPrintable(QStringLiteral("%1 in %2 from %3")
                                .arg(why, r.text.left(200), fields.join('|').left(200))));
    }
}

void TestConverterFuzz::dialogFields()
{
    CDialogLatLon d;
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Starts from a valid position, 48°26'25.23" N 2°21'2.5" E, so that one changed field can be
    // tried beside three good ones.
    d.setLatLon(174385.23, 8462.5);
    const QPushButton *ok = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    const char *names[] = {"edLat", "edLat_2", "edLon", "edLon_2"};
    for (int run = 0; run < 400; ++run) {
        auto *field = d.findChild<QLineEdit *>(QLatin1String(names[rng.bounded(4u)]));
        QString text = token();
        if (rng.bounded(2u))
            text += token();
        field->setFocus();
        field->selectAll();
        // insert() replaces the selection and goes through the field's validation, which setText()
        // would bypass.
        field->insert(text);
        // Coordinates count only while OK can be pressed. Fields are not reset between runs, so a
        // failure may also come from text entered earlier than the one printed.
        if (!ok->isEnabled())
            continue;
        QVERIFY2(std::isfinite(d.lat) && std::fabs(d.lat) <= 324000.0,
                 qPrintable(QStringLiteral("lat %1 from %2").arg(d.lat).arg(text)));
        QVERIFY2(std::isfinite(d.lon) && d.lon >= 0.0 && d.lon <= 1296000.0,
                 qPrintable(QStringLiteral("lon %1 from %2").arg(d.lon).arg(text)));
    }
}

// The dialog needs the QApplication that this macro creates; the moc file is included because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestConverterFuzz)
#include "tst_converterfuzz.moc"
