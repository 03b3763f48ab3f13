// Record formatters and exports of CIODataBase, on a demo installation made
// afresh for every test. Exported files are read back through the importer.

#include "ciodatabase.h"
#include "logcapture.h"
#include "modalanswerer.h"
#include "testinstall.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

// Picks the exporter that runExport() calls. Data rows carry it as a plain int and the tests cast
// it back with Export(kind), because a QtTest column needs a type known to Qt's meta-type system.
enum class Export
{
    NAV,
    WPT,
    M3D,
    OBJ
};

// The lines of a written file; every line must end with a single line feed.
QStringList fileLines(const QString &path)
{
    // Trouble comes back as a one-line list instead of a separate error, so a failed QCOMPARE on
    // the lines shows the reason in its output.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot open %1>").arg(path)};
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\r') || (!bytes.isEmpty() && !bytes.endsWith('\n')))
        return {QStringLiteral("<bad line ends>")};
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // The last line feed leaves an empty string after the split: "keep\n" gives "keep" and "", and
    // only "keep" is a line. An empty file gives one empty string and so ends as an empty list.
    lines.removeLast();
    return lines;
}

// The head of each line: database, table and operation, then the key column
// and value of a delete line, or the first value of a replace line.
QStringList heads(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines) {
        // The third field tells the two kinds of line apart. "M3D;MOD;-;name;house.smf;" keeps
        // fields 0 to 4 and so names the rows it removes. A "+" line keeps fields 0 to 3, which
        // stops at the first value, so tests can check order without spelling out long records.
        const bool isDelete = line.section(QLatin1Char(';'), 2, 2) == QLatin1String("-");
        result << line.section(QLatin1Char(';'), 0, isDelete ? 4 : 3);
    }
    return result;
}

} // namespace

// QtTest runs each private slot as a test, once per row of the matching _data slot if there is
// one. The _data slots run before init(), when m_install is still null, so they hold constants
// only and leave all database work to the test itself.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formatAllColumns_data();
    void formatAllColumns();
    void formatTable_data();
    void formatTable();

    void tableExport_data();
    void tableExport();
    void tableExportWithoutRows();
    void tableExportLeavesOutWhatNoLineCarries();
    void existingFileKept_data();
    void existingFileKept();
    void openFailure_data();
    void openFailure();
    void writeFailure();
    void notFound_data();
    void notFound();

    void modelExport();
    void modelWithoutDot();
    void sceneExport();
    void sceneFolderStaysInside();

private:
    // Returns the handle registered under the full connection name. The short codes used in the
    // tests must go through connection() first.
    QSqlDatabase db(const QString &connection) { return QSqlDatabase::database(connection); }
    QString connection(const QString &code);
    void exec(const QString &code, const QString &statement);
    bool runExport(Export kind, const QString &fileName);
    // Every row of a query, formatted, sorted.
    QStringList snapshot(const QString &code, const QString &statement,
                         QString (*format)(QSqlQuery &) = &CIODataBase::formatRow);
    // Imports a file with the importer, answering `answers` boxes with OK.
    bool import(const QString &fileName, int answers);

    // Replaced for every test and every data row, unlike the two members below, which live as long
    // as the test object. No database handle or path taken from it may be kept from one test to
    // the next.
    std::unique_ptr<TestInstall> m_install;
    // Must stay declared before m_io: members are initialised in declaration order, and m_io is
    // built from this object.
    BoxPrompts m_prompts;
    CIODataBase m_io{m_prompts};
};

void TestExport::init()
{
    // When this slot fails, QtTest skips the test function, so the tests can use m_install without
    // checking it again.
    m_install = std::make_unique<TestInstall>();
    QVERIFY2(m_install->isValid(), qPrintable(m_install->error()));
    QVERIFY(m_install->settings());
}

void TestExport::cleanup()
{
    // Takes the old installation down before the next init() builds one, so two of them do not
    // exist at the same time.
    m_install.reset();
}

