#include "PHSunslateController.h"

#include "PHDebugLog.h"
#include "PHSunslateDataSource.h"
#include "PHSunslateListView.h"
#include "PHSunslatePreferences.h"
#include "PHSunslateTimeView.h"
#include "PHSunslateWindow.h"
#include "PHTimeZoneMenu.h"
#include "PHWeatherService.h"

#include "PHStrings.h"
#include "WABFilterPeriod.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

std::unique_ptr<QMessageBox> PHSunslateController::notLaunchedAlert()
{
    auto alert = std::make_unique<QMessageBox>();
    alert->setWindowTitle(QStringLiteral("Pelmora Helper"));
    alert->setText(PHLocalized("Pelmora has not been launched yet!"));
    alert->setInformativeText(
        PHLocalized("Pelmora must have been launched prior to use the Sunslate or Quick Entry!\nThis application will now quit."));
    alert->setStandardButtons(QMessageBox::NoButton);
    alert->setDefaultButton(alert->addButton(PHLocalized("Launch Pelmora..."), QMessageBox::AcceptRole));
    return alert;
}

PHSunslateController::PHSunslateController(platform::UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clockTimer(new QTimer(this))
    , m_weatherTimer(new QTimer(this))
    , m_noDataText(PHLocalized("Pelmora is running..."))
{
    PHSetDebugLogEnabled(m_defaults.boolForKey(QStringLiteral("PelmoraHelperDebugModeEnabled")));
    PHSetUIDebugEnabled(m_defaults.boolForKey(QStringLiteral("PelmoraHelperUIDebugEnabled")));
    if (!m_defaults.objectForKey(QStringLiteral("3.2_FetchCompleted")).isValid())
        m_defaults.setBool(true, QStringLiteral("3.2_FetchCompleted"));
    m_clockTimer->setInterval(5000);
    connect(m_clockTimer, &QTimer::timeout, this, [this] {
        if (m_window)
            m_window->timeView()->refresh();
    });
    m_weatherTimer->setInterval(600 * 1000);
    connect(m_weatherTimer, &QTimer::timeout, this, [this] {
        if (m_weather)
            m_weather->requestWeather(m_defaults.stringForKey(QStringLiteral("3.2_SunslateCityZip")));
    });
}

PHSunslateController::~PHSunslateController() = default;

PHSunslateWindow *PHSunslateController::window()
{
    if (m_window)
        return m_window.get();
    m_window = std::make_unique<PHSunslateWindow>();
    PHSunslateWindow *window = m_window.get();
    connect(window, &PHSunslateWindow::dayStepRequested, this, [this](int days) { setDisplayedDate(m_date.addDays(days)); });
    connect(window, &PHSunslateWindow::todayRequested, this, [this] { setDisplayedDate(QDate::currentDate()); });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WTKCalendarDateChanged"), window->calendar()->calendarController(),
        [this](const platform::Notification &) { calendarChanged(); });
    connect(window->listView(), &PHSunslateListView::taskToggled, this, &PHSunslateController::toggleTask);
    connect(window, &PHSunslateWindow::quickTaskRequested, this, &PHSunslateController::quickTaskRequested);
    connect(window, &PHSunslateWindow::launchPelmoraRequested, this, &PHSunslateController::launchPelmoraRequested);
    connect(window, &PHSunslateWindow::preferencesToggled, this, &PHSunslateController::setPreferencesShown);
    if (m_pendingPreferences)
        window->setPreferencesPage(m_pendingPreferences.release());
    connect(window, &PHSunslateWindow::broughtToFront, this, &PHSunslateController::windowBroughtToFront);
    connect(window, &PHSunslateWindow::closed, this, [this] {
        // Closed in the preferences tab: the keys as they were, nothing stored.
        if (m_window->isShowingPreferences()) {
            if (m_preferences)
                m_preferences->cancelPreferences();
            m_window->setPreferencesShown(false);
        }
        m_clockTimer->stop();
        m_weatherTimer->stop();
        Q_EMIT windowClosed();
    });
    // The drawer's weeks as Pelmora's Dates preferences lay them out.
    window->setWeekLayout(m_defaults.integerForKey(QStringLiteral("3_FirstDay")),
                          m_defaults.integerForKey(QStringLiteral("3_WeekNumberMode")) == 1);
    window->setDisplayedDate(m_date);
    if (!m_source)
        window->showNoData(m_noDataText);
    updateTitle();
    reload();
    return window;
}

