#include "WABTaskLocalFilterController.h"
#include "WABTasksString.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskArtwork.h"
#include "WABTaskPendingInvitations.h"
#include "WABPendingInvitationsSwitch.h"
#include "WABTaskLocalModel.h"
#include "WABSmartFilterRows.h"
#include "WABSourceActionsMenu.h"
#include "WABSourceListProjects.h"
#include "WABSourceRowsApply.h"
#include "WABSubscriptionArtwork.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WABFilterRowArtwork.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"

#include "WABApplication.h"
#include "WABArrayController.h"
#include "WABInvitationImages.h"
#include "WABTileView.h"
#include "WABBasicProtocol.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKTodoSmartGroup.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WFKPredicateAdditions.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/RelationshipPrefetch.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QButtonGroup>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QCoreApplication>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

using platform::defaults;

QString stringValue(const QObject *object, const char *key)
{
    const auto *record = qobject_cast<const platform::ManagedObject *>(object);
    return record ? record->valueForKey(QString::fromLatin1(key)).toString() : QString();
}

} // namespace

WABTaskLocalFilterController::WABTaskLocalFilterController(QObject *parent)
    : WABTaskFilterController(parent)
{
}

WABTaskLocalFilterController::~WABTaskLocalFilterController() = default;

WABTaskLocalModel *WABTaskLocalFilterController::taskModel() const
{
    return m_taskModel;
}

void WABTaskLocalFilterController::setTaskModel(WABTaskLocalModel *model)
{
    m_taskModel = model;
    setModel(model);
}

void WABTaskLocalFilterController::installRowDelegate()
{
    if (m_delegateInstalled)
        return;
    m_delegateInstalled = true;
    auto *delegate = new WABTaskSourceListRowDelegate(
        [](WABTaskSourceRows::RowImage image, const QString &reference) -> QImage {
            using WABTaskSourceRows::RowImage;
            switch (image) {
            case RowImage::All:
                return WABTaskArtwork::image(WABTaskArtwork::LocalAll);
            case RowImage::SmartFilter:
                return WABFilterRowArtwork::image(QStringLiteral("SmartFilterTask16"));
            case RowImage::NoCategory:
                return WABTaskArtwork::image(WABTaskArtwork::NoCategory);
            case RowImage::Project:
                return WABTaskArtwork::image(WABTaskArtwork::LocalProjectAll);
            case RowImage::CategoryDot: {
                WABCategoryController *categories = WABCategoryController::sharedInstance();
                WABCategory *category = categories ? categories->categoryForUniqueId(reference) : nullptr;
                return WABTaskArtwork::labelDot(category ? category->color() : QColor(Qt::gray));
            }
            case RowImage::Subscription: {
                // The globe ("urlProblem" when the subscription is in
                // trouble) under a dot of its colour; without the plug-in
                // the plain globe.
                const auto look = WABSourceListProjects::subscriptionLook(reference);
                return WABSubscriptionArtwork::rowImage(
                    look && look->problem ? WABSubscriptionArtwork::UrlProblem : WABSubscriptionArtwork::Url,
                    look ? look->color : QColor(), 0.7);
            }
            default:
                return {};
            }
        },
        filterTableView());
    delegate->setToolTips([this](const WBRKTodoGroup *row) { return toolTipForRow(row); });
    // Counts follow the "ShowItems" setting in this list.
    delegate->setCountRule(WABTaskSourceRows::CountRule::OneOrMoreWhileShowItems);
    delegate->setRowButtonAction([this](QObject *sender) { clickActionActivated(sender); });
    filterTableView()->setItemDelegate(delegate);
    connect(filterArrayController(), &platform::ArrayController::selectionChanged, this,
            &WABTaskLocalFilterController::sourcePredicateChanged);
    // Another row selected: its search text goes to the main window's search
    // field.
    showSearchOfEachNewSelection();
    filterActionsMenu();
}

