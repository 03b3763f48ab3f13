/*
 * Turns the program's arguments into one command, runs it without a window and returns its exit
 * code. run() parses the arguments into an Options value, installs a message handler, creates one
 * TerminalPrompts and hands both to the function of the chosen command. Those functions keep
 * directories and connections in a CGlobalVar of their own, stop at the first step that fails, and
 * leave the database work to the classes the program shares. Results go to standard output, while
 * questions, refusals and errors go to standard error, so that output can be piped.
 */
#include "commandline.h"

#include "backupstore.h"
#include "cglobalvar.h"
#include "checkcommand.h"
#include "ciodatabase.h"
#include "databases.h"
#include "databaseupdate.h"
#include "editorsettings.h"
#include "editortables.h"
#include "exchangepreview.h"
#include "loghandler.h"
#include "navdata.h"
#include "navdatacommand.h"
#include "outputfile.h"
#include "sqlmgr.h"
#include "statediff.h"
#include "userprompts.h"
#include "version.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTextStream>

#include <cstdio>

namespace {

// One stream for the whole run: separate QTextStreams on stdout would each buffer their own text
// and could mix up its order. run() flushes this one at the end.
QTextStream &stdOut()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &stdErr()
{
    static QTextStream stream(stderr);
    return stream;
}

// The core's boxes as lines on standard error; questions answered by --yes.
class TerminalPrompts : public UserPrompts
{
public:
    explicit TerminalPrompts(bool yes) : m_yes(yes) {}

    // Stays true after the first question answered no for want of --yes. runApply() reads it to
    // choose between the exit codes Refused and LinesNotApplied.
    bool refusedQuestion() const { return m_refused; }

    void message(Icon, const QString &title, const QString &text) override
    {
        stdErr() << CommandLine::tr("%1 : %2").arg(title, text) << Qt::endl;
    }
    bool confirm(const QString &title, const QString &text) override { return answer(title, text); }
    bool ask(const QString &title, const QString &text) override { return answer(title, text); }
    bool retry(const QString &title, const QString &text) override
    {
        // Retrying needs someone to free the file: go on without it. An
        // apply says so only when it would write the file (runApply).
        if (!quietRetry)
            stdErr() << CommandLine::tr("%1 : %2").arg(title, text) << Qt::endl;
        return false;
    }
    // Set by run() for --apply only; the other commands print the text of a retry question before
    // going on.
    bool quietRetry = false;
    QStringList openFileNames(const QString &, const QString &) override { return {}; }

private:
    // Prints the question even when --yes settles it, so the terminal shows what was accepted. A
    // no is remembered in m_refused, because the caller only sees false.
    bool answer(const QString &title, const QString &text)
    {
        stdErr() << CommandLine::tr("%1 : %2").arg(title, text) << Qt::endl;
        if (m_yes) {
            stdErr() << CommandLine::tr("-> oui (--yes)") << Qt::endl;
            return true;
        }
        stdErr() << CommandLine::tr("-> non (ajoutez --yes pour accepter)") << Qt::endl;
        m_refused = true;
        return false;
    }

