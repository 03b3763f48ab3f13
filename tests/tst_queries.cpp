// Keyed searches and deletes of SqlMgr on real database files made by the
// demo installation code, filled with a few rows chosen per case.

#include "demoinstall.h"
#include "modalanswerer.h"
#include "sqlmgr.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Search = bool (SqlMgr::*)(QString, bool, QSqlQuery &);
using Delete = bool (SqlMgr::*)(QString, QSqlQuery &);

// Ties a search method to the word that stands for it in the data rows, so that a row can carry
// plain text and still reach the method. dbCode says which database the query must be opened on
// for that search.
struct NamedSearch
{
    const char *name;
    Search search;
    const char *dbCode;
};

// The order is free, since entries are looked up by name, but each name must stay unique because
// the first match is taken. Several names differ from the table they reach: OBJScn and OBJ both
// search OBJ.
const NamedSearch searches[] = {
    {"APT", &SqlMgr::searchAPT, "GEN"},         {"NAV", &SqlMgr::searchNAV, "GEN"},
    {"WPT", &SqlMgr::searchWPT, "WPT"},         {"ILS", &SqlMgr::searchILS, "GEN"},
    {"COM", &SqlMgr::searchCOM, "GEN"},         {"RWY", &SqlMgr::searchRWY, "GEN"},
    {"Arcs", &SqlMgr::searchArcs, "TXY"},       {"Node", &SqlMgr::searchNode, "TXY"},
    {"PAVE", &SqlMgr::searchPAVE, "TXY"},       {"LIGHT", &SqlMgr::searchLIGHT, "TXY"},
    {"MOD", &SqlMgr::searchMOD, "M3D"},         {"TEXTURE", &SqlMgr::searchTEXTURE, "M3D"},
    {"OBJ", &SqlMgr::searchOBJ, "OBJ"},         {"OBJScn", &SqlMgr::searchOBJScn, "OBJ"},
    {"FNM", &SqlMgr::searchFNM, "OBJ"},         {"ATSROUTE", &SqlMgr::searchATSROUTE, "RTE"},
    {"SIDSTAR", &SqlMgr::searchSIDSTAR, "RTE"}, {"BDRY", &SqlMgr::searchBDRY, "RTE"},
};

// Scans the table from the top and returns a reference into it, valid for the whole run because
// the array is static.
const NamedSearch &searchNamed(const QString &name)
{
    for (const NamedSearch &s : searches)
        if (QLatin1String(s.name) == name)
            return s;
    // A misspelt name in a data row ends the program here. qFatal does not return, which is why no
    // value is returned after the loop.
    qFatal("unknown search %s", qPrintable(name));
}

// Adds to the method the table and key column it is expected to act on. deletes() writes both into
// its own SQL, where identifiers cannot be bound as values, so they must be plain names that need
// no quoting.
struct NamedDelete
{
    const char *name;
    Delete remove;
    const char *dbCode;
    const char *table;
    const char *keyColumn;
};

// Two tables appear twice, with another key column each time: OBJ is deleted by mday or by scn,
// SIDSTAR by strm or by sapt. The key column is what tells such operations apart in the checks.
const NamedDelete deleteOps[] = {
    {"APT", &SqlMgr::deleteAPT, "GEN", "APT", "ukey"},
    {"NAV", &SqlMgr::deleteNAV, "GEN", "NAV", "ukey"},
    {"WPT", &SqlMgr::deleteWPT, "WPT", "WPT", "ukey"},
    {"ILS", &SqlMgr::deleteILS, "GEN", "ILS", "iapt"},
    {"COM", &SqlMgr::deleteCOM, "GEN", "COM", "capt"},
    {"RWY", &SqlMgr::deleteRWY, "GEN", "RWY", "rapt"},
    {"PAVE", &SqlMgr::deletePAVE, "TXY", "Pave", "aKey"},
    {"LIGHT", &SqlMgr::deleteLIGHT, "TXY", "Light", "aKey"},
    {"MOD", &SqlMgr::deleteMOD, "M3D", "MOD", "name"},
    {"TEXTURE", &SqlMgr::deleteTEXTURE, "M3D", "TEXTURE", "xname"},
    {"OBJ", &SqlMgr::deleteOBJ, "OBJ", "OBJ", "mday"},
    {"OBJScn", &SqlMgr::deleteOBJScn, "OBJ", "OBJ", "scn"},
    {"FNM", &SqlMgr::deleteFNM, "OBJ", "FNM", "scene"},
    {"ATSROUTE", &SqlMgr::deleteATSROUTE, "RTE", "ATSROUTE", "aaid"},
    {"SIDSTAR", &SqlMgr::deleteSIDSTAR, "RTE", "SIDSTAR", "strm"},
    {"SIDSTARApt", &SqlMgr::deleteSIDSTARApt, "RTE", "SIDSTAR", "sapt"},
    {"BDRY", &SqlMgr::deleteBDRY, "RTE", "BDRY", "bkey"},
};

