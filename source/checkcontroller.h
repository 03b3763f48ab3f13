#ifndef CHECKCONTROLLER_H
#define CHECKCONTROLLER_H

// "Vérifier les bases…" (File menu): the check of the whole databases on the
// apply flow's worker, with its progress panel and Cancel; its findings in a
// CheckDialog. A finding clicked loads its record into the field table and
// centres the map on it; "Voir sur la carte" marks every finding on the map;
// "Corriger…" writes the fix file into the work directory and hands it to
// the apply flow, which previews it like any exchange file.

#include "dbcheck.h"

#include <QObject>
#include <QPointer>

class ApplyFlow;
class CGlobalVar;
class CheckDialog;
class MapController;
class QAction;
class QMenu;
class QWidget;
class UserPrompts;

class CheckController : public QObject
{
    Q_OBJECT
public:
    // menu: where the action goes, before `before` (nullptr: at the end).
    CheckController(QWidget *window, QMenu *menu, QAction *before, CGlobalVar *globalVar,
                    ApplyFlow *applyFlow, MapController *map, UserPrompts &prompts);

    QAction *action() const { return m_action; }
    // The findings shown, or nullptr.
    CheckDialog *dialog() const;
    // Runs the check (the action's slot); nothing while a job runs.
    void start();

signals:
    // The findings are shown (tests, screenshots).
    void dialogShown(CheckDialog *dialog);

private:
    void showResult(const DbCheck::Result &result);
    void showFinding(const DbCheck::Finding &finding);
    void showAllOnMap();
    void fix();

    QWidget *m_window;
    CGlobalVar *m_globalVar;
    ApplyFlow *m_flow;
    MapController *m_map;
    UserPrompts &m_prompts;
    QAction *m_action;
    QPointer<CheckDialog> m_dialog;
};

#endif // CHECKCONTROLLER_H