QString TestExport::connection(const QString &code)
{
    CGlobalVar *s = m_install->settings();
    // The names come from the settings of the current installation, so the table is built on each
    // call and not cached. An unknown code gives an empty name.
    const QHash<QString, QString> names = {{"GEN", s->connGEN}, {"WPT", s->connWPT},
                                           {"M3D", s->connM3D}, {"OBJ", s->connOBJ},
                                           {"TXY", s->connTXY}, {"RTE", s->connRTE}};
    return names.value(code);
}

void TestExport::exec(const QString &code, const QString &statement)
{
    QSqlQuery q(db(connection(code)));
    // QVERIFY2 returns from this helper only. The failure is recorded, but the calling test goes
    // on with its next statement.
    QVERIFY2(q.exec(statement), qPrintable(statement + QLatin1Char(' ') + q.lastError().text()));
}

bool TestExport::runExport(Export kind, const QString &fileName)
{
    // The model and the scene exporter need a name to look up, so these cases pass entries that
    // exist in the demo data. The tests using this helper therefore get past the lookup and reach
    // the file handling.
    switch (kind) {
    case Export::NAV:
        return m_io.exportAllNAV(connection("GEN"), fileName);
    case Export::WPT:
        return m_io.exportAllWPT(connection("WPT"), fileName);
    case Export::M3D:
        return m_io.exportM3D(connection("M3D"), QStringLiteral("house.smf"), fileName);
    case Export::OBJ:
        return m_io.exportOBJ(connection("OBJ"), QDir(m_install->workDir()),
                              QStringLiteral("PARIS"), fileName);
    }
    // Reached only if the int from a data row matches none of the enumerators.
    return false;
}

QStringList TestExport::snapshot(const QString &code, const QString &statement,
                                 QString (*format)(QSqlQuery &))
{
    QStringList rows;
    QSqlQuery q(db(connection(code)));
    // A failed query returns its error text as the only row, so the comparison in the caller shows
    // what went wrong.
    if (!q.exec(statement))
        return {q.lastError().text()};
    while (q.next())
        rows << format(q);
    // Sorting makes two snapshots comparable even when an import has put the rows back in another
    // order. Duplicate rows are kept, so a lost or doubled row still shows.
    rows.sort();
    return rows;
}

bool TestExport::import(const QString &fileName, int answers)
{
    // The answers are queued before the import starts, because a modal box blocks the call until
    // it is closed. The count must be exact: one box too many shows up as unexpected, one too few
    // leaves an answer pending, and both make this function return false.
    ModalAnswerer answerer;
    for (int i = 0; i < answers; ++i)
        answerer.press(QMessageBox::Ok);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CIODataBase importer(answerer.prompts());
    const bool done = importer.importDB(file, m_install->settings());
    return done && answerer.unexpected() == 0 && answerer.pending() == 0;
}

void TestExport::formatAllColumns_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");

    QTest::newRow("scene row") << "SELECT * FROM FNM WHERE key = 'k'"
                               << "k;f;s;3;";
    // Every value is followed by ";", the last one too, so a leading NULL shows as a bare ";" at
    // the start of the line.
    QTest::newRow("null and numbers") << "SELECT NULL, 1.5, -2, 'x y'"
                                      << ";1.5;-2;x y;";
    // Blob bytes would break the line (0x3b is ";", 0x0a a line feed): they
    // are written as the hex text the importer reads.
    QTest::newRow("blob as hex") << "SELECT x'00ff3b0a', 'a'"
                                 << "00ff3b0a;a;";
}

