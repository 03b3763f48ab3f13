// The preview of exchange lines: its counts are the changes an apply then
// makes (tables compared before and after), it writes nothing, and it reports
// the lines the run would refuse and the warnings a careful user would want.

#include "backupstore.h"
#include "cglobalvar.h"
#include "exchangeapplier.h"
#include "exchangepreview.h"
#include "exchangerun.h"
#include "mapdata.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QSqlQuery>

namespace {

QHash<QString, QString> connectionsOf(CGlobalVar *s)
{
    return {{"GEN", s->connGEN}, {"WPT", s->connWPT}, {"RTE", s->connRTE},
            {"M3D", s->connM3D}, {"OBJ", s->connOBJ}, {"TXY", s->connTXY}};
}

// Every row of a table: primary key -> the exchange columns' values.
QMap<QString, QStringList> snapshot(const QString &connection, const QString &db,
                                    const QString &table)
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(db, table);
    QSqlDatabase c = QSqlDatabase::database(connection);
    QStringList pk;
    QSqlQuery q(c);
    q.exec("PRAGMA table_info(" + table + ")");
    while (q.next())
        if (q.value(5).toInt() > 0)
            pk << q.value(1).toString();
    QMap<QString, QStringList> rows;
    q.exec("SELECT " + pk.join(',') + "," + t->columns.join(',') + " FROM " + table);
    while (q.next()) {
        QStringList key, values;
        for (int i = 0; i < pk.size(); ++i)
            key << q.value(i).toString();
        for (int i = 0; i < t->columns.size(); ++i)
            values << q.value(pk.size() + i).toString();
        rows.insert(key.join('|'), values);
    }
    return rows;
}

// The replace line of an existing row, with some values changed.
QString rowLine(const QString &connection, const QString &db, const QString &table,
                const QString &where, const QMap<QString, QString> &changes = {})
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(db, table);
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec("SELECT " + t->columns.join(',') + " FROM " + table + " WHERE " + where) || !q.next())
        return QString();
    QStringList fields{db, table, "+"};
    for (int i = 0; i < t->columns.size(); ++i)
        fields << changes.value(t->columns.at(i), q.value(i).toString());
    return fields.join(';');
}

// "@DB.TABLE;where;col=value;..." is a row of the database turned into a
// replace line with those changes; other lines are kept as they are. An
// empty line in the result: the row was not found.
QStringList expandLines(const QStringList &lines, const QHash<QString, QString> &connections)
{
    QStringList text;
    for (const QString &line : lines) {
        if (!line.startsWith('@')) {
            text << line;
            continue;
        }
        const QStringList parts = line.mid(1).split(';');
        const QStringList dbTable = parts.at(0).split('.');
        QMap<QString, QString> changes;
        for (const QString &change : parts.mid(2))
            changes.insert(change.section('=', 0, 0), change.section('=', 1));
        text << rowLine(connections.value(dbTable.at(0)), dbTable.at(0), dbTable.at(1), parts.at(1),
                        changes);
    }
    return text;
}

// A change of the map as "Kind TABLE label lat lon [-> lat lon]", degrees to
// four decimals.
QString describe(const MapChange &c)
{
    auto at = [](double lat, double lon) {
        return QString::number(lat, 'f', 4) + ' ' + QString::number(lon, 'f', 4);
    };
    const QString head = QString("%1 %2 %3 ")
                             .arg(c.kind == MapChange::Added     ? "Added"
                                  : c.kind == MapChange::Deleted ? "Deleted"
                                                                 : "Moved",
                                  TarselSchema::tableList[c.table], c.key);
    switch (c.kind) {
    case MapChange::Added:
        return head + at(c.newLat, c.newLon);
    case MapChange::Deleted:
        return head + at(c.oldLat, c.oldLon);
    case MapChange::Moved:
        break;
    }
    return head + at(c.oldLat, c.oldLon) + " -> " + at(c.newLat, c.newLon);
}

struct Diff
{
    int added = 0, changed = 0, deleted = 0;
};

Diff diff(const QMap<QString, QStringList> &before, const QMap<QString, QStringList> &after)
{
    Diff d;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            ++d.added;
        else if (before.value(it.key()) != it.value())
            ++d.changed;
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        d.deleted += after.contains(it.key()) ? 0 : 1;
    return d;
}

