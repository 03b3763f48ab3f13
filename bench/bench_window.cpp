// The main window on a large demo installation (200,000 waypoints, 20,000
// extra navaids), driven offscreen, each figure printed beside the same work
// done directly, without the window:
//  - typing into edSearch on the WPT table, per keystroke, once the window
//    has read its tables, beside the same search statements run through
//    QtSql and the first rows read;
//  - loading a 100,000-line export file (50,000 waypoints, each key
//    replaced twice) into the export list, beside a plain loop that reads
//    and decodes the same lines;
//  - executing that list (every line once, the WPT lines again), without
//    and with its preview (the dialog accepted at once), beside a loop that
//    applies the same lines with one prepared statement per table in one
//    transaction per connection, logging each statement as the window does,
//    with the page cache a run writes with (the window's figure includes the
//    backup it takes first; the reference is timed once the window's
//    background read after its run is over);
//  - "Mise à jour" with a 200,000-line exchange file, on the window's worker,
//    beside the same file imported on the GUI thread (CIODataBase::importDB,
//    the blocking way): the longest pause of the GUI event loop while the
//    lines are applied, from the closed file dialog to the end of the worker
//    (to the end box for the blocking import), and after the worker, through
//    the end box, until the search and the map have read the changes again;
//    beside them, the time Qt's file dialog took to close once accepted.
//
// Run it from a Release build; it works in a temporary directory. With
// "--shots DIR" it also saves DIR/progress.png (the window while the update
// runs) and DIR/preview.png (the preview of the same file). With
// "--preview-only" it runs only the export list's execution with its preview,
// and prints where that time goes (preview worker, dialog, apply) beside the
// core preview of the same lines run directly.

#include "applyflow.h"
#include "boxprompts.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "eventlooppausemeter.h"
#include "exchangepreview.h"
#include "exchangerun.h"
#include "indexloader.h"
#include "loghandler.h"
#include "mainwindow.h"
#include "sqlmgr.h"
#include "tarselschema.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringListModel>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Answers the modal dialogs of the window, one queued answer each, and
// notes when the last answer was given (the work timed starts there).
class Answerer : public QObject
{
public:
    Answerer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &Answerer::poll);
        m_timer.start();
    }
    void queue(std::function<void(QWidget *)> answer) { m_queue.append(std::move(answer)); }
    qint64 answeredAt() const { return m_answeredAt; }
    int unexpected() const { return m_unexpected; }
    QElapsedTimer clock;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == m_last || !w->isVisible())
            return;
        m_last = w;
        if (m_queue.isEmpty()) {
            ++m_unexpected;
            fprintf(stderr, "unexpected dialog: %s\n", qPrintable(w->windowTitle()));
            if (auto *box = qobject_cast<QMessageBox *>(w))
                qDebug() << box->text().left(2000);
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        auto answer = m_queue.takeFirst();
        m_answeredAt = clock.nsecsElapsed();
        answer(w);
    }

    QTimer m_timer;
    QList<std::function<void(QWidget *)>> m_queue;
    QPointer<QWidget>
        m_last; // cleared when the dialog goes, so a new one at the same address counts
    qint64 m_answeredAt = 0;
    int m_unexpected = 0;
};

void pressOk(QWidget *w)
{
    if (auto *box = qobject_cast<QMessageBox *>(w))
        box->button(QMessageBox::Ok)->click();
}

std::function<void(QWidget *)> chooseFile(const QString &file)
{
    return [file](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        dialog->selectFile(file);
        static_cast<QDialog *>(dialog)->accept();
    };
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

// The search of the window for one text, done directly: the same statements,
// then the rows a result view fetches first.
qint64 directSearch(SqlMgr *sql, const QString &connection, const QString &text)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery query(QSqlDatabase::database(connection));
    query.setForwardOnly(true);
    int rows = 0;
    if (sql->searchWPT(text, false, query)) {
        do {
            const int columns = query.record().count();
            for (int c = 0; c < columns; ++c)
                query.value(c).toString();
        } while (++rows < 256 && query.next());
    }
    return t.nsecsElapsed();
}

struct Stats
{
    double mean = 0;
    double max = 0;
};

Stats stats(const QList<qint64> &times)
{
    Stats s;
    for (qint64 t : times) {
        s.mean += ms(t);
        s.max = std::max(s.max, ms(t));
    }
    if (!times.isEmpty())
        s.mean /= times.size();
    return s;
}

