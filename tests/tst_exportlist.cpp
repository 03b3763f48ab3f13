// Export list logic without a window: the lines it makes, the save name, and
// the writing and reading of export files.

#include "exportlist.h"
#include "tarselschema.h"

#include <QBuffer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QtTest>

// Each _data slot lays out rows, and Qt Test calls the slot of the same name once per row, which
// fetches its columns by name and compares them with what ExportList returns. Where a function can
// refuse, the expected line is empty and the problem text must then be filled. The slots share no
// members, so they can run singly or in any order; databases live in memory and written files in
// temporary directories.
class TestExportList : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void fieldTableLine_data();
    void fieldTableLine();
    void deleteLine_data();
    void deleteLine();
    void resultRowLineEndsWithSeparator();
    void proposedSaveName();
    void readLines_data();
    void readLines();
    void saveAndLoadRoundTrip();
    void saveFailureKeepsOldFile();
    void loadMissingFile();
    void tableIndexOfLine_data();
    void tableIndexOfLine();
    void fieldTableValues_data();
    void fieldTableValues();
    void formLine_data();
    void formLine();
};

void TestExportList::keys_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("keyCol");
    QTest::addColumn<QString>("deleteLine"); // of the key value K

    // The index runs from 0 for APT to 5 for WPT, and tableIndexOfLine() and formLine() return the
    // same numbers. The first field of a line is the database, GEN for the first five tables and
    // WPT for the last.
    QTest::newRow("APT") << 0 << "ukey" << 1 << "GEN;APT;-;ukey;K";
    QTest::newRow("COM") << 1 << "capt" << 2 << "GEN;COM;-;capt;K";
    QTest::newRow("RWY") << 2 << "rapt" << 1 << "GEN;RWY;-;rapt;K";
    QTest::newRow("ILS") << 3 << "iapt" << 2 << "GEN;ILS;-;iapt;K";
    QTest::newRow("NAV") << 4 << "ukey" << 1 << "GEN;NAV;-;ukey;K";
    QTest::newRow("WPT") << 5 << "ukey" << 2 << "WPT;WPT;-;ukey;K";
    // An index outside 0 to 5 gives an empty key code and column 0, and deleteLine() refuses it.
    QTest::newRow("none") << -1 << "" << 0 << "";
    QTest::newRow("past end") << 6 << "" << 0 << "";
}

void TestExportList::keys()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(int, keyCol);
    QFETCH(QString, deleteLine);
    QCOMPARE(ExportList::keyCode(index), key);
    QCOMPARE(ExportList::keyColumn(index), keyCol);
    QString problem;
    QCOMPARE(ExportList::deleteLine(index, QStringLiteral("K"), &problem), deleteLine);
    // Holds only if exactly one of the two is filled, so it catches both a refusal without a
    // reason and a reason given beside a good line.
    QCOMPARE(problem.isEmpty(), !deleteLine.isEmpty());
}

namespace {

// n values "v0".."v(n-1)", with `value` at position `at`.
QStringList valuesWith(int n, int at = -1, const QString &value = {})
{
    // The default position -1 equals no i, so valuesWith(3) gives v0, v1, v2, while valuesWith(3,
    // 1, "x") gives v0, x, v2. The count stays n even when the placed value is empty.
    QStringList values;
    for (int i = 0; i < n; ++i)
        values << (i == at ? value : QStringLiteral("v%1").arg(i));
    return values;
}

} // namespace

void TestExportList::fieldTableLine_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("line"); // empty: refused

    // The fourth value is empty, so the line holds "v2;;v4": an empty value keeps its place and
    // later ones do not shift. The last value, v15, is followed by no separator.
    QTest::newRow("waypoint") << "WPT" << valuesWith(16, 3, QString())
                              << "WPT;WPT;+;" + valuesWith(16, 3, QString()).join(';');
    // Seventeen values with an empty last one join to "...;v15;". The final semicolon is the
    // separator before the empty value, not an extra one.
    QTest::newRow("empty last value keeps its separator")
        << "NAV" << valuesWith(17, 16, QString()) << "GEN;NAV;+;" + valuesWith(16).join(';') + ";";
    // A trailing blank of the last value would be trimmed with the line.
    QTest::newRow("blank at the end of the last value")
        << "NAV" << valuesWith(17, 16, "x ")
        << "GEN;NAV;+;" + valuesWith(17, 16, "x ").join(';') + ";";
    // The table code must match exactly.
    QTest::newRow("lower case code") << "apt" << valuesWith(50) << "";
    // A text that is no table code is refused too, whatever values come with it.
    QTest::newRow("label text") << "Aucun enregistrement" << QStringList{"x"} << "";
    // A value holding ";" or a line break would split or end the line.
    QTest::newRow("separator in value") << "COM" << valuesWith(12, 3, "a;b") << "";
    // Index 11 is the last of the twelve COM values, so the check has to reach the end of the
    // list.
    QTest::newRow("line break in value") << "COM" << valuesWith(12, 11, "a\nb") << "";
    // A WPT record takes 16 values, as in the first row; five would leave most columns without
    // one.
    QTest::newRow("too few values") << "WPT" << valuesWith(5) << "";
}

