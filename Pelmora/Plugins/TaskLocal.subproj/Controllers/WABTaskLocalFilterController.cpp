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
    : Core(parent)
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

WBRKTodoManager *WABTaskLocalFilterController::store() const
{
    return m_taskModel ? m_taskModel->todoManager() : nullptr;
}

void WABTaskLocalFilterController::installPendingInvitations()
{
    installPendingInvitationsOf(
        store(),
        {WABTasksString("Display Task Filters"), WABTasksString("Display Task Invitations you have not replied to")},
        [this](int count) { pendingInvitationsChanged(count); });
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

    WABLocalFilterCore::addCategoriesAndContacts(input, WABCategory::taskCategoryType,
                                                 WABTasksString("Unknown person"));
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
    fetchRowsKeepingSelection(selectedSource());
}

void WABTaskLocalFilterController::applyRows(const WABTaskSourceRows::Result &result)
{
    WABApplySourceRows(context(), inMemoryStore(), QStringLiteral("TodoSmartGroup"), result.rows, m_sections,
                       static_cast<QObject *>(this));
}

void WABTaskLocalFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_taskModel)
        return;
    switchPeriodModeOf(m_taskModel.data(), mode, periodIndexKey);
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
