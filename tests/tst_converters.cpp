// The raw point list import, the Wend2 waypoint file conversion and the
// converter frame: per-line conversions on their own, then the two slots on
// a window opened on a demo installation.

#include "ceditglobalvar.h"
#include "cglobalvar.h"
#include "converterframe.h"
#include "converters.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringListModel>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace Converters;
using ConverterFrame::LineResult;

// Checks raw list and Wend2 conversions against exact output lines or parts of the refusal
// message, then the frame that applies a per-line function to a whole file, then the window slots
// that do these imports. In the table-driven tests a _data() function fills the rows that the
// function of the same name fetches. The slot tests share one window, so each sets the export list
// before it starts, finds widgets by object name and queues the answers to modal dialogs before
// calling the slot. initTestCase() prepares gv before the first tile key is computed.
Q_DECLARE_METATYPE(Converters::CoordModel)
Q_DECLARE_METATYPE(Converters::RawDataType)

namespace {

// The waypoint replace line the raw import writes for one point.
QString rawWpt(int tile, const QString &name, const QString &country, int usage, const QString &lat,
               const QString &lon)
{
    // Each arg() call fills the lowest-numbered places still open, so the calls must stay in this
    // order. The key is name and country run together, TULNI and FR giving TULNIFR. Coordinates
    // are passed as text so that the number of decimals is compared too.
    return QStringLiteral("WPT;WPT;+;%1;%2;%2%3;%2;%3;;78;4;%4;%5;%6;0;0;0;0;")
        .arg(tile)
        .arg(name, country)
        .arg(usage)
        .arg(lat, lon);
}

// A Wend2 line of `count` fields: fields 2..14 filled with a waypoint.
QStringList wendLine(int count = 15)
{
    // Positions matter to the tests that change one field: the identifier is at 2, the latitude at
    // 9, the longitude at 10, the last two in seconds of arc.
    QStringList f = {"1", "x",      "ABBEY", "ABBEY POINT", "GB", "EN", "a",  "b",
                     "c", "155410", "7771",  "0.5",         "12", "3",  "LON"};
    // Padding is named by its index, so wendLine(16) ends with "extra15"; a count below 15 cuts
    // the line instead.
    while (f.size() < count)
        f << QStringLiteral("extra%1").arg(f.size());
    return f.mid(0, count);
}

} // namespace

class TestConverters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void rawWaypoint_data();
    void rawWaypoint();
    void usageCodes();
    void rawListRun();
    void rawNavaid_data();
    void rawNavaid();
    void rawNavaidNeedsModel2();

    void wend2_data();
    void wend2();

    void frameLines();
    void frameFile_data();
    void frameFile();

    void rawImportSlot();
    void rawImportSlotNavAndCom();
    void rawImportCountry();
    void wendSlot();
    void wendSlotQuestionAndCancel();

    void cleanupTestCase();

private:
    MainWindow *window() { return sharedWindow(m_fixture); }
    // Finds a widget of the shared window by object name and type; a widget of another type counts
    // as missing. It stops the run with the name, since QVERIFY returns without a value and cannot
    // be used in a function that returns a pointer.
    template <typename T> T *child(const char *name)
    {
        T *w = window()->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing widget %s", name);
        return w;
    }
    QString writeFile(const QByteArray &content);
    // Reads the model afresh on each call, so a list that must survive a slot has to be copied
    // first, as rawImportSlotNavAndCom() does.
    QStringList exportLines() { return window()->exportModel->stringList(); }

    // Handed to the converters by the tests that call them directly; the slot tests look at
    // window()->globalVar instead.
    CGlobalVar gv;
    // The directory and the files written in it are deleted together with the test object.
    QTemporaryDir m_files;
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestConverters::initTestCase()
{
    gv.initLatitudeBands();
    gv.initLatitudeHalfBands();
}

// ---- Raw point list ---------------------------------------------------------

