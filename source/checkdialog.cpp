/*
 * Lists the findings of one check as a tree, with a row per kind and its findings below, under a
 * summary. fill builds it once, at the end of the constructor, when the widgets it needs exist.
 * Rows carry an index into the result, or -1 when they stand for no single finding; itemClicked
 * turns that index back into the finding and emits it. The correction and map buttons only emit
 * signals, and the work is done by whoever receives them.
 */
#include "checkdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The index of an item's finding in the result; -1 on a kind's item.
constexpr int findingRole = Qt::UserRole;
// Findings listed per kind: beyond that the list would take longer to
// build than the check; the command line lists them all.
constexpr int shownPerKind = 10000;
} // namespace

CheckDialog::CheckDialog(const DbCheck::Result &result, QWidget *parent)
    : QDialog(parent), m_result(result), m_summary(new QLabel(this)),
      m_tree(new QTreeWidget(this)),
      m_fix(new QPushButton(tr("Corriger…"), this)),
      m_showOnMap(new QPushButton(tr("Voir sur la carte"), this))
{
    setObjectName(QStringLiteral("CheckDialog"));
    setWindowTitle(tr("Vérification des bases"));
    m_summary->setObjectName(QStringLiteral("lblCheckSummary"));
    m_summary->setWordWrap(true);
    m_tree->setObjectName(QStringLiteral("treeFindings"));
    m_tree->setHeaderLabels({tr("Table"), tr("Clé"), tr("Incohérence")});
    // Equal heights spare Qt from measuring every row, which matters with thousands of them.
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_fix->setObjectName(QStringLiteral("btnFix"));
    m_showOnMap->setObjectName(QStringLiteral("btnShowOnMap"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // ActionRole buttons do not close the dialog by themselves.
    buttons->addButton(m_showOnMap, QDialogButtonBox::ActionRole);
    buttons->addButton(m_fix, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_fix, &QPushButton::clicked, this, &CheckDialog::fixRequested);
    connect(m_showOnMap, &QPushButton::clicked, this, &CheckDialog::showOnMapRequested);
    connect(m_tree, &QTreeWidget::itemClicked, this, &CheckDialog::itemClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(800, 500);
    fill();
}

void CheckDialog::fill()
{
    const DbCheck::Result &r = m_result;
    QString summary = r.findings.isEmpty()
                          ? tr("Aucune incohérence trouvée.")
                          : tr("%n incohérence(s) trouvée(s), dont %1 corrigeable(s).", nullptr,
                               r.findings.size())
                                .arg(r.fixableCount());
    for (const QString &note : r.notes)
        summary += QLatin1Char('\n') + note;
    m_summary->setText(summary);
    // Goes by the lines there are to write, not by the number of fixable findings given in the
    // summary.
    m_fix->setEnabled(!r.fixLines.isEmpty());
    bool placed = false;
    for (const DbCheck::Finding &f : r.findings)
        placed = placed || f.hasPosition();
    m_showOnMap->setEnabled(placed);

    // Both are indexed by kind and sized up front, so the reference taken in the loop stays valid
    // and assigning to it fills the slot.
    QVector<QTreeWidgetItem *> kinds(DbCheck::kindCount, nullptr);
    QVector<int> counts(DbCheck::kindCount, 0);
    for (int i = 0; i < r.findings.size(); ++i) {
        const DbCheck::Finding &f = r.findings.at(i);
        QTreeWidgetItem *&kind = kinds[f.kind];
        if (kind == nullptr) {
            // Made at the first finding of its kind: kinds without findings get no row, and the
            // rows follow the order of first appearance.
            kind = new QTreeWidgetItem(m_tree);
            kind->setData(0, findingRole, -1);
            kind->setFirstColumnSpanned(true);
        }
        // Counts before skipping, so the total stays right past the limit: finding 10000 of a kind
        // is listed, 10001 is only counted.
        if (++counts[f.kind] > shownPerKind)
            continue;
        auto *item = new QTreeWidgetItem(kind);
        item->setText(0, f.dbCode + QLatin1Char(' ') + f.table);
        item->setText(1, f.key);
        item->setText(2, f.fixable ? tr("%1 (corrigeable)").arg(f.reason) : f.reason);
        item->setData(0, findingRole, i);
    }
    // The headings wait until the counts are complete. With 10003 findings of a kind, the heading
    // says 10003 and a last row says 3 more.
    for (int k = 0; k < DbCheck::kindCount; ++k) {
        if (kinds.at(k) == nullptr)
            continue;
        kinds.at(k)->setText(
            0, tr("%1 (%2)").arg(DbCheck::kindName(DbCheck::Kind(k))).arg(counts.at(k)));
        if (counts.at(k) > shownPerKind) {
            auto *more = new QTreeWidgetItem(kinds.at(k));
            more->setData(0, findingRole, -1);
            more->setFirstColumnSpanned(true);
            more->setText(0, tr("… %n de plus : TarselEditor --check les liste toutes", nullptr,
                                counts.at(k) - shownPerKind));
        }
    }
    // A single kind is opened at once; with several, the headings come first and the user opens
    // one.
    if (m_tree->topLevelItemCount() == 1)
        m_tree->expandAll();
}

void CheckDialog::itemClicked(QTreeWidgetItem *item)
{
    // A missing item is treated like a heading: -1 fails the range test and nothing is emitted.
    const int i = item != nullptr ? item->data(0, findingRole).toInt() : -1;
    if (i >= 0 && i < m_result.findings.size())
        emit findingClicked(m_result.findings.at(i));
}
