#include "applyflow.h"

#include "runbackup.h"

#include "backupstore.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "databases.h"
#include "exchangepreview.h"
#include "exportlistexecutor.h"
#include "jobprogresspanel.h"
#include "previewdialog.h"
#include "sqlmgr.h"
#include "userprompts.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QThread>

// One file, or the export list, to apply.
struct ApplyFlow::Item
{
    QString filePath;  // empty: the export list
    QStringList lines; // the export list's lines
    ExportListHooks hooks;
    Exchange::Encoding encoding = Exchange::Encoding::Utf8; // the file's
    bool isExportList() const { return filePath.isEmpty(); }
};

// What the apply's worker leaves for the end box.
struct ApplyFlow::Outcome
{
    ExchangeRunSummary summary;
    QStringList errors; // the import's or the export list's problems
    QString backupName; // the backup taken before the first write
    BackupStore::Backup backup;
    std::shared_ptr<QLockFile> applyLock; // held while the run writes
    int done = 0;       // lines done when the run ended (progress)
    bool osmRegistered = false;
    QString openError; // the file could not be read
};

// The user prompts while a flow lives: calls from the GUI thread go to the
// window's prompts; calls from a worker are asked on the GUI thread through
// the job's context while the worker waits.
class ApplyFlow::Prompts : public UserPrompts
{
public:
    // Installed while a worker runs: the prompts installed before stay the
    // window's, and come back after.
    void install()
    {
        m_gui = &UserPrompts::instance();
        UserPrompts::install(this);
    }
    void uninstall()
    {
        if (&UserPrompts::instance() == this)
            UserPrompts::install(m_gui);
    }

    void setContext(JobContext *context)
    {
        QMutexLocker lock(&m_mutex);
        m_context = context;
    }

    void message(Icon icon, const QString &title, const QString &text) override
    {
        onGui(
            [&] {
                m_gui->message(icon, title, text);
                return 0;
            },
            0);
    }
    bool confirm(const QString &title, const QString &text) override
    {
        return onGui([&] { return int(m_gui->confirm(title, text)); }, 0) != 0;
    }
    bool ask(const QString &title, const QString &text) override
    {
        return onGui([&] { return int(m_gui->ask(title, text)); }, 0) != 0;
    }
    bool retry(const QString &title, const QString &text) override
    {
        return onGui([&] { return int(m_gui->retry(title, text)); }, 0) != 0;
    }
    QStringList openFileNames(const QString &caption, const QString &filter) override
    {
        QStringList files;
        onGui(
            [&] {
                files = m_gui->openFileNames(caption, filter);
                return 0;
            },
            0);
        return files;
    }
    void fatal(const QString &title, const QString &text, const QString &record) override
    {
        onGui(
            [&] {
                m_gui->fatal(title, text, record);
                return 0;
            },
            0);
    }

private:
    int onGui(const std::function<int()> &call, int fallback)
    {
        if (QThread::currentThread() == qApp->thread())
            return call();
        JobContext *context;
        {
            QMutexLocker lock(&m_mutex);
            context = m_context;
        }
        return context ? context->ask(call, fallback) : fallback;
    }

    UserPrompts *m_gui = &UserPrompts::instance();
    QMutex m_mutex;
    JobContext *m_context = nullptr;
};

// The worker's own connections to the files the window has open, removed
// when the job ends.
class ApplyFlow::Connections
{
public:
    // files: database code -> file path (read on the GUI thread).
    explicit Connections(const QHash<QString, QString> &files)
    {
        const QString suffix =
            QStringLiteral("@worker%1").arg(quintptr(QThread::currentThreadId()));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString name = QFileInfo(it.value()).fileName() + suffix;
            if (SqlMgr::openFileConnection(name, it.value()))
                m_names.insert(it.key(), name);
        }
    }
    ~Connections()
    {
        for (const QString &name : qAsConst(m_names))
            QSqlDatabase::removeDatabase(name);
    }
    Connections(const Connections &) = delete;
    Connections &operator=(const Connections &) = delete;

    // Database code -> connection name.
    const QHash<QString, QString> &names() const { return m_names; }

private:
    QHash<QString, QString> m_names;
};

