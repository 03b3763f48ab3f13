// The export list of the "Modifications" tab, driven through the real window
// on a demo installation: lines from the field table and the result table,
// delete lines, editing the list, saving and loading export files, executing
// the list, and extracting an airport.

#include "ceditglobalvar.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringListModel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QString notDefined = QStringLiteral("Aucun enregistrement");

// The shared window fixture, shown at once. The settings singleton and the
// connections are process-wide: one fixture at a time.
class Workbench : public WindowFixture
{
public:
    Workbench()
    {
        if (!WindowFixture::valid())
            return;
        // These tests look at the execution itself, without its preview.
        CEditGlobalVar::setPreviewEnabled(false);
        start();
        window->show();
    }

    bool valid() const { return WindowFixture::valid() && window; }

    // Clicks, then waits for an execution the click started.
    void click(const char *button) const
    {
        find<QPushButton>(button)->click();
        QVERIFY(waitForApply());
    }

    QStringList lines() const { return window->exportModel->stringList(); }
    void setLines(const QStringList &lines) const { window->exportModel->setStringList(lines); }

    // Chooses a table and types a search text, as the user does.
    void search(int table, const QString &text) const
    {
        find<QComboBox>("cbTable")->setCurrentIndex(table);
        find<QLineEdit>("edSearch")->setText(text);
    }

    // Selects rows of the result table (whole rows).
    void selectResultRows(const QList<int> &rows) const
    {
        QTableView *view = find<QTableView>("tableList");
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(window->resultModel->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // One value of the GEN or WPT database.
    QVariant value(const QString &db, const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(db == "WPT" ? connWPT() : connGEN()));
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }
    int count(const QString &db, const QString &sql) const { return value(db, sql).toInt(); }
    bool exec(const QString &db, const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(db == "WPT" ? connWPT() : connGEN()));
        return q.exec(sql);
    }

    QString connGEN() const { return CEditGlobalVar::getInstance()->connGEN; }
    QString connWPT() const { return CEditGlobalVar::getInstance()->connWPT; }
};

// Row of the result whose column `col` holds `value`, or -1.
int resultRow(QSqlQueryModel *model, int col, const QString &value)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->record(row).value(col).toString() == value)
            return row;
    }
    return -1;
}

// A waypoint replace line with 16 values.
QString waypointLine(const QString &ident, const QString &name)
{
    return QStringLiteral("WPT;WPT;+;1;%1;%1FR;%2;FR;;78;10;6;174385;8000;;0;0;0;")
        .arg(ident, name);
}

} // namespace

class TestWorkbench : public QObject
{
    Q_OBJECT

private slots:
    void linesFromFieldTableAndResult();
    void deleteLineForFirstSelectedRow();
    void removeSelectedLines();
    void doubleClickLine_data();
    void doubleClickLine();
    void doubleClickExchangeLine_data();
    void doubleClickExchangeLine();
    void doubleClickRefusedLine_data();
    void doubleClickRefusedLine();
    void saveAndLoad();
    void loadAnswers();
    void executeCancelled();
    void executeMixedList();
    void executeReportsAMissingTableOnceAtTheEnd();
    void executeWholeTableDelete();
    void extractAirport();
    void extractWithTwoSelectedAirports();
    void closeAsksToSaveChangedList();
    void oneClickActsOnce_data();
    void oneClickActsOnce();
};