// Sends one row through formatRow(), formatRecord() and formatModelRow() and expects the same text
// from all three, so that an export does not depend on which of them produced the line.
void TestExport::formatAllColumns()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);

    // Inserted for every data row, though only the "scene row" statement reads it. It has to come
    // before the query, which would otherwise find nothing.
    exec("OBJ", "INSERT INTO FNM (key, file, scene, scnno) VALUES ('k', 'f', 's', 3)");
    QSqlQuery q(db(connection("OBJ")));
    QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
    QVERIFY(q.first());
    QCOMPARE(CIODataBase::formatRow(q), expected);

    const QSqlRecord record = q.record();
    const int n = record.count();
    QCOMPARE(CIODataBase::formatRecord(record, n), expected);
    // The second argument is an upper limit on the fields. The scene row has 4 fields, so asking
    // for 7 must still give "k;f;s;3;", asking for 1 gives "k;", and asking for 0 gives an empty
    // text.
    QCOMPARE(CIODataBase::formatRecord(record, n + 3), expected); // no fields past the end
    QCOMPARE(CIODataBase::formatRecord(record, 1), expected.section(QLatin1Char(';'), 0, 0) + ";");
    QCOMPARE(CIODataBase::formatRecord(record, 0), QString());

    QSqlQueryModel model;
    model.setQuery(statement, db(connection("OBJ")));
    QCOMPARE(CIODataBase::formatModelRow(&model, 0), expected);
}

void TestExport::formatTable_data()
{
    // The "values" column is pasted as it is into an INSERT without column names, so each entry
    // must list all columns of its table in table order.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("expected");

    // A text holding "%2" stays as written; heights exact, in their shortest
    // form; a letter in the integer-written tsp gives 0.
    QTest::newRow("MOD") << "M3D"
                         << "MOD"
                         << "'a%2b', 7, 'A', 'tex%1.tga', 1234567.5, -0.25, 1, 3, 6, x'0102', "
                            "x'0304', x'05', x'ff'"
                         << "a%2b;7;0;tex%1.tga;1234567.5;-0.25;1;3;6;0102;0304;05;ff";
    // NULL numbers are written as 0, while NULL texts and blobs become empty fields. The line
    // keeps its 13 fields either way, so each value stays in its column. Unlike formatRow(), these
    // formatters put no ";" after the last field.
    QTest::newRow("MOD nulls") << "M3D"
                               << "MOD"
                               << "'n', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, "
                                  "NULL, NULL"
                               << "n;0;0;;0;0;0;0;0;;;;";
    QTest::newRow("TEXTURE") << "M3D"
                             << "TEXTURE"
                             << "'roof', 2, 1, x'ff0000ff00ff00ff'"
                             << "roof;2;1;ff0000ff00ff00ff";
    QTest::newRow("Light") << "TXY"
                           << "Light"
                           << "'LFPG', 1, 2, 3, 4, 5, 2, x'0a0b'"
                           << "LFPG;1;2;3;4;5;2;0a0b";
    QTest::newRow("Pave") << "TXY"
                          << "Pave"
                          << "'LFPG', 1, 2, 3, x'abcd'"
                          << "LFPG;1;2;3;abcd";
    // The blobs are one to four bytes long and each repeats its own number, so a swapped pair or a
    // blob read from the wrong column changes the expected text.
    QTest::newRow("Arcs") << "TXY"
                          << "Arcs"
                          << "'LFPX', 1, x'01', 2, x'0202', 3, x'030303', 4, x'04040404'"
                          << "LFPX;1;01;2;0202;3;030303;4;04040404";
}

void TestExport::formatTable()
{
    QFETCH(QString, code);
    QFETCH(QString, table);
    QFETCH(QString, values);
    QFETCH(QString, expected);

    // The demo tables may already hold rows. Emptying the table makes sure that first() below
    // lands on the row inserted here.
    exec(code, QStringLiteral("DELETE FROM %1").arg(table));
    // The two-argument arg() fills both markers in one pass, so the "%1" and "%2" inside the MOD
    // values reach the database unchanged.
    exec(code, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, values));
    QSqlQuery q(db(connection(code)));
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM %1").arg(table)));
    QVERIFY(q.first());

    const QHash<QString, QString (*)(QSqlQuery &)> formatters = {
        {"MOD", &CIODataBase::formatMOD},
        {"TEXTURE", &CIODataBase::formatTEXTURE},
        {"Light", &CIODataBase::formatLight},
        {"Pave", &CIODataBase::formatPave},
        {"Arcs", &CIODataBase::formatArcs}};
    // value() returns a null pointer for a table without an entry, so a new data row for another
    // table needs its formatter added to this hash as well.
    QCOMPARE(formatters.value(table)(q), expected);
}

