// The check of the whole databases, without a window: a clean demo
// installation has nothing to report and is left byte for byte; one planted
// fault of each kind is found where it was planted; the fix file, applied as
// any exchange file, repairs the fixable ones and leaves the others listed;
// the codes, types and units come from the installation, not from the demo.

#include "backupstore.h"
#include "databaseupdate.h"
#include "dbcheck.h"
#include "exchangerun.h"
#include "statediff.h"
#include "testinstall.h"

#include <QtTest>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs statements on a database file through a connection of its own.
bool exec(const QString &file, const QStringList &statements, QString *error)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "dbcheck-plant");
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &s : statements) {
            if (ok && !q.exec(s)) {
                *error = s + QStringLiteral(": ") + q.lastError().text();
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dbcheck-plant"));
    return ok;
}

// A finding as the tests compare them: "kind DB TABLE key", with "+" when
// the fix file repairs it.
QStringList described(const DbCheck::Result &r)
{
    QStringList list;
    for (const DbCheck::Finding &f : r.findings)
        list << QStringLiteral("%1 %2 %3 %4%5")
                    .arg(DbCheck::kindCode(f.kind), f.dbCode, f.table, f.key,
                         f.fixable ? QStringLiteral(" +") : QString());
    list.sort();
    return list;
}

struct Canceller : DbCheck::Observer
{
    int calls = 0;
    void progress(qint64 done, qint64 total) override
    {
        QVERIFY(done <= total);
        ++calls;
    }
    bool isCancelled() const override { return calls >= 1; }
};

} // namespace

class TestCoreDbCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cleanInstallationHasNothingAndIsOnlyRead();
    void plantedFaultsAreFoundAndTheFixFileRepairsTheFixable();
    void duplicatesKeepTheRecordOthersReferTo();
    void conventionsComeFromTheInstallation();
    void missingDatabaseIsNotTakenForOrphans();
    void cancelStopsWithoutFixes();

private:
    QString file(const QString &code) const { return m_install->dbFile(code); }
    DbCheck::Result check() const
    {
        return DbCheck::run(StateDiff::fromInstallation(m_install->simDir()).files);
    }
    QStringList hashes() const
    {
        QStringList h;
        for (const QString &code : StateDiff::fromInstallation(m_install->simDir()).files.keys())
            h << BackupStore::fileSha256(file(code));
        return h;
    }
    void plant(const QString &code, const QStringList &statements)
    {
        QString error;
        QVERIFY2(exec(file(code), statements, &error), qPrintable(error));
    }
    // Applies the fix file as an exchange file is applied, with its backup.
    void apply(const DbCheck::Result &r);

    std::unique_ptr<TestInstall> m_install;
};

void TestCoreDbCheck::init()
{
    m_install = std::make_unique<TestInstall>();
    QVERIFY2(m_install->isValid(), qPrintable(m_install->error()));
}

void TestCoreDbCheck::cleanup()
{
    m_install.reset();
}

void TestCoreDbCheck::apply(const DbCheck::Result &r)
{
    const QString path = m_install->workDir() + QStringLiteral("/fix.CSV");
    QString error;
    QVERIFY2(DbCheck::writeFixFile(r, path, &error), qPrintable(error));
    CGlobalVar *settings = m_install->settings();
    DatabaseUpdate::Request request;
    request.filePath = path;
    request.policy = ExchangeRunPolicy::exchangeFile(settings->OSMDB);
    request.connections = settings->databases.connections();
    request.backup = true;
    request.workDirectory = m_install->workDir();
    DatabaseUpdateObserver observer;
    const DatabaseUpdate::Outcome o = DatabaseUpdate::run(request, observer);
    QVERIFY2(o.refusal.isEmpty(), qPrintable(o.refusal));
    QVERIFY2(o.problems.isEmpty(), qPrintable(o.problems.join('\n')));
    QCOMPARE(o.summary.total.applied, r.fixLines.size());
    TestInstall::closeAllConnections();
}

void TestCoreDbCheck::cleanInstallationHasNothingAndIsOnlyRead()
{
    const QStringList before = hashes();
    QCOMPARE(before.size(), 6);
    const DbCheck::Result r = check();
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(described(r), QStringList());
    QVERIFY(r.fixLines.isEmpty());
    QCOMPARE(r.notes, QStringList());
    QCOMPARE(hashes(), before);
}