void WABTaskLocalFilterController::applicationIsStarting()
{
    if (!m_delegateInstalled)
        // A double click on a smart filter edits it; on another row that
        // names a record it opens the contact of that id (nothing opens for
        // an id no contact has); the delete key deletes a smart filter.
        WABSmartFilterRows::connectGestures(
            filterTableView(),
            [this] {
                // The row double-clicked counts, not the one selected: a
                // heading cannot be selected, so a double click on one
                // leaves the selected smart filter alone.
                const WBRKTodoGroup *clicked = doubleClickedRow();
                if (clicked && clicked == selectedSource()
                    && validateSmartFilterCommand(QStringLiteral("editTaskSmartFilterActivated:"))) {
                    editTaskSmartFilterActivated();
                    return;
                }
                openRowContact(clicked);
            },
            [this] { deleteTaskSmartFilterActivated(); });
    installRowDelegate();
    installPendingInvitations();
    WABTaskFilterController::applicationIsStarting();
}

void WABTaskLocalFilterController::installPendingInvitations()
{
    if (m_switch || !m_taskModel || !m_taskModel->todoManager())
        return;
    WABTileView *tiles = tileView();
    WTKPopUpButton *actions = actionsButton();
    if (!tiles || !actions)
        return;
    WBRKTodoManager *store = m_taskModel->todoManager();
    m_pending = new WABTaskPendingInvitations(store);
    m_switch = new WABPendingInvitationsSwitch(
        tiles, actions, m_pending, store->managedObjectContext(),
        {WABTasksString("Display Task Filters"), WABTasksString("Display Task Invitations you have not replied to")},
        this);
    connect(m_switch, &WABPendingInvitationsSwitch::countChanged, this,
            &WABTaskLocalFilterController::pendingInvitationsChanged);
    pendingInvitationsChanged(m_pending->invitationCount());
}

WABTaskPendingInvitations *WABTaskLocalFilterController::pendingInvitations() const
{
    return m_pending;
}

WABTileView *WABTaskLocalFilterController::tileView()
{
    // The pane (built on first use) holds the source list in a tile view.
    return filterView() ? filterView()->findChild<WABTileView *>() : nullptr;
}

QToolButton *WABTaskLocalFilterController::filtersOrNotificationsSegment(int segment) const
{
    return m_switch ? m_switch->segment(segment) : nullptr;
}

QStringList WABTaskLocalFilterController::segmentImageNames() const
{
    return m_switch ? m_switch->segmentImageNames() : QStringList();
}

void WABTaskLocalFilterController::filtersOrNotificationsSegmentActivated(int segment)
{
    if (m_switch)
        m_switch->show(segment);
}

int WABTaskLocalFilterController::shownSegment() const
{
    return m_switch ? m_switch->shownSegment() : 0;
}

void WABTaskLocalFilterController::pendingInvitationsChanged(int count)
{
    WABApplication::setTaskPendingNotifications(quint64(qMax(count, 0)));
    WABApplication::buildAndApplyIconBadge();
}

void WABTaskLocalFilterController::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refreshNow();
    });
}

void WABTaskLocalFilterController::setupAllTasksAndFilters()
{
    refresh();
    setupAllAndFilters();
}

void WABTaskLocalFilterController::setupTasksAndFilters()
{
    refresh();
    setupPeriodAndFilters();
}

