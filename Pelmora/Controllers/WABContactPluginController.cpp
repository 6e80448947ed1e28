#include "WABContactPluginController.h"

#include "platform/ui/PaletteColors.h"

#include <QCoreApplication>

#include "WABContactSource.h"
#include "WABNodeListModel.h"
#include "WABContactSourceRowDelegate.h"
#include "WABContactSourcesOutlineView.h"

#include "WABPluginView.h"
#include "WFKColorAdditions.h"
#include "WTKOutlineView.h"
#include "WTKSplitViewHandler.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QMetaObject>

namespace {

WABContactPluginController *g_sharedPluginController = nullptr;

WFKNodePtr nodeOfSource(const QString &className)
{
    WABContactSource *source = WABContactSourceOf(platform::ClassRegistry::sharedInstance(className));
    return source ? source->pluginNode() : WFKNodePtr();
}

QString controllerOf(const WFKNodePtr &node)
{
    return node ? node->nodeData().toMap().value(QStringLiteral("Controller")).toString() : QString();
}

QObject *controllerObjectOf(const WFKNodePtr &node)
{
    const QString name = controllerOf(node);
    return name.isEmpty() ? nullptr : platform::ClassRegistry::sharedInstance(name);
}

bool answers(const QObject *object, const char *signature)
{
    return object && object->metaObject()->indexOfMethod(signature) >= 0;
}

// Asks the controller of the node about a drop on it.
bool forwardDrop(const char *operation, const QMimeData *data, const WFKNodePtr &node, int childIndex)
{
    QObject *controller = node && data ? platform::ClassRegistry::sharedInstance(controllerOf(node)) : nullptr;
    if (!controller || controller->metaObject()->indexOfMethod(
                           QByteArray(operation).append("(QMimeData*,WFKNodePtr,int)").constData()) < 0)
        return false;
    bool answer = false;
    QMetaObject::invokeMethod(controller, operation, Qt::DirectConnection, Q_RETURN_ARG(bool, answer),
                              Q_ARG(QMimeData *, const_cast<QMimeData *>(data)), Q_ARG(WFKNodePtr, node),
                              Q_ARG(int, childIndex));
    return answer;
}

// The sources outline's model: drops on a node are handed to the outline's
// controller.
class WABSourceNodeModel : public WABNodeListModel
{
public:
    WABSourceNodeModel()
        : WABNodeListModel([](const WFKNode &node) { return node.numberOfChildren() == 0; })
    {
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags result = WABNodeListModel::flags(index);
        if (result & Qt::ItemIsSelectable)
            result |= Qt::ItemIsDropEnabled;
        return result;
    }
    QStringList mimeTypes() const override
    {
        QStringList types;
        for (const char *type : {"WABUIDTask", "WABUIDPerson", "WABPJUIDPerson", "WABRDVUIDPerson", "WABIPODUIDPerson"})
            types << QStringLiteral("application/x-") + QString::fromLatin1(type);
        return types;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent) const override
    {
        return WABContactPluginController::validateDrop(data, nodeForIndex(parent), row);
    }
    bool dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent) override
    {
        return WABContactPluginController::acceptDrop(data, nodeForIndex(parent), row);
    }
};

} // namespace

WABContactPluginOvDelegate::WABContactPluginOvDelegate(QObject *parent)
    : QObject(parent)
    , m_model(std::make_unique<WABSourceNodeModel>())
{
}

WABContactPluginOvDelegate::~WABContactPluginOvDelegate() = default;

void WABContactPluginOvDelegate::setPluginsArray(const WFKNodeList &nodes) { m_model->setNodes(nodes); }

const WFKNodeList &WABContactPluginOvDelegate::pluginsArray() const { return m_model->nodes(); }