void TestConverters::rawWaypoint_data()
{
    // A column of this type needs the Q_DECLARE_METATYPE above, which lets the value be stored in
    // the row and fetched again.
    QTest::addColumn<CoordModel>("model");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected"); // the line written, or part of the reason it is not

    const auto m1 = CoordModel::Model1;
    const auto m2 = CoordModel::Model2;
    const auto m3 = CoordModel::Model3;
    // Spelled out in full instead of built with rawWpt(), so that the layout is pinned once
    // independently of the helper. 50°33'27" is 180000 + 1980 + 27 = 182007 and 3°16'56" is 10800
    // + 960 + 56 = 11816.
    const QString tulni =
        "WPT;WPT;+;131241;TULNI;TULNIFR;TULNI;FR;;78;4;1;182007.00;11816.00;0;0;0;0;";
    // South changes the sign of the latitude, but west is counted on eastwards: 1296000 - 11816 =
    // 1284184.
    const QString tulniSW = rawWpt(16580694, "TULNI", "FR", 1, "-182007.00", "1284184.00");
    // The tile comes from gv itself, so rows made with point() check the coordinates and text but
    // not the tile number; the rows that call rawWpt() directly pin that number.
    auto point = [this](const QString &name, double lat, double lon) {
        return rawWpt(gv.GetTileKey(lat, lon), name, "FR", 1, QString::number(lat, 'f', 2),
                      QString::number(lon, 'f', 2));
    };

    QTest::newRow("m1 with dash") << m1 << "TULNI 50 33 27 N - 003 16 56 E" << tulni;
    QTest::newRow("m1 without dash") << m1 << "TULNI 50 33 27 N 003 16 56 E" << tulni;
    QTest::newRow("m1 extra blanks") << m1 << "  TULNI\t50  33 27 N -003 16 56 E  " << tulni;
    QTest::newRow("m1 CR at the end") << m1 << "TULNI 50 33 27 N - 003 16 56 E\r" << tulni;
    QTest::newRow("m1 south west") << m1 << "TULNI 50 33 27 S - 003 16 56 W" << tulniSW;
    QTest::newRow("m1 lower-case letters") << m1 << "TULNI 50 33 27 s - 003 16 56 w" << tulniSW;
    QTest::newRow("m1 hemisphere in front") << m1 << "TULNI N 50 33 27 E 003 16 56" << tulni;
    // Typographic quotes serve as minute and second marks here. 49°26'10.9" is 176400 + 1560 +
    // 10.9 = 177970.9, written with two decimals as 177970.90.
    QTest::newRow("m1 degree marks")
        << m1 << QString::fromUtf8("POINT 49° 26’ 10.9” N - 002° 09’ 11.5” E")
        << rawWpt(65704, "POINT", "FR", 1, "177970.90", "7751.50");
    QTest::newRow("m1 ascii marks") << m1 << "POINT 49°26'10.9\" N - 002°09'11.5\" E"
                                    << rawWpt(65704, "POINT", "FR", 1, "177970.90", "7751.50");
    // The degree mark here is the ordinal sign º, not °, and no blank separates the latitude's N
    // from the longitude. 48°59'58.1" is 172800 + 3540 + 58.1 = 176398.1.
    QTest::newRow("m1 example of its button, packed")
        << m1 << QString::fromUtf8("TULNI 48º59’58.1”N002º37’25.7”E")
        << point("TULNI", 176398.1, 9445.7);
    QTest::newRow("m1 prime marks") << m1 << QString::fromUtf8("P 48°59′58.1″N 002°37′25.7″E")
                                    << point("P", 176398.1, 9445.7);
    // With seconds left out, the minutes are the last number and may have decimals: 172800 + 30.5
    // * 60 = 174630.
    QTest::newRow("m1 degrees and minutes only")
        << m1 << "P 48 30.5 N 2 15 E" << point("P", 174630.0, 8100.0);
    // The star wins over the list's type: usage is 4 although rawWaypoint() converts with WptHigh,
    // whose own code is 1. It does not stay in the name.
    QTest::newRow("m1 terminal mark") << m1 << "TULNI* 50 33 27 N - 003 16 56 E"
                                      << rawWpt(131241, "TULNI", "FR", 4, "182007.00", "11816.00");
    // Negating 0.0 gives a negative zero, which can print as "-0.00"; the output must carry no
    // sign.
    QTest::newRow("m1 south zero has no minus sign")
        << m1 << "ZERO 0 0 0 S - 0 0 0 E" << rawWpt(127, "ZERO", "FR", 1, "0.00", "0.00");
    // 1296000 - 0 is kept as the full turn and not folded back to 0, yet the tile, 127, is the
    // same as for longitude 0 in the row above.
    QTest::newRow("m1 west of 0 is the full turn")
        << m1 << "ZERO 0 0 0 N - 0 0 0 W" << rawWpt(127, "ZERO", "FR", 1, "0.00", "1296000.00");
    QTest::newRow("m1 180 east") << m1 << "HALF 0 0 0 N - 180 0 0 E"
                                 << rawWpt(8388735, "HALF", "FR", 1, "0.00", "648000.00");
    // 179°59'59" is 647999, and 1296000 - 647999 = 648001, one second past the 180° of the row
    // above and in the same tile.
    QTest::newRow("m1 just short of 180 west") << m1 << "LAST 0 0 0 N - 179 59 59 W"
                                               << rawWpt(8388735, "LAST", "FR", 1, "0.00", "648001.00");
    // The limit itself is accepted: 90 * 3600 = 324000.
    QTest::newRow("m1 pole") << m1 << "POLE 90 0 0 S 0 0 0 E" << point("POLE", -324000.0, 0.0);
    // 59.99 must not be rounded up to 60 and then refused: 36000 + 3540 + 59.99 = 39599.99.
    QTest::newRow("m1 seconds just under 60") << m1 << "P 10 59 59.99 N 1 0 0 E"
                                              << point("P", 39599.99, 3600.0);

    // From here to the line length rows, model 1 lines are refused and the expected text is a
    // piece of the message. It has to be specific enough to tell one reason from another.
    QTest::newRow("m1 lon without hemisphere") << m1 << "TULNI 50 33 27 N - 003 16 56"
                                               << "hémisphère de la longitude manquante";
    QTest::newRow("m1 unknown letter") << m1 << "TULNI 50 33 27 X 003 16 56 E"
                                       << "lettre d'hémisphère inconnue « X »";
    QTest::newRow("m1 letters of the wrong axis") << m1 << "TULNI 50 33 27 E 003 16 56 N"
                                                  << "la latitude attend N ou S, pas E";
    QTest::newRow("m1 words are not numbers") << m1 << "ZERO aa 0 0 N - bb 0 0 E"
                                              << "« aa » n'est ni un nombre";
    QTest::newRow("m1 decimal comma") << m1 << "ZERO 0 0 1,5 N - 0 0 0 E"
                                      << "« 1,5 » n'est pas un nombre";
    QTest::newRow("m1 exponent") << m1 << "ZERO 1e308 N 0 E" << "« 1e308 » n'est pas un nombre";
    // Followed by minutes and seconds, the long number is read as degrees and fails the range.
    // Alone before its letter, as in the next row, it is taken for a packed value and fails the
    // digit count instead.
    QTest::newRow("m1 huge") << m1 << "BIG 99999999999999999999999999 0 0 N 0 E"
                             << "latitude au-delà de 90°";
    QTest::newRow("m1 huge packed") << m1 << "BIG 99999999999999999999999999 N 0 E"
                                    << "6 chiffres entiers";
    QTest::newRow("m1 minutes 60") << m1 << "TULNI 50 60 27 N 003 16 56 E" << "60 minutes";
    QTest::newRow("m1 seconds 60") << m1 << "TULNI 50 33 60 N 003 16 56 E" << "60 secondes";
    QTest::newRow("m1 latitude past 90") << m1 << "TULNI 90 0 0.5 N 003 16 56 E"
                                         << "latitude au-delà de 90°";
    QTest::newRow("m1 longitude past 180") << m1 << "TULNI 50 0 0 N 180 0 0.5 E"
                                           << "longitude au-delà de 180°";
    QTest::newRow("m1 360") << m1 << "OVER 50 33 27 N - 360 0 1 E" << "longitude au-delà de 180°";
    // Decimals followed by a smaller unit would be ambiguous: 48.5 degrees already contain the 30
    // minutes.
    QTest::newRow("m1 decimals before the last number") << m1 << "P 48.5 30 N 2 E"
                                                        << "seul le dernier nombre";
    QTest::newRow("m1 marks out of order") << m1 << "P 48' 30° N 2 E" << "dans cet ordre";
    QTest::newRow("m1 text left over") << m1 << "TULNI 50 33 27 N 003 16 56 E 12"
                                       << "texte en trop";
    QTest::newRow("m1 only marks") << m1 << "*** - ***" << "degrés de la latitude manquants";
    QTest::newRow("m1 a name alone") << m1 << "  93      " << "degrés de la latitude manquants";
    QTest::newRow("m1 semicolon in the name") << m1 << "TU;LNI 50 33 27 N 003 16 56 E"
                                              << "« TU;LNI » contient un « ; »";
    // The explicit length of 21 bytes is needed, because fromUtf8() would otherwise stop at the
    // NUL; it must follow a change to the text.
    QTest::newRow("m1 NUL in the name") << m1 << QString::fromUtf8("TU\0LNI 50 33 27 N 3 E", 21)
                                        << "caractère de contrôle";
    // The blank after \0 also ends the escape: written together, "\027" would be one octal
    // character.
    QTest::newRow("m1 NUL among the numbers")
        << m1 << QString::fromUtf8("TULNI 50 33\0 27 N 3 E", 21) << "caractère inattendu";

    const QString coords = " 50 33 27 N 3 16 56 E";
    // The coordinates take 21 characters, so a limit of 1000 leaves 979 for the name and the line
    // is exactly as long as allowed. The row after it adds one "L" and is refused.
    const QString longName(maxRawLineLength - coords.size(), QLatin1Char('L'));
    QTest::newRow("m1 line of the longest length")
        << m1 << longName + coords << point(longName, 182007.0, 11816.0);
    QTest::newRow("m1 line one character longer")
        << m1 << longName + "L" + coords << "ligne de 1001 caractères, 1000 au plus";
    QTest::newRow("m1 64k characters without blanks")
        << m1 << QString(65536, QLatin1Char('A')) << "ligne de 65536 caractères";

    // Packed values have two digits each for minutes and seconds, after two for degrees of
    // latitude and three for longitude. 443630.1 is 44°36'30.1", or 158400 + 2160 + 30.1 =
    // 160590.1; 0030944.7 is 3°09'44.7", or 11384.7.
    QTest::newRow("m2") << m2 << "X 443630.1N 0030944.7E"
                        << rawWpt(131235, "X", "FR", 1, "160590.10", "11384.70");
    QTest::newRow("m2 with dash") << m2 << "X 443630.1N - 0030944.7E"
                                  << rawWpt(131235, "X", "FR", 1, "160590.10", "11384.70");
    QTest::newRow("m2 south west") << m2 << "X 443630.1S 0030944.7W"
                                   << rawWpt(16580700, "X", "FR", 1, "-160590.10", "1284615.30");
    QTest::newRow("m2 spaced") << m2 << "UXB04 44 36 30.1 N - 003 09 44.7 E"
                               << rawWpt(131235, "UXB04", "FR", 1, "160590.10", "11384.70");
    // 95°39'10.5" west is 344350.5, and 1296000 - 344350.5 = 951649.5. The second blank must not
    // be read as an empty part.
    QTest::newRow("m2 double blank") << m2 << "DK5  533202.4N 0953910.5W"
                                     << point("DK5", 192722.4, 951649.5);
    QTest::newRow("m2 letters alone") << m2 << "X N E" << "degrés de la latitude manquants";
    QTest::newRow("m2 latitude only") << m2 << "X 443630.1N" << "degrés de la longitude manquants";
    QTest::newRow("m2 dash without longitude") << m2 << "X 443630.1N -"
                                               << "degrés de la longitude manquants";
    // A missing digit would shift degrees, minutes and seconds against each other, so the number
    // of whole digits is checked and not guessed at. The next row does the same for the longitude.
    QTest::newRow("m2 five digits") << m2 << "X 44363.1N 0030944.7E" << "6 chiffres entiers";
    QTest::newRow("m2 six-digit longitude") << m2 << "X 443630.1N 030944.7E"
                                            << "7 chiffres entiers";
    // Splits into 44, 60 and 30, so the packed form has to respect the limit of 59 minutes as
    // well.
    QTest::newRow("m2 packed minutes 60") << m2 << "X 446030N 0030944.7E" << "60 minutes";

    // The letter stands before its numbers in this model. 48°32'19" is 172800 + 1920 + 19 = 174739
    // and 12°56'52" is 43200 + 3360 + 52 = 46612.
    QTest::newRow("m3") << m3 << "NAME N 48 32 19 E 012 56 52"
                        << rawWpt(589991, "NAME", "FR", 1, "174739.00", "46612.00");
    QTest::newRow("m3 south west") << m3 << "NAME S 48 32 19 W 012 56 52"
                                   << rawWpt(16121944, "NAME", "FR", 1, "-174739.00", "1249388.00");
    QTest::newRow("m3 blanks in front") << m3 << "  LI N 09 02 12 W 093 10 55"
                                        << point("LI", 32532.0, 960545.0);
    // Both coordinates are written to one precision; a line whose
    // longitude stops short of its latitude's (or the reverse) was cut.
    QTest::newRow("m3 longitude cut after its minutes") << m3 << "NAME  N 48 32 19 E 012 56"
                                                        << "la latitude est écrite aux secondes "
                                                           "et la longitude aux minutes";
    QTest::newRow("m3 longitude cut after its degrees") << m3 << "PT1 N 48 32 19 E 012"
                                                        << "la latitude est écrite aux secondes "
                                                           "et la longitude aux degrés";
    QTest::newRow("m1 latitude cut after its degrees") << m1 << "P 48 N - 002 21 07 E"
                                                       << "la latitude est écrite aux degrés et "
                                                          "la longitude aux secondes";
    // A packed value always counts as written to the second, so degrees alone beside it are a
    // mismatch.
    QTest::newRow("m2 packed beside degrees") << m2 << "X 443630.1N 003E"
                                              << "la latitude est écrite aux secondes";
    // Equal precision is what matters, not full precision: both stop at the minutes here, and
    // 2°21.1' is 7200 + 1266 = 8466. The next row does the same with degrees alone.
    QTest::newRow("m1 minutes throughout") << m1 << "P 48 30.5 N 002 21.1 E"
                                           << point("P", 174630.0, 8466.0);
    QTest::newRow("m1 degrees throughout") << m1 << "P 48.25 N 2.5 E" << point("P", 173700.0, 9000.0);
    QTest::newRow("m3 X and Y") << m3 << "NAME X 48 32 19 Y 012 56 52"
                                << "lettre d'hémisphère inconnue « X »";
}

