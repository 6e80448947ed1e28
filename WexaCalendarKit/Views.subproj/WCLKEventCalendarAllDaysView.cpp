#include "WCLKEventCalendarAllDaysView.h"

#include "WFKColorAdditions.h"

#include <QCoreApplication>

#include "platform/ui/AccessibleParts.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKAllDayFeedback.h"
#include "WCLKCalendarDrag.h"
#include "WCLKCalendarViewDelegate.h"
#include "WCLKDrawingStyle.h"
#include "WCLKDrawnShapes.h"
#include "WCLKEditingMenu.h"
#include "WCLKTitleCanvas.h"
#include "WTKViewDrawing.h"

#include "WBRKEvent.h"
#include "WFKCalendar.h"
#include "WFKBezierPathAdditions.h"

#include "platform/foundation/DebugFlag.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ArrayController.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

using namespace WBRKEventCalendarExtensions;

WCLKEventCalendarAllDaysView::WCLKEventCalendarAllDaysView(QWidget *parent)
    : QWidget(parent)
    , m_observation([this](platform::ManagedObject *, const QString &key) { eventChanged(key); })
{
    setMinimumHeight(int(WCLKAllDayGeometry::stripHeight(0)));
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "All-day events"));
    platform::exposeAccessibleParts(this, QAccessible::Table);
    setAcceptDrops(true);
    setMouseTracking(true);
    WCLKCalendarDrag::registerTypes();
}

WCLKEventCalendarAllDaysView::~WCLKEventCalendarAllDaysView()
{
    bindEvents(nullptr);
}

void WCLKEventCalendarAllDaysView::setHighlightedColor(const QColor &color)
{
    m_highlightedColor = color;
}

void WCLKEventCalendarAllDaysView::setHUDMode(bool hud)
{
    m_hud = hud;
    m_columnColor = hud ? QColor(234, 234, 234) : QColor(204, 204, 204);
    m_highlightedColor = QColor(233, 243, 250);
    m_selectedColor = QColor(242, 242, 242);
}

void WCLKEventCalendarAllDaysView::setUidType(const QString &type)
{
    if (WCLKCalendarDrag::isKnownType(type))
        m_uidType = type.toLatin1();
}

void WCLKEventCalendarAllDaysView::setUriType(const QString &type)
{
    if (WCLKCalendarDrag::isKnownType(type))
        m_uriType = type.toLatin1();
}

void WCLKEventCalendarAllDaysView::bindEvents(platform::ArrayController *controller)
{
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (!controller) {
        m_observation.clear();
        m_events.clear();
        m_lanes.clear();
        update();
        return;
    }
    connect(controller, &platform::ArrayController::arrangedObjectsChanged, this, [this] {
        if (!m_locked)
            fullLayout();
    });
    connect(controller, &platform::ArrayController::selectionChanged, this, [this] {
        if (!m_locked)
            update();
    });
    QList<WBRKEvent *> events;
    for (const QVariant &value : controller->arrangedObjects()) {
        if (auto *event = qobject_cast<WBRKEvent *>(value.value<QObject *>()))
            events.append(event);
    }
    m_observation.setEvents(events);
    m_events = events;
    update();
}

void WCLKEventCalendarAllDaysView::reloadData()
{
    if (!m_locked)
        fullLayout();
}

void WCLKEventCalendarAllDaysView::eventChanged(const QString &key)
{
    if (m_locked)
        return;
    if (key == QLatin1String("allDay"))
        fullLayout();
    else if (key == QLatin1String("dtend"))
        layout(WCLKHourGridPass::EndTime);
}

void WCLKEventCalendarAllDaysView::fullLayout()
{
    QList<WBRKEvent *> events;
    if (m_controller) {
        for (const QVariant &value : m_controller->arrangedObjects()) {
            if (auto *event = qobject_cast<WBRKEvent *>(value.value<QObject *>()))
                events.append(event);
        }
    }
    m_observation.setEvents(events);
    m_events = events;
    layout(WCLKHourGridPass::Full);
    if (m_shouldBeEditedEvent) {
        WBRKEvent *pending = m_shouldBeEditedEvent;
        m_shouldBeEditedEvent = nullptr;
        editEvent(pending);
    }
}

void WCLKEventCalendarAllDaysView::layout(WCLKHourGridPass pass)
{
    QList<WCLKEventSpan> spans;
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    for (WBRKEvent *event : std::as_const(m_events)) {
        if (event && event->allDay())
            spans.append(WCLKEventSpan::of(event, zone));
    }
    m_lanes = WCLKLayoutAllDayStrip(spans, m_days, pass);
    Q_EMIT lanesChanged(int(m_lanes.size()));
    update();
}

