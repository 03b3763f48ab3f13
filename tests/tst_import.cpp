// The exchange file importer on a demo installation: whole-table deletes and
// their question, unknown codes and tables, short lines, blobs and value
// types, OSM identifier lists, names taken from a file, failing statements,
// a locked database, and several files through the open dialog.

#include "ciodatabase.h"
#include "exchangeapplier.h"
#include "logcapture.h"
#include "modalanswerer.h"
#include "sqlmgr.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QAbstractButton>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// A replace line for a table of the catalogue: every column "0" unless given.
QString replaceLine(const QString &code, const QString &table,
                    const QHash<QString, QString> &values, const QString &tail = {})
{
    // The catalogue gives the columns and their order, so the line has the right count by
    // construction: a NAV line gets 3 leading fields and 17 values.
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(code, table);
    // The code and table must name an entry of the catalogue, since t is dereferenced in the loop.
    Q_ASSERT(t);
    QStringList fields{code, table, QStringLiteral("+")};
    // The hash is only looked up by column name. A key that is no column of the table is passed
    // over silently, and that column keeps its "0".
    for (const QString &column : t->columns)
        fields << values.value(column, QStringLiteral("0"));
    // The tail goes straight after the last value: ";" ends the line with a separator, ";more"
    // adds a surplus field.
    return fields.join(QLatin1Char(';')) + tail;
}

QString navLine(const QString &ukey, const QString &name = QStringLiteral("TEST"))
{
    // The key "FR1AAA0" gives the iden "FR1"; every column not named here is "0".
    return replaceLine("GEN", "NAV", {{"ukey", ukey}, {"iden", ukey.left(3)}, {"name", name}});
}

QString wptLine(const QString &ukey)
{
    // The name repeats the key and iden takes its first five characters, so "AFTERXX" gives
    // "AFTER".
    return replaceLine("WPT", "WPT", {{"ukey", ukey}, {"iden", ukey.left(5)}, {"name", ukey}});
}

// Runs one statement on a connection of its own to `path` (not the
// importer's), so that it sees only what is committed. Returns the first
// column of the first row, or an invalid variant.
QVariant scalar(const QString &path, const QString &sql)
{
    // A fresh name for each call keeps this connection apart from the importer's and lets scalar()
    // run while an import is still under way.
    const QString name = QStringLiteral("tst-") + QUuid::createUuid().toString();
    QVariant result;
    {
        // The block ends the handle and the query before the connection is removed by name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // A failed statement and an empty result look the same to the caller: both leave the
            // variant invalid, which count() turns into 0.
            if (q.exec(sql) && q.next())
                result = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

int count(const QString &path, const QString &tableAndWhere)
{
    return scalar(path, QStringLiteral("SELECT COUNT(*) FROM ") + tableAndWhere).toInt();
}

} // namespace

// Each test writes an exchange file into the work directory of a fresh demo installation, queues
// the answers to the boxes it expects, runs the importer and then compares the boxes seen and the
// rows on disk. The answers must be queued before the import, because the boxes open while it
// runs. Rows are read through connections of their own, so uncommitted work does not count as
// applied. After each test cleanup() fails it if a box came up that it had not planned for.
class TestImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableDeleteAskedThenReplaced();
    void tableDeleteCancelledStopsTheFile();
    void emptyFile();
    void emptyLastLineIsAnUnknownDatabase();
    void unknownCodeOrTable_data();
    void unknownCodeOrTable();
    void unknownOperationIsRejected();
    void extraFieldsAndTrailingSemicolon();
    void valuesKeepTheirTextAndBlobsTheirBytes();
    void routeTablesCarryTheFullColumnList();
    void shortLinesAreRejectedAndTheRestApplies();
    void keyedDeleteMatchesTheValue();
    void statementsAreLogged();
    void lineOperationsOnTheirOwn();
    void namesFromTheFileDeleteNothing_data();
    void namesFromTheFileDeleteNothing();
    void failingStatementsAreReportedAndTheRestApplies();
    void databaseNotFoundAtStart();
    void lockedDatabase();
    void fullDatabaseLosesNothingUntold();
    void osmIdentifierList();
    void osmDatabaseNameOutsideItsDirectory_data();
    void osmDatabaseNameOutsideItsDirectory();
    void twoFilesThroughTheDialog();

private:
    QString writeFile(const QString &name, const QStringList &lines, bool finalNewline = true);
    bool import(const QString &path);
    // Path of the database file with this code, for scalar() and count(), which open it
    // themselves.
    QString file(const QString &code) const { return m_install->dbFile(code); }

    std::unique_ptr<TestInstall> m_install;
    std::unique_ptr<ModalAnswerer> m_answerer;
    // Obtained from m_install, so it must not be used once the installation is reset.
    CGlobalVar *m_settings = nullptr;
};

