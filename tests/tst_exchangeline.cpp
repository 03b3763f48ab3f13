// The exchange-line reader: trimming and decoding, splitting, classification
// of codes, tables and operations, field-count checks, hex decoding; and the
// writer, whose lines the reader reads back value for value.

#include "exchangeline.h"
#include "exchangewriter.h"
#include "tarselschema.h"

#include <QtTest>

#include <cfloat>
#include <cstring>

using Exchange::Ending;
using Exchange::Line;

// Checks the text line format in both directions: fixed input lines go through the Exchange reader
// functions, and lines built by Exchange::Writer go back through the same reader and must return
// the original values. Most tests are table-driven, with a data function filling named columns and
// the test function fetching one row at a time. The table layouts come from TarselSchema, so the
// expected field counts depend on that catalogue as well as on the parser. The tests share no
// mutable state and need no order among themselves. The two metatype declarations let Line::Kind
// and Ending travel through the data columns.
Q_DECLARE_METATYPE(Exchange::Line::Kind)
Q_DECLARE_METATYPE(Exchange::Ending)

namespace {

// "CODE;TABLE;+;v0;v1;...;v(n-1)" followed by `tail`.
QString replaceLine(const QString &code, const QString &table, int n, const QString &tail = {})
{
    // Three fixed fields come before the values, so n values make n + 3 fields. That is where the
    // fieldsNeeded numbers of parseLine_data come from: NAV has 17 columns, hence 20.
    QStringList fields{code, table, QStringLiteral("+")};
    // With n = 0 the loop adds nothing and the result is "CODE;TABLE;+", without a trailing
    // separator.
    for (int i = 0; i < n; ++i)
        fields << QStringLiteral("v%1").arg(i);
    return fields.join(QLatin1Char(';')) + tail;
}

// A written line as a file carries it, read back by the reader.
Line readBack(const QString &written)
{
    // The CR LF is added here because the writer returns a line without its end. It also puts the
    // last value right before white space that the reader strips, which is what makes blanks at
    // the end of a value a real test.
    return Exchange::parseRawLine(written.toUtf8() + "\r\n");
}

// Built from a count and a character because a "\0" literal converted to QString would stop at the
// terminator and give an empty string.
const QString nul(1, QChar(0));

} // namespace

// Qt Test runs the private slots as tests. A slot named like another plus "_data" is not a test
// itself: it is called first, and the test then runs once per row it added. Renaming one of a pair
// without the other leaves the QFETCH calls without data.
class TestExchangeLine : public QObject
{
    Q_OBJECT
private slots:
    void decodeLine_data();
    void decodeLine();
    void splitKeepsEmptyFields();
    void parseLine_data();
    void parseLine();
    void replaceValuesAreExactlyTheTableColumns_data();
    void replaceValuesAreExactlyTheTableColumns();
    void decodeHex_data();
    void decodeHex();
    void everyCatalogueTableParses();
    void utf8Validity_data();
    void utf8Validity();
    void rawLinesAsReadLineCutsThem_data();
    void rawLinesAsReadLineCutsThem();
    void writtenTextsReadBack_data();
    void writtenTextsReadBack();
    void writerRefusesWhatTheReaderCannotGiveBack_data();
    void writerRefusesWhatTheReaderCannotGiveBack();
    void writtenRealsReadBackExactly_data();
    void writtenRealsReadBackExactly();
    void writtenBlobsReadBack();
    void writtenDeletesReadBack_data();
    void writtenDeletesReadBack();
};