QList<WBRKEvent *> WCLKEventCalendarAllDaysView::selectedEvents() const
{
    QList<WBRKEvent *> selected;
    if (m_controller) {
        for (const QVariant &value : m_controller->selectedObjects()) {
            if (auto *event = qobject_cast<WBRKEvent *>(value.value<QObject *>()))
                selected.append(event);
        }
    }
    return selected;
}

WCLKDayGridGeometry WCLKEventCalendarAllDaysView::gridGeometry() const
{
    return WCLKDayGridGeometry::forWidth(width(), m_scrollerWidth, m_days.numberOfDays());
}

const WCLKEventAllDayNode *WCLKEventCalendarAllDaysView::nodeAtPoint(QPointF point, int *laneOut) const
{
    const int lane = WCLKAllDayGeometry::laneAtY(point.y());
    if (lane < 0 || lane >= int(m_lanes.size()))
        return nullptr;
    // The whole band of the lane counts, the gap above its bars too; of
    // two bars meeting at a day's edge, the earlier one in the lane.
    const qreal x = point.x();
    if (x <= WCLKDayGridGeometry::kRulerWidth)
        return nullptr;
    const WCLKDayGridGeometry geometry = gridGeometry();
    const qreal c = geometry.columnWidth();
    for (const WCLKEventAllDayNode *node = m_lanes[std::size_t(lane)].get(); node; node = node->next()) {
        if (geometry.originX() + node->startNode() * c <= x && x <= geometry.originX() + node->endNode() * c) {
            if (laneOut)
                *laneOut = lane;
            return node;
        }
    }
    return nullptr;
}

void WCLKEventCalendarAllDaysView::paintEvent(QPaintEvent *paintEvent)
{
    QPainter p(this);
    const qreal w = width(), h = height();
    if (!m_hud)
        p.fillRect(rect(), Qt::white);
    // The border band along the bottom edge.
    p.fillRect(QRectF(0, h - 1, w, 1), m_hud ? QColor::fromRgbF(0.444, 0.444, 0.444) : QColor::fromRgbF(0.744, 0.744, 0.744));
    p.fillRect(QRectF(0, h - 2, w, 1), m_hud ? QColor(Qt::white) : wtkGrayColor());
    p.fillRect(QRectF(0, h - 5, w, 1), m_hud ? QColor(Qt::white) : wtkGrayColor());
    p.fillRect(QRectF(0, h - 4, w, 2), QColor(230, 230, 230));

    const WCLKDayGridGeometry geometry = gridGeometry();
    const qreal c = geometry.columnWidth();
    QColor tint = m_columnColor;
    tint.setAlphaF(m_hud ? 0.1 : 0.2);
    for (int column = 0; column < m_days.numberOfDays(); ++column) {
        const qreal x = geometry.originX() + column * c;
        if (column == m_highlightedIndex && m_highlightedColor.isValid())
            p.fillRect(QRectF(x, 0, c - 1, h - 5), m_highlightedColor);
        if (column == m_selectedColumn)
            p.fillRect(QRectF(x, 0, c - 1, h - 5), tint);
        p.fillRect(QRectF(x - 1, 0, 1, h - 5), m_columnColor);
    }
    p.fillRect(QRectF(w - m_scrollerWidth - 1, 0, 1, h - 5), m_columnColor);

    const QList<WBRKEvent *> selected = selectedEvents();
    const WCLKDrawContext context{m_delegate ? m_delegate->categoryController() : nullptr, m_hud, false};
    // While the title editor is shown no bar writes its title.
    const bool drawText = !m_editor || m_editor->isHidden();
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane) {
        for (const WCLKEventAllDayNode *node = m_lanes[lane].get(); node; node = node->next()) {
            WBRKEvent *event = node->eventData();
            // A bar being moved leaves its place; dragged out, it shows there again.
            if (!event || isHiddenByDragFeedback(event))
                continue;
            const QRectF bar = WCLKAllDayGeometry::barRect(geometry, node->startNode(), node->endNode(), int(lane));
            if (bar.intersects(paintEvent->rect()))
                drawAllDayInView(*event, p, context, bar, node->startDrawMode(), node->endDrawMode(),
                                 selected.contains(event), drawText);
        }
    }
    if ((m_moving && m_draggedEvent && !m_draggedOut) || m_dropFeedback) {
        // The bar being moved or dropped, where it would land.
        using namespace WCLKAllDayFeedback;
        const Kind kind = feedbackKind();
        // A light colour draws its lines and label darker; the body is the
        // colour itself, shown through.
        const QColor tracking = m_draggedEvent && !isDrop(kind) ? trackingColorOf(m_draggedEvent) : wtkGrayColor();
        const QColor line = WCLKDrawingStyle::feedbackLineColor(tracking);
        QColor fill = tracking;
        fill.setAlphaF(0.4);
        const Outline shape = outline(kind, m_draggedRect, m_draggedStartMode, m_draggedEndMode);
        p.fillPath(shape.body, fill);
        p.fillRect(shape.upperLine, line);
        p.fillRect(shape.lowerLine, line);
        if (shape.rightEdge)
            p.fillRect(*shape.rightEdge, line);
        if (shape.leftEdge)
            p.fillRect(*shape.leftEdge, line);
        p.setPen(line);
        p.setFont(WCLKDrawingStyle::detailsFont(11));
        p.drawText(shape.labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   label(kind, m_dropFeedback ? nullptr : m_draggedEvent.data()));
    }
}

