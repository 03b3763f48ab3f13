// The comparison of two states of the databases. The main check is a seeded
// property: from a demo installation, random changes in every table the
// exchange lines carry; the lines of diff(old, new), applied to a copy of old
// through the real exchange run, give tables equal to new row for row, read
// back by plain SQL independent of the editor. Beside it: warnings for what
// the lines cannot express, and a backup read in place as the old state.

#include "backupstore.h"
#include "databases.h"
#include "demoinstall.h"
#include "exchangepreview.h"
#include "exchangerun.h"
#include "statediff.h"
#include "tableschema.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QStringList &codes()
{
    static const QStringList list = TarselSchema::databaseCodes();
    return list;
}

// Copies the table-bearing database files of `from` into a new directory.
void copyDatabases(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &code : codes()) {
        const QString name = DemoInstall::databaseFileName(code);
        QFile::remove(QDir(to).filePath(name));
        QVERIFY(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
        QFile(QDir(to).filePath(name))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                            QFile::WriteUser);
    }
}

// A connection on one file for the length of a scope.
class Db
{
public:
    explicit Db(const QString &path)
        : m_name(QStringLiteral("tst-%1").arg(QRandomGenerator::global()->generate64()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // As the editor's own connections: no waiting for the disk.
        if (db.open()) {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        }
    }
    ~Db() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }
    QString name() const { return m_name; }
    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qWarning() << sql << q.lastError().text();
        return q;
    }

private:
    QString m_name;
};

// Every row of a table, each value as SQLite quotes it (type included),
// sorted by every column.
QStringList tableRows(const Db &db, const QString &table)
{
    QStringList cols;
    QSqlQuery info = db.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (info.next())
        cols << QStringLiteral("\"%1\"").arg(info.value(1).toString());
    QStringList quotedCols;
    for (const QString &c : cols)
        quotedCols << QStringLiteral("quote(%1)").arg(c);
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                              .arg(quotedCols.join(','), table, cols.join(',')));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < cols.size(); ++i)
            values << q.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Every table of every database, equal in both directories.
void verifySameTables(const QString &dirA, const QString &dirB)
{
    for (const QString &code : codes()) {
        const QString file = DemoInstall::databaseFileName(code);
        const Db dbA(QDir(dirA).filePath(file));
        const Db dbB(QDir(dirB).filePath(file));
        QStringList tables;
        {
            QSqlQuery q = dbB.exec("SELECT name FROM sqlite_master WHERE type = 'table'");
            while (q.next())
                tables << q.value(0).toString();
        }
        for (const QString &table : tables) {
            const QStringList a = tableRows(dbA, table);
            const QStringList b = tableRows(dbB, table);
            if (a != b) {
                QStringList onlyA, onlyB;
                for (const QString &r : a)
                    if (!b.contains(r))
                        onlyA << r;
                for (const QString &r : b)
                    if (!a.contains(r))
                        onlyB << r;
                qWarning().noquote() << code << table << "\napplied only:" << onlyA.mid(0, 5)
                                     << "\nnew only:" << onlyB.mid(0, 5);
            }
            QCOMPARE(a.size(), b.size());
            QVERIFY2(a == b, qPrintable(code + QLatin1Char('.') + table));
        }
    }
}

struct FailRecorder : ExchangeRunObserver
{
    QStringList problems;
    bool confirmTableDelete(const QString &, const QString &) override { return true; }
    void lineRejected(const ExchangeLineProblem &p) override { problems << p.message; }
    void statementFailed(const ExchangeLineProblem &p, QSqlQuery *) override
    {
        problems << p.message;
    }
};

// Applies exchange lines to the database files of a directory through the
// exchange run, as an import of the file would.
QStringList applyLines(const QString &dir, const QStringList &lines)
{
    QHash<QString, QString> connections;
    QList<std::shared_ptr<Db>> dbs;
    for (const QString &code : codes()) {
        dbs << std::make_shared<Db>(QDir(dir).filePath(DemoInstall::databaseFileName(code)));
        connections.insert(code, dbs.last()->name());
    }
    FailRecorder recorder;
    const ExchangeRunSummary s =
        ExchangeRun(connections, ExchangeRunPolicy::exchangeFile(QDir(dir)), recorder).run(lines);
    if (!s.reachedEnd())
        recorder.problems << QStringLiteral("stopped");
    return recorder.problems;
}

// ---- Random changes --------------------------------------------------------

class Mutator
{
public:
    explicit Mutator(quint32 seed) : m_random(seed) {}

