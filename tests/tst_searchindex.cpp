// The search from memory against the SQL searches: for every searchable
// table and a table of texts, both give the same rows, with the same values
// and types, in the same order, and the same final text (the airport key
// after a fall-back). The databases are demo files with rows added out of
// key order, with accents, lower case, wildcard characters and NULLs.
#include "ciodatabase.h"
#include "demoinstall.h"
#include "exchangerun.h"
#include "indexloader.h"
#include "mapdata.h"
#include "modalanswerer.h"
#include "searchindex.h"
#include "sqlmgr.h"
#include "tarselschema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Search = bool (SqlMgr::*)(QString, bool, QSqlQuery &);

Search sqlSearchOf(int table)
{
    switch (table) {
    case TarselSchema::APT:
        return &SqlMgr::searchAPT;
    case TarselSchema::COM:
        return &SqlMgr::searchCOM;
    case TarselSchema::RWY:
        return &SqlMgr::searchRWY;
    case TarselSchema::ILS:
        return &SqlMgr::searchILS;
    case TarselSchema::NAV:
        return &SqlMgr::searchNAV;
    default:
        return &SqlMgr::searchWPT;
    }
}

// A value with its type, so that 12 and "12" differ.
QString shown(const QVariant &value)
{
    return QLatin1String(value.typeName()) +
           (value.isNull() ? QStringLiteral(":NULL") : QLatin1Char(':') + value.toString());
}

QStringList rowOf(const QVector<QVariant> &values)
{
    QStringList row;
    for (const QVariant &v : values)
        row << shown(v);
    return row;
}

// Everything an index holds, in its order: the rows of the search with
// their rowids, the map's records by tile, its points, runways, airports
// and frequencies.
QStringList describe(const MapIndex &index)
{
    QStringList out;
    for (int table = TarselSchema::APT; table <= TarselSchema::WPT; ++table) {
        const SearchTable *rows = index.search ? index.search->table(table) : nullptr;
        if (rows == nullptr) {
            out << QStringLiteral("table %1 missing").arg(table);
            continue;
        }
        for (int row = 0; row < rows->rowCount(); ++row)
            out << QStringLiteral("%1 #%2 ").arg(table).arg(rows->rowid(row)) +
                       rowOf(rows->values(row)).join(QLatin1Char('|'));
        out << QStringLiteral("table %1 rowids %2").arg(table).arg(rows->hasRowids());
    }
    auto record = [](const MapRecord &r) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
            .arg(r.identity(), r.label, r.name, r.airport, r.end2)
            .arg(r.lat, 0, 'g', 17)
            .arg(r.lon, 0, 'g', 17)
            .arg(r.lat2, 0, 'g', 17)
            .arg(r.lon2, 0, 'g', 17);
    };
    QList<int> tiles = index.tiles.keys();
    std::sort(tiles.begin(), tiles.end());
    for (int tile : tiles) {
        for (const MapRecord &r : index.tiles.value(tile))
            out << QStringLiteral("tile %1: ").arg(tile) + record(r);
    }
    for (const MapIndex::Point &p : index.overview)
        out << QStringLiteral("point %1 %2 %3").arg(p.x).arg(p.y).arg(p.table);
    QStringList keys = index.runways.keys();
    keys.sort();
    for (const QString &airport : keys) {
        for (const MapRecord &r : index.runways.value(airport))
            out << QStringLiteral("runway of %1: ").arg(airport) + record(r);
    }
    keys = index.airports.keys();
    keys.sort();
    for (const QString &airport : keys)
        out << QStringLiteral("airport: ") + record(index.airports.value(airport));
    keys = index.frequencies.keys();
    keys.sort();
    for (const QString &airport : keys)
        out << QStringLiteral("frequencies of %1: ").arg(airport) +
                   index.frequencies.value(airport).join(QLatin1Char(','));
    out << QStringLiteral("records %1").arg(index.recordCount);
    return out;
}

// Says yes to whole-table deletes.
class AllowingObserver : public ExchangeRunObserver
{
public:
    bool confirmTableDelete(const QString &, const QString &) override { return true; }
};

} // namespace

class TestSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsSql_data();
    void sameAsSql();
    void collationLeavesTableToSql();
    void modelGivesRowsInBatches();
    void updatedFromARun_data();
    void updatedFromARun();
    void cancelledReadLeavesFilesToAWriter();

