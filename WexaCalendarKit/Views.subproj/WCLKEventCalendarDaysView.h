#pragma once

#include "WCLKCalendarDrag.h"
#include "WCLKDayGridGeometry.h"
#include "WCLKDayGridLayout.h"
#include "WCLKEventObservation.h"
#include "platform/ui/Painting.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QMimeData;
class QTimer;
class WBRKEvent;
class WCLKCalendarViewDelegate;
class WCLKEventCanvas;
namespace platform {
class ArrayController;
}

// The hour grid of the day and week view: one column per shown day, one
// point per minute (1440 high), a 45-point hour ruler at the left. Events
// come from an array controller ("events" are its arranged objects,
// "selectedEvents" its selected objects); each event becomes one box per
// column it covers, boxes that overlap stand side by side in lanes.
//
// Every change made with the mouse ends in one request to the delegate.
class WCLKEventCalendarDaysView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEventCalendarDaysView(QWidget *parent = nullptr);
    ~WCLKEventCalendarDaysView() override;

    // Days.
    void setNumberOfDays(int numberOfDays);
    int numberOfDays() const { return m_days.numberOfDays(); }
    void setDayAsInt(int day, int column);
    // The column of a day; nothing when not shown.
    std::optional<int> columnWithDate(int day) const { return m_days.columnWithDate(day); }
    void highlightAtIndex(int column) { m_highlightedIndex = column; }
    // Today's column colour; an invalid colour draws no highlight.
    void setHighlightedColor(const QColor &color);
    QColor highlightedColor() const { return m_highlightedColor; }
    // Column separators, hour lines and the base of the shading and of the
    // selected tint; half-hour lines; the tracking feedback's colour (mouse
    // editing sets it to the edited event's). The selected colour is kept
    // for callers; the drawing tints with the column colour.
    void setColumnColor(const QColor &color) { m_columnColor = color; }
    QColor columnColor() const { return m_columnColor; }
    void setHalfHourColor(const QColor &color) { m_halfHourColor = color; }
    QColor halfHourColor() const { return m_halfHourColor; }
    void setTrackingColor(const QColor &color) { m_trackingColor = color; }
    QColor trackingColor() const { return m_trackingColor; }
    void setSelectedColor(const QColor &color) { m_selectedColor = color; }
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColumn(int column) { m_selectedColumn = column; }
    int selectedColumn() const { return m_selectedColumn; }
    void setStartHour(int hour) { m_startHour = hour; }
    void setEndHour(int hour) { m_endHour = hour; }
    void setMinutesOffset(int minutes) { m_minutesOffset = minutes; }
    int minutesOffset() const { return m_minutesOffset; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setHUDMode(bool hud);
    bool isHudMode() const { return m_hud; }
    void setDelegate(WCLKCalendarViewDelegate *delegate) { m_delegate = delegate; }
    WCLKCalendarViewDelegate *delegate() const { return m_delegate; }
    // The pasteboard types an event is dragged out and taken back under
    // (its unique id, its record URI): "WABUIDEvent" and "WABURIEvent" unless
    // set. Only a type the pasteboard table knows is taken.
    void setUidType(const QString &type);
    QString uidType() const { return QString::fromLatin1(m_uidType); }
    void setUriType(const QString &type);
    QString uriType() const { return QString::fromLatin1(m_uriType); }
    // The scroller width kept outside the columns (the composite sets it).
    void setScrollerWidth(qreal width) { m_scrollerWidth = width; }

    // The current-time line, refreshed every minute. The clock answers now
    // (tests fix it).
    void setShowCurrentTime(bool show);
    bool showCurrentTime() const { return m_showCurrentTime; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // "events" and "selectedEvents" bound to one array controller; null unbinds.
    void bindEvents(platform::ArrayController *controller);
    // While locked every change notification is ignored; the owner then asks
    // for a full layout with reloadData(). A new grid starts locked.
    void lockDataReloading() { m_locked = true; }
    void unlockDataReloading() { m_locked = false; }
    bool isLocked() const { return m_locked; }
    void reloadData();
    // Starts the title editor of the event after the next full layout.
    void shouldEditEvent(WBRKEvent *event) { m_shouldBeEditedEvent = event; }

    // Geometry and layout, for the composite and for tests.
    WCLKDayGridGeometry gridGeometry() const;
    int columnAtPoint(QPointF point) const { return gridGeometry().columnAtPoint(point.x()); }
    const WCLKHourGridColumns &columnNodes() const { return m_columns; }
    // The drawn box of a node and the node under a point (the same box).
    QRectF boxOfNode(const WCLKEventCalendarNode &node, int lane) const;
    const WCLKEventCalendarNode *nodeAtPoint(QPointF point, int *lane = nullptr) const;
    // Every box of the layout, column by column and lane by lane
    // (WCLKDrawnShapes), with the "time" its time line shows.
    Q_INVOKABLE QVariantList drawnShapes() const;
    // The events drawn, as assistive technology reads them.
    Q_INVOKABLE QVariantList accessibleParts() const { return drawnShapes(); }
    // Retitles the event's box of its start day in place, after the
    // delegate's consent; nothing for a box with an open start. An event with
    // no box on its start day (not shown, or all-day) is logged and left.
    void editEvent(WBRKEvent *event);
    QList<WBRKEvent *> selectedEvents() const;
    QList<WBRKEvent *> observedEvents() const { return m_events; }
    const WCLKEventObservation &observation() const { return m_observation; }
    int layoutCount() const { return m_layoutCount; }
    int endTimeLayoutCount() const { return m_endTimeLayoutCount; }
    WCLKEventCanvas *titleEditor() const { return m_editor; }

    // The cursor the pointer takes at a point of the grid: the up-down one
    // over the top and bottom bands of a box, the open hand over the rest of
    // it, none elsewhere, when read-only or when the box is partly scrolled
    // out of view.
    std::optional<Qt::CursorShape> cursorAtPoint(QPointF point) const;

    // Tracking state, for drawing and tests.
    bool isTracking() const;
    QPointF startDragPoint() const { return m_startDragPoint; }
    QPointF endDragPoint() const { return m_endDragPoint; }

    // An editing action for the delegate; cut, paste, delete and duplicate
    // do nothing when read-only. Answers whether it was passed on.
    bool performEditingAction(const QString &action);
    // Whether a menu item of that action is enabled.
    bool validateEditingAction(const QString &action) const;
    // The context menu at a point: selects the event under it first.
    QMenu *menuAtPoint(QPointF point, QPoint globalPosition);
    // Tab and back-tab select the next and previous event.
    // The next (previous) event selected; false when there is none, so the
    // key can go on to the next control.
    bool insertTab();
    bool shiftInsertTab();

    // Drops: what a drag over the point would do (and its feedback), and the
    // drop itself. `fromOutside`: the drag comes from another program.
    Qt::DropAction dragOperation(const QMimeData *data, QPointF point);
    // The title the tracking feedback writes, in one column or across
    // several: the event's own while one of the grid is moved or resized
    // (none for an event dragged in from elsewhere in one column, "Adding
    // Event..." across columns), "New Meeting..." for contacts across
    // columns, else "Creating new appointment...".
    QString trackingTitle(bool severalColumns) const;
    void concludeDrop(const QMimeData *data, QPointF point, bool fromOutside);
    // Clears the feedback of a drag that left the grid.
    void abortDragging();

    QSize sizeHint() const override { return QSize(800, 1440); }

Q_SIGNALS:
    // The composite's selected column changes with a click.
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
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Up and Down go on to the scroll area around the grid, which scrolls
    // the hours by a line; with Shift, and Left and Right, nothing happens.
    void keyPressEvent(QKeyEvent *event) override;
    // An open title editor goes (the title stays as it was) and the grid
    // takes the focus back: the box it lay over moves with the new size.
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Gesture { None, StartingToDrag, Creating, ResizingStart, ResizingEnd, Moving, Duplicating, DraggedOut };

    void fullLayout();
    void endTimeLayout();
    void layout(WCLKHourGridPass pass);
    void eventChanged(const QString &key);
    void selectOnly(WBRKEvent *event);
    bool askConsent(WBRKEvent *event);
    bool beginTracking(const WCLKEventCalendarNode &node, WBRKEvent *event);
    void resetGesture();
    void updateHoverCursor(QPointF point);
    QRectF visibleDocumentRect() const;
    void autoscroll(QPointF point);
    QPointF snapped(QPointF point) const;
    void orderSpan(int &startColumn, int &startMinutes, int &endColumn, int &endMinutes) const;
    // The editor over a box longer than 30 minutes starts 16 points down and
    // is `trim` points shorter than the box: 27 when the host asks for the
    // edit, 26 after a double click on the box. `askFirst`: the delegate is
    // asked for consent here (a caller that asked already passes false).
    void editTitle(const WCLKEventCalendarNode &node, int trim = 27, bool askFirst = true);
    void dragOut();
    // The moved box follows the pointer, keeping its length.
    void followPointer(QPointF point);
    // Sends the move or duplication of the tracked box and ends the gesture.
    void finishMove();
    QColor baseColorOfEvent(WBRKEvent *event) const;
    QColor colorOfEvent(WBRKEvent *event) const;
    // The title editor's text colour: black, unless the texts take their
    // category's colour ("WABLabelControllerColorTextInCalendarView"): then a
    // light colour shadowed by 0.4, white for any other.
    QColor textColorOfEvent(WBRKEvent *event) const;
    void drawTrackingFeedback(QPainter &painter) const;
    void drawCurrentTime(QPainter &painter) const;

    WCLKDayColumns m_days;
    WCLKHourGridColumns m_columns;
    QList<WBRKEvent *> m_events;
    WCLKEventObservation m_observation;
    QPointer<platform::ArrayController> m_controller;
    WCLKCalendarViewDelegate *m_delegate = nullptr;
    int m_highlightedIndex = 0;
    int m_selectedColumn = 0;
    int m_startHour = 0;
    int m_endHour = 0;
    int m_minutesOffset = 0;
    bool m_readOnly = false;
    bool m_hud = false;
    bool m_locked = true;
    bool m_showCurrentTime = false;
    qreal m_scrollerWidth = 0;
    int m_layoutCount = 0;
    int m_endTimeLayoutCount = 0;
    QColor m_columnColor{204, 204, 204};
    QColor m_highlightedColor{233, 243, 250};
    QColor m_halfHourColor{224, 224, 224};
    QColor m_selectedColor{242, 242, 242};
    QByteArray m_uidType{WCLKCalendarDrag::kUidEventType};
    QByteArray m_uriType{WCLKCalendarDrag::kUriEventType};
    QColor m_trackingColor{platform::namedGray()};
    std::function<QDateTime()> m_clock;
    QTimer *m_timer = nullptr;
    QStringList m_cachedHours;

    // Mouse tracking.
    Gesture m_gesture = Gesture::None;
    QPointF m_startDragPoint;
    QPointF m_endDragPoint;
    QPointF m_pressPoint;
    qreal m_lastDeltaX = 0;
    qreal m_lastDeltaY = 0;
    bool m_pendingDoubleClick = false;
    int m_draggingOffset = 0;
    // Days between the event's start and the column its box was grabbed in:
    // a later day of a longer event is held where the pointer took it.
    int m_draggingColumnOffset = 0;
    enum class DropKind { None, Attendees, Links, Attachments, Event };
    DropKind m_dropKind = DropKind::None;
    QPointer<WBRKEvent> m_draggedEvent;
    // A drag out runs; the gesture it came from, resumed when the event is back.
    bool m_dragRunning = false;
    Gesture m_dragOutGesture = Gesture::Moving;
    QPointer<WBRKEvent> m_shouldBeEditedEvent;
    WCLKEventCanvas *m_editor = nullptr;
    // The menu last shown: the delegate's last one, or the own one.
    QPointer<QMenu> m_eventMenu;
};
