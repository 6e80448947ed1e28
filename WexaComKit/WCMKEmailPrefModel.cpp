#include "WCMKEmailPrefModel.h"

#include "WCMKConstants.h"
#include "WCMKEmailPrefController.h"
#include "WCMKKindArtwork.h"

#include <QIcon>

WCMKEmailPrefModel::WCMKEmailPrefModel(WCMKEmailPrefController *controller, QObject *parent)
    : QAbstractItemModel(parent)
    , m_controller(controller)
{
    connect(controller, &WCMKEmailPrefController::treeReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(controller, &WCMKEmailPrefController::marksChanged, this, [this] {
        const int accounts = rowCount();
        for (int row = 0; row < accounts; ++row) {
            const QModelIndex account = index(row, ObservedColumn);
            Q_EMIT dataChanged(account, account, { Qt::CheckStateRole });
            const QModelIndex parent = index(row, NameColumn);
            if (const int children = rowCount(parent))
                Q_EMIT dataChanged(index(0, ObservedColumn, parent), index(children - 1, ObservedColumn, parent),
                                   { Qt::CheckStateRole });
        }
    });
}

Qt::CheckState WCMKEmailPrefModel::checkStateForValue(const QVariant &isObserved)
{
    const int state = isObserved.toInt();
    return state < 0 ? Qt::PartiallyChecked : state > 0 ? Qt::Checked : Qt::Unchecked;
}

WFKNode *WCMKEmailPrefModel::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const WFKNodeList &accounts = m_controller->tree();
    if (!index.internalPointer())
        return index.row() < accounts.size() ? accounts.at(index.row()).get() : nullptr;
    auto *account = static_cast<WFKNode *>(index.internalPointer());
    return account->childAtIndex(index.row()).get();
}

QModelIndex WCMKEmailPrefModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0 || (parent.isValid() && parent.column() != NameColumn))
        return {};
    if (!parent.isValid())
        return row < m_controller->tree().size() ? createIndex(row, column, nullptr) : QModelIndex();
    WFKNode *account = nodeForIndex(parent);
    // Mailbox indexes carry their account; account indexes carry nothing.
    if (!account || parent.internalPointer() || row >= account->numberOfChildren())
        return {};
    return createIndex(row, column, account);
}

QModelIndex WCMKEmailPrefModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !child.internalPointer())
        return {};
    auto *account = static_cast<WFKNode *>(child.internalPointer());
    const WFKNodeList &accounts = m_controller->tree();
    for (int row = 0; row < accounts.size(); ++row) {
        if (accounts.at(row).get() == account)
            return createIndex(row, 0, nullptr);
    }
    return {};
}

QModelIndex WCMKEmailPrefModel::indexForNode(const WFKNode *node, int column) const
{
    const WFKNodeList &accounts = m_controller->tree();
    for (int row = 0; row < accounts.size(); ++row) {
        const WFKNodePtr &account = accounts.at(row);
        if (account.get() == node)
            return index(row, column);
        for (int child = 0; child < account->numberOfChildren(); ++child) {
            if (account->childAtIndex(child).get() == node)
                return index(child, column, index(row, NameColumn));
        }
    }
    return {};
}

int WCMKEmailPrefModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_controller->tree().size());
    if (parent.internalPointer() || parent.column() != NameColumn)
        return 0; // mailboxes have no children; rows hang under the names
    WFKNode *account = nodeForIndex(parent);
    return account ? int(account->numberOfChildren()) : 0;
}

int WCMKEmailPrefModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant WCMKEmailPrefModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == NameColumn)
        return QStringLiteral("name");
    if (section == ObservedColumn)
        return QStringLiteral("isObserved");
    return {};
}

QVariant WCMKEmailPrefModel::data(const QModelIndex &index, int role) const
{
    WFKNode *node = nodeForIndex(index);
    if (!node)
        return {};
    const QVariantMap data = node->nodeData().toMap();
    const bool isMailbox = index.internalPointer() != nullptr;
    if (index.column() == ObservedColumn)
        return role == Qt::CheckStateRole ? QVariant(checkStateForValue(data.value(QStringLiteral("isObserved")))) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return data.value(isMailbox ? QStringLiteral("MailboxName") : QStringLiteral("AccountName"));
    case Qt::ToolTipRole:
        return isMailbox ? data.value(QStringLiteral("MailboxFullPath")) : QVariant();
    case Qt::DecorationRole:
        if (!isMailbox)
            return {};
        return QIcon(WCMKKindArtwork::mailboxIcon(data.value(kWCMKDirectionProperty).toInt() == 1 ? 1 : 0));
    default:
        return {};
    }
}

bool WCMKEmailPrefModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    WFKNode *node = nodeForIndex(index);
    if (!node || role != Qt::CheckStateRole || index.column() != ObservedColumn)
        return false;
    const bool wanted = value.toInt() != Qt::Unchecked;
    const bool now
        = checkStateForValue(node->nodeData().toMap().value(QStringLiteral("isObserved"))) != Qt::Unchecked;
    // The controller turns a mixed account off; asking for the state it
    // already shows changes nothing.
    if (wanted == now
        && checkStateForValue(node->nodeData().toMap().value(QStringLiteral("isObserved")))
            != Qt::PartiallyChecked)
        return true;
    m_controller->switchObserving(std::static_pointer_cast<WFKNode>(node->shared_from_this()));
    return true;
}

Qt::ItemFlags WCMKEmailPrefModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags row = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == ObservedColumn ? row | Qt::ItemIsUserCheckable : row;
}