WCLKAllDayFeedback::Kind WCLKEventCalendarAllDaysView::feedbackKind() const
{
    using WCLKAllDayFeedback::Kind;
    if (m_dropFeedback)
        return m_dropKind;
    if (m_moving && m_draggedEvent && !m_draggedOut)
        return m_duplicating ? Kind::Duplicating : Kind::Moving;
    return Kind::None;
}

void WCLKEventCalendarAllDaysView::resizeEvent(QResizeEvent *event)
{
    // The editor sits over a bar whose place the new width changes: it goes,
    // leaving the title as it was.
    if (m_editor && m_editor->isEditing())
        m_editor->cancelEditing();
    QWidget::resizeEvent(event);
}

void WCLKEventCalendarAllDaysView::selectOnly(WBRKEvent *event)
{
    if (m_controller)
        m_controller->setSelectedObjects(event ? QVariantList{QVariant::fromValue<QObject *>(event)} : QVariantList{});
}

WCLKEventCalendarAllDaysView::Edge WCLKEventCalendarAllDaysView::gripAtPoint(QPointF point, bool selectedOnly,
                                                                           const WCLKEventAllDayNode **nodeOut,
                                                                           int *laneOut) const
{
    // Worked out from the bars as they are now: no grip outlives its bar.
    int lane = 0;
    const WCLKEventAllDayNode *node = m_readOnly ? nullptr : nodeAtPoint(point, &lane);
    if (!node || !node->hasItem() || (selectedOnly && !selectedEvents().contains(node->eventData())))
        return Edge::None;
    const QRectF bar = WCLKAllDayGeometry::barRect(gridGeometry(), node->startNode(), node->endNode(), lane, true);
    if (nodeOut)
        *nodeOut = node;
    if (laneOut)
        *laneOut = lane;
    switch (WCLKAllDayGeometry::gripAtPoint(bar, point, node->startDrawMode() == WCLKDrawMode::ClosedStart,
                                            node->endDrawMode() == WCLKDrawMode::ClosedEnd)) {
    case WCLKAllDayGeometry::Grip::Start:
        return Edge::Start;
    case WCLKAllDayGeometry::Grip::End:
        return Edge::End;
    case WCLKAllDayGeometry::Grip::None:
        break;
    }
    return Edge::None;
}

bool WCLKEventCalendarAllDaysView::isHiddenByDragFeedback(const WBRKEvent *event) const
{
    return m_moving && !m_draggedOut && !m_duplicating && event && event == m_draggedEvent;
}

WCLKEventCalendarAllDaysView::ResizeCursorAreas WCLKEventCalendarAllDaysView::resizeCursorAreas() const
{
    ResizeCursorAreas areas;
    if (m_readOnly)
        return areas;
    const WCLKDayGridGeometry geometry = gridGeometry();
    const QList<WBRKEvent *> selected = selectedEvents();
    // Walked as the bars are drawn: a later selected bar takes an area over
    // from an earlier one.
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane) {
        for (const WCLKEventAllDayNode *node = m_lanes[lane].get(); node; node = node->next()) {
            WBRKEvent *event = node->eventData();
            if (!event || isHiddenByDragFeedback(event) || !selected.contains(event))
                continue;
            const QRectF bar = WCLKAllDayGeometry::barRect(geometry, node->startNode(), node->endNode(), int(lane));
            if (node->endDrawMode() == WCLKDrawMode::ClosedEnd)
                areas.end = QRectF(bar.x() + bar.width() - 3, bar.y(), 2, bar.height());
            if (node->startDrawMode() == WCLKDrawMode::ClosedStart)
                areas.start = QRectF(bar.x() + 1, bar.y(), 2, bar.height());
        }
    }
    return areas;
}

