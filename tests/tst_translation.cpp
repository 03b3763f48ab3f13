// The English translation: the compiled file translates the interface's
// French texts in each class's context, the translation source leaves no text
// unfinished (nor any text of the current sources untranslated), and a window
// built with the translator installed speaks English.

#include "mainwindow.h"
#include "modalanswerer.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// Built from the path the compiler recorded for this source, one folder up. The source tree must
// therefore still be where it was at build time when the test runs.
QString sourceRoot()
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral(".."));
}

QString tsFile()
{
    return QDir(sourceRoot()).filePath(QStringLiteral("translations/tarseleditor_en.ts"));
}

// One entry of the translation source. Context, source and comment together identify a text, and
// an empty type means that its translation is finished.
struct TsMessage
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type;             // the translation's type attribute ("unfinished", ...)
    QStringList numerusForms; // for numerus messages
    bool numerus = false;
    qint64 line = 0;
};

// The result of readTs. A non-empty error means that messages may be missing or cut short, so
// callers check it before they use the list.
struct TsFile
{
    QString language;
    QString sourceLanguage;
    QList<TsMessage> messages;
    QString error;
};

// Reads the file in one forward pass. The context name is remembered for the messages that follow
// it, and a message is filled field by field until its translation element, which comes last of
// the fields used here, adds it to the list.
TsFile readTs(const QString &path)
{
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.error = QStringLiteral("cannot open %1").arg(path);
        return ts;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    // atEnd() also turns true on a parse error, so broken XML ends the loop and is reported after
    // it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("TS")) {
            ts.language = xml.attributes().value(QLatin1String("language")).toString();
            ts.sourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
        } else if (name == QLatin1String("name")) {
            // The name element stands once at the head of a context, before its messages, so the
            // value holds until the next context begins.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts from an empty message, so that a comment or plural forms of the previous one
            // cannot carry over.
            message = TsMessage();
            message.context = context;
            message.line = xml.lineNumber();
            message.numerus =
                xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The type must be read first: reading the element's text moves the reader on, and the
            // attributes of this tag are then gone.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (message.numerus) {
                // Each form is a child element. The loop ends at the closing translation tag,
                // where readNextStartElement() returns false.
                while (xml.readNextStartElement())
                    message.numerusForms << xml.readElementText();
            } else {
                // readElementText() raises an error on a child element, so markup inside an
                // ordinary translation is reported through ts.error and not silently dropped.
                message.translation = xml.readElementText();
            }
            ts.messages << message;
        }
    }
    if (xml.hasError())
        ts.error =
            QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return ts;
}

// Names a message in a fault list, with its source cut to 80 characters. Context and source go
// into one arg() call, so a %1 inside the source text is not taken for a placeholder of this
// format.
QString describe(const TsMessage &m)
{
    return QStringLiteral("line %1, %2: \"%3\"").arg(m.line).arg(m.context, m.source.left(80));
}

// The placeholders %1..%99 of a text, sorted and without repeats.
QStringList placeholders(const QString &text)
{
    // Sorting lets a translation change the word order: "%2 of %1" has the same list as "%1 of
    // %2". Counting each placeholder once lets it repeat one. The plural marker %n has no digits
    // and is not matched.
    QStringList found;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("%(\\d+)")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    found.removeDuplicates();
    found.sort();
    return found;
}

// The tags of a rich text, in order: the structure, styles and images that
// the translation must keep.
QStringList tags(const QString &text)
{
    // Order and repeats are kept here, and each tag is taken with its attributes, so a changed
    // style or image path counts as a difference.
    QStringList found;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<[^>]*>")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

// Prefers the lupdate that belongs to the Qt in use and falls back on the search path. An empty
// result means that there is none, and the caller then skips its test.
QString findLupdate()
{
    const QString beside = QDir(QLibraryInfo::location(QLibraryInfo::BinariesPath))
                               .filePath(QStringLiteral("lupdate"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("lupdate"));
}

} // namespace

// initTestCase installs the compiled translation and parses the translation source once; the tests
// then only read the two. They check the compiled file against the source, the source against the
// program's texts, and last a real window.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void translates_data();
    void translates();
    void tsIsComplete();
    void compiledMatchesSource();
    void sourcesHaveNoUntranslatedText();
    void englishWindow();

private:
    // Owned here: installTranslator() stores only the pointer, so the object must live for as long
    // as it is installed.
    std::unique_ptr<QTranslator> m_translator;
    TsFile m_ts;
};