WABTaskSourceRows::Input WABTaskLocalFilterController::makeInput()
{
    WABTaskSourceRows::Input input;
    input.allMode = isAllMode();
    input.showCategories = defaults().boolForKey(showCategoriesKey);
    input.showAttendees = defaults().boolForKey(showAttendeesKey);
    input.showProjects = defaults().boolForKey(showProjectsKey);
    input.showSubscribe = defaults().boolForKey(showSubscribeKey);
    const QList<WBRKTodo *> fetched = m_fetched ? m_fetched() : QList<WBRKTodo *>();
    WBRKManagedObjectContext *store = context();
    // A period lists each task's shown categories ("0" for none): they are
    // read in one go rather than with a query per task.
    if (store && !input.allMode && input.showCategories)
        platform::prefetchToManyRelationship(store, QList<platform::ManagedObject *>(fetched.begin(), fetched.end()),
                                             kWBRKCategoryProperty);
    // Otherwise the sections need the categories and attendees of the local
    // tasks together, not each task's: they are read for all of them at
    // once, without loading each task's relationships. The categories of an
    // occurrence (its source's) are listed with it; its attendees are its
    // source's.
    QList<platform::ManagedObject *> categoryOwners;
    QList<platform::ManagedObject *> attendeeOwners;
    input.tasks.reserve(fetched.size());
    for (WBRKTodo *task : fetched) {
        WABTaskSourceRows::Task item;
        if (const auto *info = task->objectForKey(QStringLiteral("subscribeInfo")))
            item.subscribeUrl = stringValue(info, "url");
        const bool local = item.subscribeUrl.isEmpty();
        // A task's id names it in a subscription's row or a project's; the
        // other rows do without (thousands of ids copied for nothing).
        if (!local || input.showProjects)
            item.uniqueId = task->uniqueId();
        if (input.showCategories) {
            if (!input.allMode) {
                item.categoryIds = task->showCategories();
            } else if (task->isRecurrence()) {
                const QSet<QString> ids = task->categoryIds();
                item.categoryIds = QStringList(ids.begin(), ids.end());
            } else if (local) {
                categoryOwners << task;
            }
            item.hasPrimaryCategory = task->hasPrimaryCategory();
        }
        if (input.showAttendees && local)
            if (WBRKTodo *attended = task->isRecurrence() ? task->todo() : task)
                attendeeOwners << attended;
        input.tasks << std::move(item);
    }
    if (store) {
        // Of the categories and attendees reached only their ids are read
        // now: a thousand attendees read whole were a fifth of the sections'
        // cost, and one opened reads the rest (with the others) then.
        const QStringList ids{QStringLiteral("uniqueId")};
        for (platform::ManagedObject *category :
             platform::toManyDestinations(store, categoryOwners, kWBRKCategoryProperty, ids))
            input.localCategoryIds << category->primitiveValueForKey(QStringLiteral("uniqueId")).toString();
        for (platform::ManagedObject *attendee :
             platform::toManyDestinations(store, attendeeOwners, kWBRKAttendeesProperty, ids)) {
            if (!qobject_cast<WBRKAttendee *>(attendee))
                continue;
            const QString id = stringValue(attendee, "uniqueId");
            if (!id.isEmpty())
                input.localAttendeeIds << id;
        }
    }

    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (categories) {
        input.noCategoryName = categories->noneCategory() ? categories->noneCategory()->name() : QString();
        for (WABCategory *category : categories->categoriesContainingType(WABCategory::taskCategoryType))
            input.taskCategoryIds << category->uniqueId();
        input.category = [categories](const QString &id) -> std::optional<WABTaskSourceRows::Category> {
            if (!categories->categoryExistsForUniqueId(id))
                return std::nullopt;
            WABCategory *category = categories->categoryForUniqueId(id);
            return WABTaskSourceRows::Category{category->name(),
                                               category->containsType(WABCategory::taskCategoryType)};
        };
    }
    input.unknownPersonName = WABTasksString("Unknown person");
    input.contact = [](const QString &id) -> std::optional<WABTaskSourceRows::Contact> {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const auto record = book ? book->recordForUniqueId(id) : nullptr;
        const auto person = std::dynamic_pointer_cast<WCKPerson>(record);
        if (!person)
            return std::nullopt;
        return WABTaskSourceRows::Contact{person->isCompany() ? person->displayOrgNameWithFullName()
                                                              : person->displayFullNameWithOrgName(),
                                          person->isCompany()};
    };
    if (input.showProjects) {
        QStringList localIds;
        for (const WABTaskSourceRows::Task &task : std::as_const(input.tasks))
            if (task.subscribeUrl.isEmpty())
                localIds << task.uniqueId;
        watchProjectStore();
        input.projectResources = m_projectResources ? m_projectResources(localIds) : projectResourcesOf(localIds);
    }
    // Without the subscription plug-in a subscription row has no text.
    input.subscriptionName = WABSourceListProjects::subscriptionName;
    return input;
}

void WABTaskLocalFilterController::refresh()
{
    WBRKManagedObjectContext *store = context();
    if (!store)
        return;
    const WABTaskSourceRows::Result result = WABTaskSourceRows::build(makeInput());
    if (baseRows().all)
        if (auto *all = qobject_cast<WBRKTodoGroup *>(baseRows().all))
            all->setNbElements(result.allCount);
    applyRows(result);
    store->processPendingChanges();
    WBRKTodoGroup *selected = selectedSource();
    filterArrayController()->fetch();
    if (selected && filterArrayController()->arrangedObjects().contains(QVariant::fromValue<QObject *>(selected)))
        selectSource(selected);
    if (filterArrayController()->selectionIndex() <= 0)
        filterArrayController()->setSelectionIndex(1);
    Q_EMIT sourcePredicateChanged();
}

