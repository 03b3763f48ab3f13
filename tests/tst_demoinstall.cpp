/*
 * Builds complete demo installations in temporary folders through DemoInstall and reads the
 * resulting SQLite files back to check them. The initial step creates one shared installation, and
 * most later tests open its databases read-only in practice, through a small connection wrapper
 * that turns a query into a single value, a row count or a column list. Expected table layouts
 * come from TarselSchema, so the created files are held against the schema description and not
 * against a second list of columns. Tests that write rows or need other options work in temporary
 * folders of their own, which keeps the shared sample intact for the tests after them.
 */
#include "demoinstall.h"
#include "tarselschema.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A connection of the test's own, removed when it goes out of scope.
class TestDb
{
public:
    // The counter gives each instance its own connection name, such as tst_demoinstall_1 and then
    // tst_demoinstall_2. Several databases can therefore be open at once, as in largeDataSet;
    // adding a connection under a name already in use would replace the earlier one.
    explicit TestDb(const QString &path)
        : m_name(QStringLiteral("tst_demoinstall_%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    // Qt wants no query or database handle still using a connection when it is removed. Queries
    // made through this class must therefore end before the instance does.
    ~TestDb() { QSqlDatabase::removeDatabase(m_name); }

    // Looks the connection up by name instead of keeping a QSqlDatabase member, because a member
    // would still be alive while the destructor removes the connection.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

    // First column of the first row of a statement, with bound values.
    QVariant value(const QString &sql, const QVariantList &binds = {}) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        // A failed statement and an empty result take the same path: a warning with the SQL, then
        // an invalid QVariant, which callers see as 0 or an empty string after conversion. For an
        // empty result the error text in the warning is blank.
        if (!q.exec() || !q.next()) {
            qWarning() << sql << q.lastError().text();
            return QVariant();
        }
        return q.value(0);
    }
    int count(const QString &table) const
    {
        // A table name cannot be bound as a value, so it is placed in the statement as a quoted
        // identifier.
        return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    // Column names and declared types, in table order.
    QList<QPair<QString, QString>> columns(const QString &table) const
    {
        QList<QPair<QString, QString>> cols;
        QSqlQuery q(db());
        // Each row of table_info describes one column, with the name in field 1 and the declared
        // type in field 2. For an unknown table SQLite returns no rows, so the list comes back
        // empty.
        q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (q.next())
            cols << qMakePair(q.value(1).toString(), q.value(2).toString());
        return cols;
    }

private:
    static int s_count;
    QString m_name;
};

int TestDb::s_count = 0;

// Gives the declared type the schema asks for. The code and table must be known to TarselSchema,
// since the lookup result is used without a null check, and column is an index in the schema's
// column order.
QString sqlType(const QString &code, const QString &table, int column)
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(code, table);
    // The blob flag is tested first because it overrides the descriptor's type letter and also
    // holds for tables that have no descriptors.
    if (t->isBlob[column])
        return QStringLiteral("BLOB");
    if (!t->descriptors)
        return QString(); // outside the catalogue: any declared type
    switch ((*t->descriptors)[column].type) {
    case 'C':
        return QStringLiteral("TEXT");
    case 'I':
        return QStringLiteral("INTEGER");
    default:
        return QStringLiteral("REAL");
    }
}

} // namespace

// Qt Test runs initTestCase first and then the private slots in declared order. A slot ending in
// _data is not a test itself; it supplies the rows for the slot of the same name without the
// suffix.
class TestDemoInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void layoutAndConfiguration();
    void userVersions();
    void everyExchangeTableHasItsColumns();
    void replaceWithTheSameKeyReplaces_data();
    void replaceWithTheSameKeyReplaces();
    void sampleContents();
    void tileKeys_data();
    void tileKeys();
    void createDatabaseErrorsAndReplacement();
    void largeDataSet();

private:
    // Owns the folder that holds the shared installation and deletes it when the test object is
    // destroyed, so m_sim is valid only during that time.
    QTemporaryDir m_dir;
    QString m_sim;
    // The file name is asked of DemoInstall because it need not equal the code: the layout test
    // expects ROUTE.db, and no RTE.db, among the files.
    QString sqlPath(const QString &code) const
    {
        return m_sim + QStringLiteral("/SQL/") + DemoInstall::databaseFileName(code);
    }
};

void TestDemoInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sim = m_dir.filePath(QStringLiteral("sim"));
    QString error;
    QVERIFY2(DemoInstall::create(m_sim, {}, &error), qPrintable(error));
    // Nothing stays registered behind the caller's back.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    // Writing again over an existing installation works.
    QVERIFY2(DemoInstall::create(m_sim, {}, &error), qPrintable(error));
}