    bool m_yes;
    bool m_refused = false;
};

// Qt messages of the commands that write nothing: dropped.
void quietMessageHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

// Everything the arguments said, filled once by parse() and then passed around as const. A
// non-empty error makes the rest meaningless, and run() checks it before looking at the command.
struct Options
{
    enum Command
    {
        None,
        Help,
        Version,
        Preview,
        Apply,
        ListBackups,
        Restore,
        Export,
        Convert,
        Diff,
        Check
    };
    Command command = None;
    QString simDir;
    QString workDir;
    QString file;       // --preview, --apply, --export
    QString backupId;   // --restore
    QString exportKind; // NAV, WPT, M3D, OBJ
    QString exportName; // M3D model or OBJ scene
    QString diffOld;    // --diff OLD [NEW]
    QString diffNew;
    QString outFile;    // --out
    QString fixFile;    // --check --fix
    Exchange::Encoding encoding = Exchange::Encoding::Utf8; // --encoding
    bool json = false;
    bool yes = false;
    NavDataCommand::Arguments convert; // --convert navdata
    QString error; // a usage error
    EditorSettings editor; // the window's settings: work directory, simulator, backups kept
};

// Reads the arguments from index 1, since index 0 is the program's name, and stops at the first
// error. Options may stand before or after the command; if one is given twice, the later value
// replaces the earlier one.
Options parse(const QStringList &args, const EditorSettings &editor)
{
    Options o;
    o.editor = editor;
    // Repeating the same command is accepted, but a different one is an error: "--preview a
    // --apply b" is refused at --apply. An error already noted is kept, so the message names the
    // first problem.
    auto setCommand = [&o](Options::Command c, const QString &arg) {
        if (o.command != Options::None && o.command != c && o.error.isEmpty())
            o.error = CommandLine::tr("Une seule commande à la fois : %1 en plus de la "
                                      "précédente.")
                          .arg(arg);
        o.command = c;
    };
    for (int i = 1; i < args.size() && o.error.isEmpty(); ++i) {
        const QString &a = args.at(i);
        // The value of an option: the next argument.
        auto value = [&](QString &target) {
            // Moves i onto the value, and the loop's own ++i then steps past it: for "--sim DIR"
            // at indexes 1 and 2, i becomes 2 here and the loop goes on at 3. The next argument is
            // taken whatever it looks like, even if it begins with "--".
            if (i + 1 >= args.size()) {
                o.error = CommandLine::tr("%1 attend une valeur.").arg(a);
                return false;
            }
            target = args.at(++i);
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            setCommand(Options::Help, a);
        } else if (a == QLatin1String("--version")) {
            setCommand(Options::Version, a);
        } else if (a == QLatin1String("--sim")) {
            // The result can be ignored here: a missing value sets o.error, which ends the loop.
            value(o.simDir);
        } else if (a == QLatin1String("--work")) {
            value(o.workDir);
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--yes")) {
            o.yes = true;
        } else if (a == QLatin1String("--encoding")) {
            QString name;
            if (!value(name))
                break;
            // Case and hyphens are dropped before comparing, so "UTF-8" becomes "utf8" and
            // "Windows-1252" becomes "windows1252". The error message shows this reduced form, not
            // what was typed.
            name = name.toLower().remove(QLatin1Char('-'));
            if (name == QLatin1String("cp1252") || name == QLatin1String("windows1252"))
                o.encoding = Exchange::Encoding::Windows1252;
            else if (name == QLatin1String("utf8"))
                o.encoding = Exchange::Encoding::Utf8;
            else
                o.error = CommandLine::tr("--encoding attend utf8 ou cp1252, pas %1.").arg(name);
        } else if (a == QLatin1String("--preview")) {
            setCommand(Options::Preview, a);
            value(o.file);
        } else if (a == QLatin1String("--apply")) {
            setCommand(Options::Apply, a);
            value(o.file);
        } else if (a == QLatin1String("--list-backups")) {
            setCommand(Options::ListBackups, a);
        } else if (a == QLatin1String("--restore")) {
            setCommand(Options::Restore, a);
            // The ID is optional, so an argument beginning with "--" is left for the loop:
            // "--restore --yes" keeps backupId empty, which runRestore() reads as the latest
            // backup.
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--")))
                o.backupId = args.at(++i);
        } else if (a == QLatin1String("--diff")) {
            setCommand(Options::Diff, a);
            // NEW is looked for only once OLD was found, and by the same "--" test as a backup ID.
            // Left empty, it stands for the current installation in runDiff().
            if (value(o.diffOld) && i + 1 < args.size() &&
                !args.at(i + 1).startsWith(QLatin1String("--")))
                o.diffNew = args.at(++i);
        } else if (a == QLatin1String("--out")) {
            value(o.outFile);
        } else if (a == QLatin1String("--check")) {
            setCommand(Options::Check, a);
        } else if (a == QLatin1String("--fix")) {
            value(o.fixFile);
        } else if (a == QLatin1String("--export")) {
            setCommand(Options::Export, a);
            if (!value(o.exportKind))
                break;
            o.exportKind = o.exportKind.toUpper();
            // The number of values depends on the kind: M3D and OBJ take a name and then a file, a
            // whole-table export only a file. The kind was put in upper case just above, so "nav"
            // works too.
            if (o.exportKind == QLatin1String("M3D") || o.exportKind == QLatin1String("OBJ")) {
                if (value(o.exportName))
                    value(o.file);
            } else if (CIODataBase::hasWholeTableExport(o.exportKind)) {
                value(o.file);
            } else {
                o.error = CommandLine::tr("--export attend NAV, WPT, M3D ou OBJ, pas %1.")
                              .arg(o.exportKind);
            }
        } else if (a == QLatin1String("--convert")) {
            setCommand(Options::Convert, a);
            QString kind;
            if (!value(kind))
                break;
            if (kind != QLatin1String("navdata")) {
                o.error = CommandLine::tr("--convert attend navdata, pas %1.").arg(kind);
                break;
            }
            // value() left i on "navdata", so this moves it to the first argument after the kind.
            // The index is then passed by address so that NavDataCommand::parse can consume
            // arguments of its own, and the loop continues from wherever it leaves i.
            ++i;
            NavDataCommand::parse(args, &i, &o.convert, &o.error);
        } else {
            o.error = CommandLine::tr("Argument inconnu : %1").arg(a);
        }
    }
    // Options alone, such as "--sim DIR", name nothing to do. This check also guarantees that
    // run() never reaches its switch with None.
    if (o.error.isEmpty() && o.command == Options::None)
        o.error = CommandLine::tr("Aucune commande donnée.");
    return o;
}

// For mistakes in the arguments themselves, hence the pointer to --help; setupError() has the same
// exit code without that hint.
int usageError(const QString &text)
{
    stdErr() << text << Qt::endl << CommandLine::tr("Voir TarselEditor --help.") << Qt::endl;
    return CommandLine::SetupError;
}

// Prints and returns the code in one expression, so a command can end with "return
// setupError(...)".
int setupError(const QString &text)
{
    stdErr() << text << Qt::endl;
    return CommandLine::SetupError;
}

int unreadable(const QString &path, const QString &why)
{
    return setupError(CommandLine::tr("Le fichier %1 ne peut pas être lu : %2")
                          .arg(QDir::toNativeSeparators(path), why));
}

// The simulator and work directories, found as the window finds them.
bool findDirectories(const Options &o, CGlobalVar &settings, QString *error)
{
    // The window's place (two levels below the simulator's directory), else
    // the simulator the window was last given.
    QString simDir = o.simDir;
    // An explicit --sim always wins. The relative "../../" below is used only when the editor
    // knows no simulator either, and it depends on the current directory.
    if (simDir.isEmpty())
        simDir = o.editor.knownSimulatorDirectory();
    settings.dirTarsel.setPath(simDir.isEmpty() ? QStringLiteral("../../") : simDir);
    // The marker is looked up inside the directory, so one that exists but is not an installation
    // is refused as well. The message gives the absolute path, which shows where a relative one
    // led.
    if (!settings.dirTarsel.exists(QLatin1String(Installation::Marker))) {
        *error = CommandLine::tr("Le répertoire de Wend Tarsel n'a pas été trouvé : %1 ne contient "
                                 "pas %2. Indiquez-le avec --sim DIR.")
                     .arg(QDir::toNativeSeparators(settings.dirTarsel.absolutePath()),
                          QLatin1String(Installation::Marker));
        return false;
    }
    // The work directory is only stored here, not checked: commands that do not use it must also
    // run when it is missing. needWorkDirectory() does the checking for those that do.
    settings.dirWork.setPath(o.workDir.isEmpty() ? o.editor.workDirectory() : o.workDir);
    qDebug() << "dirTarsel" << settings.dirTarsel.path();
    qDebug() << "dirWork" << settings.dirWork.path();
    return true;
}

bool needWorkDirectory(const CGlobalVar &settings, QString *error)
{
    // "." is the path of a QDir that was never given one, so it counts as not defined, and a plain
    // "--work ." is refused for the same reason.
    if (!settings.dirWork.path().isEmpty() && settings.dirWork.path() != QLatin1String(".") &&
        settings.dirWork.exists())
        return true;
    *error = CommandLine::tr("Le répertoire de travail n'est pas défini ou n'existe pas (%1) : "
                             "indiquez-le avec --work DIR, ou choisissez-le dans l'éditeur.")
                 .arg(QDir::toNativeSeparators(settings.dirWork.path()));
    return false;
}

// Opens the databases; a wrong version ends the command as it ends the
// window: the version box, then the record.
bool openDatabases(CGlobalVar &settings, UserPrompts &prompts)
{
    // versionError is read only after init() has failed. The box text goes through the prompts to
    // standard error, and the returned record goes to the message handler, which drops it for
    // commands without a log.
    if (!settings.init(prompts)) {
        const CGlobalVar::VersionError &e = settings.versionError;
        qCritical().noquote() << SqlMgr::reportVersionError(prompts, e.file, e.expected, e.found);
        return false;
    }
    return true;
}

// What a command needs before it starts: the directories, the work directory
// (`work`), the open databases (`databases`). Returns Success, or the exit
// code of a failure already reported.
int setUp(const Options &o, CGlobalVar &settings, bool work, bool databases, UserPrompts &prompts)
{
    QString error;
    // The short-circuit keeps the first failure's message: the work directory is not looked at
    // when the simulator was not found. The databases come last, so nothing is opened for a
    // command that cannot run.
    if (!findDirectories(o, settings, &error) || (work && !needWorkDirectory(settings, &error)))
        return setupError(error);
    if (databases && !openDatabases(settings, prompts))
        return CommandLine::SetupError;
    return CommandLine::Success;
}

// Only builds the text and leaves printing to runPreview(). Both forms come from the same
// PreviewResult, but the JSON has each table's emptied count in every case, whereas the text gives
// it only for a table that is deleted whole.
QString preview(const PreviewResult &r, bool json)
{
    if (json) {
        QJsonObject tables;
        for (auto it = r.tables.cbegin(); it != r.tables.cend(); ++it) {
            const PreviewResult::Counts &c = it.value();
            tables.insert(it.key(), QJsonObject{{"added", c.added},
                                                {"changed", c.changed},
                                                {"unchanged", c.unchanged},
                                                {"deleted", c.deleted},
                                                {"emptied", c.emptied}});
        }
        QJsonArray rejected;
        for (const PreviewResult::Message &m : r.rejected)
            rejected.append(QJsonObject{{"line", m.lineNumber}, {"reason", m.text}});
        QJsonArray warnings;
        for (const PreviewResult::Message &m : r.warnings)
            warnings.append(QJsonObject{{"line", m.lineNumber}, {"text", m.text}});
        // Stays null when the preview reached the end of the file, so a reader can test "stops"
        // alone.
        QJsonValue stops = QJsonValue::Null;
        if (r.stoppedAt > 0) {
            const QJsonArray notApplied =
                r.notApplied > 0 ? QJsonArray{r.stoppedAt + 1, r.lineCount} : QJsonArray();
            stops = QJsonObject{
                {"line", r.stoppedAt}, {"reason", r.stopReason}, {"notApplied", notApplied}};
        }
        const QJsonObject lines{{"total", r.lineCount},
                                {"applicable", r.applicable},
                                {"rejected", r.rejected.size()},
                                {"notApplied", r.notApplied}};
        const QJsonObject o{{"tables", tables},     {"rejected", rejected}, {"warnings", warnings},
                            {"lines", lines},       {"stops", stops}};
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) +
               QLatin1Char('\n');
    }
    QString text;
    for (auto it = r.tables.cbegin(); it != r.tables.cend(); ++it) {
        const PreviewResult::Counts &c = it.value();
        text += CommandLine::tr("%1 : %2 ajouté(s), %3 modifié(s), %4 inchangé(s), %5 supprimé(s)")
                    .arg(it.key())
                    .arg(c.added)
                    .arg(c.changed)
                    .arg(c.unchanged)
                    .arg(c.deleted);
        // tableDeleted is tested rather than the count, so deleting a table that was already empty
        // is still mentioned, with 0 records.
        if (c.tableDeleted)
            text += CommandLine::tr(", table vidée (%1 enregistrement(s))").arg(c.emptied);
        text += QLatin1Char('\n');
    }
    if (r.tables.isEmpty())
        text += CommandLine::tr("Aucune modification.") + QLatin1Char('\n');
    text += ExchangePreview::countsText(r) + QLatin1Char('\n');
    if (!r.rejected.isEmpty()) {
        text += CommandLine::tr("Lignes refusées : %1").arg(r.rejected.size()) + QLatin1Char('\n');
        for (const PreviewResult::Message &m : r.rejected)
            text += QStringLiteral("  ") + Exchange::lineMessage(m.lineNumber, m.text) +
                    QLatin1Char('\n');
    }
    if (r.stoppedAt > 0)
        text += ExchangePreview::stopText(r) + QLatin1Char('\n');
    if (!r.warnings.isEmpty()) {
        text += CommandLine::tr("Avertissements : %1").arg(r.warnings.size()) + QLatin1Char('\n');
        for (const PreviewResult::Message &m : r.warnings)
            text += QStringLiteral("  ") + Exchange::lineMessage(m.lineNumber, m.text) +
                    QLatin1Char('\n');
    }
    return text;
}

