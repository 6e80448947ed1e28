#include "WABComPluginController.h"

#include "platform/ui/PaletteColors.h"

#include <QCoreApplication>

#include "WABCalendarSizeButton.h"
#include "WABComCenterArtwork.h"
#include "WABFilterRowDelegate.h"
#include "WABPluginView.h"

#include "WCMKKindArtwork.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QCollator>
#include <QDir>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int NodeRole = Qt::UserRole + 1;

WABComPluginController *s_instance = nullptr;

QVariantMap dataOf(const WFKNodePtr &node)
{
    return node ? node->nodeData().toMap() : QVariantMap{};
}

WFKNodePtr row(const QVariantMap &data)
{
    QVariantMap full = data;
    full.insert(QStringLiteral("Number"), 0);
    return WFKNode2::treeNodeWithData(full);
}

WFKNodePtr sourceRow(const char *name, const char *className, const char *bindingKey, const char *image,
                     const char *tooltip)
{
    return row({{QStringLiteral("Name"), comString(name)},
                {QStringLiteral("Class"), QString::fromLatin1(className)},
                {QStringLiteral("BindingKey"), QString::fromLatin1(bindingKey)},
                {QStringLiteral("Image"), QString::fromLatin1(image)},
                {QStringLiteral("Tooltip"), comString(tooltip)},
                {QStringLiteral("isSelectable"), true}});
}

WFKNode *nodeOf(const QModelIndex &index)
{
    return reinterpret_cast<WFKNode *>(index.data(NodeRole).value<quintptr>());
}

// The rows drawn with the toolkit's image-text cell, as the filter lists
// draw theirs (WABComPluginController::rowLook()); a title row below the
// first is 24 points high, every other row 19.
class OutlineDelegate : public WABFilterRowDelegate
{
public:
    explicit OutlineDelegate(QObject *parent)
        : WABFilterRowDelegate(DrawingAt(&OutlineDelegate::drawing), nullptr, parent)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = WTKImageTextCellDelegate::sizeHint(option, index);
        const bool title = drawingAt(index).look.groupPattern;
        return {size.width(), title && (index.row() > 0 || index.parent().isValid()) ? 24 : 19};
    }

private:
    static WABFilterRowDrawing drawing(const QModelIndex &index)
    {
        WFKNode *node = nodeOf(index);
        const QVariantMap data = node ? node->nodeData().toMap() : QVariantMap{};
        WABFilterRowDrawing drawing;
        drawing.look = WABComPluginController::rowLook(data, index.row() == 0 && !index.parent().isValid(),
                                                       node && node->numberOfChildren() > 0, index.parent().isValid());
        if (!drawing.look.groupPattern)
            drawing.image = WCMKKindArtwork::sourceIcon(WABComPluginController::iconKindOf(data)).toImage();
        return drawing;
    }
};

} // namespace

// ---------------------------------------------------------------------------

WABComPluginOutlineView::WABComPluginOutlineView(WABComPluginController *controller, QWidget *parent)
    : WABContactSourcesOutlineView(parent)
    , m_controller(controller)
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Communication sources"));
}

void WABComPluginOutlineView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const bool expandable = current.isValid() && model()->hasChildren(current);
    if (event->key() == Qt::Key_Left) {
        if (expandable && isExpanded(current))
            collapse(current);
        return;
    }
    if (event->key() == Qt::Key_Right) {
        if (expandable && !isExpanded(current))
            expand(current);
        else if (!expandable)
            Q_EMIT moveRightRequested();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        if (m_controller->canEditSelectedFilter())
            m_controller->deleteComSmartFilterActivated();
        return;
    }
    WABContactSourcesOutlineView::keyPressEvent(event);
}

