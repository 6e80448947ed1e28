#include "WABEventQuickDayController.h"

#include "WABArrayController.h"
#include "WABEventBasicController.h"
#include "WABEventCalendarAnswers.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventFlagImages.h"
#include "WABEventTableView.h"

#include "WCLKEventCalendarHeaderView.h"
#include "WTKImageTextCell.h"

#include "WBRKEvent.h"
#include "WBRKEventDays.h"
#include "WBRKEventManager.h"
#include "WFKCalendar.h"

#include <QLocale>

WABEventQuickDayController::WABEventQuickDayController(WABEventBasicController *owner)
    : WABEventQuickController(owner)
    , m_dayAnswers(std::make_unique<WABEventDailyAnswers>(owner ? owner->navigationCalendar() : nullptr,
                                                          WABCalendarViewRole::QuickDay))
{
    // A row: the event's icon, and its summary over its schedule.
    setWillDisplayRow([this](WTKImageTextCell &cell, const QModelIndex &index) {
        const QVariantList arranged = eventsQuickArrayController()->arrangedObjects();
        auto *event = index.row() < arranged.size() ? arranged.at(index.row()).value<WBRKEvent *>() : nullptr;
        cell.setImage(iconForRow(event));
        cell.setMainPartTitle(event ? rowTitle(event) : QString());
        cell.setShowActionCell(false);
    });
}

QImage WABEventQuickDayController::iconForRow(const WBRKEvent *event) const
{
    return event ? WABEventFlagImages::flagImage(event->allDay(), QColor(), true) : QImage();
}

WABEventQuickDayController::~WABEventQuickDayController()
{
    if (WABEventCalendarDailyView *dayView = quickDayCalendarView())
        dayView->setDataSource(nullptr);
}

bool WABEventQuickDayController::isListedOnDay(const WBRKEvent *event, const QDate &day, const QTimeZone &localZone)
{
    if (!event || !day.isValid() || event->isReply())
        return false;
    if (!event->isRecurrence() && event->hasRecurrenceRule())
        return false;
    return WBRKEventDays::overlapsDays(event, day, day, localZone);
}

QList<WBRKEvent *> WABEventQuickDayController::eventsOfDay(WBRKEventManager *store, const QDate &day,
                                                             const QTimeZone &localZone)
{
    QList<WBRKEvent *> listed;
    if (!store || !day.isValid())
        return listed;
    // Wide enough for any zone: the day a day early and a day late in GMT.
    const QDateTime from(day.addDays(-1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(day.addDays(2), QTime(0, 0), QTimeZone::utc());
    for (WBRKEvent *event : store->eventsBetween(from, to))
        if (!event->isDeleted() && isListedOnDay(event, day, localZone) && !listed.contains(event))
            listed << event;
    return listed;
}

QString WABEventQuickDayController::rowTitle(const WBRKEvent *event)
{
    return QStringLiteral("%1\n%2").arg(event->summary(), event->prettyPrintSchedule());
}

void WABEventQuickDayController::showDay(QWidget *view, const QPoint &point, const QDate &day)
{
    m_day = day;
    QVariantList content;
    for (WBRKEvent *event : eventsOfDay(browser() ? browser()->eventManager() : nullptr, day))
        content << QVariant::fromValue<QObject *>(event);
    eventsQuickArrayController()->setContent(content);
    // The day in the zone the calendars show: a noon of the machine's zone
    // can be another day there.
    m_dayAnswers->setQuickDay(QDateTime(day, QTime(12, 0), WFKCalendar::defaultTimeZone()));
    showWindow(view, point);
    // The popup's day view shows the day looked at, not the pane's day.
    if (WABEventCalendarDailyView *dayView = quickDayCalendarView()) {
        dayView->setDataSource(m_dayAnswers.get());
        dayView->unlockDataReloading();
        dayView->reloadDailyView();
        dayView->reloadData();
        dayView->centreHourGrid();
    }
    // The list's header shows the day as the day view's header writes it.
    const WCLKEventCalendarHeaderView *header = quickDayCalendarView() ? quickDayCalendarView()->headerView() : nullptr;
    const QString dayTitle = header && header->numberOfDays() > 0 ? header->dayTitle(header->numberOfDays() - 1) : QString();
    setListHeaderTitle(dayTitle.isEmpty() ? QLocale().toString(day, QLocale::LongFormat) : dayTitle);
}

void WABEventQuickDayController::present(WABEventBasicController *owner, WABEventQuickDayController *quick,
                                         QWidget *view, const QPoint &point, const QDate &day)
{
    // One inspector per browser, kept from one opening to the next so that
    // the pane comes back on the view (day or list) last chosen; closing the
    // popup only hides it. Another inspector handed in replaces the kept one.
    if (WABEventQuickController *previous = owner->quickController(); previous && previous != quick) {
        owner->setQuickController(nullptr);
        previous->closeActivated();
        previous->deleteLater();
    }
    owner->setQuickController(quick);
    quick->showDay(view, point, day);
}