    // A few random changes in the database files of `dir`.
    void mutate(const QString &dir, int changes)
    {
        for (int n = 0; n < changes; ++n) {
            const QString code = codes().at(int(m_random.bounded(codes().size())));
            const QList<const TarselSchema::ExchangeTable *> tables =
                TarselSchema::exchangeTables(code);
            const TarselSchema::ExchangeTable *t = tables.at(int(m_random.bounded(tables.size())));
            const Db db(QDir(dir).filePath(DemoInstall::databaseFileName(code)));
            change(db, *t);
        }
    }

private:
    QString text(int maxLength)
    {
        // Accents, a character beyond the basic plane and one just below it
        // exercise the sort order of text keys.
        static const QStringList pieces = {"A", "B", "C", "L", "F", "0", "1", "é", "ß", "-",
                                           "_", QString::fromUtf8("\xF0\x9F\x98\x80"),
                                           QString(QChar(0xFB00)), "x"};
        QString s;
        const int length = 1 + int(m_random.bounded(maxLength));
        for (int i = 0; i < length; ++i) {
            s += pieces.at(int(m_random.bounded(pieces.size())));
            if (i + 1 < length && m_random.bounded(8) == 0)
                s += QLatin1Char(' ');
        }
        return s;
    }

    QVariant value(const QString &sqlType, bool keyLike)
    {
        if (sqlType == QLatin1String("TEXT"))
            return text(keyLike ? 3 : 10);
        if (sqlType == QLatin1String("INTEGER"))
            return keyLike ? qint64(m_random.bounded(40))
                           : qint64(m_random.bounded(2000000000)) - 1000000000;
        if (sqlType == QLatin1String("REAL"))
            return (double(m_random.bounded(20000000)) - 10000000.0) / 7.0;
        QByteArray bytes(""); // empty, not NULL: the lines cannot carry NULL
        const int size = int(m_random.bounded(24));
        for (int i = 0; i < size; ++i)
            bytes += char(m_random.bounded(256));
        return bytes;
    }

    QStringList columnList(const TarselSchema::ExchangeTable &t)
    {
        QStringList cols;
        for (const QString &c : t.columns)
            cols << QLatin1Char('"') + c + QLatin1Char('"');
        return cols;
    }

    // A column of the key, or of the group a delete removes.
    int keyLikeColumn(const TarselSchema::ExchangeTable &t)
    {
        QStringList candidates = m_key;
        if (t.table == QLatin1String("OBJ") || t.table == QLatin1String("COM"))
            candidates << (t.table == QLatin1String("OBJ") ? "scn" : "capt");
        if (t.table == QLatin1String("ILS"))
            candidates << "iapt";
        if (candidates.isEmpty())
            return int(m_random.bounded(t.columns.size()));
        const QString c = candidates.at(int(m_random.bounded(candidates.size())));
        for (int i = 0; i < t.columns.size(); ++i)
            if (t.columns.at(i).compare(c, Qt::CaseInsensitive) == 0)
                return i;
        return 0;
    }