void TestDemoInstall::layoutAndConfiguration()
{
    QVERIFY(QFileInfo(m_sim + "/WendTarsel.exe").isFile());
    const QStringList files = {"GEN.db", "WPT.db", "ROUTE.db",   "M3D.db",
                               "OBJ.db", "TXY.db", "OSM/osm1.db"};
    for (const QString &f : files)
        QVERIFY2(QFileInfo(m_sim + "/SQL/" + f).isFile(), qPrintable(f));

    QSettings ini(m_sim + "/system/WendTarsel.ini", QSettings::IniFormat);
    // QSettings reads the part before the slash as the INI section, so these are entries of the
    // [SQL] section. Their values are folders relative to the installation, not file names.
    for (const char *key : {"GENDB", "M3DDB", "OBJDB", "TXYDB", "WPTDB", "RTEDB"})
        QCOMPARE(ini.value(QStringLiteral("SQL/") + key).toString(), QStringLiteral("SQL"));
    QCOMPARE(ini.value("SQL/OSMDB").toString(), QStringLiteral("SQL/OSM"));
}

void TestDemoInstall::userVersions()
{
    const QList<QPair<QString, int>> expected = {{"GEN", 0}, {"M3D", 3}, {"OBJ", 4},
                                                 {"TXY", 1}, {"WPT", 0}, {"RTE", 0}};
    for (const auto &e : expected) {
        QCOMPARE(DemoInstall::expectedUserVersion(e.first), e.second);
        TestDb db(sqlPath(e.first));
        QCOMPARE(db.value("PRAGMA user_version").toInt(), e.second);
    }
    TestDb osm(m_sim + "/SQL/OSM/osm1.db");
    QCOMPARE(osm.value("PRAGMA user_version").toInt(), 0);
    // An unknown code gives -1 because 0 is a genuine version, expected for GEN, WPT and RTE.
    QCOMPARE(DemoInstall::expectedUserVersion("XYZ"), -1);
    QVERIFY(DemoInstall::databaseFileName("XYZ").isEmpty());
}

void TestDemoInstall::everyExchangeTableHasItsColumns()
{
    for (const QString &code : TarselSchema::databaseCodes()) {
        TestDb db(sqlPath(code));
        for (const TarselSchema::ExchangeTable *t : TarselSchema::exchangeTables(code)) {
            const auto cols = db.columns(t->table);
            QStringList names;
            for (const auto &c : cols)
                names << c.first;
            // Comparing whole lists checks names, number and order together. It has to come before
            // the type loop: a mismatch ends the test here, so the index i below is known to fit
            // the schema's columns.
            QCOMPARE(names, t->columns);
            for (int i = 0; i < cols.size(); ++i) {
                const QString want = sqlType(code, t->table, i);
                // An empty type means the schema does not prescribe one, so the column is skipped.
                if (!want.isEmpty())
                    QCOMPARE(cols[i].second, want);
            }
        }
    }
    TestDb gen(sqlPath("GEN"));
    QCOMPARE(gen.columns("CTY"),
             (QList<QPair<QString, QString>>{{"cuid", "TEXT"}, {"cnam", "TEXT"}}));
    TestDb osm(m_sim + "/SQL/OSM/osm1.db");
    QVERIFY(!osm.columns("OSM_OBJ").isEmpty());
    QCOMPARE(osm.columns("OSM_OBJ").first().first, QStringLiteral("Ident"));
}

// Lists the columns that together identify a row in each table. If one were left out of a key
// here, the test would bind it as an ordinary value, yet still the same one in both writes; the
// first name listed also serves to find the row again.
void TestDemoInstall::replaceWithTheSameKeyReplaces_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("key");
    auto row = [](const char *code, const char *table, const QStringList &key) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(code, table)))
            << QString(code) << QString(table) << key;
    };
    row("GEN", "APT", {"ukey"});
    row("GEN", "COM", {"ckey"});
    row("GEN", "RWY", {"rapt", "rhid"});
    row("GEN", "ILS", {"ikey"});
    row("GEN", "NAV", {"ukey"});
    row("GEN", "CTY", {"cuid"});
    row("WPT", "WPT", {"ukey"});
    row("RTE", "ATSROUTE", {"akey", "seqn"});
    row("RTE", "SIDSTAR", {"skey"});
    row("RTE", "BDRY", {"bkey", "bseg"});
    row("M3D", "MOD", {"name", "lod"});
    row("M3D", "SCN", {"key"});
    row("M3D", "TEXTURE", {"xname"});
    row("OBJ", "FNM", {"key"});
    row("TXY", "Arcs", {"aKey"});
    row("TXY", "Light", {"aKey", "Type"});
    row("TXY", "Node", {"aKey", "Ident"});
    row("TXY", "Pave", {"aKey", "Type", "aUse"});
}