void TestConverters::rawWaypoint()
{
    QFETCH(CoordModel, model);
    QFETCH(QString, line);
    QFETCH(QString, expected);

    // The type is fixed to WptHigh, so an expected line has usage 1 unless its name carries a
    // star.
    const RawImport r = convertRawList(line, RawDataType::WptHigh, model, "FR", gv);
    // The expected text itself selects the branch: a row that should convert must start with
    // "WPT;", otherwise it is taken for part of an error.
    if (!expected.startsWith("WPT;")) {
        QCOMPARE(r.lines, QStringList());
        QCOMPARE(r.errors.size(), 1);
        const QString error = r.errors.first();
        QVERIFY2(error.contains(expected), qPrintable(error));
        // The line, then the layout that was expected.
        QVERIFY2(error.startsWith("Ligne 1 non lue : « "), qPrintable(error));
        // Indexed by the enum value, so the names must stay in the order of CoordModel, with
        // Model1 at 0.
        const char *layout[] = {"modèle 1", "modèle 2", "modèle 3"};
        QVERIFY(error.contains(QString::fromUtf8(layout[int(model)])));
    } else {
        QCOMPARE(r.errors, QStringList());
        QCOMPARE(r.lines, QStringList(expected));
    }
}

void TestConverters::usageCodes()
{
    const QString line = "TULNI 50 33 27 N - 003 16 56 E";
    const struct
    {
        RawDataType type;
        int usage;
    } cases[] = {{RawDataType::WptHigh, 1},
                 {RawDataType::WptLow, 2},
                 {RawDataType::WptBoth, 3},
                 {RawDataType::WptTerminal, 4}};
    for (const auto &c : cases) {
        const RawImport r = convertRawList(line, c.type, CoordModel::Model1, QString(), gv);
        // With no country the key is the name alone.
        QCOMPARE(r.lines,
                 QStringList(rawWpt(131241, "TULNI", "", c.usage, "182007.00", "11816.00")));
    }
    // These types give neither lines nor errors, although the line itself is readable. An empty
    // result is therefore not a success, and the slot has to explain it, which
    // rawImportSlotNavAndCom() checks.
    for (RawDataType t : {RawDataType::Com, RawDataType::Ils}) {
        for (CoordModel m : {CoordModel::Model1, CoordModel::Model2, CoordModel::Model3}) {
            const RawImport r = convertRawList(line, t, m, "FR", gv);
            QVERIFY(r.lines.isEmpty() && r.errors.isEmpty());
        }
    }
}

