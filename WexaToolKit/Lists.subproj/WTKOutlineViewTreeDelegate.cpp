#include "WTKOutlineViewTreeDelegate.h"

#include "WTKListViewProperties.h"
#include "WTKOutlineView.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMenu>

namespace {

constexpr char kPboardType[] = "WTKOutlineViewPboardType";
constexpr char kPboardMime[] = "application/x-pelmora-wtk-outline-view-nodes";

void registerPboardType()
{
    static const bool registered = [] {
        // The private type carries no bytes: it only marks a node move.
        platform::registerPasteboardType({QString::fromLatin1(kPboardType), QString::fromLatin1(kPboardMime), 0});
        return true;
    }();
    Q_UNUSED(registered);
}

// The standard description of an array: one element a line, indented.
QString describeNodes(const WFKNodeList &nodes)
{
    if (nodes.isEmpty())
        return QStringLiteral("(\n)");
    QStringList parts;
    for (const WFKNodePtr &node : nodes)
        parts << node->description();
    return QStringLiteral("(\n    ") + parts.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)");
}

WFKNodeList draggedNodesOf(const QMimeData *data)
{
    if (const auto *nodes = qobject_cast<const WTKOutlineViewMimeData *>(data))
        return nodes->draggedNodes();
    return {};
}

} // namespace

WTKOutlineViewMimeData::WTKOutlineViewMimeData(WTKOutlineViewTreeDelegate *source, WFKNodeList nodes)
    : m_source(source)
    , m_nodes(std::move(nodes))
{
}

struct WTKOutlineViewTreeDelegate::Private
{
    WFKNodePtr currentDelegateNode;
    WFKNodeList draggedNodes;
    WFKNodeList selectedItemsNodes;
    WFKNodeList sourceSelection; // of the drop being performed
    QPointer<QMenu> popMenu;
    QStringList identifiers;
    QStringList titles;

    WFKNodePtr root() const { return currentDelegateNode ? currentDelegateNode->rootNode() : nullptr; }
};

QString WTKOutlineViewTreeDelegate::outlineViewPboardMimeType()
{
    registerPboardType();
    return QString::fromLatin1(kPboardMime);
}

WTKOutlineViewTreeDelegate::WTKOutlineViewTreeDelegate(QObject *parent)
    : QAbstractItemModel(parent)
    , d(std::make_unique<Private>())
{
    registerPboardType();
}

WTKOutlineViewTreeDelegate::WTKOutlineViewTreeDelegate(const WFKNodePtr &node, QObject *parent)
    : WTKOutlineViewTreeDelegate(parent)
{
    d->currentDelegateNode = node;
}

WTKOutlineViewTreeDelegate::~WTKOutlineViewTreeDelegate() = default;

std::unique_ptr<WTKOutlineViewTreeDelegate> WTKOutlineViewTreeDelegate::treeDelegate()
{
    return std::make_unique<WTKOutlineViewTreeDelegate>();
}

std::unique_ptr<WTKOutlineViewTreeDelegate> WTKOutlineViewTreeDelegate::treeDelegateWithNode(const WFKNodePtr &node)
{
    return std::make_unique<WTKOutlineViewTreeDelegate>(node);
}

void WTKOutlineViewTreeDelegate::setDelegateNode(const WFKNodePtr &node)
{
    if (!node)
        return;
    beginResetModel();
    d->currentDelegateNode = node;
    endResetModel();
}

WFKNodePtr WTKOutlineViewTreeDelegate::delegateNode() const { return d->currentDelegateNode; }
void WTKOutlineViewTreeDelegate::setPopupMenu(QMenu *menu) { d->popMenu = menu; }
QMenu *WTKOutlineViewTreeDelegate::popupMenu() const { return d->popMenu; }

void WTKOutlineViewTreeDelegate::setColumnIdentifiers(const QStringList &identifiers)
{
    beginResetModel();
    d->identifiers = identifiers;
    endResetModel();
}

QStringList WTKOutlineViewTreeDelegate::columnIdentifiers() const { return d->identifiers; }

