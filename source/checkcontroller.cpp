/*
 * Runs the database check on the apply flow's worker and turns its findings into a dialog, map
 * marks or a file of corrections. start launches the job and leaves a one-shot handler that passes
 * the result to showResult, which builds the dialog; the dialog's signals then lead to
 * showFinding, showAllOnMap and fix. The dialog pointer clears itself when the dialog is
 * destroyed, so methods that read through it test it first.
 */
#include "checkcontroller.h"

#include "applyflow.h"
#include "backgroundjob.h"
#include "cglobalvar.h"
#include "checkdialog.h"
#include "dbcheck.h"
#include "editortables.h"
#include "jobprogresspanel.h"
#include "mapcontroller.h"
#include "mapdata.h"
#include "mapview.h"
#include "userprompts.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QMenu>

#include <memory>

namespace {

// The check's progress and cancel, from the job it runs in.
class JobObserver : public DbCheck::Observer
{
public:
    explicit JobObserver(JobContext &context) : m_context(context) {}
    void progress(qint64 done, qint64 total) override { m_context.progress(done, total); }
    bool isCancelled() const override { return m_context.isCancelled(); }

private:
    JobContext &m_context;
};

} // namespace

CheckController::CheckController(QWidget *window, QMenu *menu, QAction *before,
                                 CGlobalVar *globalVar, ApplyFlow *applyFlow, MapController *map,
                                 UserPrompts &prompts)
    : QObject(window), m_window(window), m_globalVar(globalVar), m_flow(applyFlow), m_map(map),
      m_prompts(prompts), m_action(new QAction(tr("Vérifier les bases…"), window))
{
    m_action->setObjectName(QStringLiteral("actionCheckDatabases"));
    m_action->setStatusTip(tr("Cherche les incohérences de toutes les tables, sans rien écrire"));
    menu->insertAction(before, m_action);
    connect(m_action, &QAction::triggered, this, &CheckController::start);
    // One job at a time on the worker.
    BackgroundRunner *runner = applyFlow->backgroundRunner();
    // The runner is shared, so any job on it greys the action, not just a check.
    connect(runner, &BackgroundRunner::started, m_action, [this] { m_action->setEnabled(false); });
    connect(runner, &BackgroundRunner::finished, m_action, [this] { m_action->setEnabled(true); });
}

CheckDialog *CheckController::dialog() const
{
    return m_dialog;
}

void CheckController::start()
{
    BackgroundRunner *runner = m_flow->backgroundRunner();
    if (m_flow->isBusy() || runner->isRunning())
        return;
    // Copied into a QMap, so the files are passed in key order instead of the hash's arbitrary
    // one; the job gets its own copy.
    QMap<QString, QString> files;
    const QHash<QString, QString> open = m_flow->openFiles();
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        files.insert(it.key(), it.value());
    // Shared by the job, which fills it, and the finished handler, which reads it; whichever goes
    // last frees it.
    auto result = std::make_shared<DbCheck::Result>();
    // The handler needs its own connection to undo it, but connect returns that only after the
    // lambda is made, hence a shared slot filled afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(runner, &BackgroundRunner::finished, this,
                          [this, result, connection](bool cancelled) {
                              // The runner serves other jobs too: left connected, this handler
                              // would show the old result again when the next one finishes.
                              disconnect(*connection);
                              m_flow->panel()->release();
                              if (!cancelled && !result->cancelled)
                                  showResult(*result);
                          });
    // Launched only once the handler is connected, so that even a very short job cannot finish
    // unheard.
    const bool started = runner->launch([files, result](JobContext &context) {
        JobObserver observer(context);
        *result = DbCheck::run(files, &observer);
    });
    // No job of this call will finish, so the handler has to go, or another job's end would
    // trigger it with an empty result.
    if (!started) {
        disconnect(*connection);
        return;
    }
    m_flow->panel()->follow(runner, m_flow->busyWidgets());
}