// Writes two rows that agree in the key and differ in one other column. The table must grow by one
// in total: with 5 rows before, it holds 6 after the first write and still 6 after the second,
// whereas a table lacking the unique key would reach 7.
void TestDemoInstall::replaceWithTheSameKeyReplaces()
{
    QFETCH(QString, code);
    QFETCH(QString, table);
    QFETCH(QStringList, key);

    // A fresh copy, so that the shared installation keeps its sample.
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.db");
    QVERIFY(QFile::copy(sqlPath(code), path));
    TestDb db(path);
    const auto cols = db.columns(table);
    QVERIFY(!cols.isEmpty());
    const int before = db.count(table);

    // Bind every value as text, as the exchange-file importer does; the
    // last non-key column carries the text that changes between the two.
    QString changing;
    for (const auto &c : cols) {
        if (!key.contains(c.first))
            changing = c.first;
    }
    QVERIFY(!changing.isEmpty());
    // The QVERIFY macros return without a value on failure, so this lambda must return void, and
    // such a failure leaves the lambda rather than the whole test.
    auto replace = [&](const QString &changed) {
        QStringList names, marks;
        QSqlQuery q(db.db());
        for (const auto &c : cols) {
            names << QStringLiteral("\"%1\"").arg(c.first);
            marks << "?";
        }
        QVERIFY(q.prepare(QStringLiteral("REPLACE INTO \"%1\" (%2) VALUES (%3)")
                              .arg(table, names.join(','), marks.join(','))));
        // Key columns get 77, the changing column gets the text passed in, and the rest get 1.
        // SQLite converts numeric text to suit an INTEGER or REAL column and keeps other text as
        // it is, so "first" and "second" can be stored even in a numeric column.
        for (const auto &c : cols)
            q.addBindValue(c.first == changing     ? changed
                           : key.contains(c.first) ? QStringLiteral("77")
                                                   : QStringLiteral("1"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    };
    replace("first");
    QCOMPARE(db.count(table), before + 1);
    replace("second");
    QCOMPARE(db.count(table), before + 1);
    QCOMPARE(db.value(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = '77'")
                          .arg(changing, table, key.first()))
                 .toString(),
             QStringLiteral("second"));
}

void TestDemoInstall::sampleContents()
{
    TestDb gen(sqlPath("GEN"));
    for (const char *icao : {"LFPG", "LFPO", "EGLL", "KJFK", "EDDF"}) {
        QCOMPARE(gen.value("SELECT iden FROM APT WHERE ukey = ?", {icao}).toString(),
                 QString(icao));
        // Every airport has runways, frequencies and an ILS of its own.
        QVERIFY(gen.value("SELECT COUNT(*) FROM RWY WHERE rapt = ?", {icao}).toInt() > 0);
        QVERIFY(gen.value("SELECT COUNT(*) FROM COM WHERE capt = ?", {icao}).toInt() > 0);
        QVERIFY(gen.value("SELECT COUNT(*) FROM ILS WHERE iapt = ?", {icao}).toInt() > 0);
        // The stored tile matches the stored position.
        const double lat = gen.value("SELECT alat FROM APT WHERE ukey = ?", {icao}).toDouble();
        const double lon = gen.value("SELECT alon FROM APT WHERE ukey = ?", {icao}).toDouble();
        // The tile is recomputed from the position read back from the file, which ties the stored
        // value to the same function that tileKeys checks. Positions are in arc seconds, and a
        // full turn is 360 * 3600 = 1296000.
        QCOMPARE(gen.value("SELECT tile FROM APT WHERE ukey = ?", {icao}).toInt(),
                 DemoInstall::tileKey(lat, lon));
        QVERIFY(lon >= 0 && lon < 1296000);
    }
    // Western longitudes are stored as 1296000 - x: Heathrow lies 0.4543 W.
    QCOMPARE(gen.value("SELECT alon FROM APT WHERE ukey = 'EGLL'").toDouble(), 1296000 - 1635.48);
    QCOMPARE(gen.value("SELECT alat FROM APT WHERE ukey = 'LFPG'").toDouble(), 49.0097 * 3600);
    QCOMPARE(gen.value("SELECT cnam FROM CTY WHERE cuid = 'FR'").toString(),
             QStringLiteral("France"));
    QCOMPARE(gen.value("SELECT cnam FROM CTY WHERE cuid = 'GB'").toString(),
             QStringLiteral("United Kingdom"));
    QCOMPARE(gen.value("SELECT COUNT(*) FROM RWY WHERE rapt = 'LFPG'").toInt(), 4);
    QCOMPARE(gen.value("SELECT rlid FROM RWY WHERE rapt = 'LFPG' AND rhid = '26R'").toString(),
             QStringLiteral("08L"));
    // This key is also what the waypoint OKIPAFR stores in wnav, in another database file. No SQL
    // constraint can span the two files here, so a change to how navaid keys are formed must reach
    // both.
    QCOMPARE(gen.value("SELECT iden FROM NAV WHERE ukey = 'FR1CGN0'").toString(),
             QStringLiteral("CGN"));
    // Reals stay reals: SQLite's type of the frequency column's value.
    QCOMPARE(gen.value("SELECT typeof(nfrq) FROM NAV WHERE ukey = 'FR1CGN0'").toString(),
             QStringLiteral("real"));

    TestDb wpt(sqlPath("WPT"));
    QCOMPARE(wpt.value("SELECT wnav FROM WPT WHERE ukey = 'OKIPAFR'").toString(),
             QStringLiteral("FR1CGN0"));

    TestDb m3d(sqlPath("M3D"));
    QCOMPARE(m3d.value("SELECT COUNT(*) FROM MOD WHERE name = 'house.smf'").toInt(), 2);
    QCOMPARE(m3d.value("SELECT ntex FROM MOD WHERE name = 'houseN.smf'").toString(),
             QStringLiteral("houseN.tga"));
    QCOMPARE(m3d.value("SELECT tex FROM TEXTURE WHERE xname = 'houseN.tga'").toByteArray(),
             QByteArray::fromHex("808080ff404040ff"));
    QCOMPARE(
        m3d.value("SELECT typeof(vtab) FROM MOD WHERE name = 'house.smf' AND lod = 0").toString(),
        QStringLiteral("blob"));

    TestDb obj(sqlPath("OBJ"));
    QCOMPARE(obj.value("SELECT COUNT(*) FROM FNM WHERE scene = 'PARIS'").toInt(), 2);
    QCOMPARE(obj.value("SELECT COUNT(*) FROM OBJ WHERE scn = 1").toInt(), 2);
    QCOMPARE(obj.value("SELECT COUNT(*) FROM OBJ WHERE scn = 2").toInt(), 0);

    for (const char *code : {"RTE", "TXY"}) {
        TestDb db(sqlPath(code));
        for (const TarselSchema::ExchangeTable *t : TarselSchema::exchangeTables(code))
            QVERIFY2(db.count(t->table) > 0, qPrintable(t->table));
    }
    TestDb osm(m_sim + "/SQL/OSM/osm1.db");
    QCOMPARE(osm.value("SELECT COUNT(*) FROM OSM_OBJ WHERE Ident = 'N123'").toInt(), 1);
}

// The expected keys are column * 65536 + row. A column is 1296000 / 256 = 5062.5 arc seconds wide,
// and its western edge belongs to it, so longitude 5062.5 gives column 1. Rows count up from south
// to north: latitude 0 falls in row 127, anything just north of it in 128.
void TestDemoInstall::tileKeys_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("key");
    QTest::newRow("origin") << 0.0 << 0.0 << 127;
    QTest::newRow("1 arcsec north, second column") << 1.0 << 5062.5 << 65536 + 128;
    QTest::newRow("1 arcsec south") << -1.0 << 0.0 << 127;
    // A latitude exactly on a band boundary belongs to the band farther from the equator: 5062.5
    // north gives 129, not 128, and the same distance south gives 126, not 127.
    QTest::newRow("first band boundary") << 5062.5 << 0.0 << 129;
    QTest::newRow("first band boundary south") << -5062.5 << 0.0 << 126;
    // Bands grow narrower towards the poles. 66.77 degrees is 240372 arc seconds, which equal
    // bands of 5062.5 would put in band 47 north of the equator, but the expected row is 128 + 63
    // = 191.
    QTest::newRow("just below lat(64)") << 66.77 * 3600 << 0.0 << 191;
    QTest::newRow("just above lat(64)") << 66.78 * 3600 << 0.0 << 192;
    QTest::newRow("89 N") << 89.0 * 3600 << 0.0 << 255;
    QTest::newRow("89 S") << -89.0 * 3600 << 0.0 << 0;
    // Longitude 1296000 is the same meridian as 0 and must give column 0, not 256. One arc second
    // less is still in the last column, 255.
    QTest::newRow("full turn wraps") << 0.0 << 1296000.0 << 127;
    QTest::newRow("last column") << 0.0 << 1295999.0 << 255 * 65536 + 127;
}

void TestDemoInstall::tileKeys()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, key);
    QCOMPARE(DemoInstall::tileKey(lat, lon), key);
}

