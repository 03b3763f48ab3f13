// Randomised bad exchange files: short lines, NUL bytes, invalid UTF-8, huge
// lines, odd hex, quotes, SQL in values, table names and key column names,
// OSM lists naming files anywhere. The importer must not crash, every
// database must stay sound with its schema intact, no file may appear, and
// no table may change unless a line of the file names it.
//
// Set TARSEL_FUZZ_SEED to replay a run.

#include "ciodatabase.h"
#include "exchangeline.h"
#include "tarselschema.h"
#include "testinstall.h"

#include <QtTest>

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace {

// Answers every message box at once: OK mostly, Cancel now and then.
class AnswerEverything : public QObject
{
public:
    // The generator is held by reference and shared with the line maker, so answers and file
    // contents draw from one sequence and a change in either shifts the other. The timer also
    // fires inside the nested event loop of a modal box, which is how a click gets through while
    // the import is blocked.
    explicit AnswerEverything(QRandomGenerator &random) : m_random(random)
    {
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    int answered = 0;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // A box without the asked button gives null here, so the choice below has to test both
        // pointers.
        QAbstractButton *cancel = box->button(QMessageBox::Cancel);
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        ++answered;
        // The random draw happens only when there is a Cancel button, which is then clicked one
        // time in four. A box with neither button is rejected, so that no box can hold up the run.
        if (cancel && m_random.bounded(4) == 0)
            cancel->click();
        else if (ok)
            ok->click();
        else
            box->reject();
    }
    QRandomGenerator &m_random;
    QTimer m_timer;
};

// Contents of every table of every database file below `dir`, hashed per
// "file|table", plus each file's schema under "file|schema".
QMap<QString, QByteArray> snapshot(const QString &dir, QString *integrity)
{
    // The caller compares two of these maps key by key. Problems found by SQLite are appended to
    // `integrity`, so one call can report several files.
    QMap<QString, QByteArray> result;
    QDirIterator it(dir, {"*.db"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // One connection name serves every file in turn. The inner block destroys the database
        // handle and its queries before removeDatabase() is called, because Qt warns about a
        // connection that is still in use.
        const QString name = QStringLiteral("fuzz-snapshot");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(path);
            if (!db.open())
                continue;
            QSqlQuery q(db);
            // SQLite answers a sound database with the single row "ok". Otherwise the first row,
            // which describes a problem, goes into the report.
            q.exec("PRAGMA integrity_check");
            const QString ok = q.next() ? q.value(0).toString() : QStringLiteral("no answer");
            if (ok != QLatin1String("ok"))
                *integrity += path + QLatin1String(": ") + ok + QLatin1Char('\n');
            QStringList tables;
            QCryptographicHash schema(QCryptographicHash::Sha1);
            // Sorting by name keeps the schema hash independent of the order in which the entries
            // are stored.
            q.exec("SELECT name, sql FROM sqlite_master ORDER BY name");
            while (q.next()) {
                schema.addData(q.value(1).toString().toUtf8());
                // SQLite itself updates sqlite_sequence when rows go into AUTOINCREMENT tables, so
                // its contents are not compared. Its definition still counts in the schema hash.
                if (q.value(0).toString() != QLatin1String("sqlite_sequence"))
                    tables << q.value(0).toString();
            }
            result.insert(path + QLatin1String("|schema"), schema.result());
            for (const QString &table : tables) {
                QCryptographicHash h(QCryptographicHash::Sha1);
                QSqlQuery rows(db);
                // A hash depends on the order of its input, so the rows need a fixed order.
                // Without ORDER BY, SQLite promises none.
                rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
                while (rows.next()) {
                    for (int c = 0; c < rows.record().count(); ++c) {
                        const QVariant v = rows.value(c);
                        // The type goes into the hash with the value, so an integer 5 that turns
                        // into the text "5" counts as a change. Blobs are added as raw bytes,
                        // since a conversion to text could make different ones look alike.
                        h.addData(QByteArray::number(int(v.type())));
                        h.addData(v.type() == QVariant::ByteArray ? v.toByteArray()
                                                                  : v.toString().toUtf8());
                        // The mark after each value keeps the end of one text from running into
                        // the type number of the next column.
                        h.addData("\x1f", 1);
                    }
                }
                result.insert(path + QLatin1Char('|') + table, h.result());
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    return result;
}

QStringList filesBelow(const QString &dir)
{
    QStringList files;
    // Directories are listed too, so that a new empty folder is noticed as well as a file. The
    // result is sorted because the iterator gives no fixed order.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Makes one line of an exchange file at a time, mostly with a real database and table so that it
// gets past the first checks. The list holds pointers to the schema's own table descriptions and
// owns none of them.
class LineMaker
{
public:
    explicit LineMaker(QRandomGenerator &random) : r(random)
    {
        for (const QString &code : TarselSchema::databaseCodes())
            tables += TarselSchema::exchangeTables(code);
    }

    QByteArray line()
    {
        // One roll from 0 to 99 picks the shape by rising limits: 2% broken starts, 3% doubtful
        // table names, 1% OSM, 39% replace, 35% keyed delete, 5% delete with a blank key value, 5%
        // odd operations and 10% lines that are too short. An unknown database or table ends the
        // import, so those shapes stay rare enough for later lines to be reached.
        const int kind = int(r.bounded(100));
        // The explicit length keeps the NUL byte and what follows it; built from the bare literal,
        // the array would end after "G".
        if (kind < 2)
            return pick<QByteArray>({"gen;NAV;+;1", "", "GEN ;NAV;-;ukey;x", "XYZ",
                                     QByteArray("G\0EN;NAV", 8), "\xff\xfe;NAV;+"});
        if (kind < 5)
            return code() + ";" +
                   pick<QByteArray>({"nav", "CTY", "sqlite_master", "NAV\"", "NAV; DROP TABLE NAV",
                                     "\"NAV\"", "NAV--", "Light\xff"}) +
                   ";-;ukey;x";
        // The caller must add osmName() as the next line, because an OSM line announces a file
        // name.
        if (kind < 6)
            return "OSM";
        const TarselSchema::ExchangeTable *t = tables.at(int(r.bounded(tables.size())));
        const QByteArray head = t->dbCode.toUtf8() + ';' + t->table.toUtf8() + ';';
        if (kind < 45)
            return head + "+;" + values(t);
        if (kind < 80) {
            // A value equal to the column name makes "WHERE 'name' = 'name'"
            // of a column SQLite does not know true for every row.
            const QByteArray col = column(t);
            return head + "-;" + col + ';' + (r.bounded(3) ? value() : col) +
                   (r.bounded(2) ? ";" : "");
        }
        // The key value is blank here: nothing, a space or a tab.
        if (kind < 85)
            return head + "-;" + column(t) + ";" + pick<QByteArray>({"", " ", "\t"}) + ";";
        if (kind < 90)
            return head +
                   pick<QByteArray>({"", "*", " +", "+ ", "--", "+-", QByteArray("+\0", 2)}) + ";" +
                   values(t);
        // Too few fields for what the line asks.
        QByteArray shortLine = head + pick<QByteArray>({"+", "-"});
        // Zero to three values follow the operation.
        const int n = int(r.bounded(4));
        for (int i = 0; i < n; ++i)
            shortLine += ';' + value();
        // Half of the time even the operation is dropped, leaving for example "GEN", "GEN;" or
        // "GEN;NAV".
        return r.bounded(2)
                   ? shortLine
                   : t->dbCode.toUtf8() + pick<QByteArray>({"", ";", ";" + t->table.toUtf8()});
    }

    // The line after an OSM line: the database's file name.
    QByteArray osmName()
    {
        // The names climb out of the folder, are absolute, use Windows separators or a drive, or
        // match another database's file. The one with a NUL is 12 bytes long, but code that reads
        // it as a C string sees only "osm1.db".
        return pick<QByteArray>({"../GEN.db", "../../evil.db", "/tmp/tarsel-fuzz-evil.db",
                                 "sub/x.db", "..\\x.db", "", "..", ".", "GEN.db", "WPT.db",
                                 "C:x.db", QByteArray("osm1.db\0../x", 12), "osm\xff.db/.."});
    }

    QByteArray value()
    {
        // 24 of the 40 outcomes give a key from K0 to K49. With so few keys they repeat, so a
        // delete can meet a row that an earlier replace line wrote.
        switch (r.bounded(40)) {
        case 0:
            return "";
        case 1:
            return "1,5";
        case 2:
            return "x' OR '1'='1";
        case 3:
            return "\"); DROP TABLE NAV; --";
        case 4:
            return "\xff\xfe\xc3";
        case 5: // a huge value, now and then
            // One call in 160 gives the long text (1/40 times 1/4), of 1 to 199999 bytes, since
            // the upper bound is exclusive.
            return r.bounded(4) ? QByteArray("5")
                                : QByteArray(int(r.bounded(1, 200000)), 'A' + char(r.bounded(26)));
        case 6:
            return QByteArray("ab\0cd", 5);
        case 7:
            // Hex text of odd length, with digits that are not hex, or with a prefix.
            return pick<QByteArray>({"0A0b", "abc", "zz12", "g", "0x12", "--"});
        case 8:
            return "' || (SELECT name FROM sqlite_master) || '";
        case 9:
            return " ukey ";
        case 10:
            return "\r";
        case 11:
            return QByteArray::number(r.bounded(1000000)) + ".5e3";
        case 12:
            return "NULL";
        case 13:
        case 14:
        case 15:
            return "";
        default:
            return "K" + QByteArray::number(r.bounded(50));
        }
    }

private:
    template <typename T> T pick(std::initializer_list<T> list)
    {
        // The list must not be empty. The element is returned by value because the list's storage
        // does not outlive the calling expression.
        return *(list.begin() + r.bounded(int(list.size())));
    }

    // Needs at least six database codes in the schema; with fewer, at() would stop the program.
    QByteArray code() { return TarselSchema::databaseCodes().at(int(r.bounded(6))).toUtf8(); }

    QByteArray values(const TarselSchema::ExchangeTable *t)
    {
        QByteArrayList v;
        // The count runs from two too few to three too many, so one line in six gets the right
        // number. A value that contains semicolons adds further fields when the line is split. A
        // negative count simply gives no values.
        const int n = t->valueCount() + int(r.bounded(-2, 4));
        for (int i = 0; i < n; ++i)
            v << value();
        return v.join(';');
    }

    QByteArray column(const TarselSchema::ExchangeTable *t)
    {
        switch (r.bounded(10)) {
        case 0:
        case 1:
        case 2:
            return t->columns.at(int(r.bounded(t->columns.size()))).toUtf8();
        case 3:
            return "ukey\" OR 1=1 OR \"ukey";
        case 4:
            return "\"" + t->columns.first().toUtf8() + "\"";
        case 5:
            // SQLite accepts rowid, oid and _rowid_ as names of the row number although no table
            // lists them as columns. The test counts a key column as real only if the schema lists
            // it.
            return pick<QByteArray>({"rowid", "*", "1", "", "max(ukey)", "oid", "_rowid_"});
        case 6:
            return t->columns.first().toUtf8() + " --";
        case 7:
            return "\xff" + t->columns.first().toUtf8();
        case 8:
            return "name"; // a column of some tables only
        default:
            return value();
        }
    }

    QRandomGenerator &r;
    QList<const TarselSchema::ExchangeTable *> tables;
};

} // namespace

class TestImportFuzz : public QObject
{
    Q_OBJECT
private slots:
    void randomBadFiles();
};

void TestImportFuzz::randomBadFiles()
{
    TestInstall install;
    QVERIFY2(install.isValid(), qPrintable(install.error()));
    CGlobalVar *settings = install.settings();
    QDir::setCurrent(install.workDir());

    const quint32 seed = qEnvironmentVariableIsSet("TARSEL_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TARSEL_FUZZ_SEED"))
                             : QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    // Both helpers keep a reference to `random`, which is declared before them and so outlives
    // them.
    LineMaker maker(random);
    AnswerEverything answers(random);

    // Log records of statements with 200 kB values are not worth the time.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
            if (type != QtDebugMsg)
                fprintf(stderr, "%s\n", qPrintable(msg.left(300)));
        });

    const QString sqlDir = install.sqlDir();
    // Taken once, before the first round, so a file left behind by any round shows up as a
    // difference.
    const QStringList filesBefore = filesBelow(sqlDir);
    const int rounds = 80;
    for (int round = 0; round < rounds; ++round) {
        QString integrity;
        // Changes add up from round to round, so each round needs a fresh starting point.
        const QMap<QString, QByteArray> before = snapshot(sqlDir, &integrity);
        QVERIFY2(integrity.isEmpty(), qPrintable(integrity));

        QByteArrayList lines;
        const int count = int(random.bounded(20, 120));
        for (int i = 0; i < count; ++i) {
            lines << maker.line();
            if (lines.last() == "OSM")
                lines << maker.osmName();
        }

        // The tables that lines of the file may change, as "file|table": those
        // named by a replace line with all its values, a whole-table delete,
        // or a keyed delete on a real column. A line too short, without an
        // operation, or with a key column the table does not have, changes
        // nothing.
        QSet<QString> named;
        bool osm = false;
        for (const QByteArray &raw : lines) {
            using Exchange::Line;
            // The expected changes are worked out from the parsed form of the raw bytes and not
            // from what the line maker meant, since a random value can alter the fields of its own
            // line.
            const Line line = Exchange::parseRawLine(raw);
            if (line.kind == Line::OsmStart) {
                osm = true;
                break;
            }
            if (line.kind == Line::UnknownDatabase || line.kind == Line::UnknownTable)
                break; // the import stops there
            // Case is ignored because SQLite matches column names that way: a key column "UKEY"
            // deletes by ukey.
            const bool changes =
                line.kind == Line::Replace || line.kind == Line::TableDelete ||
                (line.kind == Line::KeyedDelete &&
                 line.table->columns.contains(line.keyColumn, Qt::CaseInsensitive));
            if (changes) {
                const QString conn = line.dbCode == "GEN"   ? settings->connGEN
                                     : line.dbCode == "WPT" ? settings->connWPT
                                     : line.dbCode == "RTE" ? settings->connRTE
                                     : line.dbCode == "M3D" ? settings->connM3D
                                     : line.dbCode == "OBJ" ? settings->connOBJ
                                                            : settings->connTXY;
                // Must have exactly the form of the keys made by snapshot(), path, bar and table
                // name, or the permitted change would be reported as a failure.
                named.insert(sqlDir + '/' + conn + '|' + line.table->table);
            }
        }

        const QString path = install.workDir() + QStringLiteral("/fuzz%1.CSV").arg(round);
        {
            // The block closes the file, and so flushes it, before it is opened again for reading.
            // Only the last line may end in a carriage return and newline; the others are joined
            // by a bare newline.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(lines.join('\n') + (random.bounded(2) ? "\n" : "\r\n"));
        }
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            CIODataBase io;
            io.importDB(f, settings);
        }
        // The next round starts without an OSM database name, whatever this import put there.
        settings->connOSM.clear();

        const QMap<QString, QByteArray> after = snapshot(sqlDir, &integrity);
        QVERIFY2(integrity.isEmpty(), qPrintable(integrity));
        QCOMPARE(after.keys(), before.keys()); // no table appeared or went
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            // `named` holds tables only, so a file's schema hash must match even when lines may
            // change its rows.
            if (named.contains(it.key()))
                continue;
            // Once an OSM line was read, the OSM_OBJ table of any file may differ. The other
            // tables are still compared.
            if (osm && it.key().endsWith(QLatin1String("|OSM_OBJ")))
                continue;
            QVERIFY2(
                after.value(it.key()) == it.value(),
                qPrintable(QStringLiteral("round %1 (seed %2): %3 changed, no line could change it")
                               .arg(round)
                               .arg(seed)
                               .arg(it.key())));
        }
        QCOMPARE(filesBelow(sqlDir), filesBefore);
        // This absolute name lies outside the folder listed above and needs a check of its own.
        QVERIFY(!QFile::exists("/tmp/tarsel-fuzz-evil.db"));
    }
    qInstallMessageHandler(previous);
    qInfo("%d boxes answered", answers.answered);
}

QTEST_MAIN(TestImportFuzz)
#include "tst_importfuzz.moc"
