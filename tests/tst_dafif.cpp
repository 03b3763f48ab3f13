// DAFIF converters: the per-line conversions, and the seven converter slots
// of the main window run on a demo installation.

#include "cglobalvar.h"
#include "dafif.h"
#include "geo.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "windowfixture.h"

#include <QStringListModel>
#include <QtTest>

#include <map>
#include <memory>

using Dafif::Result;

namespace {

// A line of `count` empty columns with some columns set.
QStringList makeFields(int count, const std::map<int, QString> &set)
{
    // The list always holds exactly `count` entries before any value is set, so the converters see
    // unset columns as present but empty, not as missing.
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields << QString();
    // Writes by index, so each key of `set` must be below `count`; an index past the end is not a
    // way to lengthen the line.
    for (const auto &entry : set)
        fields[entry.first] = entry.second;
    return fields;
}

// A plausible navaid line: VOR "PGS" of France, with the given changes.
QStringList navFields(const std::map<int, QString> &changes = {})
{
    // Columns 18 and 20 are latitude and longitude in decimal degrees, 1 is the type, 8 the
    // frequency, 9 the usage, 11 the class and 24 the altitude. The expected texts in navLine(),
    // navRepeatCounter() and the slot tests are built from these values, so changing one here
    // changes them all.
    std::map<int, QString> set = {{0, "PGS"},       {1, "1"},       {2, "FR"},  {4, "24"},
                                  {5, "PERIGUEUX"}, {8, "115500M"}, {9, "H"},   {11, "HA"},
                                  {18, "1.5"},      {20, "-0.5"},   {24, "328"}};
    // Applied after the defaults and into the same map, so a change replaces a default or fills a
    // column that was empty. {{8, ""}} therefore blanks the frequency.
    for (const auto &c : changes)
        set[c.first] = c.second;
    // 25 is the smallest column count convertNav() accepts, as shortLines() checks, so taking one
    // column off this line makes it too short.
    return makeFields(25, set);
}

// A plausible waypoint line: "ABBEY" of England.
QStringList wptFields(const std::map<int, QString> &changes = {})
{
    // Column 3 must not be "Y" here, because that value makes convertWpt() skip the line. Latitude
    // is in column 14 and longitude in column 16, not in 18 and 20 as for navaids.
    std::map<int, QString> set = {{0, "ABBEY"}, {1, "UK"},    {2, "EN"},   {3, "N"},
                                  {4, "R"},     {5, "ABBEY"}, {7, "L"},    {8, "123.4"},
                                  {9, "12.5"},  {14, "-1.5"}, {16, "180"}, {18, "LON"}};
    for (const auto &c : changes)
        set[c.first] = c.second;
    return makeFields(19, set);
}

// A plausible ILS component line of airport "LFPG".
QStringList ilsFields(const QString &airport, const QString &letter,
                      const std::map<int, QString> &changes = {})
{
    // The component letter in column 2 selects both the type code and the counter used in the key.
    // Latitude is in column 15, longitude in 17, the glide angle in 7 and the ILS identifier in
    // 18, the last column.
    std::map<int, QString> set = {{0, airport},   {1, "27L"},  {2, letter}, {4, "CHARLES"},
                                  {5, "110100M"}, {7, "3"},    {10, "392"}, {15, "0.5"},
                                  {17, "-1.5"},   {18, "IPGS"}};
    for (const auto &c : changes)
        set[c.first] = c.second;
    return makeFields(19, set);
}

// Keeps empty parts, so two tabs in a row give an empty column and an empty text gives a list of
// one empty column, not an empty list.
QStringList split(const QString &text)
{
    return text.split(QLatin1Char('\t'));
}

} // namespace

// Lets Result::Status be a column type in shortLines_data() and be read back by QFETCH. It has to
// stand at global scope and before the first such use.
Q_DECLARE_METATYPE(Result::Status)

class TestDafif : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared, with initTestCase() first and
    // cleanupTestCase() last. A slot named with the suffix _data fills the table for the test of
    // the same name, which then runs once per row.
    void initTestCase();

    void frequency_data();
    void frequency();
    void tileKey_data();
    void tileKey();

    void navLine();
    void navMappings_data();
    void navMappings();
    void navRepeatCounter();
    void navShortLines();

    void wptLine();
    void wptFilterAndMappings_data();
    void wptFilterAndMappings();

    void ilsLine();
    void ilsNumbering();

    void comLine();
    void keyLine();

    void shortLines_data();
    void shortLines();
    void refusedValues_data();
    void refusedValues();

    void converterSlots_data();
    void converterSlots();
    void slotsWithoutData_data();
    void slotsWithoutData();
    void slotReportsShortLines();

    void cleanupTestCase();

private:
    // Goes through m_fixture, which starts out null, so tests that need no window can run without
    // asking for one.
    MainWindow *window() { return sharedWindow(m_fixture); }
    // Runs a converter slot on a file holding content; answers are queued
    // on `answers` beforehand.
    void runSlot(const QByteArray &slot, const QByteArray &content, ModalAnswerer &answers,
                 bool withQuestion, QMessageBox::StandardButton button);
    // Dereferences m_fixture directly, so window() must have been called earlier in the test. The
    // slot tests do this when they set the export list.
    QStringList exportLines() const { return m_fixture->window->exportModel->stringList(); }

    // Shared by the conversion tests for its latitude tables, which initTestCase() fills before
    // the first tile key is computed. The running state of a conversion is not kept here but in
    // the NavState or IlsState each test creates.
    CGlobalVar gv;
    QTemporaryDir m_files;
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestDafif::initTestCase()
{
    // The tile key's row depends on latitude bands held in gv, so both tables are filled once
    // before any conversion that computes a tile.
    gv.initLatitudeBands();
    gv.initLatitudeHalfBands();
}