void TestExchangeLine::decodeLine_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("expected");

    QTest::newRow("line feed") << QByteArray("GEN;NAV;-;ukey;;\n") << "GEN;NAV;-;ukey;;";
    QTest::newRow("CR LF") << QByteArray("GEN;NAV;+;1\r\n") << "GEN;NAV;+;1";
    // Stripping covers vertical tab and form feed as well as blanks, tabs and line ends, and it
    // works at both ends of the line.
    QTest::newRow("all white space kinds")
        << QByteArray(" \t\v\fWPT;WPT;+;x \t\r\n") << "WPT;WPT;+;x";
    QTest::newRow("inner blanks kept") << QByteArray("a ; b\n") << "a ; b";
    // The literal is cut after \xa9 because a hex escape takes as many hex digits as follow, and
    // the "a" of "ans" is one.
    QTest::newRow("UTF-8") << QByteArray("GEN;APT;+;Orl\xc3\xa9"
                                         "ans\n")
                           << QString::fromUtf8("GEN;APT;+;Orl\xc3\xa9"
                                                "ans");
    // The explicit length 18 is needed for the NUL to be part of the data, since the constructor
    // without a length stops at it. All that follows the NUL is dropped, including the operation,
    // so the text left is too short to be a delete.
    QTest::newRow("stops at NUL") << QByteArray("GEN;NAV\0;-;ukey;;\n", 18) << "GEN;NAV";
    QTest::newRow("NUL first") << QByteArray("\0GEN;NAV\n", 9) << "";
    QTest::newRow("empty") << QByteArray("\n") << "";
    // One replacement character stands for each bad byte here, two for \xff\xfe, and the
    // separators around them survive, so the fields stay countable.
    QTest::newRow("invalid UTF-8 replaced")
        << QByteArray("GEN;\xff\xfe;+")
        << QString("GEN;") + QChar(QChar::ReplacementCharacter) +
               QChar(QChar::ReplacementCharacter) + ";+";
}

void TestExchangeLine::decodeLine()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, expected);
    QCOMPARE(Exchange::decodeLine(raw), expected);
}

void TestExchangeLine::splitKeepsEmptyFields()
{
    // Five separators give six fields: the text before the first and after the last counts even
    // when empty, and a blank field keeps its blank.
    QCOMPARE(Exchange::splitFields(";a;;b; ;"), (QStringList{"", "a", "", "b", " ", ""}));
    // Empty text gives one empty field, not an empty list, so there is a first field to look at
    // even for an empty line.
    QCOMPARE(Exchange::splitFields(""), QStringList{""});
}