void TestExportList::fieldTableLine()
{
    QFETCH(QString, code);
    QFETCH(QStringList, values);
    QFETCH(QString, line);
    QString problem;
    QCOMPARE(ExportList::fieldTableLine(code, values, &problem), line);
    QCOMPARE(problem.isEmpty(), !line.isEmpty());
}

void TestExportList::deleteLine_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");

    // Placeholders inside the value are not filled a second time.
    QTest::newRow("percent in value") << 4 << "%1%2%3"
                                      << "GEN;NAV;-;ukey;%1%2%3";
    // The reader trims the key value, and an empty one deletes every row.
    QTest::newRow("empty key") << 4 << ""
                               << "";
    QTest::newRow("blank-edged key") << 0 << "LFPG "
                                     << "";
    // The line would read "WPT;WPT;-;ukey;A;B", where the field of the key value holds just "A",
    // the key of a different row.
    QTest::newRow("separator in key") << 5 << "A;B"
                                      << "";
}

void TestExportList::deleteLine()
{
    QFETCH(int, index);
    QFETCH(QString, value);
    QFETCH(QString, line);
    QString problem;
    QCOMPARE(ExportList::deleteLine(index, value, &problem), line);
    // Problem and line exclude each other here as well: a refused key must say why.
    QCOMPARE(problem.isEmpty(), !line.isEmpty());
}

void TestExportList::resultRowLineEndsWithSeparator()
{
    {
        // The inner block destroys the model, the query and the database handle before
        // removeDatabase(), which expects no user of the connection to be left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "rowline");
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The navaid table's columns, and one an installation adds after them.
        QStringList columns;
        // Taking the columns from the schema keeps the table in the order in which the line lists
        // its values. The columns have no declared type, so SQLite stores each value as it was
        // written.
        for (int i = 0; i < TarselSchema::navaidList.count; ++i)
            columns << QLatin1String(TarselSchema::navaidList[i].code);
        QVERIFY(q.exec("CREATE TABLE NAV (" + columns.join(',') + ", extra)"));
        QVERIFY(q.exec("INSERT INTO NAV (tile, ukey, name, nlat, extra) "
                       "VALUES (42, 'ABCLF', 'Élan', 1.5, 'x')"));
        // Columns left out of the INSERT are NULL, and the expected line shows them as empty
        // values.
        QVERIFY(q.exec("INSERT INTO NAV (tile, ukey, nlat) VALUES (7, 'B', 2)"));
        QVERIFY(q.exec("INSERT INTO NAV (tile, ukey, name) VALUES (8, 'C', 'a;b')"));
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT * FROM NAV"), db);
        QCOMPARE(model.rowCount(), 3);
        // The value of nlat is the 13th of 17. Four semicolons introduce the four empty values
        // after it and the fifth ends the row, so the "x" of the extra column must not show up.
        const QString empties(5, QLatin1Char(';'));
        QCOMPARE(ExportList::resultRowLine(4, &model, 0),
                 "GEN;NAV;+;42;ABCLF;;Élan;;;;;;;;;1.5" + empties);
        QCOMPARE(ExportList::resultRowLine(4, &model, 1), "GEN;NAV;+;7;B;;;;;;;;;;;2" + empties);
        QString problem;
        // The third row holds "a;b" in name. The result is empty and the problem text quotes the
        // value, so the user can find it.
        QCOMPARE(ExportList::resultRowLine(4, &model, 2, &problem), QString());
        QVERIFY(problem.contains("a;b"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rowline"));
}

void TestExportList::proposedSaveName()
{
    // The date becomes two digits each for year, month and day, so 7 March 2026 gives 260307.
    // Passing it in keeps the result independent of the day the test runs.
    QCOMPARE(ExportList::proposedSaveName(QStringLiteral("/home/u/work"), QDate(2026, 3, 7)),
             QStringLiteral("/home/u/work/Export_260307.CSV"));
}

void TestExportList::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // A file without bytes has no lines, whereas the lone line end further down makes one empty
    // line.
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("no final line end") << QByteArray("a\nb") << QStringList{"a", "b"};
    // The last line end closes "b" and does not open an empty third line.
    QTest::newRow("final line end") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("blanks and carriage returns")
        << QByteArray("  GEN;NAV;+;1 \r\n\tWPT;WPT;-;ukey;X\t\r\n")
        << QStringList{"GEN;NAV;+;1", "WPT;WPT;-;ukey;X"};
    // A line of blanks and a carriage return trims to an empty line. It is kept, so line numbers
    // still match the file.
    QTest::newRow("empty line inside")
        << QByteArray("a\n\n \r\nb") << QStringList{"a", "", "", "b"};
    QTest::newRow("single empty line") << QByteArray("\n") << QStringList{""};
    // The size is passed because a QByteArray built from a plain C string would stop at the NUL
    // itself.
    QTest::newRow("nul ends the line") << QByteArray("abc\0def\nx", 9) << QStringList{"abc", "x"};
    // Cut at the NUL first, then trimmed: the blank before it goes too.
    QTest::newRow("blank before nul") << QByteArray(" \0x\nab \0 c", 11) << QStringList{"", "ab"};
    QTest::newRow("utf-8") << QByteArray("Z\xc3\xbcrich;\xc3\x89tang")
                           << QStringList{"Zürich;Étang"};
}

void TestExportList::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(ExportList::readLines(buffer), lines);
}

void TestExportList::saveAndLoadRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("Export_260101.CSV"));
    // The list mixes accents, non-Latin text and an empty line in the middle, which must all
    // survive the trip through UTF-8.
    const QStringList lines{"GEN;APT;+;1;LFPG;Aéroport Charles-de-Gaulle;", "WPT;WPT;-;ukey;ÖSTRA",
                            "", "GEN;NAV;+;2;日本"};

    // An older, longer file is replaced entirely.
    {
        // With 4096 bytes already there, a save that did not cut the file would leave a tail of
        // "x" and fail the byte comparison below.
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    QVERIFY(ExportList::saveLines(name, lines));

    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes, ExportList::joinLines(lines).toUtf8());
    // The lines are separated, not ended, by a line feed: four lines give three of them, and none
    // is a CR LF pair.
    QVERIFY(!bytes.endsWith('\n'));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(bytes.count('\n'), 3);

    // The list starts with an entry so that the comparison shows loadLines() replacing the content
    // rather than adding to it.
    QStringList read{"kept?"};
    QVERIFY(ExportList::loadLines(name, &read));
    QCOMPARE(read, lines);
}

