#pragma once

#include "WABEventQuickController.h"

#include <QDate>
#include <QImage>
#include <QTimeZone>

#include <memory>

class WABEventDailyAnswers;
class WABEventLocalController;
class WBRKEvent;
class WBRKEventManager;

// The quick look of one day of the events pane: the dark popup with the
// day's events in a day view and in a list whose rows show the event's icon
// (all-day or timed, in its label's colour) and its summary over its
// schedule. The pane makes one per quick look and forgets it when its
// window closes.
class WABEventLocalQuickController : public WABEventQuickController
{
    Q_OBJECT
public:
    explicit WABEventLocalQuickController(WABEventLocalController *owner);
    ~WABEventLocalQuickController() override;

    // Fills the popup with the events of `day` and opens it at `point` of
    // `view`.
    void showDay(QWidget *view, const QPoint &point, const QDate &day);
    QDate shownDay() const { return m_day; }
    // The title above the list: the day, written out.
    QString headerTitle() const { return m_headerTitle; }

    // Whether the event is listed in the quick look of `day`: it starts in
    // the day, ends in it or spans it. Timed events with a zone are matched
    // against the day in `localZone`, all-day and floating events against
    // the day in GMT; sources of repeating events (their occurrences are
    // listed) and replies are left out.
    static bool isListedOnDay(const WBRKEvent *event, const QDate &day,
                              const QTimeZone &localZone = QTimeZone::systemTimeZone());
    // The store's events listed on `day`.
    static QList<WBRKEvent *> eventsOfDay(WBRKEventManager *store, const QDate &day,
                                          const QTimeZone &localZone = QTimeZone::systemTimeZone());
    // A list row: the summary over the schedule, and the icon.
    static QString rowTitle(const WBRKEvent *event);
    static QImage rowIcon(const WBRKEvent *event, int size = 16);

private:
    WABEventLocalController *m_pane;
    std::unique_ptr<WABEventDailyAnswers> m_dayAnswers;
    QDate m_day;
    QString m_headerTitle;
};
