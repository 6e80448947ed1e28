#include "WABEventLocalFilterController.h"
#include "WABEventBasicController.h"

#include "WABEventLocalModel.h"
#include "WABPendingInvitationsSwitch.h"
#include "WABPendingInvitationsView.h"
#include "WABEventSmartListDatasource.h"
#include "WABEventSourceRows.h"
#include "WABEventArtwork.h"
#include "WABEventPreferencePane.h"
#include "WABSourceActionsMenu.h"
#include "WABSourceListProjects.h"
#include "WABEventsString.h"
#include "WABTaskSourceListRowDelegate.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WABApplication.h"
#include "WABArrayController.h"
#include "WABTileView.h"
#include "WABBrowserArtwork.h"
#include "WABCategoryShared.h"
#include "WABFilterRowArtwork.h"
#include "WABListDisplay.h"
#include "WABBasicProtocol.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSubscribeInfo.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WFKColorAdditions.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/RelationshipPrefetch.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUrl>

namespace {

using platform::defaults;

// The opacity of the colour dots on the rows' pictures.
constexpr float labelOpacity = 0.9f;

} // namespace


WABEventLocalFilterController::WABEventLocalFilterController(QObject *parent)
    : WABEventFilterController(parent)
{
}

WABEventLocalFilterController::~WABEventLocalFilterController() = default;

WABEventLocalModel *WABEventLocalFilterController::eventModel() const
{
    return m_eventModel;
}

void WABEventLocalFilterController::setEventModel(WABEventLocalModel *model)
{
    m_eventModel = model;
    setModel(model);
}

void WABEventLocalFilterController::applicationIsStarting()
{
    if (!m_connected) {
        m_connected = true;
        // A double click on a smart filter edits it; on another row that
        // names a record it opens the contact of that id. The delete key
        // deletes a smart filter.
        QTableView *sources = filterTableView();
        WABSmartFilterRows::connectGestures(
            sources,
            [this] {
                if (validateSmartFilterCommand(QStringLiteral("editEventSmartFilterActivated:")))
                    editEventSmartFilterActivated();
                else
                    openRowContact(selectedSource());
            },
            [this] { deleteEventSmartFilterActivated(); });
        auto *delegate = new WABTaskSourceListRowDelegate(
            [](WABTaskSourceRows::RowImage image, const QString &reference) -> QImage {
                using WABTaskSourceRows::RowImage;
                const QImage leaf = WABEventArtwork::image(WABEventArtwork::LocalAll);
                auto dot = [&leaf](QColor color) {
                    color.setAlphaF(labelOpacity);
                    return WABListDisplay::labelOnImage(leaf, color, true);
                };
                switch (image) {
                case RowImage::All:
                    return leaf;
                case RowImage::SmartFilter:
                    return WABFilterRowArtwork::image(QStringLiteral("SmartFilterEvent16"));
                case RowImage::NoCategory:
                    return WABCategoryShared::noneCategoryImage();
                case RowImage::CategoryDot: {
                    WABCategoryController *categories = WABCategoryController::sharedInstance();
                    WABCategory *category = categories ? categories->categoryForUniqueId(reference) : nullptr;
                    return dot(category ? category->color() : QColor(Qt::gray));
                }
                case RowImage::Project:
                    return WABBrowserArtwork::projectImage().scaled(16, 16, Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation);
                case RowImage::Subscription: {
                    const SubscriptionRowLook look = subscriptionRowLook(reference);
                    return WABSubscriptionArtwork::rowImage(look.image, look.color, labelOpacity);
                }
                default:
                    return {};
                }
            },
            filterTableView());
        delegate->setToolTips(&WABEventLocalFilterController::toolTipForRow);
        delegate->setRowButtonAction([this](QObject *sender) { clickActionActivated(sender); });
        delegate->setTitles([](const WBRKTodoGroup *row) {
            return row->order() == -2 ? subscriptionRowLook(row->refUID()).title : QString();
        });
        filterTableView()->setItemDelegate(delegate);
        connect(filterArrayController(), &platform::ArrayController::selectionChanged, this,
                &WABEventLocalFilterController::sourcePredicateChanged);
        // Another row selected: its search text goes to the main window's
        // search field.
        showSearchOfEachNewSelection([this] {
            // The month view shows the newly filtered events once this
            // change is handled: the window is drawn again then.
            if (calendarView()->activateMode() == kWTKEnhancedCalendarMonthMode)
                QTimer::singleShot(0, this, [this] {
                    if (QWidget *window = filterView()->window())
                        window->update();
                });
        });
        filterActionsMenu();
    }
    installPendingInvitations();
    WABEventFilterController::applicationIsStarting();
}