void TestImport::init()
{
    // A new installation per test: rows deleted, triggers added or connections cleared by one test
    // cannot reach the next.
    m_install = std::make_unique<TestInstall>();
    QVERIFY2(m_install->isValid(), qPrintable(m_install->error()));
    m_settings = m_install->settings();
    // The importer finds its databases by these connection names, and an empty name means that the
    // database is not open.
    QVERIFY(!m_settings->connGEN.isEmpty());
    QVERIFY(!m_settings->connWPT.isEmpty());
    // The log handler of the editor is not installed here; records go to
    // stderr. Keep relative files of the code out of the source tree.
    QDir::setCurrent(m_install->workDir());
    m_answerer = std::make_unique<ModalAnswerer>();
}

void TestImport::cleanup()
{
    // The pointer is null when init() stopped at a failed check before creating the answerer.
    if (m_answerer)
        QCOMPARE(m_answerer->unexpected(), 0);
    m_answerer.reset();
    // Cleared before the installation it came from is destroyed.
    m_settings = nullptr;
    m_install.reset();
}

QString TestImport::writeFile(const QString &name, const QStringList &lines, bool finalNewline)
{
    const QString path = m_install->workDir() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // The line end after the last line decides how an empty last entry reads: {"a", ""} becomes
    // "a", an empty line, and the end. An empty list gives a file of zero bytes.
    QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
    if (finalNewline && !lines.isEmpty())
        bytes += '\n';
    f.write(bytes);
    return path;
}

bool TestImport::import(const QString &path)
{
    // False stands for a file that could not be opened as well as for an import that reported
    // errors, so the tests also look at the boxes.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A new importer for each file, with its questions routed to the answerer instead of a user.
    CIODataBase io(m_answerer->prompts());
    return io.importDB(f, m_settings);
}

void TestImport::tableDeleteAskedThenReplaced()
{
    // There must be rows to lose, or the count of 2 at the end would not prove that the delete
    // ran.
    QVERIFY(count(file("GEN"), "NAV") > 0);
    // The fifth field, the key value, is empty, and that makes the delete cover the whole table.
    const QString path = writeFile(
        "nav.CSV", {"GEN;NAV;-;ukey;;", navLine("FR1AAA0") + ";", navLine("FR1BBB0") + ";"});
    // Two answers in the order of the boxes: the first agrees to the delete, the second closes the
    // final message.
    m_answerer->press(QMessageBox::Ok);
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(import(path));

    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen()[0].title, QString("Attention"));
    QCOMPARE(m_answerer->seen()[0].text,
             QString("Vous allez effacer la totalité des données de la table NAV.\nVoulez vous "
                     "continuer ?"));
    QCOMPARE(m_answerer->seen()[1].title, QString("Importation"));
    QCOMPARE(m_answerer->seen()[1].text, QString("Importation terminée\n %1").arg(path));
    // Two rows in all, and both are the new ones, so the old rows are gone and both replace lines
    // took effect.
    QCOMPARE(count(file("GEN"), "NAV"), 2);
    QCOMPARE(count(file("GEN"), "NAV WHERE ukey IN ('FR1AAA0','FR1BBB0')"), 2);
}

void TestImport::tableDeleteCancelledStopsTheFile()
{
    const int navBefore = count(file("GEN"), "NAV");
    // The key value is a single blank. It is trimmed to nothing, so this too is a whole-table
    // delete and raises the question.
    const QString path =
        writeFile("cancel.CSV", {wptLine("FIRSTXX"), "GEN;NAV;-;ukey; ;", wptLine("AFTERXX")});
    // While the question is up, the line before it is already on disk.
    int visibleDuringBox = -1;
    // Runs while the question is open. The count uses a connection of its own, so it finds FIRSTXX
    // only if that line was committed before the question came up.
    m_answerer->answer([&](QWidget *w) {
        visibleDuringBox = count(file("WPT"), "WPT WHERE ukey = 'FIRSTXX'");
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Cancel)->click();
    });
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));

    // The starting value -1 would show that the box never opened, which a plain 0 could not.
    QCOMPARE(visibleDuringBox, 1);
    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen()[1].title, QString("Import"));
    // The box's words, then where the file stopped.
    QCOMPARE(m_answerer->seen()[1].text,
             QString("L'import a été annulé.\n\nL'import s'est arrêté à la ligne 2 ; 1 ligne(s) "
                     "avaient été appliquées avant elle. La ligne 3 n'a pas été "
                     "appliquée."));
    // Cancel keeps the table and ends the file. The line already applied stays, and the one after
    // the delete is not run.
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'FIRSTXX'"), 1);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'AFTERXX'"), 0);
}

void TestImport::emptyFile()
{
    // A file without lines is a success, with the usual final message and no error.
    const QString path = writeFile("empty.CSV", {});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(import(path));
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].text, QString("Importation terminée\n %1").arg(path));
}

