/*
 * Compares the static schema tables with values typed here by hand, and then with each other:
 * descriptor lists first, next the tables of each database code, last the six editor rows that tie
 * a list, an exchange table and a search together. Most checks come in pairs, where a _data slot
 * fills a table of cases and Qt Test runs its partner once per case, with QFETCH reading the
 * columns by name. The slots share no members, so each can be run alone. The last one goes beyond
 * the static tables and reads the databases of a demo installation through the columns the rows
 * name.
 */
#include "databases.h"
#include "editortables.h"
#include "geo.h"
#include "sqlmgr.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace TarselSchema;

// Lets a pointer to a list travel through the QVariant that addColumn and QFETCH use. It has to
// stand at namespace scope, before the first use in the class's methods.
Q_DECLARE_METATYPE(const DescriptorList *)

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data. Renaming one of the two would
    // leave the QFETCH calls of the other without data.
    void listsHaveTheirLengthsAndPositions_data();
    void listsHaveTheirLengthsAndPositions();
    void fieldsSpotChecks_data();
    void fieldsSpotChecks();
    void runwayHalvesCarryTheSameLabels();
    void editorIndexLookup();
    void tableNames();
    void exchangeTablesPerCode();
    void exchangeColumnsAndBlobFlags_data();
    void exchangeColumnsAndBlobFlags();
    void exchangeLookupIsCaseSensitive();
    void editorRowsAgreeWithTheirFields();
    void editorRowsSpotChecks_data();
    void editorRowsSpotChecks();
    void editorRowsReadTheDemoInstallation();
};

// A list that gains or loses a field needs its length changed here and, when an exchange table
// uses the list, in exchangeColumnsAndBlobFlags_data too. The positions typed in
// fieldsSpotChecks_data move with it.
void TestSchema::listsHaveTheirLengthsAndPositions_data()
{
    QTest::addColumn<const DescriptorList *>("list");
    QTest::addColumn<int>("length");
    QTest::newRow("APT") << (&airportList) << 50;
    QTest::newRow("RWY") << (&runwayList) << 71;
    QTest::newRow("NAV") << (&navaidList) << 17;
    QTest::newRow("COM") << (&comList) << 12;
    QTest::newRow("ILS") << (&ilsList) << 14;
    QTest::newRow("WPT") << (&waypointList) << 16;
    QTest::newRow("SIDSTAR") << (&sidstarList) << 11;
    QTest::newRow("BDRY") << (&boundaryList) << 21;
    QTest::newRow("ATSROUTE") << (&atsRouteList) << 26;
    QTest::newRow("CTY") << (&countryList) << 2;
    QTest::newRow("state") << (&stateList) << 4;
    QTest::newRow("Light") << (&lightList) << 8;
    QTest::newRow("MOD") << (&modelList) << 13;
    QTest::newRow("TEXTURE") << (&textureList) << 4;
    QTest::newRow("Pave") << (&pavementList) << 5;
}

void TestSchema::listsHaveTheirLengthsAndPositions()
{
    QFETCH(const DescriptorList *, list);
    QFETCH(int, length);
    const DescriptorList &l = *list;
    QCOMPARE(l.count, length);
    for (int i = 0; i < l.count; ++i) {
        QCOMPARE(l[i].column, i);
        // Looking up each code must lead back to its own position. This also proves the codes
        // unique within a list: of two equal codes, one would be given the position of the other.
        QCOMPARE(l.indexOf(QLatin1String(l[i].code)), i);
        QVERIFY(QByteArray("CIDFB").contains(l[i].type));
        // Only text fields carry a width.
        if (l[i].type != 'C')
            QCOMPARE(l[i].size, 0);
    }
}

