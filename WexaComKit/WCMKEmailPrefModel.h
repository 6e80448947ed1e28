#pragma once

#include <QAbstractItemModel>

class WCMKEmailPrefController;
class WFKNode;

// The accounts and mailboxes of the observed-mailboxes preferences as a
// two-level item model of two columns: "name" (the name and, for mailboxes,
// an in or out icon) and "isObserved" (a check box; accounts show the mixed
// state when only some of their mailboxes are observed). Checking goes
// through the controller.
class WCMKEmailPrefModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { NameColumn = 0, ObservedColumn = 1, ColumnCount };

    explicit WCMKEmailPrefModel(WCMKEmailPrefController *controller, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The columns' identifiers ("name", "isObserved").
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The index of an account or mailbox node in a column; invalid when the
    // tree shown holds no such node.
    QModelIndex indexForNode(const WFKNode *node, int column = NameColumn) const;

    // The check state a node's "isObserved" value shows.
    static Qt::CheckState checkStateForValue(const QVariant &isObserved);

private:
    WFKNode *nodeForIndex(const QModelIndex &index) const;

    WCMKEmailPrefController *m_controller;
};