void TestExport::tableExport_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("deleteLine");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("word");

    // The delete line names a key column but leaves its value empty. On import this stands for the
    // whole table, which is why tableExport() has one more box to answer than modelExport().
    QTest::newRow("NAV") << int(Export::NAV) << "GEN"
                         << "GEN;NAV;-;ukey;;"
                         << "GEN;NAV;+;"
                         << "NAVAID";
    QTest::newRow("WPT") << int(Export::WPT) << "WPT"
                         << "WPT;WPT;-;ukey;;"
                         << "WPT;WPT;+;"
                         << "WAYPOINT";
}

// Checks the export in two ways: its lines against the rows in the table, then a full round trip
// through the importer after the table has been changed.
void TestExport::tableExport()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(QString, deleteLine);
    QFETCH(QString, prefix);
    QFETCH(QString, word);
    const QString table = deleteLine.section(QLatin1Char(';'), 1, 1);

    // A name outside ASCII must read back as written.
    exec(code, QStringLiteral("UPDATE %1 SET name = 'ÉTAMPES Ü' WHERE rowid = "
                              "(SELECT MIN(rowid) FROM %1)")
                   .arg(table));
    const QString selectAll = QStringLiteral("SELECT * FROM %1").arg(table);
    const QStringList before = snapshot(code, selectAll);
    // More than one row is needed, because the test later deletes one and renames the rest. With a
    // single row the rename would have nothing to change.
    QVERIFY(before.size() > 1);

    const QString fileName = QDir(m_install->workDir()).filePath("export.CSV");
    {
        // The inner scope ends this answerer before import() creates its own, so the two do not
        // compete for the same boxes.
        ModalAnswerer answerer;
        answerer.press(QMessageBox::Ok);
        QVERIFY(runExport(Export(kind), fileName));
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Exportation"));
        QCOMPARE(answerer.seen().first().text, QStringLiteral("%1 %2 ont été exportés dans %3")
                                                   .arg(before.size())
                                                   .arg(word, fileName));
    }

    const QStringList lines = fileLines(fileName);
    // One delete line comes first, then one line per row.
    QCOMPARE(lines.size(), before.size() + 1);
    QCOMPARE(lines.first(), deleteLine);
    QStringList records;
    for (const QString &line : lines.mid(1)) {
        QVERIFY2(line.startsWith(prefix), qPrintable(line));
        // Without the prefix a line is what formatRow() gives for that row, so the sorted records
        // can be compared directly with the snapshot.
        records << line.mid(prefix.size());
    }
    records.sort();
    QCOMPARE(records, before);

    // Change the table, then import the export: it must come back as it was.
    exec(code,
         QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT MAX(rowid) FROM %1)").arg(table));
    exec(code, QStringLiteral("UPDATE %1 SET name = 'CHANGED'").arg(table));
    exec(code, QStringLiteral("INSERT INTO %1 (ukey, name) VALUES ('ZZZZZZ', 'EXTRA')").arg(table));
    QVERIFY(import(fileName, 2)); // the whole-table delete question, then the end box
    QCOMPARE(snapshot(code, selectAll), before);
}

void TestExport::tableExportLeavesOutWhatNoLineCarries()
{
    // A ";" or a line break in a value would split or end its line: the row is
    // left out, logged and counted, and the rest of the file reads back.
    exec("WPT", "UPDATE WPT SET name = 'A;B' WHERE rowid = (SELECT MIN(rowid) FROM WPT)");
    // The first and the last row are spoiled, one by a ";" and one by a line feed, so both reasons
    // are covered and good rows lie between them.
    exec("WPT", "UPDATE WPT SET name = 'C' || char(10) || 'D' "
                "WHERE rowid = (SELECT MAX(rowid) FROM WPT)");
    const QStringList before = snapshot("WPT", QStringLiteral("SELECT * FROM WPT"));
    const QString fileName = QDir(m_install->workDir()).filePath("export.CSV");
    LogCapture log;
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    QVERIFY(m_io.exportAllWPT(connection("WPT"), fileName));
    QCOMPARE(answerer.seen().size(), 1);
    // The box counts both rows but quotes one value, the one from the first spoiled row. The log
    // has an entry for each.
    QCOMPARE(answerer.seen().first().text,
             QStringLiteral("%1 WAYPOINT ont été exportés dans %2\n2 lignes n'ont pas été "
                            "écrites : la valeur « A;B » contient un « ; »")
                 .arg(before.size())
                 .arg(fileName));
    // Two rows fewer, plus the delete line.
    QCOMPARE(fileLines(fileName).size(), before.size() - 2 + 1);
    QCOMPARE(log.matching("CIODataBase::exportAllWPT").size(), 2);
}

