#pragma once

#include "WCLKCalendarMonthlyView.h"

// The month view of tasks: a task runs from its start day to its due day
// (either stands for the other when missing), sorted by start, then latest
// due, then most recently stamped.
class WCLKTaskCalendarMonthlyView : public WCLKCalendarMonthlyView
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
    WCLKTitleCanvas *makeCanvas() override;
    QRectF editorFrame(const QRectF &firstSegment, bool doubleClick) const override;
    qreal lineHeight() const override;
    bool countsItemsOfCellsTooLowForALine() const override { return false; }
    // The view shows no context menu of its own: a right click goes on to
    // the views around it, and the menu of menuAtPoint() shows only where
    // the host asks for it.
    void contextMenuEvent(QContextMenuEvent *event) override;
    QColor editorTextColor(QObject *item, bool doubleClick) const override;
    QColor lineColor(QObject *item) const override;
    const char *defaultUidType() const override;
    const char *defaultUriType() const override;
    QImage dragImage(QObject *item) const override;
    std::pair<const char *, const char *> mailItem() const override;
    bool spaceOpensZoom() const override;
};