int runPreview(const Options &o, UserPrompts &prompts)
{
    CGlobalVar settings;
    if (const int code = setUp(o, settings, false, true, prompts))
        return code;
    QString error;
    const PreviewResult r =
        ExchangePreview::previewFile(o.file, settings.databases.connections(), &error, o.encoding);
    // Checked before anything is printed, so an unreadable file leaves standard output empty
    // instead of giving a preview with no changes.
    if (!error.isEmpty())
        return unreadable(o.file, error);
    stdOut() << preview(r, o.json);
    // Rejected lines or a stop give LinesNotApplied; warnings alone do not. A script can therefore
    // use the exit code of --preview to decide whether --apply would get through the whole file.
    return r.rejected.isEmpty() && r.stoppedAt == 0 ? CommandLine::Success
                                                     : CommandLine::LinesNotApplied;
}

int runApply(const Options &o, TerminalPrompts &prompts)
{
    // Opened just to learn early whether it can be read: a mistyped name ends the command before
    // the databases are opened or backed up. It is closed again because the request carries the
    // path, not this handle.
    QFile file(o.file);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(o.file, file.errorString());
    file.close();
    CGlobalVar settings;
    // The work directory is required here, unlike in a preview, because the backup is written
    // under it.
    if (const int code = setUp(o, settings, true, true, prompts))
        return code;

    DatabaseUpdate::Request request;
    request.filePath = o.file;
    request.encoding = o.encoding;
    request.policy = CIODataBase::importPolicy(settings);
    request.connections = settings.databases.connections();
    request.lockedFiles = settings.lockedFiles;
    request.backup = true;
    request.workDirectory = settings.dirWork.absolutePath();
    request.keepCount = o.editor.backupKeepCount();
    PromptsObserver observer(prompts);
    const DatabaseUpdate::Outcome update = DatabaseUpdate::run(request, observer);
    // These two outcomes end the command without a summary. The read error comes first so that a
    // file that became unreadable since the test above gets the same message as one that failed
    // there.
    if (!update.readError.isEmpty())
        return unreadable(o.file, update.readError);
    if (!update.refusal.isEmpty()) {
        stdErr() << update.refusal << Qt::endl;
        return CommandLine::SetupError;
    }
    const ExchangeRunSummary &s = update.summary;
    const BackupStore::Backup &backup = update.backup;
    DatabaseUpdate::adoptOsmConnection(update, settings.connOSM, settings.OSMDB, prompts);
    DatabaseUpdate::tellImportEnd(prompts, o.file, s, update.report);
    // A vetoed run ends here, after tellImportEnd() has had its say, so neither a backup line nor
    // a summary is printed for it.
    if (s.vetoed)
        return CommandLine::SetupError;

    if (backup.isValid())
        stdOut() << CommandLine::tr("Sauvegarde %1 : %2")
                        .arg(backup.id, QDir::toNativeSeparators(backup.folder))
                 << Qt::endl;
    stdOut() << ExchangeRun::summaryText(s) << Qt::endl;
    if (s.stopped || s.cancelled)
        stdOut() << ExchangeRun::stopSentence(s) << Qt::endl;
    // The way back is offered only when the update did not fully go through: it ended early or
    // some change was declined. The single arg() call fills both places marked %1, the name in the
    // sentence and the one in the command to type.
    if (backup.isValid() && (!s.reachedEnd() || s.declined > 0))
        stdOut() << CommandLine::tr(
                        "La sauvegarde %1 rétablit les bases de données telles qu'elles "
                        "étaient avant cette mise à jour : --restore %1 --yes.")
                        .arg(backup.id)
                 << Qt::endl;

    // The order decides the code: a run with one question refused for want of --yes and two failed
    // lines returns Refused, not LinesNotApplied, since adding --yes is the first thing to try.
    // Without a refused question, problems or an early end give LinesNotApplied.
    if (s.declined > 0 && prompts.refusedQuestion())
        return CommandLine::Refused;
    if (!s.problems.isEmpty() || !s.reachedEnd())
        return CommandLine::LinesNotApplied;
    return CommandLine::Success;
}