// The values of one column over every row of a query that stands on its first row.
QStringList columnValues(QSqlQuery &query, const QString &column)
{
    QStringList values;
    const int index = query.record().indexOf(column);
    // A wrong column name gives a list holding a message, so the comparison in the test fails and
    // prints the reason instead of a row of empty strings.
    if (index < 0)
        return {QStringLiteral("<no column %1>").arg(column)};
    // The query already stands on a row, so the value is read before next() is called; a plain
    // while loop on next() would lose the first row. Afterwards the query is past its last row and
    // cannot be read again without first().
    do {
        values << query.value(index).toString();
    } while (query.next());
    // Makes the result independent of the order in which the database returns rows. The order is
    // that of strings, so the expected lists must be written the same way: 0001, 9999, LFOL, LFPG.
    values.sort();
    return values;
}

// The column a search statement compared: the identifier after WHERE.
QString comparedColumn(const QString &statement)
{
    // Only a double-quoted name directly after WHERE is recognised, and the first one wins: a
    // statement comparing "ukey" and then "iden" gives ukey. Without a match the captured text is
    // empty, which equals none of the expected columns.
    const QRegularExpression where(QStringLiteral("WHERE \"(\\w+)\""));
    return where.match(statement).captured(1);
}

} // namespace

// The databases are built once and shared by all the tests, which Qt Test runs in the order of
// their declaration. Tests that add rows must therefore remove them again: selectAll() comes last
// and still expects exactly the five airports inserted at the start.
class TestQueries : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name, once, before the first test; if it fails, the tests are
    // not run.
    void initTestCase();

    void searchApt_data();
    void searchApt();
    void searchTables_data();
    void searchTables();
    void missingTable_data();
    void missingTable();
    void deletes_data();
    void deletes();
    void selectAll();

private:
    // Looks the connection up again at each call instead of keeping a QSqlDatabase as a member. A
    // code that initTestCase() has not registered gives an empty connection name, and so an
    // invalid database.
    QSqlDatabase db(const QString &code) const
    {
        return QSqlDatabase::database(m_conn.value(code));
    }
    void exec(const QString &code, const QString &statement);

    // Declared first, so destroyed last: the folder and the database files in it are removed only
    // after m_mgr is gone.
    QTemporaryDir m_dir;
    // Must stay above m_mgr, whose initializer uses it; members are built in the order of their
    // declaration.
    BoxPrompts m_prompts;
    SqlMgr m_mgr{m_prompts};
    QHash<QString, QString> m_conn; // database code -> connection name
};

// Runs one statement while the test data is set up or cleared. A failing check marks the current
// test as failed but returns from this helper only, so the caller goes on with its next statement.
void TestQueries::exec(const QString &code, const QString &statement)
{
    QSqlQuery q(db(code));
    QVERIFY2(q.exec(statement), qPrintable(statement + QLatin1Char(' ') + q.lastError().text()));
}