void CheckController::showResult(const DbCheck::Result &result)
{
    if (!result.error.isEmpty()) {
        m_prompts.message(UserPrompts::Warning, tr("Tarsel Editor"), result.error);
        return;
    }
    // Only one findings dialog is kept. Deleting null does nothing, and a dialog already deleted
    // by its own closing has nulled the QPointer.
    delete m_dialog;
    m_dialog = new CheckDialog(result, m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &CheckDialog::findingClicked, this, &CheckController::showFinding);
    connect(m_dialog, &CheckDialog::showOnMapRequested, this, &CheckController::showAllOnMap);
    connect(m_dialog, &CheckDialog::fixRequested, this, &CheckController::fix);
    emit dialogShown(m_dialog);
    m_dialog->show();
}

void CheckController::showFinding(const DbCheck::Finding &f)
{
    // A record of the editor's tables is loaded as a click on the map loads
    // it; the map then goes to where the finding lies.
    const TarselSchema::EditorTable *table = TarselSchema::editorTable(f.dbCode, f.table);
    // Key values are looked up by column position, so there must be one for each primary key
    // column. With a primary key of (A, B) and mapKey B, indexOf gives 1 and the second value
    // becomes the record's key.
    if (table != nullptr && !f.keyValues.isEmpty() && table->primaryKey.size() == f.keyValues.size()) {
        MapRecord record;
        record.table = table->index;
        record.key = f.keyValues.at(table->primaryKey.indexOf(table->mapKey));
        if (table->mapKeyShared() && !table->labels.isEmpty())
            record.label = f.keyValues.value(table->primaryKey.indexOf(table->labels.first()));
        m_map->showRecordFromMap(record);
    }
    if (f.hasPosition())
        m_map->view()->centreAt(MapGeo::latitudeDegrees(f.latitude),
                                MapGeo::longitudeDegrees(f.longitude));
}

void CheckController::showAllOnMap()
{
    if (m_dialog == nullptr)
        return;
    QVector<MapChange> marks;
    for (const DbCheck::Finding &f : m_dialog->result().findings) {
        if (!f.hasPosition())
            continue;
        MapChange mark;
        mark.kind = MapChange::Deleted; // drawn as a red cross
        const TarselSchema::EditorTable *table = TarselSchema::editorTable(f.dbCode, f.table);
        // A table that is not among the editor's gets -1, and its finding is still marked.
        mark.table = table != nullptr ? table->index : -1;
        mark.key = f.table + QLatin1Char(' ') + f.key;
        // Old and new positions are equal, as a finding has one place and no move to show.
        mark.oldLat = mark.newLat = MapGeo::latitudeDegrees(f.latitude);
        mark.oldLon = mark.newLon = MapGeo::longitudeDegrees(f.longitude);
        marks << mark;
    }
    m_map->showChangesOnMap(marks);
    connect(m_dialog, &QDialog::finished, this, [this] { m_map->showChangesOnMap({}); },
            Qt::UniqueConnection);
}

void CheckController::fix()
{
    // The dialog is opened with show(), which returns at once, so the flow may have become busy
    // since then.
    if (m_dialog == nullptr || m_flow->isBusy())
        return;
    // The file goes beside the user's other exchange files, named for when
    // the check was made; the preview shows it before anything is written.
    const QDir work(m_globalVar->dirWork);
    const QString path = work.filePath(
        QStringLiteral("Corrections_%1.CSV")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_hhmmss"))));
    QString error;
    // Written before the close, while the dialog and its result still exist; on failure the dialog
    // stays open for another try.
    if (!DbCheck::writeFixFile(m_dialog->result(), path, &error)) {
        m_prompts.message(UserPrompts::Warning, tr("Tarsel Editor"), error);
        return;
    }
    // Closing also gives the dialog up for deletion, so its result must not be used past this
    // point.
    m_dialog->close();
    m_flow->applyFiles({path});
}