void TestWorkbench::linesFromFieldTableAndResult()
{
    Workbench w;
    QVERIFY2(w.valid(), qPrintable(w.install().error()));
    ModalAnswerer answerer;

    // The list view keeps every line the same height, so long lists scroll
    // without measuring each line.
    QVERIFY(w.find<QListView>("CSVText")->uniformItemSizes());

    // An empty form adds nothing.
    w.click("btnCSVAdd");
    QCOMPARE(w.lines(), QStringList());

    w.search(0, QStringLiteral("LFPG"));
    const int row = resultRow(w.window->resultModel, 1, QStringLiteral("LFPG"));
    QVERIFY(row >= 0);
    w.window->on_tableList_doubleClicked(w.window->resultModel->index(row, 0));
    QCOMPARE(w.find<QLabel>("lblBaseName")->text(), QStringLiteral("APT"));

    w.click("btnCSVAdd");
    w.selectResultRows({row});
    w.click("btnCSVAddSelected");

    const QStringList lines = w.lines();
    QCOMPARE(lines.size(), 2);
    // From the field table: prefix and 50 values, no final separator.
    QVERIFY(lines[0].startsWith(QStringLiteral("GEN;APT;+;")));
    QCOMPARE(lines[0].split(';').size(), 3 + 50);
    QVERIFY(!lines[0].endsWith(';'));
    // From the result row: the same values, each followed by ";".
    QCOMPARE(lines[1], lines[0] + QLatin1Char(';'));

    // An edited value goes into the line as the user left it.
    auto *fields = w.find<QTableWidget>("tableEdit");
    fields->item(4, 3)->setText(QStringLiteral("Roissy é"));
    w.click("btnCSVAdd");
    QCOMPARE(w.lines().last().split(';').value(3 + 4), QStringLiteral("Roissy é"));

    // "Nettoyer" asks before emptying the list: No keeps both areas.
    answerer.press(QMessageBox::No);
    w.click("btnCleanBoth");
    QCOMPARE(w.lines().size(), 3);
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Nettoyer"));
    QVERIFY(fields->item(0, 3) != nullptr);

    // Yes empties both areas; adding the empty form then adds nothing.
    answerer.clearSeen();
    answerer.press(QMessageBox::Yes);
    w.click("btnCleanBoth");
    QCOMPARE(w.lines(), QStringList());
    QCOMPARE(w.find<QLabel>("lblBaseName")->text(), notDefined);
    QVERIFY(fields->item(0, 3) == nullptr);
    QVERIFY(fields->horizontalHeaderItem(0) == nullptr);
    w.click("btnCSVAdd");
    QCOMPARE(w.lines(), QStringList());
    QCOMPARE(answerer.seen().size(), 1);

    // An empty list is cleaned without a question.
    answerer.clearSeen();
    w.click("btnCleanBoth");
    QCOMPARE(answerer.seen().size(), 0);
}

void TestWorkbench::deleteLineForFirstSelectedRow()
{
    Workbench w;
    QVERIFY(w.valid());

    // COM records of an airport, found through the airport's code.
    w.search(1, QStringLiteral("LFPG"));
    QVERIFY(w.window->resultModel->rowCount() >= 3);

    // Nothing selected: no line.
    w.click("btnCSVDelSelected");
    QCOMPARE(w.lines(), QStringList());

    w.selectResultRows({0, 1, 2});
    w.click("btnCSVDelSelected");
    QCOMPARE(w.lines(), QStringList{"GEN;COM;-;capt;LFPG"});

    // A waypoint's key is its ukey.
    w.search(5, QStringLiteral("OKIPA"));
    QVERIFY(w.window->resultModel->rowCount() >= 1);
    w.selectResultRows({0});
    w.window->CSVDelAll();
    QCOMPARE(w.lines().last(), QStringLiteral("WPT;WPT;-;ukey;OKIPAFR"));
}

void TestWorkbench::removeSelectedLines()
{
    Workbench w;
    QVERIFY(w.valid());
    w.setLines({"l1", "l2", "l3", "l4", "l5"});
    auto *view = w.find<QListView>("CSVText");
    view->selectionModel()->select(w.window->exportModel->index(1), QItemSelectionModel::Select);
    view->selectionModel()->select(w.window->exportModel->index(3), QItemSelectionModel::Select);
    w.click("btnClearLines");
    QCOMPARE(w.lines(), (QStringList{"l1", "l3", "l5"}));

    // Nothing selected: nothing removed.
    w.click("btnClearLines");
    QCOMPARE(w.lines().size(), 3);

    // "Efface tout" asks first: No keeps the lines, Yes removes them all.
    ModalAnswerer answerer;
    answerer.press(QMessageBox::No);
    w.click("btnClearAll");
    QCOMPARE(w.lines().size(), 3);
    QVERIFY(answerer.seen().value(0).text.contains(QStringLiteral("3 ligne")));
    answerer.press(QMessageBox::Yes);
    w.click("btnClearAll");
    QCOMPARE(w.lines(), QStringList());
    QCOMPARE(answerer.unexpected(), 0);
}