void TestDafif::frequency_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("VHF in MHz") << "113900M"
                                << "113.900";
    // The unit letter does not change the scale: K and M values are both divided by 1000 and
    // written with three decimals, so 0375000K gives 375.000 and the leading zero disappears.
    QTest::newRow("NDB in kHz") << "0375000K"
                                << "375.000";
    // The last character is dropped only when it is a unit letter. Cutting it blindly would turn
    // 118700 into 11870 and give 11.870.
    QTest::newRow("no unit letter") << "118700"
                                    << "118.700";
    QTest::newRow("unit letter only") << "M"
                                      << "0.000";
    // Text that does not parse reads as zero and still yields a complete number, so a bad
    // frequency does not refuse the line.
    QTest::newRow("not a number") << "ABCK"
                                  << "0.000";
    QTest::newRow("decimal point") << "1500.0K"
                                   << "1.500";
    // Guards the sign: plain formatting of a negative zero would give "-0.000".
    QTest::newRow("negative zero") << "-0M"
                                   << "0.000";
}

void TestDafif::frequency()
{
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(Dafif::frequencyText(field), expected);
}

void TestDafif::tileKey_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("normalized");
    // Latitude 0 falls in row 127 while 0.5 falls in row 128, so the equator itself belongs to the
    // row below it.
    QTest::newRow("origin") << 0.0 << 0.0 << 0 << 127 << 0.0;
    // The globe is cut into 256 columns of 1.40625 degrees, counted eastward from Greenwich. -0.5
    // becomes 359.5, and 359.5 / 1.40625 = 255.6 gives column 255.
    QTest::newRow("west, just past Greenwich") << 0.5 << -0.5 << 255 << 128 << 359.5;
    // 180 and -180 are the same meridian and must land in the same column: 180 / 1.40625 = 128
    // exactly.
    QTest::newRow("180 east") << -0.5 << 180.0 << 128 << 127 << 180.0;
    QTest::newRow("180 west") << 1.5 << -180.0 << 128 << 129 << 180.0;
    QTest::newRow("just below 360") << -1.5 << 359.99 << 255 << 126 << 359.99;
    QTest::newRow("360 is 0") << 89.0 << 360.0 << 0 << 255 << 0.0;
    // Adding 360 to -1e-14 rounds to exactly 360 in a double, which would give column 256, outside
    // the range 0 to 255. The result has to fold back to 0.
    QTest::newRow("tiny negative rounds to 360") << -89.0 << -1e-14 << 0 << 0 << 0.0;
    // One added turn is not enough here: -721 needs three, giving 359 and column 255.
    QTest::newRow("several turns west") << 0.0 << -721.0 << 255 << 127 << 359.0;
    // A longitude exactly on a column border belongs to the column east of it.
    QTest::newRow("one column east") << 0.0 << 1.40625 << 1 << 127 << 1.40625;
}

void TestDafif::tileKey()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(double, normalized);
    // The key packs the column above the low 16 bits and the row into them. Column 128 and row 126
    // give 128 * 65536 + 126 = 8388734, the value seen in the converted lines below.
    QCOMPARE(Dafif::tileKey(lat, lon, gv), column * 65536 + row);
    const double n = Geo::wrappedLongitude(lon * 3600.0);
    // wrappedLongitude() works in seconds of arc, where a full turn is 360 * 3600 = 1296000. The
    // upper bound is exclusive, since the value for 360 degrees must come back as 0.
    QVERIFY(n >= 0.0 && n < 1296000.0);
    QCOMPARE(n, normalized * 3600.0);
}

void TestDafif::navLine()
{
    Dafif::NavState state;
    const Result r = Dafif::convertNav(navFields(), state, gv);
    QCOMPARE(r.status, Result::Line);
    // Column 255 (-0.5 degrees), row 129 (1.5 degrees north).
    QCOMPARE(r.text, QString("16711809;FR1PGS0;PGS;PERIGUEUX;115.500;0.0;0.0;FR;24;1;6;1;5400.00;"
                             "1294200.00;328;0.0;0.0"));
    // The number of fields is part of the format: a field with no source value is written as 0.0
    // or left empty, never dropped, or the ones after it would shift.
    QCOMPARE(r.text.split(';').size(), 17);

    // Southern and eastern position, empty frequency, unknown altitude.
    const Result south = Dafif::convertNav(
        navFields({{0, "ABC"}, {18, "-1.5"}, {20, "180"}, {8, ""}, {24, "U"}}), state, gv);
    QCOMPARE(south.text, QString("8388734;FR1ABC0;ABC;PERIGUEUX;0.0;0.0;0.0;FR;24;1;6;1;-5400.00;"
                                 "648000.00;0;0.0;0.0"));

    // Text that is not a number reads as 0 outside the coordinates; type
    // text "x" reads as 0, which is not filtered and has no simulator type.
    const Result garbage = Dafif::convertNav(
        navFields({{1, "x"}, {18, "0"}, {20, "0"}, {8, "?"}, {24, "high"}}), state, gv);
    QCOMPARE(garbage.text, QString("127;FRxPGS0;PGS;PERIGUEUX;0.000;0.0;0.0;FR;24;0;6;1;0.00;0.00;"
                                   "0;0.0;0.0"));
}

