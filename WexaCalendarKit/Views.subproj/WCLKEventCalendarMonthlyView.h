#pragma once

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCalendarMonthlyView.h"

#include <vector>

// The month view of events: all-day events take the first lanes, then
// earlier starts, ties to the most recently stamped; a timed event that ends
// at midnight does not cover its last day.
class WCLKEventCalendarMonthlyView : public WCLKCalendarMonthlyView
{
    Q_OBJECT

public:
    using WCLKCalendarMonthlyView::WCLKCalendarMonthlyView;

protected:
    const char *kindClassName() const override { return staticMetaObject.className(); }
    WCLKMonthSpan spanOf(QObject *item) const override;
    bool isItem(QObject *object) const override;
    void drawLine(QObject *item, QPainter &painter, const WCLKDrawContext &context, const QRectF &rect,
                  qint64 startMode, qint64 endMode, bool selected, bool drawText) const override;
    void sortItems(QList<QObject *> &items) const override;
    QList<WCLKMonthSpan> sortedSpans(QList<QObject *> items) const override;
    WCLKTitleCanvas *makeCanvas() override;
    QRectF editorFrame(const QRectF &firstSegment, bool doubleClick) const override;
    QFont hostEditorFont() const override;
    QColor editorTextColor(QObject *item, bool doubleClick) const override;
    QColor lineColor(QObject *item) const override;
    const char *defaultUidType() const override;
    const char *defaultUriType() const override;
    QImage dragImage(QObject *item) const override;
    std::pair<const char *, const char *> mailItem() const override;
    bool spaceOpensZoom() const override;

private:
    // What a layout worked out of an event's values, under the stamp of
    // those values (platform::valuesStamp()).
    struct Placed
    {
        quint64 valuesStamp = 0; // 0: to be read
        WBRKEventCalendarExtensions::MonthOrderKey key = {};
        WCLKMonthSpan span = {};
    };

    // The compact rows of the last layout, laid out in m_placedZone: one per
    // item of m_placedItems, in its order. m_placedGeneration is the values
    // generation after it (platform::valuesGeneration()).
    mutable QList<QObject *> m_placedItems;
    mutable std::vector<Placed> m_placed;
    mutable QTimeZone m_placedZone;
    mutable quint64 m_placedGeneration = 0;
};
