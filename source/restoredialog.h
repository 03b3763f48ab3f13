#ifndef RESTOREDIALOG_H
#define RESTOREDIALOG_H

// Lists the backups of a BackupStore, newest first (date, what was applied,
// line count, databases), and restores the one chosen after a confirmation.
//
// The databases must not be open in this process while they are replaced:
// beforeRestore is called first (close the connections) and afterRestore
// after, whatever the outcome (open them again, refresh what shows data).

#include "backupstore.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

class RestoreDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RestoreDialog(BackupStore *store, QWidget *parent = nullptr);

    std::function<void()> beforeRestore;
    std::function<void()> afterRestore;

    // Reads the list again.
    void listBackups();

    // Makes the dialog a chooser: its action button (named `actionText`)
    // accepts the dialog with the backup selected instead of restoring it,
    // and a second button accepts it with a directory the user picks (an
    // installation, or database files).
    void setChooser(const QString &actionText);
    BackupStore::Backup chosenBackup() const { return m_chosen; }
    QString chosenDirectory() const { return m_chosenDirectory; }

signals:
    // A backup was restored.
    void restored(const QString &id);

private slots:
    void on_btnRestore_clicked();

private:
    BackupStore *m_store;
    QList<BackupStore::Backup> m_backups;
    QTableWidget *m_list;
    QLabel *m_empty;
    QPushButton *m_restore;
    bool m_chooser = false;
    BackupStore::Backup m_chosen;
    QString m_chosenDirectory;
};

#endif // RESTOREDIALOG_H
