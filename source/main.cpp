#include "boxprompts.h"
#include "loghandler.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>

// The whole program. Messages emitted while QApplication is being built still
// go to Qt's default output; everything after goes to the debug log.
int qMain(int argc, char *argv[])
{
    // Questions about the program are answered without a window.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tarsel Editor %s\n", MainWindow::version);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: %s [--help] [--version]\n"
                        "Tarsel Editor, the editor of the Wend Tarsel world databases.\n"
                        "  --help     show this help and exit\n"
                        "  --version  show the version and exit\n",
                        argv[0]);
            return 0;
        }
    }

    QApplication app(argc, argv);
    qInstallMessageHandler(tarselMessageHandler);
    startDebugLog(); // deletes the log of the previous run

    const QString locale = QLocale::system().name();
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    qDebug() << "locale" << locale;

    // Declared before the window so that they outlive it.
    QTranslator translator;
    QTranslator qtTranslator;
    const bool french = language == QLatin1String("fr");
    if (!french) {
        qDebug() << "english version loaded";
        // Resolved against the current directory; a missing file leaves the
        // interface in French.
        // An installed program finds it in its share directory instead.
        if (!translator.load(QStringLiteral("tarseleditor_en")))
            translator.load(QStringLiteral("tarseleditor_en"),
                            QCoreApplication::applicationDirPath() +
                                QStringLiteral("/../share/tarseleditor/translations"));
        app.installTranslator(&translator);
    }
    // Qt's own dialogs and buttons speak the interface's language.
    if (qtTranslator.load(QStringLiteral("qtbase_") +
                              (french ? QStringLiteral("fr") : QStringLiteral("en")),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    // The core's messages and questions are the editor's boxes.
    BoxPrompts::install();

    MainWindow window;
    window.show();
    return app.exec();
}

// The platform entry (the Windows GUI glue reaches it the same way) hands the
// command line over unchanged.
int main(int argc, char *argv[])
{
    return qMain(argc, argv);
}