private:
    void exec(const QString &connection, const QString &statement);
    // Copies the test's files into dir and opens a connection to each (named
    // prefix + file name; as the window's workers open theirs when asWorker):
    // database code -> connection; empty when a copy or an open failed.
    QHash<QString, QString> copyFiles(const QTemporaryDir &dir, const QString &prefix,
                                      bool asWorker);
    // Points the loader at the copies in dir, as the window's, and starts
    // its read.
    void readCopies(IndexLoader &loader, const QTemporaryDir &dir);
    // The window's search through SQL: rows and final text.
    QList<QStringList> sqlSearch(int table, QString *text);

    QTemporaryDir m_dir;
    SqlMgr m_mgr;
    QString m_gen, m_wpt; // connection names (the files' names)
    std::shared_ptr<MapIndex> m_index;
};

QHash<QString, QString> TestSearchIndex::copyFiles(const QTemporaryDir &dir, const QString &prefix,
                                                   bool asWorker)
{
    QHash<QString, QString> connections;
    for (const QString &name : {m_gen, m_wpt}) {
        if (!QFile::copy(m_dir.filePath(name), dir.filePath(name)))
            return {};
        const QString connection = prefix + name;
        if (asWorker) {
            if (!SqlMgr::openFileConnection(connection, dir.filePath(name)))
                return {};
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(dir.filePath(name));
            if (!db.open())
                return {};
        }
        connections.insert(name == m_gen ? QStringLiteral("GEN") : QStringLiteral("WPT"),
                           connection);
    }
    return connections;
}

void TestSearchIndex::readCopies(IndexLoader &loader, const QTemporaryDir &dir)
{
    loader.setDatabases(dir.filePath(m_gen), dir.filePath(m_wpt));
    loader.readInBackground();
}

void TestSearchIndex::exec(const QString &connection, const QString &statement)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    QVERIFY2(q.exec(statement), qPrintable(statement + QLatin1Char(' ') + q.lastError().text()));
}

void TestSearchIndex::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    m_gen = DemoInstall::databaseFileName(QStringLiteral("GEN"));
    m_wpt = DemoInstall::databaseFileName(QStringLiteral("WPT"));
    for (const QString &name : {m_gen, m_wpt}) {
        const QString code = name == m_gen ? QStringLiteral("GEN") : QStringLiteral("WPT");
        const QString path = m_dir.filePath(name);
        QVERIFY2(DemoInstall::createDatabase(path, code, &error), qPrintable(error));
        QVERIFY2(DemoInstall::fillSample(path, code, &error), qPrintable(error));
    }
    QVERIFY2(DemoInstall::addGeneratedWaypoints(m_dir.filePath(m_wpt), 400, &error),
             qPrintable(error));
    QVERIFY2(DemoInstall::addGeneratedNavaids(m_dir.filePath(m_gen), 150, &error),
             qPrintable(error));
    m_mgr.addDB(m_gen, m_dir.path());
    m_mgr.addDB(m_wpt, m_dir.path());

    // Rows out of key order, so that an order by key would show; accents,
    // lower case, the wildcard characters, quotes, NULL and numbers.
    exec(m_gen, "INSERT INTO APT (ukey, iden, name) VALUES "
                "('ZZ01', 'ZA1', 'ÉCOLE DE L''AIR'), ('AA01', 'ZA2', 'école 50% nord'), "
                "('MM_1', 'ZA_3', 'PARC_A_B'), ('BB01', NULL, NULL), ('12', '3', '45.5'), "
                "('aa02', 'za4', 'lower \"case\" field')");
    exec(m_gen, "INSERT INTO COM (capt, cnam, ckey) VALUES ('ZZ01', 'TOUR', 'ZZ01C1'), "
                "('AA01', 'sol', 'AA01C2'), ('AA01', NULL, 'AA01%3'), ('MM_1', 'É', 'MM_1C4')");
    exec(m_gen, "INSERT INTO RWY (rapt, rhid) VALUES ('ZZ01', '36'), ('AA01', '09'), "
                "('AA01', '04'), ('MM_1', '18')");
    exec(m_gen, "INSERT INTO ILS (iapt, iils, name, ikey) VALUES "
                "('ZZ01', 'IZZ', 'ZZ 36', 'ZZ01I1'), ('AA01', 'iaa', NULL, 'AA01_I2')");
    exec(m_gen, "INSERT INTO NAV (ukey, iden, name) VALUES ('ZZ1NAV', 'ZZN', 'NAVAÏD 100%'), "
                "('AA1NAV', 'aan', 'SOUTH_POINT')");
    exec(m_wpt, "INSERT INTO WPT (ukey, iden, name) VALUES ('ZZZZZ1', 'ZZZZZ', 'ÉTÉ'), "
                "('AAAAA1', 'AAAAA', 'a_b%c'), ('00001', '0', '100')");

    MapIndexReader reader(m_dir.filePath(m_gen), m_dir.filePath(m_wpt));
    reader.withSearch = true;
    m_index = reader.readIndex();
    QVERIFY(m_index != nullptr);
    QVERIFY2(reader.errors().isEmpty(), qPrintable(reader.errors().join('\n')));
    QVERIFY(m_index->search != nullptr);
    for (int table = TarselSchema::APT; table <= TarselSchema::WPT; ++table)
        QVERIFY(m_index->search->canFind(table));
}

