/*
 * Turns one finished preview result into a window, all of it built in the constructor. The counts
 * are written into table cells, while changed records, refused lines and warnings are shown
 * through models that have the dialog as parent. The dialog applies nothing itself: its accepted
 * or rejected outcome is the answer for the caller. A request for the map leaves as a signal
 * carrying the dialog's own copy of the result, and the dialog stays open.
 */
#include "previewdialog.h"

#include "previewmodels.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shared setup for the three model views. The model has to be set before the resize mode of
// section 0, because the header has no section 0 until a model supplies its columns.
QTableView *messageView(QAbstractItemModel *model, const char *name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    // One fixed height for every row, taken from the font: a font 16 pixels high gives rows of 22.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return view;
}

} // namespace

// The result is copied into m_result because the map button needs it long after the constructor's
// reference may have ended.
PreviewDialog::PreviewDialog(const PreviewResult &result, const QString &what, QWidget *parent)
    : QDialog(parent), m_result(result)
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(tr("Aperçu des modifications"));
    resize(900, 560);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    // Both texts go through a single arg() call, so a "%1" or "%2" inside the file name is not
    // taken for a placeholder.
    QString summary = tr("%1 : %2").arg(what, ExchangePreview::countsText(result));
    if (!result.warnings.isEmpty())
        summary =
            tr("%1 ; %2").arg(summary, tr("%n avertissement(s)", nullptr, result.warnings.size()));
    summary += QLatin1Char('.');
    // stoppedAt counts as set only above zero; otherwise the summary keeps to its first sentence.
    if (result.stoppedAt > 0)
        summary += QLatin1Char('\n') + ExchangePreview::stopText(result);
    m_summary->setText(summary);
    m_summary->setWordWrap(true);

    // Counts per table; emptied tables stand out.
    m_counts = new QTableWidget(result.tables.size(), 6, this);
    m_counts->setObjectName(QStringLiteral("tableCounts"));
    m_counts->setHorizontalHeaderLabels({tr("Table"), tr("Ajoutés"), tr("Modifiés"),
                                         tr("Inchangés"), tr("Supprimés"), tr("Lignes vidées")});
    m_counts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_counts->verticalHeader()->hide();
    QStringList emptied;
    int row = 0;
    // The row number advances with the iterator, and the table was sized from the same container,
    // so each entry has its row.
    for (auto it = result.tables.constBegin(); it != result.tables.constEnd(); ++it, ++row) {
        const PreviewResult::Counts &c = it.value();
        // The order must match the six header labels above. The last cell stays blank for a table
        // that is not emptied, which keeps it distinct from an emptied table that held 0 lines.
        const QStringList cells{it.key(),
                                QString::number(c.added),
                                QString::number(c.changed),
                                QString::number(c.unchanged),
                                QString::number(c.deleted),
                                c.tableDeleted ? QString::number(c.emptied) : QString()};
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells.at(col));
            if (col > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.tableDeleted)
                item->setBackground(QColor(255, 210, 210));
            m_counts->setItem(row, col, item);
        }
        // Collects the names for the red warning below; a table T with 12 lines to lose reads "T
        // (12)".
        if (c.tableDeleted)
            emptied << QStringLiteral("%1 (%2)").arg(it.key()).arg(c.emptied);
    }
    m_counts->resizeColumnsToContents();
    m_counts->horizontalHeader()->setStretchLastSection(true);

    m_emptied = new QLabel(this);
    m_emptied->setObjectName(QStringLiteral("lblEmptied"));
    m_emptied->setWordWrap(true);
    m_emptied->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_emptied->setText(tr("Attention : ces tables seront entièrement vidées (nombre de lignes) : %1.")
                           .arg(emptied.join(QLatin1String(", "))));
    // With no emptied table the sentence would end in an empty list, so the label is hidden and
    // takes no room in the layout.
    m_emptied->setVisible(!emptied.isEmpty());

    m_changesModel = new PreviewChangesModel(result.changed, this);
    m_changes = messageView(m_changesModel, "viewChanges", this);
    // Undoes the fit-to-contents mode that messageView gave column 0, since a section in that mode
    // ignores setColumnWidth. The new value column gets no width of its own: as the last section
    // it stretches over what remains.
    m_changes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_changes->horizontalHeader()->setStretchLastSection(true);
    m_changes->setColumnWidth(PreviewChangesModel::TableColumn, 90);
    m_changes->setColumnWidth(PreviewChangesModel::LineColumn, 60);
    m_changes->setColumnWidth(PreviewChangesModel::KeyColumn, 130);
    m_changes->setColumnWidth(PreviewChangesModel::FieldColumn, 70);
    m_changes->setColumnWidth(PreviewChangesModel::OldColumn, 200);

    m_rejectedModel = new PreviewMessagesModel(result.rejected, tr("Raison"), this);
    m_rejected = messageView(m_rejectedModel, "viewRejected", this);
    m_warningsModel = new PreviewMessagesModel(result.warnings, tr("Avertissement"), this);
    m_warnings = messageView(m_warningsModel, "viewWarnings", this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabPreview"));
    m_tabs->addTab(m_counts, tr("Tables"));
    // This counts records, not rows: one record with three changed fields adds 1 here but three
    // rows in the view.
    m_tabs->addTab(m_changes, tr("Modifications (%1)").arg(result.changed.size()));
    m_tabs->addTab(m_rejected, tr("Lignes refusées (%1)").arg(result.rejected.size()));
    m_tabs->addTab(m_warnings, tr("Avertissements (%1)").arg(result.warnings.size()));

    m_buttons = new QDialogButtonBox(this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    // Nothing to apply to when no database the lines name is open.
    if (!result.noDatabaseOpen) {
        // The accept role is what links this button to accept() through the box's accepted signal.
        // When the button is left out, no button of the box can accept the dialog.
        QPushButton *apply = m_buttons->addButton(tr("Appliquer"), QDialogButtonBox::AcceptRole);
        apply->setObjectName(QStringLiteral("btnApply"));
    }
    auto *noDatabase = new QLabel(
        tr("Aucune base de données de ce fichier n'est ouverte : il ne peut pas être appliqué. "
           "Choisissez le répertoire de Wend Tarsel (menu Fichier), ou fermez le programme qui "
           "verrouille ses bases, puis recommencez."),
        this);
    noDatabase->setObjectName(QStringLiteral("lblNoDatabase"));
    noDatabase->setWordWrap(true);
    noDatabase->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // Shown under the same flag that leaves out the apply button, so the user reads why it is
    // absent.
    noDatabase->setVisible(result.noDatabaseOpen);
    QPushButton *cancel = m_buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // The default must be set explicitly, because a button box otherwise makes its first accept
    // button the default when it is shown.
    cancel->setDefault(true); // nothing is written by pressing Enter
    m_showOnMap = m_buttons->addButton(tr("Voir sur la carte"), QDialogButtonBox::ActionRole);
    m_showOnMap->setObjectName(QStringLiteral("btnShowOnMap"));
    // An auto-default button becomes the default while it has the focus, which would take that
    // place from Cancel.
    m_showOnMap->setAutoDefault(false);
    // A preview whose records are all unchanged has nothing to draw, so the button stays disabled
    // even once it is made visible.
    m_showOnMap->setEnabled(!result.added.isEmpty() || !result.deleted.isEmpty() ||
                            !result.changed.isEmpty());
    m_showOnMap->hide();
    // A button with the action role triggers neither accepted nor rejected, so it needs its own
    // connection.
    connect(m_showOnMap, &QPushButton::clicked, this,
            [this] { emit showOnMapRequested(m_result); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_emptied);
    layout->addWidget(noDatabase);
    // The stretch factor of 1 gives the tabs the extra height when the window grows.
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_buttons);
}

// Changes visibility only; whether the button is enabled was settled in the constructor from the
// result.
void PreviewDialog::setShowOnMapAvailable(bool available)
{
    m_showOnMap->setVisible(available);
}
