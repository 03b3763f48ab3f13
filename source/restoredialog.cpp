/*
 * Shows the store's backups in a table and acts on the selected one. By default it asks for
 * confirmation, has the store restore the backup between the two callbacks, and emits restored on
 * success. After setChooser it only records a backup or a directory and accepts, leaving the rest
 * to the caller. Row n of the table stands for entry n of m_backups; listBackups fills both
 * together, so the table must not be sorted or filtered on its own.
 */
#include "restoredialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The store is kept as a plain pointer and read before the constructor returns, so it must not be
// null and must outlive its use here.
RestoreDialog::RestoreDialog(BackupStore *store, QWidget *parent)
    : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(tr("Restaurer une sauvegarde"));
    resize(760, 360);

    m_list = new QTableWidget(0, 5, this);
    m_list->setObjectName(QStringLiteral("tableBackups"));
    m_list->setHorizontalHeaderLabels(
        {tr("Date"), tr("Appliqué"), tr("Lignes"), tr("Bases de données"), tr("Mise à jour")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);

    m_empty = new QLabel(tr("Aucune sauvegarde."), this);
    m_empty->setObjectName(QStringLiteral("lblNoBackup"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    m_restore = buttons->addButton(tr("Restaurer"), QDialogButtonBox::ActionRole);
    m_restore->setObjectName(QStringLiteral("btnRestore"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTableWidget::itemSelectionChanged, this,
            [this] { m_restore->setEnabled(!m_list->selectedItems().isEmpty()); });
    // Connects on_btnRestore_clicked by matching the object name btnRestore, so the button must
    // exist and be named before this call. A second, manual connection would run the slot twice
    // per click.
    QMetaObject::connectSlotsByName(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_empty);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // Comes last because it uses the table, the empty label and the restore button.
    listBackups();
}

void RestoreDialog::listBackups()
{
    m_backups = m_store->list();
    // Resizing drops surplus rows from an earlier listing; setItem below replaces the cells of the
    // rows that stay.
    m_list->setRowCount(m_backups.size());
    const QLocale locale;
    for (int row = 0; row < m_backups.size(); ++row) {
        const BackupStore::Backup &b = m_backups.at(row);
        QStringList databases;
        for (const BackupStore::Database &db : b.databases)
            databases << db.code;
        // The order must match the five header labels set in the constructor.
        const QStringList cells{BackupStore::timeText(b.created, locale),
                                BackupStore::appliedText(b), locale.toString(b.lineCount),
                                databases.join(QLatin1String(", ")), BackupStore::outcomeText(b)};
        for (int col = 0; col < cells.size(); ++col)
            m_list->setItem(row, col, new QTableWidgetItem(cells.at(col)));
    }
    m_list->resizeColumnsToContents();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_empty->setVisible(m_backups.isEmpty());
    if (!m_backups.isEmpty())
        m_list->selectRow(0);
    // Set directly as well as by the selection signal: with an empty list nothing gets selected,
    // no signal need come, and the button would remain enabled.
    m_restore->setEnabled(!m_list->selectedItems().isEmpty());
}

void RestoreDialog::on_btnRestore_clicked()
{
    const int row = m_list->currentRow();
    // currentRow() is -1 when no cell is current.
    if (row < 0 || row >= m_backups.size())
        return;
    // A copy rather than a reference, so that it stays valid if a callback refills m_backups
    // through listBackups. It is still needed for the id at the end.
    const BackupStore::Backup backup = m_backups.at(row);
    // A chooser leaves here, before the question and the callbacks, because no database is
    // touched.
    if (m_chooser) {
        m_chosen = backup;
        accept();
        return;
    }
    QStringList databases;
    for (const BackupStore::Database &db : backup.databases)
        databases << db.code;
    // No is the default button, and any answer but Yes ends here with the callbacks not yet
    // called.
    if (QMessageBox::question(
            this, tr("Restaurer"),
            tr("Remettre les bases de données %1 dans l'état où elles étaient le %2 ?\n"
               "Toutes les modifications faites depuis dans ces bases seront perdues.")
                .arg(databases.join(QLatin1String(", ")),
                     BackupStore::timeText(backup.created)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    // Either callback may be left unset; calling an empty std::function would throw.
    if (beforeRestore)
        beforeRestore();
    const bool ok = m_store->restore(backup);
    // Runs before the outcome is examined, so a failed restore also gets it. It also precedes the
    // message boxes, which run an event loop in which other parts of the program may want their
    // data.
    if (afterRestore)
        afterRestore();
    if (!ok) {
        QMessageBox::warning(this, tr("Restaurer"), m_store->error(), QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, tr("Restaurer"),
                             tr("Les bases de données %1 ont été restaurées.")
                                 .arg(databases.join(QLatin1String(", "))),
                             QMessageBox::Ok);
    // Sent only after the user has closed the message. The dialog itself stays open and does not
    // reread its list here.
    emit restored(backup.id);
}

// Meant to be called once, before the dialog is shown: each call adds another directory button,
// and nothing switches back to restoring.
void RestoreDialog::setChooser(const QString &actionText)
{
    m_chooser = true;
    m_restore->setText(actionText);
    // The box is a local variable of the constructor, so it is found again by its object name. The
    // two names must stay equal, as the pointer is used without a test.
    auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *other = buttons->addButton(tr("Autre installation…"), QDialogButtonBox::ActionRole);
    other->setObjectName(QStringLiteral("btnOtherDirectory"));
    connect(other, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(
            this, tr("Répertoire d'une installation ou de bases de données"));
        // An empty path means the picker was cancelled; the chooser then stays open with nothing
        // recorded.
        if (dir.isEmpty())
            return;
        // Only this path fills m_chosenDirectory, and it leaves m_chosen alone. After a first
        // accepted run, a non-empty chosenDirectory() therefore tells the caller that a directory
        // was picked rather than a backup.
        m_chosenDirectory = dir;
        accept();
    });
}
