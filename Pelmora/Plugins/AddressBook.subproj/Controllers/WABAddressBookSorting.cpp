// The contact list's sorting and its refresh after changes of the contact
// store, the categories and the ratings.

#include "WABAddressBookController.h"

#include "WTKListSupport.h"

#include "WABCategoryPanelController.h"
#include "WABContactLocalWindowController.h"

#include "WABContactCategoryRecord.h"

#include "WABAddressBookGroupController.h"
#include "WABContactPluginController.h"
#include "WABContactTableModel.h"
#include "WABDelayedCalls.h"
#include "WABGroupOvDelegate.h"
#include "WABKEnterpriseGroupStore.h"
#include "WABKPersonTextCache.h"

#include "WABContactTableView.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageFlowView.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

WABContactSorting::Comparison WABAddressBookController::comparisonFor(const QString &property) const
{
    return WABContactSorting::comparisonForProperty(property, [this]() -> const WCKOrganizationGroup * {
        return m_enterpriseLookup ? m_enterpriseLookup(m_groupController->selectedGroupUID()) : nullptr;
    });
}

QList<WCKPersonSortItem> WABAddressBookController::sortItems(const QList<WCKPersonPtr> &people, const QString &property,
                                                             const WCKPersonSortValue &value) const
{
    // The values and their keys are kept between sorts, per column.
    const int column = m_texts->sortColumn(property);
    QList<WCKPersonSortItem> items;
    items.reserve(people.size());
    for (const WCKPersonPtr &person : people)
        items << m_texts->sortItem(person, column, value);
    return items;
}

void WABAddressBookController::sortContactsByProperty(const QString &property, qint64 order)
{
    const WABContactSorting::Comparison comparison = comparisonFor(property);
    if (!comparison)
        return;
    const std::optional<WCKPersonSortValue> value = WABContactSorting::sortValueForProperty(property);
    if (!value) {
        m_displayedContacts = WABContactSorting::sorted(m_displayedContacts, comparison, order);
        m_allSortedContacts = WABContactSorting::sorted(m_allSortedContacts, comparison, order);
        return;
    }
    // The whole list is sorted by its values; the shown persons, almost
    // always among them, take their order from it. Shown all (the usual
    // case), they are that very list.
    const bool showsAll = m_displayedContacts == m_allSortedContacts;
    // The items of the list are kept with the sorted list: sorted again by
    // the same column (the order reversed), it reads no person; in the same
    // order, nothing read since changed, it stays as it is.
    const int column = m_texts->sortColumn(property);
    WABKPersonTextCache::ListSortItems all = m_texts->listSortItems(m_allSortedContacts, column, *value);
    if (all.sortedIn != order || (order != -1 && order != 1)) {
        m_allSortedContacts = WABContactSorting::sorted(all.items, all.order, *value, order);
        all.sortedIn = order == -1 || order == 1 ? order : 0;
    }
    m_texts->keepSortItems(m_allSortedContacts, column, std::move(all));
    if (showsAll)
        m_displayedContacts = m_allSortedContacts;
    else if (auto shown = WABContactSorting::inOrderOf(m_displayedContacts, m_allSortedContacts))
        m_displayedContacts = std::move(*shown);
    else
        m_displayedContacts = WABContactSorting::sorted(sortItems(m_displayedContacts, property, *value), *value, order);
}