void TestQueries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // OSM gets no rows further down. It is created because missingTable() needs an open database
    // without the tables being searched.
    for (const char *code : {"GEN", "WPT", "RTE", "M3D", "OBJ", "TXY", "OSM"}) {
        const QString name = DemoInstall::databaseFileName(QLatin1String(code));
        QString error;
        QVERIFY2(DemoInstall::createDatabase(m_dir.filePath(name), QLatin1String(code), &error),
                 qPrintable(error));
        // The folder and the file name are passed separately here, while createDatabase() took the
        // full path. The file name then serves as connection name, as the next check confirms.
        m_mgr.addDB(name, m_dir.path());
        QVERIFY(QSqlDatabase::database(name).isOpen());
        m_conn.insert(QLatin1String(code), name);
    }

    // Airports: keys, identifiers and names chosen so that each search column
    // can be reached on its own.
    exec("GEN", "INSERT INTO APT (ukey, iden, name) VALUES "
                "('LFPG', 'LFPG', 'PARIS CHARLES DE GAULLE'), ('LFPO', 'LFPO', 'PARIS ORLY'), "
                "('9999', 'LFPX', 'SAINT-LFP FIELD'), ('0001', 'ABCD', 'COMPARATIVE FIELD'), "
                "('LFOL', 'LFOL', 'L''AIGLE \"NORD\"')");
    // The identifier CGN also sits inside the key, but not at its start, so a prefix search for
    // CGN can only succeed through iden.
    exec("GEN",
         "INSERT INTO NAV (ukey, iden, name) VALUES ('FR1CGN0', 'CGN', 'CHARLES DE GAULLE')");
    // GAULLE stands in the middle of a name and ORLY at the start of one, which separates a match
    // at the start from a match anywhere.
    exec("GEN", "INSERT INTO COM (capt, cnam, ckey) VALUES "
                "('LFPG', 'DE GAULLE TOWER', 'LFPGC1'), ('LFPO', 'ORLY GROUND', 'LFPOC7')");
    // Each row has an identifier, a name and a key with a part found in no other column, so each
    // of the three search statements can be reached alone.
    exec("GEN", "INSERT INTO ILS (iapt, iils, name, ikey) VALUES "
                "('LFPG', 'IGLL', 'GAULLE 26L', 'LFPGI1'), ('LFPO', 'IORY', 'ORLY 06', 'LFPOI2')");
    // Two runways for one airport, to show that a search keeps all the rows of a key.
    exec("GEN", "INSERT INTO RWY (rapt, rhid) VALUES ('LFPG', '08L'), ('LFPG', '09R'), "
                "('LFPO', '06')");
    exec("WPT", "INSERT INTO WPT (ukey, iden, name) VALUES ('OKIPAFR', 'OKIPA', 'OKIPA'), "
                "('ABCDEFR', 'ABCDE', 'NORTH POINT')");
    exec("TXY", "INSERT INTO Arcs (aKey) VALUES ('LFPG')");
    exec("TXY", "INSERT INTO Node (aKey, Ident) VALUES ('LFPG', 'N1'), ('LFPO', 'N2')");
    exec("TXY", "INSERT INTO Pave (aKey, Type) VALUES ('LFPG', 1)");
    exec("TXY", "INSERT INTO Light (aKey, Type) VALUES ('LFPG', 2)");
    exec("M3D", "INSERT INTO MOD (name, ntex) VALUES ('house.smf', 'house.tga')");
    exec("M3D", "INSERT INTO TEXTURE (xname, wd, ht) VALUES ('house.tga', 1, 1)");
    exec("OBJ", "INSERT INTO OBJ (mday, scn, name) VALUES ('M1', 7, 'tower'), ('M2', 8, 'hangar')");
    exec("OBJ", "INSERT INTO FNM (key, file, scene, scnno) VALUES ('k', 'f', 'PARIS', 7)");
    exec("RTE", "INSERT INTO ATSROUTE (aaid, seqn) VALUES ('UN869', 1)");
    exec("RTE", "INSERT INTO SIDSTAR (sapt, strm) VALUES ('LFPG', 'OPALE1A')");
    exec("RTE", "INSERT INTO BDRY (bkey, bseg) VALUES ('LFFF', 1)");
}