// Applies the lines directly: one prepared REPLACE per table, one
// transaction per connection, each statement logged like the window's, with
// the page cache a run writes with.
qint64 directExecute(const QStringList &lines, const QString &connGEN, const QString &connWPT)
{
    struct Prepared
    {
        QSqlDatabase db;
        QHash<QString, QSqlQuery *> statements;
        int cacheSize = 0;
    };
    QHash<QString, Prepared> dbs;
    dbs["GEN"].db = QSqlDatabase::database(connGEN);
    dbs["WPT"].db = QSqlDatabase::database(connWPT);
    for (Prepared &p : dbs) {
        QSqlQuery q(p.db);
        q.exec(QStringLiteral("PRAGMA cache_size"));
        q.next();
        p.cacheSize = q.value(0).toInt();
        q.exec(QStringLiteral("PRAGMA cache_size = %1").arg(ExchangeRun::writeCacheSize));
    }
    QElapsedTimer t;
    t.start();
    QString open;
    auto run = [&](const QStringList &batch) {
        for (const QString &line : batch) {
            const QStringList fields = line.split(QLatin1Char(';'));
            if (fields.size() < 3 || fields[2] != QLatin1String("+"))
                continue;
            Prepared &p = dbs[fields[0]];
            if (open != fields[0]) {
                if (!open.isEmpty())
                    dbs[open].db.commit();
                p.db.transaction();
                open = fields[0];
            }
            const TarselSchema::ExchangeTable *table =
                TarselSchema::findExchangeTable(fields[0], fields[1]);
            QSqlQuery *&q = p.statements[fields[1]];
            if (!q) {
                q = new QSqlQuery(p.db);
                QStringList marks;
                for (int i = 0; i < table->valueCount(); ++i)
                    marks << QStringLiteral("?");
                q->prepare(QStringLiteral("REPLACE INTO \"%1\" VALUES (%2)")
                               .arg(fields[1], marks.join(QLatin1Char(','))));
            }
            for (int i = 0; i < table->valueCount(); ++i)
                q->bindValue(i, fields[3 + i]);
            if (q->exec())
                qDebug() << q->lastQuery();
        }
    };
    run(lines);
    QStringList again;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("WPT")))
            again << line;
    }
    run(again);
    if (!open.isEmpty())
        dbs[open].db.commit();
    const qint64 elapsed = t.nsecsElapsed();
    for (Prepared &p : dbs) {
        qDeleteAll(p.statements);
        QSqlQuery(p.db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(p.cacheSize));
    }
    return elapsed;
}

// The core preview of the lines, on this thread, with the window's own
// connections.
qint64 directPreview(const QStringList &lines, const QHash<QString, QString> &connections)
{
    QElapsedTimer t;
    t.start();
    const PreviewResult result =
        ExchangePreview::previewLines(lines, connections, ExchangePreview::ExportList);
    Q_UNUSED(result)
    return t.nsecsElapsed();
}

