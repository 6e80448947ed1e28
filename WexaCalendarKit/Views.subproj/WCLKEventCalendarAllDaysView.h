#pragma once

#include "WCLKAllDayFeedback.h"
#include "WCLKCalendarDrag.h"
#include "WCLKDayGridGeometry.h"
#include "WCLKDayGridLayout.h"
#include "WCLKEventObservation.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QMimeData;
class WBRKEvent;
class WCLKCalendarViewDelegate;
class WCLKEventCanvas;
namespace platform {
class ArrayController;
}

// The all-day strip of the day and week view: all-day events as bars over
// the day columns, one 21-point band per lane from the top. It lines up with
// the hour grid (45-point ruler at the left, the scroller's width kept free at
// the right) and asks its owner for a height that fits its lanes.
class WCLKEventCalendarAllDaysView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEventCalendarAllDaysView(QWidget *parent = nullptr);
    ~WCLKEventCalendarAllDaysView() override;

    void setNumberOfDays(int numberOfDays) { m_days.setNumberOfDays(numberOfDays); }
    int numberOfDays() const { return m_days.numberOfDays(); }
    void setDayAsInt(int day, int column) { m_days.setDayAsInt(day, column); }
    void highlightAtIndex(int column) { m_highlightedIndex = column; }
    // Today's column colour; an invalid colour draws no highlight.
    void setHighlightedColor(const QColor &color);
    QColor highlightedColor() const { return m_highlightedColor; }
    void setSelectedColumn(int column) { m_selectedColumn = column; }
    int selectedColumn() const { return m_selectedColumn; }
    // Column separators and the base of the selected column's tint.
    void setColumnColor(const QColor &color) { m_columnColor = color; }
    QColor columnColor() const { return m_columnColor; }
    // Kept for callers; the drawing tints with the column colour.
    void setSelectedColor(const QColor &color) { m_selectedColor = color; }
    QColor selectedColor() const { return m_selectedColor; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // The pasteboard types an event is dragged out and taken back under, as
    // in the hour grid: "WABUIDEvent" and "WABURIEvent" unless set.
    void setUidType(const QString &type);
    QString uidType() const { return QString::fromLatin1(m_uidType); }
    void setUriType(const QString &type);
    QString uriType() const { return QString::fromLatin1(m_uriType); }
    void setHUDMode(bool hud);
    bool isHudMode() const { return m_hud; }
    void setDelegate(WCLKCalendarViewDelegate *delegate) { m_delegate = delegate; }
    void setScrollerWidth(qreal width) { m_scrollerWidth = width; }

    void bindEvents(platform::ArrayController *controller);
    void lockDataReloading() { m_locked = true; }
    void unlockDataReloading() { m_locked = false; }
    bool isLocked() const { return m_locked; }
    void reloadData();

    WCLKDayGridGeometry gridGeometry() const;
    int numberOfLanes() const { return int(m_lanes.size()); }
    const WCLKLaneRoots<WCLKEventAllDayNode> &lanes() const { return m_lanes; }
    const WCLKEventAllDayNode *nodeAtPoint(QPointF point, int *lane = nullptr) const;
    // Every bar of the layout, lane by lane (WCLKDrawnShapes).
    Q_INVOKABLE QVariantList drawnShapes() const;
    // The events drawn, as assistive technology reads them.
    Q_INVOKABLE QVariantList accessibleParts() const { return drawnShapes(); }
    QList<WBRKEvent *> selectedEvents() const;
    const WCLKEventObservation &observation() const { return m_observation; }

    // Retitles the event's bar in place; the editor takes that event and its
    // title. Nothing for an event without a bar or with an open start.
    void editEvent(WBRKEvent *event);
    // Remembers the event: its title editing starts after the next full
    // layout, once.
    void shouldEditEvent(WBRKEvent *event) { m_shouldBeEditedEvent = event; }
    WCLKEventCanvas *titleEditor() const { return m_editor; }

    // Editing actions for the delegate, as in the hour grid, and the context
    // menu at a point (it selects the bar under it first).
    bool performEditingAction(const QString &action);
    bool validateEditingAction(const QString &action) const;
    QMenu *menuAtPoint(QPointF point, QPoint globalPosition);

    // Drops, as in the hour grid, in whole days. The strip's own event,
    // dragged out and coming back, is moved (or duplicated) where it lands.
    Qt::DropAction dragOperation(const QMimeData *data, QPointF point);
    void concludeDrop(const QMimeData *data, QPointF point, bool fromOutside);
    // The drag left the strip (or went on to the hour grid): its feedback
    // goes; the strip's own event counts as dragged out again.
    void abortDragging();
    // An event of the strip is on a drag out of it, and not over it now.
    bool isDraggedOut() const { return m_draggingOut && m_draggedOut; }
    QRectF draggedRect() const { return m_draggedRect; }
    // What the drag feedback shows now: None when nothing is dragged over.
    WCLKAllDayFeedback::Kind feedbackKind() const;

    // A bar being moved or resized inside the strip is shown only by the
    // drag feedback; dragged out, or copied, it shows at its place again.
    bool isHiddenByDragFeedback(const WBRKEvent *event) const;

Q_SIGNALS:
    // After every layout: the owner gives the strip 24 × (lanes + 1) points.
    void lanesChanged(int lanes);
    void columnClicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum class Edge { None, Start, End };

    void layout(WCLKHourGridPass pass);
    void fullLayout();
    void eventChanged(const QString &key);
    void selectOnly(WBRKEvent *event);
    bool consents(WBRKEvent *event) const;
    // Moves the dragged bar's first day to the column when the bar fits there.
    void moveBarTo(int column);
    // Sends the move or duplication of the dragged bar to `column` and ends the gesture.
    void finishMove(int column);
    void resetGesture();
    void dragOut();
    // Opens the title editor over the bar; the callers have asked for consent.
    void editTitle(const WCLKEventAllDayNode &node, int lane, const QColor &textColor);
    QColor colorOfEvent(WBRKEvent *event) const;
    // The colour of the picture an event dragged out shows.
    QColor dragImageColorOf(WBRKEvent *event) const;
    // The days a dropped event from elsewhere spans.
    int droppedEventColumns(const WCLKCalendarDrag::DropContents &drop) const;
    // The colour of the drag feedback of a bar of the event.
    QColor trackingColorOf(WBRKEvent *event) const;
    // The grip of a bar under the point (of a selected one only, when
    // asked): its closed start or end.
    Edge gripAtPoint(QPointF point, bool selectedOnly, const WCLKEventAllDayNode **node = nullptr,
                     int *lane = nullptr) const;
    // The resize cursor areas, worked out from the bars as they are drawn
    // now: 2 points wide, 1 point in from the closed start of the last
    // selected bar (in lane order) that has one, and 1 point in from the
    // drawn closed end of the last that has one. Empty when no selected bar
    // gives them, and when read-only.
    struct ResizeCursorAreas
    {
        QRectF start, end;
    };
    ResizeCursorAreas resizeCursorAreas() const;
    bool isOverResizeCursorArea(QPointF point) const;

    WCLKDayColumns m_days;
    WCLKLaneRoots<WCLKEventAllDayNode> m_lanes;
    QList<WBRKEvent *> m_events;
    WCLKEventObservation m_observation;
    QPointer<platform::ArrayController> m_controller;
    WCLKCalendarViewDelegate *m_delegate = nullptr;
    int m_highlightedIndex = 0;
    int m_selectedColumn = 0;
    bool m_readOnly = false;
    bool m_hud = false;
    bool m_locked = true;
    qreal m_scrollerWidth = 0;
    QColor m_columnColor{204, 204, 204};
    QColor m_highlightedColor{233, 243, 250};
    QColor m_selectedColor{242, 242, 242};
    QByteArray m_uidType{WCLKCalendarDrag::kUidEventType};
    QByteArray m_uriType{WCLKCalendarDrag::kUriEventType};

    // Moving a bar.
    QPointer<WBRKEvent> m_draggedEvent;
    QPointer<WBRKEvent> m_shouldBeEditedEvent;
    QPointF m_pressPoint;
    QRectF m_draggedRect;
    qint64 m_draggedStartMode = 0;
    qint64 m_draggedEndMode = 0;
    qint64 m_draggedStart = 0;
    bool m_moving = false;
    // Resizing: the bar's first or last day follows the pointer.
    Edge m_resizing = Edge::None;
    qint64 m_draggedEnd = 0;
    bool m_duplicating = false;
    bool m_pendingDoubleClick = false;
    bool m_dropFeedback = false;
    WCLKAllDayFeedback::Kind m_dropKind = WCLKAllDayFeedback::Kind::None;
    // A drag out runs; the event is off the strip (false: back over it).
    bool m_draggingOut = false;
    bool m_draggedOut = false;
    int m_dropColumn = 0;

    WCLKEventCanvas *m_editor = nullptr;
    // The menu last shown: the delegate's last one, or the own one.
    QPointer<QMenu> m_eventMenu;
};