void WABAddressBookController::sortContactsInBackground(const QString &property, qint64 order)
{
    // The same comparison table as the direct sort; it is chosen here, on
    // the main thread, where the shown group can be read.
    const WABContactSorting::Comparison comparison = comparisonFor(property);
    if (!comparison)
        return;
    // The worker reads the values as well, while the window shows the list
    // in the store's order: a person's reads take the person's own lock, and
    // a change of the store in the meantime makes the result stale (see
    // swapInSorted). The values are not kept in the text cache; a later sort
    // on this thread reads them there.
    const std::optional<WCKPersonSortValue> value = WABContactSorting::sortValueForProperty(property);
    const QList<WCKPersonPtr> copy = m_allSortedContacts;
    const quint64 generation = ++m_sortGeneration;
    m_sortPending = true;
    QPointer<WABAddressBookController> self(this);
    QThreadPool::globalInstance()->start(
        [self, copy, value, comparison, order, generation] {
            QList<WCKPersonPtr> sorted;
            if (value) {
                QList<WCKPersonSortItem> items;
                items.reserve(copy.size());
                for (const WCKPersonPtr &person : copy)
                    items << WCKPersonSortItemOf(person, *value);
                sorted = WABContactSorting::sorted(items, *value, order);
            } else {
                sorted = WABContactSorting::sorted(copy, comparison, order);
            }
            // Only the main thread touches the lists the views read.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, sorted, generation] {
                    if (self)
                        self->swapInSorted(sorted, generation);
                },
                Qt::QueuedConnection);
        },
        QThread::LowestPriority);
}

struct WABAddressBookController::SortAhead
{
    QString property;
    qint64 order = 0;
    QList<WCKPersonPtr> people;
    QList<WCKPersonPtr> sorted;
    std::atomic<bool> done{false};
};

void WABAddressBookController::sortAhead()
{
    // Only a sort by a value: the comparisons that read the shown group wait
    // for the group the start selects.
    const std::optional<WCKPersonSortValue> value = WABContactSorting::sortValueForProperty(m_sortingProperty);
    WCKAddressBook *store = value ? WCKAddressBook::sharedAddressBook() : nullptr;
    if (!store)
        return;
    auto ahead = std::make_shared<SortAhead>();
    ahead->property = m_sortingProperty;
    ahead->order = m_sortingOrder;
    ahead->people = store->people();
    m_sortAhead = ahead;
    // As the queued sort: the worker reads the values under each person's lock.
    QThreadPool::globalInstance()->start([ahead, value] {
        QList<WCKPersonSortItem> items;
        items.reserve(ahead->people.size());
        for (const WCKPersonPtr &person : std::as_const(ahead->people))
            items << WCKPersonSortItemOf(person, *value);
        ahead->sorted = WABContactSorting::sorted(items, *value, ahead->order);
        ahead->done.store(true, std::memory_order_release);
    });
}

std::optional<QList<WCKPersonPtr>> WABAddressBookController::takeSortAhead(const QList<WCKPersonPtr> &people)
{
    const std::shared_ptr<SortAhead> ahead = std::exchange(m_sortAhead, nullptr);
    if (!ahead || !ahead->done.load(std::memory_order_acquire) || ahead->property != m_sortingProperty
        || ahead->order != m_sortingOrder || ahead->people != people)
        return std::nullopt;
    return ahead->sorted;
}

void WABAddressBookController::swapInSorted(const QList<WCKPersonPtr> &sorted, quint64 generation)
{
    // A newer fill of the list (a change of the store) makes this result stale.
    if (generation != m_sortGeneration)
        return;
    m_sortPending = false;
    const QList<WCKPersonPtr> selected = selectedObjects();
    m_allSortedContacts = sorted;
    // The selected node's members again, not the whole book.
    refillDisplayedForSelectedNode();
    reloadViews();
    selectContacts(selected, false);
    Q_EMIT displayedContactsChanged();
}