void TestExchangeLine::parseLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Line::Kind>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("keyValue");
    // Total fields the line should have had, set for Malformed rows and 0 for the others. It
    // counts the code, table and operation too.
    QTest::addColumn<int>("fieldsNeeded");

    // Deletes
    QTest::newRow("whole-table delete, export form")
        << "GEN;NAV;-;ukey;;" << Line::TableDelete << "NAV"
        << "ukey"
        << "" << 0;
    // The key is trimmed before it is tested for emptiness, so a key of blanks means the whole
    // table just as an empty one does. The writer tests below rely on this when they demand that
    // such keys be refused.
    QTest::newRow("whole-table delete, blank key")
        << "GEN;NAV;-;ukey; ;" << Line::TableDelete << "NAV"
        << "ukey"
        << "" << 0;
    // The last separator opens an empty fifth field, and that is enough: "WPT;WPT;-;ukey;" splits
    // into WPT, WPT, -, ukey and an empty key.
    QTest::newRow("whole-table delete, five fields")
        << "WPT;WPT;-;ukey;" << Line::TableDelete << "WPT"
        << "ukey"
        << "" << 0;
    // Key column and key value are trimmed, unlike the code, table and operation fields, which
    // must match exactly, and unlike the values of a replace line.
    QTest::newRow("keyed delete, trimmed")
        << "M3D;MOD;-; name ; house.smf ;" << Line::KeyedDelete << "MOD"
        << "name"
        << "house.smf" << 0;
    QTest::newRow("keyed delete, no trailing ;, extra fields ignored")
        << "GEN;COM;-;capt;LFPG;x;y" << Line::KeyedDelete << "COM"
        << "capt"
        << "LFPG" << 0;
    // Without the fifth field the line is an error and not a whole-table delete, so a line cut
    // short before its key cannot empty a table. The table is still reported, since it was
    // recognised.
    QTest::newRow("delete with four fields") << "GEN;NAV;-;ukey" << Line::Malformed << "NAV"
                                             << ""
                                             << "" << 5;
    QTest::newRow("delete with three fields") << "GEN;NAV;-" << Line::Malformed << "NAV"
                                              << ""
                                              << "" << 5;

    // Codes, tables and operations are compared exactly
    QTest::newRow("lower-case code") << "gen;NAV;-;ukey;;" << Line::UnknownDatabase << ""
                                     << ""
                                     << "" << 0;
    QTest::newRow("lower-case table") << "GEN;nav;-;ukey;;" << Line::UnknownTable << ""
                                      << ""
                                      << "" << 0;
    // NAV exists under GEN, but tables are looked up within the line's own code, so the same name
    // under WPT is unknown.
    QTest::newRow("table of another code") << "WPT;NAV;-;ukey;;" << Line::UnknownTable << ""
                                           << ""
                                           << "" << 0;
    QTest::newRow("table field not trimmed") << "GEN; NAV;-;ukey;;" << Line::UnknownTable << ""
                                             << ""
                                             << "" << 0;
    QTest::newRow("code field not trimmed") << "GEN ;NAV;-;ukey;;" << Line::UnknownDatabase << ""
                                            << ""
                                            << "" << 0;
    QTest::newRow("empty line") << "" << Line::UnknownDatabase << ""
                                << ""
                                << "" << 0;
    // An unrecognised operation is neither an error nor a delete: the table is resolved, but the
    // key fields stay empty even though the line carries "ukey" and "X".
    QTest::newRow("unknown operation") << "GEN;NAV;*;ukey;X;" << Line::NoOp << "NAV"
                                       << ""
                                       << "" << 0;
    // The blank before the minus makes it a different operation, so the line does nothing rather
    // than deleting X.
    QTest::newRow("operation not trimmed") << "GEN;NAV; -;ukey;X;" << Line::NoOp << "NAV"
                                           << ""
                                           << "" << 0;

    // Short lines
    QTest::newRow("code alone") << "GEN" << Line::Malformed << ""
                                << ""
                                << "" << 3;
    QTest::newRow("no operation") << "GEN;NAV" << Line::Malformed << "NAV"
                                  << ""
                                  << "" << 3;
    // The table name is checked before the field count: two fields would be too few, yet the
    // unknown table is what gets reported, and fieldsNeeded stays 0.
    QTest::newRow("unknown table, no operation") << "GEN;FOO" << Line::UnknownTable << ""
                                                 << ""
                                                 << "" << 0;
    // 16 values make 19 fields where NAV needs 3 + 17 = 20.
    QTest::newRow("replace one value short")
        << replaceLine("GEN", "NAV", 16) << Line::Malformed << "NAV"
        << ""
        << "" << 20;
    QTest::newRow("replace with no value") << "GEN;NAV;+" << Line::Malformed << "NAV"
                                           << ""
                                           << "" << 20;

    // Replace lines
    QTest::newRow("replace exact") << replaceLine("GEN", "NAV", 17) << Line::Replace << "NAV"
                                   << ""
                                   << "" << 0;
    // The trailing separator makes an empty 21st field, which is ignored like other surplus fields
    // in the next row.
    QTest::newRow("replace trailing ;")
        << replaceLine("GEN", "NAV", 17, ";") << Line::Replace << "NAV"
        << ""
        << "" << 0;
    QTest::newRow("replace extra fields")
        << replaceLine("GEN", "NAV", 17, ";x;y;z") << Line::Replace << "NAV"
        << ""
        << "" << 0;
    QTest::newRow("SIDSTAR carries eleven values")
        << replaceLine("RTE", "SIDSTAR", 11) << Line::Replace << "SIDSTAR"
        << ""
        << "" << 0;
    QTest::newRow("SIDSTAR with ten values")
        << replaceLine("RTE", "SIDSTAR", 10) << Line::Malformed << "SIDSTAR"
        << ""
        << "" << 14;
    QTest::newRow("ATSROUTE carries twenty-six values")
        << replaceLine("RTE", "ATSROUTE", 26) << Line::Replace << "ATSROUTE"
        << ""
        << "" << 0;
    QTest::newRow("ATSROUTE with twenty-five values")
        << replaceLine("RTE", "ATSROUTE", 25) << Line::Malformed << "ATSROUTE"
        << ""
        << "" << 29;
    QTest::newRow("OBJ Light has twelve values")
        << replaceLine("OBJ", "Light", 12) << Line::Replace << "Light"
        << ""
        << "" << 0;
    QTest::newRow("TXY Light has eight values")
        << replaceLine("TXY", "Light", 8) << Line::Replace << "Light"
        << ""
        << "" << 0;
    // Light exists in two databases with different widths, 12 columns in OBJ and 8 in TXY. Eight
    // values are complete under TXY but short under OBJ, which needs 3 + 12 = 15 fields, so the
    // layout has to be chosen by code and table together.
    QTest::newRow("OBJ Light with TXY's eight values")
        << replaceLine("OBJ", "Light", 8) << Line::Malformed << "Light"
        << ""
        << "" << 15;

    // OSM identifier list
    QTest::newRow("OSM alone") << "OSM" << Line::OsmStart << ""
                               << ""
                               << "" << 0;
    // Only the first field decides: the rest looks like a replace line for GEN but is not
    // interpreted.
    QTest::newRow("OSM with fields") << "OSM;GEN;+;x" << Line::OsmStart << ""
                                     << ""
                                     << "" << 0;
    QTest::newRow("osm lower case") << "osm" << Line::UnknownDatabase << ""
                                    << ""
                                    << "" << 0;
}