void WABTaskLocalFilterController::applyRows(const WABTaskSourceRows::Result &result)
{
    WABApplySourceRows(context(), inMemoryStore(), QStringLiteral("TodoSmartGroup"), result.rows, m_sections,
                       static_cast<QObject *>(this));
}

QList<WBRKTodoGroup *> WABTaskLocalFilterController::sourceRows() const
{
    QList<WBRKTodoGroup *> rows;
    for (const QVariant &value : filterArrayController()->arrangedObjects())
        if (auto *row = qobject_cast<WBRKTodoGroup *>(value.value<QObject *>()))
            rows << row;
    return rows;
}

WBRKTodoGroup *WABTaskLocalFilterController::selectedSource() const
{
    const QVariantList selected = filterArrayController()->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<WBRKTodoGroup *>(selected.last().value<QObject *>());
}

bool WABTaskLocalFilterController::selectSource(WBRKTodoGroup *row)
{
    return filterArrayController()->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
}

void WABTaskLocalFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_taskModel)
        return;
    switchPeriodMode(mode, {m_taskModel->lastCalendarDate(), m_taskModel->lastWeekCalendarDate(),
                            m_taskModel->lastMonthCalendarDate()},
                     periodIndexKey);
}

void WABTaskLocalFilterController::dayHasChanged()
{
    // Smart filters build their predicate for the current day: dropping the
    // built one has the next read rebuild it.
    for (WBRKTodoGroup *row : sourceRows())
        if (auto *smart = qobject_cast<WBRKTodoSmartGroup *>(row); smart && smart->order() == 4)
            smart->setFilterPredicateFormat(smart->filterPredicateFormat());
    Q_EMIT sourcePredicateChanged();
}

WABSmartFilterRows::Place WABTaskLocalFilterController::smartFilterPlace() const
{
    WBRKTodoManager *manager = m_taskModel ? m_taskModel->todoManager() : nullptr;
    if (!manager)
        return {};
    return {context(), manager->primaryStore(), QStringLiteral("TodoSmartGroup"),
            [manager] { manager->saveToArchive(); }, "WABTaskLocalFilterController"};
}

void WABTaskLocalFilterController::storeSmartFilter(const QByteArray &data, bool all, const QString &predicateText,
                                                    const QString &title)
{
    const WABSmartFilterRows::Place place = smartFilterPlace();
    if (!place.context || data.isEmpty())
        return;
    auto *edited = m_isEditingSmartFilter ? qobject_cast<WBRKTodoSmartGroup *>(selectedSource()) : nullptr;
    WBRKTodoSmartGroup *row = WABSmartFilterRows::store(place, edited, data, all, predicateText, title);
    m_isEditingSmartFilter = false;
    filterArrayController()->fetch();
    selectSource(row);
}

void WABTaskLocalFilterController::smartPanelClosedWithDataAndConjonctionAndPredicateStream(
    const QVariant &data, bool all, const QString &predicate)
{
    storeSmartFilter(data.toByteArray(), all, predicate, m_smartList ? m_smartList->smartTitle() : QString());
}

void WABTaskLocalFilterController::openRuleEditor()
{
    m_smartList->showModalOnWindow(WABSmartFilterRows::editorParent(m_sheetParent));
}

void WABTaskLocalFilterController::newTaskSmartFilterActivated(QObject *)
{
    m_smartList = std::make_unique<WABTaskSmartListDatasource>(this);
    m_isEditingSmartFilter = false;
    openRuleEditor();
}

void WABTaskLocalFilterController::editTaskSmartFilterActivated(QObject *)
{
    auto *row = qobject_cast<WBRKTodoSmartGroup *>(selectedSource());
    if (!WABSmartFilterRows::isSmartFilter(row) || !row->isEditable()) {
        QApplication::beep();
        return;
    }
    m_isEditingSmartFilter = true;
    m_smartList = std::make_unique<WABTaskSmartListDatasource>(this);
    m_smartList->setEditionData(row->predicateData(), row->conjonction().toBool());
    m_smartList->setSmartTitle(row->name());
    openRuleEditor();
}

