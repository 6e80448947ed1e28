#include "WABEventBasicController.h"
#include "WABCalendarBrowserOf_impl.h"

#include "WABEventsString.h"
#include "WABFilterPeriod.h"
#include "WABListDisplay.h"

#include "WABCalendarFilterController.h"
#include "WABEventCalendarDataSource.h"
#include "WABEventFilterController.h"
#include "WABMetalButton.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventTableView.h"
#include "WABEventQuickController.h"
#include "CWCLKEventCalendarDailyDataSource.h"
#include "WABBrowserGroupView.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKEventCalendarHeaderView.h"
#include "WCLKEventPrintController.h"
#include "WCLKFadeWindow.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKMetalRollOverButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/HexColor.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/ResponderChain.h"

#include <QStackedWidget>
#include <QTableView>
#include <QTimeZone>
#include <QToolButton>

template class WABCalendarBrowserOf<WBRKEventManager, WBRKEvent, WABEventTableView, WABEventArrayController,
                                    WCLKEventPrintController, WABEventExportController>;

WABEventBasicController::WABEventBasicController(QObject *parent)
    : WABCalendarBrowserOf(WABBrowserState::Kind::Events,
                           {"Search Events", "EventCard", "Event", "WABEventPrintModel"}, parent)
{
}

WABEventBasicController::~WABEventBasicController()
{
    destroyInterface();
}

WABCalendarBrowser::CalendarPage WABEventBasicController::dailyPage(WABEventCalendarDailyView *view)
{
    view->setActionTarget(this);
    // The header's Previous, Today and Next move the navigation calendar,
    // which the grid follows.
    WCLKEventCalendarHeaderView *header = view->headerView();
    connect(header, &WCLKEventCalendarHeaderView::previousMonth, this, [this] { previousMonth(nullptr); });
    connect(header, &WCLKEventCalendarHeaderView::todayActivated, this, [this] { todayActivated(nullptr); });
    connect(header, &WCLKEventCalendarHeaderView::nextMonth, this, [this] { nextMonth(nullptr); });
    // Only the week view turns a header's day into the Day mode; the day
    // view's one header names the day already shown.
    if (view == m_weekView)
        connect(header, &WCLKEventCalendarHeaderView::doubleClickedColumn, this,
                &WABEventBasicController::weekHeaderDoubleClicked);
    view->setDataSource(dailyDataSource(view));
    view->setDelegate(this);
    view->bindEvents(arrayController());
    return {view, [view](bool locked) { locked ? view->lockDataReloading() : view->unlockDataReloading(); },
            [view] { return view->isLocked(); }, [view] { view->reloadDailyView(); },
            [view] { view->reloadData(); }};
}

QList<WABCalendarBrowser::CalendarPage> WABEventBasicController::makeCalendarPages()
{
    m_monthView = new WABEventCalendarMonthlyView;
    m_monthView->setActionTarget(this);
    m_monthView->setDataSource(monthlyDataSource());
    m_monthView->setDelegate(this);
    m_monthView->bindItems(arrayController());
    WABEventCalendarMonthlyView *month = m_monthView;
    m_weekView = new WABEventCalendarDailyView;
    m_dayView = new WABEventCalendarDailyView;
    // The three views accept the same drops.
    m_weekView->setAcceptDrops(month->acceptDrops());
    m_dayView->setAcceptDrops(month->acceptDrops());
    // The views start as the user left them, not only once the preferences
    // are saved again.
    applyCalendarDisplayDefaults();
    return {{month, [month](bool locked) { locked ? month->lockDataReloading() : month->unlockDataReloading(); },
             [month] { return month->isLocked(); }, [month] { month->reloadMonthlyView(); },
             [month] { month->reloadData(); }},
            dailyPage(m_weekView), dailyPage(m_dayView)};
}

QList<std::pair<QString, int>> WABEventBasicController::statusSegments() const
{
    // Labels and widths by key from the events strings table
    // ("All_EVENTS", "All_EVENTS_WIDTH", ...).
    QList<std::pair<QString, int>> segments;
    for (const char *key : {"All_EVENTS", "Cancelled_EVENTS", "Tentative_EVENTS", "Confirmed_EVENTS"}) {
        const QString label = QString::fromLatin1(key);
        const QString table = QStringLiteral("EventsStrings");
        segments.append({platform::localizedString(label, table),
                         int(platform::localizedString(label + QLatin1String("_WIDTH"), table).toFloat())});
    }
    return segments;
}

