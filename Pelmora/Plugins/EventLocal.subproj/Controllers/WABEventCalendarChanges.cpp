#include "WABEventCalendarChanges.h"

#include "WABEventCalendarAnswers.h"
#include "WABEventCreation.h"
#include "WABEventInsertion.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalQuickController.h"
#include "WABEventMoves.h"

#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventQuickDayController.h"
#include "WTKEnhancedCalendarView.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QStackedWidget>
#include <QUrl>

#include <algorithm>

WABEventCalendarChanges::WABEventCalendarChanges(WABEventLocalController &pane)
    : m_pane(pane)
{
}

WABEventCalendarChanges::~WABEventCalendarChanges() = default;

WABEventMonthAnswers *WABEventCalendarChanges::monthAnswers()
{
    if (!m_monthAnswers)
        m_monthAnswers = std::make_unique<WABEventMonthAnswers>(m_pane.navigationCalendar());
    return m_monthAnswers.get();
}

WABEventDailyAnswers *WABEventCalendarChanges::dailyAnswers()
{
    if (!m_weekAnswers) {
        m_weekAnswers = std::make_unique<WABEventDailyAnswers>(m_pane.navigationCalendar(), WABCalendarViewRole::Week);
        return m_weekAnswers.get();
    }
    if (!m_dayAnswers)
        m_dayAnswers = std::make_unique<WABEventDailyAnswers>(m_pane.navigationCalendar(), WABCalendarViewRole::Day);
    return m_dayAnswers.get();
}

WCLKEventCalendarMonthlyDataSource *WABEventCalendarChanges::monthlyDataSource()
{
    return monthAnswers();
}

CWCLKEventCalendarDailyDataSource *WABEventCalendarChanges::dailyDataSource()
{
    return dailyAnswers();
}

bool WABEventCalendarChanges::navigationShowsMonths() const
{
    const WTKEnhancedCalendarView *calendar = m_pane.navigationCalendar();
    return calendar && calendar->activateMode() == kWTKEnhancedCalendarMonthMode;
}

WABEventLocalQuickController *WABEventCalendarChanges::showQuickLook(QWidget *view, const QPoint &point,
                                                                    const QDate &day)
{
    // Each opening makes a quick look of its own, on its day view first;
    // the pane keeps it as its quick look until its window closes.
    auto *quick = new WABEventLocalQuickController(&m_pane);
    WABEventLocalController *pane = &m_pane;
    QObject::connect(quick, &WCLKEventQuickController::windowWillClose, quick, [pane, quick] {
        if (pane->quickController() == quick)
            pane->setQuickController(nullptr);
        quick->deleteLater();
    });
    WABEventQuickDayController::present(&m_pane, quick, view, point, day);
    return quick;
}

void WABEventCalendarChanges::showMonthCellQuickLook(int tag, const QPoint &point)
{
    const QDate day = monthCellDay(tag);
    if (day.isValid())
        showQuickLook(m_pane.monthCalendarView(), point, day);
}

const WABEventDailyAnswers *WABEventCalendarChanges::shownDailyAnswers() const
{
    QWidget *shown = m_pane.calendarTabView() ? m_pane.calendarTabView()->currentWidget() : nullptr;
    if (shown && shown == m_pane.dayCalendarView())
        return m_dayAnswers.get();
    return m_weekAnswers.get();
}

