#pragma once

#include "WABMergeTemplateList.h"

#include <QAbstractListModel>

// The merge templates as a list: the name, under it the template's file name
// (or "Missed File" when the file has gone), the file's icon. Rows are
// reordered by dragging them inside the list; the dragged data is the list
// of row numbers, taken only by the list that wrote it.
class WABMergeTemplateModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { SubtitleRole = Qt::UserRole + 1, FileRole };

    explicit WABMergeTemplateModel(QObject *parent = nullptr);

    // The drag type of the list's rows, "WABDocumentMergeType": a property
    // list of the dragged row numbers.
    static QString mimeType();

    QList<WABMergeTemplateList::Entry> entries() const { return m_entries; }
    void setEntries(const QList<WABMergeTemplateList::Entry> &entries);
    // Appends an entry (an empty name becomes "Unnamed template").
    void addTemplate(const QString &name, const QString &file);
    void editTemplate(int row, const QString &name, const QString &file);
    void removeTemplates(QList<int> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // The dragged rows now stand at first .. first + count - 1.
    void rowsDropped(int first, int count);

private:
    // This list in this process: drops of rows dragged from anywhere else are refused.
    QByteArray dragSourceToken() const;

    QList<WABMergeTemplateList::Entry> m_entries;
};