void PHSunslateController::toggleSunslateWindow()
{
    PHSunslateWindow *shown = window();
    if (shown->isVisible()) {
        Q_EMIT windowHiding();
        shown->close();
        return;
    }
    updateClock();
    m_clockTimer->start(5000);
    if (m_weather) {
        m_weather->requestWeather(m_defaults.stringForKey(QStringLiteral("3.2_SunslateCityZip")));
        m_weatherTimer->start();
    }
    if (!m_placed) {
        // The first time only: afterwards it opens where it was left.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            shown->move(PHSunslateWindow::firstPosition(screen->availableGeometry(), shown->frameGeometry().size()));
        m_placed = true;
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

bool PHSunslateController::isWindowShown() const
{
    return m_window && m_window->isVisible();
}

void PHSunslateController::setPreferences(std::unique_ptr<PHSunslatePreferences> preferences)
{
    m_preferences = preferences.get();
    if (m_window)
        m_window->setPreferencesPage(preferences.release());
    else
        m_pendingPreferences = std::move(preferences);
}

void PHSunslateController::openPreferences()
{
    if (!isWindowShown())
        toggleSunslateWindow();
    setPreferencesShown(true);
}

void PHSunslateController::setPreferencesShown(bool shown)
{
    PHSunslateWindow *board = window();
    if (shown == board->isShowingPreferences()) {
        board->setPreferencesShown(shown); // the toggle as the tab is
        return;
    }
    if (shown) {
        if (m_preferences)
            m_preferences->refreshContents();
        board->setPreferencesShown(true);
        return;
    }
    board->setPreferencesShown(false);
    if (m_preferences)
        m_preferences->savePreferences();
    // The settings stored take effect: the list's filter, the clock, the
    // city's title and weather; the clock ticks every second from now on.
    reload();
    updateClock();
    updateTitle();
    if (board->isVisible()) {
        board->timeView()->refresh();
        m_clockTimer->start(1000);
        if (m_weather) {
            m_weather->requestWeather(m_defaults.stringForKey(QStringLiteral("3.2_SunslateCityZip")));
            m_weatherTimer->start();
        }
    }
}

void PHSunslateController::setDataSource(std::unique_ptr<PHSunslateDataSource> source)
{
    // The stores come or go: the preferences tab is left, storing what it shows.
    if (m_window && m_window->isShowingPreferences())
        setPreferencesShown(false);
    m_source = std::move(source);
    m_tickedHere.clear();
    if (m_source)
        prepareFetch();
    if (m_window) {
        if (m_source)
            m_window->showData();
        else
            m_window->showNoData(m_noDataText);
    }
    reload();
}

void PHSunslateController::contextsWillLoad()
{
    if (m_window && !m_source)
        m_window->showNoData(PHLocalized("Indexing data..."));
}

void PHSunslateController::setDisplayedDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // With the window, the drawer's calendar takes the date and tells it
    // back as a change of its own, which sets the period listed.
    if (m_window) {
        WTKEnhancedCalendarView *calendar = m_window->calendar();
        if (calendar->calendarDate().date() != date)
            calendar->setCalendarDate(date.startOfDay());
        return;
    }
    if (date == m_date)
        return;
    m_date = date;
    m_period = PHSunslateDayList::dayPeriod(date);
}

void PHSunslateController::calendarChanged()
{
    WTKEnhancedCalendarView *calendar = m_window->calendar();
    // All mode lists no period: the list and the header stay as they are.
    const std::optional<WABDateBounds> bounds =
        WABFilteredDatesBounds(WABCalendarPeriodState(*calendar), QDate::currentDate());
    if (!bounds)
        return;
    const QDate date = calendar->calendarDate().date();
    const PHSunslateDayList::Period period{bounds->first, bounds->second};
    if (date == m_date && period.left == m_period.left && period.right == m_period.right)
        return;
    m_date = date;
    m_period = period;
    // The lists fetch anew, and a fetch never brings a completed task: the
    // tasks ticked on the day left are no longer kept listed.
    m_tickedHere.clear();
    if (m_source) {
        m_source->dayShown(date);
        prepareFetch();
    }
    m_window->setDisplayedDate(date);
    reload();
}

void PHSunslateController::prepareFetch()
{
    PHDebugLog(QStringLiteral("Sunslate: will fetch tasks with predicate: %1")
                   .arg(PHSunslateDayList::taskFetchPredicateText(m_period)));
    PHDebugLog(QStringLiteral("Sunslate: will fetch events with predicate: %1")
                   .arg(PHSunslateDayList::eventFetchPredicateText(m_period)));
    m_source->prepareFetch(m_period);
}

PHSunslateDayList::TaskFilter PHSunslateController::taskFilter() const
{
    return {m_defaults.boolForKey(QStringLiteral("3.2_FetchHighPriority")),
            m_defaults.boolForKey(QStringLiteral("3.2_FetchCancelled")),
            m_defaults.boolForKey(QStringLiteral("3.2_FetchCompleted"))};
}

void PHSunslateController::reload()
{
    using namespace PHSunslateDayList;
    m_shownTasks.clear();
    if (!m_source || !m_window)
        return;
    const Period &period = m_period;
    const QList<Record> events = fetchEvents(m_source->events(period), period);
    // A task ticked here stays listed, struck through, while the filter shows
    // completed tasks; the fetch itself never brings completed ones.
    const TaskFilter filter = taskFilter();
    QList<Record> ticked;
    QList<Record> others;
    for (const Record &task : m_source->tasks()) {
        if (task.status == completedStatus && m_tickedHere.contains(task.uniqueId)) {
            if (filter.accepts(task))
                ticked.append(task);
        } else {
            others.append(task);
        }
    }
    m_shownTasks = fetchTasks(others, period, filter);
    m_shownTasks += ticked;
    std::stable_sort(m_shownTasks.begin(), m_shownTasks.end(), taskLessThan);
    m_window->setRows(rows(events, m_source->birthdays(m_date), m_shownTasks));
}

void PHSunslateController::toggleTask(int taskIndex, bool ticked)
{
    if (!m_source || taskIndex < 0 || taskIndex >= m_shownTasks.size())
        return;
    const PHSunslateDayList::Record &task = m_shownTasks[taskIndex];
    if (ticked)
        m_tickedHere.insert(task.uniqueId);
    else
        m_tickedHere.remove(task.uniqueId);
    m_source->setTaskStatus(task.uniqueId, PHSunslateDayList::statusAfterToggle(ticked));
    reload();
}

void PHSunslateController::setWeatherService(PHWeatherService *service)
{
    m_weather = service;
    if (m_weather)
        connect(m_weather, &PHWeatherService::weatherReceived, this, &PHSunslateController::applyWeather);
}

void PHSunslateController::applyWeather(const PHWeather::Reading &reading)
{
    m_temperature = reading.temperature;
    updateTitle();
    if (m_window)
        m_window->setWeatherIcon(PHWeather::iconForCode(reading.iconCode));
}

void PHSunslateController::updateClock()
{
    if (!m_window)
        return;
    PHSunslateTimeView *clock = m_window->timeView();
    m_window->setClockSize(clockSize(m_defaults));
    const QString zone = m_defaults.stringForKey(QString::fromLatin1(PHTimeZoneMenu::defaultsKey));
    // An unknown zone, or none chosen yet: the clock keeps the zone it shows.
    if (const std::optional<QTimeZone> chosen = PHTimeZoneMenu::zoneFor(zone))
        clock->setCityTimeZone(*chosen);
}

int PHSunslateController::clockSize(const platform::UserDefaults &defaults)
{
    // None chosen yet: the small clock.
    const QVariant stored = defaults.objectForKey(QStringLiteral("3.2_SunslateClockSize"));
    return stored.isValid() ? stored.toInt() : 1;
}

void PHSunslateController::updateTitle()
{
    if (!m_window)
        return;
    m_window->setTitleLine(PHWeather::titleLine(m_defaults.stringForKey(QStringLiteral("3.2_SunslateCityName")),
                                                m_temperature,
                                                int(m_defaults.integerForKey(QStringLiteral("3.2_SunslateTempIndex"))),
                                                int(m_defaults.integerForKey(QStringLiteral("3.2_SunslateClockSize"))),
                                                QDate::currentDate()));
}
