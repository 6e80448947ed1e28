#include "WABAddressBookGroupController.h"

#include "WTKPopUpButtonMetalExtensions.h"

#include "WABAddressBookArtwork.h"

#include "WABGroupOvDelegate.h"
#include "WABGroupProjectSource.h"
#include "WABSmartGroup.h"
#include "WABSmartListDatasource.h"
#include "WABGroupRowDelegate.h"

#include "WABBlueGroupView.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABContactCategoryRecord.h"
#include "WABGroupOutlineView.h"
#include "WABMetalButton.h"
#include "WCKAddressBook.h"
#include "WCKGroup.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace {

using platform::defaults;

const QString filterKey = QStringLiteral("WABGroupViewFilter");
const QString modeKey = QStringLiteral("WABGroupViewDisplayMode");

constexpr qint16 contactType = 1;

} // namespace

WABAddressBookGroupController::WABAddressBookGroupController(QObject *parent)
    : QObject(parent)
    , m_filters(defaults().integerForKey(filterKey))
    , m_model(std::make_unique<WABGroupOvDelegate>())
{
    // The category panel shows, and changes, the groups selected in the
    // outline; a category row shows its own category, unchangeable (other
    // nodes have no categories of their own). Changes are saved and the
    // rows redrawn.
    m_model->setCategoryPanelHandlers(
        [](const WFKNodeList &selected) {
            WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
            QList<WCKGroupPtr> groups;
            QList<WABCategoryPanelRecordPtr> categoryRows;
            for (const WFKNodePtr &node : selected) {
                if (store && isGroupNode(node))
                    groups << std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(WABGroupTree::uidOf(*node)));
                else if (const auto category = std::dynamic_pointer_cast<WABSmartGroup>(node);
                         category && WABGroupTree::dataOf(*category).contains(QStringLiteral("CategoryObject")))
                    categoryRows << category->categoryPanelRecord();
            }
            return WABContactCategoryRecord<WCKGroup>::recordsOf(groups, 2) + categoryRows;
        },
        [this](const WFKNodeList &selected) {
            if (WCKAddressBook *store = WCKAddressBook::sharedAddressBook())
                store->save();
            for (const WFKNodePtr &node : selected)
                m_model->nodeChanged(node);
        });
    // A view that changed what a group shows (the roles of an enterprise
    // group's members) asks for the group's node to be shown again; an id
    // no longer in the outline shows All contacts.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABAddressBookGroupControllerRedisplayGroupNotification"), nullptr,
        [this](const platform::Notification &note) {
            if (note.userInfo.isEmpty())
                return;
            const WFKNodePtr node = findNodeForUid(note.userInfo.value(QStringLiteral("selectedGroupNodeUid")).toString());
            selectNode(node ? node : m_ABNode, true);
        });
    // Categories changed (by the category store, the contact list or this
    // outline): the categories section is built anew. A category node shown
    // is shown again, so the list follows what it now holds.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, WABCategoryController::didChangeNotification, nullptr, [this](const platform::Notification &note) {
            const void *from = note.sender;
            if (!m_ABNode
                || (from != this && from != WABCategoryController::sharedInstance()
                    && (!m_contactList || from != m_contactList.data())))
                return;
            rebuildAndReselect(true, std::dynamic_pointer_cast<WABSmartGroup>(m_selectedGroupNode) != nullptr);
        });
    // The program tells every change of the modifier keys (as their flags).
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABSomeModifierKeysPressed"), nullptr, [this](const platform::Notification &note) {
            if (m_groupView && m_groupView->isActiveWindow())
                alternateKeyPressed(Qt::KeyboardModifiers(note.object.toInt()));
        });
}

WABAddressBookGroupController::~WABAddressBookGroupController() = default;

void WABAddressBookGroupController::setProjectSource(std::function<QList<WABGroupTree::Project>()> source)
{
    m_projects = std::move(source);
}

void WABAddressBookGroupController::observeProjectContext(platform::ManagedObjectContext *context)
{
    if (context == m_projectContext)
        return;
    disconnect(m_projectSaves);
    m_projectContext = context;
    if (!context)
        return;
    m_projectSaves = connect(context, &platform::ManagedObjectContext::didSave, this,
                             [this](const platform::ContextNotification &saved) {
                                 if (!containsFilter(WABGroupTree::Projects)
                                     || !WABGroupProjectSource::changesProjects(saved))
                                     return;
                                 // After the save has returned.
                                 QMetaObject::invokeMethod(
                                     this, [this] { rebuildAndReselect(true, false); }, Qt::QueuedConnection);
                             });
}