// A whole paste: blank lines give nothing, a "*" marks its own line only and
// an unreadable line is reported without stopping the run.
void TestConverters::rawListRun()
{
    const QString text = "AAAAA 50 33 27 N - 003 16 56 E\n"
                         "\n"
                         "   \n"
                         "BBBBB* 50 33 27 N - 003 16 56 E\n"
                         "BAD 50 33 27 N\n"
                         "CCCCC 50 33 27 N - 003 16 56 E";
    const RawImport r = convertRawList(text, RawDataType::WptLow, CoordModel::Model1, "FR", gv);
    QCOMPARE(r.lines, QStringList({rawWpt(131241, "AAAAA", "FR", 2, "182007.00", "11816.00"),
                                   rawWpt(131241, "BBBBB", "FR", 4, "182007.00", "11816.00"),
                                   rawWpt(131241, "CCCCC", "FR", 2, "182007.00", "11816.00")}));
    QCOMPARE(r.errors.size(), 1);
    QVERIFY(r.errors.first().startsWith(QString::fromUtf8("Ligne 5 non lue : « BAD 50 33 27 N »")));
    QVERIFY(r.lines.first().endsWith(";0;0;0;0;"));
}

void TestConverters::rawNavaid_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected"); // empty: the line is refused

    // Without a tenth field the frequency is 0, not the longitude minutes.
    QTest::newRow("north east") << "CGN\t49\t0\t0\tN\t2\t30\t0\tE"
                                << "0;CGNFR;CGN;CGN;0;0;0;FR;0;0;0;0;176400.00;9000.00;0;0;0";
    // 45°30'12.34" is 162000 + 1800 + 12.34 = 163812.34, negative for south; 3° west is 1296000 -
    // 10800 = 1285200.
    QTest::newRow("south west, two decimals")
        << "SW\t45\t30\t12.34\tS\t3\t0\t0\tW"
        << "0;SWFR;SW;SW;0;0;0;FR;0;0;0;0;-163812.34;1285200.00;0;0;0";
    // 50'48" is 3048, and 1296000 - 3048 = 1292952. Formatting with six significant digits would
    // lose the last one.
    QTest::newRow("seven digits kept") << "P\t0\t0\t0\tN\t0\t50\t48\tW"
                                       << "0;PFR;P;P;0;0;0;FR;0;0;0;0;0.00;1292952.00;0;0;0";
    QTest::newRow("lower-case letters") << "CGN\t49\t0\t0\ts\t2\t30\t0\tw"
                                        << "0;CGNFR;CGN;CGN;0;0;0;FR;0;0;0;0;-176400.00;1287000.00;0;0;0";
    QTest::newRow("CR at the end") << "CGN\t49\t0\t0\tN\t2\t30\t0\tE\r"
                                   << "0;CGNFR;CGN;CGN;0;0;0;FR;0;0;0;0;176400.00;9000.00;0;0;0";
    // The frequency is copied as written, keeping the final zero of 115.40, and the eleventh field
    // is ignored.
    QTest::newRow("frequency in a tenth field")
        << "CGN\t49\t0\t0\tN\t2\t30\t0\tE\t115.40\tmore"
        << "0;CGNFR;CGN;CGN;115.40;0;0;FR;0;0;0;0;176400.00;9000.00;0;0;0";
    QTest::newRow("not numbers and blanks") << "X\tn\t\t\tN\t\tfreq\t\tE\t" << QString();
    QTest::newRow("unknown letter") << "CGN\t49\t0\t0\tX\t2\t30\t0\tE" << QString();
    QTest::newRow("minutes 60") << "CGN\t49\t60\t0\tN\t2\t30\t0\tE" << QString();
    QTest::newRow("latitude 91") << "CGN\t91\t0\t0\tN\t2\t30\t0\tE" << QString();
    // The line still has nine fields, so the count does not catch it; the blank inside "49 1" must
    // not be treated as a separator.
    QTest::newRow("two numbers in a field") << "CGN\t49 1\t0\tN\t2\t30\t0\tE\t1" << QString();
    // Copied to the output, this ";" would add a field and shift the coordinates.
    QTest::newRow("semicolon in the frequency")
        << "CGN\t49\t0\t0\tN\t2\t30\t0\tE\t115;40" << QString();
    QTest::newRow("empty name") << "\t49\t0\t0\tN\t2\t30\t0\tE" << QString();
    // The longitude's letter is missing: nine fields are the minimum, the tenth being optional.
    QTest::newRow("eight fields") << "CGN\t49\t0\t0\tN\t2\t30\t0" << QString();
    QTest::newRow("spaces, not tabs") << "CGN 49 0 0 N 2 30 0 E" << QString();
}

