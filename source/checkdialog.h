#ifndef CHECKDIALOG_H
#define CHECKDIALOG_H

// The findings of the check of the whole databases, grouped by kind: a click
// on one asks for its record, "Voir sur la carte" for every finding as a mark
// on the map, "Corriger…" for the fix file and its preview. The dialog is
// not modal: the window stays usable beside it.

#include "dbcheck.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CheckDialog : public QDialog
{
    Q_OBJECT
public:
    CheckDialog(const DbCheck::Result &result, QWidget *parent = nullptr);

    const DbCheck::Result &result() const { return m_result; }

signals:
    void findingClicked(const DbCheck::Finding &finding);
    void showOnMapRequested();
    void fixRequested();

private:
    void fill();
    void itemClicked(QTreeWidgetItem *item);

    DbCheck::Result m_result;
    QLabel *m_summary;
    QTreeWidget *m_tree;
    QPushButton *m_fix;
    QPushButton *m_showOnMap;
};

#endif // CHECKDIALOG_H