QMenu *WABContactPluginOvDelegate::menuForNode(const WFKNodePtr &node)
{
    QObject *controller = controllerObjectOf(node);
    if (!answers(controller, "pluginMenu()"))
        return nullptr;
    QMenu *menu = nullptr;
    QMetaObject::invokeMethod(controller, "pluginMenu", Qt::DirectConnection, Q_RETURN_ARG(QMenu *, menu));
    return menu;
}

std::optional<QMenu *> WABContactPluginOvDelegate::outlineViewMenuForTableColumn(WTKOutlineView *outline, int, int row)
{
    if (!outline || row < 0)
        return nullptr;
    return menuForNode(m_model->nodeForIndex(outline->itemAtRow(row)));
}

std::optional<bool> WABContactPluginOvDelegate::outlineViewShouldSelectItem(WTKOutlineView *, const QModelIndex &item)
{
    const WFKNodePtr node = m_model->nodeForIndex(item);
    return node && node->numberOfChildren() == 0;
}

void WABContactPluginOvDelegate::outlineViewItemDidExpand(const WFKNodePtr &node)
{
    if (node && !m_expansionStateSet.contains(node))
        m_expansionStateSet << node;
}

void WABContactPluginOvDelegate::outlineViewItemDidCollapse(const WFKNodePtr &node)
{
    m_expansionStateSet.removeAll(node);
}

void WABContactPluginOvDelegate::printNode(const WFKNodePtr &node, QObject *sender)
{
    if (QObject *controller = controllerObjectOf(node))
        platform::sendSelector(controller, QByteArrayLiteral("print:"), sender);
}

bool WABContactPluginOvDelegate::validateMenuItemForNode(const WFKNodePtr &node, QAction *item)
{
    if (platform::ResponderChain::selectorOfAction(item) != "print:")
        return true;
    QObject *controller = controllerObjectOf(node);
    return answers(controller, "print(QObject*)") || answers(controller, "print()");
}

void WABContactPluginOvDelegate::print(QObject *sender)
{
    printNode(m_selectedItem, sender);
}

bool WABContactPluginOvDelegate::validateMenuItem(QAction *item)
{
    return validateMenuItemForNode(m_selectedItem, item);
}

WABContactPluginController *WABContactPluginController::sharedInstance()
{
    if (!g_sharedPluginController)
        g_sharedPluginController = new WABContactPluginController;
    return g_sharedPluginController;
}

void WABContactPluginController::resetSharedInstance()
{
    delete g_sharedPluginController;
    g_sharedPluginController = nullptr;
}

WABContactPluginController::WABContactPluginController(QObject *parent)
    : QObject(parent)
    , m_model(std::make_unique<WABContactPluginOvDelegate>())
{
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABContactNodeChangedNotification"), nullptr,
        [this](const platform::Notification &) { _reloadPluginData(); });
}

WABContactPluginController::~WABContactPluginController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_pluginView;
}

QStringList WABContactPluginController::sourceClassNames()
{
    return {QStringLiteral("WABAddressBookController"), QStringLiteral("WABRDVController"),
            QStringLiteral("WABPJController"), QStringLiteral("WABMapController"), QStringLiteral("WABTrashController")};
}

int WABContactPluginController::indentationFor(const WFKNodeList &nodes)
{
    for (const WFKNodePtr &node : nodes)
        if (node && node->numberOfChildren() > 0)
            return 16;
    return 0;
}

QWidget *WABContactPluginController::pluginView()
{
    if (!m_pluginView)
        buildView();
    return m_pluginView;
}

WTKOutlineView *WABContactPluginController::contactPluginOutlineView()
{
    if (!m_outline)
        buildView();
    return m_outline;
}

QWidget *WABContactPluginController::splitHandler()
{
    if (!m_splitHandler)
        buildView();
    return m_splitHandler;
}