void TestConverters::rawNavaid()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    const RawImport r =
        convertRawList(line + "\n\n", RawDataType::Nav, CoordModel::Model2, "FR", gv);
    // A refused row needs exactly one error, so a converter that stays silent fails the test as
    // well.
    if (expected.isEmpty()) {
        QCOMPARE(r.lines, QStringList());
        QCOMPARE(r.errors.size(), 1); // the blank line after it says nothing
    } else {
        QCOMPARE(r.errors, QStringList());
        QCOMPARE(r.lines, QStringList(expected));
    }
}

// Under model 2 the first line converts and "BAD" is reported; here neither may happen, so the
// model is refused before the lines are looked at one by one.
void TestConverters::rawNavaidNeedsModel2()
{
    const QString line = "CGN\t49\t0\t0\tN\t2\t30\t0\tE";
    for (CoordModel m : {CoordModel::Model1, CoordModel::Model3}) {
        const RawImport r = convertRawList(line + "\nBAD", RawDataType::Nav, m, "FR", gv);
        QVERIFY(r.lines.isEmpty() && r.errors.isEmpty());
    }
}

// ---- Wend2 ------------------------------------------------------------------

void TestConverters::wend2_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    // The statuses are held as int because the status column is int, which wend2() matches with a
    // cast.
    const int line = LineResult::Line;
    const int rejected = LineResult::Rejected;
    // The first two fields and "a", "b", "c" do not reach the output. The tile is computed from
    // the coordinates, and the key is again identifier plus country.
    QTest::newRow("fifteen fields")
        << wendLine() << line
        << "WPT;WPT;+;65697;ABBEY;ABBEYGB;ABBEY POINT;GB;EN;78;10;6;155410;7771;;0.5;12;3;LON";
    QTest::newRow("empty fields after the last dropped")
        << (wendLine() << "" << " ") << line
        << "WPT;WPT;+;65697;ABBEY;ABBEYGB;ABBEY POINT;GB;EN;78;10;6;155410;7771;;0.5;12;3;LON";
    QTest::newRow("sixteen fields") << wendLine(16) << rejected << "16";
    // Only empty fields at the very end are dropped. The "x" protects the empty one before it, so
    // all 17 fields count and the line is refused.
    QTest::newRow("extra field after an empty one")
        << (wendLine() << "" << "x") << rejected << "17";

    // Commas become points in the identifier as well as in the numbers: "AB,CD" is written AB.CD,
    // and so is the key made from it.
    QStringList comma = wendLine();
    comma[9] = "163800,5";
    comma[10] = "163800,5";
    comma[2] = "AB,CD";
    comma[11] = "0,5";
    QTest::newRow("decimal commas")
        << comma << line
        << "WPT;WPT;+;2097316;AB.CD;AB.CDGB;ABBEY POINT;GB;EN;78;10;6;163800.5;163800.5;;0.5;12;"
           "3;LON";

    auto with = [](int field, const QString &value) {
        QStringList f = wendLine();
        f[field] = value;
        return f;
    };
    QTest::newRow("blanks around coordinates")
        << with(9, " 155410 ") << line
        << "WPT;WPT;+;65697;ABBEY;ABBEYGB;ABBEY POINT;GB;EN;78;10;6;155410;7771;;0.5;12;3;LON";
    QTest::newRow("latitude on the pole") << with(9, "-324000") << line
                                          << "WPT;WPT;+;65536;ABBEY;ABBEYGB;ABBEY POINT;GB;EN;78;"
                                             "10;6;-324000;7771;;0.5;12;3;LON";
    // "inf" and "nan" parse as numbers, so a successful conversion is not enough; -324000.5 is
    // half a second beyond the pole of the row above.
    for (const char *bad : {"north", "", "324001", "-324000.5", "1e308", "inf", "nan", "1.2.3"})
        QTest::newRow(qPrintable(QStringLiteral("latitude \"%1\"").arg(bad)))
            << with(9, bad) << rejected << "latitude";
    // A negative longitude is refused and not turned into its eastern equivalent, unlike a west
    // letter in the raw list.
    for (const char *bad : {"", "-1", "1296000.01", "3e9", "-inf"})
        QTest::newRow(qPrintable(QStringLiteral("longitude \"%1\"").arg(bad)))
            << with(10, bad) << rejected << "longitude";
    // The value is written unchanged, but the tile is that of longitude 0. The keys show it: 161
    // here, 65536 + 161 = 65697 at longitude 7771, and 255 * 65536 + 161 = 16711841 at 1295999,
    // just before the turn closes.
    QTest::newRow("longitude of a full turn")
        << with(10, "1296000") << line
        << "WPT;WPT;+;161;ABBEY;ABBEYGB;ABBEY POINT;GB;EN;78;10;6;155410;1296000;;0.5;12;3;LON";
    QTest::newRow("empty identifier") << with(2, " ") << rejected << "identifiant vide";

    QStringList west = wendLine();
    west[10] = "1295999";
    QTest::newRow("just below 360") << west << line
                                    << "WPT;WPT;+;16711841;ABBEY;ABBEYGB;ABBEY "
                                       "POINT;GB;EN;78;10;6;155410;1295999;;0.5;12;3;LON";

    QTest::newRow("fourteen fields") << wendLine(14) << rejected << "14";
    QTest::newRow("eleven fields") << wendLine(11) << rejected << "11";
    // Splitting an empty line gives one empty field, not an empty list. It has to be skipped
    // silently, not rejected for its field count.
    QTest::newRow("blank line") << QStringList({""}) << int(LineResult::Skipped) << QString();
}