void TestImport::emptyLastLineIsAnUnknownDatabase()
{
    // The file ends in two line feeds, so the importer sees a third, empty line whose database
    // code is empty.
    const QString path = writeFile("blank.CSV", {wptLine("ONEXXXX"), wptLine("TWOXXXX"), ""});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    QCOMPARE(m_answerer->seen()[0].text,
             QString("La base de données  est inconnue.\n\n\nL'import s'est arrêté à la ligne 3 ; "
                     "2 ligne(s) avaient été appliquées avant elle."));
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey IN ('ONEXXXX','TWOXXXX')"), 2);
}

void TestImport::unknownCodeOrTable_data()
{
    QTest::addColumn<QString>("badLine");
    QTest::addColumn<QString>("message");

    // Database and table codes are matched with their letter case, unlike the key column of a
    // delete.
    QTest::newRow("lower-case code") << "gen;NAV;-;ukey;;"
                                     << "La base de données gen est inconnue.\ngen;NAV;-;ukey;;";
    QTest::newRow("lower-case table")
        << "GEN;nav;-;ukey;;"
        << "La table nav est inconnue dans la base de données GEN.\nGEN;nav;-;ukey;;";
    // NAV exists, but in GEN: a table is looked up within the database that its line names.
    QTest::newRow("table of another database")
        << "WPT;NAV;+;1"
        << "La table NAV est inconnue dans la base de données WPT.\nWPT;NAV;+;1";
}

void TestImport::unknownCodeOrTable()
{
    QFETCH(QString, badLine);
    QFETCH(QString, message);
    const int navBefore = count(file("GEN"), "NAV");
    // The bad line sits between two good ones to show that it stops the file: BEFOREX is stored
    // and AFTERXX is not. Short lines and unknown operations are reported without stopping.
    const QString path = writeFile("bad.CSV", {wptLine("BEFOREX"), badLine, wptLine("AFTERXX")});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    QCOMPARE(m_answerer->seen()[0].text,
             message + "\n\nL'import s'est arrêté à la ligne 2 ; 1 ligne(s) avaient été "
                       "appliquées avant elle. La ligne 3 n'a pas été appliquée.");
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'BEFOREX'"), 1);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'AFTERXX'"), 0);
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
}

void TestImport::unknownOperationIsRejected()
{
    const int navBefore = count(file("GEN"), "NAV");
    // One line holds an operation that does not exist, the other none at all. Both must be refused
    // and neither may be taken for a delete, although they carry an empty key value.
    const QString path = writeFile("noop.CSV", {"GEN;NAV;*;ukey;;", "GEN;NAV;;ukey;;"});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    // Both lines are named, each once, with the operation they hold (the
    // box's list of every line).
    const QString text = m_answerer->seen()[0].details;
    QVERIFY2(text.contains("Ligne 1 : l'opération « * » est inconnue") &&
                 text.contains("Ligne 2 : l'opération «  » est inconnue"),
             qPrintable(text));
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
}

void TestImport::extraFieldsAndTrailingSemicolon()
{
    // The same record with three endings: none, a closing semicolon, and surplus fields. All must
    // store the same columns, with whatever follows the 17th value dropped.
    const QString path =
        writeFile("extra.CSV", {navLine("XX1AAA0", "PLAIN"), navLine("XX1BBB0", "SEMI") + ";",
                                navLine("XX1CCC0", "EXTRA") + ";more;and more;"});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(import(path));
    QCOMPARE(scalar(file("GEN"), "SELECT name FROM NAV WHERE ukey = 'XX1AAA0'").toString(),
             QString("PLAIN"));
    QCOMPARE(scalar(file("GEN"), "SELECT name FROM NAV WHERE ukey = 'XX1BBB0'").toString(),
             QString("SEMI"));
    QCOMPARE(scalar(file("GEN"), "SELECT name FROM NAV WHERE ukey = 'XX1CCC0'").toString(),
             QString("EXTRA"));
    // The last column got its own value, not the first extra field.
    QCOMPARE(scalar(file("GEN"), "SELECT nrgn FROM NAV WHERE ukey = 'XX1CCC0'").toString(),
             QString("0"));
}