QString describe(const BackupStore::Backup &b)
{
    QStringList codes;
    for (const BackupStore::Database &db : b.databases)
        codes << db.code;
    // %n is filled by tr() from lineCount, and the five strings go into one arg() call. That call
    // replaces all its markers in a single pass, so a "%2" inside one of the values would stay as
    // it is.
    return CommandLine::tr("%1  %2  %3 (%n ligne(s), %4)  %5", nullptr, b.lineCount)
        .arg(b.id, BackupStore::timeText(b.created), BackupStore::appliedText(b),
             BackupStore::outcomeText(b), codes.join(QLatin1String(", ")));
}

int runListBackups(const Options &o, UserPrompts &prompts)
{
    CGlobalVar settings;
    // Needs the work directory but opens no database: the list comes from the backup store alone.
    if (const int code = setUp(o, settings, true, false, prompts))
        return code;
    BackupStore store(settings.dirWork.absolutePath());
    const QList<BackupStore::Backup> all = store.list();
    // An empty list is an answer, not a failure: the message goes to standard output and the code
    // remains Success. runRestore() treats the same case as an error because it then has nothing
    // to restore.
    if (all.isEmpty())
        stdOut() << CommandLine::tr("Aucune sauvegarde dans %1.")
                        .arg(QDir::toNativeSeparators(store.root()))
                 << Qt::endl;
    for (const BackupStore::Backup &b : all)
        stdOut() << describe(b) << Qt::endl;
    return CommandLine::Success;
}