// Positions count from 0, so the last field of the 50 in airportList is at 49 and the last of the
// 71 in runwayList at 70.
void TestSchema::fieldsSpotChecks_data()
{
    QTest::addColumn<const DescriptorList *>("list");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("label");
    // The case stores the address of the list, not a copy, so the argument must outlive this slot,
    // as the schema's own lists do.
    auto row = [](const char *name, const DescriptorList &l, const char *code, int pos, char type,
                  int size, const char *label) {
        QTest::newRow(name) << (&l) << QString(code) << pos << type << size << QString(label);
    };
    row("APT ukey", airportList, "ukey", 1, 'C', 10, "Airport key");
    // A text field may have width 0, so a zero width does not mark a field as numeric or blob.
    row("APT amag width 0", airportList, "amag", 17, 'C', 0, "Magnetic variation");
    row("APT last", airportList, "ails", 49, 'I', 0, "ILS approaches available");
    row("RWY rhid", runwayList, "rhid", 13, 'C', 4, "Hi End ID");
    row("RWY rlid", runwayList, "rlid", 42, 'C', 4, "Hi End ID");
    row("RWY rll8", runwayList, "rll8", 70, 'C', 1, "Light system 8");
    row("NAV frequency", navaidList, "nfrq", 4, 'F', 0, "NAV frequency");
    row("NAV latitude", navaidList, "nlat", 12, 'F', 0, "Latitude");
    row("NAV range", navaidList, "nrgn", 16, 'F', 0, "Range");
    row("COM frequency", comList, "frq1", 5, 'D', 0, "Frequency 1");
    row("COM capt", comList, "capt", 2, 'C', 10, "Airport key");
    row("ILS iapt", ilsList, "iapt", 2, 'C', 10, "Airport key");
    row("WPT ukey", waypointList, "ukey", 2, 'C', 10, "WPT key");
    row("WPT ctry", waypointList, "ctry", 4, 'C', 3, "Country");
    row("SIDSTAR swid", sidstarList, "swid", 6, 'C', 0, "Waypoint ID");
    row("SIDSTAR slat", sidstarList, "slat", 9, 'F', 0, "Latitude");
    row("BDRY bln0", boundaryList, "bln0", 13, 'D', 0, "longitude 0");
    row("ATSROUTE lat1", atsRouteList, "lat1", 22, 'D', 0, "latitude Navaid 1");
    row("ATSROUTE lat2", atsRouteList, "lat2", 24, 'D', 0, "latitude Navaid 1");
    row("ATSROUTE nvi2", atsRouteList, "nvi2", 15, 'C', 6, "Navaid Indentifier 2");
    row("CTY cnam", countryList, "cnam", 1, 'C', 40, "Country name");
    row("state skey", stateList, "skey", 0, 'C', 5, "State key");
    row("Light vTab", lightList, "vTab", 7, 'B', 0, "Spot table");
    row("MOD name", modelList, "name", 0, 'C', 256, "Key: SMF or BIN file name");
    // The tab at the end belongs to the label. Labels are compared exactly, so trimming it on one
    // side fails the case.
    row("MOD xtab tab", modelList, "xtab", 12, 'B', 0, "Index table\t");
    row("TEXTURE tex", textureList, "tex", 3, 'B', 0, "RGBA array");
    row("Pave aUse", pavementList, "aUse", 2, 'I', 0, "Airport usage (taxiway,parking,etc)");
}

void TestSchema::fieldsSpotChecks()
{
    QFETCH(const DescriptorList *, list);
    QFETCH(QString, code);
    QFETCH(int, position);
    QFETCH(char, type);
    QFETCH(int, size);
    QFETCH(QString, label);
    const DescriptorList &l = *list;
    // QCOMPARE leaves the slot when it fails, so the list is indexed below only after the position
    // has proved to be that of the code.
    QCOMPARE(l.indexOf(code), position);
    const FieldDescriptor &f = l[position];
    QCOMPARE(f.type, type);
    QCOMPARE(f.size, size);
    QCOMPARE(QString::fromUtf8(f.description), label);
}