void WTKOutlineViewTreeDelegate::setColumnTitles(const QStringList &titles)
{
    d->titles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

WFKNodeList WTKOutlineViewTreeDelegate::_draggedNodes() const { return d->draggedNodes; }
WFKNodeList WTKOutlineViewTreeDelegate::selectedItemsNodes() const { return d->selectedItemsNodes; }

void WTKOutlineViewTreeDelegate::reloadData()
{
    beginResetModel();
    endResetModel();
}

WFKNodePtr WTKOutlineViewTreeDelegate::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const auto *raw = static_cast<const WFKNode *>(index.internalPointer());
    if (const WFKNodePtr parent = raw->nodeParent()) {
        for (const WFKNodePtr &child : parent->children())
            if (child.get() == raw)
                return child;
        return nullptr;
    }
    const WFKNodePtr root = d->root();
    return root.get() == raw ? root : nullptr;
}

QModelIndex WTKOutlineViewTreeDelegate::indexForNode(const WFKNodePtr &node, int column) const
{
    if (!node || node->rootNode() != d->root())
        return {};
    const WFKNodePtr parent = node->nodeParent();
    if (!parent)
        return createIndex(0, column, node.get());
    const qsizetype row = parent->indexOfChildIdenticalTo(node);
    if (row < 0)
        return {};
    return createIndex(int(row), column, node.get());
}

QVariant WTKOutlineViewTreeDelegate::objectValueForTableColumn(int column, const WFKNodePtr &node) const
{
    if (!node || !node->nodeData().isValid())
        return platform::localizedString(QStringLiteral("Root"), QStringLiteral("WTKStrings"));
    const QVariant &data = node->nodeData();
    if (data.typeId() == QMetaType::QVariantList || data.typeId() == QMetaType::QStringList) {
        const QVariantList list = data.toList();
        if (column < 0 || column >= list.size())
            return {};
        return list.at(column);
    }
    if (data.typeId() == QMetaType::QVariantMap) {
        const QString identifier = d->identifiers.value(column);
        return data.toMap().value(identifier);
    }
    return data;
}

QModelIndex WTKOutlineViewTreeDelegate::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid()) {
        const WFKNodePtr root = d->root();
        return row == 0 && root ? createIndex(0, column, root.get()) : QModelIndex();
    }
    const WFKNodePtr node = nodeForIndex(parent);
    const WFKNodePtr child = node ? node->childAtIndex(row) : nullptr;
    return child ? createIndex(row, column, child.get()) : QModelIndex();
}

QModelIndex WTKOutlineViewTreeDelegate::parent(const QModelIndex &child) const
{
    const WFKNodePtr node = nodeForIndex(child);
    return node ? indexForNode(node->nodeParent()) : QModelIndex();
}

int WTKOutlineViewTreeDelegate::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return d->root() ? 1 : 0; // a delegate without a node shows nothing
    if (parent.column() > 0)
        return 0;
    const WFKNodePtr node = nodeForIndex(parent);
    return node ? int(node->numberOfChildren()) : 0;
}

int WTKOutlineViewTreeDelegate::columnCount(const QModelIndex &) const
{
    return qMax<int>(1, int(d->identifiers.size()));
}

bool WTKOutlineViewTreeDelegate::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant WTKOutlineViewTreeDelegate::data(const QModelIndex &index, int role) const
{
    const WFKNodePtr node = nodeForIndex(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return objectValueForTableColumn(index.column(), node);
    return {};
}

QVariant WTKOutlineViewTreeDelegate::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == WTKColumnIdentifierRole)
        return d->identifiers.value(section);
    if (role == Qt::DisplayRole)
        return d->titles.value(section, d->identifiers.value(section));
    return {};
}

Qt::ItemFlags WTKOutlineViewTreeDelegate::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList WTKOutlineViewTreeDelegate::mimeTypes() const
{
    return {outlineViewPboardMimeType(), QStringLiteral("text/plain")};
}

QMimeData *WTKOutlineViewTreeDelegate::mimeData(const QModelIndexList &indexes) const
{
    WFKNodeList nodes;
    for (const QModelIndex &index : indexes) {
        const WFKNodePtr node = nodeForIndex(index);
        if (node && !nodes.contains(node))
            nodes.append(node);
    }
    d->draggedNodes = nodes;
    auto *data = new WTKOutlineViewMimeData(const_cast<WTKOutlineViewTreeDelegate *>(this), nodes);
    data->setData(outlineViewPboardMimeType(), QByteArray());
    data->setText(describeNodes(nodes));
    return data;
}

Qt::DropActions WTKOutlineViewTreeDelegate::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }
Qt::DropActions WTKOutlineViewTreeDelegate::supportedDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