void TestConverters::wend2()
{
    QFETCH(QStringList, fields);
    const LineResult r = wend2Line(fields, gv);
    QTEST(int(r.status), "status");
    QFETCH(QString, expected);
    // For a rejected line the text is the reason, and the row gives only a piece of it. A skipped
    // line has no text to compare.
    if (r.status == LineResult::Line)
        QCOMPARE(r.text, expected);
    else if (r.status == LineResult::Rejected)
        QVERIFY2(r.text.contains(expected), qPrintable(r.text));
}

// ---- Frame ------------------------------------------------------------------

void TestConverters::frameLines()
{
    // Every line is split at the separator with empty fields kept; results
    // keep file order; short lines are numbered by their place in the file.
    QList<QStringList> seen;
    // Records what it receives, so the splitting can be checked apart from the results, and
    // returns each of the three outcomes at least once.
    const ConverterFrame::LineFunction convert = [&](const QStringList &f) {
        seen << f;
        if (f.value(0) == "skip")
            return LineResult::skipped();
        if (f.size() < 3)
            return LineResult::rejected("too short");
        return LineResult::line(f.join('|'));
    };
    // The last argument is the number of the first line. Counting from 3, "x;y" is the third line
    // and is reported as 5; the skipped line before it still takes number 4.
    const ConverterFrame::Outcome o =
        ConverterFrame::convertLines({"a;;c", "skip", "x;y", "1;2;3;"}, ';', convert, 3);
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen.first(), QStringList({"a", "", "c"}));
    QCOMPARE(o.lines, QStringList({"a||c", "1|2|3|"}));
    QCOMPARE(o.problems, QStringList("ligne 5 : too short"));
    QCOMPARE(ConverterFrame::problemSummary(o.problems),
             QString::fromUtf8("1 ligne(s) du fichier n'ont pas été converties :\n"
                               "ligne 5 : too short"));
    // No problems give an empty text, so a caller can tell that there is nothing to show.
    QCOMPARE(ConverterFrame::problemSummary({}), QString());
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("x");
    // The limit shortens the list but not the count: two entries are shown, "…" stands for the
    // rest, and the heading still says 30.
    QCOMPARE(ConverterFrame::problemSummary(many, 2),
             QString::fromUtf8("30 ligne(s) du fichier n'ont pas été converties :\nx\nx\n…"));
}

void TestConverters::frameFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("header");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty file") << QByteArray() << 1 << QStringList();
    QTest::newRow("header only") << QByteArray("H1\tH2\n") << 1 << QStringList();
    QTest::newRow("two header lines only") << QByteArray("h1\nh2\n") << 2 << QStringList();
    // A file shorter than its header is an empty result and not a failure; frameFile() expects
    // convertFile() to return true for each row.
    QTest::newRow("fewer lines than headers") << QByteArray("h1") << 2 << QStringList();
    // The length of 26 bytes carries the NUL into the array. The row expects blanks around a line
    // to be removed, the text after the NUL to be dropped up to the line end, and the bytes to be
    // read as UTF-8.
    QTest::newRow("crlf, blanks and NUL")
        << QByteArray("h\r\n  a\tb  \r\nc\0junk\r\n\xc3\xa9t\xc3\xa9\n", 26) << 1
        << QStringList({"a,b", "c", QString::fromUtf8("été")});
    QTest::newRow("no final line feed") << QByteArray("h\nx\ty") << 1 << QStringList("x,y");
}

