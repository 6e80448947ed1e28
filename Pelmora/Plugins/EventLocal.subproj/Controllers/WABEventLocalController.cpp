#include "WABEventLocalController.h"
#include "WABEventLocalController_p.h"

#include "WABEventColumns.h"

#include "WABEventLocalDetailsViewController.h"
#include "WABEventLocalDocumentDelegate.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalWindowController.h"
#include "WABEventListFilters.h"
#include "WABEventsByUniqueId.h"
#include "WABEventsString.h"
#include "WABEventTaskPanelSplit.h"
#include "WABRecordTabsPane.h"
#include "WABEventShellLink.h"

#include "WABBrowserGroupView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventQuickController.h"
#include "WABListSearch.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKEventManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QLineEdit>
#include <QMutex>
#include <QTableView>

namespace {

using platform::defaults;

void registerListDefaults()
{
    // A first start lists seven of the columns.
    defaults().registerDefaults({{WABEventLocalController::columnsKey, WABEventColumns::registeredColumns()},
                                 {WABEventLocalController::searchSyntaxKey, 1},
                                 {WABEventLocalFilterController::showCategoriesKey, true},
                                 {WABEventLocalFilterController::showAttendeesKey, true}});
}

QList<WBRKEvent *> eventsOf(const QVariantList &values)
{
    QList<WBRKEvent *> events;
    for (const QVariant &value : values)
        if (auto *event = qobject_cast<WBRKEvent *>(value.value<QObject *>()))
            events << event;
    return events;
}

} // namespace

WABEventLocalControllerPrivate::WABEventLocalControllerPrivate(WABEventLocalController &pane, WABEventLocalModel *model,
                                                               WABLocalSourceList::Kind sourceListKind)
    : model(model)
    , sourceList(pane, std::move(sourceListKind))
    , details(pane)
    , calendars(pane)
    , newEvents(pane, calendars)
    , listDrops(newEvents, *details.document())
    , editing(pane)
    , menus(pane)
    , list(pane)
    , taskPanel([&pane] { return pane.localFilterController()->filteredDatesBounds(); })
{
}

WABEventLocalController *WABEventLocalController::sharedInstance()
{
    static QMutex lock;
    static WABEventLocalController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABEventLocalController(WABEventLocalModel::sharedInstance());
    return instance;
}

WABEventLocalController::WABEventLocalController(WABEventLocalModel *model, QObject *parent)
    : WABEventBasicController(parent)
    , d(std::make_unique<WABEventLocalControllerPrivate>(*this, model, sourceListKind()))
{
    registerListDefaults();
    setEventManager(model ? model->eventManager() : nullptr);
    d->deletion = std::make_unique<WABEventDeletion>(eventManager());
    // An event edited in its own window or quick edited in the details pane
    // is not deleted under it; a deleted event's window closes before it goes.
    d->deletion->setIsBeingEdited([this](WBRKEvent *event) {
        if (WABEventLocalWindowController::sharedInstance()->isEdited(event))
            return true;
        const QString quickEdited = quickEditedId();
        return !quickEdited.isEmpty() && quickEdited == event->uniqueId();
    });
    // The occurrence question's ticked answer is the browser's "do not ask"
    // pair, as it is for the task pane.
    d->deletion->setOccurrenceAnswerStore(
        [this] { return doNotAskWhenDeletingOccurence() ? doNotAskWhenDeletingOccurenceAlertValue() : -1; },
        [this](int answer) {
            setDoNotAskWhenDeletingOccurenceAlertValue(answer);
            setDoNotAskWhenDeletingOccurence(true);
        });
    d->deletion->setCloseWindow(
        [](WBRKEvent *event) { WABEventLocalWindowController::sharedInstance()->forceClosingWindowFor(event); });
    auto filter = std::make_unique<WABEventLocalFilterController>();
    filter->setEventModel(model);
    filter->setFetchedEventsProvider([this] { return WABKeyedEventsByUniqueId(recordsMatchingFetchPredicate()); });
    setFilterController(std::move(filter));
    if (model)
        model->setShownPeriodProvider([this]() -> std::optional<std::pair<QDateTime, QDateTime>> {
            const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds();
            if (!bounds)
                return std::nullopt;
            return std::pair{bounds->first, bounds->second};
        });
    setupInterface();
    d->list.setUp();
    WABEventTaskPanelSplit *split = d->details.setUp([this] { return taskForEventController(); });
    d->taskPanel.setSplit(split);
    setDetailsViewController(d->details.details(), split);
    d->details.saveInPlaceEdits();
    connect(localFilterController(), &WABEventLocalFilterController::sourcePredicateChanged, this,
            [this] { d->sourceList.applySelectedSource(); });
    if (arrayController()) {
        connect(arrayController(), &platform::ArrayController::arrangedObjectsChanged, this,
                [this] { d->sourceList.updateCountLine(); });
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                [this] { d->sourceList.updateCountLine(); });
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                [this] { d->details.showSelection(); });
    }
    d->tabs = std::make_unique<WABEventTabsLink>(*this);
    d->menus.makeActionsMenu();
    setEventButtonToolTips();
    if (groupView())
        groupView()->setTitle(WABEventsString("Events"));
}

