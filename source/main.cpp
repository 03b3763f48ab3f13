#include "ceditglobalvar.h"
#include "commandline.h"
#include "loghandler.h"
#include "mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Installs the translations of the interface's language: none for French,
// the editor's English otherwise, and Qt's own texts in either. The
// translators must outlive everything that shows text.
void installTranslations(bool french, QTranslator &translator, QTranslator &qtTranslator)
{
    if (!french) {
        // Resolved against the current directory, then beside the program,
        // then in the share directory of an installed program; a missing
        // file leaves the interface in French.
        const QString name = QStringLiteral("tarseleditor_en");
        const QString dir = QCoreApplication::applicationDirPath();
        const bool loaded =
            translator.load(name) || translator.load(name, dir) ||
            translator.load(name, dir + QStringLiteral("/../share/tarseleditor/translations"));
        Q_UNUSED(loaded)
        QCoreApplication::installTranslator(&translator);
        // Numbers and dates are written as the interface's language writes them.
        if (QLocale().language() != QLocale::English)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    // Qt's own dialogs and buttons speak the interface's language.
    if (qtTranslator.load(QStringLiteral("qtbase_") +
                              (french ? QStringLiteral("fr") : QStringLiteral("en")),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}

// The system's language is French: the interface stays untranslated.
bool systemIsFrench()
{
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0) == QLatin1String("fr");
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
        const EditorSettings settings(CEditGlobalVar::useLocationsFor(QDir::currentPath()).settings);
        // The command line chooses where its messages go (commandline.h).
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QTranslator translator;
        QTranslator qtTranslator;
        installTranslations(systemIsFrench(), translator, qtTranslator);
        return CommandLine::run(QCoreApplication::arguments(), settings);
    }

    QApplication app(argc, argv);
    // Beside the program inside a simulator installation, per user otherwise.
    const EditorSettings settings(CEditGlobalVar::useLocationsFor(QDir::currentPath()).settings);
    qInstallMessageHandler(tarselMessageHandler);
    startDebugLog(); // deletes the log of the previous run

    qDebug() << "locale" << QLocale::system().name();
    const bool french = systemIsFrench();
    if (!french)
        qDebug() << "english version loaded";
    // Declared before the window so that they outlive it.
    QTranslator translator;
    QTranslator qtTranslator;
    installTranslations(french, translator, qtTranslator);

    MainWindow window(settings);
    int code = 1;
    if (window.fatalRecord().isEmpty()) {
        window.show();
        code = app.exec();
    }
    // A database of the wrong version ends the program, its record last in
    // the log.
    if (!window.fatalRecord().isEmpty())
        qFatal("%s", qPrintable(window.fatalRecord()));
    return code;
}

// The platform entry (the Windows GUI glue reaches it the same way) hands the
// command line over unchanged.
int main(int argc, char *argv[])
{
    return qMain(argc, argv);
}
