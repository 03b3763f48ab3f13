// tarsel-makedemo DIR [--waypoints N] [--navaids N]
//
// Writes a demo simulator installation into DIR: the simulator marker, its
// configuration file and every database with a small sample, plus N
// generated waypoints and navaids for a large data set.

#include "demoinstall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

int usage(QTextStream &err)
{
    err << "usage: tarsel-makedemo DIR [--waypoints N] [--navaids N]\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    QString dir;
    DemoInstall::Options opt;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--waypoints") || a == QLatin1String("--navaids")) {
            bool ok = false;
            const int n = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || n < 0)
                return usage(err);
            (a == QLatin1String("--waypoints") ? opt.waypoints : opt.navaids) = n;
            ++i;
        } else if (a.startsWith(QLatin1String("-")) || !dir.isEmpty()) {
            return usage(err);
        } else {
            dir = a;
        }
    }
    if (dir.isEmpty())
        return usage(err);

    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!DemoInstall::create(dir, opt, &error)) {
        err << "tarsel-makedemo: " << error << '\n';
        return 1;
    }
    out << "Demo installation written to " << dir << " (" << opt.waypoints << " extra waypoints, "
        << opt.navaids << " extra navaids) in " << timer.elapsed() << " ms\n";
    return 0;
}