    QVector<QVariantList> rows(const Db &db, const TarselSchema::ExchangeTable &t)
    {
        QVector<QVariantList> all;
        QSqlQuery q = db.exec(QStringLiteral("SELECT rowid, %1 FROM \"%2\"")
                                  .arg(columnList(t).join(','), t.table));
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i <= t.columns.size(); ++i)
                r << q.value(i);
            // The driver reads an empty blob as a null byte array, which
            // would be written back as NULL.
            for (int i = 0; i < t.columns.size(); ++i)
                if (t.isBlob.at(i) && r.at(i + 1).isNull())
                    r[i + 1] = QByteArray("");
            all << r;
        }
        return all;
    }

    void insert(const Db &db, const TarselSchema::ExchangeTable &t, const QVariantList &values)
    {
        QStringList marks;
        for (int i = 0; i < t.columns.size(); ++i)
            marks << "?";
        db.exec(QStringLiteral("INSERT OR IGNORE INTO \"%1\" (%2) VALUES (%3)")
                    .arg(t.table, columnList(t).join(','), marks.join(',')),
                values);
    }

    void change(const Db &db, const TarselSchema::ExchangeTable &t)
    {
        // The key this database declares, whatever the demo's.
        m_key = TableSchema::read(db.db(), t.table).keys.value(0);
        // The airport lights of scenes have no delete line: only additions
        // can be written (the warnings test covers the rest).
        const bool addOnly = t.dbCode == QLatin1String("OBJ") && t.table == QLatin1String("Light");
        const QVector<QVariantList> all = rows(db, t);
        const int op = addOnly || all.isEmpty() ? 0 : int(m_random.bounded(7));
        const QVariantList pick =
            all.isEmpty() ? QVariantList() : all.at(int(m_random.bounded(all.size())));
        switch (op) {
        case 0: { // add: a copy of a row under new keys
            QVariantList values;
            for (int i = 0; i < t.columns.size(); ++i)
                values << (pick.isEmpty() ? value(t.sqlTypes.at(i), false) : pick.at(i + 1));
            for (int i = 0; i < t.columns.size(); ++i) {
                if (m_key.contains(t.columns.at(i), Qt::CaseInsensitive) || pick.isEmpty() ||
                    m_random.bounded(4) == 0)
                    values[i] = value(t.sqlTypes.at(i), m_key.contains(t.columns.at(i),
                                                                         Qt::CaseInsensitive));
            }
            insert(db, t, values);
            break;
        }
        case 1:
        case 2: { // change one field (a blob where there is one, sometimes)
            int c = int(m_random.bounded(t.columns.size()));
            if (t.hasBlob() && m_random.bounded(2) == 0)
                c = int(t.isBlob.indexOf(true, int(m_random.bounded(t.columns.size()))));
            if (c < 0)
                c = t.isBlob.indexOf(true);
            if (m_key.contains(t.columns.at(c), Qt::CaseInsensitive))
                break;
            db.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?")
                        .arg(t.table, t.columns.at(c)),
                    {value(t.sqlTypes.at(c), false), pick.at(0)});
            break;
        }
        case 3: { // change a key (or move a row to another group)
            const int c = keyLikeColumn(t);
            QVariant v = value(t.sqlTypes.at(c), true);
            if (m_random.bounded(2) == 0) // a value another row has
                v = all.at(int(m_random.bounded(all.size()))).at(c + 1);
            db.exec(QStringLiteral("UPDATE OR IGNORE \"%1\" SET \"%2\" = ? WHERE rowid = ?")
                        .arg(t.table, t.columns.at(c)),
                    {v, pick.at(0)});
            break;
        }
        case 4: // delete
            db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(t.table),
                    {pick.at(0)});
            break;
        case 5: { // the rows of one group (the runways of one airport...)
            const int c = keyLikeColumn(t);
            const QVariant group = pick.at(c + 1);
            const int what = int(m_random.bounded(3));
            if (what == 0) {
                db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?")
                            .arg(t.table, t.columns.at(c)),
                        {group});
            } else {
                int f = int(m_random.bounded(t.columns.size()));
                if (!m_key.contains(t.columns.at(f), Qt::CaseInsensitive) && f != c)
                    db.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE \"%3\" = ?")
                                .arg(t.table, t.columns.at(f), t.columns.at(c)),
                            {value(t.sqlTypes.at(f), false), group});
                QVariantList values = pick.mid(1);
                for (int i = 0; i < t.columns.size(); ++i) {
                    if (i != c && m_key.contains(t.columns.at(i), Qt::CaseInsensitive))
                        values[i] = value(t.sqlTypes.at(i), true);
                }
                insert(db, t, values);
            }
            break;
        }
        default: { // whole table emptied and refilled, in part and changed
            db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t.table));
            for (const QVariantList &r : all) {
                if (m_random.bounded(3) == 0)
                    continue;
                QVariantList values = r.mid(1);
                const int f = int(m_random.bounded(t.columns.size()));
                if (!m_key.contains(t.columns.at(f), Qt::CaseInsensitive) &&
                    m_random.bounded(2) == 0)
                    values[f] = value(t.sqlTypes.at(f), false);
                insert(db, t, values);
            }
            break;
        }
        }
    }

    QRandomGenerator m_random;
    QStringList m_key;
};

QString fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                   .toHex());
}

// Names, sizes, hashes and times of the files of a folder.
QStringList folderFacts(const QString &folder)
{
    QStringList facts;
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden,
                                                          QDir::Name)) {
        facts << QStringLiteral("%1 %2 %3 %4")
                     .arg(fi.fileName())
                     .arg(fi.size())
                     .arg(fileHash(fi.absoluteFilePath()))
                     .arg(fi.lastModified().toMSecsSinceEpoch());
    }
    return facts;
}

// Overwrites with zeros the root page of a table in a database file: every
// read of the table then fails as on a damaged disk.
void zeroRootPage(const QString &path, const QString &table)
{
    int page = 0;
    int pageSize = 0;
    {
        const Db db(path);
        QSqlQuery q = db.exec("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?",
                              {table});
        QVERIFY(q.next());
        page = q.value(0).toInt();
        QSqlQuery size = db.exec("PRAGMA page_size");
        QVERIFY(size.next());
        pageSize = size.value(0).toInt();
    }
    QVERIFY(page > 1 && pageSize > 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(page - 1) * pageSize));
    QCOMPARE(f.write(QByteArray(pageSize, '\0')), qint64(pageSize));
}

} // namespace

class TestCoreDiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void property_data();
    void property();
    void sameStateIsEmpty();
    void lineOrder();
    void warnings_data();
    void warnings();
    void backupReadInPlace();
    void tableKeys_data();
    void tableKeys();
    void keyDiffersBetweenStates();
    void damagedStates_data();
    void damagedStates();
    void resolveErrors();

private:
    QTemporaryDir m_tmp;
    QString m_sim;  // the demo installation
    QString m_base; // its database files
    QMap<QString, QString> m_layouts; // key layout -> database files keyed so
};

void TestCoreDiff::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // The statements the exchange run logs would bury the test's own output.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    m_sim = m_tmp.filePath("sim");
    QString error;
    QVERIFY2(DemoInstall::create(m_sim, {}, &error), qPrintable(error));
    m_base = QDir(m_sim).filePath("SQL");

    // The demo's keys, and installations keyed otherwise: as a real one
    // (frequencies by airport and key, runways by airport and sequence),
    // by UNIQUE constraints instead of primary keys, and without any key.
    struct Rekey
    {
        QString file;
        QString table;
        QString key;
    };
    const QMap<QString, QList<Rekey>> layouts = {
        {"demo", {}},
        {"real", {{"GEN.db", "COM", "PRIMARY KEY (capt, ckey)"},
                  {"GEN.db", "RWY", "PRIMARY KEY (rapt, nseq)"}}},
        {"unique", {{"GEN.db", "NAV", "UNIQUE (ukey)"},
                    {"GEN.db", "APT", "UNIQUE (ukey)"},
                    {"M3D.db", "TEXTURE", "UNIQUE (xname)"}}},
        {"keyless", {{"WPT.db", "WPT", ""}, {"GEN.db", "ILS", ""}, {"TXY.db", "Pave", ""}}},
    };
    for (auto it = layouts.cbegin(); it != layouts.cend(); ++it) {
        const QString dir = m_tmp.filePath("layout-" + it.key());
        copyDatabases(m_base, dir);
        for (const Rekey &r : it.value())
            QVERIFY(TestInstall::rekeyTable(QDir(dir).filePath(r.file), r.table, r.key));
        m_layouts.insert(it.key(), dir);
    }
}

// The rounds in slices, each its own test row (and time budget).
void TestCoreDiff::property_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    const int rounds = qEnvironmentVariableIntValue("TARSEL_DIFF_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TARSEL_DIFF_ROUNDS")
                           : 200;
    constexpr int slice = 20;
    // Every layout gets the demo's rounds' first slices; the demo all.
    for (const char *layout : {"demo", "real", "unique", "keyless"}) {
        const int layoutRounds = qstrcmp(layout, "demo") == 0 ? rounds : qMin(rounds, 60);
        for (int first = 0; first < layoutRounds; first += slice)
            QTest::addRow("%s rounds %d-%d", layout, first, qMin(layoutRounds, first + slice) - 1)
                << QString::fromLatin1(layout) << first << qMin(slice, layoutRounds - first);
    }
}

void TestCoreDiff::property()
{
    QFETCH(QString, layout);
    QFETCH(int, first);
    QFETCH(int, count);
    const QString base = m_layouts.value(layout);
    const quint32 seed = 20261215;
    for (int round = first; round < first + count; ++round) {
        const QString oldDir = m_tmp.filePath("old");
        const QString newDir = m_tmp.filePath("new");
        const QString appliedDir = m_tmp.filePath("applied");
        copyDatabases(base, oldDir);
        Mutator(seed + 2 * quint32(round)).mutate(oldDir, 3);
        copyDatabases(oldDir, newDir);
        Mutator(seed + 2 * quint32(round) + 1).mutate(newDir, 1 + round % 12);
        copyDatabases(oldDir, appliedDir);

        StateDiff::Result result;
        const QStringList lines = StateDiff::lines(StateDiff::fromDirectory(oldDir),
                                                   StateDiff::fromDirectory(newDir), &result);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY2(result.warnings.isEmpty(),
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(result.warnings.join('\n'))));
        QCOMPARE(result.lineCount, lines.size());

        const QStringList problems = applyLines(appliedDir, lines);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        verifySameTables(appliedDir, newDir);
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << "round" << round << "lines:\n" << lines.join('\n');
            return;
        }
        // Nothing left to write once applied (checked now and then: it
        // costs a comparison).
        if (round % 5 == 0)
            QVERIFY(StateDiff::lines(StateDiff::fromDirectory(appliedDir),
                                 StateDiff::fromDirectory(newDir))
                    .isEmpty());
    }
}

