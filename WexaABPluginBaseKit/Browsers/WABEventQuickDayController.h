#pragma once

#include "WABEventQuickController.h"

#include "WFKCalendar.h"

#include <QDate>
#include <QImage>
#include <QTimeZone>

#include <memory>

class WABEventDailyAnswers;
class WBRKEvent;
class WBRKEventManager;

// The quick look of one day of an event browser: the dark popup with the
// day's events of the browser's store in a day view and in a list whose rows
// show the event's icon and its summary over its schedule. The browser makes
// one per quick look and forgets it when its window closes; a browser may
// colour the rows' flags.
class WABEventQuickDayController : public WABEventQuickController
{
    Q_OBJECT
public:
    explicit WABEventQuickDayController(WABEventBasicController *owner);
    ~WABEventQuickDayController() override;

    // Fills the popup with the events of `day` and opens it at `point` of
    // `view`.
    void showDay(QWidget *view, const QPoint &point, const QDate &day);
    QDate shownDay() const { return m_day; }

    // Makes `quick` the owner's quick look (closing and dropping another one
    // kept before), keeps it for the next opening, and shows the day.
    static void present(WABEventBasicController *owner, WABEventQuickDayController *quick, QWidget *view,
                        const QPoint &point, const QDate &day);

    // Whether the event is listed in the quick look of `day`: it starts in
    // the day, ends in it or spans it. Timed events with a zone are matched
    // against the day in `localZone` (the zone the calendars show, which
    // the user may have set apart from the machine's), all-day and floating
    // events against the day in GMT; sources of repeating events (their
    // occurrences are listed) and replies are left out.
    static bool isListedOnDay(const WBRKEvent *event, const QDate &day,
                              const QTimeZone &localZone = WFKCalendar::defaultTimeZone());
    // The store's events listed on `day`.
    static QList<WBRKEvent *> eventsOfDay(WBRKEventManager *store, const QDate &day,
                                          const QTimeZone &localZone = WFKCalendar::defaultTimeZone());
    // A list row: the summary over the schedule.
    static QString rowTitle(const WBRKEvent *event);

    // The icon of a list row: the event's flag (all-day or appointment) on
    // the popup's shadow, without colour here; a browser may colour it.
    virtual QImage iconForRow(const WBRKEvent *event) const;

private:
    std::unique_ptr<WABEventDailyAnswers> m_dayAnswers;
    QDate m_day;
};