void TestImport::valuesKeepTheirTextAndBlobsTheirBytes()
{
    // MOD: name, Type, tsp, ntex, ftop, fbot, lod, nvtx, nind, vtab, ntab, ttab, xtab
    const QString mod = "M3D;MOD;+;shed.smf;1;;shed.tga;1,5;1.5;0;3;6;0A0b;abc;zz12;";
    // The accented name checks that the file is read as UTF-8; the row is looked up by that name
    // below.
    const QString tex = QString::fromUtf8("M3D;TEXTURE;+;t\xc3\xa9le.tga;2;1;ff0000ff00ff00ff");
    const QString path = writeFile("mod.CSV", {mod, tex});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(import(path));

    const QString m3d = file("M3D");
    const QString where = " FROM MOD WHERE name = 'shed.smf'";
    // SQLite does not take "1,5" for a number, so it stays text, while "1.5" in the next column is
    // stored as a real.
    QCOMPARE(scalar(m3d, "SELECT typeof(ftop)" + where).toString(), QString("text"));
    QCOMPARE(scalar(m3d, "SELECT ftop" + where).toString(), QString("1,5"));
    QCOMPARE(scalar(m3d, "SELECT typeof(fbot)" + where).toString(), QString("real"));
    QCOMPARE(scalar(m3d, "SELECT typeof(nvtx)" + where).toString(), QString("integer"));
    // An empty value is an empty text, not NULL.
    QCOMPARE(scalar(m3d, "SELECT typeof(tsp) || ':' || tsp" + where).toString(), QString("text:"));
    // A blob column takes its value as hexadecimal text, in either letter case: "0A0b" becomes the
    // two bytes 0A and 0B.
    QCOMPARE(scalar(m3d, "SELECT typeof(vtab) || hex(vtab)" + where).toString(),
             QString("blob0A0B"));
    // An odd number of digits is filled with a leading zero, so "abc" becomes 0A BC.
    QCOMPARE(scalar(m3d, "SELECT hex(ntab)" + where).toString(), QString("0ABC"));
    // Characters that are no hexadecimal digits are skipped: of "zz12" only the byte 12 remains.
    QCOMPARE(scalar(m3d, "SELECT hex(ttab)" + where).toString(), QString("12"));
    // An empty blob value is a zero-length blob.
    QCOMPARE(scalar(m3d, "SELECT typeof(xtab) || length(xtab)" + where).toString(),
             QString("blob0"));
    QCOMPARE(scalar(m3d, QString::fromUtf8("SELECT hex(tex) FROM TEXTURE WHERE xname = "
                                           "'t\xc3\xa9le.tga'"))
                 .toString(),
             QString("FF0000FF00FF00FF"));
}

void TestImport::routeTablesCarryTheFullColumnList()
{
    // The values given here differ from the "0" of the other columns, so one shifted by a place
    // would show.
    const QString sid =
        replaceLine("RTE", "SIDSTAR",
                    {{"tile", "4242"}, {"skey", "SIDTEST"}, {"swid", "OKIPA"}, {"slon", "7.5"}});
    const QString ats = replaceLine(
        "RTE", "ATSROUTE", {{"tile", "77"}, {"akey", "ATSTEST"}, {"seqn", "1"}, {"lon2", "9.25"}});
    const QString path = writeFile("rte.CSV", {sid, ats});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(import(path));
    // Joining several columns into one text lets a single query prove that each value landed under
    // its own name.
    const QString rte = file("RTE");
    QCOMPARE(
        scalar(rte, "SELECT tile || swid || slon FROM SIDSTAR WHERE skey = 'SIDTEST'").toString(),
        QString("4242OKIPA7.5"));
    QCOMPARE(
        scalar(rte, "SELECT tile || ':' || lon2 FROM ATSROUTE WHERE akey = 'ATSTEST'").toString(),
        QString("77:9.25"));
}

void TestImport::shortLinesAreRejectedAndTheRestApplies()
{
    const int navBefore = count(file("GEN"), "NAV");
    // Six fields where NAV needs 20, that is the database, the table, the operation and 17 values.
    const QString shortReplace = "GEN;NAV;+;0;XX1SHORT0;SHO";
    // The key value is missing altogether. This must be refused and not read as an empty value,
    // which would mean deleting the whole table.
    const QString shortDelete = "GEN;NAV;-;ukey";
    const QString path =
        writeFile("short.CSV", {shortReplace, shortDelete, "WPT", "WPT;WPT", wptLine("GOODXXX")});
    m_answerer->press(QMessageBox::Ok);
    // The result is false because four lines were refused, yet the good line after them is still
    // applied.
    QVERIFY(!import(path));

    QCOMPARE(m_answerer->seen().size(), 1);
    const SeenModal box = m_answerer->seen()[0];
    QCOMPARE(box.title, QString("Importation"));
    QVERIFY(box.text.startsWith("Il y a eu des erreurs à l'importation\n"));
    // The box gives the line number, the fields found and needed, and the line itself.
    QVERIFY2(box.text.contains("Ligne 1 : 6 champs au lieu d'au moins 20") &&
                 box.text.contains(shortReplace),
             qPrintable(box.text));
    // The minimum depends on the operation: five fields for a delete, and three when the line ends
    // before its operation can be read.
    QVERIFY2(box.text.contains("Ligne 2 : 4 champs au lieu d'au moins 5"), qPrintable(box.text));
    QVERIFY2(box.text.contains("Ligne 3 : 1 champs au lieu d'au moins 3"), qPrintable(box.text));
    QVERIFY2(box.text.contains("Ligne 4 : 2 champs au lieu d'au moins 3"), qPrintable(box.text));
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'GOODXXX'"), 1);
}

