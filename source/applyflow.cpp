/*
 * Runs queued exchange files and export lists one at a time, each through an optional preview and
 * then an apply, both launched as jobs on m_runner. startNext takes an item, startPreview or
 * startApply launches its job, and the runner's finished signal brings control back to previewDone
 * or applyDone, which goes on or ends the flow. The job and the flow share the Item, PreviewResult
 * and Outcome through shared pointers, and the GUI side reads the results once the job has
 * finished. Both phases listen to the same signal, so m_finished is connected just before a launch
 * and disconnected before the next step.
 */
#include "applyflow.h"

#include "backupstore.h"
#include "ceditglobalvar.h"
#include "ciodatabase.h"
#include "databases.h"
#include "exchangepreview.h"
#include "jobprogresspanel.h"
#include "previewdialog.h"
#include "sqlmgr.h"
#include "userprompts.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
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
    // The preview and the apply work on the same Item, so an answer given during the preview holds
    // for the apply and the question is not asked twice.
    bool encodingChosen = false; // by the first job on the file (it reads the whole file)
    bool isExportList() const { return filePath.isEmpty(); }
};

// What the apply's worker leaves for the end box.
struct ApplyFlow::Outcome
{
    DatabaseUpdate::Outcome update;
    // Written by the worker through WorkerObserver::progress and read in applyDone, after the job,
    // to tell how far a cancelled run got.
    int done = 0; // lines done when the run ended (progress)
};

// The window's prompts as the worker speaks through them: calls from the GUI
// thread go straight to them; calls from a worker are asked on the GUI thread
// through the job's context while the worker waits.
class ApplyFlow::Prompts : public UserPrompts
{
public:
    explicit Prompts(UserPrompts &gui) : m_gui(gui) {}

    // The job sets its context before it may ask anything and clears it afterwards, so no question
    // can reach a context whose job is over.
    void setContext(JobContext *context)
    {
        QMutexLocker lock(&m_mutex);
        m_context = context;
    }

    void message(Icon icon, const QString &title, const QString &text) override
    {
        onGui(
            [&] {
                m_gui.message(icon, title, text);
                return 0;
            },
            0);
    }
    void report(Icon icon, const QString &title, const QString &text,
                const QString &details) override
    {
        onGui(
            [&] {
                m_gui.report(icon, title, text, details);
                return 0;
            },
            0);
    }
    bool confirm(const QString &title, const QString &text) override
    {
        // Answers travel as int because onGui has a single signature. The fallback 0 reads as no,
        // so a question nobody can answer is declined.
        return onGui([&] { return int(m_gui.confirm(title, text)); }, 0) != 0;
    }
    bool ask(const QString &title, const QString &text) override
    {
        return onGui([&] { return int(m_gui.ask(title, text)); }, 0) != 0;
    }
    bool retry(const QString &title, const QString &text) override
    {
        return onGui([&] { return int(m_gui.retry(title, text)); }, 0) != 0;
    }
    QStringList openFileNames(const QString &caption, const QString &filter) override
    {
        // Filled through the captured reference, the int being ignored; if the call never runs,
        // the list stays empty, as if no file had been chosen.
        QStringList files;
        onGui(
            [&] {
                files = m_gui.openFileNames(caption, filter);
                return 0;
            },
            0);
        return files;
    }

    // Asks `call` on the GUI thread; `fallback` when no one can answer.
    int onGui(const std::function<int()> &call, int fallback)
    {
        // Already on the GUI thread: the box is opened directly and no job context is needed.
        if (QThread::currentThread() == qApp->thread())
            return call();
        JobContext *context;
        {
            // The lock covers only the copy of the pointer. Held during ask, it would block
            // setContext for as long as a box stays open.
            QMutexLocker lock(&m_mutex);
            context = m_context;
        }
        return context ? context->ask(call, fallback) : fallback;
    }

private:
    UserPrompts &m_gui;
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
        // Qt's connection names are shared by the whole process, so the thread id keeps these
        // apart from connections made elsewhere for the same file. On thread 42, nav.db becomes
        // nav.db@worker42.
        const QString suffix =
            QStringLiteral("@worker%1").arg(quintptr(QThread::currentThreadId()));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString name = QFileInfo(it.value()).fileName() + suffix;
            // A file that does not open gets no entry, so its database code is simply absent from
            // names().
            if (SqlMgr::openFileConnection(name, it.value()))
                m_names.insert(it.key(), name);
        }
    }
    ~Connections()
    {
        // Runs on the worker, the thread that opened the connections. Whatever still holds a query
        // on them must be gone by now, which is why users of this object are declared after it.
        for (const QString &name : qAsConst(m_names))
            QSqlDatabase::removeDatabase(name);
    }
    // A copy would remove the same names when destroyed, while the first object still counts on
    // them.
    Connections(const Connections &) = delete;
    Connections &operator=(const Connections &) = delete;

    // Database code -> connection name.
    const QHash<QString, QString> &names() const { return m_names; }