void WABEventBasicController::addRightButtons()
{
    // The metal roll-over button sizes itself to its title, at most 200
    // points wide.
    m_tzButton = new WTKMetalRollOverButton;
    m_tzButton->setObjectName(QStringLiteral("tzButton"));
    m_tzButton->move(148, 0);
    m_tzButton->setMaxLength(200);
    m_tzButton->cell().setControlSize(WTKControlSize::Small, m_tzButton);
    connect(m_tzButton, &QAbstractButton::clicked, this, [this] { tzButtonActivated(m_tzButton); });
    const bool support =
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3_EventTimeZoneSupport"));
    setTzButtonTitle(QString::fromUtf8(WFKCalendar::defaultTimeZone().id()));
    groupView()->addRightButton(m_tzButton);
    m_tzButton->setVisible(support);
}

void WABEventBasicController::setTzButtonTitle(const QString &title)
{
    // The button takes the title's width (at most 200); the title row is
    // laid out again around it.
    m_tzButton->setTitle(title);
    if (WABBrowserGroupView *box = groupView())
        box->adjustEmbeddedViews();
}

void WABEventBasicController::allEventsActivated() { modeActivated(kWTKEnhancedCalendarAllMode); }
void WABEventBasicController::monthEventsActivated() { modeActivated(kWTKEnhancedCalendarMonthMode); }
void WABEventBasicController::weekEventsActivated() { modeActivated(kWTKEnhancedCalendarWeekMode); }
void WABEventBasicController::dayEventsActivated() { modeActivated(kWTKEnhancedCalendarDayMode); }

void WABEventBasicController::disableButtons()
{
    mutableState().setButtonsEnabled(false);
    applyState();
}

void WABEventBasicController::enableButtons()
{
    mutableState().setButtonsEnabled(true);
    applyState();
}

void WABEventBasicController::lockDataReloading()
{
    mutableState().lockAll();
    applyState();
}

void WABEventBasicController::unlockDataReloading()
{
    if (WTKEnhancedCalendarView *calendar = navigationCalendar())
        mutableState().setMode(calendar->activateMode());
    mutableState().unlockForMode();
    applyState();
}

void WABEventBasicController::unlockAndReloadCalendarView(const QString &key)
{
    WABBrowserState::Page page;
    if (key == QLatin1String("monthCalendarView"))
        page = WABBrowserState::MonthPage;
    else if (key == QLatin1String("weekCalendarView"))
        page = WABBrowserState::WeekPage;
    else if (key == QLatin1String("dayCalendarView"))
        page = WABBrowserState::DayPage;
    else
        return;
    mutableState().setLocked(page, false);
    applyState();
    if (const CalendarPage *calendar = calendarPage(page)) {
        calendar->reloadLayout();
        calendar->reloadData();
    }
}

void WABEventBasicController::showViewOfPeriodMode(const QString &mode)
{
    mutableState().modeActivated(mode);
    const int page = state().pageForMode(mode);
    const bool calendar = page > 0
        && platform::UserDefaults::standardUserDefaults().boolForKey(
            displayDefaultsKey(WABBrowserState::Page(page)));
    switch (calendar ? page : WABBrowserState::TablePage) {
    case WABBrowserState::MonthPage:
        displayMonthActivated(this);
        break;
    case WABBrowserState::WeekPage:
        displayWeekActivated(this);
        break;
    case WABBrowserState::DayPage:
        displayDayActivated(this);
        break;
    default:
        tableButtonActivated(this);
        break;
    }
}

bool WABEventBasicController::shouldEditDocument(WBRKEvent *displayedEvent)
{
    return mayChangeInCalendar(displayedEvent);
}

void WABEventBasicController::reloadEventTableView()
{
    if (QTableView *table = tableView())
        table->viewport()->update();
}

bool WABEventBasicController::validateShowEventsAsItem(QAction *) const
{
    const WTKEnhancedCalendarView *calendar = navigationCalendar();
    return calendar && calendar->activateMode() != kWTKEnhancedCalendarAllMode;
}

