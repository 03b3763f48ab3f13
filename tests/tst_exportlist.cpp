// Export list logic without a window: the lines it makes, the save name, and
// the writing and reading of export files.

#include "exportlist.h"

#include <QBuffer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QtTest>

class TestExportList : public QObject
{
    Q_OBJECT

private slots:
    void prefixesAndKeys_data();
    void prefixesAndKeys();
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

void TestExportList::prefixesAndKeys_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("fieldPrefix");
    QTest::addColumn<QString>("rowPrefix");
    QTest::addColumn<QString>("delPrefix");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("keyCol");

    QTest::newRow("APT") << 0 << "GEN;APT;+"
                         << "GEN;APT;+;"
                         << "GEN;APT;-"
                         << "ukey" << 1;
    QTest::newRow("COM") << 1 << "GEN;COM;+"
                         << "GEN;COM;+;"
                         << "GEN;COM;-"
                         << "capt" << 2;
    QTest::newRow("RWY") << 2 << "GEN;RWY;+"
                         << "GEN;RWY;+;"
                         << "GEN;RWY;-"
                         << "rapt" << 1;
    QTest::newRow("ILS") << 3 << "GEN;ILS;+"
                         << "GEN;ILS;+;"
                         << "GEN;ILS;-"
                         << "iapt" << 2;
    QTest::newRow("NAV") << 4 << "GEN;NAV;+"
                         << "GEN;NAV;+;"
                         << "GEN;NAV;-"
                         << "ukey" << 1;
    QTest::newRow("WPT") << 5 << "WPT;WPT;+"
                         << "WPT;WPT;+;"
                         << "WPT;WPT;-"
                         << "ukey" << 2;
    QTest::newRow("none") << -1 << ""
                          << ""
                          << ""
                          << "" << 0;
    QTest::newRow("past end") << 6 << ""
                              << ""
                              << ""
                              << "" << 0;
}

void TestExportList::prefixesAndKeys()
{
    QFETCH(int, index);
    QFETCH(QString, fieldPrefix);
    QFETCH(QString, rowPrefix);
    QFETCH(QString, delPrefix);
    QFETCH(QString, key);
    QFETCH(int, keyCol);
    QCOMPARE(ExportList::fieldTablePrefix(index), fieldPrefix);
    QCOMPARE(ExportList::resultRowPrefix(index), rowPrefix);
    QCOMPARE(ExportList::deletePrefix(index), delPrefix);
    QCOMPARE(ExportList::keyCode(index), key);
    QCOMPARE(ExportList::keyColumn(index), keyCol);
}

void TestExportList::fieldTableLine_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("line");

    QTest::newRow("waypoint") << "WPT" << QStringList{"123", "ABC", "ABCLF", "", "LF"}
                              << "WPT;WPT;+;123;ABC;ABCLF;;LF";
    QTest::newRow("empty last value keeps its separator")
        << "NAV" << QStringList{"1", ""} << "GEN;NAV;+;1;";
    // The table code must match exactly: anything else has no prefix.
    QTest::newRow("lower case code") << "apt" << QStringList{"1", "2"} << ";1;2";
    QTest::newRow("label text") << "Aucun enregistrement" << QStringList{"x"} << ";x";
    // A value holding ";" is written as it stands.
    QTest::newRow("separator in value") << "COM" << QStringList{"1", "a;b"} << "GEN;COM;+;1;a;b";
}

void TestExportList::fieldTableLine()
{
    QFETCH(QString, code);
    QFETCH(QStringList, values);
    QFETCH(QString, line);
    QCOMPARE(ExportList::fieldTableLine(code, values), line);
}

void TestExportList::deleteLine_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");

    QTest::newRow("airport") << 0 << "LFPG"
                             << "GEN;APT;-;ukey;LFPG";
    QTest::newRow("com by airport") << 1 << "LFPG"
                                    << "GEN;COM;-;capt;LFPG";
    QTest::newRow("waypoint") << 5 << "ABCLF"
                              << "WPT;WPT;-;ukey;ABCLF";
    // Placeholders inside the value are not filled a second time.
    QTest::newRow("percent in value") << 4 << "%1%2%3"
                                      << "GEN;NAV;-;ukey;%1%2%3";
    QTest::newRow("no table") << -1 << "X"
                              << "";
}

void TestExportList::deleteLine()
{
    QFETCH(int, index);
    QFETCH(QString, value);
    QFETCH(QString, line);
    QCOMPARE(ExportList::deleteLine(index, value), line);
}