QStringList hashes(TestInstall &install)
{
    QStringList h;
    for (const char *code : {"GEN", "WPT", "RTE", "M3D", "OBJ", "TXY"})
        h << BackupStore::fileSha256(install.dbFile(code));
    return h;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
private slots:
    void countsAreWhatAnApplyDoes_data();
    void countsAreWhatAnApplyDoes();
    void changedRecordsShowOldAndNew_data();
    void changedRecordsShowOldAndNew();
    void fileReadsAsItsLines_data();
    void fileReadsAsItsLines();
    void rejectedLinesAndWarnings();
    void exportListSkipsWhatItWouldSkip();
    void mapChanges_data();
    void mapChanges();
    void rejectionsAreTheRunsWords_data();
    void rejectionsAreTheRunsWords();
};

void TestPreview::countsAreWhatAnApplyDoes_data()
{
    QTest::addColumn<QStringList>("lines");
    // New records, an unchanged replace, a changed one, a keyed delete, a
    // record added then deleted, and a delete of a key that exists nowhere.
    const QString okipa = "@WPT.WPT;ukey = 'OKIPAFR'";
    QTest::newRow("waypoints") << QStringList{
        "@WPT.WPT;ukey = 'OKIPAFR';name=NEW;ukey=NEW1FR",
        "@WPT.WPT;ukey = 'OKIPAFR';name=NEW;ukey=NEW2FR",
        okipa,
        "@WPT.WPT;ukey = 'MOPARFR';name=CHANGED;walt=1200",
        "WPT;WPT;-;ukey;OKIPAFR",
        "WPT;WPT;-;ukey;NEW2FR",
        "WPT;WPT;-;ukey;NOWHERE",
        "@WPT.WPT;ukey = 'MOPARFR';name=CHANGED AGAIN"};
    // Emptied, then filled again: refilled rows count as changed or
    // unchanged against the database, the others as deleted.
    QTest::newRow("emptied then refilled") << QStringList{
        "@WPT.WPT;ukey = 'OKIPAFR'",
        "WPT;WPT;-;ukey;;",
        "@WPT.WPT;ukey = 'MOPARFR'",
        "@WPT.WPT;ukey = 'OKIPAFR';wlat=176000",
        "@WPT.WPT;ukey = 'OKIPAFR';ukey=FRESH1"};
    // Records the file replaced, then deleted by another column (the
    // database's record is gone, though it never held that value), or
    // emptied with the table (counted once).
    QTest::newRow("replaced, then deleted by another column")
        << QStringList{"@WPT.WPT;ukey = 'OKIPAFR';name=RENAMED", "WPT;WPT;-;name;RENAMED"};
    QTest::newRow("replaced, then emptied")
        << QStringList{"@WPT.WPT;ukey = 'OKIPAFR';name=RENAMED", "WPT;WPT;-;ukey;;"};
    // Runways keyed on two columns, and airports across one database.
    QTest::newRow("airports and runways") << QStringList{
        "@GEN.RWY;rapt = 'EDDF' AND rhid = '25C';rlen=4100",
        "@GEN.RWY;rapt = 'EDDF' AND rhid = '25C';rhid=07X",
        "GEN;RWY;-;rapt;EGLL",
        "@GEN.APT;ukey = 'LFPO';name=ORLY NEW",
        "GEN;APT;-;ukey;LFPG",
        "@GEN.APT;ukey = 'LFPO';ukey=LFXX"};
    // Airport blocks written twice: deletes by a column that identifies no
    // record find the rows the file wrote before, also those written after
    // an earlier delete by that column.
    const QString rwy = "@GEN.RWY;rapt = 'EDDF' AND rhid = '25C';rapt=ZZZ1;rhid=";
    QTest::newRow("airport blocks") << QStringList{
        rwy + "01", "GEN;RWY;-;rapt;ZZZ1", rwy + "02", rwy + "03",
        "GEN;RWY;-;rapt;ZZZ1", rwy + "04", "GEN;RWY;-;rapt;EDDF", rwy + "05"};
}

