// Converts generated DAFIF navaid and waypoint files of 100,000 lines twice:
// through the window's converter slots (offscreen window on a demo
// installation, the file dialog answered by a timer), and through the
// per-line conversions alone into a plain list. Prints both times and their
// ratio; the window should stay within twice the plain conversion.

#include "benchinstall.h"
#include "ceditglobalvar.h"
#include "dafif.h"
#include "loghandler.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Counts data lines only; each generated file has one header line more.
constexpr int lineCount = 100000;

// Deterministic pseudo-random numbers (a linear congruential generator).
struct Lcg
{
    // The fixed seed makes each run produce the same files, so times from different runs can be
    // compared.
    quint32 state = 12345;
    quint32 next()
    {
        // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus.
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after few steps, so they are dropped before
        // callers take remainders. The result has 24 bits.
        return state >> 8;
    }
    // Includes lo but stays below hi, since the fraction reaches at most 0.999999. A remainder of
    // 500000 with -80 and 80 gives 0.
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() % 1000000) / 1e6; }
};

// Takes the generator by reference, so each call moves it on. Three letters allow only 17,576
// values, so identifiers repeat in the navaid file.
QString ident(Lcg &rng, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar('A' + int(rng.next() % 26));
    return s;
}

// DAFIF navaid file: one header line, then 25 tab-separated columns.
bool writeNavFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << "NAV_IDENT\tTYPE\tCTRY\tNAV_KEY_CODE\tSTATE\tNAME\n";
    Lcg rng;
    const char *const countries[] = {"FR", "GM", "UK", "SP", "IT"};
    const char *const types[] = {"1", "2", "4", "5", "7", "3"};
    for (int i = 0; i < lineCount; ++i) {
        QStringList f;
        // All columns exist before some are filled by index; the rest stay empty but keep their
        // tabs.
        for (int c = 0; c < 25; ++c)
            f << QString();
        f[0] = ident(rng, 3);
        f[1] = QString::fromLatin1(types[rng.next() % 6]);
        f[2] = QString::fromLatin1(countries[rng.next() % 5]);
        f[4] = QString::number(rng.next() % 99);
        f[5] = ident(rng, 8);
        f[8] = QStringLiteral("%1M").arg(108000 + rng.next() % 10000);
        f[9] = QStringLiteral("H");
        f[11] = QStringLiteral("HA");
        f[18] = QString::number(rng.uniform(-80, 80), 'f', 6);
        f[20] = QString::number(rng.uniform(-180, 180), 'f', 6);
        // The last column must not be empty: convertPlain trims each line, which would strip
        // trailing tabs and leave fewer columns.
        f[24] = QString::number(rng.next() % 3000);
        out << f.join('\t') << '\n';
    }
    return true;
}

// DAFIF waypoint file: one header line, then 19 tab-separated columns.
bool writeWptFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << "WPT_IDENT\tCTRY\tSTATE\tWPT_NAV_FLAG\tTYPE\tDESC\n";
    Lcg rng;
    rng.state = 777;
    for (int i = 0; i < lineCount; ++i) {
        QStringList f;
        for (int c = 0; c < 19; ++c)
            f << QString();
        f[0] = ident(rng, 5);
        f[1] = QStringLiteral("FR");
        f[2] = QStringLiteral("12");
        // About one line in ten gets "Y".
        f[3] = (rng.next() % 10 == 0) ? QStringLiteral("Y") : QStringLiteral("N");
        f[4] = QStringLiteral("R");
        f[5] = f[0];
        f[7] = QStringLiteral("B");
        f[8] = QString::number(rng.uniform(0, 360), 'f', 1);
        f[9] = QString::number(rng.uniform(0, 100), 'f', 1);
        f[14] = QString::number(rng.uniform(-80, 80), 'f', 6);
        f[16] = QString::number(rng.uniform(-180, 180), 'f', 6);
        f[18] = ident(rng, 3);
        out << f.join('\t') << '\n';
    }
    return true;
}