void TestWorkbench::doubleClickLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("values");

    // A line of the ILS converter: the table code, then the table's values.
    QTest::newRow("ILS converter") << "ILS;0;LFPGI9;\"LFPG\";27R;GLE" << 3 << "ILS" << 14
                                   << QStringList{"0", "LFPGI9", "LFPG", "27R", "GLE"};
    // More values than the form has rows: the extra ones have nowhere to go.
    QTest::newRow("too many fields")
        << "COM;0;K;LFPG;N;1;2;3;4;5;6;7;8;9;10;11;12" << 1 << "COM" << 12
        << QStringList{"0", "K", "LFPG", "N", "1", "2", "3", "4", "5", "6", "7", "8"};
}

void TestWorkbench::doubleClickLine()
{
    QFETCH(QString, line);
    QFETCH(int, table);
    QFETCH(QString, label);
    QFETCH(int, rows);
    QFETCH(QStringList, values);

    Workbench w;
    QVERIFY(w.valid());
    w.window->on_btnNewRec_clicked(); // an airport form of 50 rows
    w.setLines({line});
    w.window->on_CSVText_doubleClicked(w.window->exportModel->index(0));

    QCOMPARE(w.window->tableIndex, table);
    QCOMPARE(w.find<QComboBox>("cbTable")->currentIndex(), table);
    QCOMPARE(w.find<QLabel>("lblBaseName")->text(), label);
    auto *fields = w.find<QTableWidget>("tableEdit");
    QCOMPARE(fields->rowCount(), rows);
    for (int i = 0; i < values.size(); ++i) {
        QVERIFY(fields->item(i, 3));
        QCOMPARE(fields->item(i, 3)->text(), values[i]);
        QVERIFY(fields->item(i, 3)->flags() & Qt::ItemIsEditable);
    }
}

void TestWorkbench::doubleClickExchangeLine_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("key");
    QTest::newRow("COM") << 1 << "LFPG";
    QTest::newRow("RWY") << 2 << "LFPG";
    QTest::newRow("WPT") << 5 << "OKIPA";
}

void TestWorkbench::doubleClickExchangeLine()
{
    QFETCH(int, table);
    QFETCH(QString, key);
    Workbench w;
    QVERIFY(w.valid());

    // A record's exchange line, as "CSV Ajout" beside the results writes it.
    w.search(table, key);
    QVERIFY(w.window->resultModel->rowCount() > 0);
    w.selectResultRows({0});
    w.click("btnCSVAddSelected");
    const QString line = w.lines().value(0);
    const QStringList values = line.split(';').mid(3, w.window->resultModel->columnCount());

    // Shown with another table chosen and another record in the form.
    w.search(0, QStringLiteral("LFPG"));
    w.window->on_btnNewRec_clicked();
    w.window->on_CSVText_doubleClicked(w.window->exportModel->index(0));

    QCOMPARE(w.window->tableIndex, table);
    QCOMPARE(w.find<QComboBox>("cbTable")->currentIndex(), table);
    auto *fields = w.find<QTableWidget>("tableEdit");
    QCOMPARE(fields->rowCount(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(fields->item(i, 3)->text(), values[i]);
    QCOMPARE(bool(fields->item(0, 3)->flags() & Qt::ItemIsEditable), false);

    // Added back from the form, it is the same record.
    w.click("btnCSVAdd");
    QCOMPARE(w.lines().value(1) + QLatin1Char(';'), line);
}

void TestWorkbench::doubleClickRefusedLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("delete line") << "GEN;COM;-;capt;LFPG"
                                 << "Une ligne de suppression";
    QTest::newRow("fields missing") << "WPT;WPT;+;1;OKIPA"
                                    << "Un enregistrement de la table WPT";
    QTest::newRow("no table") << "FOO;1;2"
                              << "La ligne ne commence ni";
}

void TestWorkbench::doubleClickRefusedLine()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;
    w.search(0, QStringLiteral("LFPG"));
    w.window->on_tableList_doubleClicked(w.window->resultModel->index(0, 0));
    auto *fields = w.find<QTableWidget>("tableEdit");
    const QString shown = fields->item(1, 3)->text();

    w.setLines({line});
    answerer.press(QMessageBox::Ok);
    w.window->on_CSVText_doubleClicked(w.window->exportModel->index(0));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.seen()[0].text.contains(reason), qPrintable(answerer.seen()[0].text));

    // Nothing was built from it: the record, its table and the selector stay.
    QCOMPARE(w.window->tableIndex, 0);
    QCOMPARE(w.find<QComboBox>("cbTable")->currentIndex(), 0);
    QCOMPARE(w.find<QLabel>("lblBaseName")->text(), QStringLiteral("APT"));
    QCOMPARE(fields->rowCount(), 50);
    QCOMPARE(fields->item(1, 3)->text(), shown);
}

