/*
 * Supplies the preview's table views with rows from copies of the result's lists. The changes
 * model flattens records into pairs of record index and field index, which the view requests in
 * batches through canFetchMore and fetchMore, and data() follows a pair back to its record. The
 * pairs are plain indexes, so m_records must not change once rows exist. The messages model needs
 * no such step and offers all its rows at once.
 */
#include "previewmodels.h"

#include <QBrush>
#include <QColor>

PreviewChangesModel::PreviewChangesModel(const QVector<PreviewResult::ChangedRecord> &records,
                                         QObject *parent)
    : QAbstractTableModel(parent), m_records(records)
{
    // Summed up front, so the total is known before any row is fetched: records with 2, 0 and 3
    // fields give 5.
    for (const PreviewResult::ChangedRecord &r : m_records)
        m_fieldCount += r.fields.size();
}

int PreviewChangesModel::rowCount(const QModelIndex &parent) const
{
    // Only rows fetched so far count. A valid parent means a cell, and cells of a flat table have
    // no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int PreviewChangesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool PreviewChangesModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_nextRecord < m_records.size();
}

// Appends the next batch of rows and moves m_nextRecord past the records used.
void PreviewChangesModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    QVector<QPair<int, int>> more;
    // The size is tested between records, so a record is never split over two batches and a batch
    // may exceed FetchSize: with 499 pairs collected, a record of 8 fields brings it to 507.
    while (more.size() < FetchSize && m_nextRecord < m_records.size()) {
        for (int f = 0; f < m_records.at(m_nextRecord).fields.size(); ++f)
            more.append({m_nextRecord, f});
        ++m_nextRecord;
    }
    // The remaining records may have no fields at all; beginInsertRows must not be called with a
    // last row before the first.
    if (more.isEmpty())
        return;
    // Both bounds are inclusive: 500 rows present and 507 more announce rows 500 to 1006.
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + more.size() - 1);
    m_rows += more;
    endInsertRows();
}

QVariant PreviewChangesModel::data(const QModelIndex &index, int role) const
{
    // This guard protects the lookups below, which index the lists directly.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const PreviewResult::ChangedRecord &r = m_records.at(m_rows.at(index.row()).first);
    const int f = m_rows.at(index.row()).second;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TableColumn:
            return r.table;
        case LineColumn:
            return r.lineNumber;
        case KeyColumn:
            return r.key;
        case FieldColumn:
            return r.fields.at(f).column;
        case OldColumn:
            return r.fields.at(f).oldValue;
        case NewColumn:
            return r.fields.at(f).newValue;
        default:
            return QVariant();
        }
    }
    // The changed values stand out: the old one in red, the new in green.
    if (role == Qt::BackgroundRole) {
        if (index.column() == OldColumn)
            return QBrush(QColor(255, 220, 220));
        if (index.column() == NewColumn)
            return QBrush(QColor(210, 245, 210));
    }
    return QVariant();
}

QVariant PreviewChangesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class handles the vertical header and the other roles.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TableColumn:
        return tr("Table");
    case LineColumn:
        return tr("Ligne");
    case KeyColumn:
        return tr("Clé");
    case FieldColumn:
        return tr("Champ");
    case OldColumn:
        return tr("Ancienne valeur");
    case NewColumn:
        return tr("Nouvelle valeur");
    default:
        return QVariant();
    }
}

PreviewMessagesModel::PreviewMessagesModel(const QVector<PreviewResult::Message> &messages,
                                           const QString &textHeader, QObject *parent)
    : QAbstractTableModel(parent), m_messages(messages), m_textHeader(textHeader)
{
}

int PreviewMessagesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_messages.size();
}

int PreviewMessagesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PreviewMessagesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size() || role != Qt::DisplayRole)
        return QVariant();
    const PreviewResult::Message &m = m_messages.at(index.row());
    if (index.column() == 0)
        return m.lineNumber;
    // Works on a copy, as the stored message is const. A message of several lines is joined by
    // spaces to fit a single-line row.
    return QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QVariant PreviewMessagesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The second title comes from the caller, which lets one class serve both refused lines and
    // warnings.
    return section == 0 ? tr("Ligne") : m_textHeader;
}