bool WCLKEventCalendarAllDaysView::isOverResizeCursorArea(QPointF point) const
{
    const ResizeCursorAreas areas = resizeCursorAreas();
    return WCLKRectHoldsPoint(areas.start, point) || WCLKRectHoldsPoint(areas.end, point);
}

void WCLKEventCalendarAllDaysView::resetGesture()
{
    m_moving = m_duplicating = false;
    m_resizing = Edge::None;
    m_draggedOut = m_draggingOut = false;
    m_dropFeedback = false;
    m_draggedEvent = nullptr;
    m_draggedRect = QRectF();
}

bool WCLKEventCalendarAllDaysView::consents(WBRKEvent *event) const
{
    return m_delegate && m_delegate->answersShouldEditDocument() && m_delegate->shouldEditDocument(event);
}

QVariantList WCLKEventCalendarAllDaysView::drawnShapes() const
{
    QVariantList shapes;
    const WCLKDayGridGeometry geometry = gridGeometry();
    const QList<WBRKEvent *> selected = selectedEvents();
    const WCLKCategoryController *categories = m_delegate ? m_delegate->categoryController() : nullptr;
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane)
        for (const WCLKEventAllDayNode *node = m_lanes[lane].get(); node; node = node->next())
            if (WBRKEvent *event = node->eventData()) {
                const QRectF bar = WCLKAllDayGeometry::barRect(geometry, node->startNode(), node->endNode(), int(lane));
                QVariantMap shape = WCLKDrawnShapes::shape(*event, bar, int(lane), node->startDrawMode(),
                                                           node->endDrawMode(), selected.contains(event),
                                                           resolvedColor(*event, categories));
                shape.insert(QStringLiteral("icons"),
                             WCLKDrawnShapes::icons(barIcons(*event, bar, node->startDrawMode(), node->endDrawMode())));
                shapes << shape;
            }
    return shapes;
}

QColor WCLKEventCalendarAllDaysView::trackingColorOf(WBRKEvent *event) const
{
    // A subscription's colour as it is, a category's lightened by 0.2.
    const QColor base = resolvedColor(*event, m_delegate ? m_delegate->categoryController() : nullptr);
    if (!base.isValid())
        return wtkGrayColor();
    return event->subscribeInfo() ? base : WFKColorAdditions::highlightWithLevel(base, 0.2);
}

QColor WCLKEventCalendarAllDaysView::dragImageColorOf(WBRKEvent *event) const
{
    // A subscribed event, or one dragged without the delegate's categories,
    // is pictured in gray.
    const WCLKCategoryController *categories = m_delegate ? m_delegate->categoryController() : nullptr;
    if (event->subscribeInfo() || !categories)
        return wtkGrayColor();
    const QColor color = resolvedColor(*event, categories);
    return color.isValid() ? color : wtkGrayColor();
}

QColor WCLKEventCalendarAllDaysView::colorOfEvent(WBRKEvent *event) const
{
    const QColor color = resolvedColor(*event, m_delegate ? m_delegate->categoryController() : nullptr);
    return color.isValid() ? color : wtkGrayColor();
}

void WCLKEventCalendarAllDaysView::mousePressEvent(QMouseEvent *mouseEvent)
{
    m_pressPoint = mouseEvent->position();
    resetGesture();
    m_pendingDoubleClick = false;
    if (m_editor && !mouseEvent->buttons().testFlag(Qt::RightButton))
        m_editor->cancelEditing();
    if (m_readOnly || mouseEvent->button() != Qt::LeftButton)
        return;
    int lane = 0;
    const WCLKEventAllDayNode *node = nodeAtPoint(m_pressPoint, &lane);
    if (!node || !node->hasItem())
        return;
    m_draggedEvent = node->eventData();
    m_draggedStart = node->startNode();
    m_draggedEnd = node->endNode();
    m_dropColumn = int(m_draggedStart);
    // Either end of any bar resizes it; the cursor shows it on the selected one.
    const Edge grip = gripAtPoint(m_pressPoint, false);
    if (grip != Edge::None) {
        if (!consents(m_draggedEvent)) {
            m_draggedEvent = nullptr;
            return;
        }
        m_delegate->willEditDocument(m_draggedEvent);
        m_resizing = grip;
        setCursor(Qt::SizeHorCursor);
    }
    m_draggedStartMode = node->startDrawMode();
    m_draggedEndMode = node->endDrawMode();
    m_draggedRect = WCLKAllDayGeometry::barRect(gridGeometry(), node->startNode(), node->endNode(), lane, true);
    if (m_resizing != Edge::None) {
        // A press on a grip starts the resize: the bar gives way to its
        // feedback at once, before the pointer moves.
        m_moving = true;
        update();
    }
}