void TestCoreDiff::sameStateIsEmpty()
{
    StateDiff::Result result;
    const StateDiff::State state = StateDiff::fromInstallation(m_sim);
    QCOMPARE(state.files.size(), codes().size());
    QVERIFY(StateDiff::lines(state, state, &result).isEmpty());
    QVERIFY(result.ok());
    QVERIFY(result.tables.isEmpty());
    QVERIFY(result.warnings.isEmpty());
    QCOMPARE(result.summary(), StateDiff::tr("Aucune modification.") + QLatin1Char('\n'));
}

// Airports before their runways; a changed runway rewrites the airport's
// runways after their delete line; a removed airport is one delete line.
void TestCoreDiff::lineOrder()
{
    const QString oldDir = m_tmp.filePath("order-old");
    const QString newDir = m_tmp.filePath("order-new");
    copyDatabases(m_base, oldDir);
    copyDatabases(m_base, newDir);
    {
        Db gen(QDir(newDir).filePath("GEN.db"));
        gen.exec("UPDATE RWY SET rlen = 1234 WHERE rapt = 'LFPO' AND rowid = "
                 "(SELECT min(rowid) FROM RWY WHERE rapt = 'LFPO')");
        gen.exec("UPDATE APT SET name = 'ORLY' WHERE ukey = 'LFPO'");
        gen.exec("DELETE FROM APT WHERE ukey = 'EGLL'");
    }
    StateDiff::Result result;
    const QStringList lines = StateDiff::lines(StateDiff::fromDirectory(oldDir),
                                               StateDiff::fromDirectory(newDir), &result);
    Db gen(QDir(newDir).filePath("GEN.db"));
    QSqlQuery q = gen.exec("SELECT count(*) FROM RWY WHERE rapt = 'LFPO'");
    QVERIFY(q.next());
    const int runways = q.value(0).toInt();
    QVERIFY(runways >= 2);
    QCOMPARE(lines.size(), 2 + 1 + runways);
    QCOMPARE(lines.at(0), QStringLiteral("GEN;APT;-;ukey;EGLL"));
    QVERIFY(lines.at(1).startsWith("GEN;APT;+;"));
    QVERIFY(lines.at(1).contains(";ORLY;"));
    QCOMPARE(lines.at(2), QStringLiteral("GEN;RWY;-;rapt;LFPO"));
    for (int i = 3; i < lines.size(); ++i)
        QVERIFY(lines.at(i).startsWith("GEN;RWY;+;"));
    QCOMPARE(result.tables.value("GEN.APT").changed, 1);
    QCOMPARE(result.tables.value("GEN.APT").deleted, 1);
    QCOMPARE(result.tables.value("GEN.RWY").changed, 1);
    QSqlQuery all = gen.exec("SELECT count(*) FROM RWY");
    QVERIFY(all.next());
    QCOMPARE(result.tables.value("GEN.RWY").unchanged, all.value(0).toInt() - 1);
}

void TestCoreDiff::warnings_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("lineCount"); // -1: not counted
    QTest::addColumn<bool>("inOld");     // the change is made to the old state

    QTest::newRow("deletion without delete line")
        << "OBJ" << "DELETE FROM Light" << "OBJ.Light" << 0 << false;
    QTest::newRow("change without delete line: the new row is added")
        << "OBJ" << "UPDATE Light SET radius = 99" << "OBJ.Light" << 1 << false;
    QTest::newRow("value with a semicolon")
        << "GEN" << "UPDATE APT SET name = 'A;B' WHERE ukey = 'LFPG'" << "GEN.APT" << 0 << false;
    QTest::newRow("value with a line break")
        << "WPT" << "UPDATE WPT SET name = 'A' || char(10) || 'B' WHERE rowid = 1" << "WPT.WPT"
        << 0 << false;
    QTest::newRow("NULL, written as an empty value")
        << "GEN" << "UPDATE APT SET name = NULL WHERE ukey = 'LFPG'" << "GEN.APT" << 1 << false;
    QTest::newRow("NULL blob")
        << "TXY" << "UPDATE Pave SET vTab = NULL" << "TXY.Pave" << 2 << false;
    QTest::newRow("key a delete line cannot name")
        << "GEN" << "UPDATE NAV SET ukey = ' X ' WHERE rowid = 1" << "GEN.NAV" << 1 << true;
    QTest::newRow("group a delete line cannot name")
        << "GEN" << "UPDATE COM SET capt = '' WHERE rowid = 1" << "GEN.COM" << -1 << true;
    QTest::newRow("blob in a text column, written as hex text")
        << "GEN" << "UPDATE APT SET name = x'00ff' WHERE ukey = 'LFPG'" << "GEN.APT" << 1 << false;
    QTest::newRow("table the lines do not carry")
        << "GEN" << "DELETE FROM CTY WHERE rowid = 1" << "GEN.CTY" << 0 << false;
    QTest::newRow("table missing")
        << "TXY" << "DROP TABLE Pave" << "TXY.Pave" << 0 << false;
}