void TestExportList::saveFailureKeepsOldFile()
{
    // Both refusals must come back as false, and the second must not create the missing directory
    // or the file on the way.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Cancelled dialog: no name, nothing written.
    QVERIFY(!ExportList::saveLines(QString(), {"a"}));
    // A directory that does not exist cannot take the file.
    QVERIFY(!ExportList::saveLines(dir.filePath("missing/x.CSV"), {"a"}));
    QVERIFY(!QFile::exists(dir.filePath("missing/x.CSV")));
}

void TestExportList::loadMissingFile()
{
    // A failed load leaves the caller's list as it was, so a list being edited is not lost to a
    // wrong name.
    QStringList lines{"unchanged"};
    QVERIFY(!ExportList::loadLines(QString(), &lines));
    QVERIFY(!ExportList::loadLines(QStringLiteral("/nonexistent/dir/file.CSV"), &lines));
    QCOMPARE(lines, QStringList{"unchanged"});
}

void TestExportList::tableIndexOfLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");

    QTest::newRow("converter APT") << "APT;0;LFPG" << 0;
    QTest::newRow("converter ILS") << "ILS;0;IGS" << 3;
    // Found only because the database and its table share the code WPT; the second field plays no
    // part.
    QTest::newRow("exchange WPT") << "WPT;WPT;+;1;A" << 5;
    // An exchange line of the GEN database names no table by its start.
    QTest::newRow("exchange GEN") << "GEN;NAV;+;1" << -1;
    QTest::newRow("lower case") << "apt;1" << -1;
    // The start of the line decides, with no separator required after the code, so "NAVAID" counts
    // as NAV.
    QTest::newRow("prefix only") << "NAVAID" << 4;
    QTest::newRow("empty") << "" << -1;
}

void TestExportList::tableIndexOfLine()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QCOMPARE(ExportList::tableIndexOfLine(line), index);
}

void TestExportList::fieldTableValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("values");

    // The first field is dropped, quotes around a value are removed, and the empty field between
    // the two semicolons stays as an empty value.
    QTest::newRow("converter ILS")
        << "ILS;0;IGS;\"LFPG\";;27" << QStringList{"0", "IGS", "LFPG", "", "27"};
    // On an exchange line just the database code is dropped, so the table code and the operation
    // are still in the list.
    QTest::newRow("exchange WPT") << "WPT;WPT;+;1" << QStringList{"WPT", "+", "1"};
    QTest::newRow("one field") << "APT" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestExportList::fieldTableValues()
{
    QFETCH(QString, line);
    QFETCH(QStringList, values);
    QCOMPARE(ExportList::fieldTableValues(line), values);
}

