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
#include "WTKTableView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/RelationshipPrefetch.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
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
    : Core(parent)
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
        // The headings pop up the actions menu too (they stay unselected).
        if (auto *table = dynamic_cast<WTKTableView *>(sources))
            table->setMenusOnUnselectableRows(true);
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
                case RowImage::NoCategory: {
                    // The leaf with the empty dot of the no-category entry
                    // where the other category rows show their colour.
                    QImage picture = leaf;
                    QPainter painter(&picture);
                    painter.drawImage(QRectF(7, 7, 9, 9), WABCategoryShared::noneCategoryImage());
                    return picture;
                }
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
        delegate->setStringsTable("EventsStrings");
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

WBRKEventManager *WABEventLocalFilterController::store() const
{
    return m_eventModel ? m_eventModel->eventManager() : nullptr;
}

void WABEventLocalFilterController::installPendingInvitations()
{
    // The count of invitations not replied to goes to the application's badge.
    installPendingInvitationsOf(store(),
                                {WABEventsString("Display Event Filters"),
                                 WABEventsString("Display Event Invitations you have not replied to")},
                                [](int count) {
                                    WABApplication::setEventPendingNotifications(quint64(qMax(count, 0)));
                                    WABApplication::buildAndApplyIconBadge();
                                });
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

    WABLocalFilterCore::addCategoriesAndContacts(input, WABCategory::eventCategoryType,
                                                 WABEventsString("Unknown person"));
    if (input.showProjects) {
        // A project row covers the project's events among all those listed,
        // those of subscribed calendars included.
        input.projectsOfEveryRecord = true;
        QStringList listedIds;
        listedIds.reserve(input.tasks.size());
        for (const WABTaskSourceRows::Task &event : std::as_const(input.tasks))
            listedIds << event.uniqueId;
        WABSourceListProjects::watch(this, m_watchedProjectContext, QStringLiteral("Event"),
                                     [this] { scheduleRefresh(); });
        input.projectResources = m_projectResources ? m_projectResources(listedIds)
                                                    : WABSourceListProjects::resourcesOf(QStringLiteral("Event"), listedIds);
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
    fetchRowsKeepingSelection(selected);
}

void WABEventLocalFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_eventModel)
        return;
    switchPeriodModeOf(m_eventModel.data(), mode, periodIndexKey());
    // The events pane shows the list or the calendar of the new mode.
    if (auto *pane = dynamic_cast<WABEventBasicController *>(refController()))
        pane->showViewOfPeriodMode(mode);
}
