#ifndef APPLYFLOW_H
#define APPLYFLOW_H

// The window's way of applying exchange lines (the "Mise à jour" files and
// the export list), without freezing it:
//  1. the preview is worked out on a worker thread, with progress, and shown
//     in a PreviewDialog (unless the preview is turned off in editor.ini);
//  2. on Apply, a worker takes a backup of the databases the run will write
//     (one BackupStore folder per apply; a backup that cannot be taken stops
//     the run before any write) and applies the lines, the progress panel
//     showing lines done, rate and time left, with a Cancel that stops at the
//     next line boundary;
//  3. one box at the end with the summary: lines applied, rejected and failed
//     per table, the time taken, and after a Cancel which lines were applied
//     and which backup restores the state before them.
//
// The worker is a thin adapter over the update of the databases
// (databaseupdate.h), which takes the backup, applies the lines and records
// how the run ended. Workers open their own connections to the files the
// window has open (a Qt SQL connection belongs to its thread). The update's
// questions and boxes go to the window's prompts, forwarded to the GUI
// thread while the worker waits, so they keep their order and texts.

#include "backgroundjob.h"
#include "editorsettings.h"
#include "databaseupdate.h"
#include "exchangerun.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CGlobalVar;
class JobProgressPanel;
class QWidget;
class UserPrompts;
struct PreviewResult;

class ApplyFlow : public QObject
{
    Q_OBJECT
public:
    // window: the parent of the dialogs and boxes, and of the progress panel
    // (placed by the caller); settings: the preview and the backups kept;
    // prompts: the window's, for the core's boxes and questions (they must
    // outlive the flow).
    ApplyFlow(CGlobalVar *globalVar, const EditorSettings &settings, QWidget *window,
              UserPrompts &prompts);
    ~ApplyFlow() override;

    BackgroundRunner *backgroundRunner() { return m_runner.get(); }
    JobProgressPanel *panel() const { return m_panel; }
    // Widgets disabled while a job runs (the actions that touch the databases).
    void setBusyWidgets(const QList<QWidget *> &widgets) { m_busy = widgets; }
    const QList<QWidget *> &busyWidgets() const { return m_busy; }
    // True from the start of a flow to its end (previews, dialogs and applies).
    bool isBusy() const { return m_busyFlow; }
    // Database code -> file of every database the window has open: what
    // a worker opens connections of its own to.
    QHash<QString, QString> openFiles() const;

    // Each exchange file in turn: preview, backup, apply, end box. A file
    // that does not open is skipped; Cancel (of a preview or of an apply)
    // ends the flow, the next files untouched.
    void applyFiles(const QStringList &files);

    // The window's own question and report for the export list, called on
    // the GUI thread.
    struct ExportListHooks
    {
        std::function<bool(const QString &table)> confirmTableDelete;
        // problems: the lines not executed; summary: the summary text (after
        // a Cancel, the lines applied first); reachedEnd: every line was run.
        std::function<void(const QStringList &problems, const QString &summary, bool reachedEnd)>
            report;
    };
    void applyExportList(const QStringList &lines, const ExportListHooks &hooks);

    // Called on the GUI thread before a worker writes (end every read
    // statement of the window's connections: they would keep the writer
    // waiting), and after an apply (the data changed).
    std::function<void()> beforeWriting;
    std::function<void()> databasesChanged;
    // Called on the GUI thread when a preview is about to be worked out, and
    // when a flow ends with nothing written: the window's background reads
    // of the databases wait while a preview works (they would share the
    // processor with it, and the apply that follows cancels them anyway),
    // and go on if nothing was written.
    std::function<void()> previewStarting;
    std::function<void()> endedUnwritten;
    // After a run, before databasesChanged: its summary, with the rows it
    // changed.
    std::function<void(const ExchangeRunSummary &summary)> runApplied;

    // "Lignes appliquées : ..., refusées : ..., en échec : ...", one line per
    // table, then the time taken.
    static QString summaryText(const ExchangeRunSummary &summary,
                               const QLocale &locale = QLocale());
    // "La sauvegarde du ... rétablit les bases de données ..."
    static QString restoreText(const QString &backupName);
    // "Mise à jour annulée : lignes 1 à N sur M appliquées." and the backup
    // that restores the state before it (backupName empty: none was taken).
    static QString cancelText(int handled, int lineCount, const QString &backupName,
                              const QLocale &locale = QLocale());

signals:
    // A preview dialog is about to be shown (tests, screenshots).
    void previewShown(QWidget *dialog);
    // The flow has ended: every file handled, or stopped.
    void idle();

private:
    struct Item;
    struct Outcome;
    class Prompts;
    class Connections;
    class WorkerObserver;

    void startNext();
    void startPreview();
    void previewDone(bool cancelled);
    void startApply();
    void applyDone(bool cancelled);
    void endFlow();
    // The flow ends with nothing written.
    void endUnwritten();
    // UTF-8, or Windows-1252 when the file is not UTF-8, reads as
    // Windows-1252 and the user says to read it so. Reads the whole file:
    // called by the first job on it, on the worker, asking through prompts.
    static void chooseEncoding(Item &item, UserPrompts &prompts);
    static Exchange::Encoding encodingOf(const QString &filePath, UserPrompts &prompts);
    void follow();

    CGlobalVar *m_globalVar;
    EditorSettings m_settings; // preview before each update, backups kept
    QPointer<QWidget> m_window;
    UserPrompts &m_gui;
    std::unique_ptr<BackgroundRunner> m_runner;
    JobProgressPanel *m_panel;
    QList<QWidget *> m_busy;
    std::unique_ptr<Prompts> m_prompts;

    QList<std::shared_ptr<Item>> m_queue;
    std::shared_ptr<Item> m_current;
    std::shared_ptr<PreviewResult> m_preview;
    std::shared_ptr<Outcome> m_outcome;
    QMetaObject::Connection m_finished;
    bool m_busyFlow = false;
};

#endif // APPLYFLOW_H
