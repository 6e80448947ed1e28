#pragma once

#include "WTKOutlineViewDelegate.h"

#include <WFKNode.h>

#include "WTKOutlineView.h"

#include <QAbstractItemModel>
#include <QMimeData>
#include <QPointer>
#include <QStringList>

class QMenu;
class WTKOutlineView;
class WTKOutlineViewTreeDelegate;

// The data of a drag of tree nodes: the private type (empty bytes, it only
// marks a node move) and the nodes' description as plain text. The nodes
// themselves travel only inside this process, with the model they come from.
class WTKOutlineViewMimeData : public QMimeData
{
    Q_OBJECT
public:
    WTKOutlineViewMimeData(WTKOutlineViewTreeDelegate *source, WFKNodeList nodes);

    WTKOutlineViewTreeDelegate *sourceDelegate() const { return m_source; }
    const WFKNodeList &draggedNodes() const { return m_nodes; }
    WTKOutlineView *sourceView() const { return m_view; }
    void setSourceView(WTKOutlineView *view) { m_view = view; }

private:
    QPointer<WTKOutlineViewTreeDelegate> m_source;
    QPointer<WTKOutlineView> m_view;
    WFKNodeList m_nodes;
};

// The ready-made model, data source and delegate of an outline of WFKNode
// trees. It shows the tree that holds the delegate node under one top row
// (its root), gives each cell a value from the node's data (an array: one
// element per column; a map: the value under the column's identifier;
// anything else: the data itself), moves nodes inside the tree by drag and
// drop, takes plain text dropped from elsewhere as new nodes, and gives every
// row the same context menu.
class WTKOutlineViewTreeDelegate : public QAbstractItemModel, public WTKOutlineViewDelegate
{
    Q_OBJECT
public:
    // The MIME format of the private pasteboard type "WTKOutlineViewPboardType".
    static QString outlineViewPboardMimeType();

    explicit WTKOutlineViewTreeDelegate(QObject *parent = nullptr);
    explicit WTKOutlineViewTreeDelegate(const WFKNodePtr &node, QObject *parent = nullptr);
    ~WTKOutlineViewTreeDelegate() override;

    static std::unique_ptr<WTKOutlineViewTreeDelegate> treeDelegate();
    static std::unique_ptr<WTKOutlineViewTreeDelegate> treeDelegateWithNode(const WFKNodePtr &node);

    // A missing node is ignored: the current one stays.
    void setDelegateNode(const WFKNodePtr &node);
    WFKNodePtr delegateNode() const;
    // The menu of every row (not owned).
    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const;
    // The columns: identifiers (keys of map data) and titles.
    void setColumnIdentifiers(const QStringList &identifiers);
    QStringList columnIdentifiers() const;
    void setColumnTitles(const QStringList &titles);

    // The items of the drag this model started last.
    WFKNodeList _draggedNodes() const;
    // The nodes selected after the last drop.
    WFKNodeList selectedItemsNodes() const;

    // Nodes and indexes.
    WFKNodePtr nodeForIndex(const QModelIndex &index) const;
    QModelIndex indexForNode(const WFKNodePtr &node, int column = 0) const;

    // Drop decisions, for a proposed parent and child index (-1: onto the
    // parent itself).
    bool validateDrop(const QMimeData *data, const WFKNodePtr &parent, int childIndex) const;
    // Performs the drop (nodes moved or a text node inserted) and reloads.
    bool acceptDrop(const QMimeData *data, const WFKNodePtr &parent, int childIndex);

    // The value shown for a node in a column.
    virtual QVariant objectValueForTableColumn(int column, const WFKNodePtr &node) const;

    // QAbstractItemModel.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // WTKOutlineViewDelegate: Delete and Return count as handled; every row
    // gets the menu.
    bool outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &) override;
    bool outlineViewActivatedItems(WTKOutlineView *, const QModelIndexList &) override;
    std::optional<QMenu *> outlineViewMenuForTableColumn(WTKOutlineView *, int column, int row) override;

    // Reloads every view of the model (after the tree changed outside it).
    void reloadData();

signals:
    // After a drop: the views select these items.
    void didPerformDrop(const QModelIndexList &items);

protected:
    void _performDropOperation(const QMimeData *data, const WFKNodePtr &parent, int childIndex);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