int runRestore(const Options &o, UserPrompts &prompts)
{
    CGlobalVar settings;
    if (const int code = setUp(o, settings, true, false, prompts))
        return code;
    BackupStore store(settings.dirWork.absolutePath());
    BackupStore::Backup backup;
    if (o.backupId.isEmpty()) {
        const QList<BackupStore::Backup> all = store.list();
        if (all.isEmpty())
            return setupError(CommandLine::tr("Aucune sauvegarde dans %1.")
                                  .arg(QDir::toNativeSeparators(store.root())));
        // Relies on list() giving the newest backup first, the order in which --list-backups shows
        // them.
        backup = all.first();
    } else {
        backup = store.find(o.backupId);
        if (!backup.isValid())
            return setupError(CommandLine::tr("La sauvegarde %1 n'existe pas dans %2.")
                                  .arg(o.backupId, QDir::toNativeSeparators(store.root())));
    }
    // Asked only after the backup was found, so an unknown ID gives SetupError and not Refused.
    // Without --yes the command shows which backup it would take and returns before restore() is
    // called, which makes "--restore" alone a way to look at the latest one.
    if (!o.yes) {
        stdErr() << CommandLine::tr("La restauration remettrait les bases de données dans "
                                    "l'état où elles étaient quand cette sauvegarde a été "
                                    "prise, avant la mise à jour :")
                 << Qt::endl
                 << describe(backup) << Qt::endl
                 << CommandLine::tr("Ajoutez --yes pour la faire.") << Qt::endl;
        return CommandLine::Refused;
    }
    qDebug() << "restore" << backup.id;
    if (!store.restore(backup))
        return setupError(store.error());
    stdOut() << CommandLine::tr("Sauvegarde restaurée : %1").arg(describe(backup)) << Qt::endl;
    return CommandLine::Success;
}