void TestExchangeLine::parseLine()
{
    QFETCH(QString, text);
    QFETCH(Line::Kind, kind);
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, keyValue);
    QFETCH(int, fieldsNeeded);

    const Line line = Exchange::parseLine(text);
    QCOMPARE(line.kind, kind);
    QCOMPARE(line.text, text);
    // The table pointer is null when the code or table was not recognised, which the rows express
    // as an empty name.
    QCOMPARE(line.table ? line.table->table : QString(), table);
    QCOMPARE(line.keyColumn, keyColumn);
    QCOMPARE(line.keyValue, keyValue);
    QCOMPARE(line.fieldsNeeded, fieldsNeeded);
    // Callers that read values() on a delete, a malformed or an ignored line get an empty list,
    // never a partial set of columns.
    if (line.kind != Line::Replace)
        QVERIFY(line.values().isEmpty());
}

void TestExchangeLine::replaceValuesAreExactlyTheTableColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("texture, hex kept as text") << "M3D;TEXTURE;+;roof;2;1;ff0000ff00ff00ff"
                                               << QStringList{"roof", "2", "1", "ff0000ff00ff00ff"};
    // TEXTURE has four columns, so reading stops after "00"; the empty field and "extra" behind it
    // are not values.
    QTest::newRow("trailing ; and extra fields dropped")
        << "M3D;TEXTURE;+;roof;2;1;00;;extra" << QStringList{"roof", "2", "1", "00"};
    // The blanks around k and the decimal comma are kept, since no conversion happens at this
    // stage. The last separator is not surplus here: SCN has three columns, and the empty text
    // after it is the third value.
    QTest::newRow("values used as written")
        << "M3D;SCN;+; k ;1,5;" << QStringList{" k ", "1,5", ""};
}

void TestExchangeLine::replaceValuesAreExactlyTheTableColumns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    const Line line = Exchange::parseLine(text);
    QCOMPARE(line.kind, Line::Replace);
    QCOMPARE(line.values(), values);
}

void TestExchangeLine::decodeHex_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("mixed case") << "0A0b" << QByteArray("\x0a\x0b", 2);
    // Digits are paired from the right, so an odd count leaves the first digit alone as a low
    // half: "abc" gives 0a bc, not ab c0.
    QTest::newRow("odd count") << "abc" << QByteArray("\x0a\xbc", 2);
    QTest::newRow("non-hex skipped") << "zz12" << QByteArray("\x12", 1);
    QTest::newRow("texture") << "ff0000ff00ff00ff"
                             << QByteArray("\xff\x00\x00\xff\x00\xff\x00\xff", 8);
    QTest::newRow("separators skipped") << "de:ad be-ef" << QByteArray("\xde\xad\xbe\xef", 4);
    // The euro sign has no Latin-1 code and must be skipped like other non-hex characters. The
    // literal is split so that the digits 12 are not read as part of the \xac escape.
    QTest::newRow("outside Latin-1 skipped") << QString::fromUtf8("\xe2\x82\xac"
                                                                  "12")
                                             << QByteArray("\x12", 1);
    QTest::newRow("empty") << "" << QByteArray("", 0);
    QTest::newRow("no digit at all") << "xyz" << QByteArray("", 0);
}

void TestExchangeLine::decodeHex()
{
    QFETCH(QString, hex);
    QFETCH(QByteArray, bytes);
    const QByteArray decoded = Exchange::decodeHex(hex);
    QCOMPARE(decoded, bytes);
    // Holds decodeHex to the same result as Qt's own decoder, including which characters are
    // skipped and how an odd count is paired. The isNull check that follows is separate because
    // comparing QByteArrays treats null and empty as equal.
    QCOMPARE(decoded, QByteArray::fromHex(hex.toLatin1()));
    // An empty value must still be a (zero-length) blob, not NULL.
    QVERIFY(!decoded.isNull());
}