void TestExport::tableExportWithoutRows()
{
    const QString fileName = QDir(m_install->workDir()).filePath("empty.CSV");
    // No answer is queued: an empty table and an unknown connection must both end with false,
    // without a box and without creating the file.
    ModalAnswerer answerer;
    exec("WPT", "DELETE FROM WPT");
    QVERIFY(!m_io.exportAllWPT(connection("WPT"), fileName));
    QVERIFY(!m_io.exportAllNAV(QStringLiteral("no-such-connection"), fileName));
    QVERIFY(!QFile::exists(fileName));
    QCOMPARE(answerer.seen().size(), 0);
}

void TestExport::existingFileKept_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("NAV") << int(Export::NAV);
    QTest::newRow("WPT") << int(Export::WPT);
    QTest::newRow("M3D") << int(Export::M3D);
    QTest::newRow("OBJ") << int(Export::OBJ);
}

void TestExport::existingFileKept()
{
    QFETCH(int, kind);
    const QString fileName = QDir(m_install->workDir()).filePath("kept.CSV");
    {
        // The inner scope closes the file, so its text is on disk before the exporter looks at the
        // path.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep\n");
    }
    ModalAnswerer answerer;
    answerer.press(QMessageBox::No);
    // Refusing the overwrite makes the export return false after this single question, and the old
    // content must still be there. An exporter that opened the file for writing before asking
    // would have emptied it.
    QVERIFY(!runExport(Export(kind), fileName));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Attention"));
    QCOMPARE(answerer.seen().first().text,
             QStringLiteral("Le fichier %1 existe déjà.\nVoulez vous l'écraser ?").arg(fileName));
    QCOMPARE(fileLines(fileName), QStringList{"keep"});
}

void TestExport::openFailure_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("tag");
    QTest::newRow("NAV") << int(Export::NAV) << "exportAllNAV";
    QTest::newRow("WPT") << int(Export::WPT) << "exportAllWPT";
    QTest::newRow("M3D") << int(Export::M3D) << "exportM3D";
    QTest::newRow("OBJ") << int(Export::OBJ) << "exportOBJ";
}

void TestExport::openFailure()
{
    QFETCH(int, kind);
    QFETCH(QString, tag);
    // The folder does not exist, so the file cannot be created. It also means there is no file to
    // overwrite, so the error is the only box.
    const QString fileName = QDir(m_install->workDir()).filePath("missing-dir/out.CSV");

    LogCapture log;
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    QVERIFY(!runExport(Export(kind), fileName));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Erreur CSV"));
    // The user reads the file; the function's name goes to the log only.
    QCOMPARE(answerer.seen().first().text,
             QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName));
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
    QCOMPARE(log.matching("CIODataBase::" + tag).size(), 1);
}

void TestExport::writeFailure()
{
    // Every write to this device fails with "no space left".
    const QString full = QStringLiteral("/dev/full");
    // The device is missing on some platforms, where the test is skipped rather than failed.
    if (!QFileInfo(full).isWritable())
        QSKIP("no /dev/full here");
    ModalAnswerer answerer;
    // Answers are used in the order they are queued: first the overwrite question, then the error
    // box. Opening this device works, so the test reaches failures that come after the open, which
    // openFailure() cannot.
    answerer.press(QMessageBox::Yes); // it exists: overwrite
    answerer.press(QMessageBox::Ok);
    QVERIFY(!m_io.exportAllWPT(connection("WPT"), full));
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Erreur CSV"));
    QVERIFY(answerer.seen().at(1).text.contains(full));
}