// lastColumn shows how far the search went. It is ukey when the first statement found rows, and
// name when the second one had to run, which includes the rows where nothing is found at all.
void TestQueries::searchApt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("keys");   // ukey of the rows found, sorted
    QTest::addColumn<QString>("lastColumn"); // column of the last statement run

    const QStringList none;
    // The key and the identifier are searched together (the first column of
    // a statement is named): 9999, whose identifier starts with LFP, is
    // listed with the keys that do; the name only when neither matches.
    QTest::newRow("prefix on key or identifier")
        << "LFP" << false << QStringList{"9999", "LFPG", "LFPO"} << "ukey";
    // Only the identifier of 9999 matches, yet the expected column is ukey, because
    // comparedColumn() reports the first name after WHERE.
    QTest::newRow("prefix on identifier") << "LFPX" << false << QStringList{"9999"} << "ukey";
    // No key or identifier starts with PAR, so the name is tried, and there the text may stand
    // anywhere: COMPARATIVE FIELD is found along with the two PARIS airports.
    QTest::newRow("name contains")
        << "PAR" << false << QStringList{"0001", "LFPG", "LFPO"} << "name";
    QTest::newRow("name does not start") << "GAULLE" << false << QStringList{"LFPG"} << "name";
    QTest::newRow("exact key") << "LFPG" << true << QStringList{"LFPG"} << "ukey";
    QTest::newRow("exact identifier") << "ABCD" << true << QStringList{"0001"} << "ukey";
    QTest::newRow("exact name") << "PARIS ORLY" << true << QStringList{"LFPO"} << "name";
    QTest::newRow("exact is not contains") << "PARIS" << true << none << "name";
    // Equality in SQLite distinguishes case while LIKE ignores it for ASCII letters, hence no row
    // here and one row for the same text as a prefix in the next case.
    QTest::newRow("exact keeps case") << "lfpg" << true << none << "name";
    QTest::newRow("prefix ignores case") << "lfpg" << false << QStringList{"LFPG"} << "ukey";
    QTest::newRow("quotes in prefix") << "'AIGLE \"N" << false << QStringList{"LFOL"} << "name";
    QTest::newRow("quotes exact") << "L'AIGLE \"NORD\"" << true << QStringList{"LFOL"} << "name";
    // The LIKE wildcards in the text stay active. The underscore stands for one character, so L_P
    // fits LFPG, LFPO and the identifier LFPX, but not LFOL, whose third letter is O.
    QTest::newRow("underscore wildcard")
        << "L_P" << false << QStringList{"9999", "LFPG", "LFPO"} << "ukey";
    QTest::newRow("percent wildcard") << "%PO" << false << QStringList{"LFPO"} << "ukey";
    // An empty prefix fits every key, so the first statement already returns all five airports.
    // With exact set, the same empty text equals no key, identifier or name.
    QTest::newRow("empty prefix is whole table")
        << "" << false << QStringList{"0001", "9999", "LFOL", "LFPG", "LFPO"} << "ukey";
    QTest::newRow("empty exact") << "" << true << none << "name";
    QTest::newRow("nothing") << "ZZZZ" << false << none << "name";
    QTest::newRow("injection stays text") << "' OR '1'='1" << false << none << "name";
}

// Runs one row of searchApt_data() against the GEN database and checks the result, the statement
// that produced it and the position of the query.
void TestQueries::searchApt()
{
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(QStringList, keys);
    QFETCH(QString, lastColumn);

    ModalAnswerer answerer;
    QSqlQuery query(db("GEN"));
    const bool found = m_mgr.searchAPT(text, exact, query);
    // The return value means that rows were found, not merely that the SQL ran, so it must be
    // false for a valid search without a result.
    QCOMPARE(found, !keys.isEmpty());
    QCOMPARE(comparedColumn(query.lastQuery()), lastColumn);
    if (found) {
        QVERIFY(query.isValid()); // positioned on the first row
        QCOMPARE(columnValues(query, "ukey"), keys);
    } else {
        QVERIFY(!query.isValid());
    }
    // No answer was queued, because a search that finds nothing is an ordinary outcome and must
    // not open a message box.
    QCOMPARE(answerer.seen().size(), 0);
}

