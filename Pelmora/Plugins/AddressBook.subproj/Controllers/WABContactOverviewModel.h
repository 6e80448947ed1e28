#pragma once

#include "WFKNode.h"

#include <QAbstractItemModel>
#include <QHash>

// The Activities outline of the contacts module's card: the groups that
// have items, each folded to five items and a link row until the link is
// clicked. Item nodes carry their row in their data: "DESCRIPTION",
// "SECOND" (the date at the right), "STRIKE", "COLOR", "IMAGE", and the
// record under "NSObject" (a QObject *) or a path under "ATTACHMENT_PATH".
class WABContactOverviewModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The text drawn at the right of an item row.
    static constexpr int SecondPartRole = Qt::UserRole + 41;
    // Whether the row shows the arrow that opens its record: item rows do;
    // group rows and links (which hold no record) do not.
    static constexpr int ActionCellRole = Qt::UserRole + 42;

    explicit WABContactOverviewModel(QObject *parent = nullptr);

    // Shows these groups, every one folded.
    void setGroups(const WFKNodeList &groups);
    const WFKNodeList &groups() const { return m_groups; }
    bool showsAll(const WFKNodePtr &group) const { return m_showAll.value(group.get(), false); }
    // Folds or unfolds the group of a link row; false for any other row.
    bool toggleLinkRow(const QModelIndex &index);

    WFKNodePtr nodeForIndex(const QModelIndex &index) const;
    bool isLinkRow(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    WFKNodeList m_groups;
    QHash<const WFKNode *, bool> m_showAll;
};
