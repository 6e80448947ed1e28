#include "WABSourceOutlineController.h"

#include "platform/ui/PaletteColors.h"

#include "WABCalendarSizeButton.h"
#include "WABContactSourceRowDelegate.h"
#include "WABContactSourcesOutlineView.h"
#include "WABNodeListModel.h"
#include "WABPluginView.h"
#include "WABServices.h"
#include "WABTaskPluginOutlineViewDelegate.h"

#include "WTKOutlineView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QTreeView>

WABSourceOutlineController::WABSourceOutlineController(Names names, std::function<WFKNodePtr()> localNode)
    : m_names(std::move(names))
    , m_localNode(std::move(localNode))
{
    qRegisterMetaType<WFKNodePtr>("WFKNodePtr");
}

WABSourceOutlineController::~WABSourceOutlineController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_pluginView.data();
}

QString WABSourceOutlineController::text(const char *source) const
{
    return QCoreApplication::translate(qPrintable(m_names.stringsTable), source);
}

QWidget *WABSourceOutlineController::pluginView()
{
    if (!m_pluginView)
        build();
    return m_pluginView;
}

QTreeView *WABSourceOutlineController::outlineView()
{
    pluginView();
    return m_outline;
}

WABTaskPluginOutlineViewDelegate *WABSourceOutlineController::treeDelegate() const
{
    return m_delegate;
}

QToolButton *WABSourceOutlineController::resizeButton()
{
    pluginView();
    return m_resizeButton;
}

void WABSourceOutlineController::build()
{
    m_outline = m_names.triangleCells ? new WABContactSourcesOutlineView : new WTKOutlineView;
    m_outline->setObjectName(m_names.outlineName);
    m_outline->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Sources"));
    m_outline->resize(100, 100);
    m_outline->setHeaderHidden(true);
    m_outline->setRootIsDecorated(false);
    m_outline->setIndentation(0);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setFrameShape(QFrame::NoFrame);
    m_outline->setUniformRowHeights(true);
    platform::applySourceListLook(m_outline);
    // The mail-like source list colour, paler while the window is inactive.
    m_outline->setEnableBackgroundInactive(true);
    m_delegate = new WABTaskPluginOutlineViewDelegate(m_outline);
    m_delegate->setDropTypes(m_names.dropTypes);
    m_outline->setModel(m_delegate);
    m_outline->setDelegate(m_delegate);
    // The rows are the sources' image-text cell, as in the contacts module;
    // its offline button comes back to offlineButtonActivated.
    m_rowDelegate = new WABContactSourceRowDelegate(24, this, m_outline);
    m_outline->setItemDelegate(m_rowDelegate);
    m_outline->setAcceptDrops(true);
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    connect(m_outline, &QTreeView::collapsed, this, [this](const QModelIndex &index) { groupFolded(index, true); });
    connect(m_outline, &QTreeView::expanded, this, [this](const QModelIndex &index) { groupFolded(index, false); });
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outline, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        if (QMenu *menu = menuForRow(m_outline->indexAt(position)))
            menu->popup(m_outline->viewport()->mapToGlobal(position));
    });

    // The panel's title is the shared wording of every sources panel.
    m_pluginView = new WABPluginView(platform::localizedString(QStringLiteral("Sources"), QStringLiteral("NV4Strings")),
                                     m_outline);
    m_pluginView->resize(100, 100);
    m_resizeButton = WABCalendarSizeButton::create();
    updateResizeButtonWithSize(0);
    connect(m_resizeButton, &QToolButton::clicked, this, [this] {
        if (m_resizeAction)
            m_resizeAction();
    });
    m_pluginView->setRightCornerView(m_resizeButton);

    platform::NotificationCenter::defaultCenter().addObserver(
        this, m_names.nodeChangedNotification, nullptr, [this](const platform::Notification &) { reloadPluginData(); });
}

void WABSourceOutlineController::loadOutlineViewWithLocalPluginNode()
{
    pluginView();
    m_delegate->setPluginsArray({m_localNode()});
    m_outline->setIndentation(0);
    m_outline->setRootIsDecorated(false);
    if (!selectedNode())
        m_outline->setCurrentIndex(m_delegate->index(0, 0));
}