void TestTranslation::initTestCase()
{
    m_translator = std::make_unique<QTranslator>();
    // The path is a macro set by the build. It is also the failure message, so a file that is
    // missing or was not built is named in the output.
    QVERIFY2(m_translator->load(QStringLiteral(TARSEL_QM_FILE)), TARSEL_QM_FILE);
    QVERIFY(!m_translator->isEmpty());
    // Installed before any window exists, because texts fetched by tr() while a window is built
    // are not translated afterwards by themselves.
    QVERIFY(QCoreApplication::installTranslator(m_translator.get()));

    m_ts = readTs(tsFile());
    // A failure in initTestCase makes Qt Test skip the test functions, so none of them has to cope
    // with a half-read list.
    QVERIFY2(m_ts.error.isEmpty(), qPrintable(m_ts.error));
}

void TestTranslation::cleanupTestCase()
{
    // The pointer is still empty if initTestCase stopped before creating the translator.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

void TestTranslation::translates_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");

    QTest::newRow("tab Mises à jour") << "MainWindow"
                                      << "Mises à jour"
                                      << "Updates";
    QTest::newRow("tab Modifications") << "MainWindow"
                                       << "Modifications"
                                       << "Changes";
    // The & of the keyboard shortcut is part of the lookup text: without it this would be another
    // source text, like that of the first row.
    QTest::newRow("button Mise à jour") << "MainWindow"
                                        << "&Mise à jour"
                                        << "&Update";
    QTest::newRow("field column") << "MainWindow"
                                  << "Taille"
                                  << "Size";
    QTest::newRow("title with placeholder") << "MainWindow"
                                            << "Tarsel Editor - Version %1"
                                            << "Tarsel Editor - Version %1";
    // Adjacent literals are joined by the compiler; the lookup needs the whole text, with its two
    // line breaks, to match exactly.
    QTest::newRow("multi-line question")
        << "ExportListController"
        << "Attention vous allez modifier les bases de données.\nUne copie de sauvegarde "
           "des bases modifiées est prise avant la première écriture : « Restaurer… » (menu "
           "Fichier) les remet telles qu'elles étaient.\nVoulez-vous continuer ?"
        << "Warning: you are about to change the databases.\nA backup of the databases "
           "changed is taken before the first write: \"Restore…\" (File menu) puts them back "
           "as they were.\nDo you want to continue?";
    // Qt splits a file filter at ";;" and takes the patterns from the brackets, so a translation
    // may change only the words around them.
    QTest::newRow("file filter keeps its patterns") << "ConvertersController"
                                                    << "Fichier TXT - (*.txt);;Tous (*.*)"
                                                    << "TXT file - (*.txt);;All files (*.*)";
    QTest::newRow("dialog title") << "CDialogLatLon"
                                  << "Latitude et longitude"
                                  << "Latitude and longitude";
    QTest::newRow("import: whole-table delete")
        << "CIODataBase"
        << "Vous allez effacer la totalité des données de la table %1.\nVoulez vous continuer ?"
        << "You are about to delete all the data of table %1.\nDo you want to continue?";
    QTest::newRow("import: SQL error title") << "CIODataBase"
                                             << "Erreur SQL"
                                             << "SQL Error";
    QTest::newRow("connection manager: SQL error title") << "SqlMgr"
                                                         << "SQL Error"
                                                         << "SQL Error";
    QTest::newRow("connection manager: version") << "SqlMgr"
                                                 << "Erreur de version de base de données"
                                                 << "Database version error";
    QTest::newRow("exchange run: unknown database")
        << "ExchangeRun" << "La base de données %1 est inconnue.\n%2"
        << "The database %1 is unknown.\n%2";
    QTest::newRow("exchange line: skipped") << "ExchangeApplier"
                                            << "ligne incomplète ou inconnue, ignorée."
                                            << "incomplete or unknown line, skipped.";
    // A text is translated only in the context that shows it.
    QTest::newRow("wrong context stays French") << "SqlMgr"
                                                << "Mises à jour"
                                                << "Mises à jour";
}