void TestDafif::navMappings_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("outPos");
    QTest::addColumn<QString>("expected");
    // Type (column 1) -> ntyp (9)
    QTest::newRow("type 1") << 1 << "1" << 9 << "1";
    QTest::newRow("type 2") << 1 << "2" << 9 << "5";
    QTest::newRow("type 4") << 1 << "4" << 9 << "17";
    QTest::newRow("type 5") << 1 << "5" << 9 << "8";
    QTest::newRow("type 7") << 1 << "7" << 9 << "24";
    // An unknown type still gives a line, with simulator type 0. That differs from types 3 and 9,
    // which navRepeatCounter() shows being skipped altogether.
    QTest::newRow("type 6 unknown") << 1 << "6" << 9 << "0";
    QTest::newRow("type 8 unknown") << 1 << "8" << 9 << "0";
    // Class (column 11) -> ncls (10)
    QTest::newRow("class H") << 11 << "H" << 10 << "1";
    QTest::newRow("class L") << 11 << "L" << 10 << "2";
    QTest::newRow("class T") << 11 << "T" << 10 << "3";
    QTest::newRow("class MH") << 11 << "MH" << 10 << "4";
    QTest::newRow("class HH") << 11 << "HH" << 10 << "5";
    QTest::newRow("class HA") << 11 << "HA" << 10 << "6";
    QTest::newRow("class h is not H") << 11 << "h" << 10 << "0";
    QTest::newRow("class empty") << 11 << "" << 10 << "0";
    // Usage (column 9) -> nuse (11)
    QTest::newRow("usage H") << 9 << "H" << 11 << "1";
    QTest::newRow("usage L") << 9 << "L" << 11 << "2";
    QTest::newRow("usage B") << 9 << "B" << 11 << "3";
    QTest::newRow("usage R") << 9 << "R" << 11 << "4";
    QTest::newRow("usage T") << 9 << "T" << 11 << "5";
    QTest::newRow("usage other") << 9 << "X" << 11 << "0";
    // Frequency (column 8) -> nfrq (4), altitude (column 24) -> nalt (14)
    QTest::newRow("frequency") << 8 << "113900M" << 4 << "113.900";
    // An empty navaid frequency is written as 0.0, while unreadable text such as "?" goes through
    // the number formatting and gives 0.000. The two texts are not interchangeable in these
    // comparisons.
    QTest::newRow("frequency empty") << 8 << "" << 4 << "0.0";
    // The altitude is cut to a whole number, not rounded: 12.7 gives 12.
    QTest::newRow("altitude decimal") << 24 << "12.7" << 14 << "12";
    QTest::newRow("altitude negative") << 24 << "-20" << 14 << "-20";
    QTest::newRow("altitude u is not U") << 24 << "u" << 14 << "0";
    // Numbers that do not fit read as 0.
    QTest::newRow("altitude beyond int") << 24 << "1e12" << 14 << "0";
    // Columns copied as they are keep inner blanks.
    QTest::newRow("name kept") << 5 << " SAINT  YAN " << 3 << " SAINT  YAN ";
    QTest::newRow("state kept") << 4 << "" << 8 << "";
}

void TestDafif::navMappings()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(int, outPos);
    QFETCH(QString, expected);
    Dafif::NavState state;
    // One column differs from the default line, so a wrong output field can be traced to that
    // column's mapping. The fresh state keeps rows independent of one another.
    const Result r = Dafif::convertNav(navFields({{column, value}}), state, gv);
    QCOMPARE(r.status, Result::Line);
    const QStringList out = r.text.split(';');
    QCOMPARE(out.size(), 17);
    QCOMPARE(out.at(outPos), expected);
}

void TestDafif::navRepeatCounter()
{
    Dafif::NavState state;
    QStringList keys;
    // Collects field 1 of each converted line, the key made of country, type, identifier and
    // counter, and "-" where no line came out. All calls share `state`, so their order matters.
    auto run = [&](const QStringList &fields) {
        const Result r = Dafif::convertNav(fields, state, gv);
        keys << (r.isLine() ? r.text.section(';', 1, 1) : QString("-"));
    };
    run(navFields());
    run(navFields());
    run(navFields({{1, "3"}})); // TACAN: skipped, does not break the group
    run(navFields({{1, "9"}})); // DME: skipped too
    run(navFields());
    run(navFields({{2, "BE"}}));  // another country
    run(navFields());             // back: starts at 0 again
    run(navFields({{0, "pgs"}})); // keys compare case-sensitively
    run(navFields({{1, "2"}}));   // another type
    // The counter compares a line with the last converted one, not with all earlier ones. Skipped
    // lines leave it alone, so the third PGS gets 2, but after the Belgian line the same French
    // navaid starts again at 0.
    QCOMPARE(keys, QStringList({"FR1PGS0", "FR1PGS1", "-", "-", "FR1PGS2", "BE1PGS0", "FR1PGS0",
                                "FR1pgs0", "FR2PGS0"}));

    // A new run starts fresh.
    Dafif::NavState fresh;
    QCOMPARE(Dafif::convertNav(navFields(), fresh, gv).text.section(';', 1, 1), QString("FR1PGS0"));
}