void TestExportList::resultRowLineEndsWithSeparator()
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "rowline");
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE NAV (tile INTEGER, ukey TEXT, name TEXT, nlat REAL)"));
        QVERIFY(q.exec("INSERT INTO NAV VALUES (42, 'ABCLF', 'Élan', 1.5)"));
        QVERIFY(q.exec("INSERT INTO NAV VALUES (7, 'B', NULL, 2)"));
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT * FROM NAV"), db);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(ExportList::resultRowLine(4, &model, 0),
                 QStringLiteral("GEN;NAV;+;42;ABCLF;Élan;1.5;"));
        QCOMPARE(ExportList::resultRowLine(4, &model, 1), QStringLiteral("GEN;NAV;+;7;B;;2;"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rowline"));
}

void TestExportList::proposedSaveName()
{
    QCOMPARE(ExportList::proposedSaveName(QStringLiteral("/home/u/work"), QDate(2026, 3, 7)),
             QStringLiteral("/home/u/work/Export_260307.CSV"));
}

void TestExportList::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("no final line end") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("final line end") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("blanks and carriage returns")
        << QByteArray("  GEN;NAV;+;1 \r\n\tWPT;WPT;-;ukey;X\t\r\n")
        << QStringList{"GEN;NAV;+;1", "WPT;WPT;-;ukey;X"};
    QTest::newRow("empty line inside")
        << QByteArray("a\n\n \r\nb") << QStringList{"a", "", "", "b"};
    QTest::newRow("single empty line") << QByteArray("\n") << QStringList{""};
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
    const QStringList lines{"GEN;APT;+;1;LFPG;Aéroport Charles-de-Gaulle;", "WPT;WPT;-;ukey;ÖSTRA",
                            "", "GEN;NAV;+;2;日本"};

    // An older, longer file is replaced entirely.
    {
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    QVERIFY(ExportList::saveLines(name, lines));

    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes, ExportList::joinLines(lines).toUtf8());
    QVERIFY(!bytes.endsWith('\n'));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(bytes.count('\n'), 3);

    QStringList read{"kept?"};
    QVERIFY(ExportList::loadLines(name, &read));
    QCOMPARE(read, lines);
}

void TestExportList::saveFailureKeepsOldFile()
{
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
    QTest::newRow("exchange WPT") << "WPT;WPT;+;1;A" << 5;
    // An exchange line of the GEN database names no table by its start.
    QTest::newRow("exchange GEN") << "GEN;NAV;+;1" << -1;
    QTest::newRow("lower case") << "apt;1" << -1;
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

    QTest::newRow("converter ILS")
        << "ILS;0;IGS;\"LFPG\";;27" << QStringList{"0", "IGS", "LFPG", "", "27"};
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
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString::number(i);
    return prefix + values.join(';') + tail;
}

static QStringList numbers(int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString::number(i);
    return values;
}

void TestExportList::formLine_data()
{
    using ExportList::FormLine;
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("reason"); // start of the refusal

    // Exchange lines: the values from the fourth field, one per row.
    QTest::newRow("COM from the field table")
        << replaceLine("GEN;COM;+;", 12) << int(FormLine::Record) << 1 << numbers(12) << "";
    QTest::newRow("COM from a result row, final ;")
        << replaceLine("GEN;COM;+;", 12, ";") << int(FormLine::Record) << 1 << numbers(12) << "";
    QTest::newRow("WPT exchange line")
        << replaceLine("WPT;WPT;+;", 16, ";") << int(FormLine::Record) << 5 << numbers(16) << "";
    QTest::newRow("quotes are values")
        << "GEN;COM;+;0;\"K\";LFPG;;;;;;;;;" << int(FormLine::Record) << 1
        << QStringList{"0", "\"K\"", "LFPG", "", "", "", "", "", "", "", "", ""} << "";

    // Exchange lines that cannot be placed.
    QTest::newRow("one value missing")
        << replaceLine("GEN;COM;+;", 11) << int(FormLine::Refused) << -1 << QStringList()
        << "Un enregistrement de la table COM a 12 champs ; cette ligne en donne 11";
    QTest::newRow("a value holding ;")
        << replaceLine("GEN;COM;+;", 13) << int(FormLine::Refused) << -1 << QStringList()
        << "Un enregistrement de la table COM a 12 champs ; cette ligne en donne 13";
    QTest::newRow("delete line") << "GEN;COM;-;capt;LFPG" << int(FormLine::Refused) << -1
                                 << QStringList() << "Une ligne de suppression";
    QTest::newRow("whole-table delete") << "WPT;WPT;-" << int(FormLine::Refused) << -1
                                        << QStringList() << "Une ligne de suppression";
    QTest::newRow("other operation")
        << "GEN;NAV;*;1" << int(FormLine::Refused) << -1 << QStringList() << "L'opération \"*\"";
    QTest::newRow("table outside the form")
        << "GEN;CTY;+;FR;France" << int(FormLine::Refused) << -1 << QStringList() << "La table CTY";
    QTest::newRow("table of another database")
        << "GEN;WPT;+;1" << int(FormLine::Refused) << -1 << QStringList() << "La table WPT";

    // Converter lines keep their handling: the values after the table code.
    QTest::newRow("converter ILS") << "ILS;0;IGS;\"LFPG\"" << int(FormLine::TableCode) << 3
                                   << QStringList{"0", "IGS", "LFPG"} << "";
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
    if (reason.isEmpty())
        QCOMPARE(form.reason, QString());
    else
        QVERIFY2(form.reason.startsWith(reason), qPrintable(form.reason));
}

QTEST_GUILESS_MAIN(TestExportList)
#include "tst_exportlist.moc"