WABEventLocalController::~WABEventLocalController()
{
    if (d->model)
        d->model->setShownPeriodProvider({});
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (WABEventQuickController *quick = quickController()) {
        setQuickController(nullptr);
        delete quick;
    }
    // The pane's view sits in the main view: it goes first, with its
    // controller; so do the lower tabs' controllers with their views.
    d->details.release();
    d->tabs->release();
    destroyInterface();
}

WABLocalSourceList::Kind WABEventLocalController::sourceListKind()
{
    WABLocalSourceList::Kind kind;
    kind.selectedSource = [this]() -> WBRKTodoGroup * { return localFilterController()->selectedSource(); };
    kind.sourceRows = [this] {
        QList<WBRKTodoGroup *> rows;
        for (WBRKEventGroup *row : localFilterController()->sourceRows())
            rows << row;
        return rows;
    };
    kind.model = [this]() -> WABCalendarNavigationModel * { return d->model; };
    kind.statusPredicate = &WABEventListFilters::statusPredicate;
    kind.countLine = &WABEventListFilters::countLine;
    kind.statusFilterKey = statusFilterKey;
    kind.searchSyntaxKey = searchSyntaxKey;
    kind.searchCaseKey = searchCaseKey;
    return kind;
}

WABEventLocalModel *WABEventLocalController::eventModel() const { return d->model; }
WABEventDeletion &WABEventLocalController::deletion() { return *d->deletion; }
WABEventDetailsViewController *WABEventLocalController::detailsController() const { return d->details.details(); }
QString WABEventLocalController::quickEditedId() const { return d->details.quickEditedId(); }
QObject *WABEventLocalController::documentDelegate() const { return d->details.document(); }
WABRecordTabsPane *WABEventLocalController::tabsPane() const { return d->tabs ? d->tabs->tabs() : nullptr; }
WABEventLinksController *WABEventLocalController::linksController() const { return d->tabs ? d->tabs->links() : nullptr; }
WABEventAttachmentController *WABEventLocalController::attachmentController() const
{
    return d->tabs ? d->tabs->attachments() : nullptr;
}
WABEventInvitationController *WABEventLocalController::invitationController() const
{
    return d->tabs ? d->tabs->invitations() : nullptr;
}
void WABEventLocalController::startTabViews() { d->tabs->start(); }
void WABEventLocalController::restoreLowerTabs() { d->tabs->restoreHeight(lowerTabsHeightKey); }

void WABEventLocalController::lockSplitViews()
{
    if (WABRecordTabsPane *tabs = tabsPane())
        tabs->lockSplitViews();
}

void WABEventLocalController::unlockSplitViews()
{
    if (WABRecordTabsPane *tabs = tabsPane())
        tabs->unlockSplitViews(WABRecordTabs::listMinimumAfterResize);
}

WABEventLocalFilterController *WABEventLocalController::localFilterController() const
{
    return static_cast<WABEventLocalFilterController *>(WABCalendarBrowser::filterController());
}