// The column read from the rows is often not the one compared: it is chosen to identify the row
// found, such as ckey for a search by airport.
void TestQueries::searchTables_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("column"); // column read from the rows found
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("lastColumn");

    const QStringList none;
    QTest::newRow("COM airport") << "COM"
                                 << "LFPG" << false << "ckey" << QStringList{"LFPGC1"} << "capt";
    // The airport and the name are compared in one statement, so a match on the name ORLY GROUND
    // is still reported under capt.
    QTest::newRow("COM name starts")
        << "COM"
        << "ORLY" << false << "ckey" << QStringList{"LFPOC7"} << "capt";
    // C7 begins no airport or name, so the second statement runs and finds it inside the key
    // LFPOC7.
    QTest::newRow("COM key contains") << "COM"
                                      << "C7" << false << "ckey" << QStringList{"LFPOC7"} << "ckey";
    // Names in COM match at the start only. GAULLE is in the middle of DE GAULLE TOWER, so the
    // search goes on to ckey and ends there with nothing.
    QTest::newRow("COM name not contains") << "COM"
                                           << "GAULLE" << false << "ckey" << none << "ckey";
    QTest::newRow("ILS airport") << "ILS"
                                 << "LFPO" << false << "ikey" << QStringList{"LFPOI2"} << "iapt";
    QTest::newRow("ILS ident") << "ILS"
                               << "IGL" << false << "ikey" << QStringList{"LFPGI1"} << "iapt";
    // 26L begins neither an airport nor an identifier, so the second of the three statements finds
    // it inside GAULLE 26L; the next case needs the third.
    QTest::newRow("ILS name contains")
        << "ILS"
        << "26L" << false << "ikey" << QStringList{"LFPGI1"} << "name";
    QTest::newRow("ILS key contains")
        << "ILS"
        << "OI2" << false << "ikey" << QStringList{"LFPOI2"} << "ikey";
    // An exact search goes through the same columns in the same order: the full key equals no
    // airport, identifier or name, and only the last statement finds it.
    QTest::newRow("ILS exact key") << "ILS"
                                   << "LFPGI1" << true << "ikey" << QStringList{"LFPGI1"} << "ikey";
    QTest::newRow("RWY airport") << "RWY"
                                 << "LFPG" << false << "rhid" << QStringList{"08L", "09R"}
                                 << "rapt";
    // LFP would match three runways as a prefix. Taken as a whole value it matches none, and rapt
    // stays the last column because RWY has a single statement.
    QTest::newRow("RWY exact only") << "RWY"
                                    << "LFP" << true << "rhid" << none << "rapt";
    QTest::newRow("NAV identifier") << "NAV"
                                    << "CGN" << false << "ukey" << QStringList{"FR1CGN0"} << "ukey";
    QTest::newRow("NAV name") << "NAV"
                              << "GAULLE" << false << "ukey" << QStringList{"FR1CGN0"} << "name";
    QTest::newRow("WPT key") << "WPT"
                             << "OKI" << false << "ukey" << QStringList{"OKIPAFR"} << "ukey";
    QTest::newRow("WPT name") << "WPT"
                              << "POINT" << false << "ukey" << QStringList{"ABCDEFR"} << "name";
    // The statement spells the column akey, and the string comparison in the test distinguishes
    // case, so the expected text must do the same. Reading through aKey works because QSqlRecord
    // finds fields regardless of case.
    QTest::newRow("Arcs") << "Arcs"
                          << "LF" << false << "aKey" << QStringList{"LFPG"} << "akey";
    QTest::newRow("Node") << "Node"
                          << "LFPO" << false << "Ident" << QStringList{"N2"} << "akey";
    QTest::newRow("PAVE") << "PAVE"
                          << "LFPG" << true << "aKey" << QStringList{"LFPG"} << "akey";
    QTest::newRow("LIGHT") << "LIGHT"
                           << "LFP" << false << "Type" << QStringList{"2"} << "akey";
    QTest::newRow("MOD") << "MOD"
                         << "house" << false << "ntex" << QStringList{"house.tga"} << "name";
    // smf only ends the name house.smf. Model names match at the start, and there is no further
    // column to try.
    QTest::newRow("MOD no contains") << "MOD"
                                     << "smf" << false << "ntex" << none << "name";
    QTest::newRow("TEXTURE") << "TEXTURE"
                             << "house.tga" << true << "xname" << QStringList{"house.tga"}
                             << "xname";
    QTest::newRow("OBJ") << "OBJ"
                         << "M" << false << "name" << QStringList{"hangar", "tower"} << "mday";
    QTest::newRow("OBJ scene number") << "OBJScn"
                                      << "8" << true << "name" << QStringList{"hangar"} << "scn";
    QTest::newRow("FNM") << "FNM"
                         << "PAR" << false << "scnno" << QStringList{"7"} << "scene";
    QTest::newRow("ATSROUTE") << "ATSROUTE"
                              << "UN8" << false << "aaid" << QStringList{"UN869"} << "aaid";
    QTest::newRow("SIDSTAR airport")
        << "SIDSTAR"
        << "LFPG" << false << "strm" << QStringList{"OPALE1A"} << "sapt";
    // The airport and the procedure share one statement, so OPA matches strm while the column
    // reported is sapt.
    QTest::newRow("SIDSTAR procedure")
        << "SIDSTAR"
        << "OPA" << false << "strm" << QStringList{"OPALE1A"} << "sapt";
    QTest::newRow("BDRY") << "BDRY"
                          << "LFFF" << true << "bkey" << QStringList{"LFFF"} << "bkey";
}