void TestExport::notFound_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("log");
    QTest::newRow("model") << true
                           << "Impossible de trouver l'objet nope.smf dans la base de donnée M3D.db"
                           << "CIODataBase::exportM3D Object nope.smf M3D.db not found";
    QTest::newRow("scene") << false
                           << "Impossible de trouver le projet NOPE dans la base de donnée OBJ.db"
                           << "CIODataBase::exportOBJ Project NOPE OBJ.db not found";
}

void TestExport::notFound()
{
    QFETCH(bool, model);
    QFETCH(QString, text);
    QFETCH(QString, log);
    const QString fileName = QDir(m_install->workDir()).filePath("none.CSV");

    // Named differently from the LogCapture in the other tests because QFETCH already declares a
    // variable called log here.
    LogCapture capture;
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    const bool done = model
                          ? m_io.exportM3D(connection("M3D"), QStringLiteral("nope.smf"), fileName)
                          : m_io.exportOBJ(connection("OBJ"), QDir(m_install->workDir()),
                                           QStringLiteral("NOPE"), fileName);
    QVERIFY(!done);
    // A name that is not found must not leave an empty file behind.
    QVERIFY(!QFile::exists(fileName));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Erreur SQL"));
    QCOMPARE(answerer.seen().first().text, text);
    QCOMPARE(capture.matching(log).size(), 1);
}

void TestExport::modelExport()
{
    const QString fileName = QDir(m_install->workDir()).filePath("house.CSV");
    const QString selectModels = QStringLiteral("SELECT * FROM MOD");
    const QString selectTextures = QStringLiteral("SELECT * FROM TEXTURE");
    // Taken before the export with the same formatters, which write blobs as hex, so the
    // comparison at the end covers every byte as readable text.
    const QStringList models = snapshot("M3D", selectModels, &CIODataBase::formatMOD);
    const QStringList textures = snapshot("M3D", selectTextures, &CIODataBase::formatTEXTURE);
    {
        ModalAnswerer answerer;
        answerer.press(QMessageBox::Ok);
        QVERIFY(m_io.exportM3D(connection("M3D"), QStringLiteral("house.smf"), fileName));
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().title, QString());
        QCOMPARE(answerer.seen().first().text,
                 QStringLiteral("L'objet 3D house.smf a été enregistré dans %1").arg(fileName));
    }

    // The model, its texture, then the companion model and its texture.
    const QStringList lines = fileLines(fileName);
    // Two "+" lines follow the first delete because two rows share the name house.smf. The delete
    // removes them all by name, so it has to come before both; between or after them it would take
    // away rows just written.
    QCOMPARE(heads(lines),
             (QStringList{"M3D;MOD;-;name;house.smf", "M3D;MOD;+;house.smf", "M3D;MOD;+;house.smf",
                          "M3D;TEXTURE;-;xname;house.tga", "M3D;TEXTURE;+;house.tga",
                          "M3D;MOD;-;name;houseN.smf", "M3D;MOD;+;houseN.smf",
                          "M3D;TEXTURE;-;xname;houseN.tga", "M3D;TEXTURE;+;houseN.tga"}));
    QVERIFY(lines.first().endsWith(";"));

    // Importing the file into emptied tables restores every byte of the blobs.
    exec("M3D", "DELETE FROM MOD");
    exec("M3D", "DELETE FROM TEXTURE");
    // Only the end box is expected, since every delete line in this file names a value. The tables
    // were emptied, so the comparisons below also show that the file carried all of their rows.
    QVERIFY(import(fileName, 1));
    QCOMPARE(snapshot("M3D", selectModels, &CIODataBase::formatMOD), models);
    QCOMPARE(snapshot("M3D", selectTextures, &CIODataBase::formatTEXTURE), textures);
}