std::optional<QDate> WABEventCalendarChanges::columnDay(int column) const
{
    const WABEventDailyAnswers *answers = shownDailyAnswers();
    if (!answers)
        return std::nullopt;
    const QDate day = QDate::fromString(QString::number(answers->dayAsInt(column)), QStringLiteral("yyyyMMdd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QDate WABEventCalendarChanges::monthCellDay(int tag)
{
    return monthAnswers()->answers().dateOfCell(tag);
}

std::optional<QDate> WABEventCalendarChanges::selectedDay() const
{
    return m_pane.selectedCalendarDay(m_monthAnswers.get(), m_weekAnswers.get(), m_dayAnswers.get());
}

void WABEventCalendarChanges::save()
{
    if (m_pane.eventModel())
        m_pane.eventModel()->saveDataSource();
    else if (m_pane.eventManager())
        m_pane.eventManager()->saveToArchive();
}

std::optional<int> WABEventCalendarChanges::askRecurringScope(WBRKEvent *event) const
{
    if (!event->isRecurrence() || event->isIcsDetached())
        return int(WABEventMoves::Scope::OnlyThis);
    const std::optional<WABEventMoves::Scope> scope = WABEventMoves::askScope();
    return scope ? std::optional<int>(int(*scope)) : std::nullopt;
}

void WABEventCalendarChanges::moveItem(QObject *item, int tag)
{
    auto *event = qobject_cast<WBRKEvent *>(item);
    if (!event || !m_monthAnswers)
        return;
    const QDate day = m_monthAnswers->answers().dateOfCell(tag);
    if (!day.isValid())
        return;
    const int days = WABEventInsertion::dayShift(event, day);
    if (days == 0)
        return;
    const std::optional<int> scope = askRecurringScope(event);
    if (!scope)
        return;
    // A recurring source moved in the month takes its occurrences along:
    // the user confirms first.
    if (!event->isRecurrence() && event->hasRecurrenceRule() && !WABEventMoves::confirmSourceChange())
        return;
    if (WBRKEvent *moved = WABEventMoves::moveByDays(m_pane.eventManager(), event, days, WABEventMoves::Scope(*scope),
                                                     m_pane.shownOccurrenceWindows())) {
        if (m_pane.eventModel())
            m_pane.eventModel()->saveDataSource();
        m_pane.setSelectedObjects({QVariant::fromValue<QObject *>(moved)});
    }
}

void WABEventCalendarChanges::duplicateItem(QObject *item, int tag)
{
    auto *event = qobject_cast<WBRKEvent *>(item);
    if (!event || !m_monthAnswers)
        return;
    const QDate day = m_monthAnswers->answers().dateOfCell(tag);
    const QString text = event->icsStringRepresentation();
    if (!day.isValid() || text.isEmpty())
        return;
    const QList<WBRKEvent *> inserted = m_pane.insertEvents({text}, QVariantList{event->primaryCategoryId()}, day);
    QVariantList selection;
    for (WBRKEvent *copy : inserted)
        selection << QVariant::fromValue<QObject *>(copy);
    m_pane.setSelectedObjects(selection);
}

void WABEventCalendarChanges::flagItself(WBRKEvent *event)
{
    // Here the event itself is offered for an update whatever its
    // attendees' roles; elsewhere the series is flagged by their roles.
    if (event && !event->showAttendees().isEmpty())
        event->setSendUpdate(true);
}

void WABEventCalendarChanges::changeEvent(WBRKEvent *event, const std::function<void(WBRKEvent *, bool)> &apply,
                                          bool flagsItself)
{
    if (!event)
        return;
    const std::optional<int> scope = askRecurringScope(event);
    if (!scope)
        return;
    const bool series = WABEventMoves::Scope(*scope) == WABEventMoves::Scope::All && event->isRecurrence();
    WBRKEvent *changed = WABEventMoves::changeDates(
        m_pane.eventManager(), event, WABEventMoves::Scope(*scope), [&](WBRKEvent *target) { apply(target, series); },
        m_pane.shownOccurrenceWindows());
    if (!changed)
        return;
    if (flagsItself && !event->isRecurrence())
        flagItself(changed);
    save();
    m_pane.arrayController()->rearrangeObjects();
    m_pane.selectEvent(changed);
}

void WABEventCalendarChanges::retitle(WBRKEvent *event, const QString &newTitle)
{
    if (!event || event->summary() == newTitle)
        return;
    changeEvent(event, [&newTitle](WBRKEvent *target, bool) { target->setSummary(newTitle); }, true);
}

void WABEventCalendarChanges::moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes)
{
    const std::optional<QDate> day = columnDay(startColumn);
    if (!event || !day)
        return;
    const QDateTime start = WABEventCreation::gridTime(*day, startMinutes);
    if (allDaysView) {
        // Each event keeps its own number of days.
        changeEvent(event, [start](WBRKEvent *target, bool) {
            const QDate first = start.date();
            WABEventMoves::setAllDaySpan(target, first, first.addDays(WABEventMoves::allDayLength(target)));
        }, true);
        return;
    }
    changeEvent(event, [start](WBRKEvent *target, bool) {
        const qint64 minutes = target->dtend().isValid() ? target->dtstart().secsTo(target->dtend()) / 60 : 0;
        WABEventMoves::setTimedSpan(target, start, start.addSecs(minutes * 60));
    });
}

void WABEventCalendarChanges::changeEventSpan(WBRKEvent *event, bool allDaysView, int startColumn, int startMinutes,
                                              int endColumn, int endMinutes, bool dropped)
{
    const std::optional<QDate> first = columnDay(startColumn);
    if (!event || !first)
        return;
    if (allDaysView) {
        // The strip's end column is exclusive.
        const QDate last = first->addDays(std::max(0, endColumn - startColumn - 1));
        changeEvent(event, [&](WBRKEvent *target, bool) { WABEventMoves::setAllDaySpan(target, *first, last); });
        return;
    }
    const std::optional<QDate> lastDay = columnDay(endColumn);
    if (!lastDay)
        return;
    const QDateTime start = WABEventCreation::gridTime(*first, startMinutes);
    const QDateTime end = WABEventCreation::gridTime(*lastDay, endMinutes);
    changeEvent(event, [&](WBRKEvent *target, bool series) {
        if (dropped) {
            // Dropped from a strip, the event becomes timed.
            WABEventMoves::setTimedSpanInDefaultZone(target, start, end);
        } else if (!series) {
            WABEventMoves::setTimedSpan(target, start, end);
        } else {
            // A stretched series keeps its days and takes the new times of day.
            const QTimeZone zone = WFKCalendar::defaultTimeZone();
            const QDate ownFirst = target->dtstart().toTimeZone(zone).date();
            const QDate ownLast = target->dtend().isValid() ? target->dtend().toTimeZone(zone).date() : ownFirst;
            WABEventMoves::setTimedSpan(target, WABEventCreation::gridTime(ownFirst, startMinutes),
                                        WABEventCreation::gridTime(ownLast, endMinutes));
        }
    });
}

WBRKEvent *WABEventCalendarChanges::duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn,
                                                   int startMinutes)
{
    const std::optional<QDate> day = columnDay(startColumn);
    const QString text = event ? event->icsStringRepresentation() : QString();
    if (!day || text.isEmpty() || event->subscribeInfo())
        return nullptr;
    WBRKEventManager *store = m_pane.eventManager();
    // The copy is made as a pasted event is: a unique id of its own, the
    // category, and alarms under the rule for outside data.
    const WABEventInsertion::Result result = WABEventInsertion::insertEvents(
        store, {text}, QVariantList{event->primaryCategoryId()}, *day, m_pane.shownOccurrenceWindows());
    WBRKEvent *copy = result.inserted.value(0);
    if (!copy)
        return nullptr;
    copy->stopAlarms();
    if (!allDaysView) {
        const QDateTime start = WABEventCreation::gridTime(*day, startMinutes);
        const qint64 minutes = copy->dtend().isValid() ? copy->dtstart().secsTo(copy->dtend()) / 60 : 0;
        WABEventMoves::setTimedSpan(copy, start, start.addSecs(minutes * 60));
    }
    WABEventMoves::finishDateChange(store, copy, m_pane.shownOccurrenceWindows());
    if (allDaysView && !event->showAttendees().isEmpty())
        copy->setSendUpdate(true);
    if (m_pane.eventModel())
        m_pane.eventModel()->saveDataSource();
    else
        store->saveToArchive();
    m_pane.fetch();
    m_pane.selectEvent(copy);
    return copy;
}

void WABEventCalendarChanges::editEventWithURI(bool allDaysView, const QString &uri, int startColumn,
                                               int startMinutes, int endColumn, int endMinutes)
{
    if (uri.isEmpty()) {
        qWarning("*** Cannot create edit event, no URI provided ***");
        return;
    }
    WBRKEventManager *store = m_pane.eventManager();
    if (!store)
        return;
    const platform::ManagedObjectID id =
        store->managedObjectContext()->persistentStoreCoordinator()->managedObjectIDForURIRepresentation(QUrl(uri));
    auto *event = qobject_cast<WBRKEvent *>(store->managedObjectContext()->objectRegisteredForID(id));
    changeEventSpan(event, allDaysView, startColumn, startMinutes, endColumn, endMinutes, true);
}