QModelIndex WABComPluginOutlineView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The keys pass over the group titles to the nearest source that can be
    // chosen, on in the key's direction; Up on the first source stays.
    const QModelIndex next = WABContactSourcesOutlineView::moveCursor(cursorAction, modifiers);
    if (!next.isValid() || (next.flags() & Qt::ItemIsSelectable))
        return next;
    const bool upward = cursorAction == MoveUp || cursorAction == MovePrevious || cursorAction == MovePageUp
                        || cursorAction == MoveEnd;
    const auto nearest = [this](QModelIndex index, bool up) {
        for (index = up ? indexAbove(index) : indexBelow(index); index.isValid();
             index = up ? indexAbove(index) : indexBelow(index)) {
            if (index.flags() & Qt::ItemIsSelectable)
                return index;
        }
        return QModelIndex();
    };
    if (const QModelIndex found = nearest(next, upward); found.isValid())
        return found;
    // A jump to an end or by a page lands on the nearest source the other way.
    const bool jump = cursorAction == MoveHome || cursorAction == MoveEnd || cursorAction == MovePageUp
                      || cursorAction == MovePageDown;
    if (const QModelIndex found = jump ? nearest(next, !upward) : QModelIndex(); found.isValid())
        return found;
    return currentIndex();
}

void WABComPluginOutlineView::delete_(QObject *)
{
    if (m_controller->canEditSelectedFilter())
        m_controller->deleteComSmartFilterActivated();
}

void WABComPluginOutlineView::edit(QObject *)
{
    if (m_controller->canEditSelectedFilter())
        m_controller->editComSmartFilterActivated();
}

bool WABComPluginOutlineView::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "delete:" || selector == "edit:")
        return m_controller->canEditSelectedFilter();
    return WABContactSourcesOutlineView::validateMenuItem(item);
}

void WABComPluginOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    WABContactSourcesOutlineView::mouseDoubleClickEvent(event);
    if (m_controller->canEditSelectedFilter())
        m_controller->editComSmartFilterActivated();
}

// ---------------------------------------------------------------------------

WABComPluginController *WABComPluginController::sharedInstance()
{
    if (!s_instance)
        s_instance = new WABComPluginController;
    return s_instance;
}

void WABComPluginController::resetSharedInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

WABComPluginController::WABComPluginController(QObject *parent)
    : QObject(parent)
    , m_model(new QStandardItemModel(this))
{
}

WABComPluginController::~WABComPluginController()
{
    if (s_instance == this)
        s_instance = nullptr;
    delete m_pluginView.data();
}

void WABComPluginController::setFolder(const QString &folder)
{
    m_folder = folder;
}

QString WABComPluginController::smartFiltersFilePath() const
{
    const QString folder = m_folder.isEmpty() ? WCMKRecordManager::sharedInstance()->communicationsFolder() : m_folder;
    QDir().mkpath(folder);
    return folder + QStringLiteral("/CommunicationSmartFilters.data");
}

QWidget *WABComPluginController::pluginView()
{
    if (m_pluginView)
        return m_pluginView;
    m_outline = new WABComPluginOutlineView(this);
    m_outline->setObjectName(QStringLiteral("WABComPluginOutlineView"));
    m_outline->resize(100, 100);
    m_outline->setModel(m_model);
    m_outline->setHeaderHidden(true);
    m_outline->setRootIsDecorated(false);
    m_outline->setIndentation(0);
    m_outline->setItemDelegate(new OutlineDelegate(m_outline));
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click edits a smart filter; it folds nothing.
    m_outline->setExpandsOnDoubleClick(false);
    m_outline->setUniformRowHeights(false);
    platform::applySourceListLook(m_outline);
    // The mail-like source list colour, paler while the window is inactive.
    m_outline->setEnableBackgroundInactive(true);
    m_outline->setFrameShape(QFrame::NoFrame);
    applyDevicesFolding();
    // The titled pane of every module's sources, the calendar size button
    // in its title band's corner.
    auto *view = new WABPluginView(platform::localizedString(QStringLiteral("Sources"), QStringLiteral("NV4Strings")),
                                   m_outline);
    view->setObjectName(QStringLiteral("WABComPluginView"));
    view->resize(100, 100);
    m_resizeButton = WABCalendarSizeButton::create();
    m_resizeButton->setObjectName(QStringLiteral("WABComPluginResizeButton"));
    connect(m_resizeButton, &QToolButton::clicked, this, &WABComPluginController::resizeButtonClicked);
    view->setRightCornerView(m_resizeButton);
    connect(m_outline->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { selectionChanged(); });
    // A source is always selected: a click that would clear the selection
    // (Ctrl on the selected row) leaves it on that row.
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_reloading || m_outline->selectionModel()->hasSelection() || !m_selected)
            return;
        if (const QModelIndex index = indexOfNode(m_selected.get()); index.isValid())
            m_outline->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    });
    connect(m_outline, &WABComPluginOutlineView::moveRightRequested, this, &WABComPluginController::moveRightRequested);
    connect(m_outline, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (m_reloading)
            return;
        if (WFKNode *node = nodeOf(index)) {
            const WFKNodePtr shared = std::static_pointer_cast<WFKNode>(node->shared_from_this());
            if (!m_expanded.contains(shared))
                m_expanded << shared;
        }
    });
    connect(m_outline, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (m_reloading)
            return;
        if (WFKNode *node = nodeOf(index))
            m_expanded.removeIf([node](const WFKNodePtr &item) { return item.get() == node; });
    });
    m_pluginView = view;
    updateResizeButtonWithSize(0);
    return view;
}