void TestConverters::frameFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, header);

    ConverterFrame::Params p;
    p.headerLines = header;
    p.separator = '\t';
    const QString name = writeFile(content);
    ConverterFrame::Outcome o;
    // Joining with "," while the separator is a tab shows in the result where the line was split.
    const bool ok = ConverterFrame::convertFile(
        name, p, [](const QStringList &f) { return LineResult::line(f.join(',')); }, &o);
    QVERIFY(ok);
    QTEST(o.lines, "expected");

    // A marker value shows that a file that cannot be opened leaves the outcome alone, instead of
    // returning false with an emptied list.
    o.lines = QStringList("untouched");
    QVERIFY(!ConverterFrame::convertFile(
        m_files.filePath("missing.txt"), p,
        [](const QStringList &) { return LineResult::line("x"); }, &o));
    QCOMPARE(o.lines, QStringList("untouched"));
}

// ---- The slots on a real window ---------------------------------------------

void TestConverters::cleanupTestCase()
{
    // Lets go of the window while the test run is still active, not later with the test object;
    // reset() does nothing if no slot test has created the fixture.
    m_fixture.reset();
}

QString TestConverters::writeFile(const QByteArray &content)
{
    // The counter gives each call its own file, so an earlier one is never overwritten. The QFile
    // closes when the function returns, which flushes the content before a converter opens it.
    static int serial = 0;
    const QString name = m_files.filePath(QStringLiteral("file%1.txt").arg(++serial));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(name));
    file.write(content);
    return name;
}

void TestConverters::rawImportSlot()
{
    // The list must not be empty here, or the slot would have no reason to ask before replacing
    // it.
    window()->exportModel->setStringList({"GEN;APT;+;old"});
    child<QRadioButton>("rbWptBoth")->setChecked(true);
    child<QRadioButton>("btnModele3")->setChecked(true);
    child<QComboBox>("cbCtry")->setEditText("DE");
    child<QTextEdit>("errorMsg")->setPlainText("old error");
    child<QTextEdit>("textEdit")
        ->setPlainText("NAME N 48 32 19 E 012 56 52\n\n"
                       "SHORT N 48\n"
                       "OTHER S 48 32 19 W 012 56 52\n" +
                       QString(65536, QLatin1Char('A')) + "\n");

    // The list holds a line: replace it.
    ModalAnswerer answers;
    // Has to be queued before the slot is called: the message box runs its own event loop, and the
    // call does not return until it is answered.
    answers.press(QMessageBox::Ok);
    // Calls the slot by name, so the button need not be clicked; invokeMethod() returns false if
    // no slot has that name, which the check reports.
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnImportRawData_clicked"));
    // One box was shown, the question about the list. The two unreadable lines must go to the
    // errorMsg field and not open a second box.
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.seen()[0].title, QString("Import de données"));

    const QStringList expected = {rawWpt(589991, "NAME", "DE", 3, "174739.00", "46612.00"),
                                  rawWpt(16121944, "OTHER", "DE", 3, "-174739.00", "1249388.00")};
    QCOMPARE(exportLines(), expected);
    QCOMPARE(child<QTextEdit>("textEdit_2")->toPlainText(), expected.join('\n'));
    const QString errors = child<QTextEdit>("errorMsg")->toPlainText();
    QVERIFY2(errors.startsWith(QString::fromUtf8("Ligne 3 non lue : « SHORT N 48 »")),
             qPrintable(errors));
    QVERIFY(!errors.contains("old error"));
    // The long line is refused unread, quoted shortened.
    QVERIFY2(errors.contains(QString::fromUtf8("Ligne 5 non lue : « AAAA")), qPrintable(errors));
    QVERIFY(errors.contains(QString::fromUtf8("ligne de 65536 caractères")));
    // The whole error text stays short although one refused line has 65536 characters.
    QVERIFY(errors.size() < 1000);
}

void TestConverters::rawImportSlotNavAndCom()
{
    // With an empty list the slot asks nothing, so no answer is queued for the first import.
    window()->exportModel->setStringList({});
    child<QComboBox>("cbCtry")->setEditText("FR");
    child<QTextEdit>("textEdit")->setPlainText("CGN\t49\t0\t0\tN\t2\t30\t0\tE\nSHORT\t1");
    child<QRadioButton>("btnNavType")->setChecked(true);

    child<QRadioButton>("btnModele2")->setChecked(true);
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnImportRawData_clicked"));
    QCOMPARE(exportLines(),
             QStringList("0;CGNFR;CGN;CGN;0;0;0;FR;0;0;0;0;176400.00;9000.00;0;0;0"));
    QVERIFY(child<QTextEdit>("errorMsg")->toPlainText().contains("SHORT"));

    // Another model, or a COM list: nothing is produced, the list is kept
    // and the error box says what this importer reads.
    const QStringList kept = exportLines();
    // The list now holds a line and still no answer is queued. The slot must therefore find that
    // nothing can be produced before it asks about replacing the list, or the call would wait on
    // an open dialog. The same holds for the two imports below.
    child<QRadioButton>("btnModele3")->setChecked(true);
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnImportRawData_clicked"));
    QCOMPARE(exportLines(), kept);
    QVERIFY(child<QTextEdit>("errorMsg")->toPlainText().contains("tabulations"));

    child<QRadioButton>("btnComType")->setChecked(true);
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnImportRawData_clicked"));
    QCOMPARE(exportLines(), kept);
    QVERIFY(child<QTextEdit>("errorMsg")->toPlainText().contains("COM et ILS"));

    // Waypoints none of which can be read: the list is kept too.
    child<QRadioButton>("btnWptHigh")->setChecked(true);
    child<QTextEdit>("textEdit")->setPlainText("SHORT N 48");
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnImportRawData_clicked"));
    QCOMPARE(exportLines(), kept);
    QVERIFY(child<QTextEdit>("errorMsg")->toPlainText().contains("SHORT N 48"));
    QVERIFY(child<QTextEdit>("errorMsg")->toPlainText().contains("pas été modifiée"));
}