// The fields from 13 to 41 and from 42 to 70 form two blocks of 29 in the same order, so a field
// and its twin are always 29 apart: rhid at 13 pairs with rlid at 42, and the last pair is 41 with
// 70. A field added to one block must be added to the other at the same place, and the bounds and
// the offset here must follow.
void TestSchema::runwayHalvesCarryTheSameLabels()
{
    for (int i = 13; i <= 41; ++i) {
        const FieldDescriptor &high = runwayList[i];
        const FieldDescriptor &low = runwayList[i + 29];
        QCOMPARE(QByteArray(low.description), QByteArray(high.description));
        QCOMPARE(low.type, high.type);
        QCOMPARE(low.size, high.size);
        // Twin codes differ in their second letter alone: rhid and rlid share the r and the id
        // that is left after skipping two characters.
        QCOMPARE(high.code[1], 'h');
        QCOMPARE(low.code[1], 'l');
        QCOMPARE(QByteArray(low.code + 2), QByteArray(high.code + 2));
    }
}

void TestSchema::editorIndexLookup()
{
    const struct
    {
        int index;
        const DescriptorList *list;
        // The code of the field that keyFieldPosition must point to. For COM, RWY and ILS it is
        // the column that links to the airport, the same one editorRowsSpotChecks_data gives as
        // airportLink.
        const char *key;
    } expected[] = {{APT, &airportList, "ukey"}, {COM, &comList, "capt"},
                    {RWY, &runwayList, "rapt"},  {ILS, &ilsList, "iapt"},
                    {NAV, &navaidList, "ukey"},  {WPT, &waypointList, "ukey"}};
    for (const auto &e : expected) {
        QCOMPARE(descriptorsForIndex(e.index), e.list);
        const int pos = keyFieldPosition(e.index);
        // The range is checked before pos is used as an index, since -1 is the answer for an
        // unknown table.
        QVERIFY(pos >= 0 && pos < e.list->count);
        QCOMPARE(QByteArray((*e.list)[pos].code), QByteArray(e.key));
    }
    // The valid indexes are 0 to 5, so -1 and 6 are the nearest ones outside. Both 6 and 9 are
    // positions of names in tableList, yet they have no descriptors here: being in tableList is
    // not enough.
    for (int bad : {-1, 6, 9, 1000}) {
        QVERIFY(descriptorsForIndex(bad) == nullptr);
        QCOMPARE(keyFieldPosition(bad), -1);
    }
    QCOMPARE(airportList.indexOf("nope"), -1);
    // Codes compare exactly.
    QCOMPARE(airportList.indexOf("UKEY"), -1);
}

void TestSchema::tableNames()
{
    // The order counts as much as the names: the first six stand at the indexes of the editor
    // rows, APT at 0 to WPT at 5, so tableList can be indexed with those constants.
    const QStringList names = {"APT", "COM",   "RWY",  "ILS", "NAV",
                               "WPT", "Light", "Pave", "MOD", "TEX"};
    // Equal sizes are required first, which keeps names[i] in range in the loop.
    QCOMPARE(tableListCount, names.size());
    for (int i = 0; i < tableListCount; ++i)
        QCOMPARE(QString(tableList[i]), names[i]);
}

void TestSchema::exchangeTablesPerCode()
{
    // The order of the codes is part of the check. The map below is walked in key order instead,
    // so there it is the order of the tables within one code that counts.
    QCOMPARE(databaseCodes(), QStringList({"GEN", "M3D", "OBJ", "TXY", "WPT", "RTE"}));
    const QMap<QString, QStringList> expected = {{"GEN", {"APT", "COM", "RWY", "ILS", "NAV"}},
                                                 {"WPT", {"WPT"}},
                                                 {"RTE", {"ATSROUTE", "SIDSTAR", "BDRY"}},
                                                 {"M3D", {"MOD", "SCN", "TEXTURE"}},
                                                 {"OBJ", {"FNM", "OBJ", "Light"}},
                                                 {"TXY", {"Arcs", "Light", "Node", "Pave"}}};
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QStringList names;
        for (const ExchangeTable *t : exchangeTables(it.key())) {
            QCOMPARE(t->dbCode, it.key());
            // The flags run parallel to the columns: flag i tells whether column i is a blob, so
            // the two must be equally long.
            QCOMPARE(t->isBlob.size(), t->columns.size());
            names << t->table;
        }
        QCOMPARE(names, it.value());
    }
    // A code that is unknown or in the wrong case gives an empty list, which callers can loop over
    // without a special case.
    QVERIFY(exchangeTables("OSM").isEmpty());
    QVERIFY(exchangeTables("gen").isEmpty());
}