QToolButton *WABComPluginController::resizeButton()
{
    pluginView();
    return m_resizeButton;
}

void WABComPluginController::updateResizeButtonWithSize(int size)
{
    pluginView();
    WABCalendarSizeButton::update(m_resizeButton, size,
                                  size == 1 ? comString("Display normal calendar")
                                            : platform::localizedString(QStringLiteral("Display small calendar"),
                                                                        QStringLiteral("TasksStrings")));
}

WABComPluginOutlineView *WABComPluginController::pluginOutlineView()
{
    pluginView();
    return m_outline;
}

WABFilterRowLook WABComPluginController::rowLook(const QVariantMap &data, bool firstRow, bool hasChildren, bool hasParent)
{
    WABFilterRowLook look;
    look.bold = hasChildren;
    if (data.value(QStringLiteral("isTitle")).toBool()) {
        look.groupPattern = true;
        look.bold = true;
        look.topAligned = true;
        look.topOffset = firstRow ? 5 : 10;
        look.tabulationWidth = hasChildren ? 13 : 0;
        return look;
    }
    look.tabulationWidth = hasChildren || hasParent ? 0 : 16;
    look.showFindButton = !data.value(QStringLiteral("Search")).toString().isEmpty();
    return look;
}

QString WABComPluginController::iconKindOf(const QVariantMap &data)
{
    if (data.contains(QStringLiteral("Predicate")))
        return QStringLiteral("SmartFilter");
    const QString image = data.value(QStringLiteral("Image")).toString();
    if (image == QLatin1String("iPhone16"))
        return QStringLiteral("Device");
    // The rows under a device carry no record class, only their picture.
    if (image == QLatin1String("ComCenterPluginPhone"))
        return QStringLiteral("WCMKCoreCall");
    if (image == QLatin1String("ComCenterPluginSms"))
        return QStringLiteral("WCMKCoreSms");
    return data.value(QStringLiteral("Class")).toString();
}

bool WABComPluginController::isTitle(const WFKNodePtr &node)
{
    return dataOf(node).value(QStringLiteral("isTitle")).toBool();
}

bool WABComPluginController::isSelectable(const WFKNodePtr &node)
{
    return dataOf(node).value(QStringLiteral("isSelectable")).toBool();
}

WFKNodePtr WABComPluginController::titleNode(const QString &name) const
{
    return row({{QStringLiteral("Name"), name}, {QStringLiteral("isSelectable"), false}, {QStringLiteral("isTitle"), true}});
}

