#pragma once

// The Activities outline's model: the card's five group nodes at the top,
// the host's child nodes below them. A node shows the "DESCRIPTION" entry of
// its data; a row with "OTHER" in its data keeps the cell's current look.
// Only leaves can be selected and nothing can be dragged out or dropped in.

#include "WFKNode.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QStyledItemDelegate>

// How a row is drawn.
struct WABKActivityCellStyle {
    bool unchanged = false;      // an "OTHER" leaf: keeps whatever it has
    bool bold = false;
    QColor textColor = Qt::black;
    bool groupBackground = false; // the source-list group band
};
// A node with children is a group header; a leaf with "OTHER" is left as
// it is; anything else (also an empty group) is a plain row.
WABKActivityCellStyle wabkActivityCellStyle(const WFKNode &node);
// Rows of top-level nodes are 19 points high, all others 18.
int wabkActivityRowHeight(const WFKNode &node);

class WABKSLOutlineViewTreeDelegate : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The role that answers the style of a row (a WABKActivityCellStyle).
    static constexpr int StyleRole = Qt::UserRole + 40;

    explicit WABKSLOutlineViewTreeDelegate(QObject *parent = nullptr);

    // Resets the model on the new top-level nodes.
    void setNodesArray(const WFKNodeList &nodes);
    const WFKNodeList &nodesArray() const { return m_nodes; }
    WFKNodePtr nodeForIndex(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::IgnoreAction; }
    bool canDropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) const override
    {
        return false;
    }

private:
    WFKNodeList m_nodes;
};

// The outline's cell: the source-list band behind group headers, a light
// grey separator under other rows, and a full-width grey band (no icon)
// behind an underlined text.
class WABKImageTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QColor lightGrey() { return QColor::fromRgbF(0.969, 0.969, 0.969); }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