void WABEventLocalFilterController::installPendingInvitations()
{
    WBRKEventManager *store = m_eventModel ? m_eventModel->eventManager() : nullptr;
    WABTileView *tiles = filterView() ? filterView()->findChild<WABTileView *>() : nullptr;
    if (m_switch || !store || !tiles || !actionsButton())
        return;
    m_pending = new WABPendingInvitationsView(store);
    m_switch = new WABPendingInvitationsSwitch(
        tiles, actionsButton(), m_pending, store->managedObjectContext(),
        {WABEventsString("Display Event Filters"), WABEventsString("Display Event Invitations you have not replied to")},
        this);
    // The count of invitations not replied to goes to the application's badge.
    const auto badge = [](int count) {
        WABApplication::setEventPendingNotifications(quint64(qMax(count, 0)));
        WABApplication::buildAndApplyIconBadge();
    };
    connect(m_switch, &WABPendingInvitationsSwitch::countChanged, this, badge);
    badge(m_pending->invitationCount());
}

WABPendingInvitationsView *WABEventLocalFilterController::pendingInvitations() const
{
    return m_pending;
}

WABPendingInvitationsSwitch *WABEventLocalFilterController::invitationsSwitch() const
{
    return m_switch;
}

void WABEventLocalFilterController::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        // A source list out of sight in a window shown (the events module
        // behind another one) is refreshed when it shows: a start in another
        // module, or a change made there, does not read every event for it.
        QTableView *sources = filterTableView();
        if (sources && !sources->isVisible() && sources->window()->isVisible()) {
            m_refreshWhenShown = true;
            sources->installEventFilter(this);
            return;
        }
        refresh();
    });
}

bool WABEventLocalFilterController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_refreshWhenShown && watched == filterTableView()) {
        watched->removeEventFilter(this);
        refresh();
    }
    return WABEventFilterController::eventFilter(watched, event);
}

QString WABEventLocalFilterController::toolTipForRow(const WBRKTodoGroup *row)
{
    if (row && !row->isSelectable() && row->order() == 8)
        return WABEventsString("Projects and steps filters of the displayed events");
    return {};
}

WABEventLocalFilterController::SubscriptionRowLook
WABEventLocalFilterController::subscriptionRowLook(const QString &refUID)
{
    if (refUID == birthdaySubscriptionId) {
        // The colour the events preferences store for the birthdays
        // calendar; red when none is stored or the code is no colour.
        const QVariant code = defaults().objectForKey(WABEventPreferencePane::birthdayColorKey);
        const QColor color = code.isValid() ? WFKColorAdditions::colorWithHexadecimalCode(code.toString()) : QColor();
        return {color.isValid() ? color : QColor(Qt::red), WABSubscriptionArtwork::Url, WABEventsString("Birthdays")};
    }
    // Without the plug-in or the subscription: the plain globe.
    const auto look = WABSourceListProjects::subscriptionLook(refUID);
    if (!look)
        return {};
    return {look->color, look->problem ? WABSubscriptionArtwork::UrlProblem : WABSubscriptionArtwork::Url, {}};
}