namespace {

// Takes the backup before the first write of a run: the files of the run's
// targets. False (with the box shown) when it cannot be taken. A database
// locked by another program asks Retry / Cancel (`retry`, on the GUI thread).
bool takeBackup(const QHash<QString, QString> &targets, const QDir &osmDir, const QString &workDir,
                int keep, const BackupStore::Applied &applied, QString *backupName,
                BackupStore::Backup *backup, std::shared_ptr<QLockFile> *applyLock,
                const std::function<bool(const QString &)> &retry)
{
    RunBackup::Result result = RunBackup::take(workDir, targets, applied, keep, osmDir);
    while (result.locked && retry(result.error))
        result = RunBackup::take(workDir, targets, applied, keep, osmDir);
    if (result.locked)
        return false; // the user has read why
    if (!result.ok()) {
        UserPrompts::instance().message(
            UserPrompts::Critical, ApplyFlow::tr("Sauvegarde impossible"),
            ApplyFlow::tr("La sauvegarde des bases de données avant la mise à jour a échoué : "
                          "rien n'a été écrit.\n%1")
                .arg(result.error));
        return false;
    }
    if (result.backup.isValid())
        *backupName = BackupStore::timeText(result.backup.created);
    *backup = result.backup;
    *applyLock = result.applyLock;
    return true;
}

// The import's observer, with the window's backup, progress and cancel.
class WindowImportObserver : public ImportObserver
{
public:
    WindowImportObserver(QStringList &errors, JobContext &context,
                         std::function<bool(const QHash<QString, QString> &)> backup, int *done)
        : ImportObserver(errors), m_context(context), m_backup(std::move(backup)), m_done(done)
    {
    }
    bool aboutToWrite(const QHash<QString, QString> &targets) override { return m_backup(targets); }
    void progress(int done, int total) override
    {
        *m_done = done;
        m_context.progress(done, total);
    }
    bool cancelRequested() override { return m_context.isCancelled(); }

private:
    JobContext &m_context;
    std::function<bool(const QHash<QString, QString> &)> m_backup;
    int *m_done;
};

} // namespace

ApplyFlow::ApplyFlow(CGlobalVar *globalVar, QWidget *window)
    : QObject(window), m_globalVar(globalVar), m_window(window),
      m_runner(std::make_unique<BackgroundRunner>()), m_panel(new JobProgressPanel(window)),
      m_prompts(std::make_unique<Prompts>())
{
    m_panel->hide();
}

ApplyFlow::~ApplyFlow()
{
    disconnect(m_finished);
    // A running job is cancelled and waited for, its questions answered
    // with their fallback, before the prompts go.
    m_runner.reset();
    m_prompts->uninstall();
}

QString ApplyFlow::summaryText(const ExchangeRunSummary &summary, const QLocale &locale)
{
    return ExchangeRun::summaryText(summary, locale);
}

QString ApplyFlow::restoreText(const QString &backupName)
{
    return tr("La sauvegarde du %1 rétablit les bases de données telles qu'elles étaient "
              "avant cette mise à jour (Fichier > Restaurer…).")
        .arg(backupName);
}

QString ApplyFlow::cancelText(int handled, int lineCount, const QString &backupName,
                              const QLocale &locale)
{
    QString text = handled > 0 ? tr("Mise à jour annulée : lignes 1 à %1 sur %2 appliquées.")
                                     .arg(locale.toString(handled), locale.toString(lineCount))
                               : tr("Mise à jour annulée : aucune des %1 lignes n'a été appliquée.")
                                     .arg(locale.toString(lineCount));
    if (!backupName.isEmpty())
        text += QLatin1Char('\n') + restoreText(backupName);
    return text;
}

void ApplyFlow::applyFiles(const QStringList &files)
{
    for (const QString &file : files) {
        auto item = std::make_shared<Item>();
        item->filePath = file;
        m_queue.append(item);
    }
    if (!m_busyFlow)
        startNext();
}

void ApplyFlow::applyExportList(const QStringList &lines, const ExportListHooks &hooks)
{
    auto item = std::make_shared<Item>();
    item->lines = lines;
    item->hooks = hooks;
    m_queue.append(item);
    if (!m_busyFlow)
        startNext();
}

QHash<QString, QString> ApplyFlow::openFiles() const
{
    QHash<QString, QString> files;
    const QHash<QString, QString> connections = Databases::connections(*m_globalVar);
    for (auto it = connections.cbegin(); it != connections.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        const QSqlDatabase db = QSqlDatabase::database(it.value(), false);
        if (db.isOpen())
            files.insert(it.key(), db.databaseName());
    }
    return files;
}

void ApplyFlow::follow()
{
    m_panel->follow(m_runner.get(), m_busy);
}

void ApplyFlow::startNext()
{
    disconnect(m_finished);
    if (m_queue.isEmpty()) {
        endFlow();
        return;
    }
    m_busyFlow = true;
    m_current = m_queue.takeFirst();
    if (!m_current->isExportList() && !QFileInfo(m_current->filePath).isReadable()) {
        startNext(); // as the import does: a file that does not open is skipped
        return;
    }
    if (!m_current->isExportList())
        m_current->encoding = chooseEncoding(m_current->filePath);
    if (CEditGlobalVar::previewEnabled())
        startPreview();
    else
        startApply();
}

