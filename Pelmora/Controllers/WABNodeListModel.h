#pragma once

#include "WFKNode.h"

#include <QAbstractItemModel>
#include <QSet>

// The model of a source list: a list of top-level WFKNode trees whose data
// are maps with the source-list keys ("Name", "Number", "Image", "UID",
// "Search", "isSelectable", "isEditable", "ProgressIndicator", "Status").
// The sources outline and the group outline of the contacts module both
// show one; what differs (which rows can be selected) is a rule they give.
class WABNodeListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        NodeRole = Qt::UserRole + 1, // the node's address, for delegates
        NumberRole,                  // the count badge (int; 0 for none)
        ImageRole,                   // the icon name
        HeaderRole,                  // a section header row
        SearchMarkRole,              // the node keeps a search text
        HighlightRole,               // drawn with the highlight background
        ProgressRole,                // a progress indicator is shown
        OfflineRole,                 // an offline source
        CategoryColorRole,           // the category colour of a category node
        FirstRowRole,                // the very first row (no header spacing)
    };

    using SelectableRule = std::function<bool(const WFKNode &)>;

    explicit WABNodeListModel(SelectableRule selectable, QObject *parent = nullptr);
    ~WABNodeListModel() override;

    void setNodes(const WFKNodeList &nodes);
    const WFKNodeList &nodes() const { return m_nodes; }
    void setHighlighted(const QSet<QString> &uids);
    // Whether badges are drawn: always, never, or as the "ShowItems" default
    // says each time a row is drawn (the default).
    enum class Counts { Always, Never, AsShowItemsSays };
    void setShowsCounts(Counts counts) { m_counts = counts; }
    // The "ShowItems" default; on while it holds no value.
    static bool showItemsIsOn();
    // Marks a node's row as busy (a spinning indicator) or not; the caller
    // redraws the row.
    static void setShowsProgress(const WFKNodePtr &node, bool shown);
    void setCategoryColors(std::function<QColor(const QString &)> colorOf) { m_colorOf = std::move(colorOf); }

    WFKNodePtr nodeForIndex(const QModelIndex &index) const;
    QModelIndex indexForNode(const WFKNodePtr &node) const;
    // Redraws a node's row.
    void nodeChanged(const WFKNodePtr &node);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    WFKNodeList m_nodes;
    SelectableRule m_selectable;
    QSet<QString> m_highlighted;
    std::function<QColor(const QString &)> m_colorOf;
    Counts m_counts = Counts::AsShowItemsSays;
};

// The count a node's "Number" shows (a decimal string or a number).
int WABNodeCount(const WFKNode &node);
