#include "WABAddressBookController.h"

#include "WABNMGroupView.h"

#include "WABKDetailsView.h"
#include "WABKEnterpriseGroupStore.h"
#include "WABKPersonTextCache.h"

#include "WABAddressBookDetailsViewController.h"
#include "WABCategoryController.h"
#include "WABAddressBookGroupController.h"
#include "WABGroupOvDelegate.h"
#include "WABGroupProjectSource.h"
#include "WABContactTableModel.h"
#include "WABDelayedCalls.h"
#include "WABSmartGroup.h"

#include "WABContactTableView.h"
#include "WTKListSupport.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABContactColumns.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKMultiValue.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageFlowView.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <algorithm>
#include <QStackedWidget>

namespace {

WABAddressBookController *g_shared = nullptr;

using platform::defaults;

void registerDefaults()
{
    QVariantList columns;
    for (const QString &id : WABContactColumns::defaultVisibleColumns())
        columns << id;
    defaults().registerDefaults({{QStringLiteral("3.0_ContactTableViewColumns"), columns},
                                 {QStringLiteral("3.0_ContactTableViewHighlightedColumn"), QStringLiteral("displayName")},
                                 {QStringLiteral("3.6_CoverFlowBigSizeEnabled"), true},
                                 {QStringLiteral("WABContactControllerSearchFieldSyntaxTag"), 1}});
}

using platform::userFullName;

} // namespace

WABAddressBookController *WABAddressBookController::sharedInstance()
{
    if (!g_shared)
        g_shared = new WABAddressBookController;
    return g_shared;
}

void WABAddressBookController::resetSharedInstance()
{
    delete g_shared;
    g_shared = nullptr;
}

WABAddressBookController::WABAddressBookController(QObject *parent)
    : QObject(parent)
    , m_groupController(std::make_unique<WABAddressBookGroupController>())
    , m_texts(std::make_unique<WABKPersonTextCache>())
    , m_calls(WABDelayedCalls::timers())
{
    registerDefaults();
    m_sortingProperty = defaults().stringForKey(QStringLiteral("3.0_ContactTableViewHighlightedColumn"));
    m_sortingOrder = WABContactSorting::orderFromDefault(defaults().stringForKey(QStringLiteral("ContactTableViewOrder")));
    m_model = std::make_unique<WABContactTableModel>(&m_displayedContacts);
    // The book is sorted on a worker while the start builds the views, and
    // the labels of its custom fields are gathered on another.
    sortAhead();
    if (WCKAddressBook *store = WCKAddressBook::sharedAddressBook()) {
        m_labelsAheadPeople = store->people();
        m_labelsAhead = std::async(std::launch::async, [people = m_labelsAheadPeople] {
            return WABContactColumns::peopleCustomFieldLabels(people);
        });
    }
    buildPluginNode();
    m_groupController->setSelectedContactsSource([this] { return selectedObjects(); });
    m_groupController->setContactList(this);
    m_groupController->setContactListSource([this] { return m_allSortedContacts; }, [this] { return m_importArray; });
    // The "PROJECTS & STEPS" section reads the project store through the
    // projects model, asked for by name when the section is shown.
    m_groupController->setProjectSource([this] {
        auto *projects = qobject_cast<WABProjectLocalModel *>(
            platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
        WABProjectLocalManager *manager = projects ? projects->projectManager() : nullptr;
        m_groupController->observeProjectContext(manager ? manager->managedObjectContext() : nullptr);
        return WABGroupProjectSource::projectsOfStore(manager);
    });
    // The enterprise group store, when the program has one.
    setEnterpriseGroupLookup([](const QString &uid) -> const WCKOrganizationGroup * {
        WABKEnterpriseGroupStore *store = WABKEnterpriseGroupStore::shared();
        return store ? store->entGroupWithGroupUid(uid) : nullptr;
    });
    // The outline prints what the list prints.
    m_groupController->setPrintTarget(this);
    m_groupController->outlineModel()->setDragAndDrop(
        [this](const WFKNodePtr &node) -> QMimeData * {
            auto data = std::make_unique<QMimeData>();
            if (!m_groupController->writeGroupDrag(node, *data))
                return nullptr;
            writeGroupDragFile(node, *data);
            markDragOrigin(*data);
            return data.release();
        },
        [this](const QMimeData *data, const WFKNodePtr &node, int childIndex, bool accept) {
            auto *dropped = const_cast<QMimeData *>(data);
            return accept ? outlineViewAcceptDrop(dropped, node, childIndex)
                          : outlineViewValidateDrop(dropped, node, childIndex);
        });
    connect(m_groupController.get(), &WABAddressBookGroupController::nodeSelected, this,
            [this](const WFKNodePtr &node) { updateDisplayViewWithItem(node, true); });
    connect(m_groupController.get(), &WABAddressBookGroupController::exportGroupRequested, this,
            [this] { exportGroup(nullptr); });
    // Dropped vCard files are imported once the drop has returned.
    connect(this, &WABAddressBookController::importFilesRequested, this,
            [this](const QStringList &paths) { importVCardFiles(paths); }, Qt::QueuedConnection);

    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kWCKDatabaseChangedExternallyNotification, store,
                       [this](const platform::Notification &n) { contactStoreChanged(n.userInfo, true); });
    // A save of this process: the list is refreshed once the save is done
    // (a new contact stays on top and selected until then).
    center.addObserver(this, kWCKDatabaseChangedNotification, store, [this](const platform::Notification &n) {
        const QVariantMap info = n.userInfo;
        QMetaObject::invokeMethod(this, [this, info] { contactStoreChanged(info, false); }, Qt::QueuedConnection);
    });
    // Only the category store's own notice: the category panel and other
    // windows post the same name for changes the list takes in otherwise.
    center.addObserver(this, WABCategoryController::didChangeNotification, nullptr,
                       [this](const platform::Notification &n) {
                           if (n.sender && n.sender == WABCategoryController::sharedInstance())
                               reloadContactTableViewAfterLabelActivated();
                       });
    center.addObserver(this, QStringLiteral("WABPhoneFormattersChangedNotification"), nullptr,
                       [this](const platform::Notification &) {
                           if (m_tableView)
                               m_tableView->viewport()->update();
                           if (m_coverFlow)
                               m_coverFlow->clearCache();
                       });
}