void TestExchangeLine::everyCatalogueTableParses()
{
    // Every table of every code accepts a replace line of exactly its column
    // count and refuses one value fewer; this also checks the code/table map.
    const QStringList expectedCodes{"GEN", "M3D", "OBJ", "TXY", "WPT", "RTE"};
    // The order of the codes is compared too, not just their presence.
    QCOMPARE(TarselSchema::databaseCodes(), expectedCodes);
    for (const QString &code : expectedCodes) {
        const auto tables = TarselSchema::exchangeTables(code);
        QVERIFY2(!tables.isEmpty(), qPrintable(code));
        for (const TarselSchema::ExchangeTable *table : tables) {
            const int n = table->valueCount();
            // isBlob runs parallel to the value columns, one flag per column; a shorter list would
            // shift or miss the choice between text and hex.
            QCOMPARE(table->isBlob.size(), n);
            const Line full = Exchange::parseLine(replaceLine(code, table->table, n));
            QCOMPARE(full.kind, Line::Replace);
            // Compares pointers, so the parser must return the catalogue's own entry and not a
            // copy or a table of the same name under another code.
            QCOMPARE(full.table, table);
            QCOMPARE(full.values().size(), n);
            const Line shortLine = Exchange::parseLine(replaceLine(code, table->table, n - 1));
            QCOMPARE(shortLine.kind, Line::Malformed);
            // A delete line names a column of the table.
            if (!table->deleteKey.isEmpty())
                QVERIFY2(table->columns.contains(table->deleteKey, Qt::CaseInsensitive),
                         qPrintable(table->table));
        }
    }
}

void TestExchangeLine::utf8Validity_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("offset"); // of the first byte that is not UTF-8, -1: none
    // Independent of the offset column: it tells whether every byte has a character in
    // Windows-1252, which valid UTF-8 can satisfy as well. A true here therefore does not show
    // which encoding the text was written in.
    QTest::addColumn<bool>("windows1252");
    QTest::newRow("ASCII") << QByteArray("WPT;WPT;+;x") << -1 << true;
    QTest::newRow("UTF-8 É") << QByteArray("a\xc3\x89" "b") << -1 << true;
    QTest::newRow("4-byte sequence") << QByteArray("\xf0\x9f\x98\x80") << -1 << true;
    QTest::newRow("Latin-1 É") << QByteArray("ab\xc9TOILE") << 2 << true;
    // The offset is that of the lead byte that starts the incomplete sequence, 2, and not the end
    // of the data, 3.
    QTest::newRow("cut sequence at the end") << QByteArray("ab\xc3") << 2 << true;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << 0 << true;
    // ED A0 80 has the shape of a three-byte sequence but would encode U+D800, a surrogate, which
    // UTF-8 forbids. The fault is reported at its first byte, after the x.
    QTest::newRow("surrogate") << QByteArray("x\xed\xa0\x80") << 1 << true;
    // Fails both ways: the value would be U+110000, and byte 0x90 has no character in
    // Windows-1252.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << 0 << false;
    QTest::newRow("undefined in Windows-1252") << QByteArray("a\x81") << 1 << false;
}

void TestExchangeLine::utf8Validity()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, offset);
    QFETCH(bool, windows1252);
    QCOMPARE(Exchange::invalidUtf8Offset(raw), offset);
    QCOMPARE(Exchange::readsAsWindows1252(raw), windows1252);
    QCOMPARE(Exchange::invalidUtf8Text(raw).isEmpty(), offset < 0);
    // Direct comparison with fromUtf8 works because the valid rows contain no NUL and no white
    // space at their ends, which decodeLine would remove. Add such a row and this check no longer
    // fits.
    if (offset < 0)
        QCOMPARE(Exchange::decodeLine(raw), QString::fromUtf8(raw));
    // Picks the row holding a lone 0xC9 byte, which must come out as U+00C9 when the encoding is
    // given, instead of as a replacement character.
    if (windows1252 && raw.contains('\xc9'))
        QVERIFY(Exchange::decodeLine(raw, 0, Exchange::Encoding::Windows1252).contains(QChar(0xC9)));
}

void TestExchangeLine::rawLinesAsReadLineCutsThem_data()
{
    QTest::addColumn<QByteArray>("data");
    // 18 bytes long, so the 150000 copies below make 2.7 million bytes. As 18 is not a power of
    // two, line starts drift against blocks of such a size and the cuts fall at varying places
    // within a line.
    const QByteArray line = "WPT;WPT;+;OKIPA;x\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no line end at the end") << QByteArray("a\nb;c");
    static const char withNul[] = "a\r\n\n\nb\0c\r\n";
    // sizeof counts the terminator, so one is taken off; the NUL inside the text stays. The 10
    // bytes make four lines, two of them just a line feed.
    QTest::newRow("CR LF, empty lines, NUL") << QByteArray(withNul, sizeof withNul - 1);
    // Lines across the blocks the file is read in, and one longer than a block.
    QTest::newRow("many blocks") << line.repeated(150000) + QByteArray(3 << 20, 'x') + "\nend";
}