void WABSourceOutlineController::reloadPluginData()
{
    pluginView();
    const WFKNodePtr selected = selectedNode();
    WFKNodeList nodes{m_localNode()};
    for (const QString &name : m_names.otherSources) {
        QObject *source = platform::ClassRegistry::sharedInstance(name);
        WFKNodePtr node;
        if (source)
            QMetaObject::invokeMethod(source, m_names.nodeOperation, Qt::DirectConnection,
                                      Q_RETURN_ARG(WFKNodePtr, node));
        if (node)
            nodes << node;
    }
    bool anyChildren = false;
    for (const WFKNodePtr &node : nodes)
        anyChildren = anyChildren || node->numberOfChildren() > 0;

    QSignalBlocker blocker(m_outline->selectionModel());
    m_delegate->setPluginsArray(nodes);
    m_outline->setIndentation(anyChildren ? 16 : 0);
    // A source with children (the peers) folds under its disclosure
    // triangle; a group keeps the folding the user gave it across rebuilds
    // (a new one shows its children), and the group of the selected child
    // is opened again.
    m_outline->setRootIsDecorated(anyChildren);
    {
        const QSignalBlocker folding(m_outline);
        for (const WFKNodePtr &node : std::as_const(nodes))
            if (node->numberOfChildren() > 0 && !isFoldedByUser(node))
                m_outline->expand(m_delegate->indexForNode(node.get()));
    }
    if (selected && selected->nodeParent())
        m_outline->expand(m_delegate->indexForNode(selected->nodeParent().get()));
    QModelIndex index = selected ? m_delegate->indexForNode(selected.get()) : QModelIndex();
    if (!index.isValid() || !(m_delegate->flags(index) & Qt::ItemIsSelectable))
        index = m_delegate->index(0, 0);
    m_outline->setCurrentIndex(index);
    if (m_delegate->nodeForIndex(index) != selected) {
        blocker.unblock();
        selectionDidChange();
    }
}

bool WABSourceOutlineController::isFoldedByUser(const WFKNodePtr &node) const
{
    for (const std::weak_ptr<WFKNode> &folded : m_foldedGroups)
        if (folded.lock() == node)
            return true;
    return false;
}

void WABSourceOutlineController::groupFolded(const QModelIndex &index, bool folded)
{
    const WFKNodePtr node = m_delegate ? m_delegate->nodeForIndex(index) : nullptr;
    // Forgotten groups go at each change.
    m_foldedGroups.removeIf([&node](const std::weak_ptr<WFKNode> &kept) {
        const WFKNodePtr group = kept.lock();
        return !group || group == node;
    });
    if (node && folded)
        m_foldedGroups.append(node);
}

int WABSourceOutlineController::indentation() const
{
    return m_outline ? m_outline->indentation() : 0;
}

void WABSourceOutlineController::reloadPluginNode(const WFKNodePtr &node)
{
    if (m_delegate && node)
        m_delegate->reloadNode(node.get());
}

WFKNodePtr WABSourceOutlineController::selectedNode() const
{
    if (!m_outline)
        return nullptr;
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_delegate->nodeForIndex(rows.first());
}

void WABSourceOutlineController::selectPluginNode(const WFKNodePtr &node)
{
    pluginView();
    if (!node || node == selectedNode())
        return;
    const QModelIndex index = m_delegate->indexForNode(node.get());
    if (index.isValid())
        m_outline->setCurrentIndex(index);
}

void WABSourceOutlineController::selectLocalPluginNode()
{
    selectPluginNode(m_localNode());
}

// The row's cell shows its progress square; the outline redraws that square
// on its progress timer, which moves the animation on.
void WABSourceOutlineController::startProgressAnimationForNode(const WFKNodePtr &node)
{
    WABNodeListModel::setShowsProgress(node, true);
    reloadPluginNode(node);
    if (m_outline && m_delegate && node)
        m_outline->startProgressForItem(m_delegate->indexForNode(node.get()), 0);
}

void WABSourceOutlineController::stopProgressAnimationForNode(const WFKNodePtr &node)
{
    if (m_outline && m_delegate && node)
        m_outline->stopProgressForItem(m_delegate->indexForNode(node.get()));
    WABNodeListModel::setShowsProgress(node, false);
    reloadPluginNode(node);
}