void TestConverters::rawImportCountry()
{
    auto *country = child<QComboBox>("cbCtry");
    child<QRadioButton>("btnWptHigh")->setChecked(true);
    child<QRadioButton>("btnModele3")->setChecked(true);
    child<QTextEdit>("textEdit")->setPlainText("NAME N 48 32 19 E 012 56 52");
    window()->exportModel->setStringList({});

    // A code typed and confirmed with Enter stays in the box, listed or not.
    for (const QString &code : {QString("FR"), QString("LU")}) {
        country->setEditText(QString());
        country->lineEdit()->setFocus();
        // Real key presses are used because setEditText() would bypass the completion and the
        // handling of Enter in an editable combo box, either of which could change the text.
        QTest::keyClicks(country->lineEdit(), code);
        QTest::keyClick(country->lineEdit(), Qt::Key_Return);
        QCOMPARE(country->currentText(), code);
    }

    // An empty box: the country is asked for, offering the country table's
    // codes; an empty answer is asked again, Cancel converts nothing.
    country->setEditText(QString());
    ModalAnswerer answers;
    QStringList offered;
    // QVERIFY in here leaves the lambda only, not the test. The codes are copied out now because
    // the dialog is gone once the slot returns.
    answers.answer([&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        QVERIFY(dialog);
        offered = dialog->comboBoxItems();
        dialog->setTextValue(QString());
        dialog->accept();
    });
    // Answers the second dialog, which appears because the first was accepted empty; the count of
    // two below proves that it was asked again.
    answers.reject();
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnImportRawData_clicked"));
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(offered, QStringList({"BE", "CH", "DE", "ES", "FR", "GB", "IT", "NL", "US"}));
    QCOMPARE(exportLines(), QStringList());

    answers.answer([](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        QVERIFY(dialog);
        dialog->setTextValue("IT");
        dialog->accept();
    });
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnImportRawData_clicked"));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(exportLines().size(), 1);
    QVERIFY2(exportLines()[0].contains(";NAMEIT;"), qPrintable(exportLines()[0]));
    // The answer is put into the box and kept in lastCountry, in addition to being used for this
    // import, where it shows in the key NAMEIT.
    QCOMPARE(country->currentText(), QString("IT"));
    QCOMPARE(window()->globalVar->lastCountry, QString("IT"));
}

void TestConverters::wendSlot()
{
    const QString wptLine = wendLine().join(';');
    const QString expected =
        "WPT;WPT;+;65697;ABBEY;ABBEYGB;ABBEY POINT;GB;EN;78;10;6;155410;7771;;0.5;12;3;LON";
    const QString file = writeFile(
        ("Header one\r\nHeader;two\r\n" + wptLine + "\r\n1;2;SHORT\r\n\r\n" + wptLine + "\r\n")
            .toUtf8());

    // Empty list: no question, the produced lines make the list.
    window()->exportModel->setStringList({});
    ModalAnswerer answers;
    // Answers are used up in the order they are queued, so this order is also a check: first the
    // file dialog, then the summary of the lines that were not converted.
    answers.chooseFiles({file});
    answers.press(QMessageBox::Ok); // the short line is named
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnCSVWend_clicked"));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.seen().at(0).className, QString("QFileDialog"));
    QCOMPARE(answers.seen().at(0).title, QString("Charger un fichier de données CSV"));
    QCOMPARE(answers.seen().at(1).title, QString("Import de données CSV"));
    QCOMPARE(answers.seen().at(1).text,
             QString::fromUtf8("1 ligne(s) du fichier n'ont pas été converties :\n"
                               "ligne 4 : Ligne Wend2 de 3 champ(s) ignorée, 15 attendus"));
    QCOMPARE(exportLines(), QStringList({expected, expected}));

    // No keeps the existing lines in front; a file of two lines adds nothing.
    answers.clearSeen();
    // With a filled list the question comes before the file dialog, so its answer is queued first.
    answers.press(QMessageBox::No);
    answers.chooseFiles({file});
    answers.press(QMessageBox::Ok);
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnCSVWend_clicked"));
    QCOMPARE(answers.seen().at(0).title, QString("Import de données CSV"));
    QVERIFY(answers.seen().at(0).text.startsWith("La liste d'export contient déjà "));
    QCOMPARE(exportLines(), QStringList({expected, expected, expected, expected}));

    // OK with a file that gives no line: the list is kept.
    answers.press(QMessageBox::Ok);
    // Both lines are taken as headers, so nothing is converted and no problem is reported: two
    // answers are enough. Replacing was agreed to, yet the four lines must remain.
    answers.chooseFiles({writeFile("Header one\nHeader;two\n")});
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnCSVWend_clicked"));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(exportLines().size(), 4);

    // OK with lines: they replace the list.
    answers.press(QMessageBox::Ok);
    answers.chooseFiles({file});
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnCSVWend_clicked"));
    QCOMPARE(exportLines(), QStringList({expected, expected}));
}

void TestConverters::wendSlotQuestionAndCancel()
{
    // Whatever the answer, a cancelled file dialog leaves the list as it
    // was; Cancel asks for no file at all.
    window()->exportModel->setStringList({"GEN;APT;+;old"});
    ModalAnswerer answers;
    answers.press(QMessageBox::No);
    // An empty selection stands for a cancelled file dialog.
    answers.chooseFiles({});
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnCSVWend_clicked"));
    QCOMPARE(exportLines(), QStringList("GEN;APT;+;old"));

    // OK allows the list to be replaced, so this catches a slot that clears it before a file has
    // been chosen.
    answers.press(QMessageBox::Ok);
    answers.chooseFiles({});
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnCSVWend_clicked"));
    QCOMPARE(exportLines(), QStringList("GEN;APT;+;old"));

    answers.clearSeen();
    answers.press(QMessageBox::Cancel);
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnCSVWend_clicked"));
    // One dialog, the question itself, proves that the slot ended there; an opened file dialog
    // would have been seen as well.
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(exportLines(), QStringList("GEN;APT;+;old"));
}

// Creates the QApplication that the window and its widgets need, then runs the test functions in
// the order of their declaration.
QTEST_MAIN(TestConverters)
#include "tst_converters.moc"