// An exchange replace line of `table` with `count` values 0, 1, 2, ...
static QString replaceLine(const QString &prefix, int count, const QString &tail = QString())
{
    // For example, prefix "GEN;COM;+;" with count 3 and tail ";" gives "GEN;COM;+;0;1;2;".
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString::number(i);
    return prefix + values.join(';') + tail;
}

static QStringList numbers(int count)
{
    // The same numbers as in replaceLine(), as the list that formLine() should return for a line
    // of that count.
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString::number(i);
    return values;
}

void TestExportList::formLine_data()
{
    using ExportList::FormLine;
    // The kind travels as an int, so the enum need not be registered as a meta type. Refused rows
    // carry table -1, no values and the beginning of the reason.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("reason"); // start of the refusal

    // Exchange lines: the values from the fourth field, one per row.
    QTest::newRow("COM from the field table")
        << replaceLine("GEN;COM;+;", 12) << int(FormLine::Record) << 1 << numbers(12) << "";
    // The semicolon that ends a result row must not count as a thirteenth value.
    QTest::newRow("COM from a result row, final ;")
        << replaceLine("GEN;COM;+;", 12, ";") << int(FormLine::Record) << 1 << numbers(12) << "";
    QTest::newRow("WPT exchange line")
        << replaceLine("WPT;WPT;+;", 16, ";") << int(FormLine::Record) << 5 << numbers(16) << "";
    // Quotes stay part of an exchange value, unlike on the converter line further down, where
    // "LFPG" loses them.
    QTest::newRow("quotes are values")
        << "GEN;COM;+;0;\"K\";LFPG;;;;;;;;;" << int(FormLine::Record) << 1
        << QStringList{"0", "\"K\"", "LFPG", "", "", "", "", "", "", "", "", ""} << "";

    // Exchange lines that cannot be placed.
    QTest::newRow("one value missing")
        << replaceLine("GEN;COM;+;", 11) << int(FormLine::Refused) << -1 << QStringList()
        << "Un enregistrement de la table COM a 12 champs ; cette ligne en donne 11";
    // Nothing tells which value held the semicolon, so the line is refused whole instead of
    // filling fields with shifted values.
    QTest::newRow("a value holding ;")
        << replaceLine("GEN;COM;+;", 13) << int(FormLine::Refused) << -1 << QStringList()
        << "Un enregistrement de la table COM a 12 champs ; cette ligne en donne 13";
    QTest::newRow("delete line") << "GEN;COM;-;capt;LFPG" << int(FormLine::Refused) << -1
                                 << QStringList() << "Une ligne de suppression";
    // Three fields are enough to recognise a delete, so the reason speaks of the operation and not
    // of a wrong field count.
    QTest::newRow("whole-table delete") << "WPT;WPT;-" << int(FormLine::Refused) << -1
                                        << QStringList() << "Une ligne de suppression";
    QTest::newRow("other operation")
        << "GEN;NAV;*;1" << int(FormLine::Refused) << -1 << QStringList() << "L'opération \"*\"";
    QTest::newRow("table outside the form")
        << "GEN;CTY;+;FR;France" << int(FormLine::Refused) << -1 << QStringList() << "La table CTY";
    // WPT is a known table, but not under GEN: database and table have to match as a pair.
    QTest::newRow("table of another database")
        << "GEN;WPT;+;1" << int(FormLine::Refused) << -1 << QStringList() << "La table WPT";

    // Converter lines keep their handling: the values after the table code.
    QTest::newRow("converter ILS") << "ILS;0;IGS;\"LFPG\"" << int(FormLine::TableCode) << 3
                                   << QStringList{"0", "IGS", "LFPG"} << "";
    // The second field is not the table code, which sets this apart from "WPT;WPT;+;". Two values
    // are accepted although the table has 16, as converter lines are not counted.
    QTest::newRow("converter WPT")
        << "WPT;0;ABBEY" << int(FormLine::TableCode) << 5 << QStringList{"0", "ABBEY"} << "";

    QTest::newRow("nothing known") << "FOO;BAR;+;1" << int(FormLine::Refused) << -1 << QStringList()
                                   << "La ligne ne commence ni";
    QTest::newRow("empty") << "" << int(FormLine::Refused) << -1 << QStringList()
                           << "La ligne ne commence ni";
}

void TestExportList::formLine()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(int, table);
    QFETCH(QStringList, values);
    QFETCH(QString, reason);
    const ExportList::FormLine form = ExportList::formLine(line);
    QCOMPARE(int(form.kind), kind);
    QCOMPARE(form.table, table);
    QCOMPARE(form.values, values);
    // An accepted line must leave the reason empty. For a refusal only the beginning is compared,
    // and the full text is printed on a mismatch.
    if (reason.isEmpty())
        QCOMPARE(form.reason, QString());
    else
        QVERIFY2(form.reason.startsWith(reason), qPrintable(form.reason));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestExportList)
#include "tst_exportlist.moc"