void TestExchangeLine::rawLinesAsReadLineCutsThem()
{
    QFETCH(QByteArray, data);
    // Two independent devices over the same bytes: one is read with QIODevice::readLine as the
    // reference, the other goes through forEachRawLine. Neither is opened in text mode, so CR and
    // LF stay in the lines and are compared.
    QBuffer expected(&data), device(&data);
    QVERIFY(expected.open(QIODevice::ReadOnly) && device.open(QIODevice::ReadOnly));
    QList<QByteArray> lines;
    Exchange::forEachRawLine(device, [&lines](const QByteArray &raw) {
        lines << QByteArray(raw.constData(), raw.size()); // a deep copy: raw is borrowed
    });
    int i = 0;
    for (; !expected.atEnd(); ++i) {
        // Stops the test before at() runs past the end if too few lines were delivered; the size
        // check after the loop catches too many.
        QVERIFY(i < lines.size());
        QCOMPARE(lines.at(i), expected.readLine());
    }
    QCOMPARE(lines.size(), i);
}

void TestExchangeLine::writtenTextsReadBack_data()
{
    QTest::addColumn<QStringList>("values"); // of M3D SCN: key, Type, sType
    QTest::addColumn<Ending>("ending");

    // Both line endings get the same values, because the last value is exposed differently: with
    // Bare it may stand at the very end of the line, with Separator a ";" follows it.
    for (const Ending ending : {Ending::Bare, Ending::Separator}) {
        const char *const e = ending == Ending::Bare ? "bare" : "separator";
        QTest::addRow("plain, %s", e) << QStringList{"k", "1", "2"} << ending;
        // The hard case is "2  " with the bare ending, since decodeLine strips blanks at the end
        // of a line. The value must still come back with both its blanks.
        QTest::addRow("blanks at both ends of every value, %s", e)
            << QStringList{"  k ", " 1", "2  "} << ending;
        QTest::addRow("blank values, %s", e) << QStringList{" ", "  ", " "} << ending;
        QTest::addRow("empty values, %s", e) << QStringList{"", "", ""} << ending;
        // "%1 %2" would be altered if the line were put together with chained QString::arg calls,
        // which replace placeholders found in values already inserted.
        QTest::addRow("placeholders, quotes, accents, %s", e)
            << QStringList{"%1 %2", "\"l'été\"", "Zürich \U0001F6E9"} << ending;
        QTest::addRow("decimal comma, hex look-alike, %s", e)
            << QStringList{"1,5", "0x1F", "-"} << ending;
    }
}