void WABAddressBookGroupController::setEnterpriseTest(std::function<bool(const QString &)> test)
{
    m_isEnterprise = test;
    m_model->setEnterpriseTest(std::move(test));
}

QString WABAddressBookGroupController::selectedGroupUID() const
{
    return m_selectedGroupNode ? WABGroupTree::uidOf(*m_selectedGroupNode) : QString();
}

void WABAddressBookGroupController::addFilter(qint64 mask)
{
    m_filters |= mask;
    defaults().setInteger(m_filters, filterKey);
}

void WABAddressBookGroupController::removeFilter(qint64 mask)
{
    m_filters &= ~mask;
    defaults().setInteger(m_filters, filterKey);
}

qint64 WABAddressBookGroupController::displayMode() const { return defaults().integerForKey(modeKey); }

void WABAddressBookGroupController::setDisplayMode(qint64 mode) { defaults().setInteger(mode, modeKey); }

void WABAddressBookGroupController::modifyGroupViewFilter(qint64 bit)
{
    if (containsFilter(bit))
        removeFilter(bit);
    else
        addFilter(bit);
    rebuildAndReselect(true, false);
}

void WABAddressBookGroupController::modifyGroupViewMode(qint64 mode)
{
    setDisplayMode(mode);
    rebuildAndReselect(true, false);
}

void WABAddressBookGroupController::applicationIsStarting()
{
    m_contactsNode = WABGroupTree::makeHeader(
        platform::localizedString(QStringLiteral("Contacts"), QStringLiteral("ABStrings")).toUpper());
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    m_ABNode = WABGroupTree::makeAllContactsNode(store ? int(store->people().size()) : 0);
    m_selectedGroupNode = m_ABNode;
    buildNodes();
    selectNode(m_ABNode, false);
}

WABGroupTree::Input WABAddressBookGroupController::input() const
{
    WABGroupTree::Input in;
    if (WCKAddressBook *store = WCKAddressBook::sharedAddressBook()) {
        for (const WCKPersonPtr &person : store->people())
            in.people << person;
        in.groups = store->groups();
    }
    in.filters = m_filters;
    in.displayMode = displayMode();
    in.isEnterpriseGroup = m_isEnterprise;
    if (m_projects && containsFilter(WABGroupTree::Projects))
        in.projects = m_projects();
    if (WABCategoryController *categories = WABCategoryController::sharedInstance()) {
        in.contactCategoriesOf = [categories](const WCKPerson &person) {
            const QSet<QString> ids = person.categoryIds();
            QStringList result;
            if (ids.isEmpty())
                return QStringList{QStringLiteral("0")};
            for (WABCategory *category :
                 categories->categoriesForUniqueIdsContainingType(QStringList(ids.begin(), ids.end()), contactType))
                if (category && !result.contains(category->uniqueId()))
                    result << category->uniqueId();
            return result.isEmpty() ? QStringList{QStringLiteral("0")} : result;
        };
        in.categoryName = [categories](const QString &id) {
            WABCategory *category = categories->categoryForUniqueId(id);
            return category ? category->name() : QString();
        };
        for (WABCategory *category : categories->categoriesContainingType(contactType, true))
            in.categoryOrder << category->uniqueId();
    }
    return in;
}

void WABAddressBookGroupController::buildNodes()
{
    if (!m_ABNode)
        applicationIsStarting();
    m_ABArray = WABGroupTree::build(input(), {m_contactsNode, m_ABNode, m_importNode});
    m_model->setNodes(m_ABArray);
}

WFKNodePtr WABAddressBookGroupController::findNodeForUid(const QString &uid) const
{
    if (uid.isEmpty())
        return m_ABNode;
    for (const WFKNodePtr &node : m_ABArray)
        if (WFKNodePtr found = WABGroupTree::nodeForUid(node, uid))
            return found;
    return {};
}

void WABAddressBookGroupController::rebuildAndReselect(bool expand, bool notify)
{
    const QString uid = selectedGroupUID();
    buildNodes();
    WFKNodePtr node = findNodeForUid(uid);
    if (!node)
        node = m_ABNode;
    if (expand)
        expandRootOfNode(node);
    // A rebuilt tree holds new node objects: the list must hear of the new selection.
    selectNode(node, notify || !uid.isEmpty());
}

void WABAddressBookGroupController::expandRootOfNode(const WFKNodePtr &node)
{
    if (m_outline && node)
        m_outline->expandRecursively(m_model->indexForNode(node->rootNode()));
}