void WABEventBasicController::shouldApplyEventsPreferences(bool reload)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The list writes its dates in the default time zone as it draws them.
    reloadEventTableView();
    if (reload && m_tzButton) {
        if (defaults.boolForKey(QStringLiteral("3_EventTimeZoneSupport"))) {
            const QString local = defaults.stringForKey(QStringLiteral("3_LocalTimeZone"));
            setTzButtonTitle(local.isEmpty() ? QString::fromUtf8(WFKCalendar::defaultTimeZone().id()) : local);
            m_tzButton->show();
        } else {
            m_tzButton->hide();
        }
    }
    applyCalendarDisplayDefaults();
    if (reload)
        shouldApplyDatesPreferences(true);
}

QString WABEventBasicController::periodBoxTitle(const QString &name, bool listShown, const QString &mode,
                                                const std::optional<WABDateBounds> &bounds)
{
    return listShown ? WABPeriodTitle(name, mode, bounds) : name;
}

void WABEventBasicController::setEventButtonToolTips()
{
    if (addButton())
        addButton()->setToolTip(WABEventsString("Add Event"));
    if (removeButton())
        removeButton()->setToolTip(WABEventsString("Remove Event"));
    if (actionsButton())
        actionsButton()->setToolTip(WABEventsString("Actions on Events(s)"));
}

void WABEventBasicController::updateBoxTitle(const QString &name)
{
    WABBrowserGroupView *box = groupView();
    if (!box)
        return;
    const WTKEnhancedCalendarView *calendar = navigationCalendar();
    WABCalendarFilterController *filter = WABCalendarBrowser::filterController();
    box->setTitle(periodBoxTitle(name, state().page() == WABBrowserState::TablePage,
                                 calendar ? calendar->activateMode() : QString(),
                                 filter ? filter->filteredDatesBounds() : std::nullopt));
}

void WABEventBasicController::applyCalendarDisplayDefaults()
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const bool currentTime = defaults.boolForKey(QStringLiteral("3.2_ShowCurrentTimeWeekView"));
    for (WABEventCalendarDailyView *view : {m_weekView, m_dayView})
        if (view)
            view->setShowCurrentTime(currentTime);
    if (m_monthView)
        m_monthView->setDailyInspectorEnabled(defaults.boolForKey(QStringLiteral("3_QuickDayInspector")));
}

void WABEventBasicController::shouldApplyDatesPreferences(bool reload)
{
    WABCalendarBrowser::shouldApplyDatesPreferences(reload);
    if (!reload)
        return;
    if (m_monthView) {
        m_monthView->reloadMonthlyView();
        m_monthView->repaint();
    }
    for (WABEventCalendarDailyView *view : {m_weekView, m_dayView}) {
        if (!view)
            continue;
        view->reloadDailyView();
        view->daysView()->update();
        view->allDaysView()->update();
    }
}

bool WABEventBasicController::isZoomWindowVisible() const
{
    return m_quickController && m_quickController->window() && m_quickController->window()->isVisible();
}

platform::ManagedObjectContext *WABEventBasicController::managedObjectContext() const
{
    return eventManager() ? eventManager()->managedObjectContext() : nullptr;
}

void WABEventBasicController::setColorForToday(const QColor &color)
{
    if (m_monthView) {
        m_monthView->setHighlightedColor(color);
        m_monthView->update();
    }
    const QColor grid = color.isValid() ? color : platform::colorWithHexadecimalCode(u"#E9EFF7");
    for (WABEventCalendarDailyView *daily : {m_weekView, m_dayView}) {
        if (!daily)
            continue;
        daily->headerView()->setHighlightedColor(color);
        daily->allDaysView()->setHighlightedColor(grid);
        daily->daysView()->setHighlightedColor(grid);
        daily->headerView()->update();
        daily->allDaysView()->update();
        daily->daysView()->update();
    }
}

void WABEventBasicController::tzButtonActivated(QObject *sender)
{
    QObject *application = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QObject *events = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventController"));
    if (application && events)
        QMetaObject::invokeMethod(application, "openPrefWithClient", Q_ARG(QObject *, events), Q_ARG(int, 1));
    if (auto *button = qobject_cast<QAbstractButton *>(sender)) {
        button->setChecked(false);
        button->update();
    }
}