void TestImport::keyedDeleteMatchesTheValue()
{
    const int navBefore = count(file("GEN"), "NAV");
    QCOMPARE(count(file("GEN"), "NAV WHERE ukey = 'FR1CGN0'"), 1);
    // Two rows share this name, so the delete below also shows that all rows with the value go and
    // not just the first.
    QCOMPARE(count(file("M3D"), "MOD WHERE name = 'house.smf'"), 2);
    // Column names are SQLite's: letter case does not matter; blanks around
    // the name and the value are trimmed.
    const QString path =
        writeFile("del.CSV", {"GEN;NAV;-; UKEY ; FR1CGN0 ", "M3D;MOD;-;name;house.smf;"});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(import(path));
    QCOMPARE(count(file("GEN"), "NAV"), navBefore - 1);
    QCOMPARE(count(file("GEN"), "NAV WHERE ukey = 'FR1CGN0'"), 0);
    QCOMPARE(count(file("M3D"), "MOD WHERE name = 'house.smf'"), 0);
    // A name that merely begins alike survives: the value is compared whole, not as a pattern.
    QCOMPARE(count(file("M3D"), "MOD WHERE name = 'houseN.smf'") > 0, true);
}

void TestImport::statementsAreLogged()
{
    // Four lines, one of each case: a whole-table delete, a replace, a keyed delete, and an
    // unknown table that stops the file.
    const QString path = writeFile("log.CSV", {"GEN;NAV;-;ukey;;", navLine("XX1LOG0"),
                                               "GEN;NAV;-;ukey;XX1LOG0;", "GEN;nav;+;1"});
    m_answerer->press(QMessageBox::Ok);
    m_answerer->press(QMessageBox::Ok);
    // Created right before the import, so the file and the answers are already in place when
    // capturing begins.
    LogCapture log;
    QVERIFY(!import(path));

    // Replace lines and keyed deletes log their statement, quoted; the
    // whole-table delete does not.
    const QStringList replaces = log.matching("REPLACE INTO");
    QCOMPARE(replaces.size(), 1);
    // The log shows the statement as a quoted string, so the quotes around the table name inside
    // it appear escaped.
    QVERIFY2(replaces[0].startsWith("\"REPLACE INTO \\\"NAV\\\""), qPrintable(replaces[0]));
    const QStringList deletes = log.matching("DELETE FROM");
    // The file holds two deletes but one is logged, and its WHERE shows that it is the keyed one.
    QCOMPARE(deletes.size(), 1);
    QVERIFY2(deletes[0].contains("WHERE"), qPrintable(deletes[0]));
    QCOMPARE(log.matching("CIODataBase::importDB GEN \"La table nav est inconnue").size(), 1);
}

void TestImport::lineOperationsOnTheirOwn()
{
    const int navBefore = count(file("GEN"), "NAV");
    // The importer's own connection, as the calls below work on the handle they are given.
    QSqlDatabase gen = QSqlDatabase::database(m_settings->connGEN);
    CIODataBase io(m_answerer->prompts());

    // Fewer fields than the last index: nothing is bound or run.
    QSqlQuery q(gen);
    QVERIFY(q.prepare("REPLACE INTO NAV (ukey, name) VALUES (?, ?)"));
    // The last argument of addAll() is the index of the last field to bind. Four fields end at
    // index 3, so asking for index 4 finds the line too short.
    QStringList fields{"GEN", "NAV", "+", "XX1OWN0"};
    io.addAll(q, fields, 4);
    QCOMPARE(count(file("GEN"), "NAV WHERE ukey = 'XX1OWN0'"), 0);
    // The fifth field makes index 4 exist. The same prepared query then stores the key from field
    // 3 and the name from field 4.
    fields << "OWN";
    io.addAll(q, fields, 4);
    QCOMPARE(scalar(file("GEN"), "SELECT name FROM NAV WHERE ukey = 'XX1OWN0'").toString(),
             QString("OWN"));

    // A key column that is not the table's deletes nothing; a short line is
    // refused; a real key deletes its row.
    QStringList inject{"GEN", "NAV", "-", "ukey\" OR 1=1 OR \"ukey", "x"};
    io.deleteAll(gen, inject);
    QStringList shortLine{"GEN", "NAV", "-", "ukey"};
    io.deleteAll(gen, shortLine);
    // One more than at the start: the row just added is still there, and neither of the two
    // refused deletes removed anything.
    QCOMPARE(count(file("GEN"), "NAV"), navBefore + 1);
    QStringList keyed{"GEN", "NAV", "-", "ukey", "XX1OWN0"};
    io.deleteAll(gen, keyed);
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);

    // A whole-table delete asks first; Cancel leaves the table as it was.
    m_answerer->press(QMessageBox::Cancel);
    m_answerer->press(QMessageBox::Ok);
    // Here the fifth field exists and is blank, which asks for the whole table, whereas the line
    // of four fields above was refused.
    QStringList whole{"GEN", "NAV", "-", "ukey", " "};
    io.deleteAll(gen, whole);
    // Only the question and the message about the cancelled import: the refused deletes above
    // opened no box.
    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen()[1].text, QString("L'import a été annulé."));
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
}