void TestWorkbench::saveAndLoad()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;

    const QStringList lines{QStringLiteral("GEN;APT;+;1;LFPG;Aéroport;"), QString(),
                            QStringLiteral("WPT;WPT;-;ukey;ØRESUNDDK")};
    w.setLines(lines);
    const QString file = QDir(w.install().workDir()).filePath(QStringLiteral("mine.CSV"));

    QString proposed;
    answerer.answer([&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        proposed = dialog->selectedFiles().value(0);
        dialog->selectFile(file);
        static_cast<QDialog *>(dialog)->accept();
    });
    w.click("btnCSVSave");
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Enregistrer les données CSV sous"));
    QCOMPARE(proposed,
             QDir(w.install().workDir())
                 .filePath(
                     QStringLiteral("Export_%1.CSV").arg(QDate::currentDate().toString("yyMMdd"))));

    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), lines.join('\n').toUtf8());
    saved.close();

    // Cancelled dialog: nothing written, nothing said.
    answerer.clearSeen();
    answerer.chooseFiles({});
    w.click("btnCSVSave");
    QCOMPARE(answerer.seen().size(), 1);

    // Loading into an empty list asks nothing and reads back the same lines.
    w.setLines({});
    answerer.clearSeen();
    answerer.chooseFiles({file});
    w.click("btnCSVLoad");
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Charger un fichier de données CSV"));
    QCOMPARE(w.lines(), lines);
}

void TestWorkbench::loadAnswers()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;

    const QString file = QDir(w.install().workDir()).filePath(QStringLiteral("in.CSV"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("  GEN;NAV;-;ukey;X \r\n\r\n\tWPT;WPT;-;ukey;Y\r\n");
    }
    const QStringList fromFile{"GEN;NAV;-;ukey;X", "", "WPT;WPT;-;ukey;Y"};

    // No: the file's lines follow the existing ones.
    w.setLines({"old"});
    answerer.press(QMessageBox::No);
    answerer.chooseFiles({file});
    w.click("btnCSVLoad");
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Import de données CSV"));
    // The question says it is the export list that would be emptied.
    QVERIFY(answerer.seen().value(0).text.startsWith(
        QStringLiteral("La liste d'export contient déjà 1 ligne(s).\nVoulez-vous remplacer la "
                       "liste")));
    QCOMPARE(w.lines(), QStringList{"old"} + fromFile);
    QVERIFY(w.window->exportListChanged());

    // OK: the list is replaced, and is then what the file holds.
    answerer.press(QMessageBox::Ok);
    answerer.chooseFiles({file});
    w.click("btnCSVLoad");
    QCOMPARE(w.lines(), fromFile);
    QVERIFY(!w.window->exportListChanged());

    // OK, then the dialog is cancelled: the list is kept.
    answerer.press(QMessageBox::Ok);
    answerer.chooseFiles({});
    w.click("btnCSVLoad");
    QCOMPARE(w.lines(), fromFile);

    // Cancel: no file is asked for.
    answerer.clearSeen();
    answerer.press(QMessageBox::Cancel);
    w.click("btnCSVLoad");
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(w.lines(), fromFile);
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(answerer.unexpected(), 0);
}