// The file a command writes, before anything is read (OutputFile's rule):
// refused (exit 1), or an existing file without --yes (exit 3). Success when
// the command may go on.
int checkOutputFile(const QString &path, const QStringList &inputs, bool yes)
{
    // The inputs are the files the command reads; they are passed along so that the output cannot
    // be one of them.
    const OutputFile::Check check = OutputFile::check(path, inputs);
    if (check.verdict == OutputFile::Refused)
        return setupError(check.reason);
    if (check.verdict == OutputFile::ExistsNeedsConsent && !yes) {
        stdErr() << CommandLine::tr("Le fichier %1 existe déjà : ajoutez --yes pour le remplacer.")
                        .arg(QDir::toNativeSeparators(path))
                 << Qt::endl;
        return CommandLine::Refused;
    }
    return CommandLine::Success;
}

int runExport(const Options &o, UserPrompts &prompts)
{
    CGlobalVar settings;
    if (const int code = setUp(o, settings, false, true, prompts))
        return code;
    // The export's database; its connection is empty when it did not open.
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(o.exportKind);
    // A kind without an entry in the editor's tables is taken as the database code itself. The
    // code, not the kind, is the key of the connections and the name in the error message.
    const QString code = table != nullptr ? table->dbCode : o.exportKind;
    const QString connection = settings.databases.connections().value(code);
    if (connection.isEmpty())
        return setupError(CommandLine::tr("La base de données %1 n'est pas ouverte.").arg(code));
    // Made absolute once, so that the check, the export and the directory given to exportOBJ() all
    // refer to the same place.
    const QString file = QFileInfo(o.file).absoluteFilePath();
    // The false asks Qt for the connection without opening it; only its database name is wanted,
    // as the input the export must not overwrite.
    const QString input = QSqlDatabase::database(connection, false).databaseName();
    if (const int refused = checkOutputFile(file, {input}, o.yes))
        return refused;
    CIODataBase exporter(prompts);
    bool ok = false;
    // parse() has let through only kinds with a whole-table export, M3D and OBJ, so the last
    // branch can assume OBJ. A kind added to parse() needs a branch here as well.
    if (CIODataBase::hasWholeTableExport(o.exportKind))
        ok = exporter.exportWholeTable(o.exportKind, connection, file);
    else if (o.exportKind == QLatin1String("M3D"))
        ok = exporter.exportM3D(connection, o.exportName, file);
    else
        ok = exporter.exportOBJ(connection, QFileInfo(file).dir(), o.exportName, file);
    return ok ? CommandLine::Success : CommandLine::SetupError;
}

// A navdata conversion for the installation given by --sim, else the one
// the window knows; with none found, the documented defaults.
int runConvert(const Options &o, UserPrompts &prompts)
{
    // A copy, because the installation's files are added to it and the parsed options are const.
    NavDataCommand::Arguments a = o.convert;
    CGlobalVar settings;
    QString error;
    // Three cases: an installation was found and its databases must open; none was found although
    // --sim named one, which is an error; or none was found and none was named, and the conversion
    // goes on with the arguments as parsed.
    if (findDirectories(o, settings, &error)) {
        if (!openDatabases(settings, prompts))
            return CommandLine::SetupError;
        a.installation = NavData::installationFiles(settings.databases);
        a.installationDir = settings.dirTarsel.absolutePath();
    } else if (!o.simDir.isEmpty()) {
        return setupError(error);
    }
    // The output rule is passed as a function because the output's name and inputs are known only
    // inside the conversion. It holds the options by reference, so it may be called only while
    // this command runs.
    return NavDataCommand::run(a, stdOut(), stdErr(),
                               [&o](const QString &out, const QStringList &inputs) {
                                   return checkOutputFile(QFileInfo(out).absoluteFilePath(),
                                                          inputs, o.yes);
                               });
}