QObject *WABEventLocalController::filterController() const { return localFilterController(); }
QObject *WABEventLocalController::calendarStore() const { return eventManager(); }
QWidget *WABEventLocalController::filterView() const { return WABCalendarBrowser::filterView(); }
QWidget *WABEventLocalController::mainView() const { return WABCalendarBrowser::mainView(); }
QString WABEventLocalController::searchTextFieldPlaceHolderString() const { return WABEventsString("Search Events"); }

WCLKEventCalendarMonthlyDataSource *WABEventLocalController::monthlyDataSource()
{
    return d->calendars.monthlyDataSource();
}

CWCLKEventCalendarDailyDataSource *WABEventLocalController::dailyDataSource(WABEventCalendarDailyView *)
{
    return d->calendars.dailyDataSource();
}

QList<WBRKEvent *> WABEventLocalController::arrangedEvents() const
{
    return eventsOf(arrangedObjects().value_or(QVariantList()));
}

QList<WBRKEvent *> WABEventLocalController::selectedEvents() const
{
    return eventsOf(selectedObjects().value_or(QVariantList()));
}

void WABEventLocalController::applicationIsStarting()
{
    WABEventBasicController::applicationIsStarting();
    WABEventLocalFilterController *filter = localFilterController();
    filter->setupFilterNodes();
    d->list.applyStoredStatusAndSort();
    if (eventManager()) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("WABLabelChangedNotification"), nullptr,
            [this](const platform::Notification &) { localFilterController()->scheduleRefresh(); });
        watchStore(eventManager()->managedObjectContext());
    }
    filter->applicationIsStarting();
    // The count is read from the whole store; the source's row shows only
    // with the module, so while the list waits for it the count waits too.
    if (fetchesHeld())
        d->countWaiting = true;
    else if (d->model)
        d->model->updateEventPluginNode();
}

void WABEventLocalController::fetchesReleased()
{
    if (std::exchange(d->countWaiting, false) && d->model)
        d->model->recountEventPluginNode();
}

void WABEventLocalController::applicationIsTerminating()
{
    d->list.saveColumns();
    d->list.storeSortDescriptors();
    d->taskPanel.storeAtQuit();
    // The invitations tab's sort is kept for the next launch, with the tabs' height.
    d->tabs->storeAtQuit(lowerTabsHeightKey);
    if (eventManager())
        eventManager()->saveToArchive();
}

void WABEventLocalController::arrayControllerContentDidChange(WABArrayController *controller,
                                                              const QVariantList &content)
{
    WABEventBasicController::arrayControllerContentDidChange(controller, content);
    // A new period fetched: the block's title names it.
    viewModeDidChange();
    localFilterController()->scheduleRefresh();
    scheduleTaskPanelFetch();
}

// --- The tasks panel -------------------------------------------------------------------------

QObject *WABEventLocalController::taskForEventController() { return d->taskPanel.panel(); }
void WABEventLocalController::setTaskForEventProvider(std::function<QObject *()> provider)
{
    d->taskPanel.setProvider(std::move(provider));
}
WABEventTaskPanelSplit *WABEventLocalController::taskPanelSplit() const { return d->taskPanel.split(); }
void WABEventLocalController::scheduleTaskPanelFetch() { d->taskPanel.scheduleFetch(); }
void WABEventLocalController::prepareTaskPanelFetch() { d->taskPanel.prepareFetch(); }
void WABEventLocalController::restoreTaskPanel() { d->taskPanel.restore(); }

// --- Search, status segment and saves ---------------------------------------------------------

QString WABEventLocalController::countLine() const { return d->sourceList.countLine(); }
QString WABEventLocalController::lastResearch() const { return d->sourceList.lastSearch(); }
void WABEventLocalController::searchActivated(QObject *sender) { search(WABListSearch::textOfSender(sender)); }
void WABEventLocalController::search(const QString &text) { d->sourceList.search(text); }
void WABEventLocalController::applyStatusFilter(int segment) { d->sourceList.applyStatusFilter(segment); }

void WABEventLocalController::statusSegmentControlActivated(QObject *)
{
    applyStatusFilter(d->sourceList.shownStatusSegment());
}

