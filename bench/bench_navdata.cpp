// X-Plane / FlightGear navdata conversion: the time to convert the files
// for a demo installation of 130,000 waypoints and 20,000 navaids (read and
// matched against) beside the time to apply the exchange file it writes to
// that installation, in the same process (goal: converting takes no longer than
// applying), and the peak memory of the process when the conversion ends
// (goal: under 300 MB for the world).
//
//   bench_navdata [DIR]
//
// DIR holds apt.dat, nav.dat, fix.dat and awy.dat (gzip or not, in
// subdirectories or not), for example the FlightGear data
// (/usr/share/games/flightgear with Airports/ and Navaids/). Without DIR, a
// synthetic world of the same size is written first: 35 000 airports with
// their runways, frequencies and pavement rows, 20 000 navaids, 120 000
// fixes and 80 000 airway segments.

#include "benchsupport.h"
#include "cglobalvar.h"
#include "ciodatabase.h"
#include "demoinstall.h"
#include "navdata.h"
#include "testinstall.h"
#include "userprompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Peak resident memory of the process in MB (Linux), or -1.
double peakMegabytes()
{
    const qint64 kb = procSelf("status", "VmHWM");
    return kb < 0 ? -1 : kb / 1024.0;
}

class Out
{
public:
    explicit Out(const QString &path) : m_file(path) { m_file.open(QIODevice::WriteOnly); }
    ~Out() { flush(); }
    Out &operator<<(const QByteArray &text)
    {
        m_buffer += text;
        if (m_buffer.size() > (1 << 20))
            flush();
        return *this;
    }

private:
    void flush()
    {
        m_file.write(m_buffer);
        m_buffer.clear();
    }
    QFile m_file;
    QByteArray m_buffer;
};

QByteArray num(double v, int decimals = 6)
{
    return QByteArray::number(v, 'f', decimals);
}

// The synthetic world, written in the older generation of each format.
void writeWorld(const QString &dir)
{
    const int airports = 35000, navaids = 20000, fixes = 120000, segments = 80000;
    auto lat = [](int i, int n) { return -60.0 + 130.0 * (i % n) / n + (i % 7) * 0.01; };
    auto lon = [](int i, int n) { return -179.0 + 358.0 * ((i * 7919) % n) / n; };
    auto ident = [](const char *prefix, int i) { return prefix + QByteArray::number(i, 36).toUpper(); };
    {
        Out apt(dir + "/apt.dat");
        apt << "I\n1000 Version - synthetic world\n\n";
        for (int i = 0; i < airports; ++i) {
            const double a = lat(i, airports), o = lon(i, airports);
            apt << "1 " << QByteArray::number(i % 3000) << " 1 0 " << ident("Z", i)
                << " Synthetic airport " << QByteArray::number(i) << "\n";
            apt << "100 45.00 1 0 0.25 1 3 1 09 " << num(a) << " " << num(o)
                << " 0 0 3 0 0 0 27 " << num(a) << " " << num(o + 0.03) << " 0 0 3 0 0 0\n";
            apt << "54 11875 TOWER\n53 12180 GROUND\n50 12712 ATIS\n";
            for (int k = 0; k < 30; ++k)
                apt << "111 " << num(a + k * 1e-4) << " " << num(o + k * 1e-4) << "\n";
        }
        apt << "99\n";
    }
    {
        Out nav(dir + "/nav.dat");
        nav << "I\n810 Version - synthetic world\n\n";
        for (int i = 0; i < navaids; ++i) {
            const double a = lat(i, navaids) + 0.2, o = lon(i, navaids);
            nav << (i % 2 ? "3 " : "2 ") << num(a) << " " << num(o) << " 100 "
                << (i % 2 ? "11300" : "350") << " 100 0.0 " << ident("N", i) << " NAVAID "
                << (i % 2 ? "VOR-DME\n" : "NDB\n");
            if (i % 2)
                nav << "12 " << num(a) << " " << num(o) << " 100 11300 100 0.0 " << ident("N", i)
                    << " NAVAID VOR-DME\n";
        }
        nav << "99\n";
    }
    {
        Out fix(dir + "/fix.dat");
        fix << "I\n600 Version - synthetic world\n\n";
        for (int i = 0; i < fixes; ++i)
            fix << num(lat(i, fixes) + 0.1) << " " << num(lon(i, fixes)) << " " << ident("F", i)
                << "\n";
        fix << "99\n";
    }
    {
        Out awy(dir + "/awy.dat");
        awy << "I\n640 Version - synthetic world\n\n";
        for (int i = 0; i < segments; ++i) {
            const int a = i % fixes, b = (i + 1) % fixes;
            awy << ident("F", a) << " " << num(lat(a, fixes) + 0.1) << " " << num(lon(a, fixes))
                << " " << ident("F", b) << " " << num(lat(b, fixes) + 0.1) << " "
                << num(lon(b, fixes)) << " 1 050 460 " << ident("A", i % 2000) << "\n";
        }
        awy << "99\n";
    }
}