void TestWorkbench::executeCancelled()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;
    w.setLines({"WPT;WPT;-;ukey;OKIPAFR"});
    answerer.press(QMessageBox::Cancel);
    w.click("btnCSVExecute");
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Tarsel Editor"));
    QVERIFY(answerer.seen()[0].text.startsWith(
        QStringLiteral("Attention vous allez modifier les bases de données.")));
    QCOMPARE(w.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey = 'OKIPAFR'"), 1);
    QCOMPARE(w.lines().size(), 1);
}

void TestWorkbench::executeMixedList()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;

    const int navaids = w.count("GEN", "SELECT COUNT(*) FROM NAV");
    const int airports = w.count("GEN", "SELECT COUNT(*) FROM APT");
    QVERIFY(navaids > 0 && airports > 0);

    const QStringList lines{
        // good lines
        waypointLine("NEWPT", "Nouveau é"), "WPT;WPT;-;ukey;OKIPAFR",
        waypointLine("OKIPA", "Remplacé"), // deleted, then replaced: present
        "GEN;APT;-;ukey;LFPO",
        // lines that cannot be executed
        "GEN;NAV;-;ukey",                      // too few fields
        "WPT;WPT;+;1;SHORT",                   // too few values
        "",                                    // empty
        "RTE;BDRY;-;bkey;LFFF",                // not a database of the list
        "gen;NAV;-;ukey;FR1CGN0",              // codes are case-sensitive
        "GEN;NAV\" WHERE 1=1 --;-;ukey;x",     // not a table
        "GEN;NAV;-;ukey\" OR 1=1 OR \"ukey;x", // not a column
        "GEN;APT;-;ukey' OR '1'='1;LFPG",      // not a column
        "APT;0;LFPG;PARIS",                    // a converter line, no database
        // a value is only ever a value
        "GEN;NAV;-;ukey;x' OR '1'='1",
        "GEN;NAV;*;anything", // no such operation: reported, nothing done
    };
    w.setLines(lines);
    answerer.press(QMessageBox::Ok); // the warning
    answerer.press(QMessageBox::Ok); // the report of the lines not executed
    w.click("btnCSVExecute");

    QCOMPARE(w.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey = 'NEWPTFR'"), 1);
    QCOMPARE(w.value("WPT", "SELECT name FROM WPT WHERE ukey = 'NEWPTFR'").toString(),
             QStringLiteral("Nouveau é"));
    QCOMPARE(w.value("WPT", "SELECT name FROM WPT WHERE ukey = 'OKIPAFR'").toString(),
             QStringLiteral("Remplacé"));
    QCOMPARE(w.count("GEN", "SELECT COUNT(*) FROM APT"), airports - 1);
    QCOMPARE(w.count("GEN", "SELECT COUNT(*) FROM APT WHERE ukey = 'LFPG'"), 1);
    QCOMPARE(w.count("GEN", "SELECT COUNT(*) FROM NAV"), navaids);

    QCOMPARE(answerer.seen().size(), 2);
    const SeenModal report = answerer.seen()[1];
    QCOMPARE(report.title, QStringLiteral("Tarsel Editor"));
    // Each line not executed is named once, by its place in the list.
    for (int number : {5, 6, 7, 8, 9, 10, 11, 12, 13, 15})
        QCOMPARE(report.text.count(QStringLiteral("Ligne %1 ").arg(number)), 1);
    for (int number : {1, 2, 3, 4, 14})
        QVERIFY2(!report.text.contains(QStringLiteral("Ligne %1 ").arg(number)),
                 qPrintable(report.text));
    // The list is left as it was.
    QCOMPARE(w.lines(), lines);
}