// Same checks as searchApt() for the other tables. The query has to be opened on the database
// named by the search's own entry, as each table exists in its own database file.
void TestQueries::searchTables()
{
    QFETCH(QString, search);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(QString, column);
    QFETCH(QStringList, values);
    QFETCH(QString, lastColumn);

    const NamedSearch &s = searchNamed(search);
    ModalAnswerer answerer;
    QSqlQuery query(db(QLatin1String(s.dbCode)));
    const bool found = (m_mgr.*s.search)(text, exact, query);
    QCOMPARE(found, !values.isEmpty());
    QCOMPARE(comparedColumn(query.lastQuery()), lastColumn);
    if (found)
        QCOMPARE(columnValues(query, column), values);
    QCOMPARE(answerer.seen().size(), 0);
}

void TestQueries::missingTable_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("boxes"); // one per statement: the columns matched at
                                    // the start together, then each other one

    QTest::newRow("APT") << "APT" << 2;
    // Airport with identifier, then name, then key: three statements, so three boxes.
    QTest::newRow("ILS") << "ILS" << 3;
    QTest::newRow("COM") << "COM" << 2;
    QTest::newRow("RWY") << "RWY" << 1;
    QTest::newRow("SIDSTAR") << "SIDSTAR" << 1;
}

// A failing statement does not end the search: the following ones still run and each shows its own
// box, so the number of boxes equals the number of statements.
void TestQueries::missingTable()
{
    QFETCH(QString, search);
    QFETCH(int, boxes);

    // The OSM database has none of these tables.
    ModalAnswerer answerer;
    // The answers are queued before the search because a message box is modal and blocks the call
    // until it is answered.
    for (int i = 0; i < boxes; ++i)
        answerer.press(QMessageBox::Ok);
    QSqlQuery query(db("OSM"));
    QVERIFY(!(m_mgr.*searchNamed(search).search)(QStringLiteral("LFPG"), false, query));
    QCOMPARE(answerer.seen().size(), boxes);
    QCOMPARE(answerer.unexpected(), 0);
    for (const SeenModal &box : answerer.seen()) {
        QCOMPARE(box.title, QStringLiteral("SQL Error"));
        QVERIFY2(box.text.contains("no such table"), qPrintable(box.text));
    }

    // A delete on a missing table fails with one box as well.
    answerer.clearSeen();
    answerer.press(QMessageBox::Ok);
    QVERIFY(!m_mgr.deleteAPT(QStringLiteral("LFPG"), query));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("SQL Error"));
}