WABAddressBookController::~WABAddressBookController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (quint64 pending : {m_pendingSelection, m_pendingShowHideTabs, m_pendingWindowResize})
        if (pending)
            m_calls->cancel(pending);
    // The details pane leaves the views first (they own its widgets now).
    m_details.reset();
    delete m_contactView;
}

void WABAddressBookController::buildPluginNode()
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    QVariantMap data{{QStringLiteral("Name"), abString("AddressBook")},
                     {QStringLiteral("WindowTitle"), abString("Contact Manager")},
                     {QStringLiteral("Number"), QString::number(store ? store->people().size() : 0)},
                     {QStringLiteral("Image"), QStringLiteral("smallAB")},
                     {QStringLiteral("Tooltip"), abString("%1's AddressBook").arg(userFullName())},
                     {QStringLiteral("Controller"), QStringLiteral("WABAddressBookController")},
                     {QStringLiteral("Search"), QString()}};
    m_pluginNode = WFKNode::treeNodeWithData(data);
}

void WABAddressBookController::setDelayedCalls(WABDelayedCalls *calls)
{
    m_calls = calls ? calls : WABDelayedCalls::timers();
}

void WABAddressBookController::setEnterpriseGroupLookup(
    std::function<const WCKOrganizationGroup *(const QString &)> lookup)
{
    m_enterpriseLookup = std::move(lookup);
    m_groupController->setEnterpriseTest(
        m_enterpriseLookup ? std::function<bool(const QString &)>(
                                 [this](const QString &uid) { return m_enterpriseLookup(uid) != nullptr; })
                           : std::function<bool(const QString &)>());
}

QString WABAddressBookController::searchTextFieldPlaceHolderString() const { return abString("Search Contacts"); }

std::optional<QString> WABAddressBookController::lastResearch() const
{
    const WFKNodePtr node = m_groupController->selectedGroupNode();
    return node ? node->nodeData().toMap().value(QStringLiteral("Search")).toString() : QString();
}

QObject *WABAddressBookController::groupController() const { return m_groupController.get(); }

QWidget *WABAddressBookController::groupView() { return m_groupController->groupView(); }

QString WABAddressBookController::statusContactString() const
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const WCKPersonPtr me = store ? store->me() : nullptr;
    QString name;
    if (me)
        name = me->isCompany() ? me->displayOrganizationName() : me->displayFullName();
    if (name.isEmpty())
        name = userFullName();
    return abString("%1's AddressBook").arg(name);
}

// ---- listing