void TestPreview::countsAreWhatAnApplyDoes()
{
    QFETCH(QStringList, lines);
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    CGlobalVar *s = install.settings();
    const QHash<QString, QString> connections = connectionsOf(s);

    const QStringList text = expandLines(lines, connections);
    QVERIFY(!text.contains(QString()));

    const QStringList before = hashes(install);
    const PreviewResult preview =
        ExchangePreview::previewLines(text, connections, ExchangePreview::ExchangeFile);
    QCOMPARE(hashes(install), before); // nothing written
    QVERIFY(preview.rejected.isEmpty());
    QCOMPARE(preview.lineCount, text.size());

    // Every table the lines name, changed or not in the preview.
    QStringList tables = preview.tables.keys();
    for (const QString &line : text) {
        const Exchange::Line l = Exchange::parseLine(line);
        const QString name = l.dbCode + '.' + l.table->table;
        if (!tables.contains(name))
            tables << name;
    }
    QMap<QString, QMap<QString, QStringList>> snapshots;
    for (const QString &name : tables)
        snapshots.insert(name, snapshot(connections.value(name.section('.', 0, 0)),
                                        name.section('.', 0, 0), name.section('.', 1)));
    {
        ExchangeApplier applier;
        int n = 0;
        for (const QString &line : text) {
            const Exchange::Line l = Exchange::parseLine(line);
            QCOMPARE(applier.apply(l, connections.value(l.dbCode), ++n), ExchangeApplier::Applied);
        }
        QVERIFY(applier.commitAll());
    }
    for (const QString &name : tables) {
        const Diff d = diff(snapshots.value(name),
                            snapshot(connections.value(name.section('.', 0, 0)),
                                     name.section('.', 0, 0), name.section('.', 1)));
        const PreviewResult::Counts c = preview.tables.value(name);
        QVERIFY2(c.added == d.added && c.changed == d.changed && c.deleted == d.deleted,
                 qPrintable(QString("%1: preview +%2 ~%3 -%4, apply +%5 ~%6 -%7")
                                .arg(name)
                                .arg(c.added)
                                .arg(c.changed)
                                .arg(c.deleted)
                                .arg(d.added)
                                .arg(d.changed)
                                .arg(d.deleted)));
    }
    if (QByteArray(QTest::currentDataTag()).contains("emptied")) {
        const PreviewResult::Counts c = preview.tables.value("WPT.WPT");
        QVERIFY(c.tableDeleted);
        QCOMPARE(c.emptied, snapshots.value("WPT.WPT").size());
    }
    if (QTest::currentDataTag() == QLatin1String("emptied then refilled"))
        QCOMPARE(preview.tables.value("WPT.WPT").unchanged, 1); // MOPARFR put back as it was
}

void TestPreview::changedRecordsShowOldAndNew_data()
{
    // The records are compared line by line, or, after a whole-table
    // delete, at the end: a query each for a few, one read of the table when
    // the lines write most of it. The same changes.
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("everyRecord"); // every waypoint written unchanged first
    QTest::newRow("line by line") << false << false;
    QTest::newRow("after a whole-table delete") << true << false;
    QTest::newRow("after a whole-table delete, every record") << true << true;
}

void TestPreview::changedRecordsShowOldAndNew()
{
    QFETCH(bool, emptied);
    QFETCH(bool, everyRecord);
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const QHash<QString, QString> connections = connectionsOf(install.settings());
    const QString conn = connections.value("WPT");
    QStringList before;
    if (emptied)
        before << "WPT;WPT;-;ukey;;";
    int records = 0;
    QSqlQuery keys(QSqlDatabase::database(conn));
    QVERIFY(keys.exec("SELECT ukey FROM WPT"));
    for (; keys.next(); ++records) {
        if (everyRecord)
            before << rowLine(conn, "WPT", "WPT", "ukey = '" + keys.value(0).toString() + "'");
    }
    const QStringList lines = before + QStringList{
        rowLine(conn, "WPT", "WPT", "ukey = 'MOPARFR'", {{"name", "FIRST"}}),
        rowLine(conn, "WPT", "WPT", "ukey = 'MOPARFR'", {{"name", "SECOND"}, {"walt", "500"}}),
        rowLine(conn, "WPT", "WPT", "ukey = 'OKIPAFR'", {{"wlat", "177158.160"}})};
    const PreviewResult r =
        ExchangePreview::previewLines(lines, connections, ExchangePreview::ExchangeFile);
    QCOMPARE(r.changed.size(), 1); // 177158.160 is the stored 177158.16
    const PreviewResult::ChangedRecord &c = r.changed.first();
    QCOMPARE(c.table, QString("WPT.WPT"));
    QCOMPARE(c.key, QString("MOPARFR"));
    QCOMPARE(c.lineNumber, before.size() + 2);
    QCOMPARE(c.values, Exchange::parseLine(lines.at(before.size() + 1)).values());
    QCOMPARE(c.fields.size(), 2);
    QCOMPARE(c.fields.at(0).column, QString("name"));
    QCOMPARE(c.fields.at(0).oldValue, QString("MOPAR"));
    QCOMPARE(c.fields.at(0).newValue, QString("SECOND"));
    QCOMPARE(c.fields.at(1).column, QString("walt"));
    QCOMPARE(c.fields.at(1).oldValue, QString("0"));
    QCOMPARE(r.tables.value("WPT.WPT").changed, 1);
    QCOMPARE(r.tables.value("WPT.WPT").unchanged, everyRecord ? records - 1 : 1);
    QCOMPARE(r.tables.value("WPT.WPT").deleted, emptied && !everyRecord ? records - 2 : 0);
}