// The plain road: read the lines, drop the header, split at tabs and convert.
QStringList convertPlain(const QString &fileName,
                         const std::function<Dafif::Result(const QStringList &)> &convert)
{
    QStringList result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QList<QByteArray> lines = file.readAll().split('\n');
    // The newline after the last line leaves an empty element: "h\na\n" splits into "h", "a" and
    // "". Without this step it would be converted as a line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i).trimmed());
        const Dafif::Result r = convert(line.split(QLatin1Char('\t')));
        // Results that are not lines are left out, so the count can be lower than lineCount.
        if (r.isLine())
            result.append(r.text);
    }
    return result;
}

// Answers the open-file dialog of the next slot run with fileName.
void answerFileDialog(const QString &fileName)
{
    // Must be set up before the slot runs, because the slot does not return while its dialog is
    // open; the timer fires in the dialog's own event loop. It has no parent and deletes itself
    // once it has answered.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fileName]() {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            dialog->selectFile(fileName);
            // QFileDialog declares accept as protected, so the call goes through the public one of
            // its base class.
            static_cast<QDialog *>(dialog)->accept(); // runs QFileDialog::accept
        }
    });
    timer->start();
}

// The line counts show whether both roads produced the same amount, without which the ratio means
// little.
struct Figures
{
    qint64 windowMs = 0;
    qint64 plainMs = 0;
    int windowLines = 0;
    int plainLines = 0;
};

Figures measure(MainWindow &window, const char *slot, const QString &fileName,
                const std::function<Dafif::Result(const QStringList &)> &convert)
{
    Figures f;
    QElapsedTimer t;

    // Emptying the model also makes rowCount below count this run alone.
    window.exportModel->setStringList(QStringList()); // no question
    answerFileDialog(fileName);
    t.start();
    // Within one thread the slot is called directly, so the time covers all of it, including up to
    // about 5 ms until the timer answers the dialog.
    QMetaObject::invokeMethod(&window, slot);
    f.windowMs = t.elapsed();
    f.windowLines = window.exportModel->rowCount();

    t.start();
    const QStringList plain = convertPlain(fileName, convert);
    f.plainMs = t.elapsed();
    f.plainLines = plain.size();
    return f;
}

void print(const char *name, const Figures &f)
{
    // A plain time of 0 ms prints ratio 0.00 instead of dividing by zero.
    std::printf("%-10s window %6lld ms (%d lines)   plain %6lld ms (%d lines)   ratio %.2f\n", name,
                static_cast<long long>(f.windowMs), f.windowLines,
                static_cast<long long>(f.plainMs), f.plainLines,
                f.plainMs > 0 ? double(f.windowMs) / double(f.plainMs) : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is constructed, which picks the platform plugin. A value
    // already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const std::unique_ptr<WindowFixture> install = benchInstallation();
    if (!install)
        return 1;
    WindowFixture &fixture = *install;
    // The program's own log handler: every navaid line writes a debug record.
    qInstallMessageHandler(tarselMessageHandler);

    QTemporaryDir dir;
    const QString navFile = dir.filePath(QStringLiteral("NAV.TXT"));
    const QString wptFile = dir.filePath(QStringLiteral("WPT.TXT"));
    if (!writeNavFile(navFile) || !writeWptFile(wptFile)) {
        std::fprintf(stderr, "cannot write the DAFIF files\n");
        return 1;
    }

    MainWindow &window = *fixture.start();
    const CGlobalVar &gv = *window.globalVar;

    std::printf("DAFIF conversion of %d lines (window slot against per-line functions)\n",
                lineCount);
    for (int round = 0; round < 2; ++round) {
        // A fresh state in each round keeps the first round from influencing the second.
        Dafif::NavState state;
        print("NAV", measure(window, "on_btnDafifNav_clicked", navFile, [&](const QStringList &f) {
                  return Dafif::convertNav(f, state, gv);
              }));
        print("WPT", measure(window, "on_btnDafifWpt_clicked", wptFile,
                             [&](const QStringList &f) { return Dafif::convertWpt(f, gv); }));
    }
    // The window goes while the application object and the log handler still exist. The references
    // window and gv must not be used after this.
    fixture.window.reset();
    qInstallMessageHandler(nullptr);
    return 0;
}