void WABComPluginController::loadOutlineViewWithLocalPluginNode()
{
    WFKNodeList plugins;
    plugins << titleNode(comString("COMMUNICATIONS"));
    plugins << sourceRow("All Communications", "WCMKCoreRecord", "records", "ComCenterPluginRecord",
                         "List all Communications");

    WFKNodeList kinds{
        sourceRow("Chats", "WCMKCoreChat", "chats", "ComCenterPluginChat", "List all Chats started from Pelmora"),
        sourceRow("Emails", "WCMKCoreEmail", "emails", "ComCenterPluginEmail",
                  "List all Emails created in Apple Mail Application or Pelmora"),
        sourceRow("Faxes", "WCMKCoreFax", "faxes", "ComCenterPluginFax", "List all Faxes"),
        sourceRow("Mailings", "WCMKCoreDocument", "documents", "ComCenterPluginDoc", "List all Mailings"),
        sourceRow("Phone Calls", "WCMKCoreCall", "calls", "ComCenterPluginPhone", "List all Phone Calls"),
        sourceRow("SMS", "WCMKCoreSms", "sms", "ComCenterPluginSms", "List all SMS"),
    };
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(kinds.begin(), kinds.end(), [&collator](const WFKNodePtr &a, const WFKNodePtr &b) {
        return collator.compare(dataOf(a).value(QStringLiteral("Name")).toString(),
                                dataOf(b).value(QStringLiteral("Name")).toString()) < 0;
    });
    plugins << kinds;

    const QString path = smartFiltersFilePath();
    WABComCenterSmartFilter::ReadStatus status = WABComCenterSmartFilter::ReadStatus::Missing;
    QString error;
    m_filters = WABComCenterSmartFilter::readFile(path, &status, &error);
    if (status == WABComCenterSmartFilter::ReadStatus::Missing) {
        m_filters = WABComCenterSmartFilter::defaultFilters();
        writeFilters("loadOutlineViewWithLocalPluginNode");
    } else if (status == WABComCenterSmartFilter::ReadStatus::Unreadable) {
        // The file is kept aside for recovery, then the four defaults take
        // its place. A file that could not be moved is never overwritten:
        // the outline then lists no filters, and the next change writes.
        const QString aside = WABComCenterSmartFilter::keepAside(path);
        platform::log(QStringLiteral("WABComPluginController: the smart filters file %1 cannot be read (%2); kept as %3")
                          .arg(path, error, aside.isEmpty() ? QStringLiteral("(not moved)") : aside));
        if (!aside.isEmpty()) {
            m_filters = WABComCenterSmartFilter::defaultFilters();
            writeFilters("loadOutlineViewWithLocalPluginNode");
        }
        Q_EMIT smartFiltersUnreadable(path, aside, error);
    }

    m_smartFiltersNode = titleNode(comString("SMART FILTERS"));
    if (!m_filters.isEmpty())
        plugins << m_smartFiltersNode;
    for (const WABComCenterSmartFilterPtr &filter : std::as_const(m_filters))
        plugins << filter;

    m_devicesNode.reset();
    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.7_iPhoneEnabled")))
        makeDevices(plugins);
    setPluginsArray(plugins);
}

void WABComPluginController::makeDevices(WFKNodeList &plugins)
{
    QString folder = platform::UserDefaults::standardUserDefaults()
                         .stringForKey(QStringLiteral("ComCenterDeviceBackupFolder"));
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/Library/Application Support/MobileSync/Backup/");
    const QDir backups(folder);
    const QStringList entries =
        backups.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Any entry of the folder may be a device: from then on the rows fold,
    // with their triangles and an indent (also once the outline is made).
    if (!entries.isEmpty()) {
        m_devicesFold = true;
        applyDevicesFolding();
    }
    m_devicesNode = titleNode(comString("DEVICES"));
    for (const QString &entry : entries) {
        const QString info = backups.filePath(entry + QStringLiteral("/Info.plist"));
        if (!QFileInfo(info).isFile())
            continue;
        const QVariantMap plist = platform::PropertyList::readFile(info).toMap();
        QString name = plist.value(QStringLiteral("Display Name")).toString();
        if (name.isEmpty())
            name = plist.value(QStringLiteral("Device Name")).toString();
        if (name.isEmpty())
            name = QStringLiteral("iPhone");
        WFKNodePtr device = row({{QStringLiteral("Name"), name},
                                 {QStringLiteral("Image"), QStringLiteral("iPhone16")},
                                 {QStringLiteral("Tooltip"), comString("iPhone Communication")},
                                 {QStringLiteral("Path"), info},
                                 {QStringLiteral("isSelectable"), true}});
        device->appendChild(row({{QStringLiteral("Name"), comString("Phone Calls")},
                                 {QStringLiteral("Image"), QStringLiteral("ComCenterPluginPhone")},
                                 {QStringLiteral("Tooltip"), comString("iPhone Phone Calls")},
                                 {QStringLiteral("isSelectable"), true}}));
        device->appendChild(row({{QStringLiteral("Name"), comString("SMS")},
                                 {QStringLiteral("Image"), QStringLiteral("ComCenterPluginSms")},
                                 {QStringLiteral("Tooltip"), comString("iPhone SMS")},
                                 {QStringLiteral("isSelectable"), true}}));
        m_devicesNode->appendChild(device);
    }
    if (m_devicesNode->numberOfChildren() > 0)
        plugins << m_devicesNode;
}