void TestPreview::fileReadsAsItsLines_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<bool>("lastEnded");
    QTest::addColumn<int>("padding"); // an ignored field, to make the file long
    QTest::newRow("LF") << QByteArray("\n") << true << 0;
    QTest::newRow("CR LF, last line not ended") << QByteArray("\r\n") << false << 0;
    QTest::newRow("lines across reads of the file") << QByteArray("\n") << false << 4093;
}

// A file gives the preview of its lines read one by one.
void TestPreview::fileReadsAsItsLines()
{
    QFETCH(QByteArray, end);
    QFETCH(bool, lastEnded);
    QFETCH(int, padding);
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const QHash<QString, QString> connections = connectionsOf(install.settings());
    const QString conn = connections.value("WPT");
    const QString pad = padding ? ";" + QString(padding, 'p') : QString();
    QStringList lines;
    for (int i = 0; i < 700; ++i) {
        lines << (i % 100 == 50 ? QString("WPT;WPT;-;ukey;NOWHERE")
                                : rowLine(conn, "WPT", "WPT", "ukey = 'MOPARFR'",
                                          {{"name", QString("N%1").arg(i)}}) +
                                      pad);
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("lines.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < lines.size(); ++i)
        file.write(lines.at(i).toUtf8() + (i + 1 < lines.size() || lastEnded ? end : QByteArray()));
    file.close();
    QVERIFY(padding == 0 || file.size() > 2 * (1 << 20));

    QString error;
    const PreviewResult fromFile = ExchangePreview::previewFile(file.fileName(), connections, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const PreviewResult fromLines =
        ExchangePreview::previewLines(lines, connections, ExchangePreview::ExchangeFile);
    QCOMPARE(fromFile.lineCount, lines.size());
    QCOMPARE(fromFile.applicable, fromLines.applicable);
    QCOMPARE(fromFile.warnings.size(), fromLines.warnings.size());
    QCOMPARE(fromFile.changed.size(), 1);
    QCOMPARE(fromFile.changed.first().lineNumber, lines.size());
    QCOMPARE(fromFile.changed.first().values, fromLines.changed.first().values);
}

void TestPreview::rejectedLinesAndWarnings()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    CGlobalVar *s = install.settings();
    const QHash<QString, QString> connections = connectionsOf(s);
    const QString wpt = s->connWPT;
    const QString gen = s->connGEN;
    const int goodTile = s->GetTileKey(176000, 9000);

    const QStringList lines{
        /* 1 */ "WPT;WPT;+;1;2",
        /* 2 */ "WPT;WPT;-;nocolumn;X",
        /* 3 */ rowLine(wpt, "WPT", "WPT", "ukey = 'OKIPAFR'", {{"wlat", "400000"}}),
        /* 4 */ rowLine(wpt, "WPT", "WPT", "ukey = 'OKIPAFR'", {{"wlon", "-5"}}),
        /* 5 */ rowLine(wpt, "WPT", "WPT", "ukey = 'MOPARFR'", {{"tile", "12"}}),
        /* 6 */ rowLine(wpt, "WPT", "WPT", "ukey = 'MOPARFR'",
                        {{"walt", "high"}, {"tile", QString::number(goodTile)},
                         {"wlat", "176000"}, {"wlon", "9000"}}),
        /* 7 */ rowLine(gen, "GEN", "RWY", "rapt = 'EDDF' AND rhid = '25C'", {{"rapt", "ZZZZ"}}),
        /* 8 */ rowLine(gen, "GEN", "APT", "ukey = 'LFPG'", {{"ukey", "YYYY"}}),
        /* 9 */ rowLine(gen, "GEN", "RWY", "rapt = 'EDDF' AND rhid = '25C'", {{"rapt", "YYYY"}}),
        /* 10 */ "GEN;NOTABLE;+;1",
        /* 11 */ "WPT;WPT;-;ukey;MOPARFR"};
    const PreviewResult r =
        ExchangePreview::previewLines(lines, connections, ExchangePreview::ExchangeFile);

    QCOMPARE(r.rejected.size(), 3);
    QCOMPARE(r.rejected.at(0).lineNumber, 1);
    QVERIFY2(r.rejected.at(0).text.startsWith("5 champs au lieu d'au moins 19"),
             qPrintable(r.rejected.at(0).text));
    QCOMPARE(r.rejected.at(1).text,
             QString("la colonne nocolumn n'existe pas dans la table WPT, rien n'a été "
                     "effacé."));
    QCOMPARE(r.rejected.at(2).lineNumber, 10);
    QCOMPARE(r.rejected.at(2).text, QString("La table NOTABLE est inconnue dans la base de données "
                                            "GEN.\nGEN;NOTABLE;+;1"));
    // The run stops at the unknown table: line 11 deletes nothing.
    QCOMPARE(r.stoppedAt, 10);
    QCOMPARE(r.tables.value("WPT.WPT").deleted, 0);
    // Every line counted once: 7 would apply, 3 rejected, line 11 not applied.
    QCOMPARE(r.lineCount, 11);
    QCOMPARE(r.applicable, 7);
    QCOMPARE(r.notApplied, 1);
    QVERIFY(r.stopReason.startsWith("La table NOTABLE"));

    QMultiMap<int, QString> warnings;
    for (const PreviewResult::Message &m : r.warnings)
        warnings.insert(m.lineNumber, m.text);
    auto has = [&](int line, const QString &words) {
        for (const QString &text : warnings.values(line))
            if (text.contains(words))
                return true;
        return false;
    };
    QVERIFY2(has(3, "hors de ±90°"), qPrintable(QStringList(warnings.values()).join('\n')));
    QVERIFY(has(4, "longitude -5"));
    QVERIFY(has(4, "déjà remplacé à la ligne 3"));
    QVERIFY(has(5, "clé de tuile 12"));
    QVERIFY(has(6, "walt"));
    QVERIFY(has(6, "déjà remplacé à la ligne 5"));
    QVERIFY(!has(6, "clé de tuile"));
    QVERIFY(has(7, "aéroport ZZZZ"));
    QVERIFY(!has(9, "aéroport")); // YYYY was added on line 8
    QVERIFY(!warnings.contains(8));
}

void TestPreview::exportListSkipsWhatItWouldSkip()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const QHash<QString, QString> connections = connectionsOf(install.settings());
    const PreviewResult r = ExchangePreview::previewLines(
        {"XXX;WPT;+", "RTE;ATSROUTE;-;ukey;A1", "WPT;WPT;-;ukey;MOPARFR"}, connections,
        ExchangePreview::ExportList);
    QCOMPARE(r.rejected.size(), 2);
    QCOMPARE(r.rejected.at(0).text,
             QString("La base de données XXX est inconnue.\nXXX;WPT;+"));
    QVERIFY(r.rejected.at(1).text.contains("seules les bases de données GEN, WPT"));
    QCOMPARE(r.stoppedAt, 0);
    QCOMPARE(r.tables.value("WPT.WPT").deleted, 1);
}

void TestPreview::mapChanges_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // Added where the line puts it, deleted where the database has it, moved
    // from the stored position to the new; a record added then deleted, a
    // change of anything but the position and a position that is not a
    // number show nothing.
    QTest::newRow("waypoints")
        << QStringList{"@WPT.WPT;ukey = 'OKIPAFR';ukey=NEW1FR;wlat=163800;wlon=8100",
                       "@WPT.WPT;ukey = 'OKIPAFR';ukey=NEW2FR",
                       "@WPT.WPT;ukey = 'OKIPAFR';ukey=BADFR;wlat=north",
                       "@WPT.WPT;ukey = 'OKIPAFR';name=RENAMED",
                       "@WPT.WPT;ukey = 'MOPARFR';wlat=177000",
                       "WPT;WPT;-;ukey;OKIPAFR",
                       "WPT;WPT;-;ukey;NEW2FR"}
        << QStringList{"Added WPT NEW1FR 45.5000 2.2500", "Deleted WPT OKIPAFR 49.2106 2.6478",
                       "Moved WPT MOPARFR 49.1483 1.7656 -> 49.1667 1.7656"};
    // West longitudes come out negative; a runway is marked at its high end
    // and each end that moves gets its own arrow; tables the map does not
    // draw are left out.
    QTest::newRow("airports and runways")
        << QStringList{"GEN;APT;-;ukey;EGLL", "@GEN.APT;ukey = 'LFPO';name=ORLY NEW",
                       "@GEN.RWY;rapt = 'LFPO' AND rhid = '24';rlla=175400",
                       "@GEN.RWY;rapt = 'LFPO' AND rhid = '20';rhid=99",
                       "RTE;ATSROUTE;-;akey;UN869"}
        << QStringList{"Deleted APT EGLL 51.4700 -0.4543", "Added RWY LFPO 99/02 48.7473 2.3800",
                       "Moved RWY LFPO 06 48.7210 2.3382 -> 48.7222 2.3382"};
    // An emptied table loses every record but those written again after.
    QTest::newRow("emptied table")
        << QStringList{"GEN;APT;-;ukey;", "@GEN.APT;ukey = 'LFPG'",
                       "@GEN.APT;ukey = 'LFPG';ukey=LFNW;alat=172800;alon=1292400"}
        << QStringList{"Deleted APT LFPO 48.7233 2.3794", "Deleted APT EGLL 51.4700 -0.4543",
                       "Deleted APT KJFK 40.6398 -73.7789", "Deleted APT EDDF 50.0333 8.5706",
                       "Added APT LFNW 48.0000 -1.0000"};
}