QObject *WABSourceOutlineController::controllerOfNode(const WFKNodePtr &node)
{
    if (!node)
        return nullptr;
    return platform::ClassRegistry::sharedInstance(
        node->nodeData().toMap().value(QStringLiteral("Controller")).toString());
}

QObject *WABSourceOutlineController::selectedController() const
{
    return controllerOfNode(selectedNode());
}

void WABSourceOutlineController::selectionChanged()
{
    if (m_keepingSelection)
        return;
    // A source is always selected: a ctrl-click on the selected row, or a
    // click where there is no row, leaves the shown source selected.
    const WFKNodePtr shown = m_delegate->selectedItem();
    const QModelIndex kept = shown ? m_delegate->indexForNode(shown.get()) : QModelIndex();
    if (m_outline->selectionModel()->selectedRows().isEmpty() && kept.isValid()) {
        const QScopedValueRollback keeping(m_keepingSelection, true);
        m_outline->selectionModel()->setCurrentIndex(
            kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    selectionDidChange();
}

void WABSourceOutlineController::selectionDidChange()
{
    const WFKNodePtr node = selectedNode();
    if (!node)
        return;
    m_delegate->setSelectedItem(node);
    const QVariantMap data = node->nodeData().toMap();
    QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QMainWindow *window = nullptr;
    WABServices::send(shell, "mainWindow", Q_RETURN_ARG(QMainWindow *, window));
    // Only the module shown names the window: a list refreshed behind another
    // tab leaves its title alone.
    if (window && outlineView()->isVisible() && !data.value(QStringLiteral("WindowTitle")).toString().isEmpty())
        window->setWindowTitle(QStringLiteral("%1 - %2").arg(QCoreApplication::applicationName(),
                                                              data.value(QStringLiteral("WindowTitle")).toString()));
    QObject *controller = controllerOfNode(node);
    if (!controller)
        return;
    WABServices::send(controller, "setDataModel", Q_ARG(QObject *, data.value(QStringLiteral("Model")).value<QObject *>()));
    if (m_display)
        m_display(controller);
    WABServices::send(controller, m_names.selectionOperation, Q_ARG(WFKNodePtr, node));
}

void WABSourceOutlineController::startPulseAnimationForNode(const WFKNodePtr &node)
{
    if (m_outline && m_delegate && node) {
        m_outline->setPulseMode(1);
        m_outline->startPulseForItem(m_delegate->indexForNode(node.get()));
    }
}

void WABSourceOutlineController::stopPulseAnimationForNode(const WFKNodePtr &node)
{
    if (m_outline && m_delegate && node)
        m_outline->stopPulseForItem(m_delegate->indexForNode(node.get()));
}

bool WABSourceOutlineController::isPulsing(const WFKNodePtr &node) const
{
    return m_outline && m_delegate && node && m_outline->isItemPulsing(m_delegate->indexForNode(node.get()));
}

void WABSourceOutlineController::cellAction(const WFKNodePtr &node)
{
    if (!node || !m_delegate || !m_delegate->indexForNode(node.get()).isValid())
        return;
    if (!WABTaskSourceRowLookFor(node->nodeData().toMap(), false).offlineButton)
        return;
    if (node != selectedNode()) {
        selectPluginNode(node);
        return;
    }
    WABServices::send(controllerOfNode(node), m_names.selectionOperation, Q_ARG(WFKNodePtr, node));
}

QMenu *WABSourceOutlineController::menuForRow(const QModelIndex &index) const
{
    if (!index.isValid() || !m_delegate)
        return nullptr;
    QMenu *menu = nullptr;
    WABServices::send(controllerOfNode(m_delegate->nodeForIndex(index)), "pluginMenu", Q_RETURN_ARG(QMenu *, menu));
    return menu;
}

void WABSourceOutlineController::offlineButtonActivated(QObject *)
{
    if (m_rowDelegate && m_delegate)
        cellAction(m_delegate->nodeForIndex(m_rowDelegate->lastTrackedIndex()));
}

void WABSourceOutlineController::updateResizeButtonWithSize(int size)
{
    if (!m_resizeButton)
        return;
    WABCalendarSizeButton::update(m_resizeButton, size,
                                  size == 1 ? text("Display normal calendar") : text("Display small calendar"));
}
