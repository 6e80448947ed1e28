#pragma once

#include <QAbstractItemModel>

class WABAttachmentManager;

// The attachment outline's rows: one group row per group name of the
// manager, each with its attachments (after the manager's filter) under it.
// Drops anywhere land in the first group, through the manager.
class WABAttachmentTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        AttachmentRole = Qt::UserRole + 1, // the attachment string (group rows: none)
        IsGroupRole,                       // bool
        GroupNameRole,                     // the group's name
    };

    explicit WABAttachmentTreeModel(WABAttachmentManager *manager);

    void reload();
    // The group row of a group name; the attachment row of a group's i-th
    // shown attachment.
    QModelIndex groupIndex(int group) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    QStringList shownAttachments(int group) const;

    WABAttachmentManager *m_manager;
};