void TestPreview::mapChanges()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const QHash<QString, QString> connections = connectionsOf(install.settings());
    const QStringList text = expandLines(lines, connections);
    QVERIFY(!text.contains(QString()));

    const PreviewResult preview =
        ExchangePreview::previewLines(text, connections, ExchangePreview::ExchangeFile);
    QVERIFY(preview.rejected.isEmpty());
    // The records listed are those counted.
    for (auto it = preview.tables.begin(); it != preview.tables.end(); ++it) {
        if (it.key().startsWith("RTE."))
            continue;
        auto inTable = [&it](const PreviewResult::Record &r) { return r.table == it.key(); };
        QCOMPARE(int(std::count_if(preview.added.begin(), preview.added.end(), inTable)),
                 it.value().added);
        QCOMPARE(int(std::count_if(preview.deleted.begin(), preview.deleted.end(), inTable)),
                 it.value().deleted);
    }

    QStringList got;
    for (const MapChange &c : MapFields::previewChanges(preview))
        got << describe(c);
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
}

void TestPreview::rejectionsAreTheRunsWords_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("lines");
    const QStringList unusable{"XXX;WPT;+", "GEN;NOTABLE;+;1", "WPT;WPT;+;1;2",
                               "RTE;ATSROUTE;-;ukey;A1", "WPT;WPT;-;ukey;MOPARFR"};
    QTest::newRow("export list") << int(ExchangePreview::ExportList) << unusable;
    QTest::newRow("exchange file") << int(ExchangePreview::ExchangeFile)
                                   << QStringList{"WPT;WPT;+;1;2", "GEN;NOTABLE;+;1", "XXX;WPT;+"};
}

