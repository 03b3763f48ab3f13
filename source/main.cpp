#include "boxprompts.h"
#include "commandline.h"
#include "loghandler.h"
#include "mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// The interface's language, as the system's locale gives it: French, or
// English for every other language. The translators are installed on the
// application and must outlive everything that shows text.
void installTranslations(QTranslator &translator, QTranslator &qtTranslator)
{
    const QString locale = QLocale::system().name();
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    qDebug() << "locale" << locale;

    const bool french = language == QLatin1String("fr");
    if (!french) {
        qDebug() << "english version loaded";
        // Resolved against the current directory, then beside the program;
        // a missing file leaves the interface in French.
        const bool loaded =
            translator.load(QStringLiteral("tarseleditor_en")) ||
            translator.load(QStringLiteral("tarseleditor_en"), QCoreApplication::applicationDirPath());
        Q_UNUSED(loaded)
        QCoreApplication::installTranslator(&translator);
    }
    // Qt's own dialogs and buttons speak the interface's language.
    if (qtTranslator.load(QStringLiteral("qtbase_") +
                              (french ? QStringLiteral("fr") : QStringLiteral("en")),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}

} // namespace

// The whole program. With arguments it is the command line, which needs no
// display; without, the window. Messages emitted while QApplication is being
// built still go to Qt's default output; everything after goes to the debug
// log.
int qMain(int argc, char *argv[])
{
    if (CommandLine::wanted(argc, argv)) {
        QCoreApplication app(argc, argv);
        // The command line chooses where its messages go (commandline.h).
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QTranslator translator;
        QTranslator qtTranslator;
        installTranslations(translator, qtTranslator);
        return CommandLine::run(QCoreApplication::arguments());
    }

    QApplication app(argc, argv);
    qInstallMessageHandler(tarselMessageHandler);
    startDebugLog(); // deletes the log of the previous run

    // Declared before the window so that they outlive it.
    QTranslator translator;
    QTranslator qtTranslator;
    installTranslations(translator, qtTranslator);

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
