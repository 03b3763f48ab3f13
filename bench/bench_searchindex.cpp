// Search as you type, from memory and by SQL, in the window.
//
// Builds a demo installation with many generated waypoints, starts the main
// window, and types real identifiers and names of each searchable table
// character by character into edSearch, timing every keystroke until the
// result table has painted: once with the search answered by SQL (the
// reference, the same texts in the same process) and once from the
// in-memory index. Then it applies a waypoint file and types while the run
// writes the databases, with the longest pause of the GUI event loop.
//
// Usage: bench_searchindex [waypoints]   (default 200000; run offscreen)

#include "applyflow.h"
#include "backgroundjob.h"
#include "benchinstall.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "eventlooppausemeter.h"
#include "geo.h"
#include "indexloader.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "searchindex.h"
#include "tarselschema.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Times
{
    QVector<double> ms;
    double median() const
    {
        if (ms.isEmpty())
            return 0;
        QVector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.at(s.size() / 2);
    }
    double worst() const { return ms.isEmpty() ? 0 : *std::max_element(ms.cbegin(), ms.cend()); }
};

// Real texts of a table to type: the first search column (a key or an
// airport key) and the last (a name) of rows spread over the table; for the
// runways an airport name too (the fall-back).
QStringList wordsOf(int table, const QString &genConnection, const QString &wptConnection)
{
    const QVector<SearchRules::Column> columns = SearchRules::columns(table);
    const QString name = QString::fromLatin1(TarselSchema::tableList[table]);
    QSqlQuery q(QSqlDatabase::database(table == TarselSchema::WPT ? wptConnection : genConnection));
    QStringList words;
    q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name));
    const int rows = q.next() ? q.value(0).toInt() : 0;
    for (int at : {rows / 3, 2 * rows / 3}) {
        q.exec(
            QStringLiteral("SELECT \"%1\", \"%2\" FROM %3 LIMIT 1 OFFSET %4")
                .arg(columns.first().column, columns.last().column, name)
                .arg(at));
        if (!q.next())
            continue;
        for (int i = 0; i < 2; ++i) {
            const QString word = q.value(i).toString().trimmed().left(12);
            if (!word.isEmpty() && !words.contains(word))
                words << word;
        }
    }
    if (table == TarselSchema::RWY) {
        q.exec(QStringLiteral("SELECT name FROM APT LIMIT 1 OFFSET 1"));
        if (q.next())
            words << q.value(0).toString().left(12);
    }
    return words;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;

    const std::unique_ptr<WindowFixture> install = benchInstallation(count);
    if (!install)
        return 1;
    WindowFixture &fixture = *install;
    QElapsedTimer clock;
    CEditGlobalVar::setPreviewEnabled(false);

    MainWindow &w = *fixture.start();
    w.resize(1200, 600);
    w.show();
    app.processEvents();
    auto *tables = w.findChild<QComboBox *>(QStringLiteral("cbTable"));
    auto *edit = w.findChild<QLineEdit *>(QStringLiteral("edSearch"));
    auto *view = w.findChild<QTableView *>(QStringLiteral("tableList"));
    IndexLoader *loader = w.indexLoader();

    // One keystroke: the text as typed, until the results have painted.
    auto type = [&](const QString &text) {
        QElapsedTimer t;
        t.start();
        edit->setText(text.toLower());
        view->viewport()->repaint();
        app.processEvents();
        return t.nsecsElapsed() / 1e6;
    };
    auto typeWords = [&](int table, const QStringList &words, Times *times) {
        tables->setCurrentIndex(table);
        for (const QString &word : words) {
            edit->clear();
            app.processEvents();
            for (int n = 1; n <= word.size(); ++n)
                times->ms << type(word.left(n));
        }
    };

    QVector<QStringList> words(TarselSchema::WPT + 1);
    for (int table = TarselSchema::APT; table <= TarselSchema::WPT; ++table)
        words[table] = wordsOf(table, w.globalVar->connGEN, w.globalVar->connWPT);

    // SQL first: a read started and stopped leaves the index behind.
    loader->readInBackground();
    loader->stop();
    QVector<Times> sql(TarselSchema::WPT + 1), memory(TarselSchema::WPT + 1);
    for (int table = TarselSchema::APT; table <= TarselSchema::WPT; ++table)
        typeWords(table, words[table], &sql[table]);

    clock.restart();
    loader->readInBackground();
    while (!loader->isCurrent())
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double backgroundSeconds = clock.elapsed() / 1000.0;
    // The same read in the foreground, with the search's rows and, as the
    // reference, the map's alone.
    auto timedRead = [&](bool withSearch) {
        auto path = [](const QString &c) {
            return QSqlDatabase::database(c, false).databaseName();
        };
        MapIndexReader reader(path(w.globalVar->connGEN), path(w.globalVar->connWPT));
        reader.setGrid(&Geo::TileGrid::standard());
        reader.withSearch = withSearch;
        QElapsedTimer t;
        t.start();
        reader.readIndex();
        return t.elapsed() / 1000.0;
    };
    const double bothSeconds = timedRead(true);
    const double mapSeconds = timedRead(false);
    std::printf("read of the six tables: in the background (low priority) %.2f s; in the "
                "foreground map and search in one pass %.2f s, the map alone %.2f s (ratio "
                "%.2f)\n",
                backgroundSeconds, bothSeconds, mapSeconds, bothSeconds / mapSeconds);
    for (int table = TarselSchema::APT; table <= TarselSchema::WPT; ++table)
        typeWords(table, words[table], &memory[table]);

    std::printf("%-5s %5s %10s %10s %10s %10s %8s  texts\n", "table", "keys", "idx med",
                "idx worst", "SQL med", "SQL worst", "SQL/idx");
    Times allMemory;
    for (int table = TarselSchema::APT; table <= TarselSchema::WPT; ++table) {
        const Times &m = memory[table];
        const Times &s = sql[table];
        allMemory.ms += m.ms;
        std::printf("%-5s %5d %10.2f %10.2f %10.2f %10.2f %8.1f  %s\n",
                    TarselSchema::tableList[table], int(m.ms.size()), m.median(), m.worst(),
                    s.median(), s.worst(), m.median() > 0 ? s.median() / m.median() : 0.0,
                    qPrintable(words[table].join(QLatin1String(" | "))));
    }
    std::printf("all tables from the index: median %.2f ms, worst %.2f ms (goal < 4 and <= 16)\n",
                allMemory.median(), allMemory.worst());

    // ---- Typing while an apply writes the waypoints -----------------------
    const QString update = fixture.install().workDir() + QStringLiteral("/update.CSV");
    {
        QFile out(update);
        out.open(QIODevice::WriteOnly);
        QSqlQuery wpt(QSqlDatabase::database(w.globalVar->connWPT));
        wpt.setForwardOnly(true);
        wpt.exec(QStringLiteral("SELECT * FROM WPT LIMIT 100000"));
        while (wpt.next())
            out.write((QStringLiteral("WPT;WPT;+;") + CIODataBase::formatRow(wpt) + '\n').toUtf8());
    }
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok); // the end box
    EventLoopPauseMeter meter;
    Times during;
    int typedDuring = 0;
    const QStringList duringWords = words[TarselSchema::WPT] + words[TarselSchema::APT];
    tables->setCurrentIndex(TarselSchema::WPT);
    QString typing;
    QTimer keys;
    keys.setInterval(40); // a fast typist
    QObject::connect(&keys, &QTimer::timeout, [&] {
        const QString word = duringWords.value((typedDuring / 12) % duringWords.size());
        const int n = typedDuring % 12 % (word.size() + 1);
        ++typedDuring;
        if (!edit->isEnabled())
            return;
        QElapsedTimer t;
        t.start();
        edit->setText(word.left(n).toLower());
        view->viewport()->repaint();
        during.ms << t.nsecsElapsed() / 1e6;
    });
    BackgroundRunner *runner = w.findChild<ApplyFlow *>()->backgroundRunner();
    bool fromIndex = true;
    QObject::connect(runner, &BackgroundRunner::started, [&] {
        meter.start();
        keys.start();
    });
    QObject::connect(runner, &BackgroundRunner::finished, [&] {
        keys.stop();
        meter.stop();
    });
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (w.resultModel && !w.resultModel->isFromIndex())
            fromIndex = false;
    });
    clock.restart();
    w.findChild<ApplyFlow *>()->applyFiles({update});
    fixture.waitForApply(600000);
    std::printf("apply of 100000 waypoint lines: %.1f s; %d keystrokes during it%s, median %.2f "
                "ms, worst %.2f ms; longest event-loop pause %.1f ms\n",
                clock.elapsed() / 1000.0, int(during.ms.size()),
                fromIndex ? " (all from the index)" : "", during.median(), during.worst(),
                meter.longestPauseMs());
    fixture.window.reset();
    return 0;
}