void WABAddressBookGroupController::selectNode(const WFKNodePtr &node, bool notify)
{
    m_selectedGroupNode = node;
    if (m_outline) {
        const QModelIndex index = m_model->indexForNode(node);
        if (index.isValid()) {
            m_selecting = true;
            for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
                m_outline->expand(parent);
            m_outline->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            m_outline->scrollTo(index);
            m_selecting = false;
        }
    }
    if (notify)
        Q_EMIT nodeSelected(node);
}

void WABAddressBookGroupController::updateNumberOfMembersOfNode(const WFKNodePtr &node)
{
    if (!node || std::dynamic_pointer_cast<WABSmartGroup>(node))
        return;
    for (const WFKNodePtr &child : node->children())
        updateNumberOfMembersOfNode(child);
    QVariantMap *data = node->mutableDataMap();
    if (!data)
        return;
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const auto group = store ? std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(WABGroupTree::uidOf(*node)))
                             : nullptr;
    data->insert(QStringLiteral("Number"), QString::number(group ? group->members().size() : 0));
    m_model->nodeChanged(node);
}

void WABAddressBookGroupController::contactStoreChanged()
{
    rebuildAndReselect(false, true);
}

void WABAddressBookGroupController::setHighlightedContactGroups(const QSet<QString> &ids)
{
    m_highlighted = ids;
    m_model->setHighlighted(ids);
}

QAbstractButton *WABAddressBookGroupController::addGroupButton() const { return m_addGroupButton; }
QAbstractButton *WABAddressBookGroupController::removeGroupButton() const { return m_removeGroupButton; }

void WABAddressBookGroupController::updateButtons()
{
    if (m_addGroupButton)
        m_addGroupButton->setEnabled(m_selectedGroupNode && validateAction(QStringLiteral("addGroup:")));
    // "-" stays on for All contacts, where it only beeps (as the delete keys
    // do), so the bar does not change under the user between the book and
    // its groups.
    if (m_removeGroupButton)
        m_removeGroupButton->setEnabled(m_selectedGroupNode
                                        && (m_selectedGroupNode == m_ABNode
                                            || validateAction(QStringLiteral("removeGroup:"))));
}

void WABAddressBookGroupController::setAddButtonKind(AddKind kind)
{
    m_addKind = kind;
    if (!m_addGroupButton)
        return;
    struct Face
    {
        const char *image;
        const char *toolTip;
    };
    const Face face = kind == AddKind::EnterpriseGroup ? Face{"EnterpriseMetal", "Add Enterprise Group"}
                      : kind == AddKind::SmartGroup    ? Face{"SmartMetal", "Add Smart Group"}
                                                       : Face{"AddMetal", "Add Group"};
    m_addGroupButton->setToolTip(
        platform::localizedString(face.toolTip, QStringLiteral("ABStrings")));
    if (auto *metal = qobject_cast<WABMetalButton *>(m_addGroupButton.data()))
        metal->setImage(WABAddressBookArtwork::image(QString::fromLatin1(face.image)));
}

void WABAddressBookGroupController::alternateKeyPressed(Qt::KeyboardModifiers modifiers)
{
    if (!m_addGroupButton || !m_addGroupButton->isEnabled())
        return;
    QSet<QString> highlighted;
    if ((modifiers & Qt::AltModifier) && (modifiers & Qt::ShiftModifier)) {
        setAddButtonKind(AddKind::EnterpriseGroup);
    } else if (modifiers & Qt::AltModifier) {
        setAddButtonKind(AddKind::SmartGroup);
        // Where the selected contacts belong: their groups and categories.
        for (const WCKPersonPtr &person : m_selectedContacts ? m_selectedContacts() : QList<WCKPersonPtr>()) {
            for (const WCKRecordPtr &group : person->parentGroups())
                if (group)
                    highlighted.insert(group->uniqueId());
            highlighted.unite(person->categoryIds());
        }
    } else {
        setAddButtonKind(AddKind::Group);
    }
    setHighlightedContactGroups(highlighted);
    if (m_groupView)
        m_groupView->update();
}

void WABAddressBookGroupController::setPrintTarget(QObject *target)
{
    m_printTarget = target;
    if (m_outline)
        m_outline->setPrintTarget(target);
}

WABGroupOutlineView *WABAddressBookGroupController::groupOutlineView()
{
    if (!m_outline)
        buildView();
    return m_outline;
}

QWidget *WABAddressBookGroupController::groupView()
{
    if (!m_groupView)
        buildView();
    return m_groupView;
}