void TestSchema::exchangeColumnsAndBlobFlags_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QList<int>>("blobs");
    QTest::addColumn<const DescriptorList *>("descriptors");
    // A null d means that the table has no descriptor list. Its column names are then checked at
    // the first and last position only.
    auto row = [](const char *code, const char *table, int n, const char *first, const char *last,
                  QList<int> blobs, const DescriptorList *d) {
        QTest::newRow(qPrintable(QString("%1 %2").arg(code, table)))
            << QString(code) << QString(table) << n << QString(first) << QString(last) << blobs
            << d;
    };
    row("GEN", "APT", 50, "tile", "ails", {}, &airportList);
    row("GEN", "COM", 12, "tile", "clon", {}, &comList);
    row("GEN", "RWY", 71, "nseq", "rll8", {}, &runwayList);
    row("GEN", "ILS", 14, "tile", "rang", {}, &ilsList);
    row("GEN", "NAV", 17, "tile", "nrgn", {}, &navaidList);
    row("WPT", "WPT", 16, "tile", "wnav", {}, &waypointList);
    row("RTE", "ATSROUTE", 26, "tile", "lon2", {}, &atsRouteList);
    row("RTE", "SIDSTAR", 11, "tile", "slon", {}, &sidstarList);
    row("RTE", "BDRY", 21, "tile", "bnvc", {}, &boundaryList);
    // Blob positions count from 0: the 13 columns run from 0 to 12, so 9 to 12 are the last four.
    row("M3D", "MOD", 13, "name", "xtab", {9, 10, 11, 12}, &modelList);
    row("M3D", "SCN", 3, "key", "sType", {}, nullptr);
    row("M3D", "TEXTURE", 4, "xname", "tex", {3}, &textureList);
    row("OBJ", "FNM", 4, "key", "scnno", {}, nullptr);
    row("OBJ", "OBJ", 21, "qgt", "scn", {}, nullptr);
    row("OBJ", "Light", 12, "xk", "dz", {}, nullptr);
    row("TXY", "Arcs", 9, "aKey", "lndPath", {2, 4, 6, 8}, nullptr);
    // This Light has 8 columns, a blob and a descriptor list, while the one under OBJ has 12
    // columns and neither. A lookup by table name alone could not tell them apart.
    row("TXY", "Light", 8, "aKey", "vTab", {7}, &lightList);
    row("TXY", "Node", 9, "aKey", "rfu", {8}, nullptr);
    row("TXY", "Pave", 5, "aKey", "vTab", {4}, &pavementList);
}

void TestSchema::exchangeColumnsAndBlobFlags()
{
    QFETCH(QString, code);
    QFETCH(QString, table);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QList<int>, blobs);
    QFETCH(const DescriptorList *, descriptors);
    const ExchangeTable *t = findExchangeTable(code, table);
    QVERIFY(t);
    QCOMPARE(t->valueCount(), count);
    QCOMPARE(t->columns.first(), first);
    QCOMPARE(t->columns.last(), last);
    // Turns the flags into the list of positions that are set, in rising order, so the expected
    // lists must be written in rising order as well. For MOD, nine false flags followed by four
    // true ones give 9, 10, 11, 12.
    QList<int> blobPositions;
    for (int i = 0; i < t->isBlob.size(); ++i) {
        if (t->isBlob[i])
            blobPositions << i;
    }
    QCOMPARE(blobPositions, blobs);
    QCOMPARE(t->hasBlob(), !blobs.isEmpty());
    QCOMPARE(t->descriptors, descriptors);
    // Column names and descriptor codes must agree one by one, so that a position found in one is
    // valid in the other. The count is also the length that listsHaveTheirLengthsAndPositions_data
    // expects of the same list, which bounds the index.
    if (t->descriptors) {
        for (int i = 0; i < count; ++i)
            QCOMPARE(t->columns[i], QString((*t->descriptors)[i].code));
    }
}