void TestDafif::navShortLines()
{
    Dafif::NavState state;
    QVERIFY(Dafif::convertNav(navFields(), state, gv).isLine());

    // A line cut before the altitude column is reported and leaves the
    // repeat state alone: the next complete line still counts as a repeat.
    QStringList cut = navFields();
    // Leaves 24 columns, one fewer than needed; the report must name both the count found and the
    // count required.
    cut.removeLast();
    const Result r = Dafif::convertNav(cut, state, gv);
    QCOMPARE(r.status, Result::Rejected);
    QVERIFY(r.text.contains("24"));
    QVERIFY(r.text.contains("25"));
    QCOMPARE(Dafif::convertNav(navFields(), state, gv).text.section(';', 1, 1), QString("FR1PGS1"));

    // A TACAN line is filtered on its type before its length matters.
    QCOMPARE(Dafif::convertNav(split("TAC\t3"), state, gv).status, Result::Skipped);
    // Type 1 is not filtered, so here the missing columns do matter. With the type column itself
    // missing there is nothing to filter on, and the line is rejected as well.
    QCOMPARE(Dafif::convertNav(split("TAC\t1"), state, gv).status, Result::Rejected);
    QCOMPARE(Dafif::convertNav(split("TAC"), state, gv).status, Result::Rejected);
    // A blank line (an empty line in the file) gives nothing and no report.
    QCOMPARE(Dafif::convertNav(split(""), state, gv).status, Result::Skipped);
}

void TestDafif::wptLine()
{
    const Result r = Dafif::convertWpt(wptFields(), gv);
    QCOMPARE(r.status, Result::Line);
    // Column 128 (180 degrees), row 126 (1.5 degrees south).
    QCOMPARE(r.text, QString("8388734;ABBEY;ABBEYUK;ABBEY;UK;EN;N;6;2;-5400.00;648000.00;0;0.0;"
                             "123.4;12.5;LON"));

    const Result west = Dafif::convertWpt(wptFields({{14, "0.5"}, {16, "-3"}}), gv);
    // -3 degrees wraps to 357, and 357 / 1.40625 = 253.9 gives column 253; latitude 0.5 gives row
    // 128.
    QCOMPARE(west.text.section(';', 0, 0), QString::number(253 * 65536 + 128));
    QCOMPARE(west.text.section(';', 9, 10), QString("1800.00;1285200.00"));
}

void TestDafif::wptFilterAndMappings_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("outPos");
    QTest::addColumn<QString>("expected"); // "-" when the line is skipped
    // Only the exact text "Y" in column 3 filters a waypoint; the next two rows show that neither
    // a lower-case letter nor a longer text does.
    QTest::newRow("Y skipped") << 3 << "Y" << 6 << "-";
    QTest::newRow("y kept") << 3 << "y" << 6 << "y";
    QTest::newRow("YY kept") << 3 << "YY" << 6 << "YY";
    QTest::newRow("type I") << 4 << "I" << 7 << "1";
    QTest::newRow("type N") << 4 << "N" << 7 << "4";
    QTest::newRow("type R") << 4 << "R" << 7 << "6";
    QTest::newRow("type F") << 4 << "F" << 7 << "9";
    QTest::newRow("type V") << 4 << "V" << 7 << "10";
    QTest::newRow("type W") << 4 << "W" << 7 << "12";
    // An unknown or empty waypoint type falls back to 1, the same code as "I", whereas an unknown
    // usage falls back to 0.
    QTest::newRow("type other") << 4 << "X" << 7 << "1";
    QTest::newRow("type empty") << 4 << "" << 7 << "1";
    QTest::newRow("usage H") << 7 << "H" << 8 << "1";
    QTest::newRow("usage L") << 7 << "L" << 8 << "2";
    QTest::newRow("usage B") << 7 << "B" << 8 << "3";
    // T is 4 and R is 5 for waypoints, the reverse of the navaid usage codes in
    // navMappings_data(), so the two mappings cannot share one table.
    QTest::newRow("usage T") << 7 << "T" << 8 << "4";
    QTest::newRow("usage R") << 7 << "R" << 8 << "5";
    QTest::newRow("usage V") << 7 << "V" << 8 << "6";
    QTest::newRow("usage other") << 7 << "l" << 8 << "0";
    QTest::newRow("bearing kept as text") << 8 << "N/A" << 13 << "N/A";
    // The pole is the edge of the accepted range and must still find a latitude band: -90 * 3600 =
    // -324000.
    QTest::newRow("latitude on the pole") << 14 << "-90" << 9 << "-324000.00";
}

void TestDafif::wptFilterAndMappings()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(int, outPos);
    QFETCH(QString, expected);
    const Result r = Dafif::convertWpt(wptFields({{column, value}}), gv);
    // "-" stands for a skipped line. The test returns here because such a line has no output
    // fields to look up.
    if (expected == "-") {
        QCOMPARE(r.status, Result::Skipped);
        return;
    }
    QCOMPARE(r.status, Result::Line);
    const QStringList out = r.text.split(';');
    QCOMPARE(out.size(), 16);
    QCOMPARE(out.at(outPos), expected);
}