void WABAddressBookController::didClickTableColumn(const QString &identifier)
{
    if (identifier == QLatin1String("CONTACT_STATUS") || identifier == QLatin1String("hasNote"))
        return;
    if (identifier == m_sortingProperty)
        m_sortingOrder = m_sortingOrder == 1 ? -1 : 1;
    else
        m_sortingProperty = identifier;
    const QList<WCKPersonPtr> selected = selectedObjects();
    sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    platform::UserDefaults::standardUserDefaults().setObject(identifier,
                                                            QStringLiteral("3.0_ContactTableViewHighlightedColumn"));
    if (m_tableView) {
        const int column = m_model->columnForIdentifier(identifier);
        m_tableView->horizontalHeader()->setSortIndicatorShown(true);
        m_tableView->horizontalHeader()->setSortIndicator(column, m_sortingOrder == 1 ? Qt::DescendingOrder
                                                                                     : Qt::AscendingOrder);
    }
    reloadViews();
    selectContacts(selected, false);
    // The first of the persons kept selected comes into view.
    if (m_tableView)
        if (const QList<int> rows = WTKSelectedRows(m_tableView->selectionModel(), m_tableView->rootIndex());
            !rows.isEmpty())
            m_tableView->scrollTo(m_model->index(rows.first(), 0));
    Q_EMIT displayedContactsChanged();
}

void WABAddressBookController::contactStoreChanged(const QVariantMap &userInfo, bool external)
{
    const QList<WCKPersonPtr> selected = selectedObjects();
    m_texts->apply(userInfo);
    m_groupController->contactStoreChanged();
    // The shown enterprise group's card may hold new roles (another
    // program's, the enterprise card's editing): its menu offers them.
    if (WABKEnterpriseGroupStore *groups = WABKEnterpriseGroupStore::shared())
        if (const QString uid = m_groupController->selectedGroupUID(); !uid.isEmpty())
            if (WCKOrganizationGroup *group = groups->entGroupWithGroupUid(uid))
                updateEnterpriseRoleMenuForGroup(group);
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    QList<WCKPersonPtr> people = store ? store->people() : QList<WCKPersonPtr>();
    // The same persons as the sorted list (a change this list has already
    // taken in, as an import's): the list stays, so the re-sort below goes
    // through the items kept with it instead of making one per person.
    if (!WABContactSorting::sameMembers(people, m_allSortedContacts))
        m_allSortedContacts = std::move(people);
    ++m_sortGeneration;
    m_sortPending = false;
    // A sort begun before the change may hold stale names.
    m_sortAhead.reset();
    // Contacts deleted from the store leave the last import too.
    QSet<QString> deleted;
    for (const QVariant &value : userInfo.value(kWCKDeletedRecords).toList())
        if (WCKRecordPtr record = WCKRecordFromVariant(value))
            deleted.insert(record->uniqueId());
    if (!deleted.isEmpty()) {
        QList<WCKPersonPtr> gone;
        for (const WCKPersonPtr &person : std::as_const(m_importArray))
            if (deleted.contains(person->uniqueId()))
                gone << person;
        // The "Last Import" count follows the cards it still lists.
        if (!gone.isEmpty())
            forgetImported(gone);
    }
    // Lists keep only persons the store still holds (new objects after a reload).
    sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    refillDisplayedForSelectedNode();
    reloadViews();
    updateContacts();
    if (external) {
        WABContactPluginController *sources = WABContactPluginController::sharedInstance();
        sources->startPulseAnimationForNode(m_pluginNode);
        const WFKNodePtr node = m_pluginNode;
        m_calls->after(1000, sources, [sources, node] { sources->stopPulseAnimationForNode(node); });
    }
    selectContacts(WABContactSorting::reselected(selected, m_displayedContacts), false);
    // The categories window shows what changed for the selection it
    // follows (the list's again by now), also while it is the window the
    // change was made in.
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(panel->currentResponder());
    Q_EMIT displayedContactsChanged();
}

void WABAddressBookController::suicideReload()
{
    WABContactLocalWindowController::sharedInstance()->closeAllWindows();
    m_draggedContacts.clear();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    m_allSortedContacts = store ? store->people() : QList<WCKPersonPtr>();
    m_displayedContacts.clear();
    ++m_sortGeneration;
    m_sortPending = false;
    m_sortAhead.reset();
    sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    // The outline is built anew; the node shown keeps its place until the
    // user chooses another, and the list shows its contacts.
    m_groupController->buildNodes();
    refillDisplayedForSelectedNode();
    updateContacts();
    reloadViews();
    Q_EMIT displayedContactsChanged();
}