void WABContactPluginController::buildView()
{
    m_outline = new WABContactSourcesOutlineView;
    m_outline->setObjectName(QStringLiteral("contactPluginOutlineView"));
    m_outline->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Contact sources"));
    m_outline->setHeaderHidden(true);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    // One source is always shown.
    m_outline->setAllowsEmptySelection(false);
    m_outline->setModel(m_model->model());
    m_rowDelegate = new WABContactSourceRowDelegate(24, this, m_outline);
    m_outline->setItemDelegate(m_rowDelegate);
    m_outline->setIndentation(indentationFor(m_model->pluginsArray()));
    // The mail-like background in a light palette; the dark one's source list tint in a dark one.
    m_outline->setBackgroundColor(platform::isDarkPalette(m_outline->palette())
                                      ? platform::sourceListBackground(m_outline->palette())
                                      : WFKColorAdditions::mailLikeBackgroundColor());
    m_outline->setEnableBackgroundInactive(true);
    m_outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outline->setAcceptDrops(true);
    m_outline->setDragDropMode(QAbstractItemView::DropOnly);
    m_outline->setDropIndicatorShown(true);
    m_outline->setDefaultDropAction(Qt::CopyAction);
    m_outline->setDelegate(m_model.get());
    // A group's row takes no selection but still offers its source's menu.
    m_outline->setMenusOnUnselectableRows(true);
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const WFKNodePtr node = m_model->model()->nodeForIndex(m_outline->selectedItem());
        if (!node)
            return;
        m_selectedItem = node;
        m_model->setSelectedItem(node);
        Q_EMIT selectedNodeChanged(node);
    });
    connect(m_outline, &QTreeView::expanded, this, [this](const QModelIndex &item) {
        m_model->outlineViewItemDidExpand(m_model->model()->nodeForIndex(item));
    });
    connect(m_outline, &QTreeView::collapsed, this, [this](const QModelIndex &item) {
        m_model->outlineViewItemDidCollapse(m_model->model()->nodeForIndex(item));
    });
    auto *view = new WABPluginView(platform::localizedString(QStringLiteral("Sources"), QStringLiteral("NV4Strings")),
                                   m_outline);
    view->setMinimumHeight(60);
    m_splitHandler = new WTKSplitViewHandler(QRect(84, 0, 16, 16), view);
    view->setRightCornerView(m_splitHandler);
    m_pluginView = view;
}

void WABContactPluginController::applicationIsStarting() { loadOutlineViewWithLocalPluginNode(); }

void WABContactPluginController::loadOutlineViewWithLocalPluginNode()
{
    WFKNodeList nodes;
    if (WFKNodePtr local = nodeOfSource(QStringLiteral("WABAddressBookController")))
        nodes << local;
    m_model->setPluginsArray(nodes);
    if (m_outline)
        m_outline->setIndentation(indentationFor(nodes));
    if (!nodes.isEmpty())
        selectRow(nodes.first());
}

void WABContactPluginController::_reloadPluginData(QObject *)
{
    const WFKNodePtr remembered = selectedNode();
    WFKNodeList nodes;
    bool anyChildren = false;
    for (const QString &name : sourceClassNames())
        if (WFKNodePtr node = nodeOfSource(name))
            nodes << node;
    if (WFKNodePtr deposit = nodeOfSource(QStringLiteral("WABPDController")))
        anyChildren = deposit->numberOfChildren() > 0;
    m_model->setPluginsArray(nodes);
    if (m_outline) {
        m_outline->setIndentation(anyChildren ? 16 : indentationFor(nodes));
        if (remembered && controllerOf(remembered) == QLatin1String("WABRDVController") && remembered->nodeParent())
            m_outline->expand(m_model->model()->indexForNode(remembered->nodeParent()));
    }
    const bool stillListed = remembered && m_model->model()->indexForNode(remembered).isValid();
    if (stillListed) {
        // The source shown stays shown: its row, lost with the old rows, is
        // selected again without showing the source afresh, which would
        // drop what is selected in it (a rebuild follows every change of a
        // peer's node, its status after each answer to a ping among them).
        const QSignalBlocker blocker(m_outline ? m_outline->selectionModel() : nullptr);
        selectRow(remembered);
    } else if (!nodes.isEmpty()) {
        selectRow(nodes.first());
    }
}