void TestCoreDiff::warnings()
{
    QFETCH(QString, code);
    QFETCH(QString, sql);
    QFETCH(QString, warning);
    QFETCH(int, lineCount);
    QFETCH(bool, inOld);
    const QString oldDir = m_tmp.filePath("warn-old");
    const QString newDir = m_tmp.filePath("warn-new");
    copyDatabases(m_base, oldDir);
    copyDatabases(m_base, newDir);
    {
        Db db(QDir(inOld ? oldDir : newDir).filePath(DemoInstall::databaseFileName(code)));
        QVERIFY(db.exec(sql).lastError().type() == QSqlError::NoError);
    }
    StateDiff::Result result;
    const QStringList lines = StateDiff::lines(StateDiff::fromDirectory(oldDir),
                                               StateDiff::fromDirectory(newDir), &result);
    QVERIFY(result.ok());
    QCOMPARE(result.warnings.size(), 1);
    QVERIFY2(result.warnings.first().startsWith(warning + " : "),
             qPrintable(result.warnings.first()));
    if (lineCount >= 0)
        QCOMPARE(lines.size(), lineCount);
    // What is written applies cleanly.
    QVERIFY(applyLines(oldDir, lines).isEmpty());
}

// A backup as the old state: its copies are read where they are, and
// nothing in its folder changes, not even a file's time.
void TestCoreDiff::backupReadInPlace()
{
    const QString sim = m_tmp.filePath("backup-sim");
    QString error;
    QVERIFY(DemoInstall::create(sim, {}, &error));
    const QString work = m_tmp.filePath("backup-work");
    QDir().mkpath(work);
    BackupStore store(work);
    const QString sql = QDir(sim).filePath("SQL");
    const BackupStore::Backup backup =
        store.create({{"GEN", QDir(sql).filePath("GEN.db")}, {"WPT", QDir(sql).filePath("WPT.db")}},
                     {QString(), 3});
    QVERIFY2(backup.isValid(), qPrintable(store.error()));
    // The copies' times are set in the past so that a rewrite would show.
    for (const BackupStore::Database &db : backup.databases) {
        QFile f(QDir(backup.folder).filePath(db.copyName));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3),
                              QFileDevice::FileModificationTime));
    }
    const QStringList before = folderFacts(backup.folder);

    {
        Db gen(QDir(sql).filePath("GEN.db"));
        gen.exec("UPDATE NAV SET name = 'CHANGED' WHERE rowid = 2");
        Db wpt(QDir(sql).filePath("WPT.db"));
        wpt.exec("DELETE FROM WPT WHERE rowid = 3");
    }

    const StateDiff::State from = StateDiff::resolve(backup.id, work);
    QVERIFY2(from.isValid(), qPrintable(from.error));
    QCOMPARE(from.kind, StateDiff::State::Backup);
    QCOMPARE(from.files.keys(), QStringList({"GEN", "WPT"}));
    const StateDiff::State to = StateDiff::resolve(sim, work);
    QCOMPARE(to.kind, StateDiff::State::Installation);

    StateDiff::Result result;
    const QStringList lines = StateDiff::lines(from, to, &result);
    QVERIFY(result.ok());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(result.tables.value("GEN.NAV").changed, 1);
    QCOMPARE(result.tables.value("WPT.WPT").deleted, 1);
    // The databases the backup does not hold are said, not compared.
    QCOMPARE(result.warnings.size(), codes().size() - 2);
    QCOMPARE(folderFacts(backup.folder), before);

    // The lines turn a copy of the backup into the installation.
    const QString applied = m_tmp.filePath("backup-applied");
    QDir().mkpath(applied);
    for (const BackupStore::Database &db : backup.databases)
        QVERIFY(QFile::copy(QDir(backup.folder).filePath(db.copyName),
                            QDir(applied).filePath(DemoInstall::databaseFileName(db.code))));
    for (const QString &code : codes()) {
        if (!QFile::exists(QDir(applied).filePath(DemoInstall::databaseFileName(code))))
            QVERIFY(QFile::copy(QDir(sql).filePath(DemoInstall::databaseFileName(code)),
                                QDir(applied).filePath(DemoInstall::databaseFileName(code))));
        QFile(QDir(applied).filePath(DemoInstall::databaseFileName(code)))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QVERIFY(applyLines(applied, lines).isEmpty());
    verifySameTables(applied, sql);

    // Written to a file: the same lines, one line feed after each.
    const QString out = m_tmp.filePath("changes.CSV");
    const StateDiff::Result written = StateDiff::writeFile(from, to, out);
    QVERIFY(written.ok());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), lines.join('\n') + '\n');
    QCOMPARE(folderFacts(backup.folder), before);
}