QString WABEventLocalFilterController::subscriptionName(const QString &url)
{
    return WABSourceListProjects::subscriptionName(url);
}

WABTaskSourceRows::Input WABEventLocalFilterController::makeInput()
{
    WABTaskSourceRows::Input input;
    input.allMode = isAllMode();
    input.showCategories = defaults().boolForKey(showCategoriesKey);
    input.showAttendees = defaults().boolForKey(showAttendeesKey);
    input.showSubscribe = defaults().boolForKey(showSubscribeKey);
    input.showProjects = defaults().boolForKey(showProjectsKey);
    input.subscriptionName = subscriptionName;
    const WABKeyedEvents fetched = m_fetched ? m_fetched() : WABKeyedEvents();
    if (WBRKManagedObjectContext *store = context()) {
        // The categories, attendees and subscription of every event are read
        // below: read them in one go rather than with queries per event (a
        // start on a large calendar waited for one query after another).
        QList<platform::ManagedObject *> records;
        records.reserve(qsizetype(fetched.size()));
        for (const auto &entry : fetched)
            records << entry.second;
        platform::prefetchToManyRelationship(store, records, kWBRKCategoryProperty);
        platform::prefetchToManyRelationship(store, records, kWBRKAttendeesProperty);
        platform::prefetchToOneRelationship(store, records, QStringLiteral("subscribeInfo"));
    }
    input.tasks.reserve(fetched.size());
    // Each id was read once, for the order.
    for (const auto &[uniqueId, event] : fetched) {
        WABTaskSourceRows::Task item;
        item.uniqueId = uniqueId;
        if (auto *info = qobject_cast<WBRKSubscribeInfo *>(event->subscribeInfo()))
            item.subscribeUrl = info->url();
        if (input.allMode) {
            const QSet<QString> ids = event->categoryIds();
            item.categoryIds = QStringList(ids.begin(), ids.end());
        } else {
            for (const QVariant &category : event->showCategories())
                item.categoryIds << category.toMap().value(QStringLiteral("uniqueId")).toString();
        }
        item.hasPrimaryCategory = event->hasPrimaryCategory();
        for (WBRKAttendee *attendee : event->showAttendees())
            if (!attendee->uniqueId().isEmpty())
                item.attendeeIds << attendee->uniqueId();
        input.tasks << item;
    }

    if (WABCategoryController *categories = WABCategoryController::sharedInstance()) {
        input.noCategoryName = categories->noneCategory() ? categories->noneCategory()->name() : QString();
        for (WABCategory *category : categories->categoriesContainingType(WABCategory::eventCategoryType))
            input.taskCategoryIds << category->uniqueId();
        input.category = [categories](const QString &id) -> std::optional<WABTaskSourceRows::Category> {
            if (!categories->categoryExistsForUniqueId(id))
                return std::nullopt;
            WABCategory *category = categories->categoryForUniqueId(id);
            return WABTaskSourceRows::Category{category->name(),
                                               category->containsType(WABCategory::eventCategoryType)};
        };
    }
    input.unknownPersonName = WABEventsString("Unknown person");
    input.contact = [](const QString &id) -> std::optional<WABTaskSourceRows::Contact> {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const auto person = std::dynamic_pointer_cast<WCKPerson>(book ? book->recordForUniqueId(id) : nullptr);
        if (!person)
            return std::nullopt;
        return WABTaskSourceRows::Contact{person->isCompany() ? person->displayOrgNameWithFullName()
                                                              : person->displayFullNameWithOrgName(),
                                          person->isCompany()};
    };
    if (input.showProjects) {
        QStringList localIds;
        for (const WABTaskSourceRows::Task &event : std::as_const(input.tasks))
            if (event.subscribeUrl.isEmpty())
                localIds << event.uniqueId;
        WABSourceListProjects::watch(this, m_watchedProjectContext, QStringLiteral("Event"),
                                     [this] { scheduleRefresh(); });
        input.projectResources = m_projectResources ? m_projectResources(localIds)
                                                    : WABSourceListProjects::resourcesOf(QStringLiteral("Event"), localIds);
    }
    return input;
}