void TestDafif::ilsLine()
{
    Dafif::IlsState state;
    const Result r = Dafif::convertIls(ilsFields("LFPG", "L"), state);
    QCOMPARE(r.status, Result::Line);
    QCOMPARE(r.text, QString("ILS;0;LFPGL1;LFPG;27L;IPGS;CHARLES;32;1800.00;1290600.00;392;"
                             "110.100;3.00;0.0;0.0"));
    QCOMPARE(r.text.split(';').size(), 15);

    // Unknown values, an eastern longitude and a glide angle with decimals.
    const Result u = Dafif::convertIls(
        ilsFields("LFPG", "G", {{5, "U"}, {10, "U"}, {17, "2.25"}, {7, "2.876"}}), state);
    // The glide angle is rounded to two decimals, so 2.876 becomes 2.88, and "U" gives 0 for the
    // altitude but 0.0 for the frequency. The counter is 1 although a line came before, because
    // that one had the letter L.
    QCOMPARE(u.text, QString("ILS;0;LFPGG1;LFPG;27L;IPGS;CHARLES;128;1800.00;8100.00;0;0.0;2.88;"
                             "0.0;0.0"));
}

void TestDafif::ilsNumbering()
{
    Dafif::IlsState state;
    QStringList keys, types;
    auto run = [&](const QString &airport, const QString &letter) {
        const QStringList out =
            Dafif::convertIls(ilsFields(airport, letter), state).text.split(';');
        keys << out.at(2);
        types << out.at(7);
    };
    // These eight letters map to successive powers of two, from 16 for D to 2048 for O.
    for (const char *letter : {"D", "L", "Z", "G", "B", "I", "M", "O"})
        run("LFPG", letter);
    run("LFPG", "G");
    run("LFPG", "G");
    run("LFPG", "X"); // not a component the simulator knows
    run("LFPG", "X");
    run("EGLL", "G"); // new airport: every letter starts again
    run("EGLL", "L");
    run("LFPG", "G"); // the first airport again, after another one
    run("lfpg", "G"); // airports compare exactly
    // Each letter has its own counter within the current airport, and other letters in between do
    // not reset it: G reaches 3 although B, I, M and O came after its first line. A change of
    // airport clears the counters, so LFPG starts again at 1 when it returns after EGLL.
    QCOMPARE(keys, QStringList({"LFPGD1", "LFPGL1", "LFPGZ1", "LFPGG1", "LFPGB1", "LFPGI1",
                                "LFPGM1", "LFPGO1", "LFPGG2", "LFPGG3", "LFPGX1", "LFPGX2",
                                "EGLLG1", "EGLLL1", "LFPGG1", "lfpgG1"}));
    // An unknown letter gets type 0 but is still written and counted, so X appears as X1 and X2.
    QCOMPARE(types, QStringList({"16", "32", "64", "128", "256", "512", "1024", "2048", "128",
                                 "128", "0", "0", "128", "32", "128", "128"}));

    // A short line neither counts nor switches the airport.
    Dafif::IlsState s2;
    Dafif::convertIls(ilsFields("LFPG", "G"), s2);
    // Had this line switched the airport to EGLL, the next LFPG line would be numbered 1 again
    // instead of 2.
    QCOMPARE(Dafif::convertIls(split("EGLL\t27L\tG"), s2).status, Result::Rejected);
    QCOMPARE(Dafif::convertIls(ilsFields("LFPG", "G"), s2).text.section(';', 2, 2),
             QString("LFPGG2"));
}

void TestDafif::comLine()
{
    // Airport, type, name, (column 3), then six frequency columns.
    const Result r = Dafif::convertCom(split("LFPG\tTWR\tDE GAULLE TOWER\tX\t118700K\tU\t119250M\t"
                                             "\t120500\t121500M"));
    QCOMPARE(r.status, Result::Line);
    const QStringList out = r.text.split(';');
    QCOMPARE(out.size(), 13); // the marker and the 12 fields of table COM
    // Five frequencies are read, from columns 4 to 8, so the 121500M in column 9 does not appear;
    // the last two fields are fixed at 0.0. Name and type change places in the output. "U" gives
    // 0.0 but an empty column gives 0.000, unlike the navaid conversion.
    QCOMPARE(r.text, QString("COM;0;0;LFPG;DE GAULLE TOWER;TWR;118.700;0.0;119.250;0.000;120.500;"
                             "0.0;0.0"));

    // Another line of the same airport gets the same tile and key.
    const Result again = Dafif::convertCom(split("LFPG\tAPP\tDE GAULLE APP\t\tU\tU\tU\tU\tU"));
    QCOMPARE(again.text, QString("COM;0;0;LFPG;DE GAULLE APP;APP;0.0;0.0;0.0;0.0;0.0;0.0;0.0"));

    // Fewer than five frequency columns (a trimmed line loses its empty
    // trailing columns) is reported.
    const Result cut = Dafif::convertCom(split("LFPG\tTWR\tTOWER\t\t118700K"));
    QCOMPARE(cut.status, Result::Rejected);
    QVERIFY(cut.text.contains("5") && cut.text.contains("9"));
}

void TestDafif::keyLine()
{
    // The key joins column 3 and then column 1, here LFPG and CHARLES DE GAULLE; the other columns
    // are ignored.
    QCOMPARE(Dafif::convertKeyLine(split("X\tCHARLES DE GAULLE\tFR\tLFPG\tmore\tcolumns")).text,
             QString("NAV;0;LFPGCHARLES DE GAULLE"));
    // One of the two parts may be empty as long as the joined key is not; refusedValues_data()
    // covers the case where both are.
    QCOMPARE(Dafif::convertKeyLine(split("\tB\t\t")).text, QString("NAV;0;B"));
    QCOMPARE(Dafif::convertKeyLine(split("A\tB\tC")).status, Result::Rejected);
}