// The keys a table declares, as apply, preview and diff read them: the
// primary key first in key order (an INTEGER PRIMARY KEY too), then the
// unique constraints and indexes; a partial or expression index is no key.
void TestCoreDiff::tableKeys_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("keys"); // keys joined by "|", columns by ","
    QTest::newRow("primary key in key order")
        << QStringList{"CREATE TABLE t (a TEXT, b INT, c TEXT, PRIMARY KEY (c, a))"} << "c,a";
    QTest::newRow("integer primary key")
        << QStringList{"CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"} << "id";
    QTest::newRow("without rowid, then a unique constraint")
        << QStringList{"CREATE TABLE t (a TEXT, b TEXT, PRIMARY KEY (b), UNIQUE (a)) WITHOUT ROWID"}
        << "b|a";
    QTest::newRow("unique constraint and index, no primary key")
        << QStringList{"CREATE TABLE t (a TEXT UNIQUE, b TEXT, c TEXT)",
                       "CREATE UNIQUE INDEX tb ON t (b, c)"}
        << "a|b,c";
    QTest::newRow("partial and expression indexes are no keys")
        << QStringList{"CREATE TABLE t (a TEXT, b TEXT)",
                       "CREATE UNIQUE INDEX ta ON t (a) WHERE b IS NOT NULL",
                       "CREATE UNIQUE INDEX tb ON t (lower(b))", "CREATE INDEX tc ON t (a, b)"}
        << "";
}

void TestCoreDiff::tableKeys()
{
    QFETCH(QStringList, sql);
    QFETCH(QString, keys);
    const QString path = m_tmp.filePath("keys.db");
    QFile::remove(path);
    const Db db(path);
    for (const QString &statement : sql)
        QVERIFY(db.exec(statement).lastError().type() == QSqlError::NoError);
    const TableSchema schema = TableSchema::read(db.db(), "T"); // names as SQLite compares them
    QVERIFY(schema.error.isEmpty());
    QVERIFY(schema.exists());
    QStringList read;
    for (const QStringList &key : schema.keys)
        read << key.join(',');
    QCOMPARE(read.join('|'), keys);
    QVERIFY(!TableSchema::read(db.db(), "missing").exists());
}

// Old and new declare different keys: compared by the new one, and said.
void TestCoreDiff::keyDiffersBetweenStates()
{
    const QString oldDir = m_tmp.filePath("rekeyed-old");
    const QString newDir = m_tmp.filePath("rekeyed-new");
    copyDatabases(m_base, oldDir);
    copyDatabases(m_layouts.value("real"), newDir);
    {
        Db gen(QDir(newDir).filePath("GEN.db"));
        gen.exec("UPDATE COM SET frq1 = 118.5 WHERE rowid = (SELECT min(rowid) FROM COM)");
    }
    StateDiff::Result result;
    const QStringList lines = StateDiff::lines(StateDiff::fromDirectory(oldDir),
                                               StateDiff::fromDirectory(newDir), &result);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings.size(), 2); // COM and RWY
    QVERIFY2(result.warnings.first().startsWith("GEN.COM : ") &&
                 result.warnings.first().contains("capt, ckey"),
             qPrintable(result.warnings.first()));
    QCOMPARE(result.tables.value("GEN.COM").changed, 1);
    QVERIFY(applyLines(oldDir, lines).isEmpty());
    verifySameTables(oldDir, newDir);
}

// A state that cannot be read whole is an error naming its file, and no
// file is written: a damaged page (either state, or a backup's copy), a
// backup copy changed since it was saved, a database another program
// holds locked.
void TestCoreDiff::damagedStates_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("named"); // in the error: the file at fault
    QTest::newRow("zeroed page, new state") << "new" << "WPT.db";
    QTest::newRow("zeroed page, old state") << "old" << "WPT.db";
    QTest::newRow("zeroed page in a backup") << "backup" << "WPT";
    QTest::newRow("tampered backup") << "tampered" << "GEN";
    QTest::newRow("locked new state") << "locked" << "GEN.db";
}