void TestDemoInstall::createDatabaseErrorsAndReplacement()
{
    QTemporaryDir dir;
    QString error;
    // Codes are case-sensitive: "gen" is refused, with a message, although "GEN" is valid.
    QVERIFY(!DemoInstall::createDatabase(dir.filePath("x.db"), "gen", &error));
    QVERIFY(!error.isEmpty());
    // Cleared so that the next check cannot pass on the message left by the previous call.
    error.clear();
    QVERIFY(!DemoInstall::fillSample(dir.filePath("missing.db"), "GEN", &error));
    QVERIFY(!error.isEmpty());

    // createDatabase starts over: a filled file comes back empty.
    const QString path = dir.filePath("GEN.db");
    QVERIFY(DemoInstall::createDatabase(path, "GEN", &error));
    QVERIFY(DemoInstall::fillSample(path, "GEN", &error));
    QVERIFY(DemoInstall::createDatabase(path, "GEN", &error));
    TestDb db(path);
    QCOMPARE(db.count("APT"), 0);
}

// Generates the same large data set twice, in folders a and b. Folder a is checked for row counts
// and value ranges, then compared with b to show that the output depends on the options alone.
void TestDemoInstall::largeDataSet()
{
    // 20000 navaids is more than the 17576 three-letter identifiers, so keys
    // must stay unique once identifiers repeat.
    QTemporaryDir dir;
    DemoInstall::Options opt;
    opt.waypoints = 3000;
    opt.navaids = 20000;
    QString error;
    QVERIFY2(DemoInstall::create(dir.filePath("a"), opt, &error), qPrintable(error));
    QVERIFY2(DemoInstall::create(dir.filePath("b"), opt, &error), qPrintable(error));

    TestDb sampleWpt(sqlPath("WPT")), sampleGen(sqlPath("GEN"));
    TestDb wpt(dir.filePath("a/SQL/WPT.db")), gen(dir.filePath("a/SQL/GEN.db"));
    QCOMPARE(wpt.count("WPT"), sampleWpt.count("WPT") + 3000);
    // The exact sum also guards the keys. There are 26 * 26 * 26 = 17576 identifiers, so at least
    // 2424 of the 20000 navaids share one; if a shared identifier led to a shared key and one row
    // replaced another, the count would fall short.
    QCOMPARE(gen.count("NAV"), sampleGen.count("NAV") + 20000);
    // Counts waypoints outside the valid ranges, longitude from 0 up to but not including 1296000
    // and latitude within 90 * 3600 = 324000 either way.
    QCOMPARE(
        wpt.value(
               "SELECT COUNT(*) FROM WPT WHERE wlon < 0 OR wlon >= 1296000 OR abs(wlat) > 324000")
            .toInt(),
        0);
    QCOMPARE(gen.value("SELECT COUNT(*) FROM NAV WHERE name = '' OR iden = ''").toInt(), 0);
    // The sample survives next to the generated rows.
    QCOMPARE(gen.value("SELECT name FROM NAV WHERE ukey = 'FR1CGN0'").toString(),
             QStringLiteral("CHARLES DE GAULLE"));

    // The same options give the same rows.
    TestDb wptB(dir.filePath("b/SQL/WPT.db")), genB(dir.filePath("b/SQL/GEN.db"));
    // Joins selected columns of all rows into one string, so a single comparison covers the table.
    // The inner ORDER BY rowid feeds the rows in insertion order, which makes a changed order show
    // up as well as a changed value.
    const QString digest =
        "SELECT group_concat(ukey || tile || wlat || wlon) FROM (SELECT * FROM WPT ORDER BY rowid)";
    QCOMPARE(wptB.value(digest), wpt.value(digest));
    const QString navDigest =
        "SELECT group_concat(ukey || name || nfrq || nlat) FROM (SELECT * FROM NAV ORDER BY rowid)";
    QCOMPARE(genB.value(navDigest), gen.value(navDigest));
}

// The guiless main creates a QCoreApplication, so the tests need no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDemoInstall)
#include "tst_demoinstall.moc"