void WABEventLocalFilterController::refresh()
{
    m_refreshWhenShown = false;
    if (!context())
        return;
    const WABTaskSourceRows::Result result = WABTaskSourceRows::build(makeInput());
    if (auto *all = qobject_cast<WBRKEventGroup *>(baseRows().all))
        all->setNbElements(result.allCount);
    WABApplyEventSourceRows(context(), inMemoryStore(), result.rows, m_sections);
    context()->processPendingChanges();
    WBRKEventGroup *selected = selectedSource();
    if (isAllMode())
        setupAllAndFilters();
    else
        setupPeriodAndFilters();
    filterArrayController()->fetch();
    if (selected && filterArrayController()->arrangedObjects().contains(QVariant::fromValue<QObject *>(selected)))
        selectSource(selected);
    if (filterArrayController()->selectionIndex() <= 0)
        filterArrayController()->setSelectionIndex(1);
    Q_EMIT sourcePredicateChanged();
}

QList<WBRKEventGroup *> WABEventLocalFilterController::sourceRows() const
{
    QList<WBRKEventGroup *> rows;
    for (const QVariant &value : filterArrayController()->arrangedObjects())
        if (auto *row = qobject_cast<WBRKEventGroup *>(value.value<QObject *>()))
            rows << row;
    return rows;
}

WBRKEventGroup *WABEventLocalFilterController::selectedSource() const
{
    const QVariantList selected = filterArrayController()->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<WBRKEventGroup *>(selected.last().value<QObject *>());
}

bool WABEventLocalFilterController::selectSource(WBRKEventGroup *row)
{
    return filterArrayController()->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
}

void WABEventLocalFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_eventModel)
        return;
    switchPeriodMode(mode, {m_eventModel->lastCalendarDate(), m_eventModel->lastWeekCalendarDate(),
                            m_eventModel->lastMonthCalendarDate()},
                     periodIndexKey());
    // The events pane shows the list or the calendar of the new mode.
    if (auto *pane = dynamic_cast<WABEventBasicController *>(refController()))
        pane->showViewOfPeriodMode(mode);
}

void WABEventLocalFilterController::dayHasChanged()
{
    // Smart filters build their predicate for the current day: dropping the
    // built one has the next read rebuild it.
    for (WBRKEventGroup *row : sourceRows())
        if (auto *smart = qobject_cast<WBRKEventSmartGroup *>(row); smart && smart->order() == 4)
            smart->setFilterPredicateFormat(smart->filterPredicateFormat());
    Q_EMIT sourcePredicateChanged();
}

// --- Smart filters ------------------------------------------------------------------------------

WABSmartFilterRows::Place WABEventLocalFilterController::smartFilterPlace() const
{
    WBRKEventManager *manager = m_eventModel ? m_eventModel->eventManager() : nullptr;
    if (!manager)
        return {};
    return {context(), manager->primaryStore(), QStringLiteral("EventSmartGroup"),
            [manager] { manager->saveToArchive(); }, "WABEventLocalFilterController"};
}

void WABEventLocalFilterController::openRuleEditor()
{
    m_smartList->showModalOnWindow(WABSmartFilterRows::editorParent(m_sheetParent));
}

void WABEventLocalFilterController::newEventSmartFilterActivated(QObject *)
{
    m_smartList = std::make_unique<WABEventSmartListDatasource>(this);
    m_isEditingSmartFilter = false;
    openRuleEditor();
}