void WABAddressBookGroupController::buildView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("WABGroupView"));
    m_outline = new WABGroupOutlineView;
    // Its commands come here; printing goes to whoever prints the contacts.
    m_outline->setCommandTarget(this);
    m_outline->setPrintTarget(m_printTarget);
    m_outline->setHeaderHidden(true);
    m_outline->setIndentation(16);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setModel(m_model.get());
    m_outline->setItemDelegate(new WABGroupRowDelegate(m_outline));
    m_outline->setUniformRowHeights(false);
    m_outline->setRootIsDecorated(true);
    m_outline->setBackgroundColor(QColor(214, 221, 229));
    m_outline->setEnableBackgroundInactive(true);
    m_outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outline->setDragEnabled(true);
    m_outline->setAcceptDrops(true);
    m_outline->setDropIndicatorShown(true);
    m_outline->setDragDropMode(QAbstractItemView::DragDrop);
    // The delete keys delete the selected node (after asking).
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}) {
        auto *remove = new QAction(m_outline);
        remove->setShortcut(keys);
        remove->setShortcutContext(Qt::WidgetShortcut);
        connect(remove, &QAction::triggered, this, [this] { removeGroup(m_outline); });
        m_outline->addAction(remove);
    }
    connect(m_outline->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (m_selecting)
                    return;
                WFKNodePtr node = m_model->nodeForIndex(current);
                if (!node || !(m_model->flags(current) & Qt::ItemIsSelectable))
                    return;
                m_selectedGroupNode = node;
                Q_EMIT nodeSelected(node);
            });
    // A double click on a row that can be edited edits it (the click before
    // selected it).
    connect(m_outline, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const WFKNodePtr node = m_model->nodeForIndex(index);
        if (node && node == m_selectedGroupNode && node->nodeData().toMap().value(QStringLiteral("isEditable")).toBool())
            editGroup(nullptr);
    });
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outline, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The clicked row becomes the one selected, alone, a section header
        // too: the menu and the buttons follow it (a header lists the book).
        const QModelIndex index = m_outline->indexAt(at);
        if (index.isValid() && (m_model->flags(index) & Qt::ItemIsSelectable))
            m_outline->setCurrentIndex(index);
        else if (const WFKNodePtr header = index.isValid() ? m_model->nodeForIndex(index) : nullptr)
            selectNode(header, true);
        QMenu *menu = actionMenu(m_outline);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_outline->viewport()->mapToGlobal(at));
    });
    auto *box = new WABBlueGroupView(QString(), m_outline, view);
    auto *bar = new QWidget(view);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    // The buttons do not widen the left column past its narrowest: at that
    // width the last of them is cut.
    barLayout->setSizeConstraint(QLayout::SetNoConstraint);
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_addGroupButton = WABMetalButton::addMetalButton().release();
    m_addGroupButton->setObjectName(QStringLiteral("WABAddGroupButton"));
    m_addGroupButton->setToolTip(platform::localizedString(QStringLiteral("Add Group"), QStringLiteral("ABStrings")));
    connect(m_addGroupButton, &QAbstractButton::clicked, this, [this] {
        switch (m_addKind) {
        case AddKind::Group:
            addGroup(nullptr);
            break;
        case AddKind::SmartGroup:
            addSmartGroup(nullptr);
            break;
        case AddKind::EnterpriseGroup:
            addEnterpriseGroup(nullptr);
            break;
        }
    });
    barLayout->addWidget(m_addGroupButton);
    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.8_RemoveButtonEnabled"))) {
        m_removeGroupButton = WABMetalButton::removeMetalButton().release();
        m_removeGroupButton->setObjectName(QStringLiteral("WABRemoveGroupButton"));
        m_removeGroupButton->setToolTip(
            platform::localizedString(QStringLiteral("Remove Group"), QStringLiteral("ABStrings")));
        connect(m_removeGroupButton, &QAbstractButton::clicked, this, [this] { removeGroup(m_outline); });
        barLayout->addWidget(m_removeGroupButton);
    }
    // The actions pull-down holds the context menu's items, made afresh
    // for the node selected when it opens.
    auto *actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    actions->setParent(bar);
    actions->setObjectName(QStringLiteral("WABActionsGroupButton"));
    actions->setToolTip(platform::localizedString(QStringLiteral("Actions on Group"), QStringLiteral("ABStrings")));
    auto *actionsMenu = new QMenu(actions);
    connect(actionsMenu, &QMenu::aboutToShow, this, [this, actionsMenu] {
        actionsMenu->clear();
        fillActionMenu(actionsMenu);
    });
    actions->setMenu(actionsMenu);
    barLayout->addWidget(actions);
    barLayout->addStretch();
    updateButtons();
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(box, 1);
    layout->addWidget(bar);
    m_groupView = view;
    // Expansion is not kept: a build shows the groups folded, but for the
    // way to the selected node.
    if (m_selectedGroupNode)
        selectNode(m_selectedGroupNode, false);
}