void TestWorkbench::executeReportsAMissingTableOnceAtTheEnd()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;

    // A table the database does not hold: its line is refused, the others
    // apply, and the report at the end is the only box.
    QVERIFY(w.exec("GEN", "DROP TABLE ILS"));
    w.setLines({"GEN;NAV;+;1;FIRST;FST;First;113.5;0;0;FR;;1;0;0;174385;8000;0;0;",
                "GEN;ILS;+;1;K;LFPG;27R;GLE;ILS;1;0;0;0;110.1;3;0;18;", waypointLine("LAST", "b")});
    answerer.press(QMessageBox::Ok);
    answerer.press(QMessageBox::Ok); // the report
    auto *country = w.find<QComboBox>("cbCtry");
    QCOMPARE(country->currentText(), QString()); // none chosen yet
    w.click("btnCSVExecute");
    // The country list read again after the run keeps the (empty) choice.
    QVERIFY(country->count() > 0);
    QCOMPARE(country->currentText(), QString());

    QCOMPARE(w.count("GEN", "SELECT COUNT(*) FROM NAV WHERE ukey = 'FIRST'"), 1);
    QCOMPARE(w.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey = 'LASTFR'"), 1);
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.unexpected(), 0);
    QVERIFY2(answerer.seen()[1].text.contains(QStringLiteral("Ligne 2 ")),
             qPrintable(answerer.seen()[1].text));
    QVERIFY(answerer.seen()[1].details.contains(QStringLiteral("la table ILS n'existe pas")));
}

void TestWorkbench::executeWholeTableDelete()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;
    const int navaids = w.count("GEN", "SELECT COUNT(*) FROM NAV");
    const int waypoints = w.count("WPT", "SELECT COUNT(*) FROM WPT");

    // As a table export begins: the table is emptied once the user agrees.
    // The WPT lines run twice; the question is asked once per table.
    w.setLines({"GEN;NAV;-;ukey;;", "WPT;WPT;-;ukey;;", waypointLine("ONLY", "x")});
    answerer.press(QMessageBox::Ok);     // the warning
    answerer.press(QMessageBox::Cancel); // NAV: keep it
    answerer.press(QMessageBox::Ok);     // WPT: empty it
    answerer.press(QMessageBox::Ok);     // the report (NAV refused)
    w.click("btnCSVExecute");

    QCOMPARE(answerer.seen().size(), 4);
    QCOMPARE(answerer.seen()[1].title, QStringLiteral("Attention"));
    QVERIFY(answerer.seen()[1].text.contains(QStringLiteral("table NAV")));
    QVERIFY(answerer.seen()[2].text.contains(QStringLiteral("table WPT")));
    QVERIFY(answerer.seen()[3].text.contains(QStringLiteral("Ligne 1 ")));
    QCOMPARE(w.count("GEN", "SELECT COUNT(*) FROM NAV"), navaids);
    QVERIFY(waypoints > 1);
    QCOMPARE(w.count("WPT", "SELECT COUNT(*) FROM WPT"), 1);
    QCOMPARE(w.count("WPT", "SELECT COUNT(*) FROM WPT WHERE ukey = 'ONLYFR'"), 1);
}

