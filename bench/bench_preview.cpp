// Preview against apply: the time ExchangePreview takes to preview an
// exchange file of waypoint replace lines beside the time ExchangeApplier
// takes to apply the same file, on the same demo installation, in the same
// process. Half the lines change a waypoint of the installation, a quarter
// repeat one unchanged and a quarter add new ones.
//
//   bench_preview [waypoints]      (default 200000: installation and lines)

#include "cglobalvar.h"
#include "demoinstall.h"
#include "exchangeapplier.h"
#include "exchangeline.h"
#include "exchangepreview.h"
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The apply logs every statement; the bench keeps that work off the
    // console (a conservative ratio: the editor writes it to its log file).
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int waypoints = argc > 1 ? QString(argv[1]).toInt() : 200000;
    QTemporaryDir dir;
    QString error;
    DemoInstall::Options options;
    options.waypoints = waypoints;
    if (!DemoInstall::create(dir.path(), options, &error)) {
        std::fprintf(stderr, "demo installation: %s\n", qPrintable(error));
        return 1;
    }
    CGlobalVar settings;
    settings.dirTarsel.setPath(dir.path());
    if (!settings.init())
        return 1;
    const QHash<QString, QString> connections{{"GEN", settings.connGEN},
                                              {"WPT", settings.connWPT}};

    // The file, made from the installation's own waypoints.
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable("WPT", "WPT");
    const QString path = dir.filePath("waypoints.CSV");
    int lines = 0;
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QSqlQuery q(QSqlDatabase::database(settings.connWPT));
        q.exec("SELECT " + t->columns.join(',') + " FROM WPT");
        const int name = t->columns.indexOf("name");
        const int ukey = t->columns.indexOf("ukey");
        QByteArray out;
        while (q.next() && lines < waypoints) {
            QStringList fields{"WPT", "WPT", "+"};
            for (int i = 0; i < t->columns.size(); ++i)
                fields << q.value(i).toString();
            if (lines % 2 == 0)
                fields[3 + name] += "X";
            else if (lines % 4 == 1)
                fields[3 + ukey] += "N";
            out += fields.join(';').toUtf8() + '\n';
            ++lines;
        }
        f.write(out);
    }

    QElapsedTimer timer;
    timer.start();
    const PreviewResult preview = ExchangePreview::previewFile(path, connections);
    const double previewMs = timer.nsecsElapsed() / 1e6;

    // The preview's changes as the map shows them.
    timer.restart();
    const int mapChanges = MapFields::previewChanges(preview).size();
    const double mapMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        ExchangeApplier applier;
        int n = 0;
        while (!f.atEnd()) {
            const Exchange::Line line = Exchange::parseRawLine(f.readLine());
            applier.apply(line, connections.value(line.dbCode), ++n);
        }
        applier.commit();
    }
    const double applyMs = timer.nsecsElapsed() / 1e6;

    const PreviewResult::Counts c = preview.tables.value("WPT.WPT");
    std::printf("%d lines on %d waypoints: +%d ~%d =%d -%d, %d warnings\n", lines, waypoints,
                c.added, c.changed, c.unchanged, c.deleted, int(preview.warnings.size()));
    std::printf("preview %.0f ms, apply %.0f ms, ratio preview/apply %.2f (goal <= 1)\n",
                previewMs, applyMs, previewMs / applyMs);
    std::printf("map changes of the preview: %d in %.0f ms (ratio to the apply %.2f)\n", mapChanges,
                mapMs, mapMs / applyMs);
    return 0;
}
