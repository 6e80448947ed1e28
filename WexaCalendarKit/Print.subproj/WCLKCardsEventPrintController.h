#pragma once

#include "WCLKCardsPrintController.h"

class WBRKEvent;

// Event cards: 13 printable properties; with grouping the cards follow the
// start (all-day first at one start) under date headings, without it all-day
// events come first, each group in the owner's order.
class WCLKCardsEventPrintController : public WCLKCardsPrintController
{
    Q_OBJECT

public:
    explicit WCLKCardsEventPrintController(QObject *parent = nullptr);

    void setEvents(const QList<WBRKEvent *> &events);
    int recordCount() const override;

protected:
    QList<int> printOrder(bool grouping) const override;
    QDate groupDate(int record) const override;
    const WBRKCalendarElement *element(int record) const override;
    WEKPrintCanvasLinePtr summaryLine(int record, const QString &text, const QFont &font,
                                      const QColor &categoryColor) const override;
    void appendRows(int record, qreal width, const Fonts &fonts, QList<WEKPrintCanvasBodyPtr> &bodies) const override;
    // An event of a subscribed calendar wears its calendar's colour, whatever
    // its category.
    QColor cardCategoryColor(int record) const override;

private:
    QList<WBRKEvent *> m_events;
};
