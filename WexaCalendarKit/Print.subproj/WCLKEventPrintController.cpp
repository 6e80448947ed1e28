#include "WCLKEventPrintController.h"

#include "WBRKEvent.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKDayEventPrintController.h"
#include "WCLKMonthEventPrintController.h"
#include "WCLKPrintKeys.h"
#include "WCLKPrintStyleSettings.h"
#include "WCLKStrings.h"
#include "WCLKWeekEventPrintController.h"
#include "WFKCalendar.h"

#include <QPainter>

#include <map>

namespace {

// An event's start and end as the calendar shows them, so that its pages are
// the days its boxes are drawn on: all-day and floating events by their own
// clock, the others in the calendar's time zone.
std::pair<QDateTime, QDateTime> eventPrintSpan(const WBRKEvent &event)
{
    if (event.allDay() || event.isFloating()) {
        const auto at = [](const WBRKEvent::Components &c) {
            return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second), QTimeZone::utc());
        };
        return {at(event.floatingStartDateComponents()), at(event.floatingEndDateComponents())};
    }
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    return {event.dtstart().toTimeZone(zone), event.dtend().toTimeZone(zone)};
}

} // namespace

struct WCLKEventPrintController::Private
{
    QList<WBRKEvent *> events;
    std::unique_ptr<WCLKCardsEventPrintController> cards;
    std::unique_ptr<WCLKMonthEventPrintController> month;
    std::unique_ptr<WCLKWeekEventPrintController> week;
    std::unique_ptr<WCLKDayEventPrintController> day;
    // The pages of each style, keyed on the style's first use.
    mutable std::map<Style, WCLKKeyedRecords<WBRKEvent *>> pages;

    const WCLKKeyedRecords<WBRKEvent *> &pagesOf(Style of) const;
};

const WCLKKeyedRecords<WBRKEvent *> &WCLKEventPrintController::Private::pagesOf(Style of) const
{
    auto found = pages.find(of);
    if (found != pages.end())
        return found->second;
    WCLKKeyedRecords<WBRKEvent *> &keyed = pages[of];
    for (WBRKEvent *event : events) {
        if (!event)
            continue;
        const auto [start, end] = eventPrintSpan(*event);
        keyed.add(event, of == DayStyle    ? WCLKDayKeys(start, end)
                         : of == WeekStyle ? WCLKWeekKeys(start, end, week->firstWeekday())
                                           : WCLKMonthKeys(start, end));
    }
    keyed.keys = of == WeekStyle ? WCLKOrderedWeekKeys(keyed.keys) : WCLKOrderedMonthOrDayKeys(keyed.keys);
    return keyed;
}

WCLKEventPrintController::WCLKEventPrintController(const QList<WBRKEvent *> &events, QObject *parent)
    : WCLKPrintWindowController(parent)
    , d(std::make_unique<Private>())
{
    d->events = events;
    d->cards = std::make_unique<WCLKCardsEventPrintController>();
    d->cards->setEvents(events);
    d->month = std::make_unique<WCLKMonthEventPrintController>();
    d->week = std::make_unique<WCLKWeekEventPrintController>();
    d->day = std::make_unique<WCLKDayEventPrintController>();
    for (QObject *style : std::initializer_list<QObject *>{d->cards.get(), d->month.get(), d->week.get(), d->day.get()})
        connect(style, SIGNAL(settingsChanged()), this, SLOT(reloadPreview()));

    Setup setup;
    setup.windowName = QStringLiteral("WCLKEventPrint");
    setup.countText
        = events.size() == 1 ? WCLKTranslated("1 Event") : WCLKTranslated("%1 Events").arg(events.size());
    setup.helpKey = QStringLiteral("3.2_HELP_EVENT_PRINT");
    setup.previewPrefix = QStringLiteral("WBRKEvent");
    setup.styles = {{WCLKTranslated("Cards"), CardsStyle, d->cards->settingsView(), true},
                    {WCLKTranslated("Month"), MonthStyle, d->month->settingsView()},
                    {WCLKTranslated("Week"), WeekStyle, d->week->settingsView()},
                    {WCLKTranslated("Day"), DayStyle, d->day->settingsView()}};
    // Calendar pages are wider than high: the event window opens in landscape.
    setup.orientation = QPageLayout::Landscape;
    setUp(setup);
}

WCLKEventPrintController::~WCLKEventPrintController() = default;

WCLKCardsEventPrintController *WCLKEventPrintController::cardsController() const { return d->cards.get(); }
WCLKMonthEventPrintController *WCLKEventPrintController::monthController() const { return d->month.get(); }
WCLKWeekEventPrintController *WCLKEventPrintController::weekController() const { return d->week.get(); }
WCLKDayEventPrintController *WCLKEventPrintController::dayController() const { return d->day.get(); }

void WCLKEventPrintController::setCategoryController(const WCLKCategoryController *categories)
{
    d->cards->setCategoryController(categories);
    d->month->setCategoryController(categories);
    d->week->setCategoryController(categories);
    d->day->setCategoryController(categories);
    reloadPreview();
}

WCLKEventPrintController::Style WCLKEventPrintController::style() const
{
    return Style(styleTag());
}

QStringList WCLKEventPrintController::pageKeys() const
{
    return style() == CardsStyle ? QStringList() : d->pagesOf(style()).keys;
}

void WCLKEventPrintController::prepareStylePages()
{
    if (style() == CardsStyle)
        layOutCards(*d->cards);
}

bool WCLKEventPrintController::hasKeyedStylePages() const
{
    return style() != CardsStyle && d->pages.count(style()) > 0;
}

int WCLKEventPrintController::stylePageCount() const
{
    return style() == CardsStyle ? cardPageCount() : int(d->pagesOf(style()).keys.size());
}

void WCLKEventPrintController::drawStylePage(int index, const QSizeF &size, QPainter &painter) const
{
    if (style() == CardsStyle) {
        drawCardPage(*d->cards, index, size, painter);
        return;
    }
    const WCLKKeyedRecords<WBRKEvent *> &keyed = d->pagesOf(style());
    const QString key = keyed.keys.value(index);
    const QRectF rect(QPointF(), size);
    const QList<WBRKEvent *> records = keyed.records.value(key);
    if (style() == MonthStyle) {
        if (auto page = d->month->createMonthCanvasView(rect, key, records, index + 1))
            page->drawPage(painter);
        return;
    }
    const WCLKWeekEventPrintController &controller = style() == DayStyle ? *d->day : *d->week;
    controller.createCanvasView(rect, key, records, index + 1)->drawPage(painter);
}

void WCLKEventPrintController::saveStyleSettings(int tag, QVariantMap &values) const
{
    switch (tag) {
    case CardsStyle:
        d->cards->saveSettings(values);
        break;
    case MonthStyle:
        d->month->settings()->saveSettings(values);
        break;
    case WeekStyle:
        d->week->settings()->saveSettings(values);
        break;
    case DayStyle:
        d->day->settings()->saveSettings(values);
        break;
    }
}

void WCLKEventPrintController::reloadStyleWidgets(int tag, const QVariantMap &values)
{
    switch (tag) {
    case CardsStyle:
        d->cards->reloadWidgets(values);
        break;
    case MonthStyle:
        d->month->settings()->reloadWidgets(values);
        break;
    case WeekStyle:
        d->week->settings()->reloadWidgets(values);
        break;
    case DayStyle:
        d->day->settings()->reloadWidgets(values);
        break;
    }
}