void TestWorkbench::extractAirport()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;

    const int com = w.count("GEN", "SELECT COUNT(*) FROM COM WHERE capt = 'LFPG'");
    const int rwy = w.count("GEN", "SELECT COUNT(*) FROM RWY WHERE rapt = 'LFPG'");
    const int ils = w.count("GEN", "SELECT COUNT(*) FROM ILS WHERE iapt = 'LFPG'");
    QVERIFY(com > 0 && rwy > 0 && ils > 0);

    // The list changes only once the user has said where the lines go:
    // cancelled, it is left as it was; appended, it comes first.
    w.search(0, QStringLiteral("LFPG"));
    w.setLines({"kept"});
    answerer.press(QMessageBox::No);
    answerer.answer([&](QWidget *box) {
        QCOMPARE(w.lines(), QStringList{"kept"}); // untouched behind the question
        static_cast<QMessageBox *>(box)->button(QMessageBox::Cancel)->click();
    });
    w.click("btnExtractAirportToCSV");
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Suppression des données"));
    QVERIFY(answerer.seen().value(0).text.startsWith(
        QStringLiteral("Voulez-vous supprimer les données existantes (conseillé) ?\n")));
    QCOMPARE(answerer.seen().value(1).title, QStringLiteral("Extraire l'aéroport"));
    QCOMPARE(w.lines(), QStringList{"kept"});

    w.search(0, QStringLiteral("LFPG"));
    answerer.press(QMessageBox::No);
    answerer.press(QMessageBox::No);
    w.click("btnExtractAirportToCSV");
    QCOMPARE(w.lines().size(), 1 + 1 + com + rwy + ils);
    QCOMPARE(w.lines().first(), QStringLiteral("kept"));

    // Without the deletes, replacing: one replace line per record.
    w.search(0, QStringLiteral("LFPG"));
    answerer.press(QMessageBox::No);
    answerer.press(QMessageBox::Ok);
    w.click("btnExtractAirportToCSV");
    QCOMPARE(w.lines().size(), 1 + com + rwy + ils);
    for (const QString &line : w.lines())
        QVERIFY2(line.contains(";+;") && line.endsWith(';'), qPrintable(line));

    // With the deletes: each table's block starts with its delete line.
    w.search(0, QStringLiteral("LFPG"));
    w.setLines({});
    answerer.press(QMessageBox::Yes);
    w.click("btnExtractAirportToCSV");
    const QStringList lines = w.lines();
    QCOMPARE(lines.size(), 4 + 1 + com + rwy + ils);
    QCOMPARE(lines[0], QStringLiteral("GEN;APT;-;ukey;LFPG"));
    QVERIFY(lines[1].startsWith("GEN;APT;+;"));
    QCOMPARE(lines[2], QStringLiteral("GEN;COM;-;capt;LFPG"));
    QCOMPARE(lines[3 + com], QStringLiteral("GEN;RWY;-;rapt;LFPG"));
    QCOMPARE(lines[4 + com + rwy], QStringLiteral("GEN;ILS;-;iapt;LFPG"));
    QCOMPARE(lines.filter("GEN;ILS;+;").size(), ils);
    QCOMPARE(w.find<QComboBox>("cbTable")->currentIndex(), 3);
    QCOMPARE(w.window->tableIndex, 3);

    // Executing the extract brings the airport back as it was.
    const QString name = w.value("GEN", "SELECT name FROM APT WHERE ukey = 'LFPG'").toString();
    QVERIFY(w.exec("GEN", "UPDATE APT SET name = 'changed' WHERE ukey = 'LFPG'"));
    QVERIFY(w.exec("GEN", "DELETE FROM RWY WHERE rapt = 'LFPG'"));
    QVERIFY(w.exec("GEN", "INSERT INTO COM (ckey, capt) VALUES ('EXTRA', 'LFPG')"));
    answerer.clearSeen();
    answerer.press(QMessageBox::Ok);
    answerer.press(QMessageBox::Ok); // the summary
    w.click("btnCSVExecute");
    QCOMPARE(answerer.seen().size(), 2); // the warning, then the summary: every line applied
    QVERIFY(answerer.seen()[1].text.startsWith(QStringLiteral("Exécution de la liste terminée")));
    QCOMPARE(w.value("GEN", "SELECT name FROM APT WHERE ukey = 'LFPG'").toString(), name);
    QCOMPARE(w.count("GEN", "SELECT COUNT(*) FROM RWY WHERE rapt = 'LFPG'"), rwy);
    QCOMPARE(w.count("GEN", "SELECT COUNT(*) FROM COM WHERE capt = 'LFPG'"), com);
}