void TestDafif::shortLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("columns");
    QTest::addColumn<Result::Status>("status");
    QTest::newRow("NAV 24") << "NAV" << 24 << Result::Rejected;
    QTest::newRow("NAV 25") << "NAV" << 25 << Result::Line;
    QTest::newRow("WPT 18") << "WPT" << 18 << Result::Rejected;
    QTest::newRow("WPT 19") << "WPT" << 19 << Result::Line;
    QTest::newRow("WPT 3") << "WPT" << 3 << Result::Rejected;
    QTest::newRow("ILS 18") << "ILS" << 18 << Result::Rejected;
    QTest::newRow("ILS 19") << "ILS" << 19 << Result::Line;
    QTest::newRow("COM 8") << "COM" << 8 << Result::Rejected;
    QTest::newRow("COM 9") << "COM" << 9 << Result::Line;
    QTest::newRow("key 3") << "KEY" << 3 << Result::Rejected;
    QTest::newRow("key 4") << "KEY" << 4 << Result::Line;
}

// Every conversion accepts a line of exactly the columns it reads and
// reports one column fewer, without reading past its end.
void TestDafif::shortLines()
{
    QFETCH(QString, kind);
    QFETCH(int, columns);
    QFETCH(Result::Status, status);
    QStringList fields;
    // Single digits are valid wherever a number is needed: the coordinates stay in range, type 1
    // is not a filtered navaid type and "3" in column 3 is not the waypoint filter value. Only the
    // number of columns can then decide the result.
    for (int i = 0; i < columns; ++i)
        fields << QString::number(i % 10);
    Result r;
    Dafif::NavState nav;
    Dafif::IlsState ils;
    if (kind == "NAV")
        r = Dafif::convertNav(fields, nav, gv);
    else if (kind == "WPT")
        r = Dafif::convertWpt(fields, gv);
    else if (kind == "ILS")
        r = Dafif::convertIls(fields, ils);
    else if (kind == "COM")
        r = Dafif::convertCom(fields);
    else
        r = Dafif::convertKeyLine(fields);
    QCOMPARE(r.status, status);
    if (status == Result::Rejected)
        QVERIFY(r.text.contains(QString::number(columns)));
}

void TestDafif::refusedValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("why"); // part of the reason; empty: the line is written

    // Column numbers of the latitude, longitude, key and name for the kinds that carry a position,
    // so that the same bad and good values run against all three converters.
    const struct
    {
        const char *kind;
        int lat;
        int lon;
        int key;
        int name;
    } kinds[] = {{"NAV", 18, 20, 0, 5}, {"WPT", 14, 16, 0, 5}, {"ILS", 15, 17, 0, 4}};
    for (const auto &k : kinds) {
        auto row = [&](const char *what, int column, const char *value, const char *why) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(k.kind, what, value)))
                << k.kind << column << value << why;
        };
        // Covers text that is no plain decimal number, values that parse as not finite, finite
        // values far out of range, and -90.001 just past the pole. 1e308 is finite itself but
        // overflows once multiplied by 3600.
        for (const char *bad : {"nan", "-inf", "1e999", "1e308", "94", "-90.001", "", "north",
                                "1,5", "0x10", "3e9"})
            row("latitude", k.lat, bad, "latitude");
        for (const char *bad : {"180.5", "-181", "1e308", "3e9", "inf", ""})
            row("longitude", k.lon, bad, "longitude");
        // The limits themselves are accepted, for latitude here and for longitude below.
        for (const char *good : {"90", "-90"})
            row("latitude", k.lat, good, "");
        for (const char *good : {"180", "-180", "+1.5"})
            row("longitude", k.lon, good, "");
        row("key", k.key, "", "identifiant vide");
        // Blanks alone count as an empty key, so testing the text for zero length would not be
        // enough.
        row("key", k.key, "  ", "identifiant vide");
        // The output fields are separated by semicolons, so a value holding one would shift the
        // fields after it. The reason must quote the value.
        row("name", k.name, "A;B", "A;B");
        row("name", k.name, ";", "« ; »");
    }
    QTest::newRow("WPT navaid ;") << "WPT" << 18 << "LON;DON" << "LON;DON";
    QTest::newRow("COM airport empty") << "COM" << 0 << "" << "identifiant vide";
    QTest::newRow("COM name ;") << "COM" << 2 << "TWR;APP" << "TWR;APP";
    QTest::newRow("key line ;") << "KEY" << 3 << "A;B" << "A;B";
    QTest::newRow("key line empty") << "KEY" << 3 << "" << "identifiant vide";
}