void WABContactPluginController::cellAction(const WFKNodePtr &node)
{
    if (!node || !m_model->model()->indexForNode(node).isValid()
        || node->nodeData().toMap().value(QStringLiteral("Status")).toInt() != 1)
        return;
    if (node != selectedNode()) {
        selectRow(node);
        return;
    }
    Q_EMIT selectedNodeChanged(node);
}

void WABContactPluginController::offlineButtonActivated(QObject *)
{
    if (m_rowDelegate)
        cellAction(m_model->model()->nodeForIndex(m_rowDelegate->lastTrackedIndex()));
}

void WABContactPluginController::selectRow(const WFKNodePtr &node)
{
    if (!m_outline) {
        if (m_selectedItem != node) {
            m_selectedItem = node;
            m_model->setSelectedItem(node);
            Q_EMIT selectedNodeChanged(node);
        }
        return;
    }
    const QModelIndex index = m_model->model()->indexForNode(node);
    // A peer under the sharing peers' node shows its row.
    if (index.isValid() && index.parent().isValid())
        m_outline->expand(index.parent());
    if (index.isValid() && m_outline->currentIndex() != index)
        m_outline->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else if (index.isValid())
        m_outline->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

void WABContactPluginController::selectPluginNode(const WFKNodePtr &node)
{
    if (node && node != selectedNode())
        selectRow(node);
}

void WABContactPluginController::selectLocalPluginNode()
{
    selectPluginNode(nodeOfSource(QStringLiteral("WABAddressBookController")));
}

WFKNodePtr WABContactPluginController::selectedNode() const
{
    if (!m_outline)
        return m_selectedItem;
    return m_model->model()->nodeForIndex(m_outline->selectedItem());
}

void WABContactPluginController::reloadContactPluginNode(const WFKNodePtr &node) { m_model->model()->nodeChanged(node); }

// The row's cell shows its progress square; the outline redraws that square
// on its progress timer, which moves the animation on.
void WABContactPluginController::startProgressAnimationForNode(const WFKNodePtr &node)
{
    WABNodeListModel::setShowsProgress(node, true);
    reloadContactPluginNode(node);
    if (m_outline && node)
        m_outline->startProgressForItem(m_model->model()->indexForNode(node), 0);
}

void WABContactPluginController::stopProgressAnimationForNode(const WFKNodePtr &node)
{
    if (m_outline && node)
        m_outline->stopProgressForItem(m_model->model()->indexForNode(node));
    WABNodeListModel::setShowsProgress(node, false);
    reloadContactPluginNode(node);
}

void WABContactPluginController::startPulseAnimationForNode(const WFKNodePtr &node)
{
    if (!node)
        return;
    if (!m_pulsing.contains(node))
        m_pulsing << node;
    if (m_outline) {
        m_outline->setPulseMode(1);
        m_outline->startPulseForItem(m_model->model()->indexForNode(node));
    }
}

void WABContactPluginController::stopPulseAnimationForNode(const WFKNodePtr &node)
{
    m_pulsing.removeAll(node);
    if (m_outline)
        m_outline->stopPulseForItem(m_model->model()->indexForNode(node));
}

bool WABContactPluginController::validateDrop(const QMimeData *data, const WFKNodePtr &node, int childIndex)
{
    return forwardDrop("outlineViewValidateDrop", data, node, childIndex);
}

bool WABContactPluginController::acceptDrop(const QMimeData *data, const WFKNodePtr &node, int childIndex)
{
    return forwardDrop("outlineViewAcceptDrop", data, node, childIndex);
}

bool WABContactPluginController::isPulsing(const WFKNodePtr &node) const { return m_pulsing.contains(node); }