void TestSchema::exchangeLookupIsCaseSensitive()
{
    QVERIFY(findExchangeTable("GEN", "nav") == nullptr);
    QVERIFY(findExchangeTable("gen", "NAV") == nullptr);
    // Both halves of the pair must match: the WPT table exists, but under the code WPT.
    QVERIFY(findExchangeTable("GEN", "WPT") == nullptr);
    // TEX is the name in tableList; the exchange table is called TEXTURE, and the short name must
    // not find it.
    QVERIFY(findExchangeTable("M3D", "TEX") == nullptr);
    // The same name in two databases is two different tables.
    QVERIFY(findExchangeTable("OBJ", "Light") != findExchangeTable("TXY", "Light"));
}

// What the six rows name must be columns of their table, of the kind the
// readers of each fact expect.
void TestSchema::editorRowsAgreeWithTheirFields()
{
    // Kept as a reference because the lookups below are compared by address: each must return the
    // row stored in this vector and not an equal copy.
    const QVector<EditorTable> &rows = editorTables();
    QCOMPARE(rows.size(), 6);
    const EditorTable &airports = *editorTable(APT);
    // The reference for airport links: the first primary key column of the airport table, whose
    // type, width and label the linking columns must repeat.
    const FieldDescriptor &airportKey = (*airports.descriptors)[airports.columnOf(airports.primaryKey.first())];
    for (int i = 0; i < rows.size(); ++i) {
        const EditorTable &t = rows.at(i);
        // A row's index is also its place in the vector, so rows cannot be reordered without
        // renumbering them.
        QCOMPARE(t.index, i);
        QCOMPARE(editorTable(i), &t);
        QCOMPARE(editorTable(t.code), &t);
        QCOMPARE(editorTable(t.dbCode, t.code), &t);
        QCOMPARE(editorTableOf(t.descriptors), &t);
        QCOMPARE(t.keyed.table, t.code);
        QVERIFY(Databases::find(t.dbCode) != nullptr);
        const ExchangeTable *exchange = findExchangeTable(t.dbCode, t.code);
        QVERIFY(exchange != nullptr);
        // The editor row and the exchange table must share the very same list, and the same
        // primary key, or an edit and an exchange line would address records differently.
        QCOMPARE(exchange->descriptors, t.descriptors);
        QCOMPARE(exchange->key, t.primaryKey);

        // Gives nullptr for a name that is not a column, so that the position -1 does not reach
        // the list as an index.
        auto field = [&t](const QString &column) -> const FieldDescriptor * {
            const int pos = t.columnOf(column);
            return pos >= 0 ? &(*t.descriptors)[pos] : nullptr;
        };
        auto isText = [&](const QString &column) {
            const FieldDescriptor *f = field(column);
            return f != nullptr && f->type == 'C';
        };
        const QString where = t.code + QLatin1Char(' ');
        for (const QString &c : t.primaryKey)
            QVERIFY2(isText(c), qPrintable(where + c));
        // Without this check an empty search list would pass, since the loop after it would have
        // nothing to test.
        QVERIFY(!t.keyed.search.isEmpty());
        for (const SearchColumn &c : t.keyed.search)
            QVERIFY2(isText(c.column), qPrintable(where + c.column));
        QVERIFY2(isText(t.keyed.deleteKey), qPrintable(where + t.keyed.deleteKey));
        QVERIFY2(isText(t.mapKey), qPrintable(where + t.mapKey));
        for (const QString &c : t.labels)
            QVERIFY2(isText(c), qPrintable(where + c));
        for (const QString &c : t.mapColumns())
            QVERIFY2(field(c) != nullptr, qPrintable(where + c));
        // The tile key and the country are optional: an empty name means the table has none.
        if (!t.tileKey.isEmpty())
            QCOMPARE(field(t.tileKey)->type, 'I');
        if (!t.country.isEmpty())
            QCOMPARE(field(t.country)->type, 'C');
        // The record editor finds coordinates by their labels, the map and
        // the preview by these columns: both name the same fields.
        QVERIFY(!t.positions.isEmpty());
        // Counts the fields labelled exactly "Latitude", each true comparison adding 1. The count
        // must equal the number of position pairs, so a coordinate known to the labels but left
        // out of the row is noticed: a runway needs 2, the other tables 1.
        int latitudes = 0;
        for (int f = 0; f < t.descriptors->count; ++f)
            latitudes += QByteArray((*t.descriptors)[f].description) == "Latitude";
        QCOMPARE(t.positions.size(), latitudes);
        for (const PositionColumns &p : t.positions) {
            QVERIFY2(field(p.lat) && QByteArray(field(p.lat)->description) == "Latitude",
                     qPrintable(where + p.lat));
            QVERIFY2(field(p.lon) && QByteArray(field(p.lon)->description) == "Longitude",
                     qPrintable(where + p.lon));
            // The longitude must come directly after its latitude in the list. For NAV, nlat is at
            // 12, so nlon has to be at 13.
            QCOMPARE(t.columnOf(p.lon), t.columnOf(p.lat) + 1);
        }
        // A link to an airport holds an airport key, and the search falls
        // back on the airport only for tables that have one.
        if (t.searchesByAirport()) {
            const FieldDescriptor *link = field(t.airportLink);
            QVERIFY2(link != nullptr, qPrintable(where + t.airportLink));
            // For COM this compares capt with the ukey of APT: both are text of width 10 labelled
            // "Airport key".
            QCOMPARE(link->type, airportKey.type);
            QCOMPARE(link->size, airportKey.size);
            QCOMPARE(QByteArray(link->description), QByteArray(airportKey.description));
        }
    }
    // Each form of lookup answers nullptr for what it does not know: an index just outside 0 to 5,
    // a code in lower case, a table under the wrong database, and a list that belongs to no editor
    // row.
    QVERIFY(editorTable(-1) == nullptr);
    QVERIFY(editorTable(6) == nullptr);
    QVERIFY(editorTable(QStringLiteral("apt")) == nullptr);
    QVERIFY(editorTable(QStringLiteral("GEN"), QStringLiteral("WPT")) == nullptr);
    QVERIFY(editorTableOf(&lightList) == nullptr);
}