void WABComPluginController::applyDevicesFolding()
{
    if (m_outline && m_devicesFold) {
        m_outline->setIndentation(16);
        m_outline->setRootIsDecorated(true);
    }
}

void WABComPluginController::setPluginsArray(const WFKNodeList &plugins)
{
    m_plugins = plugins;
    reloadOutline();
}

void WABComPluginController::reloadOutline()
{
    const WFKNodePtr selected = selectedNode();
    m_reloading = true;
    m_model->clear();
    const std::function<void(QStandardItem *, const WFKNodePtr &)> add = [&](QStandardItem *parent, const WFKNodePtr &node) {
        const QVariantMap data = dataOf(node);
        // The name, with its count when it has one and the counts are shown.
        QString text = data.value(QStringLiteral("Name")).toString();
        if (const int number = data.value(QStringLiteral("Number")).toInt();
            number > 0 && platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ShowItems")))
            text = QStringLiteral("%1 (%2)").arg(text).arg(number);
        auto *item = new QStandardItem(text);
        item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(node.get())), NodeRole);
        item->setToolTip(data.value(QStringLiteral("Tooltip")).toString());
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (isSelectable(node))
            flags |= Qt::ItemIsSelectable;
        item->setFlags(flags);
        parent->appendRow(item);
        for (const WFKNodePtr &child : node->children())
            add(item, child);
    };
    for (const WFKNodePtr &node : std::as_const(m_plugins))
        add(m_model->invisibleRootItem(), node);
    // Only the rows the user unfolded in this run open again.
    if (m_outline) {
        for (const WFKNodePtr &node : std::as_const(m_expanded)) {
            if (const QModelIndex index = indexOfNode(node.get()); index.isValid())
                m_outline->expand(index);
        }
    }
    m_reloading = false;
    if (selected)
        selectPluginNode(selected);
}

QStringList WABComPluginController::rowNames() const
{
    QStringList names;
    const std::function<void(const WFKNodePtr &)> walk = [&](const WFKNodePtr &node) {
        names << dataOf(node).value(QStringLiteral("Name")).toString();
        for (const WFKNodePtr &child : node->children())
            walk(child);
    };
    for (const WFKNodePtr &node : m_plugins)
        walk(node);
    return names;
}

WFKNodePtr WABComPluginController::selectedNode() const
{
    return m_selected;
}

QModelIndex WABComPluginController::indexOfNode(const WFKNode *node) const
{
    const std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QModelIndex {
        for (int r = 0; r < m_model->rowCount(parent); ++r) {
            const QModelIndex index = m_model->index(r, 0, parent);
            if (nodeOf(index) == node)
                return index;
            if (const QModelIndex inner = find(index); inner.isValid())
                return inner;
        }
        return {};
    };
    return node ? find({}) : QModelIndex();
}

void WABComPluginController::selectPluginNode(const WFKNodePtr &node)
{
    if (!node || !isSelectable(node))
        return;
    if (m_outline) {
        const QModelIndex index = indexOfNode(node.get());
        if (index.isValid() && index != m_outline->currentIndex()) {
            m_reloading = true;
            m_outline->setCurrentIndex(index);
            m_reloading = false;
        }
    }
    m_selected = node;
    Q_EMIT sourceSelected(node);
}