void TestCoreDbCheck::plantedFaultsAreFoundAndTheFixFileRepairsTheFixable()
{
    plant("GEN",
          {// An airport's frequency and an airport gone.
           "INSERT INTO COM SELECT tile, 'ZZZZC1', 'ZZZZ', cnam, ctyp, frq1, frq2, frq3, frq4, "
           "frq5, clat, clon FROM COM WHERE ckey = 'LFPGC1'",
           // The same airport twice, the copy's name differing: listed only.
           "INSERT INTO APT SELECT tile, 'LFPO2', afaa, iden, 'ORLY COPY', ctry, stat, acty, atyp, "
           "alat + 30, alon, aele, aown, ause, argn, antm, afss, amag, aalt, afsa, antd, aata, "
           "aseg, alnd, amcj, amln, acus, afue, afrm, aeng, abto, ablo, alen, acft, aaco, aaga, "
           "aamo, aatf, aats, aate, altf, alts, alte, atpe, aicn, anrw, alrw, avor, aatc, ails "
           "FROM APT WHERE ukey = 'LFPO'",
           "UPDATE NAV SET tile = 12345 WHERE ukey = 'FR1BRY0'",
           "UPDATE NAV SET nalt = 'haut' WHERE ukey = 'GB1BPK0'",
           "UPDATE NAV SET nfrq = 150.0 WHERE ukey = 'FR1RSY0'",
           "UPDATE COM SET frq2 = 99.5 WHERE ckey = 'KJFKC1'",
           "UPDATE RWY SET rlen = 30000 WHERE rapt = 'EGLL' AND rhid = '27R'"});
    plant("WPT", {"UPDATE WPT SET wlat = 400000 WHERE ukey = 'LORNIFR'",
                  "UPDATE WPT SET ctry = 'XX' WHERE ukey = 'ALESOGB'"});
    plant("RTE", {"UPDATE ATSROUTE SET nvk2 = 'NOWHERE' WHERE seqn = 20"});
    plant("OBJ", {"UPDATE OBJ SET fobj = 'gone.smf' WHERE fobj = 'houseN.smf'"});
    plant("M3D", {"INSERT INTO SCN VALUES ('gone.smf', 1, 0)"});

    const QStringList before = hashes();
    const DbCheck::Result r = check();
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(hashes(), before);
    const QStringList listedOnly = {
        "country WPT WPT ALESOGB",
        "duplicate GEN APT LFPO2",
        "frequency GEN COM KJFKC1",
        "frequency GEN NAV FR1RSY0",
        "not-a-number GEN NAV GB1BPK0",
        "orphan RTE ATSROUTE UN869 20",
        "position WPT WPT LORNIFR",
        "runway-length GEN RWY EGLL 27R",
    };
    QStringList expected = listedOnly;
    expected << "orphan GEN COM ZZZZC1 +"
             << "orphan M3D SCN gone.smf +"
             << "orphan OBJ OBJ 2 +"
             << "tile GEN NAV FR1BRY0 +";
    expected.sort();
    QCOMPARE(described(r), expected);
    for (const DbCheck::Finding &f : r.findings)
        QVERIFY2(!f.reason.isEmpty() && !f.reason.contains('\n'), qPrintable(f.reason));

    apply(r);
    QCOMPARE(TestInstall::countRows(file("GEN"), "COM WHERE capt = 'ZZZZ'"), 0);
    QCOMPARE(TestInstall::countRows(file("OBJ"), "OBJ"), 1);
    const DbCheck::Result after = check();
    QVERIFY(after.ok());
    QCOMPARE(described(after), listedOnly);
    QVERIFY(after.fixLines.isEmpty());
}