// The preview refuses the lines the run refuses, in the run's words.
void TestPreview::rejectionsAreTheRunsWords()
{
    QFETCH(int, source);
    QFETCH(QStringList, lines);
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    const QHash<QString, QString> connections = connectionsOf(install.settings());
    const PreviewResult preview = ExchangePreview::previewLines(
        lines, connections, ExchangePreview::Source(source));

    ExchangeRunObserver observer; // refuses table deletes, answers nothing
    const ExchangeRunSummary run =
        ExchangeRun(connections,
                    source == ExchangePreview::ExportList ? ExchangeRunPolicy::exportList()
                                                          : ExchangeRunPolicy::exchangeFile(QDir()),
                    observer)
            .run(lines);
    QCOMPARE(preview.rejected.size(), run.problems.size());
    for (int i = 0; i < run.problems.size(); ++i) {
        const ExchangeLineProblem &p = run.problems.at(i);
        QCOMPARE(preview.rejected.at(i).lineNumber, p.lineNumber);
        // The run's reason; the line number is added in one place.
        QCOMPARE(preview.rejected.at(i).text, p.reason);
        QCOMPARE(Exchange::lineMessage(p.lineNumber, preview.rejected.at(i).text), p.message);
    }
    QCOMPARE(preview.stoppedAt, run.stopped ? run.stopProblem.lineNumber : 0);
    // The same count of lines not applied after the stop, and in all.
    QCOMPARE(preview.lineCount, run.lineCount);
    QCOMPARE(preview.notApplied, run.total.notApplied);
    QCOMPARE(preview.rejected.size(), run.total.rejected);
}

QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