private:
    QHash<QString, QString> m_names;
};

// The update's observer on the worker: the window's prompts (the import's
// questions and boxes), the export list's own question, Retry / Cancel for a
// database locked by another program, progress and cancel.
class ApplyFlow::WorkerObserver : public PromptsObserver
{
public:
    // Lives within one job: prompts and context are references, and done points into the Outcome
    // that the job's lambda keeps alive.
    WorkerObserver(Prompts &prompts, JobContext &context, const std::shared_ptr<Item> &item,
                   const QPointer<QWidget> &window, int *done)
        : PromptsObserver(prompts), m_forward(prompts), m_context(context), m_item(item),
          m_window(window), m_done(done)
    {
    }
    bool retryLocked(const QString &text) override
    {
        const QPointer<QWidget> window = m_window;
        // With no one to answer, the fallback 0 reads as Cancel, so a lock cannot keep a worker
        // retrying without a user.
        return m_forward.onGui(
                   [&] {
                       return int(QMessageBox::warning(
                                      window, ApplyFlow::tr("Base de données verrouillée"), text,
                                      QMessageBox::Retry | QMessageBox::Cancel,
                                      QMessageBox::Retry) == QMessageBox::Retry);
                   },
                   0) != 0;
    }
    bool confirmTableDelete(const QString &dbCode, const QString &table) override
    {
        // A file uses the common question of PromptsObserver; the export list uses its own hook,
        // and a missing hook counts as a refusal.
        if (!m_item->isExportList())
            return PromptsObserver::confirmTableDelete(dbCode, table);
        const ExportListHooks &hooks = m_item->hooks;
        return hooks.confirmTableDelete &&
               m_forward.onGui([&] { return int(hooks.confirmTableDelete(table)); }, 0) != 0;
    }
    void progress(int done, int total) override
    {
        *m_done = done;
        m_context.progress(done, total);
    }
    bool cancelRequested() override { return m_context.isCancelled(); }

private:
    Prompts &m_forward;
    JobContext &m_context;
    std::shared_ptr<Item> m_item;
    QPointer<QWidget> m_window;
    int *m_done;
};

ApplyFlow::ApplyFlow(CGlobalVar *globalVar, const EditorSettings &settings, QWidget *window,
                     UserPrompts &prompts)
    : QObject(window), m_globalVar(globalVar), m_settings(settings), m_window(window),
      m_gui(prompts),
      m_runner(std::make_unique<BackgroundRunner>()), m_panel(new JobProgressPanel(window)),
      m_prompts(std::make_unique<Prompts>(prompts))
{
    m_panel->hide();
}