QList<WCKPersonPtr> WABAddressBookController::sortedMembersForGroupUID(const QString &uid) const
{
    if (uid.isEmpty())
        return m_allSortedContacts;
    if (uid == WABGroupTree::importGroupUid)
        return WABContactSorting::sorted(m_importArray, comparisonFor(m_sortingProperty), m_sortingOrder);
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const auto group = store ? std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(uid)) : nullptr;
    if (!group)
        return {};
    QSet<QString> members;
    for (const WCKPersonPtr &member : group->members())
        members.insert(member->uniqueId());
    return WABPeopleWithIds(m_allSortedContacts, members);
}

QList<WCKPersonPtr> WABAddressBookController::fullListOfSelectedNode() const
{
    const WFKNodePtr node = m_groupController->selectedGroupNode();
    if (auto smart = std::dynamic_pointer_cast<WABSmartGroup>(node))
        return smart->queryWithObject(m_allSortedContacts);
    return sortedMembersForGroupUID(m_groupController->selectedGroupUID());
}

void WABAddressBookController::refillDisplayedForSelectedNode()
{
    m_displayedContacts = fullListOfSelectedNode();
}

void WABAddressBookController::updateDisplayViewWithItem(const WFKNodePtr &node, bool keepSelection)
{
    if (!node)
        return;
    // Compared with the node this list showed last: the outline already
    // holds the new selection when it tells of it.
    const std::optional<QString> previousUid = m_shownGroupUid;
    const QVariantMap data = node->nodeData().toMap();
    const QString newUid = data.value(QStringLiteral("UID")).toString();
    const bool changed = !previousUid || previousUid->isEmpty() || *previousUid != newUid;
    m_shownGroupUid = newUid;
    const QList<WCKPersonPtr> remembered = keepSelection ? selectedObjects() : QList<WCKPersonPtr>();
    m_groupController->setSelectedGroupNode(node);
    // The add button applies where the main menu's New Contact does (not
    // under Last Import, a category, a smart group or a project, whose
    // lists are made elsewhere).
    if (m_groupController->validateAction(QStringLiteral("newCardMenuItemActivated:")))
        addContactButtonEnabled();
    else
        addContactButtonDisabled();
    m_groupController->updateButtons();
    updateEnterpriseRoleColumn();
    refillDisplayedForSelectedNode();
    if (m_listGroupView)
        m_listGroupView->setTitle(abString("Contacts")
                                  + QStringLiteral(" - %1").arg(data.value(QStringLiteral("Name")).toString()));
    updateHeader();
    reloadViews();
    if (changed) {
        clearStatusTextField();
        tableViewSelectionDidChange();
        const QString nodeSearch = data.value(QStringLiteral("Search")).toString();
        if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
            QMetaObject::invokeMethod(shell, "tintin", Qt::DirectConnection, Q_ARG(QString, nodeSearch));
        if (!(data.contains(QStringLiteral("Search")) && nodeSearch.isEmpty()))
            search(nodeSearch);
    }
    if (keepSelection && !remembered.isEmpty())
        selectContacts(remembered);
    Q_EMIT displayedContactsChanged();
}

QObject *WABAddressBookController::trackingDetailsView() const
{
    WABKDetailsView *details = m_details ? m_details->contactDetailsView() : nullptr;
    return details ? details->contactDetailsView() : nullptr;
}

void WABAddressBookController::displayOwnerIfNecessary(const WCKPersonPtr &contact)
{
    if (m_details)
        m_details->displayOwnerIfNecessary(contact);
}

QList<WCKPersonPtr> WABAddressBookController::selectedObjects() const
{
    QList<WCKPersonPtr> selected;
    if (!m_tableView || !m_tableView->selectionModel())
        return selected;
    const QList<int> rows = WTKSelectedRows(m_tableView->selectionModel(), m_tableView->rootIndex());
    selected.reserve(rows.size());
    for (int row : rows)
        if (row < m_displayedContacts.size())
            selected << m_displayedContacts[row];
    return selected;
}

QStringList WABAddressBookController::selectedContactUniqueIds() const
{
    QStringList ids;
    for (const WCKPersonPtr &person : selectedObjects())
        ids << person->uniqueId();
    return ids;
}