QList<QStringList> TestSearchIndex::sqlSearch(int table, QString *text)
{
    const QString connection = table == TarselSchema::WPT ? m_wpt : m_gen;
    QSqlQuery query(QSqlDatabase::database(connection));
    const Search search = sqlSearchOf(table);
    bool found = (m_mgr.*search)(*text, false, query);
    if (!found && SearchRules::hasAirportFallback(table)) {
        QSqlQuery airport(QSqlDatabase::database(m_gen));
        if (m_mgr.searchAPT(*text, false, airport)) {
            *text = airport.value(1).toString();
            found = (m_mgr.*search)(*text, false, query);
        }
    }
    QList<QStringList> rows;
    if (!found)
        return rows;
    do {
        QVector<QVariant> values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i);
        rows << rowOf(values);
    } while (query.next());
    return rows;
}

void TestSearchIndex::sameAsSql_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("text");

    const QStringList texts = {
        "",       "A",       "Z",           "L",     "LF",      "LFP",      "LFPG",
        "lfpg",   "lf",      "aa",          "ZA",    "PAR",     "par",      "GAULLE",
        "ORLY",   "É",       "é",           "ÉCOLE", "ÉTÉ",     "Ï",        "%",
        "%%",     "_",       "__",          "%PO",   "L_P",     "A_B",      "50%",
        "100%",   "M_",      "MM_",         "_1",    "12",      "1",        "0",
        "45.5",   "36",      "09",          "C7",    "26L",     "ZZ01",     "AA01",
        "IZZ",    "IAA",     "SOL",         "TOUR",  "KENNEDY", "HEATHROW", "'",
        "\"",     "L'AIR",   "' OR '1'='1", "ZZZZZ", "NORD",    "POINT",    " ",
        "SOUTH_", "ZZZZZZZ", "C1",          "I2",    "AA01_I2", "AA01%3",   "ÉCOLE DE L'AIR"};
    for (int table = TarselSchema::APT; table <= TarselSchema::WPT; ++table) {
        for (const QString &text : texts) {
            QTest::addRow("%s %s", TarselSchema::tableList[table], qPrintable(text))
                << table << text;
        }
    }
}

void TestSearchIndex::sameAsSql()
{
    QFETCH(int, table);
    QFETCH(QString, text);

    ModalAnswerer answerer; // a failed statement would show a box
    QString sqlText = text;
    const QList<QStringList> expected = sqlSearch(table, &sqlText);
    QCOMPARE(answerer.seen().size(), 0);

    // Exact searches (equality: in the order of an index on the column) are
    // SQL's.
    QVERIFY(!m_index->search->canFind(table, true));
    const SearchIndex::Result found = m_index->search->find(table, text);
    const SearchTable *rows = m_index->search->table(table);
    QList<QStringList> actual;
    for (int row : found.rows)
        actual << rowOf(rows->values(row));
    QCOMPARE(actual, expected);
    QCOMPARE(found.text, sqlText);
}

void TestSearchIndex::collationLeavesTableToSql()
{
    // An index with its own collation could order LIKE's rows: the table is
    // left to SQL, and so are the tables that fall back to it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GEN.db"));
    QString error;
    QVERIFY2(DemoInstall::createDatabase(path, QStringLiteral("GEN"), &error), qPrintable(error));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "collation");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE INDEX nameNoCase ON APT (name COLLATE NOCASE)"));
    }
    QSqlDatabase::removeDatabase("collation");
    MapIndexReader reader(path, QString());
    reader.withSearch = true;
    const std::shared_ptr<MapIndex> index = reader.readIndex();
    QVERIFY(index != nullptr);
    QVERIFY(!index->search->has(TarselSchema::APT));
    QVERIFY(!index->search->canFind(TarselSchema::COM));
    QVERIFY(index->search->canFind(TarselSchema::NAV));
    QVERIFY(index->recordCount >= 0); // the map still reads the table
}

