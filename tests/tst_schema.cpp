#include "tarselschema.h"

#include <QtTest>

using namespace TarselSchema;

Q_DECLARE_METATYPE(const DescriptorList *)

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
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
};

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
        QCOMPARE(l.indexOf(QLatin1String(l[i].code)), i);
        QVERIFY(QByteArray("CIDFB").contains(l[i].type));
        // Only text fields carry a width.
        if (l[i].type != 'C')
            QCOMPARE(l[i].size, 0);
    }
}

void TestSchema::fieldsSpotChecks_data()
{
    QTest::addColumn<const DescriptorList *>("list");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("label");
    auto row = [](const char *name, const DescriptorList &l, const char *code, int pos, char type,
                  int size, const char *label) {
        QTest::newRow(name) << (&l) << QString(code) << pos << type << size << QString(label);
    };
    row("APT ukey", airportList, "ukey", 1, 'C', 10, "Airport key");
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
    QCOMPARE(l.indexOf(code), position);
    const FieldDescriptor &f = l[position];
    QCOMPARE(f.type, type);
    QCOMPARE(f.size, size);
    QCOMPARE(QString::fromUtf8(f.description), label);
}

void TestSchema::runwayHalvesCarryTheSameLabels()
{
    for (int i = 13; i <= 41; ++i) {
        const FieldDescriptor &high = runwayList[i];
        const FieldDescriptor &low = runwayList[i + 29];
        QCOMPARE(QByteArray(low.description), QByteArray(high.description));
        QCOMPARE(low.type, high.type);
        QCOMPARE(low.size, high.size);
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
        const char *key;
    } expected[] = {{APT, &airportList, "ukey"}, {COM, &comList, "capt"},
                    {RWY, &runwayList, "rapt"},  {ILS, &ilsList, "iapt"},
                    {NAV, &navaidList, "ukey"},  {WPT, &waypointList, "ukey"}};
    for (const auto &e : expected) {
        QCOMPARE(descriptorsForIndex(e.index), e.list);
        const int pos = keyFieldPosition(e.index);
        QVERIFY(pos >= 0 && pos < e.list->count);
        QCOMPARE(QByteArray((*e.list)[pos].code), QByteArray(e.key));
    }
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
    const QStringList names = {"APT", "COM",   "RWY",  "ILS", "NAV",
                               "WPT", "Light", "Pave", "MOD", "TEX"};
    QCOMPARE(tableListCount, names.size());
    for (int i = 0; i < tableListCount; ++i)
        QCOMPARE(QString(tableList[i]), names[i]);
}

void TestSchema::exchangeTablesPerCode()
{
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
            QCOMPARE(t->isBlob.size(), t->columns.size());
            names << t->table;
        }
        QCOMPARE(names, it.value());
    }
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
    row("M3D", "MOD", 13, "name", "xtab", {9, 10, 11, 12}, &modelList);
    row("M3D", "SCN", 3, "key", "sType", {}, nullptr);
    row("M3D", "TEXTURE", 4, "xname", "tex", {3}, &textureList);
    row("OBJ", "FNM", 4, "key", "scnno", {}, nullptr);
    row("OBJ", "OBJ", 21, "qgt", "scn", {}, nullptr);
    row("OBJ", "Light", 12, "xk", "dz", {}, nullptr);
    row("TXY", "Arcs", 9, "aKey", "lndPath", {2, 4, 6, 8}, nullptr);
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
    QList<int> blobPositions;
    for (int i = 0; i < t->isBlob.size(); ++i) {
        if (t->isBlob[i])
            blobPositions << i;
    }
    QCOMPARE(blobPositions, blobs);
    QCOMPARE(t->hasBlob(), !blobs.isEmpty());
    QCOMPARE(t->descriptors, descriptors);
    if (t->descriptors) {
        for (int i = 0; i < count; ++i)
            QCOMPARE(t->columns[i], QString((*t->descriptors)[i].code));
    }
}

void TestSchema::exchangeLookupIsCaseSensitive()
{
    QVERIFY(findExchangeTable("GEN", "nav") == nullptr);
    QVERIFY(findExchangeTable("gen", "NAV") == nullptr);
    QVERIFY(findExchangeTable("GEN", "WPT") == nullptr);
    QVERIFY(findExchangeTable("M3D", "TEX") == nullptr);
    // The same name in two databases is two different tables.
    QVERIFY(findExchangeTable("OBJ", "Light") != findExchangeTable("TXY", "Light"));
}

QTEST_APPLESS_MAIN(TestSchema)
#include "tst_schema.moc"