// The rows carry an index because a NamedDelete cannot be fetched as test data without being
// registered as a metatype. The count comes from the array itself, so a new entry is tested
// without any change here.
void TestQueries::deletes_data()
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < int(sizeof deleteOps / sizeof deleteOps[0]); ++i)
        QTest::newRow(deleteOps[i].name) << i;
}

// Adds its own rows under keys that the shared data does not use, deletes one key through SqlMgr
// and checks that the other key is left alone.
void TestQueries::deletes()
{
    QFETCH(int, which);
    const NamedDelete &d = deleteOps[which];
    const QString code = QLatin1String(d.dbCode);
    const QString table = QLatin1String(d.table);
    const QString key = QLatin1String(d.keyColumn);

    // Two rows of the key being deleted (where the key column allows it, as
    // for all the ILS of an airport), and one row of another key.
    for (const char *value : {"91", "91", "92"})
        exec(code, QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES ('%3')")
                       .arg(table, key, QLatin1String(value)));
    // Gives -1 when the count itself fails, so that an SQL error cannot pass for an empty table in
    // the check for 0.
    auto count = [&](const QString &value) {
        QSqlQuery q(db(code));
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key));
        q.addBindValue(value);
        return q.exec() && q.first() ? q.value(0).toInt() : -1;
    };
    // Not exactly 2: where the key column is unique, the second insert of 91 was ignored and one
    // row remains.
    QVERIFY(count("91") >= 1);

    ModalAnswerer answerer;
    QSqlQuery query(db(code));
    QVERIFY((m_mgr.*d.remove)(QStringLiteral("91"), query));
    QCOMPARE(count("91"), 0);
    QCOMPARE(count("92"), 1);

    // The key is compared as a value: text that reads like SQL deletes nothing.
    QVERIFY((m_mgr.*d.remove)(QStringLiteral("92' OR '1'='1"), query));
    // The row survives and the call still returned true, so deleting a key that does not exist
    // counts as success.
    QCOMPARE(count("92"), 1);
    QCOMPARE(answerer.seen().size(), 0);
    // Removes the remaining row so that the table ends as it was found; in APT it would otherwise
    // show up as a sixth airport in selectAll().
    exec(code, QStringLiteral("DELETE FROM %1 WHERE %2 = '92'").arg(table, key));
}

void TestQueries::selectAll()
{
    ModalAnswerer answerer;
    QSqlQuery query(db("GEN"));
    QVERIFY(m_mgr.selectAll(QStringLiteral("APT"), query));
    QVERIFY(query.first());
    // The number of columns in the APT table of the demo installation; it has to follow any change
    // to that table.
    QCOMPARE(query.record().count(), 50);
    // columnValues() needs the query on its first row, hence the first() above. The extra
    // parentheses keep the commas of the list from being read as macro arguments.
    QCOMPARE(columnValues(query, "ukey"), (QStringList{"0001", "9999", "LFOL", "LFPG", "LFPO"}));

    // The name is an identifier, never statement text: a name carrying a
    // second statement fails as an unknown table and leaves the table alone.
    answerer.press(QMessageBox::Ok);
    QVERIFY(!m_mgr.selectAll(QStringLiteral("APT; DELETE FROM APT"), query));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("SQL Error"));
    // Reads the table again after the refused name, to show that its rows are still there and that
    // the same query object can be used after an error.
    QVERIFY(m_mgr.selectAll(QStringLiteral("APT"), query));
    QVERIFY(query.first());
}

QTEST_MAIN(TestQueries)
#include "tst_queries.moc"