void WABAddressBookController::updateContacts()
{
    for (const WFKNodePtr &node : m_groupController->ABArray())
        if (node != m_groupController->ABNode() && node != m_groupController->importNode())
            m_groupController->updateNumberOfMembersOfNode(node);
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const QString count = QString::number(store ? store->people().size() : 0);
    if (QVariantMap *data = m_pluginNode->mutableDataMap())
        data->insert(QStringLiteral("Number"), count);
    if (WFKNodePtr all = m_groupController->ABNode())
        if (QVariantMap *data = all->mutableDataMap())
            data->insert(QStringLiteral("Number"), count);
    m_groupController->outlineModel()->nodeChanged(m_groupController->ABNode());
    WABContactPluginController::sharedInstance()->reloadContactPluginNode(m_pluginNode);
}

void WABAddressBookController::nameOrderDidChange()
{
    m_sortAhead.reset();
    const QList<WCKPersonPtr> selected = selectedObjects();
    sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    reloadViews();
    selectContacts(selected);
}

QList<WABCategoryPanelRecordPtr> WABAddressBookController::categoryPanelRecordsForResponder(QObject *responder)
{
    // The table and the cover flow show the same selection.
    if (!responder || (responder != m_tableView && responder != m_coverFlow))
        return {};
    return WABContactCategoryRecord<WCKPerson>::recordsOf(selectedObjects(), 1);
}

void WABAddressBookController::categoryPanelDidChangeRecordsOfResponder(QObject *responder)
{
    if (!responder || (responder != m_tableView && responder != m_coverFlow))
        return;
    saveAddressBook();
    reloadContactTableViewAfterLabelActivated();
}

void WABAddressBookController::reloadContactTableViewKeepingSelection(bool)
{
    reloadViews();
}

void WABAddressBookController::reloadContactTableViewAfterLabelActivated()
{
    if (m_model)
        applyCategoryColoring();
    if (m_sortingProperty != QLatin1String("Category")) {
        if (m_tableView)
            m_tableView->viewport()->update();
        return;
    }
    const QList<WCKPersonPtr> selected = selectedObjects();
    sortContactsByProperty(QStringLiteral("Category"), m_sortingOrder);
    reloadViews();
    reselectAfterResort(selected, true);
}

void WABAddressBookController::reloadContactTableViewAfterRatingActivated()
{
    if (m_sortingProperty != kWCKRatingProperty) {
        if (m_tableView)
            m_tableView->viewport()->update();
        return;
    }
    const QList<WCKPersonPtr> selected = selectedObjects();
    sortContactsByProperty(kWCKRatingProperty, m_sortingOrder);
    reloadViews();
    reselectAfterResort(selected, false);
}

void WABAddressBookController::reselectAfterResort(const QList<WCKPersonPtr> &selected, bool coverFlowToo)
{
    if (!m_tableView || selected.isEmpty())
        return;
    QHash<const WCKPerson *, int> rowOf;
    rowOf.reserve(m_displayedContacts.size());
    for (qsizetype row = 0; row < m_displayedContacts.size(); ++row)
        rowOf.insert(m_displayedContacts.at(row).get(), int(row));
    QList<int> rows;
    for (const WCKPersonPtr &person : selected)
        if (const auto found = rowOf.constFind(person.get()); found != rowOf.cend())
            rows << *found;
    // None of them left: the selection stays as the reload left it.
    if (rows.isEmpty())
        return;
    m_tableView->selectRowIndexes(rows, false);
    // The first of the persons that were selected comes into view.
    m_tableView->scrollTo(m_model->index(rows.first(), 0));
    if (coverFlowToo && m_coverFlow && isCoverFlowShown())
        m_coverFlow->setSelectedIndex(rows.first());
}