Exchange::Encoding ApplyFlow::chooseEncoding(const QString &filePath)
{
    const Exchange::EncodingCheck check = Exchange::checkEncoding(filePath);
    if (check.isUtf8() || !check.windows1252)
        return Exchange::Encoding::Utf8; // lines that are not UTF-8 are refused
    const QString text =
        tr("Le fichier %1 n'est pas en UTF-8 : %n ligne(s) contiennent des octets qui n'en sont "
           "pas (la première, ligne %2 : %3).\nIl se lit en Windows-1252 (Latin-1), l'encodage "
           "de nombreux tableurs.\n\nLire le fichier en Windows-1252 ? Sinon, ces lignes seront "
           "refusées.",
           nullptr, check.invalidLines)
            .arg(QFileInfo(filePath).fileName())
            .arg(check.firstInvalidLine)
            .arg(QString::fromLatin1(check.invalidBytes.toHex(' ').toUpper()));
    return UserPrompts::instance().ask(tr("Encodage du fichier"), text)
               ? Exchange::Encoding::Windows1252
               : Exchange::Encoding::Utf8;
}

void ApplyFlow::endFlow()
{
    m_current.reset();
    m_preview.reset();
    m_outcome.reset();
    m_queue.clear();
    if (m_busyFlow) {
        m_busyFlow = false;
        emit idle();
    }
}

