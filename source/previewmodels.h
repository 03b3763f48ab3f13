#ifndef PREVIEWMODELS_H
#define PREVIEWMODELS_H

// Table models over a preview's result (exchangepreview.h), for the views of
// PreviewDialog.

#include "exchangepreview.h"

#include <QAbstractTableModel>
#include <QPair>
#include <QVector>

// The changed records, one row per changed field: table, line, key, field,
// old value, new value. Rows are made as the view scrolls (fetchMore), so a
// preview of 100,000 changed records opens at once.
class PreviewChangesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        TableColumn,
        LineColumn,
        KeyColumn,
        FieldColumn,
        OldColumn,
        NewColumn,
        ColumnCount
    };
    static constexpr int FetchSize = 500;

    explicit PreviewChangesModel(const QVector<PreviewResult::ChangedRecord> &records,
                                 QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Changed fields in all records (the rows once everything is fetched).
    int fieldCount() const { return m_fieldCount; }

private:
    QVector<PreviewResult::ChangedRecord> m_records;
    QVector<QPair<int, int>> m_rows; // record, field
    int m_nextRecord = 0;
    int m_fieldCount = 0;
};

// Line-numbered messages (rejected lines or warnings): line, text.
class PreviewMessagesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PreviewMessagesModel(const QVector<PreviewResult::Message> &messages,
                                  const QString &textHeader, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVector<PreviewResult::Message> m_messages;
    QString m_textHeader;
};

#endif // PREVIEWMODELS_H
