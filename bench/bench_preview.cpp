// Preview against apply, for each kind of file: the time ExchangePreview
// takes to preview the lines beside the time the exchange run takes to apply
// the same lines (debug log written as the editor writes it), on the same
// demo installation, in the same process, one kind after the other:
//  - a whole-table export of the waypoints (a whole-table delete, then every
//    waypoint of the installation, half of them with a changed name);
//  - a whole-table export of the navaids, the same way;
//  - a mixed file of keyed blocks (waypoint deletes and replaces, airport
//    blocks and navaids in GEN, alternating);
//  - the window's export list with repeated keys (waypoints, each key
//    replaced twice), previewed as a list and executed by the export list's
//    executor (which runs the waypoint lines a second time);
//  - the same list written to a file, previewed as the command line previews
//    a file (read from the disk) and applied by the exchange run.
// Also the map's changes of the list's preview.
//
//   bench_preview [waypoints] [navaids] [mixed lines] [list lines]
//                 (default 200000, 20000, 56397, 100000)

#include "benchsupport.h"
#include "cglobalvar.h"
#include "databases.h"
#include "demoinstall.h"
#include "exchangepreview.h"
#include "exchangerun.h"
#include "exportlistexecutor.h"
#include "loghandler.h"
#include "mapdata.h"
#include "tarselschema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>

namespace {

// Answers yes to whole-table deletes, says nothing.
class Yes : public ExchangeRunObserver
{
public:
    bool confirmTableDelete(const QString &, const QString &) override { return true; }
};

// A whole-table export of a table of the installation, every other record
// with a changed name.
QStringList exportLines(const QString &connection, const QString &code, const QString &table)
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(code, table);
    QStringList lines{QStringLiteral("%1;%2;-;ukey;;").arg(code, table)};
    QSqlQuery q(QSqlDatabase::database(connection));
    q.setForwardOnly(true);
    q.exec("SELECT " + t->columns.join(',') + " FROM " + table);
    const int name = t->columns.indexOf("name");
    while (q.next()) {
        QStringList fields{code, table, "+"};
        for (int i = 0; i < t->columns.size(); ++i)
            fields << q.value(i).toString();
        if (lines.size() % 2 == 0)
            fields[3 + name] += "X";
        lines << fields.join(';') + ';';
    }
    return lines;
}

// The window's list: `count` waypoint lines of the installation, each key
// twice (the second time with a changed name).
QStringList listLines(const QString &connection, int count)
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable("WPT", "WPT");
    QStringList first, lines;
    QSqlQuery q(QSqlDatabase::database(connection));
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT %1 FROM WPT LIMIT %2").arg(t->columns.join(',')).arg(count / 2));
    const int name = t->columns.indexOf("name");
    while (q.next()) {
        QStringList fields{"WPT", "WPT", "+"};
        for (int i = 0; i < t->columns.size(); ++i)
            fields << q.value(i).toString();
        first << fields.join(';');
        fields[3 + name] += "Y";
        lines << fields.join(';');
    }
    return first + lines;
}

struct Kind
{
    const char *name;
    double previewMs = 0, applyMs = 0;
    int lines = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int waypoints = argc > 1 ? QString(argv[1]).toInt() : 200000;
    const int navaids = argc > 2 ? QString(argv[2]).toInt() : 20000;
    const int mixedCount = argc > 3 ? QString(argv[3]).toInt() : 56397;
    const int listCount = argc > 4 ? QString(argv[4]).toInt() : 100000;
    QTemporaryDir dir;
    QString error;
    DemoInstall::Options options;
    options.waypoints = waypoints;
    options.navaids = navaids;
    if (!DemoInstall::create(dir.path(), options, &error)) {
        std::fprintf(stderr, "demo installation: %s\n", qPrintable(error));
        return 1;
    }
    // The apply writes the debug log as the editor does.
    QDir::setCurrent(dir.path());
    qInstallMessageHandler(tarselMessageHandler);
    startDebugLog();
    CGlobalVar settings;
    settings.dirTarsel.setPath(dir.path());
    if (!settings.init())
        return 1;
    const QHash<QString, QString> connections = settings.databases.connections();

    QList<Kind> kinds;
    double mapMs = 0;
    int mapChanges = 0;
    auto measure = [&](const char *name, const QStringList &lines, bool list,
                       const QString &file = QString()) {
        Kind k;
        k.name = name;
        k.lines = lines.size();
        if (!file.isEmpty() && !benchWriteLines(file, lines))
            return;
        QElapsedTimer timer;
        timer.start();
        PreviewResult preview;
        if (!file.isEmpty()) {
            preview = ExchangePreview::previewFile(file, connections);
        } else if (list) {
            preview = ExchangePreview::previewLines(lines, connections, ExchangePreview::ExportList);
        } else {
            // As the window and the command line read a file: raw lines.
            ExchangePreview p(connections, ExchangePreview::ExchangeFile);
            for (const QString &line : lines) {
                if (!p.addRawLine(line.toUtf8() + '\n'))
                    break;
            }
            preview = p.takeResult();
        }
        k.previewMs = timer.nsecsElapsed() / 1e6;
        if (list) { // the kind with changed records
            timer.restart();
            mapChanges = MapFields::previewChanges(preview).size();
            mapMs = timer.nsecsElapsed() / 1e6;
        }
        timer.restart();
        if (list) {
            ExportListExecutor executor(connections.value("GEN"), connections.value("WPT"));
            executor.confirmTableDelete = [](const QString &) { return true; };
            executor.executeList(lines);
        } else {
            Yes yes;
            ExchangeRun(connections, ExchangeRunPolicy::exchangeFile(settings.OSMDB), yes).run(lines);
        }
        k.applyMs = timer.nsecsElapsed() / 1e6;
        kinds << k;
    };
    measure("WPT export", exportLines(settings.connWPT, "WPT", "WPT"), false);
    measure("NAV export", exportLines(settings.connGEN, "GEN", "NAV"), false);
    measure("mixed keyed blocks", benchMixedLines(mixedCount), false);
    const QStringList list = listLines(settings.connWPT, listCount);
    measure("window list, keys twice", list, true);
    measure("the list as a file", list, false, dir.filePath("list.csv"));
    closeDebugLog();
    qInstallMessageHandler(nullptr);

    std::printf("%d waypoints, %d navaids\n", waypoints, navaids);
    std::printf("%-26s %8s %10s %10s %8s %8s  %s\n", "file", "lines", "preview ms", "apply ms",
                "us/line", "", "preview/apply (goal <= 1)");
    for (const Kind &k : kinds)
        std::printf("%-26s %8d %10.0f %10.0f %8.1f %8s  %.2f\n", k.name, k.lines, k.previewMs,
                    k.applyMs, k.previewMs * 1000 / k.lines, "", k.previewMs / k.applyMs);
    std::printf("map changes of the list's preview: %d in %.0f ms (ratio to its apply %.2f)\n",
                mapChanges, mapMs, mapMs / kinds.at(3).applyMs);
    return 0;
}