void TestImport::namesFromTheFileDeleteNothing_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("rejected"); // listed as refused rather than failed

    // The quotes in the name would close the quoted column and let the rest run as a condition.
    QTest::newRow("quoted OR in the column") << "GEN;NAV;-;ukey\" OR 1=1 OR \"ukey;x;" << true;
    QTest::newRow("already quoted column") << "GEN;NAV;-;\"ukey\" OR 1=1 OR \"ukey\";x;" << true;
    // SQLite reads a double-quoted name it does not know as a string. "foo" = 'foo' would then
    // hold for each row and empty the table, so the column has to be checked against the table
    // first.
    QTest::newRow("unknown column equal to the value") << "GEN;NAV;-;foo;foo;" << true;
    QTest::newRow("quoted column name") << "GEN;NAV;-;\"ukey\";\"ukey\";" << true;
    QTest::newRow("empty column") << "GEN;NAV;-;;x;" << true;
    QTest::newRow("comment in the column") << "GEN;NAV;-;ukey --;x;" << true;
    // From here on the column is real and only the value is odd. It is compared as plain text,
    // matches no key and deletes nothing, which is no error.
    QTest::newRow("quote in the value") << "GEN;NAV;-;ukey;x' OR '1'='1;" << false;
    // The text "ukey" must not be taken for the column, or every row would equal itself.
    QTest::newRow("column as the value") << "GEN;NAV;-;ukey;ukey;" << false;
}

void TestImport::namesFromTheFileDeleteNothing()
{
    QFETCH(QString, line);
    QFETCH(bool, rejected);
    const int navBefore = count(file("GEN"), "NAV");
    QVERIFY(navBefore > 0);
    // The line after the delete must be applied in both cases, as a refused column does not stop
    // the file.
    const QString path = writeFile("inject.CSV", {line, wptLine("AFTERXX")});
    m_answerer->press(QMessageBox::Ok);
    const bool ok = import(path);
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'AFTERXX'"), 1);
    // A delete that matches no row still counts as a success; only a refused column makes the
    // import return false.
    QCOMPARE(ok, !rejected);
    QCOMPARE(m_answerer->seen().size(), 1);
    if (rejected) {
        QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
        QVERIFY2(m_answerer->seen()[0].text.contains("Ligne 1 : la colonne"),
                 qPrintable(m_answerer->seen()[0].text));
    } else {
        QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    }
}

void TestImport::failingStatementsAreReportedAndTheRestApplies()
{
    // A statement SQLite refuses (a trigger here) fails its line only, and
    // no box comes before the one report at the end.
    QVERIFY(QSqlQuery(QSqlDatabase::database(m_settings->connRTE))
                .exec("CREATE TRIGGER no_bdry BEFORE INSERT ON BDRY BEGIN "
                      "SELECT RAISE(ABORT, 'refused by trigger'); END"));
    // The trigger aborts each insert into BDRY. Sending the same line twice shows that the report
    // groups equal failures by table and still lists each line.
    const QString bdry = replaceLine("RTE", "BDRY", {{"bkey", "LFFF"}});
    const QString path =
        writeFile("fail.CSV", {wptLine("ONEXXXX"), bdry, bdry, wptLine("TWOXXXX")});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));

    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    const QString text = m_answerer->seen()[0].text;
    QVERIFY2(text.contains("RTE.BDRY, 2 en échec : refused by trigger"), qPrintable(text));
    QVERIFY(text.contains("Ligne 2 : "));
    QVERIFY(text.contains("Ligne 3 : "));
    // The WPT lines before and after the failing ones are both stored.
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey IN ('ONEXXXX','TWOXXXX')"), 2);
}

void TestImport::databaseNotFoundAtStart()
{
    // Lines of a database that is not open say so, never "Driver not loaded".
    m_settings->connRTE.clear();
    // With the connection name cleared, RTE is a known database that is not open. Its lines are
    // refused one by one and the file goes on, while an unknown code would stop it.
    const QString bdry = replaceLine("RTE", "BDRY", {{"bkey", "ZZZZ"}});
    const QString path = writeFile("nodb.CSV", {bdry, bdry, wptLine("AFTERXX")});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));
    QCOMPARE(m_answerer->seen().size(), 1);
    const QString text = m_answerer->seen()[0].details;
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    QVERIFY2(text.contains("Ligne 1 : la base de données RTE n'est pas ouverte.") &&
                 text.contains("Ligne 2 : la base de données RTE n'est pas ouverte.") &&
                 !text.contains("Driver"),
             qPrintable(text));
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'AFTERXX'"), 1);
}