void TestWorkbench::extractWithTwoSelectedAirports()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;
    w.search(0, QStringLiteral("LF"));
    QVERIFY(w.window->resultModel->rowCount() >= 2);
    w.selectResultRows({0, 1});
    w.setLines({"kept"});
    answerer.press(QMessageBox::Ok);
    w.click("btnExtractAirportToCSV");
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Tarsel Editor"));
    QVERIFY(answerer.seen()[0].text.startsWith(
        QStringLiteral("Il ne peut y avoir plus d'un aéroport sélectionné.")));
    QCOMPARE(w.lines(), QStringList{"kept"});
    QCOMPARE(w.find<QComboBox>("cbTable")->currentIndex(), 0);
}

void TestWorkbench::closeAsksToSaveChangedList()
{
    Workbench w;
    QVERIFY(w.valid());
    ModalAnswerer answerer;

    // Unchanged (empty) list: the window closes without a question.
    QVERIFY(w.window->close());
    QCOMPARE(answerer.seen().size(), 0);
    w.window->show();

    w.setLines({waypointLine("AAAAA", "A")});
    answerer.press(QMessageBox::Cancel);
    QVERIFY(!w.window->close());
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Tarsel Editor"));

    // Save, then the file dialog is cancelled: the window stays open.
    answerer.press(QMessageBox::Save);
    answerer.chooseFiles({});
    QVERIFY(!w.window->close());

    // Save into a file: the list is saved and the window closes.
    const QString file = QDir(w.install().workDir()).filePath(QStringLiteral("closing.CSV"));
    answerer.press(QMessageBox::Save);
    answerer.chooseFiles({file});
    QVERIFY(w.window->close());
    QVERIFY(QFile::exists(file));

    // Once saved, closing again asks nothing; a change asks again, and
    // Discard closes without saving.
    w.window->show();
    answerer.clearSeen();
    QVERIFY(w.window->close());
    QCOMPARE(answerer.seen().size(), 0);
    w.window->show();
    w.setLines({});
    answerer.press(QMessageBox::Discard);
    QVERIFY(w.window->close());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.unexpected(), 0);
}

void TestWorkbench::oneClickActsOnce_data()
{
    // A button's or a menu action's object name, and whether the list holds
    // a line when it is clicked.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("withLines");
    QTest::newRow("CSV Enregistre") << "btnCSVSave" << true;
    QTest::newRow("File, save the list") << "actionSaveList" << true;
    QTest::newRow("CSV Charge") << "btnCSVLoad" << false;
    QTest::newRow("File, load a list") << "actionLoadList" << false;
    QTest::newRow("CSV Exécute") << "btnCSVExecute" << true;
    QTest::newRow("Efface tout") << "btnClearAll" << true;
    QTest::newRow("CVS Wend2") << "btnCSVWend" << false;
    QTest::newRow("Mise à jour") << "btnUpdate" << false;
    QTest::newRow("File, update") << "actionUpdate" << false;
}

// Each button and menu entry runs its operation once: a second connection
// to the same signal would open a second box or dialog.
void TestWorkbench::oneClickActsOnce()
{
    QFETCH(QString, trigger);
    QFETCH(bool, withLines);
    Workbench w;
    QVERIFY2(w.valid(), qPrintable(w.install().error()));
    ModalAnswerer answerer;
    const QStringList lines =
        withLines ? QStringList{waypointLine(QStringLiteral("ONCE1"), QStringLiteral("ONE"))}
                  : QStringList();
    w.setLines(lines);

    answerer.reject(); // the box or dialog the click opens
    if (auto *button = w.window->findChild<QPushButton *>(trigger)) {
        button->click();
    } else {
        auto *action = w.window->findChild<QAction *>(trigger);
        QVERIFY(action != nullptr);
        action->trigger();
    }
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(w.lines(), lines);
}

QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
