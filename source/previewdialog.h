#ifndef PREVIEWDIALOG_H
#define PREVIEWDIALOG_H

// Shows what applying exchange lines would change (a PreviewResult) and lets
// the user apply them (accept) or not (reject).
//
// Tabs: the counts per table (tables that would be emptied in red, with a
// warning above), the changed records with their old and new values, the
// lines that would be refused, and the warnings.

#include "exchangepreview.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class PreviewChangesModel;
class PreviewMessagesModel;

class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // what: the file name, or the export list, shown in the title line.
    PreviewDialog(const PreviewResult &result, const QString &what, QWidget *parent = nullptr);

    // "Voir sur la carte" (btnShowOnMap) is hidden until a map is there to
    // receive showOnMapRequested.
    void setShowOnMapAvailable(bool available);

signals:
    void showOnMapRequested(const PreviewResult &result);

private:
    PreviewResult m_result;
    QLabel *m_summary;
    QLabel *m_emptied;
    QTabWidget *m_tabs;
    QTableWidget *m_counts;
    QTableView *m_changes;
    QTableView *m_rejected;
    QTableView *m_warnings;
    QDialogButtonBox *m_buttons;
    QPushButton *m_showOnMap;
    PreviewChangesModel *m_changesModel;
    PreviewMessagesModel *m_rejectedModel;
    PreviewMessagesModel *m_warningsModel;
};

#endif // PREVIEWDIALOG_H