void TestImport::lockedDatabase()
{
    // The importer's WPT connection waits 0.2 s for a lock, not Qt's 5 s.
    {
        // The false keeps database() from opening the connection. It is closed first because
        // connect options take effect when a connection is opened.
        QSqlDatabase db = QSqlDatabase::database(m_settings->connWPT, false);
        db.close();
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=200");
        QVERIFY(db.open());
    }
    // Another connection holds the write lock of the WPT database.
    const QString lockName = QStringLiteral("tst-lock");
    {
        // BEGIN IMMEDIATE takes the write lock at once. The transaction belongs to the connection
        // and not to the query, so the lock outlasts this block until the COMMIT below.
        QSqlDatabase lock = QSqlDatabase::addDatabase("QSQLITE", lockName);
        lock.setDatabaseName(file("WPT"));
        QVERIFY(lock.open());
        QSqlQuery q(lock);
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        QVERIFY(q.exec("DELETE FROM WPT WHERE ukey = 'NOSUCHKEY'"));
    }
    // The GEN lines stand around the two WPT lines to show that a lock on one database does not
    // hold up the other.
    const QString path = writeFile("locked.CSV", {navLine("XX1LCK0"), wptLine("LOCKED1"),
                                                  wptLine("LOCKED2"), navLine("XX1END0")});

    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));
    {
        // The lock is released and its connection removed before the rows are counted.
        QSqlQuery q(QSqlDatabase::database(lockName, false));
        q.exec("COMMIT");
    }
    QSqlDatabase::database(lockName, false).close();
    QSqlDatabase::removeDatabase(lockName);

    // The locked database's lines fail, told in the one box at the end; the
    // others apply.
    QCOMPARE(m_answerer->seen().size(), 1);
    const QString text = m_answerer->seen()[0].text;
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    QVERIFY2(text.contains("WPT.WPT, 2 en échec") && text.contains("locked"), qPrintable(text));
    QVERIFY(text.contains("Ligne 2 : ") && text.contains("Ligne 3 : "));
    // The failed lines are not tried again later: nothing of them may appear once the lock is
    // gone.
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey LIKE 'LOCKED%'"), 0);
    QCOMPARE(count(file("GEN"), "NAV WHERE ukey IN ('XX1LCK0','XX1END0')"), 2);
}

void TestImport::fullDatabaseLosesNothingUntold()
{
    // The WPT database may grow by a few pages only: some lines fit, the rest
    // fail with "database or disk is full". Every line is then either in the
    // table or in the error list, never neither.
    {
        // The limit has to be set on the importer's own connection, since SQLite keeps
        // max_page_count per connection and not in the file.
        QSqlQuery q(QSqlDatabase::database(m_settings->connWPT));
        QVERIFY(q.exec("PRAGMA page_count") && q.next());
        const int pages = q.value(0).toInt();
        QVERIFY(q.exec(QString("PRAGMA max_page_count = %1").arg(pages + 4)));
    }
    QStringList lines;
    for (int i = 1; i <= 12; ++i) {
        const QString key = QString("FULL%1").arg(i, 2, 10, QLatin1Char('0'));
        // The long name makes each row use up space quickly, so the few extra pages run out
        // partway through the twelve lines.
        lines << replaceLine("WPT", "WPT", {{"ukey", key}, {"name", QString(3000, 'x')}});
    }
    const QString path = writeFile("full.CSV", lines);
    // The number of boxes is not checked here. More answers than lines are queued, and the test
    // reads the last box only.
    for (int i = 0; i < 14; ++i)
        m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));

    QVERIFY2(m_answerer->seen().last().text.startsWith("Il y a eu des erreurs"),
             qPrintable(m_answerer->seen().last().text));
    const QString report = m_answerer->seen().last().details;
    int applied = 0;
    for (int i = 1; i <= 12; ++i) {
        const QString key = QString("FULL%1").arg(i, 2, 10, QLatin1Char('0'));
        const bool present = count(file("WPT"), "WPT WHERE ukey = '" + key + "'") == 1;
        const bool listed = report.contains(QString("Ligne %1 : ").arg(i));
        // Exactly one of the two must hold: a line that is both stored and listed is as wrong as
        // one that is neither.
        QVERIFY2(present != listed, qPrintable(QString("line %1: present %2, listed %3\n%4")
                                                   .arg(i)
                                                   .arg(present)
                                                   .arg(listed)
                                                   .arg(report)));
        applied += present ? 1 : 0;
    }
    // Some lines must fit and some must fail, or the comparison above would have tested one side
    // only.
    QVERIFY(applied > 0 && applied < 12);
}

void TestImport::osmIdentifierList()
{
    const QString osm = m_install->sqlDir() + "/OSM/osm1.db";
    QCOMPARE(count(osm, "OSM_OBJ"), 3);
    const int navBefore = count(file("GEN"), "NAV");
    // After an OSM line the next line names the database file, with blanks around it trimmed, and
    // every line from there to the end is an identifier, even one that looks like a delete or a
    // replace.
    const QString path =
        writeFile("osm.CSV", {wptLine("BEFOREX"), "OSM;anything;+", " osm1.db ", "N123",
                              "GEN;NAV;-;ukey;;", "X999", wptLine("W200")});
    m_answerer->press(QMessageBox::Ok);
    LogCapture log;
    QVERIFY(import(path));
    // Every identifier's delete is logged, whether it matched or not.
    QCOMPARE(log.matching("DELETE FROM OSM_OBJ").size(), 4);

    // No whole-table question: every line after the name is an identifier.
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    QCOMPARE(m_settings->connOSM, QString("osm1.db"));
    // Of the three objects just N123 matched, so two are left.
    QCOMPARE(count(osm, "OSM_OBJ"), 2);
    QCOMPARE(count(osm, "OSM_OBJ WHERE Ident = 'N123'"), 0);
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'BEFOREX'"), 1);
    // The last line was used up as an identifier and never ran as a replace.
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'W200'"), 0);
}