void TestSearchIndex::modelGivesRowsInBatches()
{
    const SearchIndex::Result all = m_index->search->find(TarselSchema::WPT, QString());
    QVERIFY(all.rows.size() > SearchResultModel::batchSize);
    SearchResultModel model;
    model.setRows(std::shared_ptr<const SearchIndex>(m_index, m_index->search.get()),
                  TarselSchema::WPT, all.rows);
    QCOMPARE(model.rowCount(), int(SearchResultModel::batchSize));
    QCOMPARE(model.columnCount(), TarselSchema::waypointList.count);
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(model.rowCount(), all.rows.size());

    // Records as the SQL model gives them: field names and typed values.
    QSqlQuery query(QSqlDatabase::database(m_wpt));
    QVERIFY(query.exec("SELECT * FROM WPT"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), query.record().fieldName(2));
    QVERIFY(query.last());
    const QSqlRecord last = model.record(model.rowCount() - 1);
    QCOMPARE(last.count(), query.record().count());
    for (int i = 0; i < last.count(); ++i) {
        QCOMPARE(last.fieldName(i), query.record().fieldName(i));
        QCOMPARE(shown(last.value(i)), shown(query.value(i)));
        QCOMPARE(shown(model.data(model.index(model.rowCount() - 1, i))), shown(query.value(i)));
    }
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestSearchIndex::updatedFromARun_data()
{
    QTest::addColumn<bool>("emptyNavaids");
    QTest::addColumn<bool>("twoRuns"); // the lines in two runs, both noted before the load
    QTest::newRow("rows added, changed and deleted") << false << false;
    QTest::newRow("and a table emptied") << true << false;
    QTest::newRow("in two runs, a key written by both") << false << true;
}

void TestSearchIndex::updatedFromARun()
{
    QFETCH(bool, emptyNavaids);
    QFETCH(bool, twoRuns);
    // Copies of the test's files, read by a loader as the window's.
    QTemporaryDir dir;
    const QHash<QString, QString> connections = copyFiles(dir, QStringLiteral("update-"), false);
    QVERIFY(!connections.isEmpty());
    IndexLoader loader;
    QSignalSpy loaded(&loader, &IndexLoader::loaded);
    readCopies(loader, dir);
    QVERIFY(loaded.wait(60000));
    QVERIFY(loader.index()->search->table(TarselSchema::WPT)->hasRowids());

    // Lines made from rows of the files: replaced with another name (the
    // last row of the waypoints too), added under a new key, deleted by key
    // and by another column, and a whole table emptied.
    auto rowsOf = [&](const QString &code, const QString &sql) {
        QSqlQuery q(QSqlDatabase::database(connections.value(code)));
        QStringList rows;
        if (q.exec(sql)) {
            while (q.next())
                rows << CIODataBase::formatRow(q);
        }
        return rows;
    };
    auto renamed = [](const QString &row, int name, const QString &text, const QString &key = {}) {
        QStringList fields = row.split(QLatin1Char(';'));
        fields[name] = text;
        if (!key.isEmpty())
            fields[1] = key; // ukey follows the tile
        return fields.join(QLatin1Char(';'));
    };
    const int wptName = TarselSchema::findExchangeTable("WPT", "WPT")->columns.indexOf("name");
    const int aptName = TarselSchema::findExchangeTable("GEN", "APT")->columns.indexOf("name");
    QVERIFY(wptName > 0 && aptName > 0);
    const QStringList wpt = rowsOf("WPT", "SELECT * FROM WPT WHERE _rowid_ % 50 = 7");
    const QStringList last = rowsOf("WPT", "SELECT * FROM WPT ORDER BY _rowid_ DESC LIMIT 1");
    const QStringList apt = rowsOf("GEN", "SELECT * FROM APT LIMIT 2");
    QVERIFY(wpt.size() >= 6 && last.size() == 1 && apt.size() == 2);
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << "WPT;WPT;+;" + renamed(wpt.at(i), wptName, QStringLiteral("CHANGÉ %1").arg(i));
    lines << "WPT;WPT;+;" + renamed(last.first(), wptName, "DERNIER")
          << "WPT;WPT;+;" + renamed(wpt.at(3), wptName, "NOUVEAU", "NEWWPT1")
          << "WPT;WPT;-;ukey;" + wpt.at(4).split(';').at(1)
          << "WPT;WPT;-;iden;" + wpt.at(5).split(';').at(2)
          << "GEN;APT;+;" + renamed(apt.at(0), aptName, "AÉROPORT CHANGÉ")
          << "GEN;RWY;-;rapt;AA01"
          << "WPT;WPT;+;" + renamed(wpt.at(0), wptName, "CHANGÉ ENCORE");
    if (emptyNavaids)
        lines << "GEN;NAV;-;ukey;";
    AllowingObserver observer;
    const int split = twoRuns ? lines.size() / 2 : lines.size();
    int applied = 0;
    const QVector<QStringList> runs{lines.mid(0, split), lines.mid(split)};
    for (const QStringList &run : runs) {
        if (run.isEmpty())
            continue;
        const ExchangeRunSummary summary =
            ExchangeRun(connections, ExchangeRunPolicy::exchangeFile(QDir(dir.path())), observer)
                .run(run);
        applied += summary.total.applied;
        loader.noteRun(summary);
    }
    QCOMPARE(applied, lines.size());

    loaded.clear();
    loader.readInBackground();
    // The databases answer until the update is published.
    QVERIFY(!loader.isCurrent());
    QVERIFY(loaded.wait(60000));
    QVERIFY(loader.isCurrent());

    MapIndexReader fresh(dir.filePath(m_gen), dir.filePath(m_wpt));
    fresh.withSearch = true;
    const std::shared_ptr<MapIndex> expected = fresh.readIndex();
    QVERIFY(expected != nullptr);
    const QStringList want = describe(*expected), got = describe(*loader.index());
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(got.at(i), want.at(i));
    // The searches see the changes.
    QCOMPARE(loader.index()->search->find(TarselSchema::WPT, "NEWWPT1").rows.size(), 1);
    QCOMPARE(loader.index()->search->find(TarselSchema::WPT, "DERNIER").rows.size(), 1);

    // A run that writes none of the indexed tables reads nothing.
    loaded.clear();
    ExchangeRunSummary other;
    other.changes["GEN.CTY"].replaced.insert({"XX"});
    loader.noteRun(other);
    loader.readInBackground();
    QVERIFY(!loader.isLoading());
    QVERIFY(loader.isCurrent());

    for (const QString &connection : qAsConst(connections))
        QSqlDatabase::removeDatabase(connection);
}

void TestSearchIndex::cancelledReadLeavesFilesToAWriter()
{
    // Copies of the test's files, written through connections made as the
    // window's workers make theirs (they wait for a reader's lock).
    QTemporaryDir dir;
    const QHash<QString, QString> connections = copyFiles(dir, QStringLiteral("cancel-"), true);
    QVERIFY(!connections.isEmpty());
    IndexLoader loader;
    QSignalSpy loaded(&loader, &IndexLoader::loaded);
    readCopies(loader, dir);
    loader.cancel(); // as the window does before it writes: no waiting for the read

    // The run writes while the cancelled read may still be going.
    QStringList lines;
    {
        QSqlQuery q(QSqlDatabase::database(connections.value("WPT")));
        QVERIFY(q.exec("SELECT * FROM WPT LIMIT 3"));
        const int name = TarselSchema::findExchangeTable("WPT", "WPT")->columns.indexOf("name");
        while (q.next()) {
            QStringList fields = CIODataBase::formatRow(q).split(QLatin1Char(';'));
            fields[name] = QStringLiteral("ÉCRIT PENDANT LA LECTURE");
            lines << "WPT;WPT;+;" + fields.join(QLatin1Char(';'));
        }
    }
    QCOMPARE(lines.size(), 3);
    AllowingObserver observer;
    const ExchangeRunSummary summary =
        ExchangeRun(connections, ExchangeRunPolicy::exchangeFile(QDir(dir.path())), observer)
            .run(lines);
    QCOMPARE(summary.total.applied, lines.size());

    // The next load reads the files as they are now; the cancelled read is
    // never published.
    loader.noteRun(summary);
    loader.readInBackground();
    QVERIFY(loaded.wait(60000));
    QCoreApplication::processEvents();
    QCOMPARE(loaded.count(), 1);
    QVERIFY(loader.isCurrent());
    QCOMPARE(loader.index()->search->find(TarselSchema::WPT, "ÉCRIT PENDANT").rows.size(), 3);
    MapIndexReader fresh(dir.filePath(m_gen), dir.filePath(m_wpt));
    fresh.withSearch = true;
    const std::shared_ptr<MapIndex> expected = fresh.readIndex();
    QVERIFY(expected != nullptr);
    QCOMPARE(describe(*loader.index()), describe(*expected));

    for (const QString &connection : qAsConst(connections))
        QSqlDatabase::removeDatabase(connection);
}

QTEST_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