void WABComPluginController::selectionChanged()
{
    if (m_reloading || !m_outline)
        return;
    WFKNode *node = nodeOf(m_outline->currentIndex());
    if (!node || !node->nodeData().toMap().value(QStringLiteral("isSelectable")).toBool())
        return;
    m_selected = std::static_pointer_cast<WFKNode>(node->shared_from_this());
    Q_EMIT sourceSelected(m_selected);
}

void WABComPluginController::reloadComPluginNode(const WFKNodePtr &node)
{
    if (!m_outline)
        return;
    const QModelIndex index = indexOfNode(node.get());
    if (index.isValid())
        m_outline->update(index);
}

bool WABComPluginController::canEditSelectedFilter() const
{
    return std::dynamic_pointer_cast<WABComCenterSmartFilter>(m_selected) != nullptr;
}

void WABComPluginController::writeFilters(const char *method)
{
    QString error;
    if (WABComCenterSmartFilter::writeFile(m_filters, smartFiltersFilePath(), &error))
        return;
    // The line names the class and the operation that wrote; the cause follows.
    platform::log(QStringLiteral("%1,%2 error when archiving smartFiltersArray to disk!")
                      .arg(QStringLiteral("WABComPluginController"), QString::fromLatin1(method)));
    if (!error.isEmpty())
        platform::log(error);
}

void WABComPluginController::newComSmartFilterActivated(QObject *)
{
    Q_EMIT editorRequested(nullptr);
}

void WABComPluginController::editComSmartFilterActivated(QObject *)
{
    if (canEditSelectedFilter())
        Q_EMIT editorRequested(m_selected);
}

void WABComPluginController::deleteComSmartFilterActivated(QObject *)
{
    auto filter = std::dynamic_pointer_cast<WABComCenterSmartFilter>(m_selected);
    if (!filter)
        return;
    m_filters.removeIf([&](const WABComCenterSmartFilterPtr &item) { return item == filter; });
    WFKNodeList plugins = m_plugins;
    plugins.removeIf([&](const WFKNodePtr &item) { return item == filter; });
    if (m_filters.isEmpty())
        plugins.removeIf([&](const WFKNodePtr &item) { return item == m_smartFiltersNode; });
    m_selected.reset();
    setPluginsArray(plugins);
    writeFilters("deleteComSmartFilterActivated");
    selectPluginNode(m_plugins.value(1));
}

void WABComPluginController::smartListDataSourceDidFinishEditing(const QString &title, const QString &predicateFormat,
                                                                 const QVariantMap &userInfo, const WFKNodePtr &context)
{
    if (predicateFormat.isEmpty())
        return;
    WFKNodePtr shown;
    if (context) {
        if (QVariantMap *data = context->mutableDataMap()) {
            data->insert(QStringLiteral("Name"), title);
            data->insert(QStringLiteral("Predicate"), predicateFormat);
            data->insert(QStringLiteral("UserInfo"), userInfo);
        }
        reloadOutline();
        shown = context;
    } else {
        auto filter = WABComCenterSmartFilter::filterWithData({{QStringLiteral("Name"), title},
                                                               {QStringLiteral("Number"), 0},
                                                               {QStringLiteral("Predicate"), predicateFormat},
                                                               {QStringLiteral("isSelectable"), true},
                                                               {QStringLiteral("UserInfo"), userInfo}});
        m_filters << filter;
        // The title and every filter go before the devices, or at the end.
        WFKNodeList plugins = m_plugins;
        plugins.removeIf([&](const WFKNodePtr &item) {
            return item == m_smartFiltersNode || std::dynamic_pointer_cast<WABComCenterSmartFilter>(item);
        });
        qsizetype at = m_devicesNode ? plugins.indexOf(m_devicesNode) : -1;
        if (at < 0)
            at = plugins.size();
        WFKNodeList block{m_smartFiltersNode};
        for (const WABComCenterSmartFilterPtr &item : std::as_const(m_filters))
            block << item;
        for (qsizetype i = 0; i < block.size(); ++i)
            plugins.insert(at + i, block.at(i));
        setPluginsArray(plugins);
        shown = filter;
    }
    selectPluginNode(shown);
    writeFilters("smartListDataSourceDidFinishEditing");
}