// The debug records of the conversion and of the apply: dropped.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QuietPrompts prompts;
    QTemporaryDir work;
    if (!work.isValid())
        return 1;

    QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (source.isEmpty()) {
        source = work.filePath(QStringLiteral("world"));
        QDir().mkpath(source);
        std::printf("writing a synthetic world into %s\n", qPrintable(source));
        writeWorld(source);
    }
    NavData::Options options;
    QString error;
    if (!NavData::findSources({source}, &options.sources, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The installation the lines are for, with as many waypoints and
    // navaids as a real one: the conversion reads it and matches against it.
    const QString sim = work.filePath(QStringLiteral("sim"));
    DemoInstall::Options demo;
    demo.waypoints = 130000;
    demo.navaids = 20000;
    if (!DemoInstall::create(sim, demo, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (const char *code : {"GEN", "WPT", "RTE"})
        options.installation.insert(QLatin1String(code),
                                    QDir(sim).filePath(QStringLiteral("SQL/") +
                                                       DemoInstall::databaseFileName(QLatin1String(code))));
    const double peakBefore = peakMegabytes();
    const QString exchange = work.filePath(QStringLiteral("navdata.CSV"));
    QElapsedTimer timer;
    timer.start();
    std::clock_t cpu = std::clock();
    const NavData::Summary s = NavData::convert(options, exchange);
    const double convertSeconds = timer.nsecsElapsed() / 1e9;
    const double convertCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    const double peakAfter = peakMegabytes();
    if (!s.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error));
        return 1;
    }
    for (const QString &line : NavData::summaryLines(s))
        std::printf("  %s\n", qPrintable(line));

    // The apply of the written file to that installation.
    double applySeconds = 0;
    double applyCpu = 0;
    {
        CGlobalVar settings;
        settings.dirTarsel.setPath(sim);
        settings.dirWork.setPath(work.path());
        settings.init(prompts);
        QFile f(exchange);
        f.open(QIODevice::ReadOnly);
        CIODataBase io(prompts);
        timer.start();
        cpu = std::clock();
        io.importDB(f, &settings);
        applySeconds = timer.nsecsElapsed() / 1e9;
        applyCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    }
    TestInstall::closeAllConnections();

    // Wall time, and the processor time of the process, which a busy
    // machine disturbs less.
    std::printf("conversion        %8.1f s (processor %.1f s)\n", convertSeconds, convertCpu);
    std::printf("apply of output   %8.1f s (processor %.1f s)\n", applySeconds, applyCpu);
    std::printf("ratio conversion/apply  %.2f, processor %.2f (goal: 1 or less)\n",
                convertSeconds / applySeconds, convertCpu / applyCpu);
    std::printf("peak memory       %8.0f MB at the end of the conversion (%.0f MB before it; "
                "goal: under 300)\n",
                peakAfter, peakBefore);
    return 0;
}