void WABEventLocalController::storeDidSave(const platform::ContextNotification &saved, SaveEffect)
{
    localFilterController()->scheduleRefresh();
    restoreSearchText();
    // The saved events may be the selected ones (an invitation answered, a
    // link or attachment added): the tabs under the list load the selection
    // again, as after a selection change.
    if (WABRecordTabsPane *tabs = tabsPane())
        tabs->selectionDidChange();
    // An event deleted elsewhere (another pane, an invitation, the trash)
    // leaves no window open on it.
    WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
    for (platform::ManagedObject *object : saved.deletedObjects)
        if (auto *event = qobject_cast<WBRKEvent *>(object); event && windows->windowControllerFor(event))
            windows->forceClosingWindowForEvent(event);
}

void WABEventLocalController::restoreSearchText()
{
    WABEventShellLink::showSearch(this, lastResearch());
}

// --- Editing commands ------------------------------------------------------------------------

void WABEventLocalController::removeSelectedEvents() { d->editing.removeSelected(); }
void WABEventLocalController::removeEventButtonActivated(QObject *) { removeSelectedEvents(); }
void WABEventLocalController::delete_(QObject *) { removeSelectedEvents(); }
void WABEventLocalController::copy(QObject *) { d->editing.copySelected(); }
void WABEventLocalController::paste(QObject *) { d->editing.paste(); }
void WABEventLocalController::duplicate(QObject *) { d->editing.duplicateSelected(); }
void WABEventLocalController::mailEvent(QObject *) { d->editing.mailSelected(); }
void WABEventLocalController::edit(QObject *) { editEvents(selectedEvents()); }
void WABEventLocalController::openInSeparateWindow(QObject *) { d->editing.openSelected(); }
void WABEventLocalController::showParentEventActivated(int row) { d->editing.showParent(row); }
void WABEventLocalController::tableViewDoubleActivated() { performDoubleAction(defaults().integerForKey(doubleActionKey)); }

void WABEventLocalController::editEvents(const QList<WBRKEvent *> &events, bool organizerPerson)
{
    d->editing.editEvents(events, organizerPerson);
}

std::optional<QDate> WABEventLocalController::pasteDestination() const { return d->calendars.selectedDay(); }

QList<WBRKEvent *> WABEventLocalController::insertEvents(const QStringList &texts,
                                                         const std::optional<QVariantList> &categoryIds,
                                                         const std::optional<QDate> &destination)
{
    return d->editing.insertEvents(texts, categoryIds, destination);
}

WABEventStatusChange::Result WABEventLocalController::applyStatus(int status, WBRKEvent *event,
                                                                  const WABEventStatusChange::Before &before)
{
    return d->editing.applyStatus(status, event, before);
}

void WABEventLocalController::selectEvent(WBRKEvent *event)
{
    if (!event || !arrayController())
        return;
    arrayController()->rearrangeObjects();
    if (arrangedEvents().contains(event))
        setSelectedObjects({QVariant::fromValue<QObject *>(event)});
}

WBRKDayWindows WABEventLocalController::shownOccurrenceWindows() const
{
    // The coming week and the period the source list shows.
    const QDateTime now = QDateTime::currentDateTime();
    QList<std::pair<QDateTime, QDateTime>> windows{{now, now.addDays(7)}};
    if (const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds())
        windows << std::pair{bounds->first, bounds->second};
    return WBRKDayWindows::between(windows);
}

// --- The calendar views ----------------------------------------------------------------------

void WABEventLocalController::moveItem(QObject *item, int tag) { d->calendars.moveItem(item, tag); }
void WABEventLocalController::duplicateItem(QObject *item, int tag) { d->calendars.duplicateItem(item, tag); }
std::optional<QDate> WABEventLocalController::columnDay(int column) const { return d->calendars.columnDay(column); }

void WABEventLocalController::didEndEditing(QWidget *, WBRKEvent *event, const QString &newTitle)
{
    d->calendars.retitle(event, newTitle);
}

void WABEventLocalController::didEndEditing(QObject *item, const QString &newTitle)
{
    d->calendars.retitle(qobject_cast<WBRKEvent *>(item), newTitle);
}