void WABEventBasicController::createNewItem(int, const QStringList &, const QStringList &, const QVariantMap &) {}
void WABEventBasicController::moveItem(QObject *, int) {}
void WABEventBasicController::duplicateItem(QObject *, int) {}
void WABEventBasicController::doubleClickHeaderAtTag(int tag)
{
    WTKEnhancedCalendarView *calendar = navigationCalendar();
    if (!calendar)
        return;
    if (const std::optional<QDateTime> day
        = WABEventCalendarData::dayForMonthHeaderDoubleClick(WABNavigationState::of(calendar), tag))
        WABEventCalendarData::switchToDay(calendar, *day);
}

void WABEventBasicController::weekHeaderDoubleClicked(int column)
{
    WTKEnhancedCalendarView *calendar = navigationCalendar();
    if (!calendar)
        return;
    if (const std::optional<QDateTime> day = WABEventCalendarData::dayForHeaderDoubleClick(
            WABCalendarViewRole::Week, WABNavigationState::of(calendar), column))
        WABEventCalendarData::switchToDay(calendar, *day);
}

void WABEventBasicController::selectedDayDidChange()
{
    auto *filter = dynamic_cast<WABEventFilterController *>(filterController());
    if (!filter || !m_monthView || m_monthView->selectedTag() < 0)
        return;
    const WABNavigationState state = WABNavigationState::of(navigationCalendar());
    // The navigation calendar moves from its date: a day of the month before
    // or after, shown grey in the grid, would make the month arrows skip or
    // repeat a month. Only the shown month's days move it.
    if (!WABEventCalendarData::dayEnabled(state, m_monthView->selectedTag()))
        return;
    if (const std::optional<QDateTime> day = WABEventCalendarData::dayOfTag(state, m_monthView->selectedTag()))
        filter->setNavigationDate(*day);
}

void WABEventBasicController::selectedColumnDidChange()
{
    auto *filter = dynamic_cast<WABEventFilterController *>(filterController());
    if (!filter || !m_weekView)
        return;
    if (const std::optional<QDateTime> day = WABEventCalendarData::columnDate(
            WABCalendarViewRole::Week, WABNavigationState::of(navigationCalendar()), m_weekView->selectedColumn()))
        filter->setNavigationDate(*day);
}

void WABEventBasicController::createNewEvent(bool, int, int, int, int, const QStringList &, const QStringList &,
                                             const QVariantMap &)
{
}
void WABEventBasicController::moveEvent(bool, WBRKEvent *, int, int) {}
WBRKEvent *WABEventBasicController::duplicateEvent(bool, WBRKEvent *, int, int) { return nullptr; }
void WABEventBasicController::editEvent(bool, WBRKEvent *, int, int, int, int) {}
void WABEventBasicController::editEventWithURI(bool, const QString &, int, int, int, int) {}

void WABEventBasicController::addButtonActivated() { addEventButtonActivated(addButton()); }
void WABEventBasicController::removeButtonActivated() { removeEventButtonActivated(removeButton()); }

bool WABEventBasicController::shouldTypeSelectColumn(const QString &identifier) const
{
    return WABEventListDisplay().shouldTypeSelect(identifier);
}

std::optional<bool> WABEventBasicController::columnShouldHide(const QString &identifier) const
{
    return WABEventListDisplay().columnShouldHide(identifier);
}

std::optional<QDate> WABEventBasicController::selectedCalendarDay(const WCLKEventCalendarMonthlyDataSource *month,
                                                                  const CWCLKEventCalendarDailyDataSource *week,
                                                                  const CWCLKEventCalendarDailyDataSource *day) const
{
    QWidget *shown = calendarTabView() ? calendarTabView()->currentWidget() : nullptr;
    int selected = 0;
    if (shown && shown == monthCalendarView() && month)
        selected = month->dayAsInt(monthCalendarView()->selectedTag());
    else if (shown && shown == weekCalendarView() && week)
        selected = week->dayAsInt(weekCalendarView()->selectedColumn());
    else if (shown && shown == dayCalendarView() && day)
        selected = day->dayAsInt(dayCalendarView()->selectedColumn());
    const QDate date = QDate::fromString(QString::number(selected), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}