// A value that cannot be written exactly refuses the whole line, says why,
// and leaves the numbering as if the line were not there.
void TestDafif::refusedValues()
{
    QFETCH(QString, kind);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, why);

    Dafif::NavState nav;
    Dafif::IlsState ils;
    auto run = [&](const std::map<int, QString> &changes) {
        if (kind == "NAV")
            return Dafif::convertNav(navFields(changes), nav, gv);
        if (kind == "WPT")
            return Dafif::convertWpt(wptFields(changes), gv);
        if (kind == "ILS")
            return Dafif::convertIls(ilsFields("LFPG", "G", changes), ils);
        // The key line has an empty column 1 on purpose: blanking column 3 then leaves the joined
        // key empty. With a name in column 1 the line would still be accepted.
        QStringList f = kind == "COM" ? split("LFPG\tTWR\tTOWER\t\t118700K\tU\tU\tU\tU")
                                      : split("X\t\tFR\tLFPG");
        for (const auto &c : changes)
            f[c.first] = c.second;
        return kind == "COM" ? Dafif::convertCom(f) : Dafif::convertKeyLine(f);
    };
    const Result r = run({{column, value}});
    if (why.isEmpty()) {
        QCOMPARE(r.status, Result::Line);
        return;
    }
    QCOMPARE(r.status, Result::Rejected);
    QVERIFY2(r.text.contains(why), qPrintable(r.text));
    // Runs the unchanged line on the same state. Had the refused line been counted, the navaid key
    // would end in 1 or the ILS key in 2.
    const Result next = run({});
    QCOMPARE(next.status, Result::Line);
    if (kind == "NAV")
        QCOMPARE(next.text.section(';', 1, 1), QString("FR1PGS0"));
    if (kind == "ILS")
        QCOMPARE(next.text.section(';', 2, 2), QString("LFPGG1"));
}

// ---- The converter slots on a real window -----------------------------------

void TestDafif::cleanupTestCase()
{
    // Destroys the window while the temporary directory and gv, which are members too, still
    // exist.
    m_fixture.reset();
}

void TestDafif::runSlot(const QByteArray &slot, const QByteArray &content, ModalAnswerer &answers,
                        bool withQuestion, QMessageBox::StandardButton button)
{
    // All rows write to the same temporary directory, so a running number gives each call its own
    // file.
    static int serial = 0;
    const QString fileName = m_files.filePath(QStringLiteral("dafif%1.txt").arg(++serial));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // The content must be flushed to disk before the slot opens the file by name.
    file.close();
    // The answers have to be queued before the slot runs, because its dialogs are modal and block
    // until answered. The question about the existing list comes before the file dialog, so its
    // answer is queued first.
    if (withQuestion)
        answers.press(button);
    answers.chooseFiles({fileName});
    // Called by name, so a misspelt or renamed slot fails here at run time, not when compiling.
    // The call returns after the slot has finished, so the checks that follow see its result.
    QVERIFY(QMetaObject::invokeMethod(window(), slot.constData()));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
}

void TestDafif::converterSlots_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("kind"); // the file kind named by the titles
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    const QByteArray navLine = navFields().join('\t').toUtf8();
    const QByteArray tacan = navFields({{1, "3"}}).join('\t').toUtf8();
    // The file mixes both line endings and puts a skipped TACAN line between two equal navaids.
    // The second must still be numbered 1, which shows that one state runs through the whole file.
    QTest::newRow("NAV")
        << QByteArray("on_btnDafifNav_clicked") << "NAV"
        << QByteArray("NAV_IDENT\tTYPE\tCTRY\n" + navLine + "\r\n" + tacan + "\n" + navLine + "\n")
        << QStringList({"16711809;FR1PGS0;PGS;PERIGUEUX;115.500;0.0;0.0;FR;24;1;6;1;"
                        "5400.00;1294200.00;328;0.0;0.0",
                        "16711809;FR1PGS1;PGS;PERIGUEUX;115.500;0.0;0.0;FR;24;1;6;1;"
                        "5400.00;1294200.00;328;0.0;0.0"});
    // The last line has no line break and must still be converted.
    QTest::newRow("WPT") << QByteArray("on_btnDafifWpt_clicked") << "WPT"
                         << QByteArray("WPT_IDENT\tCTRY\n" +
                                       wptFields({{3, "Y"}}).join('\t').toUtf8() + "\n" +
                                       wptFields().join('\t').toUtf8())
                         << QStringList(
                                {"8388734;ABBEY;ABBEYUK;ABBEY;UK;EN;N;6;2;-5400.00;648000.00;"
                                 "0;0.0;123.4;12.5;LON"});
    QTest::newRow("ILS") << QByteArray("on_btnDafifIls_clicked") << "ILS"
                         << QByteArray("ARPT_IDENT\tRWY_IDENT\tCOMP_TYPE\n" +
                                       ilsFields("LFPG", "L").join('\t').toUtf8() + "\n" +
                                       ilsFields("LFPG", "L").join('\t').toUtf8() + "\n")
                         << QStringList(
                                {"ILS;0;LFPGL1;LFPG;27L;IPGS;CHARLES;32;1800.00;1290600.00;392;"
                                 "110.100;3.00;0.0;0.0",
                                 "ILS;0;LFPGL2;LFPG;27L;IPGS;CHARLES;32;1800.00;1290600.00;392;"
                                 "110.100;3.00;0.0;0.0"});
    QTest::newRow("COM") << QByteArray("on_btnDafifCom_clicked") << "COM"
                         << QByteArray("ARPT_IDENT\tCOMM_TYPE\n"
                                       "LFPG\tTWR\tTOUR\t\t118700K\tU\tU\tU\tU\tU\n")
                         << QStringList({"COM;0;0;LFPG;TOUR;TWR;118.700;0.0;0.0;0.0;0.0;0.0;0.0"});
    // Empty columns at the end of a line are still columns: the tabs that
    // separate them survive the trimming of the line.
    QTest::newRow("COM empty last columns")
        << QByteArray("on_btnDafifCom_clicked") << "COM"
        << QByteArray("ARPT_IDENT\tCOMM_TYPE\n"
                      "LFPG\tTWR\tTOUR\t\t118700K\t\t\t\t\t\r\n")
        << QStringList({"COM;0;0;LFPG;TOUR;TWR;118.700;0.000;0.000;0.000;0.000;0.0;0.0"});
    // Columns 1 and 3 of this file give the key. The three slots below share the file and the
    // expected line, and differ in the slot name and, for ATS, in the kind shown in the titles.
    const QByteArray keyFile("ARPT_IDENT\tNAME\tSTATE\tICAO\n"
                             "FR12345\tCHARLES DE GAULLE\t\tLFPG\n");
    const QStringList keyLine({"NAV;0;LFPGCHARLES DE GAULLE"});
    QTest::newRow("Airport") << QByteArray("on_btnDafifApt_clicked") << "NAV" << keyFile << keyLine;
    QTest::newRow("Runway") << QByteArray("on_btnDafifRwy_clicked") << "NAV" << keyFile << keyLine;
    QTest::newRow("ATS") << QByteArray("on_btnDafifAts_clicked") << "ATS" << keyFile << keyLine;
}