void TestExchangeLine::writtenTextsReadBack()
{
    QFETCH(QStringList, values);
    QFETCH(Ending, ending);
    QString problem;
    const QString written = Exchange::Writer("M3D", "SCN", ending).replaceLine(values, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(written.startsWith(QLatin1String("M3D;SCN;+;")));
    const Line line = readBack(written);
    QCOMPARE(line.kind, Line::Replace);
    QCOMPARE(line.values(), values);
}

void TestExchangeLine::writerRefusesWhatTheReaderCannotGiveBack_data()
{
    QTest::addColumn<QString>("value");
    // A separator inside a value would split it in two on reading and push the later values one
    // column along; the format has no escape for it.
    QTest::newRow(";") << "a;b";
    QTest::newRow("CR") << "a\rb";
    QTest::newRow("LF") << "a\n";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("tab") << "\ta";
    QTest::newRow("NUL") << QString("a" + nul + "b");
    QTest::newRow("DEL") << "a\x7f";
    QTest::newRow("C1 control (NEL)") << QString("a") + QChar(0x85);
}

void TestExchangeLine::writerRefusesWhatTheReaderCannotGiveBack()
{
    QFETCH(QString, value);
    QVERIFY(!Exchange::fieldProblem(value).isEmpty());
    // The reason quotes the value on one line.
    QVERIFY(!Exchange::fieldProblem(value).contains(QLatin1Char('\n')));
    QVERIFY(Exchange::fieldProblem(value).size() < 200);

    const Exchange::Writer scenes("M3D", "SCN");
    for (int at = 0; at < 3; ++at) {
        QStringList values{"k", "1", "2"};
        values[at] = value;
        QString problem;
        // Starts at a value that is no column index, so the comparison below passes only if the
        // writer has set it.
        int column = -2;
        // A refused value in one column suppresses the whole line, so no partly filled record can
        // be written. The loop tries first, middle and last position.
        QCOMPARE(scenes.replaceLine(values, &problem, &column), QString());
        QCOMPARE(problem, Exchange::fieldProblem(value));
        QCOMPARE(column, at);
    }
    QString problem;
    QCOMPARE(scenes.deleteLine(value, &problem), QString());
    QCOMPARE(problem, Exchange::fieldProblem(value));
    // As a key, the value is refused for the same reason as in a replace line. Keys have further
    // rules about blanks, which writtenDeletesReadBack covers.
    QCOMPARE(Exchange::keyValueProblem(value), problem);
}

void TestExchangeLine::writtenRealsReadBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Six significant digits, the default of QString::number, would give 1.23457e+06 and lose the
    // last digits.
    QTest::newRow("1234567.0, no six-digit rounding") << 1234567.0 << "1234567";
    QTest::newRow("1234567.5") << 1234567.5 << "1234567.5";
    QTest::newRow("1e-300") << 1e-300 << "1e-300";
    QTest::newRow("1e300") << 1e300 << "1e+300";
    QTest::newRow("-0.0 keeps its sign") << -0.0 << "-0";
    QTest::newRow("0.0") << 0.0 << "0";
    QTest::newRow("0.1") << 0.1 << "0.1";
    // The expected texts are the shortest that read back to the same double: 16 digits are enough
    // for a third, while DBL_MAX takes 17.
    QTest::newRow("a third") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("arcseconds") << -451234.125 << "-451234.125";
    QTest::newRow("smallest subnormal") << 5e-324 << "5e-324";
    QTest::newRow("largest") << DBL_MAX << "1.7976931348623157e+308";
    // Above 2^53 doubles lie 2 apart, so this is the first representable value after 2^53 and has
    // to be written with all 16 digits and no exponent.
    QTest::newRow("2^53 + 2") << 9007199254740994.0 << "9007199254740994";
}

void TestExchangeLine::writtenRealsReadBackExactly()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Exchange::realText(value), text);
    const Exchange::Writer scenes("M3D", "SCN");
    const QString written = scenes.replaceLine(QVariantList{value, value, QVariant(float(value))});
    const Line line = readBack(written);
    QCOMPARE(line.kind, Line::Replace);
    QCOMPARE(line.values().at(0), text);
    bool ok = false;
    const double back = line.values().at(0).toDouble(&ok);
    QVERIFY(ok);
    // Compares the bytes because == holds between -0.0 and 0.0 and would let a lost sign pass.
    QVERIFY2(std::memcmp(&back, &value, sizeof value) == 0, qPrintable(line.values().at(0)));
}

void TestExchangeLine::writtenBlobsReadBack()
{
    // Bytes that would break a line written raw: ";", line ends, NUL, 0xFF.
    const QByteArray bytes("\xff\x00;\r\n\x0a\x0b\x7f", 8);
    const Exchange::Writer textures("M3D", "TEXTURE", Ending::Bare);
    // The null array is a case of its own and is expected back as an empty blob: the line has an
    // empty last field for both and cannot tell them apart. That empty field must still count as
    // the fourth value, or the line would be Malformed.
    for (const QByteArray &blob : {bytes, QByteArray("", 0), QByteArray()}) {
        const QString written = textures.replaceLine(QVariantList{"roof", 2, 1, blob});
        const Line line = readBack(written);
        QCOMPARE(line.kind, Line::Replace);
        QCOMPARE(Exchange::decodeHex(line.values().at(3)),
                 blob.isNull() ? QByteArray("", 0) : blob);
        QCOMPARE(line.values().at(3), line.values().at(3).toLower());
    }
    QCOMPARE(textures.replaceLine(QVariantList{"roof", 2, 1, QByteArray("\xff\x00\x00\xff", 4)}),
             QStringLiteral("M3D;TEXTURE;+;roof;2;1;ff0000ff"));
    // A blob column holding text is written as the hex of its bytes too.
    QCOMPARE(textures.valueText(3, QStringLiteral("a;b")), QStringLiteral("613b62"));
}