// The comparison's counts as one JSON object: per table the records added,
// changed, deleted and unchanged and the lines written; the warnings; the
// lines written in all (the sum of the tables' lines).
QString diffJson(const StateDiff::Result &r)
{
    QJsonObject tables;
    for (auto it = r.tables.cbegin(); it != r.tables.cend(); ++it) {
        const StateDiff::Counts &c = it.value();
        tables.insert(it.key(), QJsonObject{{"added", c.added},
                                            {"changed", c.changed},
                                            {"deleted", c.deleted},
                                            {"unchanged", c.unchanged},
                                            {"lines", c.lines}});
    }
    const QJsonObject o{{"tables", tables},
                        {"warnings", QJsonArray::fromStringList(r.warnings)},
                        {"lines", r.lineCount}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
}

// The exchange lines from one state of the databases to another (the
// current installation unless NEW is given): counts on standard output, or
// JSON in the preview's shape, warnings on standard error; the lines into
// --out. Warnings (differences the lines cannot carry) give exit code 2.
int runDiff(const Options &o, UserPrompts &prompts)
{
    CGlobalVar settings;
    // With NEW given no installation takes part, so none has to be found. The work directory is
    // still set, without being checked, because it is passed to resolve() for both states.
    if (o.diffNew.isEmpty()) {
        if (const int code = setUp(o, settings, false, false, prompts))
            return code;
    } else {
        settings.dirWork.setPath(o.workDir.isEmpty() ? o.editor.workDirectory() : o.workDir);
    }
    // An unset work path is passed on as an empty string and is not made absolute.
    const QString work =
        settings.dirWork.path().isEmpty() ? QString() : settings.dirWork.absolutePath();
    const StateDiff::State from = StateDiff::resolve(o.diffOld, work);
    const StateDiff::State to =
        o.diffNew.isEmpty() ? StateDiff::fromInstallation(settings.dirTarsel.absolutePath())
                            : StateDiff::resolve(o.diffNew, work);
    // Both states are checked before any comparison; when both are invalid, the message is the one
    // for OLD.
    for (const StateDiff::State *state : {&from, &to}) {
        if (!state->isValid())
            return setupError(state->error);
    }
    const QString file = o.outFile.isEmpty() ? QString() : QFileInfo(o.outFile).absoluteFilePath();
    if (!file.isEmpty()) {
        // The files of both states count as inputs, so --out cannot replace a database that the
        // comparison is about to read.
        if (const int refused = checkOutputFile(file, from.paths() + to.paths(), o.yes))
            return refused;
    }
    // Without --out the same comparison runs with a callback that ignores its text and returns
    // true, so the counts are worked out and no file is made.
    const StateDiff::Result r = file.isEmpty()
                                    ? StateDiff::compare(from, to, [](const QString &) { return true; })
                                    : StateDiff::writeFile(from, to, file);
    if (!r.error.isEmpty())
        return setupError(r.error);
    // The JSON object already holds the warnings and the number of lines, so neither is printed
    // again and standard output carries nothing but the object.
    if (o.json) {
        stdOut() << diffJson(r);
    } else {
        stdOut() << r.summary();
        for (const QString &w : qAsConst(r.warnings))
            stdErr() << CommandLine::tr("Avertissement : %1").arg(w) << Qt::endl;
        if (!file.isEmpty())
            stdOut() << CommandLine::tr("%n ligne(s) écrite(s) dans %1", nullptr, r.lineCount)
                            .arg(QDir::toNativeSeparators(file))
                     << Qt::endl;
    }
    return r.warnings.isEmpty() ? CommandLine::Success : CommandLine::LinesNotApplied;
}

// The check of the whole databases, which only reads them.
int runCheck(const Options &o, UserPrompts &prompts)
{
    CGlobalVar settings;
    // The databases are not opened through the settings: CheckCommand finds the files itself from
    // the directory set below. Its exit code is returned unchanged, so 2 means here that something
    // was found.
    if (const int code = setUp(o, settings, false, false, prompts))
        return code;
    CheckCommand::Arguments a;
    a.simDir = settings.dirTarsel.absolutePath();
    a.fixFile = o.fixFile;
    a.json = o.json;
    a.yes = o.yes;
    return CheckCommand::run(a, stdOut(), stdErr());
}

} // namespace

bool CommandLine::wanted(int argc, char *argv[])
{
    // Any argument selects the command line, even an unknown one, which then ends in a usage error
    // instead of opening the window.
    Q_UNUSED(argv)
    return argc > 1;
}

