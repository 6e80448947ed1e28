#pragma once

#include "WABRDVCategoryController.h"

#include "WCKPerson.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>

// The rows of the shared contacts table: the displayed contacts of one peer
// under the visible columns (see WABRDVContactTable). The type column shows
// a person or a company with its category's label dot; nothing is editable.
class WABRDVContactTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit WABRDVContactTableModel(QObject *parent = nullptr);

    void setContacts(const QList<WCKPersonPtr> &contacts, std::shared_ptr<const WABRDVCategoryController> categories);
    void setColumns(const QStringList &identifiers);
    const QList<WCKPersonPtr> &contacts() const { return m_contacts; }
    QString identifierOfColumn(int column) const { return m_columns.value(column); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Rows can be dragged once something makes their drag contents (the
    // contacts of the rows, in row order).
    void setDragData(std::function<QMimeData *(const QList<WCKPersonPtr> &)> make) { m_dragData = std::move(make); }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    // Drops on the table are copies, taken once something decides on them
    // (whether a drop is taken, and taking it: true when something came of it).
    void setDropHandlers(std::function<bool(const QMimeData *)> validate, std::function<bool(const QMimeData *)> accept)
    {
        m_validateDrop = std::move(validate);
        m_acceptDrop = std::move(accept);
    }
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

private:
    QList<WCKPersonPtr> m_contacts;
    std::shared_ptr<const WABRDVCategoryController> m_categories;
    QStringList m_columns;
    std::function<QMimeData *(const QList<WCKPersonPtr> &)> m_dragData;
    std::function<bool(const QMimeData *)> m_validateDrop;
    std::function<bool(const QMimeData *)> m_acceptDrop;
};