void TestExchangeLine::writtenDeletesReadBack_data()
{
    QTest::addColumn<QString>("dbCode");
    QTest::addColumn<QString>("table");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("keyValue");
    QTest::addColumn<QString>("written"); // empty: refused
    QTest::addColumn<QString>("tableDelete");

    QTest::newRow("navaid, export form") << "GEN"
                                         << "NAV" << Ending::Separator << "LFPG-VOR"
                                         << "GEN;NAV;-;ukey;LFPG-VOR;"
                                         << "GEN;NAV;-;ukey;;";
    // The bare form leaves out the separator after the key. In the whole-table line the final ";"
    // remains all the same, since it opens the empty fifth field without which the line would be
    // Malformed.
    QTest::newRow("runways by airport, window form") << "GEN"
                                                     << "RWY" << Ending::Bare << "LFPG"
                                                     << "GEN;RWY;-;rapt;LFPG"
                                                     << "GEN;RWY;-;rapt;";
    QTest::newRow("model by name") << "M3D"
                                   << "MOD" << Ending::Separator << "house.smf"
                                   << "M3D;MOD;-;name;house.smf;"
                                   << "M3D;MOD;-;name;;";
    QTest::newRow("scene files by scene") << "OBJ"
                                          << "FNM" << Ending::Separator << "paris"
                                          << "OBJ;FNM;-;scene;paris;"
                                          << "OBJ;FNM;-;scene;;";
    QTest::newRow("routes by route key") << "RTE"
                                         << "ATSROUTE" << Ending::Separator << "UN857EG"
                                         << "RTE;ATSROUTE;-;akey;UN857EG;"
                                         << "RTE;ATSROUTE;-;akey;;";
    // Writing this key would give exactly the line in the last column, which the reader takes as a
    // whole-table delete. Emptying a table therefore has its own method, tableDeleteLine.
    QTest::newRow("empty key: would empty the table") << "WPT"
                                                      << "WPT" << Ending::Bare << ""
                                                      << ""
                                                      << "WPT;WPT;-;ukey;";
    QTest::newRow("blank key") << "WPT"
                               << "WPT" << Ending::Bare << "  "
                               << ""
                               << "WPT;WPT;-;ukey;";
    // The reader trims keys, so this line would delete the record OKIPA instead of " OKIPA". The
    // trailing separator of the next row does not help, as the trimming is done on the field
    // itself.
    QTest::newRow("key with a leading blank") << "WPT"
                                              << "WPT" << Ending::Bare << " OKIPA"
                                              << ""
                                              << "WPT;WPT;-;ukey;";
    QTest::newRow("key with a trailing blank") << "WPT"
                                               << "WPT" << Ending::Separator << "OKIPA "
                                               << ""
                                               << "WPT;WPT;-;ukey;;";
    // Light has no delete key in the catalogue, so both the keyed and the whole-table form come
    // back empty.
    QTest::newRow("table without a delete line") << "OBJ"
                                                 << "Light" << Ending::Separator << "x"
                                                 << ""
                                                 << "";
}

void TestExchangeLine::writtenDeletesReadBack()
{
    QFETCH(QString, dbCode);
    QFETCH(QString, table);
    QFETCH(Ending, ending);
    QFETCH(QString, keyValue);
    QFETCH(QString, written);
    QFETCH(QString, tableDelete);

    const Exchange::Writer writer(dbCode, table, ending);
    // The table must have been found before its deleteKey is read further down.
    QVERIFY(writer.table());
    QString problem;
    QCOMPARE(writer.deleteLine(keyValue, &problem), written);
    // A problem text and a line exclude each other: exactly one of them is empty, so a caller may
    // test either.
    QCOMPARE(problem.isEmpty(), !written.isEmpty());
    if (!written.isEmpty()) {
        const Line line = readBack(written);
        QCOMPARE(line.kind, Line::KeyedDelete);
        QCOMPARE(line.keyColumn, writer.table()->deleteKey);
        QCOMPARE(line.keyValue, keyValue);
    }
    QCOMPARE(writer.tableDeleteLine(), tableDelete);
    if (!tableDelete.isEmpty())
        QCOMPARE(readBack(tableDelete).kind, Line::TableDelete);
}

// Runs on a QCoreApplication, as nothing here needs a display. The .moc include that follows is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestExchangeLine)
#include "tst_exchangeline.moc"