void ApplyFlow::startPreview()
{
    const std::shared_ptr<Item> item = m_current;
    const QHash<QString, QString> files = openFiles();
    auto result = std::make_shared<PreviewResult>();
    m_preview = result;
    m_finished =
        connect(m_runner.get(), &BackgroundRunner::finished, this, &ApplyFlow::previewDone);
    m_runner->start([item, files, result](JobContext &context) {
        Connections connections(files);
        if (item->isExportList()) {
            ExchangePreview preview(connections.names(), ExchangePreview::ExportList);
            const int total = item->lines.size();
            for (int i = 0; i < total && !context.isCancelled(); ++i) {
                context.progress(i, total);
                preview.addLine(item->lines.at(i)); // after a stop, only counted
            }
            *result = preview.finish();
            return;
        }
        QFile file(item->filePath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QList<QByteArray> raw;
        while (!file.atEnd())
            raw << file.readLine();
        ExchangePreview preview(connections.names(), ExchangePreview::ExchangeFile);
        preview.setEncoding(item->encoding);
        for (int i = 0; i < raw.size() && !context.isCancelled(); ++i) {
            context.progress(i, raw.size());
            preview.addRawLine(raw.at(i)); // after a stop, only counted
        }
        *result = preview.finish();
    });
    follow();
}

void ApplyFlow::previewDone(bool cancelled)
{
    disconnect(m_finished);
    m_panel->end(); // nothing runs while the preview waits
    if (cancelled) {
        endFlow(); // nothing written
        return;
    }
    const QString what = m_current->isExportList() ? tr("la liste d'export")
                                                   : QFileInfo(m_current->filePath).fileName();
    PreviewDialog dialog(*m_preview, what, m_window);
    m_preview.reset();
    emit previewShown(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        endFlow();
        return;
    }
    startApply();
}

void ApplyFlow::startApply()
{
    const std::shared_ptr<Item> item = m_current;
    const QHash<QString, QString> files = openFiles();
    auto outcome = std::make_shared<Outcome>();
    m_outcome = outcome;
    const QString workDir = m_globalVar->dirWork.path();
    const int keep = CEditGlobalVar::backupKeepCount();
    const ExchangeRunPolicy policy = CIODataBase::importPolicy(*m_globalVar);
    const QDir osmDir = m_globalVar->OSMDB;
    Prompts *prompts = m_prompts.get();
    const QPointer<QWidget> window = m_window;

    if (releaseReaders)
        releaseReaders();
    prompts->install();
    m_finished = connect(m_runner.get(), &BackgroundRunner::finished, this, &ApplyFlow::applyDone);
    m_runner->start([=](JobContext &context) {
        prompts->setContext(&context);
        {
            Connections connections(files);
            BackupStore::Applied applied;
            applied.filePath = item->filePath;
            // Another program's lock on a database: Retry / Cancel.
            auto retry = [&](const QString &text) {
                return context.ask(
                           [&] {
                               return int(QMessageBox::warning(window, tr("Base de données "
                                                                          "verrouillée"),
                                                               text,
                                                               QMessageBox::Retry |
                                                                   QMessageBox::Cancel,
                                                               QMessageBox::Retry) ==
                                          QMessageBox::Retry);
                           },
                           0) != 0;
            };
            auto backup = [&](const QHash<QString, QString> &targets) {
                applied.lineCount = outcome->summary.lineCount;
                return takeBackup(targets, osmDir, workDir, keep, applied, &outcome->backupName,
                                  &outcome->backup, &outcome->applyLock, retry);
            };

            if (item->isExportList()) {
                const QHash<QString, QString> &names = connections.names();
                ExportListExecutor executor(names.value(QStringLiteral("GEN")),
                                            names.value(QStringLiteral("WPT")));
                const ExportListHooks hooks = item->hooks;
                executor.confirmTableDelete = [&](const QString &table) {
                    return context.ask([&] { return int(hooks.confirmTableDelete(table)); }, 0) !=
                           0;
                };
                executor.onFailure = [](QSqlQuery &failed) { SqlMgr::showSqlError(failed); };
                outcome->summary.lineCount = item->lines.size();
                executor.aboutToWrite = backup;
                executor.onProgress = [&](int done, int total) {
                    outcome->done = done;
                    context.progress(done, total);
                };
                executor.cancelRequested = [&] { return context.isCancelled(); };
                const qint64 asked = context.questionMs();
                outcome->summary = executor.executeList(item->lines);
                // The time taken is the run's, not the user's answering.
                outcome->summary.elapsedMs = qMax<qint64>(
                    0, outcome->summary.elapsedMs - (context.questionMs() - asked));
                outcome->errors = executor.problems();
            } else {
                QFile file(item->filePath);
                if (file.open(QIODevice::ReadOnly)) {
                    const QStringList lines = CIODataBase::readLines(file, item->encoding);
                    outcome->summary.lineCount = lines.size();
                    WindowImportObserver observer(outcome->errors, context, backup, &outcome->done);
                    // An OSM list opens its database on this thread: the
                    // window opens its own once the run is over.
                    const QStringList before = QSqlDatabase::connectionNames();
                    const qint64 asked = context.questionMs();
                    outcome->summary =
                        ExchangeRun(connections.names(), policy, observer).run(lines);
                    outcome->summary.elapsedMs = qMax<qint64>(
                        0, outcome->summary.elapsedMs - (context.questionMs() - asked));
                    const QString osm = outcome->summary.osmConnection;
                    if (!osm.isEmpty() && !before.contains(osm) && QSqlDatabase::contains(osm)) {
                        QSqlDatabase::removeDatabase(osm);
                        outcome->osmRegistered = true;
                    }
                } else {
                    outcome->openError = file.errorString();
                }
            }
            RunBackup::recordOutcome(outcome->backup, outcome->summary);
            outcome->applyLock.reset(); // the next apply may run
        }
        prompts->setContext(nullptr);
    });
    follow();
}

void ApplyFlow::applyDone(bool)
{
    disconnect(m_finished);
    m_panel->end(); // nothing runs behind the summary box
    m_prompts->uninstall();
    const std::shared_ptr<Item> item = m_current;
    const std::shared_ptr<Outcome> outcome = m_outcome;
    const ExchangeRunSummary &summary = outcome->summary;

    if (!summary.osmConnection.isEmpty()) {
        m_globalVar->connOSM = summary.osmConnection;
        if (outcome->osmRegistered)
            SqlMgr().addDB(summary.osmConnection, m_globalVar->OSMDB.path());
    }
    if (outcome->openError.isEmpty()) {
        QString more;
        if (!summary.vetoed) {
            more = summaryText(summary);
            if (summary.cancelled) {
                const int handled = outcome->done >= summary.lineCount
                                        ? summary.lineCount
                                        : summary.lastLineHandled - 1;
                more = cancelText(handled, summary.lineCount, outcome->backupName) +
                       QStringLiteral("\n\n") + more;
            } else if ((summary.stopped || summary.declined > 0) &&
                       !outcome->backupName.isEmpty()) {
                more += QStringLiteral("\n\n") + restoreText(outcome->backupName);
            }
        }
        if (item->isExportList()) {
            if (!summary.vetoed && item->hooks.report)
                item->hooks.report(outcome->errors, more, summary.reachedEnd());
        } else {
            CIODataBase::reportImportEnd(item->filePath, summary, outcome->errors, more);
        }
    }
    // The window reads the databases again once the user has the summary.
    if (runApplied && !summary.vetoed)
        runApplied(summary);
    if (databasesChanged && !summary.vetoed)
        databasesChanged();
    if (summary.cancelled || summary.vetoed)
        endFlow();
    else
        startNext();
}