void TestImport::osmDatabaseNameOutsideItsDirectory_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../GEN.db";
    // SQLite creates a missing file on opening, so a refused name must not get as far as being
    // opened.
    QTest::newRow("parent, new file") << "../evil.db";
    QTest::newRow("subdirectory") << "sub/osm1.db";
    // Backslashes and drive letters are refused too, also where the file system would take them as
    // ordinary characters.
    QTest::newRow("backslash") << "..\\evil.db";
    QTest::newRow("absolute") << "/tmp/evil.db";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("empty") << "";
    QTest::newRow("drive") << "C:evil.db";
    // A plain file name, refused for another reason: the OSM connection is named after its file,
    // as osmIdentifierList() shows with osm1.db, and a connection of this name is already in use.
    QTest::newRow("name of another open database") << "GEN.db";
}

void TestImport::osmDatabaseNameOutsideItsDirectory()
{
    QFETCH(QString, name);
    const QString osmDir = m_install->sqlDir() + "/OSM";
    // The two directories and the connection names are recorded first, so that the comparisons
    // below reveal any file or connection the attempt left behind.
    const QStringList osmFiles = QDir(osmDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList sqlFiles =
        QDir(m_install->sqlDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList connections = QSqlDatabase::connectionNames();
    const int navBefore = count(file("GEN"), "NAV");

    // The lines after the name are keys that exist, N123 in osm1.db and FR1CGN0 in NAV. If they
    // were run against either database, the counts at the end would drop.
    const QString path = writeFile("osmbad.CSV", {"OSM", name, "N123", "FR1CGN0"});
    m_answerer->press(QMessageBox::Ok);
    QVERIFY(!import(path));

    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].title, QString("Importation"));
    QVERIFY2(m_answerer->seen()[0].text.contains("le nom de base OSM"),
             qPrintable(m_answerer->seen()[0].text));
    // The setting stays empty, so later code does not find a refused name as the current OSM
    // database.
    QVERIFY(m_settings->connOSM.isEmpty());
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    QCOMPARE(QDir(osmDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), osmFiles);
    QCOMPARE(QDir(m_install->sqlDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             sqlFiles);
    QVERIFY(!QFile::exists("/tmp/evil.db"));
    QCOMPARE(count(osmDir + "/osm1.db", "OSM_OBJ"), 3);
    QCOMPARE(count(file("GEN"), "NAV"), navBefore);
}

void TestImport::twoFilesThroughTheDialog()
{
    const QString first = writeFile(
        "first.CSV", {wptLine("FIRST01"), wptLine("FIRST02"), "WPT;WPTX;+;1", wptLine("FIRST04")});
    const QString second = writeFile("second.CSV", {navLine("XX1SEC0"), wptLine("SECOND2")});
    m_answerer->chooseFiles({first, second});
    m_answerer->press(QMessageBox::Ok);
    m_answerer->press(QMessageBox::Ok);
    CIODataBase io(m_answerer->prompts());
    io.importFiles(m_settings);

    // The file dialog and one closing box per file, in the order in which the files were chosen.
    QCOMPARE(m_answerer->seen().size(), 3);
    QCOMPARE(m_answerer->seen()[0].className, QString("QFileDialog"));
    QCOMPARE(m_answerer->seen()[0].title, QString("Ouvrir un fichier d'import"));
    QVERIFY(m_answerer->seen()[1].text.startsWith(
        QString("La table WPTX est inconnue dans la base de données WPT.\nWPT;WPTX;+;1\n\n")));
    QCOMPARE(m_answerer->seen()[2].text, QString("Importation terminée\n %1").arg(second));
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey IN ('FIRST01','FIRST02')"), 2);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'FIRST04'"), 0);
    QCOMPARE(count(file("WPT"), "WPT WHERE ukey = 'SECOND2'"), 1);
    QCOMPARE(count(file("GEN"), "NAV WHERE ukey = 'XX1SEC0'"), 1);

    // A cancelled dialog imports nothing and shows nothing more.
    m_answerer->clearSeen();
    m_answerer->chooseFiles({});
    io.importFiles(m_settings);
    // The one entry is the file dialog itself.
    QCOMPARE(m_answerer->seen().size(), 1);
}

// Runs with a full widget application, which the message boxes and the file dialog need.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