void TestExport::modelWithoutDot()
{
    // Without a dot the companion name is the model's own: its block comes twice.
    exec("M3D", "INSERT INTO MOD (name, Type, tsp, ntex, lod) VALUES ('tower', 1, '0', '', 0)");
    const QString fileName = QDir(m_install->workDir()).filePath("tower.CSV");
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    QVERIFY(m_io.exportM3D(connection("M3D"), QStringLiteral("tower"), fileName));
    QCOMPARE(heads(fileLines(fileName)), (QStringList{"M3D;MOD;-;name;tower", "M3D;MOD;+;tower",
                                                      "M3D;MOD;-;name;tower", "M3D;MOD;+;tower"}));
}

void TestExport::sceneExport()
{
    // A second scene row with number 1; number 2 has no objects.
    exec("OBJ",
         "INSERT INTO FNM (key, file, scene, scnno) VALUES ('PARIS-1b', 'p.scf', 'PARIS', 1)");
    QSqlQuery q(db(connection("OBJ")));
    QVERIFY(q.exec("SELECT COUNT(*) FROM OBJ WHERE scn = 1") && q.first());
    const int objects = q.value(0).toInt();
    QVERIFY(objects > 0);
    QVERIFY(q.exec("SELECT COUNT(*) FROM OBJ WHERE scn = 2") && q.first());
    // Checks the demo data, not the exporter: if number 2 had objects, the expected counts below
    // would no longer hold.
    QCOMPARE(q.value(0).toInt(), 0);

    QDir work(m_install->workDir());
    const QString fileName = work.filePath("paris.CSV");
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    QVERIFY(m_io.exportOBJ(connection("OBJ"), work, QStringLiteral("PARIS"), fileName));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text,
             QStringLiteral("Le projet 3D PARIS a été enregistré dans %1").arg(fileName));
    // Besides the file, the export makes a folder with the scene's name in the directory it is
    // given.
    QVERIFY(QFileInfo(work.filePath("PARIS")).isDir());

    const QStringList lines = fileLines(fileName);
    const QStringList h = heads(lines);
    // All scene rows come first, then the object blocks.
    QCOMPARE(h.mid(0, 4), (QStringList{"OBJ;FNM;-;scene;PARIS", "OBJ;FNM;+;PARIS-1",
                                       "OBJ;FNM;+;PARIS-2", "OBJ;FNM;+;PARIS-1b"}));
    QCOMPARE(lines.at(1), QStringLiteral("OBJ;FNM;+;PARIS-1;paris1.scf;PARIS;1;"));
    QCOMPARE(h.count("OBJ;OBJ;-;scn;1"), 2);
    // heads() drops the end of the line, so the full text is counted too, to make sure that
    // nothing follows the scene number.
    QCOMPARE(lines.count("OBJ;OBJ;-;scn;1;"), 2);
    // A number without objects gets no delete line at all.
    QVERIFY(!lines.join('\n').contains(";scn;2;"));
    int objectLines = 0;
    for (const QString &line : lines)
        objectLines += line.startsWith(QLatin1String("OBJ;OBJ;+;")) ? 1 : 0;
    QCOMPARE(objectLines, 2 * objects);
    // Four lines for the scene rows, then two blocks of one delete line and the objects each. With
    // 5 objects that would be 4 + 2 * 6 = 16 lines.
    QCOMPARE(lines.size(), 4 + 2 * (1 + objects));
}

void TestExport::sceneFolderStaysInside()
{
    // A scene name that is a path does not make a folder outside the directory.
    exec("OBJ", "INSERT INTO FNM (key, file, scene, scnno) VALUES ('X', 'x.scf', '../outside', 5)");
    QDir work(m_install->workDir());
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    // The export itself still succeeds and writes the name unchanged into its lines; only the
    // folder is not made. Scene number 5 has no objects, so the file holds just the two FNM lines.
    QVERIFY(m_io.exportOBJ(connection("OBJ"), work, QStringLiteral("../outside"),
                           work.filePath("outside.CSV")));
    QVERIFY(!QFileInfo::exists(work.filePath("../outside")));
    QCOMPARE(fileLines(work.filePath("outside.CSV")),
             (QStringList{"OBJ;FNM;-;scene;../outside;", "OBJ;FNM;+;X;x.scf;../outside;5;"}));
}

// Supplies main() and the application object that message boxes need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