qint64 directLoad(const QString &file, int *count)
{
    QElapsedTimer t;
    t.start();
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QStringList lines;
    while (!f.atEnd()) {
        const QByteArray raw = f.readLine().trimmed();
        const int nul = raw.indexOf('\0');
        lines << QString::fromUtf8(nul < 0 ? raw : raw.left(nul));
    }
    QStringListModel model;
    model.setStringList(lines);
    *count = model.rowCount();
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    WindowFixture::Setup setup;
    setup.demo.waypoints = 200000;
    setup.demo.navaids = 20000;
    fprintf(stdout, "Writing the demo installation (%d waypoints, %d navaids)...\n",
            setup.demo.waypoints, setup.demo.navaids);
    fflush(stdout);
    WindowFixture fixture(setup);
    if (!fixture.valid()) {
        fprintf(stderr, "demo installation failed: %s\n", qPrintable(fixture.install().error()));
        return 1;
    }
    const QString simDir = fixture.install().simDir();
    qInstallMessageHandler(tarselMessageHandler);

    // The apply flow without its preview dialog: the runs are timed alone.
    CEditGlobalVar::setPreviewEnabled(false);
    MainWindow *window = fixture.start();
    startDebugLog(); // kept open, as the editor keeps it (main.cpp)
    window->show();
    app.processEvents();
    const QString connGEN = window->globalVar->connGEN;
    const QString connWPT = window->globalVar->connWPT;
    Answerer answerer;
    answerer.clock.start();

    const bool previewOnly = app.arguments().contains(QStringLiteral("--preview-only"));

    // The window reads the tables in the background (search and map), at
    // start and after a run: waited for before typing, and before a
    // reference is timed.
    const IndexLoader *loader =
        window->findChild<IndexLoader *>(QString(), Qt::FindDirectChildrenOnly);
    auto settle = [&] {
        QElapsedTimer waited;
        waited.start();
        while (loader && (loader->isLoading() || !loader->isCurrent()) && waited.elapsed() < 60000)
            QTest::qWait(20); // sleeps between events: the read keeps the processor
    };

    // ---- Typing into the search field on the WPT table -------------------
    if (!previewOnly)
        settle(); // the window as the user types in it: its tables read
    auto *table = window->findChild<QComboBox *>(QStringLiteral("cbTable"));
    auto *edit = window->findChild<QLineEdit *>(QStringLiteral("edSearch"));
    table->setCurrentIndex(TarselSchema::WPT);
    app.processEvents();

    const QStringList words{QStringLiteral("OKIPA"), QStringLiteral("QZXWV"),
                            QStringLiteral("MONTE"), QStringLiteral("BAKA")};
    QList<qint64> windowKeys, directKeys;
    for (int round = 0; round < (previewOnly ? 0 : 2); ++round) {
        for (const QString &word : words) {
            edit->setText(QString::fromLatin1("X")); // out of the timing
            edit->clear();
            app.processEvents();
            for (int i = 0; i < word.size(); ++i) {
                QElapsedTimer t;
                t.start();
                edit->insert(word.mid(i, 1)); // a keystroke, as typed
                app.processEvents();          // the result shown
                const qint64 w = t.nsecsElapsed();
                const qint64 d = directSearch(window->globalVar->sqlMgr, connWPT, word.left(i + 1));
                if (round > 0) { // the first round warms the caches
                    windowKeys << w;
                    directKeys << d;
                }
            }
        }
    }
    const Stats ws = stats(windowKeys), ds = stats(directKeys);

    // ---- An export file of 100,000 lines ---------------------------------
    const QString file = simDir + QStringLiteral("/work/big.CSV");
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QSqlQuery wpt(QSqlDatabase::database(connWPT));
        wpt.setForwardOnly(true);
        wpt.exec(QStringLiteral("SELECT * FROM WPT LIMIT 50000"));
        QByteArray again;
        while (wpt.next()) {
            const QString row = CIODataBase::formatRow(wpt);
            out.write((QStringLiteral("WPT;WPT;+;") + row + '\n').toUtf8());
            // The same key again, its name changed.
            QStringList fields = row.split(QLatin1Char(';'));
            fields[3] += QLatin1Char('Y');
            again += (QStringLiteral("WPT;WPT;+;") + fields.join(QLatin1Char(';')) + '\n').toUtf8();
        }
        out.write(again);
    }
    // Empty search result: the table is not read while the list works.
    edit->setText(QStringLiteral("#"));
    app.processEvents();

    auto *exportModel = window->exportModel;
    qint64 windowLoad = 0;
    {
        answerer.queue(chooseFile(file));
        window->findChild<QPushButton *>(QStringLiteral("btnCSVLoad"))->click();
        app.processEvents();
        windowLoad = answerer.clock.nsecsElapsed() - answerer.answeredAt();
    }
    int directCount = 0;
    const qint64 directLoadTime = directLoad(file, &directCount);
    const QStringList lines = exportModel->stringList();
    const int again = static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [](const QString &l) { return l.contains("WPT"); }));

    // ---- Executing the list, best of two each -----------------------------
    qint64 windowExec = std::numeric_limits<qint64>::max();
    qint64 directExec = std::numeric_limits<qint64>::max();
    for (int round = 0; round < (previewOnly ? 0 : 2); ++round) {
        qint64 started = 0, ended = 0;
        answerer.queue([&](QWidget *w) {
            started = answerer.clock.nsecsElapsed();
            pressOk(w);
        });
        answerer.queue([&](QWidget *w) { // the summary
            ended = answerer.clock.nsecsElapsed();
            pressOk(w);
        });
        window->findChild<QPushButton *>(QStringLiteral("btnCSVExecute"))->click();
        fixture.waitForApply(600000);
        windowExec = std::min(windowExec, ended - started);
        settle(); // the reference does not share the processor with the window's read
        directExec = std::min(directExec, directExecute(lines, connGEN, connWPT));
    }

    // ---- Executing the list with its preview -------------------------------
    qint64 previewExec = std::numeric_limits<qint64>::max();
    // Where the best run's time went: the preview's worker, the dialog until
    // it is answered, the apply to its summary.
    qint64 previewPhase = 0, dialogPhase = 0, applyPhase = 0;
    qint64 shown = 0;
    const QMetaObject::Connection onShown =
        QObject::connect(window->findChild<ApplyFlow *>(), &ApplyFlow::previewShown, &answerer,
                         [&] { shown = answerer.clock.nsecsElapsed(); });
    CEditGlobalVar::setPreviewEnabled(true);
    for (int round = 0; round < 2; ++round) {
        settle(); // each run starts on a window at rest, as the reference does
        qint64 started = 0, accepted = 0, ended = 0;
        answerer.queue([&](QWidget *w) {
            started = answerer.clock.nsecsElapsed();
            pressOk(w);
        });
        answerer.queue([&](QWidget *w) { // the preview
            accepted = answerer.clock.nsecsElapsed();
            static_cast<QDialog *>(w)->accept();
        });
        answerer.queue([&](QWidget *w) { // the summary
            ended = answerer.clock.nsecsElapsed();
            pressOk(w);
        });
        window->findChild<QPushButton *>(QStringLiteral("btnCSVExecute"))->click();
        fixture.waitForApply(600000);
        if (ended - started < previewExec) {
            previewExec = ended - started;
            previewPhase = shown - started;
            dialogPhase = accepted - shown;
            applyPhase = ended - accepted;
        }
    }
    CEditGlobalVar::setPreviewEnabled(false);
    QObject::disconnect(onShown);
    settle();
    const qint64 corePreview = directPreview(lines, window->globalVar->databases.connections());
    if (previewOnly) {
        printf("\nExport list of %d lines executed with its preview (ms)\n",
               static_cast<int>(lines.size()));
        printf("whole, from the answer to the summary     %10.1f\n", ms(previewExec));
        printf("  preview, to the dialog                  %10.1f   (core preview alone: %.1f, "
               "ratio %.2f)\n",
               ms(previewPhase), ms(corePreview), double(previewPhase) / corePreview);
        printf("  dialog, shown to accepted               %10.1f\n", ms(dialogPhase));
        printf("  apply, to the summary                   %10.1f\n", ms(applyPhase));
        fixture.window.reset();
        closeDebugLog();
        qInstallMessageHandler(nullptr);
        return answerer.unexpected() == 0 ? 0 : 1;
    }

    // ---- "Mise à jour" with 200,000 lines: the event loop's pauses --------
    const QString update = simDir + QStringLiteral("/work/update.CSV");
    int updateLines = 0;
    {
        QFile out(update);
        out.open(QIODevice::WriteOnly);
        QSqlQuery wpt(QSqlDatabase::database(connWPT));
        wpt.setForwardOnly(true);
        wpt.exec(QStringLiteral("SELECT * FROM WPT LIMIT 200000"));
        while (wpt.next()) {
            out.write((QStringLiteral("WPT;WPT;+;") + CIODataBase::formatRow(wpt) + '\n').toUtf8());
            ++updateLines;
        }
    }
    EventLoopPauseMeter meter;
    // The same meter on an idle window: what the machine's load alone costs.
    meter.start();
    {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 3000)
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    meter.stop();
    const double idlePause = meter.longestPauseMs();
    qint64 updateStarted = 0, updateEnded = 0, dialogGone = 0;
    answerer.queue([&](QWidget *w) {
        updateStarted = answerer.clock.nsecsElapsed();
        // The pauses are the update's from the moment the file dialog is
        // gone: Qt's own dialog (offscreen) may take a while to close.
        QObject::connect(w, &QObject::destroyed, &meter, [&] {
            dialogGone = answerer.clock.nsecsElapsed();
            meter.start();
        });
        chooseFile(update)(w);
    });
    // The run ends when the worker has returned; the end box is a modal
    // dialog like the run's questions.
    // After the worker: the end box, then the window reads what changed
    // (the search and the map's index in the background).
    EventLoopPauseMeter afterMeter;
    QObject::connect(window->findChild<ApplyFlow *>()->backgroundRunner(),
                     &BackgroundRunner::finished, &meter, [&] {
                         meter.stop();
                         afterMeter.start();
                         updateEnded = answerer.clock.nsecsElapsed();
                     });
    answerer.queue(pressOk); // the end box
    const int shotsArg = app.arguments().indexOf(QStringLiteral("--shots"));
    const QString shots = shotsArg > 0 ? app.arguments().value(shotsArg + 1) : QString();
    if (!shots.isEmpty())
        QTimer::singleShot(1500, window, [window, shots] {
            window->grab().save(shots + QStringLiteral("/progress.png"));
        });
    window->findChild<QPushButton *>(QStringLiteral("btnUpdate"))->click();
    fixture.waitForApply(600000);
    const double workerPause = meter.longestPauseMs();
    {
        settle();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 500) // what follows the new index
            QTest::qWait(20);
    }
    afterMeter.stop();
    const double afterPause = afterMeter.longestPauseMs();
    const qint64 workerTime = updateEnded - updateStarted;
    const qint64 dialogClosing = dialogGone - updateStarted;

    qint64 blockingTime = 0;
    {
        answerer.queue([&](QWidget *w) { // the end box
            meter.stop();
            blockingTime = answerer.clock.nsecsElapsed() - updateStarted;
            pressOk(w);
        });
        QFile in(update);
        in.open(QIODevice::ReadOnly);
        BoxPrompts prompts;
        CIODataBase importer(prompts);
        meter.start();
        updateStarted = answerer.clock.nsecsElapsed();
        importer.importDB(in, window->globalVar);
    }
    const double blockingPause = meter.longestPauseMs();

    if (!shots.isEmpty()) {
        CEditGlobalVar::setPreviewEnabled(true);
        answerer.queue(chooseFile(update));
        answerer.queue([shots](QWidget *w) {
            QTimer::singleShot(300, w, [w, shots] {
                w->grab().save(shots + QStringLiteral("/preview.png"));
                static_cast<QDialog *>(w)->reject();
            });
        });
        window->findChild<QPushButton *>(QStringLiteral("btnUpdate"))->click();
        fixture.waitForApply(600000);
        CEditGlobalVar::setPreviewEnabled(false);
    }

    printf("\nWindow on 200,000 waypoints                 window      direct     ratio\n");
    printf("search WPT, per keystroke, mean (ms)   %10.2f  %10.2f  %8.2f\n", ws.mean, ds.mean,
           ws.mean / ds.mean);
    printf("search WPT, per keystroke, worst (ms)  %10.2f  %10.2f  %8.2f\n", ws.max, ds.max,
           ws.max / ds.max);
    printf("load %d lines (ms)                 %10.1f  %10.1f  %8.2f\n",
           static_cast<int>(lines.size()), ms(windowLoad), ms(directLoadTime),
           double(windowLoad) / directLoadTime);
    printf("execute %d lines + %d again (ms)  %10.1f  %10.1f  %8.2f\n",
           static_cast<int>(lines.size()), again, ms(windowExec), ms(directExec),
           double(windowExec) / directExec);
    printf("execute with its preview (ms)          %10.1f  %10.1f  %8.2f   (goal <= 1.5; "
           "without: <= 1.1)\n",
           ms(previewExec), ms(directExec), double(previewExec) / directExec);
    printf("  its preview, to the dialog (ms)      %10.1f  %10.1f  %8.2f   (window | core "
           "preview alone)\n",
           ms(previewPhase), ms(corePreview), double(previewPhase) / corePreview);
    printf("update %d lines, longest GUI pause (ms) %8.1f  %10.1f  %8.3f   (worker | blocking)\n",
           updateLines, workerPause, blockingPause, workerPause / blockingPause);
    printf("  (the file dialog took %.1f ms to close before it)\n", ms(dialogClosing));
    printf("after it, until the search and map are read again,\n"
           "  longest GUI pause (ms)                %8.1f\n",
           afterPause);
    printf("idle window, longest GUI pause in 3 s (ms) %6.1f\n", idlePause);
    printf("update %d lines, time (ms)        %10.1f  %10.1f  %8.2f   (worker | blocking)\n",
           updateLines, ms(workerTime), ms(blockingTime), double(workerTime) / blockingTime);
    printf("(keystrokes timed: %d; direct load read %d lines; unexpected dialogs: %d)\n",
           static_cast<int>(windowKeys.size()), directCount, answerer.unexpected());

    fixture.window.reset();
    closeDebugLog();
    qInstallMessageHandler(nullptr);
    return answerer.unexpected() == 0 ? 0 : 1;
}
