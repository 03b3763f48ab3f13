#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// Helpers shared by the benchmark programs.

#include "demoinstall.h"
#include "tarselschema.h"
#include "userprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QObject>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <cstdio>

// Clicks OK on every message box that shows up (polling every millisecond)
// and notes when the first one appeared after restart(): a box that ends a
// long operation tells when that operation finished.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (m_shownAt < 0)
                m_shownAt = m_clock.nsecsElapsed();
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
        });
        m_timer.start(1);
    }
    void restart()
    {
        m_shownAt = -1;
        m_clock.start();
    }
    double shownAfterMs() const { return m_shownAt / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1;
};

// A number the process's own /proc file gives (Linux): procSelf("status",
// "VmHWM") is the peak resident memory in kB, procSelf("status", "VmRSS")
// the resident memory in kB, procSelf("io", "write_bytes") the bytes written
// to storage so far; -1 where there is none.
inline qint64 procSelf(const char *file, const char *field)
{
    QFile f(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A replace line of a table: the values of `given` (column -> value), the
// key-like columns from `key`, numbers elsewhere (n varies them).
inline QString benchReplaceLine(const QString &code, const QString &table, const QString &key,
                                int n, const QHash<QString, QString> &given = {})
{
    const TarselSchema::ExchangeTable *t = TarselSchema::findExchangeTable(code, table);
    QStringList fields{code, table, QStringLiteral("+")};
    for (const QString &column : t->columns) {
        if (given.contains(column))
            fields << given.value(column);
        else if (t->key.contains(column) || column == QLatin1String("iden"))
            fields << key;
        else if (column == QLatin1String("name"))
            fields << QStringLiteral("POINT ") + key;
        else if (column == QLatin1String("ctry"))
            fields << QStringLiteral("FR");
        else if (column.endsWith(QLatin1String("lat")) || column.endsWith(QLatin1String("la")))
            fields << QString::number(160000 + n % 20000 * 1.5, 'g', 10);
        else if (column.endsWith(QLatin1String("lon")) || column.endsWith(QLatin1String("lo")))
            fields << QString::number(1290000 - n % 30000 * 2.25, 'g', 10);
        else
            fields << QString::number(n % 97);
    }
    return fields.join(QLatin1Char(';'));
}

// A file that alternates between the databases, as exchanges of a region
// do: keyed deletes and replaces of waypoints in WPT, then an airport block
// in GEN (the airport, its runways, frequencies and ILS, each deleted by
// key and written again) and navaids, about `count` lines in all.
inline QStringList benchMixedLines(int count)
{
    QStringList lines;
    lines.reserve(count + 16);
    for (int block = 0; lines.size() < count; ++block) {
        const QString b = QString::number(block);
        for (int i = 0; i < 6; ++i) {
            const QString key = QStringLiteral("MW%1X%2").arg(b).arg(i);
            if (i % 3 == 2)
                lines << QStringLiteral("WPT;WPT;-;ukey;MW%1X%2").arg(b).arg(i - 1);
            else
                lines << benchReplaceLine(QStringLiteral("WPT"), QStringLiteral("WPT"), key,
                                          block * 6 + i);
        }
        const QString apt = QStringLiteral("MA%1").arg(b);
        lines << QStringLiteral("GEN;APT;-;ukey;") + apt;
        lines << benchReplaceLine(QStringLiteral("GEN"), QStringLiteral("APT"), apt, block);
        lines << QStringLiteral("GEN;RWY;-;rapt;") + apt;
        for (int r = 0; r < 2; ++r)
            lines << benchReplaceLine(QStringLiteral("GEN"), QStringLiteral("RWY"), apt, block,
                                      {{QStringLiteral("rhid"), QStringLiteral("0%1").arg(r + 1)}});
        lines << QStringLiteral("GEN;COM;-;ckey;%1C1").arg(apt);
        lines << benchReplaceLine(QStringLiteral("GEN"), QStringLiteral("COM"), apt + "C1", block,
                                  {{QStringLiteral("capt"), apt}});
        lines << QStringLiteral("GEN;ILS;-;ikey;%1I1").arg(apt);
        lines << benchReplaceLine(QStringLiteral("GEN"), QStringLiteral("ILS"), apt + "I1", block,
                                  {{QStringLiteral("iapt"), apt}});
        for (int i = 0; i < 3; ++i)
            lines << benchReplaceLine(QStringLiteral("GEN"), QStringLiteral("NAV"),
                                      QStringLiteral("MN%1X%2").arg(b).arg(i), block * 3 + i);
    }
    return lines;
}

inline bool benchWriteLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toUtf8() + '\n';
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    return f.write(out) == out.size();
}


// "--generate DIR WAYPOINTS": the child process a benchmark starts to write
// its demo installation, so that the writing's memory is not the parent's.
// Returns the child's exit code, or -1 when the arguments ask for no child.
inline int benchGenerateChild(int argc, char **argv)
{
    if (argc != 4 || qstrcmp(argv[1], "--generate") != 0)
        return -1;
    QCoreApplication app(argc, argv);
    DemoInstall::Options options;
    options.waypoints = QByteArray(argv[3]).toInt();
    QString error;
    if (!DemoInstall::create(QString::fromLocal8Bit(argv[2]), options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}


// Writes the demo installation with `waypoints` generated waypoints into
// `dir` in a child process (benchGenerateChild), and prints how long it took.
inline bool benchGenerateInChild(const QString &dir, int waypoints)
{
    QElapsedTimer clock;
    clock.start();
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--generate"), dir, QString::number(waypoints)}) != 0) {
        std::fprintf(stderr, "could not generate the installation\n");
        return false;
    }
    std::printf("demo installation with %d generated waypoints: %.0f ms\n", waypoints,
                clock.nsecsElapsed() / 1e6);
    return true;
}

// Every question answered yes, nothing shown.
class QuietPrompts : public UserPrompts
{
public:
    void message(Icon, const QString &, const QString &) override {}
    bool confirm(const QString &, const QString &) override { return true; }
    bool ask(const QString &, const QString &) override { return true; }
    bool retry(const QString &, const QString &) override { return false; }
    QStringList openFileNames(const QString &, const QString &) override { return {}; }
};

#endif // BENCHSUPPORT_H