void TestCoreDbCheck::duplicatesKeepTheRecordOthersReferTo()
{
    // An exact copy of a navaid that a waypoint names, while two airway legs
    // name the original: the copy goes, the waypoint follows the original.
    // An exact copy of an airport that has the runways and frequencies: the
    // airport others refer to is the copy, so the original goes.
    plant("GEN",
          {"INSERT INTO NAV SELECT tile, 'FR1CGN9', iden, name, nfrq, nmdv, nsvr, ctry, stat, "
           "ntyp, ncls, nuse, nlat, nlon, nalt, npow, nrgn FROM NAV WHERE ukey = 'FR1CGN0'",
           "CREATE TEMP TABLE a AS SELECT * FROM APT WHERE ukey = 'EDDF'",
           "UPDATE a SET ukey = 'EDDF0'", "INSERT INTO APT SELECT * FROM a",
           "UPDATE COM SET capt = 'EDDF0' WHERE capt = 'EDDF'",
           "UPDATE RWY SET rapt = 'EDDF0' WHERE rapt = 'EDDF'",
           "UPDATE ILS SET iapt = 'EDDF0' WHERE iapt = 'EDDF'"});
    // A waypoint that is one place under two keys but not the same record
    // (its name differs): listed, never folded.
    plant("WPT", {"UPDATE WPT SET wnav = 'FR1CGN9' WHERE ukey = 'OKIPAFR'",
                  "INSERT INTO WPT SELECT tile, iden, 'LORNI2', 'LORNI BIS', ctry, stat, wloc, "
                  "wtyp, wuse, wlat, wlon + 1, walt, wmag, wbrg, wdis, wnav FROM WPT "
                  "WHERE ukey = 'LORNIFR'"});
    plant("TXY", {"UPDATE Arcs SET aKey = 'EDDF'"});
    const DbCheck::Result r = check();
    QVERIFY(r.ok());
    QCOMPARE(described(r), QStringList({"duplicate GEN APT EDDF +", "duplicate GEN NAV FR1CGN9 +",
                                        "duplicate WPT WPT LORNIFR"}));
    apply(r);
    QCOMPARE(TestInstall::countRows(file("GEN"), "NAV WHERE ukey = 'FR1CGN9'"), 0);
    QCOMPARE(TestInstall::countRows(file("WPT"), "WPT WHERE wnav = 'FR1CGN0'"), 1);
    QCOMPARE(TestInstall::countRows(file("GEN"), "APT WHERE ukey LIKE 'EDDF%'"), 1);
    QCOMPARE(TestInstall::countRows(file("TXY"), "Arcs WHERE aKey = 'EDDF0'"), 1);
    QCOMPARE(TestInstall::countRows(file("GEN"), "RWY WHERE rapt = 'EDDF0'"), 2);
    QCOMPARE(described(check()), QStringList({"duplicate WPT WPT LORNIFR"}));
}

void TestCoreDbCheck::conventionsComeFromTheInstallation()
{
    // Another installation's codes: three-letter countries, navaid types 7
    // (radio beacons in kHz) and 3 (VHF in MHz), keys unlike identifiers.
    plant("GEN", {"UPDATE CTY SET cuid = cuid || 'X'", "UPDATE APT SET ctry = ctry || 'X'",
                  "UPDATE NAV SET ctry = ctry || 'X'", "UPDATE NAV SET ntyp = 7 WHERE ntyp = 8",
                  "UPDATE NAV SET ntyp = 3 WHERE ntyp = 1",
                  "UPDATE NAV SET nfrq = 112.5 WHERE ukey = 'FR5OL0'",
                  "INSERT INTO NAV SELECT tile, 'B1', 'QQ', name, 412.0, nmdv, nsvr, ctry, stat, "
                  "ntyp, ncls, nuse, nlat, nlon, nalt, npow, nrgn FROM NAV WHERE ukey = 'FR5OL0'",
                  "INSERT INTO NAV SELECT tile, 'B2', 'QR', name, 330.0, nmdv, nsvr, ctry, stat, "
                  "ntyp, ncls, nuse, nlat, nlon, nalt, npow, nrgn FROM NAV WHERE ukey = 'FR5OL0'"});
    plant("WPT", {"UPDATE WPT SET ctry = ctry || 'X'"});
    const DbCheck::Result r = check();
    QVERIFY(r.ok());
    // The beacon type's band is the one most of its beacons use: the one on
    // 112.5 is out of it. Nothing else is: the countries match.
    QCOMPARE(described(r), QStringList({"frequency GEN NAV FR5OL0"}));
    QVERIFY2(r.findings.first().reason.contains("190"), qPrintable(r.findings.first().reason));
}

void TestCoreDbCheck::missingDatabaseIsNotTakenForOrphans()
{
    // Without the 3D models, the scenes naming them cannot be judged.
    QVERIFY(QFile::remove(file("M3D")));
    const DbCheck::Result r = check();
    QVERIFY(r.ok());
    QCOMPARE(described(r), QStringList());
}

void TestCoreDbCheck::cancelStopsWithoutFixes()
{
    plant("GEN", {"UPDATE NAV SET tile = 1"});
    Canceller c;
    const DbCheck::Result r = DbCheck::run(StateDiff::fromInstallation(m_install->simDir()).files, &c);
    QVERIFY(r.cancelled);
    QVERIFY(r.fixLines.isEmpty());
}

QTEST_GUILESS_MAIN(TestCoreDbCheck)
#include "tst_core_dbcheck.moc"