bool WTKOutlineViewTreeDelegate::validateDrop(const QMimeData *data, const WFKNodePtr &parent, int childIndex) const
{
    // Nodes go between rows only, and under a node: the invisible top level
    // has no node to hold them.
    if (!data || childIndex < 0 || !parent)
        return false;
    const WFKNodeList dragged = draggedNodesOf(data);
    for (const WFKNodePtr &node : dragged) {
        if (node && node->isEqual(parent.get()))
            return false;
    }
    // Never into a dragged node or below one, whichever outline the drag
    // comes from: the tree would lose the moved branch.
    if (data->hasFormat(outlineViewPboardMimeType()) && parent->isDescendantOfNodeInArray(dragged))
        return false;
    return true;
}

bool WTKOutlineViewTreeDelegate::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                                 const QModelIndex &parent) const
{
    return validateDrop(data, nodeForIndex(parent), row);
}

bool WTKOutlineViewTreeDelegate::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                              const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    return acceptDrop(data, nodeForIndex(parent), row);
}

bool WTKOutlineViewTreeDelegate::acceptDrop(const QMimeData *data, const WFKNodePtr &parent, int childIndex)
{
    if (!validateDrop(data, parent, childIndex))
        return false;
    // The outline a move comes from is reloaded too, so its rows never
    // refer to nodes that have moved.
    const auto *nodes = qobject_cast<const WTKOutlineViewMimeData *>(data);
    WTKOutlineViewTreeDelegate *source = nodes ? nodes->sourceDelegate() : nullptr;
    d->sourceSelection.clear();
    if (nodes && nodes->sourceView() && nodes->sourceDelegate()) {
        for (const QModelIndex &item : nodes->sourceView()->allSelectedItems())
            if (const WFKNodePtr node = nodes->sourceDelegate()->nodeForIndex(item))
                d->sourceSelection.append(node);
    }
    if (source == this)
        source = nullptr;
    beginResetModel();
    if (source)
        source->beginResetModel();
    _performDropOperation(data, parent, childIndex);
    if (source)
        source->endResetModel();
    endResetModel();

    QModelIndexList items;
    for (const WFKNodePtr &node : std::as_const(d->selectedItemsNodes)) {
        const QModelIndex index = indexForNode(node);
        if (index.isValid())
            items.append(index);
    }
    emit didPerformDrop(items);
    return true;
}

void WTKOutlineViewTreeDelegate::_performDropOperation(const QMimeData *data, const WFKNodePtr &parent, int childIndex)
{
    if (!parent)
        return;
    if (data->hasFormat(outlineViewPboardMimeType())) {
        // The source outline's selection (taken before the reload) stays
        // selected; a move whose nodes this process does not hold (marked
        // by another program) selects nothing rather than the last drop's.
        d->selectedItemsNodes = d->sourceSelection;
        const WFKNodeList outermost = WFKNode::minimumNodeCoverFromNodesInArray(draggedNodesOf(data));
        if (outermost.isEmpty())
            return;
        qsizetype index = childIndex;
        for (const WFKNodePtr &node : outermost) {
            const WFKNodePtr from = node->nodeParent();
            if (!from)
                continue; // a root stays a root: it has no place to leave
            const qsizetype position = from->indexOfChildIdenticalTo(node);
            if (from == parent && position < index)
                --index;
            if (position >= 0)
                from->children().removeAt(position);
            node->setNodeParent(nullptr);
        }
        WFKNodeList moved;
        for (const WFKNodePtr &node : outermost)
            if (!node->nodeParent() && node != parent->rootNode())
                moved.append(node);
        parent->insertChildren(moved, index);
        return;
    }
    if (const auto text = platform::decodePasteboardString(data)) {
        const WFKNodePtr node = WFKNode::treeNodeWithData(*text);
        d->selectedItemsNodes = {node};
        parent->insertChild(node, childIndex);
    }
}

bool WTKOutlineViewTreeDelegate::outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &) { return true; }
bool WTKOutlineViewTreeDelegate::outlineViewActivatedItems(WTKOutlineView *, const QModelIndexList &) { return true; }

std::optional<QMenu *> WTKOutlineViewTreeDelegate::outlineViewMenuForTableColumn(WTKOutlineView *, int, int)
{
    return d->popMenu.data();
}
