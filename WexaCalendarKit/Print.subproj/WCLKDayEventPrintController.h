#pragma once

#include "WCLKWeekEventPrintController.h"

// The "Day" style: the week style's settings on pages of one day, titled
// with the long date.
class WCLKDayEventPrintController : public WCLKWeekEventPrintController
{
    Q_OBJECT

public:
    explicit WCLKDayEventPrintController(QObject *parent = nullptr);

    std::unique_ptr<WCLKEventCalendarDailyPrintView> createCanvasView(const QRectF &rect, const QString &key,
                                                                      const QList<WBRKEvent *> &events,
                                                                      int pageNumber = 1) const override;
    int numberOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &view) const override;
};