void WABEventLocalFilterController::editEventSmartFilterActivated(QObject *)
{
    auto *row = qobject_cast<WBRKEventSmartGroup *>(selectedSource());
    if (!WABSmartFilterRows::isSmartFilter(row) || !row->isEditable()) {
        QApplication::beep();
        return;
    }
    m_isEditingSmartFilter = true;
    m_smartList = std::make_unique<WABEventSmartListDatasource>(this);
    m_smartList->setEditionData(row->predicateData(), row->conjonction().toBool());
    m_smartList->setSmartTitle(row->name());
    openRuleEditor();
}

void WABEventLocalFilterController::storeSmartFilter(const QByteArray &data, bool all, const QString &predicateText,
                                                     const QString &title)
{
    const WABSmartFilterRows::Place place = smartFilterPlace();
    if (!place.context || data.isEmpty())
        return;
    auto *edited = m_isEditingSmartFilter ? qobject_cast<WBRKEventSmartGroup *>(selectedSource()) : nullptr;
    WBRKEventSmartGroup *row = WABSmartFilterRows::store(place, edited, data, all, predicateText, title);
    m_isEditingSmartFilter = false;
    refresh();
    selectSource(row);
}

void WABEventLocalFilterController::smartPanelClosedWithDataAndConjonctionAndPredicateStream(
    const QVariant &data, bool all, const QString &predicate)
{
    storeSmartFilter(data.toByteArray(), all, predicate, m_smartList ? m_smartList->smartTitle() : QString());
}

void WABEventLocalFilterController::deleteEventSmartFilterActivated(QObject *)
{
    WBRKEventGroup *row = selectedSource();
    const WABSmartFilterRows::Deletion deletion = WABSmartFilterRows::isSmartFilter(row)
                                                      ? WABSmartFilterRows::deleteRow(smartFilterPlace(), row)
                                                      : WABSmartFilterRows::Deletion::None;
    if (deletion == WABSmartFilterRows::Deletion::None) {
        QApplication::beep();
        return;
    }
    refresh();
    if (deletion == WABSmartFilterRows::Deletion::Deleted)
        filterArrayController()->setSelectionIndex(1);
}

namespace {

// The source list's actions menu of events.
WABSourceActionsMenu::Commands eventSourceActions(const WABEventLocalFilterController *controller)
{
    return {[](const char *text) { return WABEventsString(text); },
            {QStringLiteral("newEventSmartFilterActivated:"), QStringLiteral("editEventSmartFilterActivated:"),
             QStringLiteral("deleteEventSmartFilterActivated:")},
            {WABEventLocalFilterController::showCategoriesKey, WABEventLocalFilterController::showAttendeesKey,
             WABEventLocalFilterController::showSubscribeKey, WABEventLocalFilterController::showProjectsKey},
            [controller](const QString &selector) { return controller->validateSmartFilterCommand(selector); }};
}

} // namespace

bool WABEventLocalFilterController::validateSmartFilterCommand(const QString &command) const
{
    return WABSourceActionsMenu::mayRun(command, selectedSource(), eventSourceActions(this));
}

QMenu *WABEventLocalFilterController::filterActionsMenu()
{
    return WABSourceActionsMenu::menuOnce(m_actionsMenu, actionsButton(), filterTableView(), this,
                                          eventSourceActions(this));
}

QMenu *WABEventLocalFilterController::menuForRow(const WBRKEventGroup *row)
{
    return row && row->isSelectable() ? filterActionsMenu() : nullptr;
}

QMenu *WABEventLocalFilterController::menuForSourceRow(int row)
{
    return menuForRow(sourceRows().value(row));
}

WABCalendarFilterController::FilterSectionKeys WABEventLocalFilterController::filterSectionKeys() const
{
    return {showProjectsKey, showCategoriesKey, showAttendeesKey, showSubscribeKey};
}

void WABEventLocalFilterController::filterSectionToggled()
{
    refresh();
}

void WABEventLocalFilterController::refreshSubscribeItemActivated(QObject *)
{
    const WBRKEventGroup *row = selectedSource();
    if (row && row->order() == -2)
        WABSourceListProjects::refreshSubscription(row->refUID());
}