// A few facts written down here by hand, from the description of the
// editor's searches and the simulator's databases.
void TestSchema::editorRowsSpotChecks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("dbCode");
    QTest::addColumn<QString>("searchOrder"); // column:S or column:C
    QTest::addColumn<QString>("airportLink");
    QTest::addColumn<QString>("positions");
    // The indexes are written as numbers, so a reordering of the rows fails here even if the
    // constants were changed along with it. The case name is also data: the test takes it as the
    // expected table code.
    QTest::newRow("APT") << 0 << "GEN" << "ukey:S iden:S name:C" << "" << "alat alon";
    QTest::newRow("COM") << 1 << "GEN" << "capt:S cnam:S ckey:C" << "capt" << "clat clon";
    // Two latitude and longitude pairs, one for each half of the runway record, the rh columns
    // first.
    QTest::newRow("RWY") << 2 << "GEN" << "rapt:S" << "rapt" << "rhla rhlo rlla rllo";
    QTest::newRow("ILS") << 3 << "GEN" << "iapt:S iils:S name:C ikey:C" << "iapt" << "ilat ilon";
    QTest::newRow("NAV") << 4 << "GEN" << "ukey:S iden:S name:C" << "" << "nlat nlon";
    QTest::newRow("WPT") << 5 << "WPT" << "ukey:S iden:S name:C" << "" << "wlat wlon";
}