namespace {

// The source list's actions menu of tasks.
WABSourceActionsMenu::Commands taskSourceActions(const WABTaskLocalFilterController *controller)
{
    return {[](const char *text) { return WABTasksString(text); },
            {QStringLiteral("newTaskSmartFilterActivated:"), QStringLiteral("editTaskSmartFilterActivated:"),
             QStringLiteral("deleteTaskSmartFilterActivated:")},
            {WABTaskLocalFilterController::showCategoriesKey, WABTaskLocalFilterController::showAttendeesKey,
             WABTaskLocalFilterController::showSubscribeKey, WABTaskLocalFilterController::showProjectsKey},
            [controller](const QString &selector) { return controller->validateSmartFilterCommand(selector); }};
}

} // namespace

bool WABTaskLocalFilterController::validateSmartFilterCommand(const QString &command) const
{
    return WABSourceActionsMenu::mayRun(command, selectedSource(), taskSourceActions(this));
}

QMenu *WABTaskLocalFilterController::filterActionsMenu()
{
    return WABSourceActionsMenu::menuOnce(m_actionsMenu, actionsButton(), filterTableView(), this,
                                          taskSourceActions(this));
}

QMenu *WABTaskLocalFilterController::menuForRow(const WBRKTodoGroup *row)
{
    return row && row->isSelectable() ? filterActionsMenu() : nullptr;
}

QMenu *WABTaskLocalFilterController::menuForSourceRow(int row)
{
    return menuForRow(sourceRows().value(row));
}

WABProjectLocalManager *WABTaskLocalFilterController::projectManager()
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    return model ? model->projectManager() : nullptr;
}

WABProject *WABTaskLocalFilterController::projectOfRow(const WBRKTodoGroup *row)
{
    // A project row holds its project's unique id.
    if (!row || row->order() != 7 || row->refUID().isEmpty())
        return nullptr;
    WABProjectLocalManager *manager = projectManager();
    return manager ? manager->findProjectWithUniqueId(row->refUID()) : nullptr;
}

QString WABTaskLocalFilterController::toolTipForRow(const WBRKTodoGroup *row) const
{
    if (!row)
        return {};
    if (!row->isSelectable() && row->order() == 8)
        return WABTasksString("Projects and steps filters of the displayed tasks");
    // A project row holds its project's unique id.
    return row->order() == 7 ? WABSourceListProjects::projectToolTip(row->refUID()) : QString();
}

QList<WABTaskSourceRows::ProjectResource> WABTaskLocalFilterController::projectResourcesOf(const QStringList &taskIds)
{
    return WABSourceListProjects::resourcesOf(QStringLiteral("Task"), taskIds);
}

void WABTaskLocalFilterController::watchProjectStore()
{
    WABSourceListProjects::watch(this, m_watchedProjectContext, QStringLiteral("Task"), [this] { scheduleRefresh(); });
}

void WABTaskLocalFilterController::refreshNow()
{
    if (isAllMode())
        setupAllTasksAndFilters();
    else
        setupTasksAndFilters();
}

WABCalendarFilterController::FilterSectionKeys WABTaskLocalFilterController::filterSectionKeys() const
{
    return {showProjectsKey, showCategoriesKey, showAttendeesKey, showSubscribeKey};
}

void WABTaskLocalFilterController::filterSectionToggled()
{
    refreshNow();
}

void WABTaskLocalFilterController::refreshSubscribeItemActivated(QObject *)
{
    const WBRKTodoGroup *row = selectedSource();
    if (row && row->order() == -2)
        WABSourceListProjects::refreshSubscription(row->refUID());
}

void WABTaskLocalFilterController::deleteTaskSmartFilterActivated(QObject *)
{
    WBRKTodoGroup *row = selectedSource();
    const WABSmartFilterRows::Deletion deletion = WABSmartFilterRows::isSmartFilter(row)
                                                      ? WABSmartFilterRows::deleteRow(smartFilterPlace(), row)
                                                      : WABSmartFilterRows::Deletion::None;
    if (deletion == WABSmartFilterRows::Deletion::None) {
        QApplication::beep();
        return;
    }
    filterArrayController()->fetch();
    if (deletion == WABSmartFilterRows::Deletion::Deleted)
        filterArrayController()->setSelectionIndex(1);
}
