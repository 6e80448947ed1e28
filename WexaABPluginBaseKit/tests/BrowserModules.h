#pragma once

// Task and event browsers as the modules make them, over real stores, with
// a filter pane each; used by the browser, glue and rendering tests.

#include "WABCalendarFilterController.h"
#include "WABEventBasicController.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventFilterController.h"
#include "WABMonthCalendarAnswers.h"
#include "WABTaskBasicController.h"
#include "WABTaskFilterController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "CWCLKEventCalendarDailyDataSource.h"
#include "WCLKPrintWindowController.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/UserDefaults.h"

#include <QTimeZone>

#include <memory>

// The day the browser tests show.
inline const QDate kMarch4(2026, 3, 4);

// The user defaults the browsers read when they build their views.
struct BrowserDefaults
{
    explicit BrowserDefaults(bool removeButton, bool taskMonthView = true)
    {
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setBool(removeButton, QStringLiteral("3.8_RemoveButtonEnabled"));
        defaults.setBool(taskMonthView, QStringLiteral("3.8_TaskMonthlyViewEnabled"));
        defaults.setInteger(1, QStringLiteral("3_FirstDay"));
        defaults.setInteger(0, QStringLiteral("3_WeekNumberMode"));
    }
};

// Counts what the modules would do with the hooks.
struct HookCalls
{
    int copies = 0;
    int deletes = 0;
    int collapses = 0;
    QList<QVariantList> printed;
    QList<QDateTime> recordedDates;
    QList<QDateTime> recordedWeekDates;
    QList<QDateTime> recordedMonthDates;
};

// What a module does with the hooks, counted; the print window is not shown.
template<typename Browser>
class ModuleHooks : public Browser, public WABCalendarModel
{
public:
    void setLastCalendarDate(const QDateTime &date) override { calls.recordedDates << date; }
    void setLastWeekCalendarDate(const QDateTime &date) override { calls.recordedWeekDates << date; }
    void setLastMonthCalendarDate(const QDateTime &date) override { calls.recordedMonthDates << date; }
    void copy(QObject *) override { ++calls.copies; }
    void delete_(QObject *) override { ++calls.deletes; }
    void collapseSplitView(QObject *) override { ++calls.collapses; }

    HookCalls calls;

protected:
    void showPrintWindow(WCLKPrintWindowController *controller, const QVariantList &records) override
    {
        calls.printed << records;
        delete controller;
    }
};

template<typename Record>
QList<Record *> recordsOf(const std::optional<QVariantList> &list)
{
    QList<Record *> records;
    for (const QVariant &value : list.value_or(QVariantList()))
        if (auto *record = dynamic_cast<Record *>(value.value<QObject *>()))
            records << record;
    return records;
}

class TaskModule : public ModuleHooks<WABTaskBasicController>
{
public:
    // With the plain task filter pane, or the one given.
    explicit TaskModule(WBRKTodoManager *store,
                        std::unique_ptr<WABTaskFilterController> filter = std::make_unique<WABTaskFilterController>())
    {
        setTodoManager(store);
        filter->setModel(this);
        setFilterController(std::move(filter));
        setupInterface();
        filterController()->setupFilterNodes();
    }
    QObject *calendarStore() const override { return todoManager(); }
};

// The week and day views' days, read from the navigation calendar.
class NavigationDays : public CWCLKEventCalendarDailyDataSource
{
public:
    explicit NavigationDays(WTKEnhancedCalendarView *calendar)
        : m_calendar(calendar)
    {
    }
    QList<QDate> days() const
    {
        QList<QDate> days;
        if (m_calendar->activateMode() == kWTKEnhancedCalendarDayMode)
            return {m_calendar->calendarDate().date()};
        for (const QDateTime &date : m_calendar->periodeCalendarDate())
            days << date.date();
        return days;
    }
    int numberOfDays() const override { return int(days().size()); }
    QString title() const override { return m_calendar->calendarDate().toString(QStringLiteral("MMMM yyyy")); }
    QString yearOfDays() const override { return m_calendar->calendarDate().toString(QStringLiteral("yyyy")); }
    QString dayTitle(int column, int length) const override
    {
        return days().value(column).toString(length == 0 ? QStringLiteral("dddd d") : QStringLiteral("ddd d"));
    }
    int dayAsInt(int column) const override { return WABDayAsInt(days().value(column)); }
    int indexOfToday() const override { return -1; }
    int indexOfRelatedDay() const override { return 0; }
    int startHour() const override { return 8; }
    int endHour() const override { return 18; }
    int minutesOffset() const override { return 0; }

private:
    WTKEnhancedCalendarView *m_calendar;
};

class EventModule : public ModuleHooks<WABEventBasicController>
{
public:
    explicit EventModule(WBRKEventManager *store)
    {
        setEventManager(store);
        auto filter = std::make_unique<WABEventFilterController>();
        filter->setModel(this);
        setFilterController(std::move(filter));
        m_days = std::make_unique<NavigationDays>(navigationCalendar());
        setupInterface();
        filterController()->setupFilterNodes();
    }
    // The views go before the days they read.
    ~EventModule() override { destroyInterface(); }
    QObject *calendarStore() const override { return eventManager(); }
    CWCLKEventCalendarDailyDataSource *dailyDataSource(WABEventCalendarDailyView *) override { return m_days.get(); }

private:
    std::unique_ptr<NavigationDays> m_days;
};

// A few tasks and events in the first week of March 2026 and one in April.
class BrowserStores
{
public:
    BrowserStores()
        : tasks(std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none()))
        , events(std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion()))
    {
    }

    WBRKTodo *task(const char *summary, const QDate &due, int priority = 0)
    {
        auto *task = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        tasks->managedObjectContext()->assignObjectToPersistentStore(task, tasks->primaryStore());
        task->setSummary(QString::fromUtf8(summary));
        task->setDtstart(QDateTime(due, QTime(9, 0), QTimeZone::utc()));
        task->setDue(QDateTime(due, QTime(17, 0), QTimeZone::utc()));
        task->setPriority(priority);
        return task;
    }

    WBRKEvent *event(const char *summary, const QDate &day, int hour, int hours = 1)
    {
        auto *event = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(event, events->primaryStore());
        event->setSummary(QString::fromUtf8(summary));
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDateTime start(day, QTime(hour, 0), zone);
        event->setDtstart(start, zone, false);
        event->setDtend(start.addSecs(3600 * hours), zone, false);
        return event;
    }

    bool save() { return tasks->saveToArchive() && events->saveToArchive(); }

    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
};