void WABAddressBookController::selectContacts(const QList<WCKPersonPtr> &people, bool scroll)
{
    if (!m_tableView)
        return;
    QList<int> rows;
    if (people.size() == 1) {
        if (const qsizetype row = m_displayedContacts.indexOf(people.first()); row >= 0)
            rows << int(row);
    } else if (!people.isEmpty()) {
        // Many at once (every card of an import): their rows through one
        // index of the list, not a search of it for each.
        QHash<const WCKPerson *, int> rowOf;
        rowOf.reserve(m_displayedContacts.size());
        for (qsizetype row = 0; row < m_displayedContacts.size(); ++row)
            rowOf.insert(m_displayedContacts.at(row).get(), int(row));
        for (const WCKPersonPtr &person : people)
            if (const auto found = rowOf.constFind(person.get()); found != rowOf.cend())
                rows << *found;
    }
    m_tableView->selectRowIndexes(rows, false);
    if (scroll && !rows.isEmpty()) {
        // The last row of the selection is the one brought into view (and
        // the cover shown), whatever order the contacts were given in.
        const int last = *std::max_element(rows.cbegin(), rows.cend());
        m_tableView->scrollTo(m_model->index(last, 0));
        if (m_coverFlow && isCoverFlowShown())
            m_coverFlow->setSelectedIndex(last);
    }
}

// ---- saving an edited contact

const QStringList &WABAddressBookController::multiValueProperties()
{
    static const QStringList properties{
        platform::kABEmailProperty,       platform::kABOtherDatesProperty,     platform::kABRelatedNamesProperty,
        platform::kABPhoneProperty,       platform::kABAddressProperty,        platform::kABURLsProperty,
        platform::kABAIMInstantProperty,  platform::kABMSNInstantProperty,     platform::kABICQInstantProperty,
        platform::kABYahooInstantProperty, platform::kABJabberInstantProperty, kWCKIMSkypeProperty,
        kWCKCustomFieldProperty};
    return properties;
}

void WABAddressBookController::cleanMultiValues(WCKPerson &person)
{
    for (const QString &property : multiValueProperties()) {
        const auto list = platform::ABMultiValue::fromVariant(person.valueForProperty(property));
        if (!list)
            continue;
        platform::ABMutableMultiValue cleaned(*list);
        if (WCKMultiValue::clean(cleaned) > 0)
            person.setValueForProperty(cleaned.toVariant(), property);
        else if (cleaned.count() == 0)
            person.removeValueForProperty(property);
    }
}

WCKPersonPtr WABAddressBookController::saveEditedContact(const WCKPersonPtr &edited, const WCKPersonPtr &displayed)
{
    Q_ASSERT_X(edited, "WABAddressBookController,saveDocument",
               "error while saving contact edition, there is no editedContact for document");
    if (!edited)
        return {};
    QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    if (shell)
        QMetaObject::invokeMethod(shell, "resetSearch", Qt::DirectConnection);
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store)
        return {};
    WCKPersonPtr saved = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(edited->uniqueId()));
    if (saved) {
        saved->replaceWithWCKPerson(*edited);
        cleanMultiValues(*saved);
    } else {
        Q_ASSERT_X(displayed, "WABAddressBookController,saveDocument",
                   "error while saving contact edition, there is no displayedContact for document");
        if (!displayed)
            return {};
        // Recorded first: a person outside the store keeps no values of its own.
        store->addRecord(displayed);
        displayed->replaceWithWCKPerson(*edited);
        cleanMultiValues(*displayed);
        saved = displayed;
        const QString uid = m_groupController->selectedGroupUID();
        const WFKNodePtr node = m_groupController->selectedGroupNode();
        if (const auto group = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(uid))) {
            group->addMember(*saved);
            // Only a node standing for an address book group counts its members here;
            // category, project and import nodes keep their own counts.
            if (node && !std::dynamic_pointer_cast<WABSmartGroup>(node))
                if (QVariantMap *data = node->mutableDataMap())
                    data->insert(QStringLiteral("Number"), QString::number(group->members().size()));
        }
        m_displayedContacts.prepend(saved);
        if (!m_allSortedContacts.contains(saved))
            m_allSortedContacts.prepend(saved);
        reloadViews();
    }
    const qsizetype row = m_displayedContacts.indexOf(saved);
    if (row >= 0)
        selectContacts({saved});
    saveAddressBook();
    return saved;
}

void WABAddressBookController::clearStatusTextField()
{
    m_searchFound.clear();
    if (m_searchFoundField)
        m_searchFoundField->clear();
}

void WABAddressBookController::saveAddressBook()
{
    // A save the book does not take keeps the changes for the next one; the
    // book tells the user (store problem alerts), once until a save succeeds.
    if (WCKAddressBook *store = WCKAddressBook::sharedAddressBook(); store && !store->save())
        platform::log(QStringLiteral("WABAddressBookController: the address book keeps unsaved changes"));
}