void WABEventLocalController::moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes)
{
    d->calendars.moveEvent(allDaysView, event, startColumn, startMinutes);
}

void WABEventLocalController::editEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes,
                                        int endColumn, int endMinutes)
{
    d->calendars.changeEventSpan(event, allDaysView, startColumn, startMinutes, endColumn, endMinutes, false);
}

WBRKEvent *WABEventLocalController::duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn,
                                                   int startMinutes)
{
    return d->calendars.duplicateEvent(allDaysView, event, startColumn, startMinutes);
}

void WABEventLocalController::editEventWithURI(bool allDaysView, const QString &uri, int startColumn,
                                               int startMinutes, int endColumn, int endMinutes)
{
    d->calendars.editEventWithURI(allDaysView, uri, startColumn, startMinutes, endColumn, endMinutes);
}

WABEventLocalQuickController *WABEventLocalController::showQuickLook(QWidget *view, const QPoint &point,
                                                                    const QDate &day)
{
    return d->calendars.showQuickLook(view, point, day);
}

void WABEventLocalController::displayZoomWindow(int tag, QPointF point)
{
    d->calendars.showMonthCellQuickLook(tag, point.toPoint());
}

bool WABEventLocalController::mayChangeInCalendar(QObject *record)
{
    return WABEventLocalDocumentDelegate::mayEditEvent(qobject_cast<WBRKEvent *>(record), nullptr);
}

void WABEventLocalController::calendarViewSelectionDidChange(QWidget *part)
{
    d->menus.showCategoriesOfSelection(part);
}

void WABEventLocalController::selectionDidChange()
{
    d->menus.showCategoriesOfSelection(monthCalendarView());
}

bool WABEventLocalController::calendarViewPerformDoubleClick(QWidget *, WBRKEvent *event)
{
    return d->editing.openFromCalendar(event);
}

bool WABEventLocalController::performDoubleClick(QObject *item)
{
    return d->editing.openFromCalendar(qobject_cast<WBRKEvent *>(item));
}

// --- New events ------------------------------------------------------------------------------

void WABEventLocalController::setClock(std::function<QDateTime()> clock) { d->newEvents.setClock(std::move(clock)); }
QVariantMap WABEventLocalController::eventTemplates() const { return d->newEvents.eventTemplates(); }
QVariantMap WABEventLocalController::addButtonEventOptions() const { return d->newEvents.addButtonOptions(); }
void WABEventLocalController::addEventButtonActivated(QObject *) { d->newEvents.openWindow(addButtonEventOptions()); }
QVariantMap WABEventLocalController::newEventWindowOptions() const { return d->newEvents.windowOptions(); }
QString WABEventLocalController::newEventCategory() const { return d->newEvents.category(); }
WABProjectStep *WABEventLocalController::selectedSourceProjectStep() const
{
    return d->newEvents.selectedSourceProjectStep();
}

void WABEventLocalController::setNewEventWindowOpener(std::function<void(const QVariantMap &)> opener)
{
    d->newEvents.setWindowOpener(std::move(opener));
}

QVariantMap WABEventLocalController::newEventOptions(const QVariantList &attendees,
                                                     const std::optional<QVariantList> &linked) const
{
    return d->newEvents.dropOptions(attendees, linked);
}

void WABEventLocalController::createNewEvent(bool allDaysView, int startColumn, int startMinutes, int endColumn,
                                             int endMinutes, const QStringList &contactUids, const QStringList &files,
                                             const QVariantMap &links)
{
    d->newEvents.createInWeekOrDay(allDaysView, startColumn, startMinutes, endColumn, endMinutes, contactUids, files,
                                   links);
}

void WABEventLocalController::createNewItem(int tag, const QStringList &contactUids, const QStringList &files,
                                            const QVariantMap &links)
{
    d->newEvents.createInMonth(tag, contactUids, files, links);
}

// --- Drags and drops -------------------------------------------------------------------------

std::unique_ptr<QMimeData> WABEventLocalController::dragData(const QList<WBRKEvent *> &events)
{
    return d->drags.listDrag(events);
}