void TestCoreDiff::damagedStates()
{
    QFETCH(QString, damage);
    QFETCH(QString, named);
    const QString oldDir = m_tmp.filePath("damaged-old");
    const QString newDir = m_tmp.filePath("damaged-new");
    copyDatabases(m_base, oldDir);
    copyDatabases(m_base, newDir);
    {
        Db wpt(QDir(newDir).filePath("WPT.db"));
        wpt.exec("UPDATE WPT SET name = 'CHANGED' WHERE rowid = 1");
    }
    StateDiff::State from = StateDiff::fromDirectory(oldDir);
    const StateDiff::State to = StateDiff::fromDirectory(newDir);
    std::unique_ptr<Db> lock;
    if (damage == "new" || damage == "old") {
        zeroRootPage(QDir(damage == "new" ? newDir : oldDir).filePath("WPT.db"), "WPT");
    } else if (damage == "locked") {
        lock = std::make_unique<Db>(QDir(newDir).filePath("GEN.db"));
        QVERIFY(lock->exec("BEGIN EXCLUSIVE").isActive());
        QVERIFY(lock->exec("UPDATE APT SET name = name").isActive());
    } else {
        const QString work = m_tmp.filePath("damaged-work");
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        BackupStore store(work);
        const BackupStore::Backup backup = store.create(
            {{"GEN", QDir(oldDir).filePath("GEN.db")}, {"WPT", QDir(oldDir).filePath("WPT.db")}},
            {QString(), 1});
        QVERIFY2(backup.isValid(), qPrintable(store.error()));
        const QString copy = QDir(backup.folder).filePath(
            backup.databases.at(damage == "backup" ? 1 : 0).copyName);
        QVERIFY(QFileInfo(copy).fileName().contains(named));
        if (damage == "backup") {
            zeroRootPage(copy, "WPT");
        } else {
            Db gen(copy);
            gen.exec("UPDATE APT SET name = 'TAMPERED' WHERE rowid = 1");
        }
        from = StateDiff::resolve(backup.id, work);
        QVERIFY2(from.isValid(), qPrintable(from.error));
    }
    const QString out = m_tmp.filePath("damaged.CSV");
    QFile::remove(out);
    const StateDiff::Result result = StateDiff::writeFile(from, to, out);
    QVERIFY(!result.ok());
    QVERIFY(!result.outputFailed);
    QVERIFY2(result.error.contains(named), qPrintable(result.error));
    QVERIFY2(!result.error.contains("damaged.CSV"), qPrintable(result.error));
    QVERIFY(!QFile::exists(out));
    // Read as a list: the error ends it all the same.
    StateDiff::Result listed;
    StateDiff::lines(from, to, &listed);
    QCOMPARE(listed.error, result.error);
}

void TestCoreDiff::resolveErrors()
{
    const StateDiff::State unknown = StateDiff::resolve("20990101-000000-000", m_tmp.path());
    QVERIFY(!unknown.isValid());
    QVERIFY(unknown.error.contains("20990101-000000-000"));
    const QString empty = m_tmp.filePath("empty");
    QDir().mkpath(empty);
    QVERIFY(!StateDiff::resolve(empty, QString()).isValid());
    // A database file, a link that leads nowhere, a missing directory: each
    // said as what it is, not as a missing backup.
    const QString loop = m_tmp.filePath("loop");
    QVERIFY(QFile::link(loop, loop));
    const QStringList notStates{QDir(m_base).filePath("GEN.db"), loop, m_tmp.filePath("no/dir")};
    const QStringList expected{"n'est pas un répertoire", "lien symbolique", "n'existe pas"};
    for (int i = 0; i < notStates.size(); ++i) {
        const StateDiff::State s = StateDiff::resolve(notStates.at(i), m_tmp.path());
        QVERIFY(!s.isValid());
        QVERIFY2(s.error.contains(expected.at(i)) && !s.error.startsWith("La sauvegarde"),
                 qPrintable(s.error));
    }
    StateDiff::Result result =
        StateDiff::compare(unknown, StateDiff::fromDirectory(m_base),
                           [](const QString &) { return true; });
    QVERIFY(!result.ok());
    // An output that refuses a line ends the comparison with an error.
    const QString changed = m_tmp.filePath("refuse");
    copyDatabases(m_base, changed);
    {
        Db gen(QDir(changed).filePath("GEN.db"));
        gen.exec("DELETE FROM NAV");
    }
    int taken = 0;
    result = StateDiff::compare(StateDiff::fromDirectory(m_base), StateDiff::fromDirectory(changed),
                                [&taken](const QString &) { return ++taken < 2; });
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(taken, 2);
    QCOMPARE(result.lineCount, 1);
}

QTEST_GUILESS_MAIN(TestCoreDiff)
#include "tst_core_diff.moc"