void WCLKEventCalendarAllDaysView::mouseMoveEvent(QMouseEvent *mouseEvent)
{
    const QPointF p = mouseEvent->position();
    if (!(mouseEvent->buttons() & Qt::LeftButton)) {
        if (isOverResizeCursorArea(p))
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        return;
    }
    if (m_readOnly || !m_draggedEvent)
        return;
    if (m_resizing != Edge::None) {
        // The grabbed end follows the pointer by whole days; the other stays.
        // A span of no day, or past the shown days, waits for the pointer.
        const WCLKDayGridGeometry geometry = gridGeometry();
        const int column = geometry.columnAtPointUnclamped(p.x());
        const qint64 first = m_resizing == Edge::End ? m_draggedStart : column;
        const qint64 end = m_resizing == Edge::End ? column + 1 : m_draggedEnd;
        if (first < 0 || first >= end || end > m_days.numberOfDays())
            return;
        const QRectF before = m_draggedRect;
        m_draggedRect.setLeft(geometry.originX() + first * geometry.columnWidth());
        m_draggedRect.setWidth((end - first) * geometry.columnWidth());
        m_moving = true;
        update(before.united(m_draggedRect).toAlignedRect().adjusted(-2, -2, 2, 2));
        return;
    }
    if (!m_moving) {
        if ((p - m_pressPoint).manhattanLength() < 3)
            return;
        if (!selectedEvents().contains(m_draggedEvent)) {
            selectOnly(m_draggedEvent);
            if (m_delegate)
                m_delegate->calendarViewSelectionDidChange(this);
        }
        const bool duplicating = mouseEvent->modifiers() & Qt::AltModifier;
        if (duplicating && platform::isDebugEnabled() && m_delegate && m_delegate->answersShouldEditDocument())
            platform::log(QStringLiteral("-> should duplicate the event %1")
                              .arg(m_draggedEvent->objectID().URIString()));
        if (!consents(m_draggedEvent)) {
            m_draggedEvent = nullptr;
            return;
        }
        m_delegate->willEditDocument(m_draggedEvent);
        m_moving = true;
        m_duplicating = duplicating;
        // The pointer shows whether the bar moves or a copy of it is made.
        setCursor(m_duplicating ? Qt::DragCopyCursor : Qt::ClosedHandCursor);
    }
    const WCLKDayGridGeometry geometry = gridGeometry();
    // Off the columns the bar leaves the strip on a drag of its own.
    if (p.x() <= geometry.originX() || p.x() >= width() - m_scrollerWidth || p.y() < 0 || p.y() > height()) {
        if (!m_draggingOut)
            dragOut();
        return;
    }
    moveBarTo(geometry.columnAtPointUnclamped(p.x()));
}