QVariantList WABEventLocalController::draggedEvents() const { return d->drags.draggedEvents(); }

bool WABEventLocalController::writeDraggedItem(QObject *item, QMimeData *data)
{
    return writeDraggedEvent(false, qobject_cast<WBRKEvent *>(item), data);
}

bool WABEventLocalController::writeDraggedEvent(bool allDaysView, WBRKEvent *event, QMimeData *data)
{
    return WABEventDragsOut::writeCalendarDrag(allDaysView, event, data);
}

WABEventListDrop::Operation WABEventLocalController::validateListDrop(const QMimeData *data,
                                                                      WABEventListDrop::Position position) const
{
    return WABEventListDrop::validate(data, position);
}

bool WABEventLocalController::acceptListDrop(const QMimeData *data, WABEventListDrop::Position position)
{
    return d->listDrops.accept(data, position, tableView() ? tableView()->window() : nullptr);
}

void WABEventLocalController::shouldImportIcsFiles(const QStringList &files)
{
    if (!files.isEmpty())
        d->details.document()->shouldImportIcsFiles(files);
}

bool WABEventLocalController::outlineViewValidateDrop(QMimeData *, WFKNodePtr, int) const { return false; }

bool WABEventLocalController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    return outlineViewValidateDrop(data, node, childIndex);
}

// --- Menus -----------------------------------------------------------------------------------

QMenu *WABEventLocalController::actionsMenu() const { return d->menus.actionsMenu(); }
QMenu *WABEventLocalController::categoryEventMenu() const { return d->menus.categoryMenu(); }
QMenu *WABEventLocalController::projectMenu() const { return d->menus.projectMenu(); }
void WABEventLocalController::categoryMenuNeedsUpdate() { d->menus.categoryMenuNeedsUpdate(); }
void WABEventLocalController::projectMenuNeedsUpdate() { d->menus.projectMenuNeedsUpdate(); }
void WABEventLocalController::markEventWithLabel(const QString &categoryId) { d->menus.markWithLabel(categoryId); }
bool WABEventLocalController::addAsProjectResource(WABProjectStep *step) { return d->menus.addAsProjectResource(step); }
QMenu *WABEventLocalController::calendarEventMenu() { return d->menus.calendarEventMenu(); }
QMenu *WABEventLocalController::menuForEvent(QWidget *, QPoint) { return calendarEventMenu(); }
QMenu *WABEventLocalController::menuForItem(QWidget *, QPoint) { return calendarEventMenu(); }
bool WABEventLocalController::answersAction(const QString &action) const { return d->menus.answersAction(action); }
bool WABEventLocalController::validateAction(const QString &action) const { return d->menus.validateAction(action); }
void WABEventLocalController::performAction(const QString &action) { d->menus.performAction(action); }
bool WABEventLocalController::validateMenuItem(QAction *item) { return d->menus.validateMenuItem(item); }
bool WABEventLocalController::validateModuleMenuItem(QAction *item) { return d->menus.validateModuleMenuItem(item); }

void WABEventLocalController::markEventWithLabelActivated(QObject *sender)
{
    d->menus.markWithLabelOfItem(sender);
}

// --- The list's columns and sort, the box title, the module's showing -------------------------------

void WABEventLocalController::sortByColumn(const QString &identifier) { d->list.sortByColumn(identifier); }

void WABEventLocalController::willEscapeMainController()
{
    if (!d->calendars.navigationShowsMonths())
        return;
    mutableState().setLocked(WABBrowserState::MonthPage, true);
    applyState();
}

void WABEventLocalController::willBecomeMainController()
{
    if (d->calendars.navigationShowsMonths())
        unlockAndReloadCalendarView(QStringLiteral("monthCalendarView"));
}

QString WABEventLocalController::boxTitle(bool listShown, const QString &mode, const std::optional<WABDateBounds> &bounds)
{
    return periodBoxTitle(WABEventsString("Events"), listShown, mode, bounds);
}

void WABEventLocalController::viewModeDidChange()
{
    updateBoxTitle(WABEventsString("Events"));
}