ApplyFlow::~ApplyFlow()
{
    // Comes first so that a job finishing during the shutdown below cannot call previewDone or
    // applyDone on a flow being destroyed.
    disconnect(m_finished);
    // A running job is cancelled and waited for, its questions answered
    // with their fallback, before the prompts go.
    m_runner.reset();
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
    // During a flow the files only join the queue, and startNext reaches them after the current
    // item; a cancel drops them with the rest. An empty list given while idle goes through
    // startNext to endFlow, which then emits nothing.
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

// Has to run on the GUI thread, which owns these connections; the jobs receive the resulting paths
// by value and open their own.
QHash<QString, QString> ApplyFlow::openFiles() const
{
    QHash<QString, QString> files;
    const QHash<QString, QString> connections = m_globalVar->databases.connections();
    for (auto it = connections.cbegin(); it != connections.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // The false stops database() from opening a closed connection as a side effect, so only
        // files already open are listed.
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
    // The recursive call takes the next item, and a queue made only of unreadable files ends in
    // endFlow.
    if (!m_current->isExportList() && !QFileInfo(m_current->filePath).isReadable()) {
        startNext(); // as the import does: a file that does not open is skipped
        return;
    }
    if (m_settings.previewEnabled())
        startPreview();
    else
        startApply();
}

void ApplyFlow::chooseEncoding(Item &item, UserPrompts &prompts)
{
    if (item.isExportList() || item.encodingChosen)
        return;
    item.encoding = encodingOf(item.filePath, prompts);
    item.encodingChosen = true;
}

Exchange::Encoding ApplyFlow::encodingOf(const QString &filePath, UserPrompts &prompts)
{
    const Exchange::EncodingCheck check = Exchange::checkEncoding(filePath);
    // The question makes sense only if the file can be read as Windows-1252; otherwise UTF-8 is
    // kept without asking.
    if (check.isUtf8() || !check.windows1252)
        return Exchange::Encoding::Utf8; // lines that are not UTF-8 are refused
    // tr puts invalidLines in place of %n and picks the plural form, then the arg calls fill the
    // numbered places. Invalid bytes appear as spaced capitals in hexadecimal, such as E9 20.
    const QString text =
        tr("Le fichier %1 n'est pas en UTF-8 : %n ligne(s) contiennent des octets qui n'en sont "
           "pas (la première, ligne %2 : %3).\nIl se lit en Windows-1252 (Latin-1), l'encodage "
           "de nombreux tableurs.\n\nLire le fichier en Windows-1252 ? Sinon, ces lignes seront "
           "refusées.",
           nullptr, check.invalidLines)
            .arg(QFileInfo(filePath).fileName())
            .arg(check.firstInvalidLine)
            .arg(QString::fromLatin1(check.invalidBytes.toHex(' ').toUpper()));
    return prompts.ask(tr("Encodage du fichier"), text) ? Exchange::Encoding::Windows1252
                                                        : Exchange::Encoding::Utf8;
}

void ApplyFlow::endFlow()
{
    // All state is cleared, and m_busyFlow lowered, before idle is emitted: a slot that calls
    // applyFiles at once then starts a fresh flow instead of adding to a finished one. Items still
    // queued are dropped.
    m_current.reset();
    m_preview.reset();
    m_outcome.reset();
    m_queue.clear();
    if (m_busyFlow) {
        m_busyFlow = false;
        emit idle();
    }
}

void ApplyFlow::endUnwritten()
{
    // The flow is closed first, so endedUnwritten finds isBusy() false; idle has been emitted by
    // then.
    endFlow();
    if (endedUnwritten)
        endedUnwritten();
}

void ApplyFlow::startPreview()
{
    // Local copies for the lambda: the job keeps its item and result alive by itself, whatever the
    // flow does with its members.
    const std::shared_ptr<Item> item = m_current;
    const QHash<QString, QString> files = openFiles();
    auto result = std::make_shared<PreviewResult>();
    m_preview = result;
    if (previewStarting)
        previewStarting();
    // Connected before the launch so that even a very short job cannot finish unheard.
    m_finished =
        connect(m_runner.get(), &BackgroundRunner::finished, this, &ApplyFlow::previewDone);
    // A raw pointer is enough because the destructor ends the runner, and with it the job, before
    // m_prompts goes.
    Prompts *prompts = m_prompts.get();
    m_runner->launch([item, files, result, prompts](JobContext &context) {
        prompts->setContext(&context);
        chooseEncoding(*item, *prompts);
        // The encoding is the one question a preview asks, so the context is withdrawn as soon as
        // it is settled.
        prompts->setContext(nullptr);
        // Declared before the preview that uses it: locals are destroyed in reverse order, so the
        // preview is gone when its connections are removed.
        Connections connections(files);
        if (item->isExportList()) {
            ExchangePreview preview(connections.names(), ExchangePreview::ExportList);
            const int total = item->lines.size();
            for (int i = 0; i < total && !context.isCancelled(); ++i) {
                context.progress(i, total);
                preview.addLine(item->lines.at(i)); // after a stop, only counted
            }
            *result = preview.takeResult();
            return;
        }
        QFile file(item->filePath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // All lines are read before the first is examined, which gives the progress its total.
        QList<QByteArray> raw;
        Exchange::forEachRawLine(file, [&raw](const QByteArray &line) {
            raw << QByteArray(line.constData(), line.size()); // a copy: `line` is borrowed
        });
        ExchangePreview preview(connections.names(), ExchangePreview::ExchangeFile);
        preview.setEncoding(item->encoding);
        for (int i = 0; i < raw.size() && !context.isCancelled(); ++i) {
            context.progress(i, raw.size());
            preview.addRawLine(raw.at(i)); // after a stop, only counted
        }
        *result = preview.takeResult();
    });
    follow();
}

void ApplyFlow::previewDone(bool cancelled)
{
    disconnect(m_finished);
    m_panel->release(); // nothing runs while the preview waits
    if (cancelled) {
        endUnwritten();
        return;
    }
    const QString what = m_current->isExportList() ? tr("la liste d'export")
                                                   : QFileInfo(m_current->filePath).fileName();
    PreviewDialog dialog(*m_preview, what, m_window);
    m_preview.reset();
    // Emitted before exec, which does not return until the dialog is closed.
    emit previewShown(&dialog);
    // Closing the dialog in any way but Accept ends the whole flow, including files still waiting
    // in the queue.
    if (dialog.exec() != QDialog::Accepted) {
        endUnwritten();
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
    // Everything that depends on the window's objects is gathered here on the GUI thread. The
    // encoding and the connection names are added by the worker, on its own copy of the request,
    // which is why the lambda is mutable.
    DatabaseUpdate::Request request;
    request.filePath = item->filePath;
    if (item->isExportList()) {
        request.lines = item->lines;
        request.policy = ExchangeRunPolicy::exportList();
    } else {
        request.policy = CIODataBase::importPolicy(*m_globalVar);
    }
    request.lockedFiles = m_globalVar->lockedFiles;
    request.backup = true;
    request.workDirectory = m_globalVar->dirWork.path();
    request.keepCount = m_settings.backupKeepCount();
    // The worker's connections end with it: the window opens the OSM
    // database again once the run is over.
    request.keepOsmConnection = false;
    Prompts *prompts = m_prompts.get();
    const QPointer<QWidget> window = m_window;

    if (beforeWriting)
        beforeWriting();
    m_finished = connect(m_runner.get(), &BackgroundRunner::finished, this, &ApplyFlow::applyDone);
    m_runner->launch([=](JobContext &context) mutable {
        prompts->setContext(&context);
        // Does nothing if the preview has already settled the encoding; with previews turned off,
        // this is where the user is asked.
        chooseEncoding(*item, *prompts);
        request.encoding = item->encoding;
        {
            // The inner block destroys the observer and then the connections before the job ends,
            // so none of them is left when applyDone lets the window use the databases again.
            Connections connections(files);
            request.connections = connections.names();
            WorkerObserver observer(*prompts, context, item, window, &outcome->done);
            outcome->update = DatabaseUpdate::run(request, observer);
        }
        prompts->setContext(nullptr);
    });
    follow();
}

// The runner's own cancelled flag is ignored: summary.cancelled, which comes from the update
// itself, decides what is told and what follows.
void ApplyFlow::applyDone(bool)
{
    disconnect(m_finished);
    m_panel->release(); // nothing runs behind the summary box
    const std::shared_ptr<Item> item = m_current;
    // update and summary are references into this object. The local pointer keeps them valid even
    // if m_outcome is reset while a box or a hook runs.
    const std::shared_ptr<Outcome> outcome = m_outcome;
    const DatabaseUpdate::Outcome &update = outcome->update;
    const ExchangeRunSummary &summary = update.summary;
    const QString backupName =
        update.backup.isValid() ? BackupStore::timeText(update.backup.created) : QString();

    DatabaseUpdate::adoptOsmConnection(update, m_globalVar->connOSM, m_globalVar->OSMDB, m_gui);
    if (!update.refusal.isEmpty() && !update.locked) {
        // A lock was said in its Retry / Cancel box.
        m_gui.message(UserPrompts::Critical, tr("Sauvegarde impossible"),
                      tr("La sauvegarde des bases de données avant la mise à jour a échoué : "
                         "rien n'a été écrit.\n%1")
                          .arg(update.refusal));
    }
    if (update.readError.isEmpty()) {
        QString more;
        if (!summary.vetoed) {
            more = summaryText(summary);
            if (summary.cancelled) {
                // Once progress has reached lineCount, every line counts. Otherwise
                // lastLineHandled itself is left out: of 500 lines, a value of 121 gives 120, and
                // a value of 1 gives 0, which cancelText words as no line applied.
                const int handled = outcome->done >= summary.lineCount
                                        ? summary.lineCount
                                        : summary.lastLineHandled - 1;
                more = cancelText(handled, summary.lineCount, backupName) + QStringLiteral("\n\n") +
                       more;
            } else if ((summary.stopped || summary.declined > 0) && !backupName.isEmpty()) {
                // A run that stopped early or had lines declined may have left the databases half
                // updated, so the backup is named here too.
                more += QStringLiteral("\n\n") + restoreText(backupName);
            }
        }
        if (item->isExportList()) {
            // After a veto the export list gets no report, whereas a file still goes through
            // tellImportEnd, with the extra text empty.
            if (!summary.vetoed && item->hooks.report)
                item->hooks.report(update.problems, more, summary.reachedEnd());
        } else {
            DatabaseUpdate::tellImportEnd(m_gui, item->filePath, summary, update.report, more);
        }
    }
    // The window reads the databases again once the user has the summary.
    if (runApplied && !summary.vetoed)
        runApplied(summary);
    if (databasesChanged && !summary.vetoed)
        databasesChanged();
    // A veto or a cancel ends the flow and drops the queue. Any other ending, even with
    // summary.stopped set, goes on to the next item.
    if (summary.vetoed)
        endUnwritten();
    else if (summary.cancelled)
        endFlow();
    else
        startNext();
}