// Each slot asks with its titles, keeps the existing lines on No, and starts
// its numbering afresh on the next click (where OK empties the list first).
void TestDafif::converterSlots()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    // A line already in the list is what triggers the question. Its text must survive the first
    // click, ahead of the new lines.
    window()->exportModel->setStringList({"GEN;APT;+;kept"});
    ModalAnswerer answers;
    runSlot(slot, content, answers, true, QMessageBox::No);
    QCOMPARE(exportLines(), QStringList({"GEN;APT;+;kept"}) + expected);

    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.seen().at(0).title, "Import de données DAFIF : " + kind);
    QVERIFY(answers.seen().at(0).text.startsWith("La liste d'export contient déjà "));
    QCOMPARE(answers.seen().at(1).className, QString("QFileDialog"));
    QCOMPARE(answers.seen().at(1).title, "Charger un fichier DAFIF : " + kind);

    runSlot(slot, content, answers, true, QMessageBox::Ok);
    // The exact match shows two things: the earlier lines are gone, and the counters restarted,
    // since numbering carried over would give FR1PGS2 where FR1PGS0 is expected.
    QCOMPARE(exportLines(), expected);
}

void TestDafif::slotsWithoutData_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("content");
    for (const char *slot :
         {"on_btnDafifNav_clicked", "on_btnDafifWpt_clicked", "on_btnDafifIls_clicked",
          "on_btnDafifCom_clicked", "on_btnDafifApt_clicked", "on_btnDafifRwy_clicked",
          "on_btnDafifAts_clicked"}) {
        // Four columns are enough for a key line, so a header taken for data would show:
        // convertKeyLine() would make NAV;0;DB of it.
        QTest::addRow("%s header only", slot) << QByteArray(slot) << QByteArray("A\tB\tC\tD\n");
        QTest::addRow("%s empty file", slot) << QByteArray(slot) << QByteArray();
    }
}

// A file holding no data line appends nothing; with an empty export list no
// question is asked.
void TestDafif::slotsWithoutData()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, content);
    window()->exportModel->setStringList({});
    ModalAnswerer answers;
    runSlot(slot, content, answers, false, QMessageBox::NoButton);
    // The one dialog is the file choice, so neither the question nor a report of unconverted lines
    // may appear.
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(exportLines(), QStringList());
}

// Lines that lack columns are left out and reported; the others are kept.
void TestDafif::slotReportsShortLines()
{
    window()->exportModel->setStringList({});
    ModalAnswerer answers;
    // The expected warnings must be announced before the slot runs, and Qt Test fails the test if
    // one of them does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DAFIF WPT.*3.*19"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DAFIF WPT.*ABBEY;X"));
    const QByteArray semicolon = wptFields({{5, "ABBEY;X"}}).join('\t').toUtf8();
    QFile file(m_files.filePath(QStringLiteral("rejected.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("WPT_IDENT\tCTRY\nCUT\tUK\tEN\n" + semicolon + "\n" +
               wptFields().join('\t').toUtf8() + "\n");
    file.close();
    // The list is empty, so no question comes first: the file dialog is answered before the report
    // box, the opposite of the order in runSlot().
    answers.chooseFiles({file.fileName()});
    answers.press(QMessageBox::Ok); // the box that names the lines not converted
    QVERIFY(QMetaObject::invokeMethod(window(), "on_btnDafifWpt_clicked"));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    // The report is the second dialog. value() gives a default entry if there was none, so the
    // comparisons fail cleanly instead of reading past the end.
    const SeenModal box = answers.seen().value(1);
    QCOMPARE(box.className, QString("QMessageBox"));
    QCOMPARE(box.title, QString("Import de données DAFIF : WPT"));
    QCOMPARE(box.text, QString::fromUtf8("2 ligne(s) du fichier n'ont pas été converties :\n"
                                         "ligne 2 : 3 colonnes au lieu de 19\n"
                                         "ligne 3 : la valeur « ABBEY;X » contient un « ; »"));
    QCOMPARE(exportLines(), QStringList({"8388734;ABBEY;ABBEYUK;ABBEY;UK;EN;N;6;2;-5400.00;"
                                         "648000.00;0;0.0;123.4;12.5;LON"}));
}

// Supplies main() with the application object and runs the test class. The moc file is included
// after it because a class with Q_OBJECT defined in a .cpp file needs its generated code in the
// same translation unit.
QTEST_MAIN(TestDafif)
#include "tst_dafif.moc"