QString CommandLine::helpText()
{
    // The exit codes and defaults told here repeat what the functions above do, so a change there
    // has to be made in this text too. The parts on conversion and checking come from their own
    // classes and are placed between two separately translated pieces.
    return tr("Usage :\n"
              "  TarselEditor                 ouvre la fenêtre de l'éditeur\n"
              "  TarselEditor [--sim DIR] [--work DIR] --preview FICHIER [--json]\n"
              "        [--encoding cp1252]\n"
              "      montre ce que le fichier d'échange changerait, sans rien écrire\n"
              "  TarselEditor [--sim DIR] [--work DIR] --apply FICHIER [--yes]\n"
              "        [--encoding cp1252]\n"
              "      sauvegarde les bases de données puis applique le fichier\n"
              "  TarselEditor [--sim DIR] [--work DIR] --list-backups\n"
              "      liste les sauvegardes, la plus récente d'abord\n"
              "  TarselEditor [--sim DIR] [--work DIR] --restore [ID] --yes\n"
              "      remet les bases de données d'une sauvegarde (la plus récente sans ID)\n"
              "  TarselEditor [--sim DIR] --export NAV|WPT FICHIER [--yes]\n"
              "  TarselEditor [--sim DIR] --export M3D|OBJ NOM FICHIER [--yes]\n"
              "      exporte une table, un modèle 3D ou une scène en fichier d'échange\n"
              "  TarselEditor --help | --version\n"
              "\n"
              "Options :\n"
              "  --sim DIR   répertoire de Wend Tarsel (par défaut : deux niveaux au-dessus du\n"
              "              répertoire courant, sinon celui choisi dans l'éditeur)\n"
              "  --work DIR  répertoire de travail, où vont les sauvegardes (par défaut : celui\n"
              "              de l'éditeur, dans editor.ini)\n"
              "  --json      aperçu en un objet JSON\n"
              "  --encoding cp1252\n"
              "              lit le fichier en Windows-1252 plutôt qu'en UTF-8\n"
              "  --yes       répond oui aux questions (suppression d'une table entière,\n"
              "              fichier existant, restauration)\n"
              "\n"
              "Codes de sortie : 0 réussite (--preview : toutes les lignes s'appliqueraient) ;\n"
              "1 erreur d'usage ou de mise en place, rien n'a été écrit ;\n"
              "2 des lignes ont été (ou seraient) refusées, ont échoué, ou n'ont pas été\n"
              "appliquées après un arrêt ; 3 une question demandait --yes.\n") +
           NavDataCommand::helpText() + CheckCommand::helpText() +
           tr("\n"
              "Partager ses modifications :\n"
              "  TarselEditor [--sim DIR] [--work DIR] --diff ANCIEN [NOUVEAU] [--out FICHIER]\n"
              "               [--json] [--yes]\n"
              "      les lignes d'échange qui font passer les bases de données de l'état\n"
              "      ANCIEN à l'état NOUVEAU (par défaut : l'installation actuelle) ; un état\n"
              "      est l'ID d'une sauvegarde (--list-backups), le répertoire d'une\n"
              "      installation ou un répertoire de fichiers de bases de données. Code 2 :\n"
              "      des différences ne peuvent pas être écrites (avertissements).\n");
}

int CommandLine::run(const QStringList &arguments, const EditorSettings &settings)
{
    const Options o = parse(arguments, settings);
    // Returns before a message handler is installed or a log started, so a mistyped command does
    // not delete the log of the previous run.
    if (!o.error.isEmpty())
        return usageError(o.error);

    // Only the commands that write keep the debug log; the others write
    // nothing anywhere.
    const bool writes = o.command == Options::Apply || o.command == Options::Restore ||
                        o.command == Options::Export || o.command == Options::Convert;
    if (writes) {
        qInstallMessageHandler(tarselMessageHandler);
        startDebugLog(); // deletes the log of the previous run, as the window does
        qDebug() << "\n\n-------------------->\nStarting TarselEditor command line"
                 << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                 << arguments.mid(1);
    } else {
        // Without this, Qt's default handler would show debug lines, such as the directories
        // printed by findDirectories(), among the command's own messages.
        qInstallMessageHandler(quietMessageHandler);
    }

    TerminalPrompts prompts(o.yes);
    // A file that cannot be freed matters to an apply only if it would be written, so the general
    // message is held back for that command.
    prompts.quietRetry = o.command == Options::Apply;
    int code = Success;
    switch (o.command) {
    case Options::Help:
        stdOut() << helpText();
        break;
    case Options::Version:
        stdOut() << QStringLiteral("Tarsel Editor %1").arg(QLatin1String(TARSEL_VERSION))
                 << Qt::endl;
        break;
    case Options::Preview:
        code = runPreview(o, prompts);
        break;
    case Options::Apply:
        code = runApply(o, prompts);
        break;
    case Options::ListBackups:
        code = runListBackups(o, prompts);
        break;
    case Options::Restore:
        code = runRestore(o, prompts);
        break;
    case Options::Export:
        code = runExport(o, prompts);
        break;
    case Options::Convert:
        code = runConvert(o, prompts);
        break;
    case Options::Diff:
        code = runDiff(o, prompts);
        break;
    case Options::Check:
        code = runCheck(o, prompts);
        break;
    // Not reached, since parse() turns a missing command into an error; the label keeps the switch
    // complete over the enum.
    case Options::None:
        break;
    }
    // Text that does not end in Qt::endl, such as the help or a JSON object, may still be in the
    // buffers, so both are emptied before the code is returned.
    stdOut().flush();
    stdErr().flush();
    if (writes)
        qDebug() << "command line exit code" << code;
    return code;
}
