#include "WABEventQuickDayController.h"

#include "WABArrayController.h"
#include "WABEventBasicController.h"
#include "WABEventCalendarAnswers.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventFlagImages.h"
#include "WABEventTableView.h"
#include "WABListCellPainter.h"

#include "WBRKEvent.h"
#include "WBRKEventDays.h"
#include "WBRKEventManager.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace {

// The list's rows: the icon and the two-line title of the row's event.
class QuickRowDelegate : public QStyledItemDelegate
{
public:
    QuickRowDelegate(const WABEventQuickDayController *quick, WABArrayController *events, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_quick(quick)
        , m_events(events)
    {
    }

    // The icon at the left, the summary over the schedule beside it, in
    // the list's text colour on the dark popup.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariantList arranged = m_events->arrangedObjects();
        auto *event = index.row() < arranged.size() ? arranged.at(index.row()).value<WBRKEvent *>() : nullptr;
        if (!event) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QRect box = option.rect.adjusted(4, 2, -4, -2);
        // The flag at its own size, centred in the icon's square.
        WABListCellPainter::drawImage(painter, QRect(box.left(), box.top() + (box.height() - 16) / 2, 16, 16),
                                      m_quick->iconForRow(event));
        const QStringList lines = WABEventQuickDayController::rowTitle(event).split(QLatin1Char('\n'));
        const QRect text = box.adjusted(22, 0, 0, 0);
        const QFontMetrics metrics(option.font);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        const int lineHeight = text.height() / 2;
        for (int i = 0; i < lines.size() && i < 2; ++i)
            painter->drawText(QRect(text.left(), text.top() + i * lineHeight, text.width(), lineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(lines.at(i), Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    const WABEventQuickDayController *m_quick;
    WABArrayController *m_events;
};

} // namespace

WABEventQuickDayController::WABEventQuickDayController(WABEventBasicController *owner)
    : WABEventQuickController(owner)
    , m_dayAnswers(std::make_unique<WABEventDailyAnswers>(owner ? owner->navigationCalendar() : nullptr,
                                                          WABCalendarViewRole::QuickDay))
{
    eventTableView()->setItemDelegate(new QuickRowDelegate(this, eventsQuickArrayController(), eventTableView()));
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
    m_headerTitle = QLocale().toString(day, QLocale::LongFormat);
    QVariantList content;
    for (WBRKEvent *event : eventsOfDay(owner() ? owner()->eventManager() : nullptr, day))
        content << QVariant::fromValue<QObject *>(event);
    eventsQuickArrayController()->setContent(content);
    m_dayAnswers->setQuickDay(QDateTime(day, QTime(12, 0)));
    showWindow(view, point);
    // The popup's day view shows the day looked at, not the pane's day.
    if (WABEventCalendarDailyView *dayView = quickDayCalendarView()) {
        dayView->setDataSource(m_dayAnswers.get());
        dayView->unlockDataReloading();
        dayView->reloadDailyView();
        dayView->reloadData();
        dayView->centreHourGrid();
    }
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
