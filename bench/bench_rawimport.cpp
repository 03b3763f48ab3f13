// The Import tab's "Ajouter" on pasted lists: ordinary points, a long line
// without blanks (64k and 128k characters), and a thousand lines of the
// longest length read. Each is run through the window's slot (offscreen
// window on a demo installation: conversion, both text boxes, the export
// list) and through the conversion alone; prints both times and their ratio.
// The window should stay within a small factor of the conversion, and the
// long lines should cost no more than short ones.

#include "benchinstall.h"
#include "ceditglobalvar.h"
#include "converters.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QStringListModel>
#include <QTextEdit>

#include <cstdio>

namespace {

QString points(int count, int nameLength)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name = QStringLiteral("P%1").arg(i);
        name += QString(qMax(0, nameLength - name.size()), QLatin1Char('X'));
        lines << QStringLiteral("%1 %2 %3 %4.5 N - %5 %6 07 E")
                     .arg(name)
                     .arg(i % 90)
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 180, 3, 10, QLatin1Char('0'))
                     .arg((i * 7) % 60, 2, 10, QLatin1Char('0'));
    }
    return lines.join(QLatin1Char('\n'));
}

void measure(MainWindow &window, const char *name, const QString &text)
{
    using namespace Converters;
    window.findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(text);
    window.exportModel->setStringList(QStringList());

    QElapsedTimer t;
    t.start();
    QMetaObject::invokeMethod(&window, "on_btnImportRawData_clicked");
    QCoreApplication::processEvents();
    const qint64 windowMs = t.elapsed();
    const int windowLines = window.exportModel->rowCount();

    t.start();
    const RawImport plain = convertRawList(text, RawDataType::WptHigh, CoordModel::Model1,
                                           QStringLiteral("FR"), *window.globalVar);
    const qint64 plainMs = qMax<qint64>(1, t.elapsed());
    std::printf("%-28s window %6lld ms (%5d lines)   plain %6lld ms (%5d lines, %d errors)"
                "   ratio %.1f\n",
                name, static_cast<long long>(windowMs), windowLines,
                static_cast<long long>(plainMs), plain.lines.size(), plain.errors.size(),
                double(windowMs) / double(plainMs));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const std::unique_ptr<WindowFixture> install = benchInstallation();
    if (!install)
        return 1;
    WindowFixture &fixture = *install;
    MainWindow &window = *fixture.start();
    window.findChild<QRadioButton *>(QStringLiteral("btnWptHigh"))->setChecked(true);
    window.findChild<QRadioButton *>(QStringLiteral("btnModele1"))->setChecked(true);

    std::printf("Import tab, \"Ajouter\" (window slot against the conversion alone)\n");
    for (int round = 0; round < 2; ++round) {
        measure(window, "10000 points", points(10000, 5));
        measure(window, "64k characters, no blank",
                points(10, 5) + "\n" + QString(65536, QLatin1Char('A')));
        measure(window, "128k characters, no blank",
                points(10, 5) + "\n" + QString(131072, QLatin1Char('A')));
        measure(window, "1000 lines of 1000 characters",
                points(1000, Converters::maxRawLineLength - 30));
    }
    fixture.window.reset();
    return 0;
}