void TestTranslation::translates()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, english);
    // translate() takes UTF-8 and returns the source text itself when it finds no translation. The
    // last data row relies on that: a text asked for in the wrong context comes back in French.
    QCOMPARE(QCoreApplication::translate(qPrintable(context), source.toUtf8().constData()),
             english);
}

void TestTranslation::tsIsComplete()
{
    QCOMPARE(m_ts.language, QStringLiteral("en_US"));
    QCOMPARE(m_ts.sourceLanguage, QStringLiteral("fr_FR"));
    QVERIFY(!m_ts.messages.isEmpty());

    // Faults are gathered and reported together at the end, so one run lists each message that
    // needs work.
    QStringList faults;
    for (const TsMessage &m : qAsConst(m_ts.messages)) {
        // Any type at all marks an entry that is not in force, such as "unfinished". Its text is
        // not examined further.
        if (!m.type.isEmpty()) {
            faults << QStringLiteral("%1 is %2").arg(describe(m), m.type);
            continue;
        }
        // A plural message is checked form by form, an ordinary one as a list of one, so the same
        // rules apply to both.
        const QStringList texts = m.numerus ? m.numerusForms : QStringList{m.translation};
        for (const QString &text : texts) {
            if (text.isEmpty()) {
                faults << QStringLiteral("%1 has no translation").arg(describe(m));
                continue;
            }
            // A lost placeholder would drop a value such as a table name from the message, and an
            // added one would show up as a bare "%3".
            if (placeholders(text) != placeholders(m.source))
                faults
                    << QStringLiteral("%1 changes the placeholders: \"%2\"").arg(describe(m), text);
            // Only the number of line breaks is compared, not their places: the question about
            // changing the databases has two in both languages.
            if (m.source.count(QLatin1Char('\n')) != text.count(QLatin1Char('\n')))
                faults
                    << QStringLiteral("%1 changes the line breaks: \"%2\"").arg(describe(m), text);
            // Only a source that starts with a tag is treated as rich text. A plain text with a <
            // further on is not compared.
            if (m.source.trimmed().startsWith(QLatin1Char('<')) && tags(text) != tags(m.source))
                faults << QStringLiteral("%1 changes the rich-text tags: \"%2\"")
                              .arg(describe(m), text);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The build compiled the current translation source.
void TestTranslation::compiledMatchesSource()
{
    QStringList faults;
    for (const TsMessage &m : qAsConst(m_ts.messages)) {
        // Which plural form is returned depends on a count, so there is no single text to compare.
        if (m.numerus)
            continue;
        // The byte arrays are kept in variables because translate() is given bare pointers into
        // them.
        const QByteArray context = m.context.toUtf8();
        const QByteArray source = m.source.toUtf8();
        const QByteArray comment = m.comment.toUtf8();
        // The translator is asked directly. QCoreApplication::translate() would fall back on the
        // source text, and an entry missing from the compiled file would then pass wherever both
        // languages use the same words. A null comment stands for a message without one.
        const QString compiled =
            m_translator->translate(context.constData(), source.constData(),
                                    comment.isEmpty() ? nullptr : comment.constData());
        if (compiled != m.translation)
            faults << QStringLiteral("%1 compiled as \"%2\"").arg(describe(m), compiled);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Every text that the sources pass through tr() today has a finished English
// translation: lupdate run afresh on the sources finds nothing the
// translation source lacks.
void TestTranslation::sourcesHaveNoUntranslatedText()
{
    const QString lupdate = findLupdate();
    if (lupdate.isEmpty())
        QSKIP("lupdate is not installed");

    // lupdate writes to a new file in a temporary folder: the project's own translation source
    // stays untouched, and the result holds only what the sources contain now.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess process;
    // The folders passed to lupdate below are relative to the source root.
    process.setWorkingDirectory(sourceRoot());
    // With both output channels merged, readAll() shows the error text too if the run fails.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lupdate, {QStringLiteral("-no-obsolete"), QStringLiteral("-silent"),
                            QStringLiteral("TarselCommon"), QStringLiteral("source"),
                            QStringLiteral("-ts"), fresh});
    // Waits up to two minutes. The call also returns false if the program could not be started,
    // and errorString() then says why.
    QVERIFY2(process.waitForFinished(120000), qPrintable(process.errorString()));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAll().constData());

    const TsFile scanned = readTs(fresh);
    QVERIFY2(scanned.error.isEmpty(), qPrintable(scanned.error));
    // Without this check a scan that found no texts would have nothing missing and would pass.
    QVERIFY(!scanned.messages.isEmpty());

    QSet<QString> finished;
    // A control character that XML 1.0 does not allow, so it cannot occur in the parts it
    // separates. Without it, "ab" + "c" and "a" + "bc" would give the same key.
    const QString sep = QStringLiteral("\x1f");
    for (const TsMessage &m : qAsConst(m_ts.messages)) {
        // Unfinished entries are left out, so a text that is listed but not yet translated counts
        // as missing.
        if (m.type.isEmpty())
            finished.insert(m.context + sep + m.source + sep + m.comment);
    }
    QStringList missing;
    for (const TsMessage &m : qAsConst(scanned.messages)) {
        // The comment is part of the key: the same French text with a different comment is a
        // separate message and needs its own translation.
        if (!finished.contains(m.context + sep + m.source + sep + m.comment))
            missing << QStringLiteral("%1: \"%2\"").arg(m.context, m.source.left(80));
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("texts without English translation (run lupdate and "
                                       "fill in the English in Qt Linguist):\n") +
                        missing.join(QLatin1Char('\n'))));
}

// An English system shows an English window.
void TestTranslation::englishWindow()
{
    // The window is built while the translator from initTestCase is installed, which is what makes
    // its texts English.
    WindowFixture f;
    QVERIFY2(f.valid(), qPrintable(f.install().error()));
    // Created before the window starts, so that a box opened during start-up is recorded; the
    // count of 0 below shows that there was none.
    ModalAnswerer answerer;
    MainWindow *window = f.start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(answerer.seen().size(), 0);

    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Tarsel Editor - Version ")));
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    // findChild() returns null when no child has that type and object name, so the pointer is
    // checked before it is used.
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Updates"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Changes"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Import"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("btnUpdate"))->text(),
             QStringLiteral("&Update"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("btnCSVExecute"))->text(),
             QStringLiteral("CSV E&xecute"));
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("cbTable"))->itemText(0),
             QStringLiteral("APT - Airport"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblBaseName"))->text(),
             QStringLiteral("No record"));

    auto *fields = window->findChild<QTableWidget *>(QStringLiteral("tableEdit"));
    QVERIFY(fields);
    QStringList titles;
    for (int c = 0; c < fields->columnCount(); ++c)
        titles << fields->horizontalHeaderItem(c)->text();
    // The headers are compared in column order; the checks below read column 0, "Name", which
    // holds the field labels.
    QCOMPARE(titles, QStringList({"Name", "Type", "Size", "Value"}));
    // Field labels are in English too: the catalogue's descriptions.
    window->on_btnNewRec_clicked();
    // The slot is called directly, without a mouse click. Rows 0 and 4 are two sample fields, not
    // the full list.
    QCOMPARE(fields->item(0, 0)->text(), QStringLiteral("Tile key"));
    QCOMPARE(fields->item(4, 0)->text(), QStringLiteral("Name"));

    // Help texts keep their images and styles around the English words.
    const QString help = window->findChild<QPushButton *>(QStringLiteral("btnCSVAdd"))->toolTip();
    // The image tag must come through the translation character for character, or the tooltip
    // would lose its picture.
    QVERIFY2(help.contains(QStringLiteral("<img src=\":/images/paste.png\"/>")), qPrintable(help));
    QVERIFY2(help.contains(QStringLiteral("Adding or changing a record")), qPrintable(help));
    // This French word would show that part of the help text was left untranslated.
    QVERIFY2(!help.contains(QStringLiteral("enregistrement")), qPrintable(help));

    // A box the window opens is English too.
    answerer.press(QMessageBox::Ok);
    // The About box is modal and the slot returns only once it is closed, which is why the button
    // press is set up first.
    window->on_actionAbout_triggered();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("About Tarsel Editor"));
    // Only the beginning is compared, so the rest of the text may change without breaking this
    // test.
    QVERIFY2(answerer.seen().first().text.startsWith(
                 QStringLiteral("Tarsel Editor\nEditor of the Wend Tarsel databases")),
             qPrintable(answerer.seen().first().text));
}

// This form of the macro creates a full widget application, which englishWindow needs; it exists
// before initTestCase installs the translator in it.
QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