void WCLKEventCalendarAllDaysView::mouseReleaseEvent(QMouseEvent *mouseEvent)
{
    const QPointF p = mouseEvent->position();
    const WCLKDayGridGeometry geometry = gridGeometry();
    // Whatever the gesture showed, the pointer is the arrow again.
    unsetCursor();
    if (m_resizing != Edge::None && m_draggedEvent) {
        // Whichever way the end was dragged, the first day comes first.
        const int first = geometry.columnAtPointUnclamped(m_draggedRect.x() + 1);
        const int last = geometry.columnAtPointUnclamped(m_draggedRect.right() - 1);
        m_delegate->editEvent(true, m_draggedEvent, first, 0, last + 1, 0);
        m_resizing = Edge::None;
        m_moving = false;
        m_draggedEvent = nullptr;
        update();
        return;
    }
    if (m_moving && m_draggedEvent) {
        finishMove(m_dropColumn);
        return;
    }
    // A mouse-up with no event being moved is a plain click.
    m_moving = m_duplicating = false;
    m_draggedEvent = nullptr;
    // A click on the ruler counts for the first column (and finds no bar);
    // one over the scroller's margin finds no bar and leaves the column.
    if (!geometry.hasColumns() || p.x() < 0 || p.x() > width())
        return;
    if (p.x() < width() - m_scrollerWidth) {
        const int column = p.x() < geometry.originX() ? 0 : geometry.columnAtPoint(p.x());
        m_selectedColumn = column;
        Q_EMIT columnClicked(column);
    }
    // Released above or below the strip: the column is chosen, the
    // selection stays.
    if (p.y() < 0 || p.y() > height())
        return;
    // The border band at the bottom counts as the band above it.
    const WCLKEventAllDayNode *node = nodeAtPoint(p);
    WBRKEvent *event = node ? node->eventData() : nullptr;
    const bool doubleClick = m_pendingDoubleClick;
    m_pendingDoubleClick = false;
    if (!m_readOnly && doubleClick) {
        if (event) {
            // The host edits it, or else its title is edited in place.
            if (m_delegate && m_delegate->calendarViewPerformDoubleClick(this, event))
                return;
            if (m_delegate && m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
                return;
            int lane = 0;
            const WCLKEventAllDayNode *hit = nodeAtPoint(p, &lane);
            // A bar that began before the first shown day keeps its title.
            if (hit && hit->eventData() == event && hit->startDrawMode() == WCLKDrawMode::ClosedStart
                && consents(event)) {
                m_delegate->willEditDocument(event);
                selectOnly(event);
                // The bar is selected under the editor: its text colour, not
                // black, stays readable on it.
                // After a double click the title is black unless texts take
                // their category's colour.
                const QColor text = WCLKDrawingStyle::boolDefault("WABLabelControllerColorTextInCalendarView")
                    ? WCLKTitleCanvas::textColorFor(colorOfEvent(event), 0.2)
                    : QColor(Qt::black);
                editTitle(*hit, lane, text);
            }
            return;
        }
        if (m_delegate && m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
            return;
        // Not on the ruler's labels, nor over the scroller.
        const std::optional<int> day = WCLKAllDayGeometry::creationColumn(geometry, p.x(), width(), m_scrollerWidth);
        if (m_delegate && day)
            m_delegate->createNewEvent(true, *day, 0, *day + 1, 0, {}, {}, {});
        return;
    }
    if (event && (mouseEvent->modifiers() & Qt::ControlModifier)) {
        if (m_controller && !selectedEvents().contains(event)) {
            QVariantList objects = m_controller->selectedObjects();
            objects.append(QVariant::fromValue<QObject *>(event));
            m_controller->setSelectedObjects(objects);
        }
    } else {
        selectOnly(event);
    }
    if (m_delegate)
        m_delegate->calendarViewSelectionDidChange(this);
    update();
}

void WCLKEventCalendarAllDaysView::mouseDoubleClickEvent(QMouseEvent *mouseEvent)
{
    mousePressEvent(mouseEvent);
    m_pendingDoubleClick = true;
}

void WCLKEventCalendarAllDaysView::moveBarTo(int column)
{
    // The bar's first day follows the pointer's column, whatever point of
    // it was grabbed, while the whole bar stays in the shown days.
    if (column < 0 || column + (m_draggedEnd - m_draggedStart) > m_days.numberOfDays())
        return;
    const WCLKDayGridGeometry geometry = gridGeometry();
    const QRectF before = m_draggedRect;
    m_dropColumn = column;
    m_draggedRect.moveLeft(geometry.originX() + column * geometry.columnWidth());
    update(before.united(m_draggedRect).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void WCLKEventCalendarAllDaysView::finishMove(int column)
{
    WBRKEvent *result = m_draggedEvent;
    if (m_duplicating)
        result = m_delegate->duplicateEvent(true, result, column, 0);
    else
        m_delegate->moveEvent(true, result, column, 0);
    selectOnly(result);
    m_delegate->calendarViewSelectionDidChange(this);
    resetGesture();
    setFocus();
    update();
}

// --- Title editing ---------------------------------------------------------------

void WCLKEventCalendarAllDaysView::editEvent(WBRKEvent *event)
{
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane) {
        for (const WCLKEventAllDayNode *node = m_lanes[lane].get(); node; node = node->next()) {
            if (node->eventData() != event || !event)
                continue;
            // Asked by the host: a delegate that has no say lets it go on.
            if (node->startDrawMode() != WCLKDrawMode::ClosedStart)
                return;
            if (m_delegate && m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(event))
                return;
            if (m_delegate)
                m_delegate->willEditDocument(event);
            // The host may ask from another window: the editor brings this
            // one to the front.
            editTitle(*node, int(lane), WCLKTitleCanvas::textColorFor(colorOfEvent(event), 0.2));
            return;
        }
    }
    WCLKLogMissingNode(event);
}

void WCLKEventCalendarAllDaysView::editTitle(const WCLKEventAllDayNode &node, int lane, const QColor &textColor)
{
    WBRKEvent *event = node.eventData();
    if (!m_editor) {
        m_editor = new WCLKEventCanvas(this);
        connect(m_editor, &WCLKTitleCanvas::editingEnded, this, [this](QObject *element, const QString &title) {
            if (auto *edited = qobject_cast<WBRKEvent *>(element); edited && m_delegate)
                m_delegate->didEndEditing(this, edited, title);
            setFocus();
            update();
        });
    }
    // The editor edits the event of its own bar, with that event's title.
    m_editor->beginEditing(event, event->summary(),
                           WCLKAllDayGeometry::titleEditorRect(gridGeometry(), node.startNode(), node.endNode(), lane),
                           textColor);
    update();
}

// --- Dragging out ----------------------------------------------------------------

void WCLKEventCalendarAllDaysView::dragOut()
{
    QPointer<WBRKEvent> event = m_draggedEvent;
    if (!event)
        return;
    m_draggingOut = m_draggedOut = true;
    update();
    // The shown days the bar spans: of a five-day event two shown days give 2.
    const int columns = int(m_draggedEnd - m_draggedStart);
    WCLKCalendarDrag::startEventDrag(
        this, event, columns, dragImageColorOf(event),
        [this, event](QMimeData &data) { return m_delegate && m_delegate->writeDraggedEvent(true, event, &data); },
        m_uidType.constData(), m_uriType.constData());
    // Wherever it was dropped, the gesture is over.
    resetGesture();
    update();
}

// --- Actions and the context menu --------------------------------------------------

bool WCLKEventCalendarAllDaysView::performEditingAction(const QString &action)
{
    return WCLKEditingMenu::performAction(m_delegate, m_readOnly, action);
}

bool WCLKEventCalendarAllDaysView::validateEditingAction(const QString &action) const
{
    return WCLKEditingMenu::validateAction(m_delegate, action);
}

QMenu *WCLKEventCalendarAllDaysView::menuAtPoint(QPointF point, QPoint globalPosition)
{
    // The same bar as a click at that point would find.
    if (const WCLKEventAllDayNode *node = nodeAtPoint(point); node && node->hasItem()) {
        selectOnly(node->eventData());
        if (m_delegate)
            m_delegate->calendarViewSelectionDidChange(this);
    }
    return WCLKEditingMenu::menuOrOwn(
        m_delegate != nullptr, m_delegate ? m_delegate->menuForEvent(this, globalPosition) : nullptr, m_eventMenu, this, "Mail Event",
        "mailEvent", [this](const QString &name) { performEditingAction(name); },
        [this](const QString &name) { return validateEditingAction(name); });
}

void WCLKEventCalendarAllDaysView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = menuAtPoint(event->pos(), event->globalPos()))
        menu->popup(event->globalPos());
}

// --- Drops ---------------------------------------------------------------------

namespace {
// The band along the strip's bottom edge, under the lowest bars.
constexpr qreal kBorderBandHeight = 5;

WCLKAllDayFeedback::Kind feedbackKindOf(WCLKCalendarDrag::DropContents::Kind kind)
{
    using Drop = WCLKCalendarDrag::DropContents::Kind;
    using WCLKAllDayFeedback::Kind;
    switch (kind) {
    case Drop::Event:
        return Kind::ForeignEvent;
    case Drop::Attendees:
        return Kind::Attendees;
    case Drop::Links:
        return Kind::Links;
    case Drop::Attachments:
        return Kind::Attachments;
    case Drop::None:
        break;
    }
    return Kind::None;
}
} // namespace

Qt::DropAction WCLKEventCalendarAllDaysView::dragOperation(const QMimeData *data, QPointF point)
{
    using namespace WCLKCalendarDrag;
    const WCLKDayGridGeometry geometry = gridGeometry();
    // Nothing is dropped on the 45-point hour ruler nor on the margin above
    // the hour grid's scroller; the points the columns leave over, between
    // the ruler and the first column, count for the first day.
    if (m_readOnly || !geometry.hasColumns())
        return Qt::IgnoreAction;
    if (point.x() < WCLKDayGridGeometry::kRulerWidth || point.x() >= width() - m_scrollerWidth) {
        // Over no day, the drag shows nothing here: the ghost of a drop
        // goes, and the strip's own event counts as dragged out again.
        if (m_dropFeedback || (m_draggingOut && !m_draggedOut))
            abortDragging();
        return Qt::IgnoreAction;
    }
    if (m_draggingOut && m_draggedEvent && string(data, m_uidType.constData()) == m_draggedEvent->uniqueId()) {
        // The strip's own event is back: its bar follows the pointer's
        // column in its own lane, while it fits in the shown days.
        m_draggedOut = false;
        moveBarTo(geometry.columnAtPointUnclamped(point.x()));
        update();
        return Qt::MoveAction;
    }
    const DropContents drop = readDrop(data, false, m_delegate ? m_delegate->eventStoreIdentifiers() : QStringList(),
                                       m_uidType.constData(), m_uriType.constData());
    if (drop.kind == DropContents::Kind::None
        || (drop.onlyFilesOrLinks() && m_delegate && !m_delegate->takesDroppedFilesAndLinks()))
        return Qt::IgnoreAction;
    const int column = geometry.columnAtPoint(point.x());
    // The ghost of an event spans the days its drop gives it.
    const int columns = drop.kind == DropContents::Kind::Event ? droppedEventColumns(drop) : 1;
    const QRectF before = m_draggedRect;
    // Whatever the pointer's height, a drop lands on whole days: its ghost
    // lies in the strip's bottom row, just above the border band.
    m_draggedRect = QRectF(geometry.originX() + column * geometry.columnWidth(),
                           height() - kBorderBandHeight - WCLKAllDayGeometry::kBarHeight,
                           columns * geometry.columnWidth(), WCLKAllDayGeometry::kBarHeight);
    m_dropKind = feedbackKindOf(drop.kind);
    m_draggedStartMode = WCLKDrawMode::ClosedStart;
    m_draggedEndMode = WCLKDrawMode::ClosedEnd;
    m_dropFeedback = true;
    update(before.united(m_draggedRect).toAlignedRect().adjusted(-2, -2, 2, 2));
    return Qt::CopyAction;
}

int WCLKEventCalendarAllDaysView::droppedEventColumns(const WCLKCalendarDrag::DropContents &drop) const
{
    // The days the drag gives, else the event's own length, else one day.
    int columns = drop.columns.value_or(0);
    if (columns < 1 && m_delegate) {
        const std::optional<int> own = m_delegate->durationOfEventWithURI(drop.eventUri);
        columns = own && *own > 0 ? (*own + 1439) / 1440 : 1;
    }
    return std::max(1, columns);
}

void WCLKEventCalendarAllDaysView::abortDragging()
{
    // The drop feedback always clears, whatever brought it; the strip's own
    // event stays dragged out until its drag ends.
    m_dropFeedback = false;
    if (m_draggingOut)
        m_draggedOut = true;
    else
        resetGesture();
    update();
}

void WCLKEventCalendarAllDaysView::concludeDrop(const QMimeData *data, QPointF point, bool fromOutside)
{
    using namespace WCLKCalendarDrag;
    const Qt::DropAction operation = dragOperation(data, point);
    if (operation == Qt::MoveAction && m_delegate) {
        // Back where it came from: finished as a move of the bar.
        finishMove(m_dropColumn);
        return;
    }
    if (operation == Qt::IgnoreAction || !m_delegate) {
        abortDragging();
        return;
    }
    abortDragging();
    const DropContents drop =
        readDrop(data, fromOutside, m_delegate->eventStoreIdentifiers(), m_uidType.constData(), m_uriType.constData());
    const int column = gridGeometry().columnAtPoint(point.x());
    if (!drop.calendarFiles.isEmpty()) {
        m_delegate->shouldImportIcsFiles(drop.calendarFiles);
        return;
    }
    if (m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
        return;
    if (drop.kind == DropContents::Kind::Event) {
        m_delegate->editEventWithURI(true, drop.eventUri, column, 0, column + droppedEventColumns(drop), 0);
        return;
    }
    // The new event's bar takes the place of a title being edited.
    if (m_editor && m_editor->isEditing())
        m_editor->cancelEditing();
    m_delegate->createNewEvent(true, column, 0, column + 1, 0, drop.contacts, drop.files, drop.links);
}

void WCLKEventCalendarAllDaysView::dragEnterEvent(QDragEnterEvent *event)
{
    WCLKCalendarDrag::answerDrag(event, dragOperation(event->mimeData(), event->position()));
}

void WCLKEventCalendarAllDaysView::dragMoveEvent(QDragMoveEvent *event)
{
    WCLKCalendarDrag::answerDrag(event, dragOperation(event->mimeData(), event->position()));
}

void WCLKEventCalendarAllDaysView::dragLeaveEvent(QDragLeaveEvent *)
{
    abortDragging();
}

void WCLKEventCalendarAllDaysView::dropEvent(QDropEvent *event)
{
    concludeDrop(event->mimeData(), event->position(), event->source() == nullptr);
    event->acceptProposedAction();
}
