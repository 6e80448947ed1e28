#include "WCLKDayEventPrintController.h"

#include "WCLKPrintKeys.h"

#include <QLocale>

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
    page->setWeekTitle(date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString());
    configure(*page, events, pageNumber);
    return page;
}

int WCLKDayEventPrintController::numberOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &) const
{
    return 1;
}
