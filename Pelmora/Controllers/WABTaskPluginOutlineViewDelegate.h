#pragma once

#include "WFKNode.h"
#include "WTKOutlineViewDelegate.h"

#include <QAbstractItemModel>

// What a row of the task sources outline shows of its node.
struct WABTaskSourceRowLook
{
    QString text;
    QString count;        // empty: no count
    bool grey = false;    // the source cannot be reached
    bool offlineButton = false;
    bool progress = false;
};
// "ShowItems" decides whether counts are drawn.
WABTaskSourceRowLook WABTaskSourceRowLookFor(const QVariantMap &nodeData, bool showItems);

// The data source of the task sources outline: the top-level source nodes
// and their children (the peers of the sharing source). A node with
// children is a group and cannot be selected. As the outline's delegate it
// gives a row the context menu of its source ("pluginMenu") and sends
// Print on to the selected source when that source prints.
class WABTaskPluginOutlineViewDelegate : public QAbstractItemModel, public WTKOutlineViewDelegate
{
    Q_OBJECT

public:
    explicit WABTaskPluginOutlineViewDelegate(QObject *parent = nullptr);
    ~WABTaskPluginOutlineViewDelegate() override;

    WFKNodeList pluginsArray() const { return m_plugins; }
    void setPluginsArray(const WFKNodeList &nodes);
    WFKNodePtr selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const WFKNodePtr &node) { m_selectedItem = node; }

    WFKNodePtr nodeForIndex(const QModelIndex &index) const;
    QModelIndex indexForNode(const WFKNode *node) const;
    // Redraws the node's row.
    void reloadNode(const WFKNode *node);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Drops: the outline takes drags of these pasteboard types onto a
    // source row (none: no drops); the row's source controller decides
    // whether one is valid and what it does (its "outlineViewValidateDrop"
    // and "outlineViewAcceptDrop"); a row without a controller takes none.
    void setDropTypes(const QStringList &pasteboardTypes) { m_dropTypes = pasteboardTypes; }
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    std::optional<QMenu *> outlineViewMenuForTableColumn(WTKOutlineView *outline, int column, int row) override;

public Q_SLOTS:
    void print(QObject *sender);
    bool validateMenuItem(QAction *item);

private:
    QStringList m_dropTypes;
    WFKNodeList m_plugins;
    WFKNodePtr m_selectedItem;
};