void TestSchema::editorRowsSpotChecks()
{
    QFETCH(int, index);
    QFETCH(QString, dbCode);
    QFETCH(QString, searchOrder);
    QFETCH(QString, airportLink);
    QFETCH(QString, positions);
    const EditorTable *t = editorTable(index);
    QVERIFY(t);
    QCOMPARE(t->code, QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(t->dbCode, dbCode);
    // Rebuilds the notation of the cases from the row, so one string comparison covers the
    // columns, their order and their kind of match. Contains is written as C and any other match
    // as S.
    QStringList order;
    for (const SearchColumn &c : t->keyed.search)
        order << c.column + (c.match == Match::Contains ? ":C" : ":S");
    QCOMPARE(order.join(' '), searchOrder);
    QCOMPARE(t->airportLink, airportLink);
    QStringList pairs;
    for (const PositionColumns &p : t->positions)
        pairs << p.lat << p.lon;
    QCOMPARE(pairs.join(' '), positions);
}

// The demo installation fills its sample by column names written in its own
// code: every record found there through a row's columns must be where the
// row says (a position on the globe, agreeing with its tile key; an airport
// that exists), and every search column must find the records it holds.
void TestSchema::editorRowsReadTheDemoInstallation()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    CGlobalVar *settings = install.settings();
    const EditorTable &airports = *editorTable(APT);
    for (const EditorTable &t : editorTables()) {
        const QSqlDatabase db = QSqlDatabase::database(settings->databases.connection(t.dbCode));
        QSqlQuery info(db);
        // SQLite returns one row per column, in table order, with the column's name at position 1.
        QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.code)));
        QStringList names;
        while (info.next())
            names << info.value(1).toString();
        // The file's table and the descriptor list must have the same number of columns, and each
        // mapped column must stand at the same position in both. Otherwise code that reads by
        // position would take the wrong field.
        QCOMPARE(names.size(), t.descriptors->count);
        for (const QString &c : t.mapColumns())
            QCOMPARE(names.at(t.columnOf(c)), c);

        QSqlQuery rows(db);
        QVERIFY(SqlMgr().selectAll(t.code, rows));
        int count = 0;
        while (rows.next()) {
            ++count;
            const QSqlRecord r = rows.record();
            for (int end = 0; end < t.positions.size(); ++end) {
                const double lat = r.value(t.positions.at(end).lat).toDouble();
                const double lon = r.value(t.positions.at(end).lon).toDouble();
                // The bounds are in seconds of arc: latitude lies within 324000 either side of 0,
                // and longitude runs from 0 to 1296000 without a sign. A place at 2 degrees west
                // is therefore stored as 358 * 3600 = 1288800.
                QVERIFY(qAbs(lat) <= 90 * 3600.0 && lon >= 0 && lon <= 360 * 3600.0);
                // A NULL or a column name absent from the record reads as 0.0, so a pair of zeros
                // would mean that the row names columns the sample did not fill.
                QVERIFY(lat != 0.0 || lon != 0.0);
                // The tile key is compared with the first position only. The second end of a
                // runway is checked for its range but not for its tile.
                if (end == 0 && !t.tileKey.isEmpty())
                    QCOMPARE(r.value(t.tileKey).toInt(), Geo::TileGrid::standard().key(lat, lon));
            }
            if (t.searchesByAirport()) {
                // Follows the link with an exact search of the airport table, which is always in
                // the GEN database, so a record pointing to an airport that does not exist fails.
                QSqlQuery airport(QSqlDatabase::database(settings->connGEN));
                QVERIFY(SqlMgr::search(airports.keyed, r.value(t.airportLink).toString(), true,
                                       airport));
            }
            // The positions and links are checked for all records, the searches for the first one
            // alone.
            if (count > 1)
                continue;
            for (const SearchColumn &c : t.keyed.search) {
                // Exact: the value itself; otherwise a piece the match accepts.
                const QString value = r.value(c.column).toString();
                // For a Contains column the first character is dropped, so the piece is not simply
                // the start of the value; for the others the first two characters are taken. From
                // "ABCD" this gives "BCD" or "AB".
                const QString piece = c.match == Match::Contains ? value.mid(1) : value.left(2);
                QSqlQuery found(db);
                QVERIFY(SqlMgr::search(t.keyed, value, true, found));
                QSqlQuery near(db);
                QVERIFY2(SqlMgr::search(t.keyed, piece, false, near), qPrintable(c.column));
            }
        }
        // An empty table would skip every check in the loop and still pass, so at least one record
        // is required.
        QVERIFY2(count > 0, qPrintable(t.code));
    }
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
