#include "WCLKDayEventPrintController.h"

#include "WCLKPrintKeys.h"
#include "WCLKPrintRendering.h"

WCLKDayEventPrintController::WCLKDayEventPrintController(QObject *parent)
    : WCLKWeekEventPrintController(QStringLiteral("WCLKEventDayPrint"), parent)
{
}

std::unique_ptr<WCLKEventCalendarDailyPrintView>
WCLKDayEventPrintController::createCanvasView(const QRectF &rect, const QString &key, const QList<WBRKEvent *> &events,
                                               int pageNumber) const
{
    setCurrentKey(key);
    auto page = std::make_unique<WCLKEventCalendarDailyPrintView>(rect);
    page->setMode(WCLKEventCalendarDailyPrintView::Day);
    const QDate date = WCLKDateOfDayKey(key);
    page->setDate(date);
    // The long date style of the shared formatters, as the cards head their
    // days: no weekday, which the day column's own title already writes.
    page->setWeekTitle(WCLKPrintedDayText(date, true));
    configure(*page, events, pageNumber);
    return page;
}

int WCLKDayEventPrintController::numberOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &) const
{
    return 1;
}
