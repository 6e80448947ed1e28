#include "WCLKEventCalendarDaysView.h"

#include <QCoreApplication>

#include "platform/ui/AccessibleParts.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCalendarViewDelegate.h"
#include "WCLKCalendarDrag.h"
#include "WCLKDrawingStyle.h"
#include "WCLKDrawnShapes.h"
#include "WCLKEditingMenu.h"
#include "WCLKTitleCanvas.h"

#include "WBRKEvent.h"
#include "WFKCalendar.h"
#include "WFKBezierPathAdditions.h"
#include "WFKColorAdditions.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/Painting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLocale>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

using namespace WBRKEventCalendarExtensions;

namespace {

constexpr qreal kRuler = WCLKDayGridGeometry::kRulerWidth;
constexpr qreal kDay = WCLKDayGridGeometry::kMinutesPerDay;

QString calendarString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

} // namespace

WCLKEventCalendarDaysView::WCLKEventCalendarDaysView(QWidget *parent)
    : QWidget(parent)
    , m_observation([this](platform::ManagedObject *, const QString &key) { eventChanged(key); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Day grid"));
    platform::exposeAccessibleParts(this, QAccessible::Table);
    setAcceptDrops(true);
    setMouseTracking(true);
    WCLKCalendarDrag::registerTypes();
    setMinimumHeight(int(kDay));
    setMaximumHeight(int(kDay));
}

WCLKEventCalendarDaysView::~WCLKEventCalendarDaysView()
{
    setShowCurrentTime(false);
    bindEvents(nullptr);
}

void WCLKEventCalendarDaysView::setNumberOfDays(int numberOfDays)
{
    m_days.setNumberOfDays(numberOfDays);
}

void WCLKEventCalendarDaysView::setDayAsInt(int day, int column)
{
    m_days.setDayAsInt(day, column);
}

void WCLKEventCalendarDaysView::setHighlightedColor(const QColor &color)
{
    m_highlightedColor = color;
}

void WCLKEventCalendarDaysView::setHUDMode(bool hud)
{
    m_hud = hud;
    m_columnColor = hud ? QColor(234, 234, 234) : QColor(204, 204, 204);
    m_highlightedColor = QColor(233, 243, 250);
    m_selectedColor = QColor(242, 242, 242);
    setAttribute(Qt::WA_OpaquePaintEvent, !hud);
}

void WCLKEventCalendarDaysView::setUidType(const QString &type)
{
    if (WCLKCalendarDrag::isKnownType(type))
        m_uidType = type.toLatin1();
}

void WCLKEventCalendarDaysView::setUriType(const QString &type)
{
    if (WCLKCalendarDrag::isKnownType(type))
        m_uriType = type.toLatin1();
}

void WCLKEventCalendarDaysView::setShowCurrentTime(bool show)
{
    m_showCurrentTime = show;
    delete m_timer;
    m_timer = nullptr;
    if (show) {
        m_timer = new QTimer(this);
        m_timer->setInterval(60 * 1000);
        connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        m_timer->start();
    }
}

// --- Bindings and observation ---------------------------------------------

void WCLKEventCalendarDaysView::bindEvents(platform::ArrayController *controller)
{
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (!controller) {
        m_observation.clear();
        m_events.clear();
        m_columns.clear();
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
    // The list of the moment is observed at once, and only once.
    QList<WBRKEvent *> events;
    for (const QVariant &value : controller->arrangedObjects()) {
        if (auto *event = qobject_cast<WBRKEvent *>(value.value<QObject *>()))
            events.append(event);
    }
    m_observation.setEvents(events);
    m_events = events;
    update();
}

void WCLKEventCalendarDaysView::reloadData()
{
    if (!m_locked)
        fullLayout();
}

void WCLKEventCalendarDaysView::eventChanged(const QString &key)
{
    if (m_locked)
        return;
    if (key == QLatin1String("dtend") || key == QLatin1String("dtendTimezone"))
        endTimeLayout();
    // A new start lays the boxes out again: redrawing the event's new place
    // alone would leave its box where the last layout put it.
    else if (key == QLatin1String("allDay") || key == QLatin1String("dtstart")
             || key == QLatin1String("dtstartTimezone"))
        fullLayout();
}

void WCLKEventCalendarDaysView::fullLayout()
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
    ++m_layoutCount;
    layout(WCLKHourGridPass::Full);
    if (m_shouldBeEditedEvent) {
        WBRKEvent *pending = m_shouldBeEditedEvent;
        m_shouldBeEditedEvent = nullptr;
        editEvent(pending);
    }
}

void WCLKEventCalendarDaysView::endTimeLayout()
{
    ++m_endTimeLayoutCount;
    layout(WCLKHourGridPass::EndTime);
}

void WCLKEventCalendarDaysView::layout(WCLKHourGridPass pass)
{
    QList<WCLKEventSpan> spans;
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    spans.reserve(m_events.size());
    for (WBRKEvent *event : std::as_const(m_events)) {
        if (event)
            spans.append(WCLKEventSpan::of(event, zone));
    }
    m_columns = WCLKLayoutHourGrid(spans, m_days, pass);
    if (!WCLKDrawingStyle::boolDefault("WCLKUseiCalEventsAdjustment"))
        WCLKAdjustXSizeFactorForNodes(m_columns);
    update();
}

QList<WBRKEvent *> WCLKEventCalendarDaysView::selectedEvents() const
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

// --- Geometry ---------------------------------------------------------------

WCLKDayGridGeometry WCLKEventCalendarDaysView::gridGeometry() const
{
    return WCLKDayGridGeometry::forWidth(width() + m_scrollerWidth, m_scrollerWidth, m_days.numberOfDays());
}

QRectF WCLKEventCalendarDaysView::boxOfNode(const WCLKEventCalendarNode &node, int lane) const
{
    const WCLKDayGridGeometry geometry = gridGeometry();
    const auto &roots = m_columns[std::size_t(node.column())];
    const qreal laneWidth = std::floor(geometry.columnWidth() / std::max<qsizetype>(1, roots.size()));
    QRectF box = geometry.boxRect(node, lane, laneWidth);
    // In the last column a box that reaches the right edge stays off the scroller.
    const qreal c = geometry.columnWidth();
    if (node.column() == m_days.numberOfDays() - 1 && node.xfactor() > 0
        && (std::floor((node.xfactor() + 1 - node.xsizefactor()) * c / node.xfactor()) == c
            || lane == int(roots.size()) - 1))
        box.setWidth(box.width() - 1);
    return box;
}

QVariantList WCLKEventCalendarDaysView::drawnShapes() const
{
    QVariantList shapes;
    const QList<WBRKEvent *> selected = selectedEvents();
    const WCLKCategoryController *categories = m_delegate ? m_delegate->categoryController() : nullptr;
    for (const auto &roots : m_columns)
        for (std::size_t lane = 0; lane < roots.size(); ++lane)
            for (const WCLKEventCalendarNode *node = roots[lane].get(); node; node = node->next())
                if (WBRKEvent *event = node->eventData()) {
                    QVariantMap shape = WCLKDrawnShapes::shape(*event, boxOfNode(*node, int(lane)), int(lane),
                                                               node->startDrawMode(), node->endDrawMode(),
                                                               selected.contains(event),
                                                               resolvedColor(*event, categories));
                    // The time line a box with a closed start shows.
                    shape.insert(QStringLiteral("time"), node->startDrawMode() == 0 ? timeText(*event) : QString());
                    shape.insert(QStringLiteral("icons"),
                                 WCLKDrawnShapes::icons(boxIcons(*event, boxOfNode(*node, int(lane)),
                                                                 node->startDrawMode(), node->endDrawMode())));
                    shapes << shape;
                }
    return shapes;
}

const WCLKEventCalendarNode *WCLKEventCalendarDaysView::nodeAtPoint(QPointF point, int *laneOut) const
{
    if (m_days.numberOfDays() == 0 || point.x() < kRuler)
        return nullptr;
    const int column = columnAtPoint(point);
    if (column < 0 || std::size_t(column) >= m_columns.size())
        return nullptr;
    const auto &roots = m_columns[std::size_t(column)];
    for (std::size_t lane = 0; lane < roots.size(); ++lane) {
        for (const WCLKEventCalendarNode *node = roots[lane].get(); node; node = node->next()) {
            if (node->startNode() > point.y())
                break;
            if (WCLKRectHoldsPoint(boxOfNode(*node, int(lane)), point)) {
                if (laneOut)
                    *laneOut = int(lane);
                return node;
            }
        }
    }
    return nullptr;
}

QPointF WCLKEventCalendarDaysView::snapped(QPointF point) const
{
    return QPointF(point.x(), WCLKSnapToMinutesOffset(point.y(), m_minutesOffset));
}

QColor WCLKEventCalendarDaysView::baseColorOfEvent(WBRKEvent *event) const
{
    // The grid takes an event's colour from its subscription or from the
    // delegate's categories only; without either there is none.
    const WCLKCategoryController *categories = m_delegate ? m_delegate->categoryController() : nullptr;
    if (!event->subscribeInfo() && !categories)
        return QColor();
    return resolvedColor(*event, categories);
}

QColor WCLKEventCalendarDaysView::colorOfEvent(WBRKEvent *event) const
{
    const QColor base = baseColorOfEvent(event);
    if (!base.isValid())
        return platform::namedGray();
    return WCLKDrawingStyle::isLightColor(base) ? WFKColorAdditions::shadowWithLevel(base, 0.3)
                                                : WFKColorAdditions::highlightWithLevel(base, 0.2);
}

QColor WCLKEventCalendarDaysView::textColorOfEvent(WBRKEvent *event) const
{
    if (!WCLKDrawingStyle::boolDefault("WABLabelControllerColorTextInCalendarView"))
        return Qt::black;
    QColor base = baseColorOfEvent(event);
    if (!base.isValid())
        base = Qt::black;
    return WCLKDrawingStyle::isLightColor(base) ? WFKColorAdditions::shadowWithLevel(base, 0.4) : QColor(Qt::white);
}

void WCLKEventCalendarDaysView::resizeEvent(QResizeEvent *event)
{
    if (m_editor && m_editor->isEditing()) {
        m_editor->cancelEditing();
        setFocus();
    }
    QWidget::resizeEvent(event);
}

// --- Drawing ------------------------------------------------------------------

void WCLKEventCalendarDaysView::paintEvent(QPaintEvent *paintEvent)
{
    QPainter p(this);
    const QRectF dirty = paintEvent->rect();
    const WCLKDayGridGeometry geometry = gridGeometry();
    const qreal c = geometry.columnWidth();
    const qreal x0 = geometry.originX();
    const qreal bandWidth = width() + m_scrollerWidth - kRuler;
    if (!m_hud)
        p.fillRect(rect(), Qt::white);

    QColor tint = m_columnColor;
    tint.setAlphaF(m_hud ? 0.1 : 0.2);
    for (int column = 0; column < m_days.numberOfDays(); ++column) {
        const qreal x = x0 + column * c;
        if (column == m_highlightedIndex && m_highlightedColor.isValid())
            p.fillRect(QRectF(x, 0, c - 1, kDay), m_highlightedColor);
        if (column == m_selectedColumn)
            p.fillRect(QRectF(x, 0, c - 1, kDay), tint);
        p.fillRect(QRectF(x - 1, 0, 1, kDay), m_columnColor);
    }
    // Outside the working hours: the column colour at 0.2, in HUD mode too.
    QColor shade = m_columnColor;
    shade.setAlphaF(0.2);
    p.fillRect(QRectF(x0, 0, bandWidth, m_startHour * 60), shade);
    p.fillRect(QRectF(x0, m_endHour * 60, bandWidth, (24 - m_endHour) * 60), shade);
    for (int m = 30; m < 1440; m += 60)
        p.fillRect(QRectF(x0, m, bandWidth, 1), m_halfHourColor);

    // The hour texts are made once for the life of the view.
    if (m_cachedHours.isEmpty())
        for (int h = 1; h <= 23; ++h)
            m_cachedHours << (h == 12 ? calendarString("Noon") : WCLKDrawingStyle::shortTimeText(QTime(h, 0), true));
    const QColor labelColor = m_hud ? QColor(Qt::white) : platform::namedDarkGray();
    for (int h = 1; h <= 23; ++h) {
        p.fillRect(QRectF(x0, 60 * h, bandWidth, 1), m_columnColor);
        p.setFont(WCLKDrawingStyle::detailsFont(10, h >= m_startHour && h <= m_endHour));
        p.setPen(labelColor);
        p.drawText(QRectF(0, 60 * h - 5, 43, 13), Qt::AlignRight | Qt::AlignTop, m_cachedHours.at(h - 1));
    }

    // The boxes.
    const QList<WBRKEvent *> selected = selectedEvents();
    const bool editorOpen = m_editor && !m_editor->isHidden();
    const WCLKDrawContext context{m_delegate ? m_delegate->categoryController() : nullptr, m_hud, false};
    std::vector<const WCLKEventCalendarNode *> deferred;
    const bool tracking = isTracking();
    for (const auto &roots : m_columns) {
        for (std::size_t lane = 0; lane < roots.size(); ++lane) {
            for (const WCLKEventCalendarNode *node = roots[lane].get(); node; node = node->next()) {
                WBRKEvent *event = node->eventData();
                if (!event)
                    continue;
                if (tracking && event == m_draggedEvent && m_gesture != Gesture::DraggedOut
                    && m_gesture != Gesture::Duplicating)
                    continue; // shown by the tracking feedback
                const bool isSelected = selected.contains(event);
                // While the title editor is shown no box writes its title;
                // the selected one is drawn last, across its column.
                const bool drawText = !editorOpen;
                if (isSelected && !drawText) {
                    deferred.push_back(node);
                    continue;
                }
                const QRectF box = boxOfNode(*node, int(lane));
                if (box.intersects(dirty))
                    drawInView(*event, p, context, box, node->startDrawMode(), node->endDrawMode(), isSelected,
                               drawText);
            }
        }
    }
    // A box under an open title editor spans its whole column.
    for (const WCLKEventCalendarNode *node : deferred) {
        QRectF box(x0 + node->column() * c, node->startNode(), c,
                   std::max<qreal>(18, node->endNode() - node->startNode()));
        if (node->column() == m_days.numberOfDays() - 1)
            box.setWidth(box.width() - 1);
        if (box.intersects(dirty))
            drawInView(*node->eventData(), p, context, box, node->startDrawMode(), node->endDrawMode(), true, false);
    }

    if (tracking || m_dropKind != DropKind::None)
        drawTrackingFeedback(p);
    if (m_showCurrentTime)
        drawCurrentTime(p);
    // The cursor areas follow the boxes just drawn.
    if (m_gesture == Gesture::None && underMouse())
        updateHoverCursor(mapFromGlobal(QCursor::pos()));
}

QString WCLKEventCalendarDaysView::trackingTitle(bool severalColumns) const
{
    const bool existing = m_gesture == Gesture::Moving || m_gesture == Gesture::ResizingStart
        || m_gesture == Gesture::ResizingEnd || (!severalColumns && m_gesture == Gesture::Duplicating);
    if (existing)
        return m_draggedEvent ? m_draggedEvent->summary() : QString();
    // An event from elsewhere has no title of its own to show here.
    if (m_dropKind == DropKind::Event)
        return severalColumns ? calendarString("Adding Event...") : QString();
    // Within one column every new event reads as an appointment.
    if (severalColumns && m_dropKind == DropKind::Attendees)
        return calendarString("New Meeting...");
    return calendarString("Creating new appointment...");
}

void WCLKEventCalendarDaysView::drawTrackingFeedback(QPainter &p) const
{
    const WCLKDayGridGeometry geometry = gridGeometry();
    const QPointF p1 = m_startDragPoint, p2 = m_endDragPoint;
    const int c1 = geometry.columnAtPoint(p1.x()), c2 = geometry.columnAtPoint(p2.x());
    int start, end;
    if (c1 < c2) {
        start = int(std::floor(p1.y()));
        end = int(std::floor(p2.y()));
    } else if (c1 > c2) {
        start = int(std::floor(p2.y()));
        end = int(std::floor(p1.y()));
    } else {
        start = int(std::floor(std::min(p1.y(), p2.y())));
        end = int(std::floor(std::max(p1.y(), p2.y())));
    }
    const QColor color = m_trackingColor;
    QColor fill = color;
    fill.setAlphaF(0.3);
    const QFont titleFont = WCLKDrawingStyle::titleFont();
    const QFont timeFont = WCLKDrawingStyle::detailsFont(11);
    const QFont endFont = WCLKDrawingStyle::detailsFont(11);
    const int last = m_days.numberOfDays() - 1;
    p.setPen(color);
    auto text = [&](const QRectF &r, const QString &s, const QFont &font, Qt::Alignment align) {
        if (r.width() <= 0 || r.height() <= 0 || s.isEmpty())
            return;
        p.setFont(font);
        p.drawText(r, int(align) | Qt::TextWordWrap, s);
    };
    if (c1 == c2) {
        QRectF r = geometry.eventRect(p1, p2);
        // An empty rectangle skips the feedback only.
        if (r.isNull())
            return;
        if (c1 == last)
            r.setWidth(r.width() - 1);
        if (r.height() <= 18)
            r.setHeight(18);
        const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
        p.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(r, 2), fill);
        p.fillRect(QRectF(x + 1, y, w - 2, 1), color);
        p.fillRect(QRectF(x + 1, y + h - 1, w - 2, 1), color);
        p.fillRect(QRectF(x, y + 1, 1, h - 2), color);
        p.fillRect(QRectF(x + w - 1, y + 1, 1, h - 2), color);
        if (h > 38)
            text(QRectF(x + 6, y + 18, w - 12, h - 20), trackingTitle(false), titleFont, Qt::AlignLeft | Qt::AlignTop);
        text(QRectF(x + 6, y + 2, w - 12, h - 2), WCLKDrawingStyle::trackingTimeText(start, false), timeFont, Qt::AlignLeft | Qt::AlignTop);
        if (h - 2 > m_minutesOffset)
            text(QRectF(x + 6, y + h - 14, w - 12, 14), WCLKDrawingStyle::trackingTimeText(end, true), endFont, Qt::AlignRight | Qt::AlignTop);
        else
            text(QRectF(x + 6, y + 2, w - 12, h - 2), WCLKDrawingStyle::trackingTimeText(end, true), endFont, Qt::AlignRight | Qt::AlignTop);
        return;
    }
    const QList<QRectF> shapes = geometry.eventRects(p1, p2);
    for (int i = 0; i < shapes.size(); ++i) {
        QRectF r = shapes[i];
        const int column = geometry.columnAtPoint(r.x() + 2);
        if (column == last)
            r.setWidth(r.width() - 1);
        const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
        if (i == 0) {
            p.fillPath(WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(r, 2), fill);
            p.fillRect(QRectF(x, y + 1, 1, h - 1), color);
            p.fillRect(QRectF(x + w - 1, y + 1, 1, h - 1), color);
            p.fillRect(QRectF(x + 1, y, w - 2, 1), color);
            if (h > 38)
                text(QRectF(x + 6, y + 18, w - 12, h - 22), trackingTitle(true), titleFont, Qt::AlignLeft | Qt::AlignTop);
        } else if (i == shapes.size() - 1) {
            p.fillPath(WFKBezierPathAdditions::bezierPathWithBottomRoundCorneredRect(r, 2), fill);
            p.fillRect(QRectF(x, y, 1, h - 1), color);
            p.fillRect(QRectF(x + w - 1, y, 1, h - 1), color);
            p.fillRect(QRectF(x + 1, y + h - 1, w - 2, 1), color);
        } else {
            p.fillRect(r, fill);
            p.fillRect(QRectF(x, y, 1, h), color);
            p.fillRect(QRectF(x + w - 1, y, 1, h), color);
        }
    }
    if (!shapes.isEmpty()) {
        const QRectF first = shapes.first();
        text(QRectF(first.x() + 6, first.y() + 2, first.width() - 12, first.height() - 2), WCLKDrawingStyle::trackingTimeText(start, false), timeFont,
             Qt::AlignLeft | Qt::AlignTop);
        const QRectF lastPiece = shapes.last();
        const QRectF endRect = lastPiece.height() > m_minutesOffset
            ? QRectF(lastPiece.x() + 6, lastPiece.y() + lastPiece.height() - 14, lastPiece.width() - 12, 14)
            : QRectF(lastPiece.x() + 6, lastPiece.y(), lastPiece.width() - 12, lastPiece.height());
        text(endRect, WCLKDrawingStyle::trackingTimeText(end, true), endFont, Qt::AlignRight | Qt::AlignTop);
    }
}

void WCLKEventCalendarDaysView::drawCurrentTime(QPainter &p) const
{
    const QDateTime now = (m_clock ? m_clock() : QDateTime::currentDateTime()).toTimeZone(WFKCalendar::defaultTimeZone());
    const qreal y = now.time().hour() * 60 + now.time().minute();
    const qreal bandWidth = width() + m_scrollerWidth - kRuler;
    // Each shape shades from the lighter blue at its top to the darker at its bottom.
    const auto fill = [&p](const QPainterPath &shape) {
        const QRectF bounds = shape.boundingRect();
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, WFKColorAdditions::lighterBlueGradientColor());
        gradient.setColorAt(1, WFKColorAdditions::darkerBlueGradientColor());
        WTKShadowAdditions::drawShadowOfPath(p, shape, WCLKDrawingStyle::calendarTimeShadow());
        p.fillPath(shape, gradient);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The line and the badge each cast the calendar-time shadow.
    QPainterPath line;
    line.addRect(QRectF(kRuler, y - 1, bandWidth + 4, 2));
    fill(line);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(5, y - 7, 40, 14), 7, 7);
    fill(badge);
    // The hour labels' text, right-aligned in 35 points: white on the badge,
    // dark gray in HUD mode. Wrapped there, only its first line shows in the
    // badge's one line ("3:25" of "3:25 PM").
    const QFont font = WCLKDrawingStyle::hourFont();
    p.setFont(font);
    p.setPen(m_hud ? platform::namedDarkGray() : QColor(Qt::white));
    p.drawText(QRectF(2, y - 7, 35, 13), Qt::AlignRight | Qt::AlignTop,
               WCLKDrawingStyle::firstLineThatFits(WCLKDrawingStyle::shortTimeText(now.time()), font, 35));
    p.restore();
}

// --- Mouse ----------------------------------------------------------------------

bool WCLKEventCalendarDaysView::isTracking() const
{
    return m_gesture == Gesture::Creating || m_gesture == Gesture::ResizingStart || m_gesture == Gesture::ResizingEnd
        || m_gesture == Gesture::Moving || m_gesture == Gesture::Duplicating;
}

void WCLKEventCalendarDaysView::resetGesture()
{
    m_gesture = Gesture::None;
    m_dropKind = DropKind::None;
    m_startDragPoint = m_endDragPoint = QPointF();
    m_draggedEvent = nullptr;
    m_lastDeltaX = m_lastDeltaY = 0;
    m_draggingOffset = 0;
    m_draggingColumnOffset = 0;
    unsetCursor();
}

void WCLKEventCalendarDaysView::selectOnly(WBRKEvent *event)
{
    if (m_controller)
        m_controller->setSelectedObjects(event ? QVariantList{QVariant::fromValue<QObject *>(event)} : QVariantList{});
}

bool WCLKEventCalendarDaysView::askConsent(WBRKEvent *event)
{
    return m_delegate && m_delegate->answersShouldEditDocument() && m_delegate->shouldEditDocument(event);
}

bool WCLKEventCalendarDaysView::beginTracking(const WCLKEventCalendarNode &node, WBRKEvent *event)
{
    Q_UNUSED(node);
    m_delegate->willEditDocument(event);
    m_trackingColor = colorOfEvent(event);
    // Tracked as drawn: an event ending at midnight ends at 1440 of its last
    // drawn day, which is shown even when the day of its end is not.
    const WCLKEventSpan span = WCLKEventSpan::of(event).endingBeforeMidnight();
    const std::optional<int> startColumn = m_days.columnWithDate(span.startDay);
    const std::optional<int> endColumn = m_days.columnWithDate(span.endDay);
    if (!startColumn || !endColumn) {
        QApplication::beep();
        resetGesture();
        return false;
    }
    const WCLKDayGridGeometry geometry = gridGeometry();
    m_draggedEvent = event;
    if (m_editor)
        m_editor->cancelEditing();
    m_startDragPoint = QPointF(geometry.originX() + *startColumn * geometry.columnWidth(), span.startMinutes);
    m_endDragPoint = QPointF(geometry.originX() + *endColumn * geometry.columnWidth(), span.endMinutes);
    m_draggingOffset = 0;
    m_draggingColumnOffset = 0;
    update();
    return true;
}

void WCLKEventCalendarDaysView::mousePressEvent(QMouseEvent *mouseEvent)
{
    const QPointF p = mouseEvent->position();
    resetGesture();
    m_pendingDoubleClick = false;
    m_pressPoint = p;
    if (mouseEvent->button() != Qt::LeftButton || m_readOnly || p.x() < kRuler)
        return;
    int lane = 0;
    const WCLKEventCalendarNode *node = nodeAtPoint(p, &lane);
    if (!node || !node->hasItem()
        || (node->startDrawMode() != WCLKDrawMode::ClosedStart && node->endDrawMode() != WCLKDrawMode::ClosedEnd)) {
        if (m_editor)
            m_editor->cancelEditing();
        setFocus();
        return;
    }
    WBRKEvent *event = node->eventData();
    const QRectF box = boxOfNode(*node, lane);
    const QRectF bottomZone(box.x(), box.y() + box.height() - 6, box.width(), 6);
    const QRectF topZone(box.x(), box.y() + 1, box.width(), 4);
    const bool closedStart = node->startDrawMode() == WCLKDrawMode::ClosedStart;
    const bool closedEnd = node->endDrawMode() == WCLKDrawMode::ClosedEnd;
    const bool onTop = closedStart && WCLKRectHoldsPoint(topZone, p);
    const bool onBottom = !onTop && closedEnd && WCLKRectHoldsPoint(bottomZone, p);
    if ((onTop || onBottom) && !selectedEvents().contains(event)) {
        selectOnly(event);
        if (m_delegate)
            m_delegate->calendarViewSelectionDidChange(this);
    }
    if (!onTop && !onBottom)
        return; // the body: decided by the first drag step or the release
    if (!askConsent(event))
        return;
    m_gesture = onTop ? Gesture::ResizingStart : Gesture::ResizingEnd;
    setCursor(Qt::SizeVerCursor);
    beginTracking(*node, event);
}

QRectF WCLKEventCalendarDaysView::visibleDocumentRect() const
{
    // Inside a scroll area: the part of the grid its viewport shows.
    QWidget *viewport = parentWidget();
    if (viewport && qobject_cast<QAbstractScrollArea *>(viewport->parentWidget()))
        return QRectF(QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size())).intersected(QRectF(rect()));
    return QRectF(rect());
}

void WCLKEventCalendarDaysView::autoscroll(QPointF p)
{
    // A drag past the top or bottom of the shown hours scrolls them until
    // the pointer's minute is in view.
    QWidget *viewport = parentWidget();
    auto *scroll = viewport ? qobject_cast<QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
    if (!scroll)
        return;
    const QRectF visible = visibleDocumentRect();
    const qreal y = std::clamp<qreal>(p.y(), 0, kDay);
    qreal by = 0;
    if (y < visible.top())
        by = y - visible.top();
    else if (y > visible.bottom())
        by = y - visible.bottom();
    if (by != 0) {
        QScrollBar *bar = scroll->verticalScrollBar();
        bar->setValue(bar->value() + int(by > 0 ? std::ceil(by) : std::floor(by)));
    }
}

std::optional<Qt::CursorShape> WCLKEventCalendarDaysView::cursorAtPoint(QPointF p) const
{
    if (m_readOnly)
        return std::nullopt;
    // The areas of the boxes the drawing shows: each box (18 points high at
    // least) takes the open hand, the band 1 to 5 points under its top and
    // its bottom 6 points the up-down cursor, over the hand. A box that is
    // not wholly in view, one the tracking feedback stands for and the box
    // under an open title editor have none.
    const QRectF visible = visibleDocumentRect();
    const QList<WBRKEvent *> selected = selectedEvents();
    const bool editorOpen = m_editor && !m_editor->isHidden();
    const bool tracking = isTracking();
    bool hand = false;
    for (const auto &roots : m_columns) {
        for (std::size_t lane = 0; lane < roots.size(); ++lane) {
            for (const WCLKEventCalendarNode *node = roots[lane].get(); node; node = node->next()) {
                WBRKEvent *event = node->eventData();
                if (!event
                    || (tracking && event == m_draggedEvent && m_gesture != Gesture::DraggedOut
                        && m_gesture != Gesture::Duplicating)
                    || (editorOpen && selected.contains(event)))
                    continue;
                const QRectF box = boxOfNode(*node, int(lane));
                const QRectF bands[] = {{box.x(), box.y() + box.height() - 6, box.width(), 6},
                                        {box.x(), box.y() + 1, box.width(), 4}};
                for (const QRectF &band : bands)
                    if (visible.contains(band) && WCLKRectHoldsPoint(band, p))
                        return Qt::SizeVerCursor;
                const QRectF body(box.x(), box.y(), box.width(), std::max<qreal>(box.height(), 18));
                hand = hand || (visible.contains(body) && WCLKRectHoldsPoint(body, p));
            }
        }
    }
    if (hand)
        return Qt::OpenHandCursor;
    return std::nullopt;
}

void WCLKEventCalendarDaysView::updateHoverCursor(QPointF p)
{
    // Worked out from the boxes as they are now, so no stale area remains.
    if (const std::optional<Qt::CursorShape> shape = cursorAtPoint(p))
        setCursor(*shape);
    else
        unsetCursor();
}

void WCLKEventCalendarDaysView::followPointer(QPointF p)
{
    // The moved box keeps its length, across midnight too.
    const WCLKDayGridGeometry geometry = gridGeometry();
    const QRectF before = geometry.eventAllRect(m_startDragPoint, m_endDragPoint);
    const QPointF q = snapped(p);
    const qreal c = geometry.columnWidth();
    qreal startX = q.x() - m_draggingColumnOffset * c;
    qreal startY = q.y() - m_draggingOffset;
    if (m_draggingColumnOffset > 0) {
        // Held on a later day: the start lies as many days before the
        // pointer, its minute carried over midnight either way; it goes no
        // earlier than the first shown day begins.
        while (startY < 0) {
            startY += kDay;
            startX -= c;
        }
        while (startY > kDay) {
            startY -= kDay;
            startX += c;
        }
        if (startX < geometry.originX()) {
            startX = geometry.originX();
            startY = 0;
        }
    } else {
        startY = std::max<qreal>(0, startY);
    }
    const qreal dx = startX - m_startDragPoint.x();
    const qreal m0 = m_startDragPoint.y();
    m_startDragPoint = QPointF(startX, startY);
    qreal endX = m_endDragPoint.x() + dx;
    qreal endY = m_endDragPoint.y();
    const qreal d = m_startDragPoint.y() - m0;
    endY += std::trunc(d);
    // The duration is kept across midnight.
    while (d > 0 && endY > kDay) {
        endY -= kDay;
        endX += c;
    }
    while (d < 0 && endY <= 0) {
        endY += kDay;
        endX -= c;
    }
    m_endDragPoint = QPointF(endX, endY);
    update(before.united(geometry.eventAllRect(m_startDragPoint, m_endDragPoint)).toAlignedRect().adjusted(-2, -16, 2, 16));
}

void WCLKEventCalendarDaysView::mouseMoveEvent(QMouseEvent *mouseEvent)
{
    if (!(mouseEvent->buttons() & Qt::LeftButton)) {
        updateHoverCursor(mouseEvent->position());
        return;
    }
    if (m_readOnly)
        return;
    const QPointF p = mouseEvent->position();
    const WCLKDayGridGeometry geometry = gridGeometry();
    const QRectF before = geometry.eventAllRect(m_startDragPoint, m_endDragPoint);
    auto refresh = [&] {
        const QRectF after = geometry.eventAllRect(m_startDragPoint, m_endDragPoint);
        update(before.united(after).toAlignedRect().adjusted(-2, -16, 2, 16));
    };
    switch (m_gesture) {
    case Gesture::ResizingStart:
    case Gesture::ResizingEnd: {
        // The cursor is set again at each step, whatever passed over.
        setCursor(Qt::SizeVerCursor);
        QPointF q = snapped(p);
        q.setY(std::clamp<qreal>(q.y(), 0, kDay));
        (m_gesture == Gesture::ResizingStart ? m_startDragPoint : m_endDragPoint) = q;
        refresh();
        autoscroll(p);
        return;
    }
    case Gesture::Moving:
    case Gesture::Duplicating: {
        const bool inside = p.x() > geometry.originX() && p.x() < width() && p.y() >= 0 && p.y() <= kDay;
        if (!inside) {
            dragOut();
            return;
        }
        setCursor(m_gesture == Gesture::Moving ? Qt::ClosedHandCursor : Qt::DragCopyCursor);
        followPointer(p);
        autoscroll(p);
        return;
    }
    case Gesture::Creating: {
        QPointF q = snapped(p);
        const int startColumn = geometry.columnAtPoint(m_startDragPoint.x());
        const int column = geometry.columnAtPoint(q.x());
        if (column >= startColumn && column == startColumn && q.y() == m_startDragPoint.y())
            q.setY(q.y() + m_minutesOffset);
        q.setY(std::min<qreal>(q.y(), kDay));
        m_endDragPoint = q;
        refresh();
        autoscroll(p);
        return;
    }
    case Gesture::StartingToDrag: {
        if (geometry.columnAtPoint(p.x()) != geometry.columnAtPoint(m_startDragPoint.x()))
            return;
        if (int(std::abs(m_startDragPoint.y() - std::min<qreal>(kDay, p.y()))) < 7)
            return;
        m_endDragPoint = QPointF(p.x(), m_startDragPoint.y() + m_minutesOffset);
        m_gesture = Gesture::Creating;
        refresh();
        return;
    }
    case Gesture::DraggedOut:
        return;
    case Gesture::None:
        break;
    }

    // The first drag step after a press.
    if (p.x() < kRuler)
        return;
    const QPointF movement = p - m_pressPoint;
    auto startOverEmptyTime = [&] {
        m_startDragPoint = snapped(m_pressPoint);
        m_endDragPoint = QPointF();
        m_trackingColor = platform::namedGray();
        m_lastDeltaX = movement.x();
        m_lastDeltaY = movement.y();
        m_gesture = Gesture::StartingToDrag;
    };
    int lane = 0;
    const WCLKEventCalendarNode *node = nodeAtPoint(m_pressPoint, &lane);
    if (!node || !node->hasItem()) {
        setCursor(Qt::SizeVerCursor);
        startOverEmptyTime();
        return;
    }
    WBRKEvent *event = node->eventData();
    const bool selected = selectedEvents().contains(event);
    const bool option = mouseEvent->modifiers() & Qt::AltModifier;
    const bool command = mouseEvent->modifiers() & Qt::ControlModifier;
    const QRectF box = boxOfNode(*node, lane);
    const QRectF grabZone = command ? QRectF(box.x(), box.y(), box.width(), 18) : box;
    const QRectF topZone(box.x(), box.y(), box.width(), 6);
    const QRectF bottomZone(box.x(), box.y() + box.height() - 7, box.width(), 9);
    if (selected && node->startDrawMode() == WCLKDrawMode::ClosedStart && WCLKRectHoldsPoint(topZone, m_pressPoint)) {
        if (!askConsent(event))
            return;
        m_gesture = Gesture::ResizingStart;
        setCursor(Qt::SizeVerCursor);
        beginTracking(*node, event);
        return;
    }
    if (selected && node->endDrawMode() == WCLKDrawMode::ClosedEnd && WCLKRectHoldsPoint(bottomZone, m_pressPoint)) {
        if (!askConsent(event))
            return;
        m_gesture = Gesture::ResizingEnd;
        setCursor(Qt::SizeVerCursor);
        beginTracking(*node, event);
        return;
    }
    if (!WCLKRectHoldsPoint(grabZone, m_pressPoint) && !selected) {
        startOverEmptyTime();
        return;
    }
    if (!selected) {
        selectOnly(event);
        if (m_delegate)
            m_delegate->calendarViewSelectionDidChange(this);
    }
    if (!askConsent(event))
        return;
    m_gesture = option ? Gesture::Duplicating : Gesture::Moving;
    setCursor(option ? Qt::DragCopyCursor : Qt::ClosedHandCursor);
    if (!beginTracking(*node, event))
        return;
    m_draggingOffset = int(snapped(m_pressPoint).y() - m_startDragPoint.y());
    m_draggingColumnOffset = geometry.columnAtPoint(m_pressPoint.x()) - geometry.columnAtPoint(m_startDragPoint.x());
}

void WCLKEventCalendarDaysView::orderSpan(int &startColumn, int &startMinutes, int &endColumn, int &endMinutes) const
{
    const WCLKDayGridGeometry geometry = gridGeometry();
    const int cs = geometry.columnAtPoint(m_startDragPoint.x());
    const int ce = geometry.columnAtPoint(m_endDragPoint.x());
    const bool startFirst = cs < ce || (cs == ce && m_endDragPoint.y() > m_startDragPoint.y());
    const QPointF first = startFirst ? m_startDragPoint : m_endDragPoint;
    const QPointF second = startFirst ? m_endDragPoint : m_startDragPoint;
    startColumn = startFirst ? cs : ce;
    endColumn = startFirst ? ce : cs;
    startMinutes = int(first.y());
    endMinutes = int(second.y());
}

void WCLKEventCalendarDaysView::finishMove()
{
    int sc = 0, sm = 0, ec = 0, em = 0;
    orderSpan(sc, sm, ec, em);
    WBRKEvent *result = m_draggedEvent;
    if (result) {
        if (m_gesture == Gesture::Moving)
            m_delegate->moveEvent(false, result, sc, sm);
        else
            result = m_delegate->duplicateEvent(false, result, sc, sm);
    }
    selectOnly(result);
    m_delegate->calendarViewSelectionDidChange(this);
    m_selectedColumn = sc;
    resetGesture();
    update();
}

void WCLKEventCalendarDaysView::mouseReleaseEvent(QMouseEvent *mouseEvent)
{
    if (mouseEvent->button() != Qt::LeftButton)
        return;
    const QPointF p = mouseEvent->position();
    const WCLKDayGridGeometry geometry = gridGeometry();
    int sc = 0, sm = 0, ec = 0, em = 0;
    switch (m_gesture) {
    case Gesture::ResizingStart:
    case Gesture::ResizingEnd:
        orderSpan(sc, sm, ec, em);
        if (m_draggedEvent)
            m_delegate->editEvent(false, m_draggedEvent, sc, sm, ec, em);
        resetGesture();
        update();
        return;
    case Gesture::Moving:
    case Gesture::Duplicating:
        finishMove();
        return;
    case Gesture::Creating:
        orderSpan(sc, sm, ec, em);
        if (m_delegate)
            m_delegate->createNewEvent(false, sc, sm, ec, em, {}, {}, {});
        // The column the drawing began in, also when it went up into the day before.
        m_selectedColumn = geometry.columnAtPoint(m_startDragPoint.x());
        resetGesture();
        update();
        return;
    case Gesture::DraggedOut:
        resetGesture();
        return;
    case Gesture::StartingToDrag:
        if (m_lastDeltaY > 6) {
            // A quick downward flick over empty time creates an event.
            const QPointF start(p.x() - m_lastDeltaX, p.y() - m_lastDeltaY);
            const int c0 = geometry.columnAtPoint(start.x()), c1 = geometry.columnAtPoint(p.x());
            if (m_editor)
                m_editor->cancelEditing();
            if (m_delegate) {
                if (c0 <= c1)
                    m_delegate->createNewEvent(false, c0, int(start.y()), c1, int(p.y()), {}, {}, {});
                else
                    m_delegate->createNewEvent(false, c1, int(p.y()), c0, int(start.y()), {}, {}, {});
            }
            m_selectedColumn = c0;
            resetGesture();
            update();
            return;
        }
        resetGesture();
        break;
    case Gesture::None:
        break;
    }

    // A click.
    if (p.x() < kRuler)
        return;
    const int column = geometry.columnAtPoint(p.x());
    m_selectedColumn = column;
    Q_EMIT columnClicked(column);
    int lane = 0;
    const WCLKEventCalendarNode *node = nodeAtPoint(p, &lane);
    WBRKEvent *event = node ? node->eventData() : nullptr;
    const bool doubleClick = m_pendingDoubleClick;
    m_pendingDoubleClick = false;
    if (!m_readOnly && doubleClick) {
        if (event) {
            if (!m_delegate || !m_delegate->calendarViewPerformDoubleClick(this, event)) {
                selectOnly(event);
                // Retitled after a double click only with the delegate's
                // explicit consent.
                if (node->startDrawMode() == WCLKDrawMode::ClosedStart && askConsent(event))
                    editTitle(*node, 26, false);
            }
            return;
        }
        if (m_delegate && m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
            return;
        const QPointF start = snapped(p);
        const qreal end = std::min<qreal>(kDay, start.y() + 60);
        if (m_delegate)
            m_delegate->createNewEvent(false, column, int(start.y()), column, int(end), {}, {}, {});
        return;
    }
    if (event) {
        if (mouseEvent->modifiers() & Qt::ControlModifier) {
            if (m_controller && !selectedEvents().contains(event)) {
                QVariantList objects = m_controller->selectedObjects();
                objects.append(QVariant::fromValue<QObject *>(event));
                m_controller->setSelectedObjects(objects);
            }
        } else {
            selectOnly(event);
        }
    } else {
        selectOnly(nullptr);
    }
    if (m_delegate)
        m_delegate->calendarViewSelectionDidChange(this);
    if (m_editor)
        m_editor->cancelEditing();
    update();
}

void WCLKEventCalendarDaysView::mouseDoubleClickEvent(QMouseEvent *mouseEvent)
{
    // The second press of a double click: the release acts on it.
    mousePressEvent(mouseEvent);
    m_pendingDoubleClick = true;
}

// --- Title editing and dragging out ----------------------------------------------

void WCLKEventCalendarDaysView::editEvent(WBRKEvent *event)
{
    // The box of the event's start day: the first in that column's lanes.
    const WCLKEventCalendarNode *found = nullptr;
    if (event) {
        const int startDay = WCLKEventSpan::of(event, WFKCalendar::defaultTimeZone()).startDay;
        const std::optional<int> column = m_days.columnWithDate(startDay);
        if (column && std::size_t(*column) < m_columns.size())
            for (const auto &head : m_columns[std::size_t(*column)]) {
                for (const WCLKEventCalendarNode *node = head.get(); node && !found; node = node->next())
                    if (node->eventData() == event)
                        found = node;
                if (found)
                    break;
            }
    }
    if (!found) {
        WCLKLogMissingNode(event);
        return;
    }
    editTitle(*found);
}

void WCLKEventCalendarDaysView::editTitle(const WCLKEventCalendarNode &node, int trim, bool askFirst)
{
    WBRKEvent *event = node.eventData();
    if (!event)
        return;
    if (askFirst && m_delegate && m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(event))
        return;
    if (m_delegate)
        m_delegate->willEditDocument(event);
    // A box that goes on from the day before has no title area.
    if (node.startDrawMode() != WCLKDrawMode::ClosedStart)
        return;
    const WCLKDayGridGeometry geometry = gridGeometry();
    const qreal d = node.endNode() - node.startNode();
    QRectF frame(geometry.originX() + node.column() * geometry.columnWidth() + 4, node.startNode() + 2,
                 geometry.columnWidth() - 8, 13);
    if (d > 18 && d <= 30)
        frame.setHeight(27);
    else if (d > 30)
        frame = QRectF(frame.x(), node.startNode() + 16, frame.width(), d - trim);
    if (!m_editor) {
        m_editor = new WCLKEventCanvas(this);
        connect(m_editor, &WCLKTitleCanvas::editingEnded, this, [this](QObject *element, const QString &title) {
            if (auto *edited = qobject_cast<WBRKEvent *>(element); edited && m_delegate)
                m_delegate->didEndEditing(this, edited, title);
            // The keys go to the grid again.
            setFocus();
            update();
        });
    }
    // The editor edits the event of its own box, with that event's title.
    m_editor->beginEditing(event, event->summary(), frame, textColorOfEvent(event));
    update();
}

void WCLKEventCalendarDaysView::dragOut()
{
    if (!m_draggedEvent)
        return;
    WBRKEvent *event = m_draggedEvent;
    const WCLKDayGridGeometry geometry = gridGeometry();
    const int columns = geometry.columnAtPoint(m_endDragPoint.x()) + 1 - geometry.columnAtPoint(m_startDragPoint.x());
    m_dragOutGesture = m_gesture;
    m_gesture = Gesture::DraggedOut;
    m_dragRunning = true;
    update();
    WCLKCalendarDrag::startEventDrag(
        this, event, columns, colorOfEvent(event),
        [this, event](QMimeData &data) { return m_delegate && m_delegate->writeDraggedEvent(false, event, &data); },
        m_uidType.constData(), m_uriType.constData());
    m_dragRunning = false;
    resetGesture();
    update();
}

// --- Drops ---------------------------------------------------------------------

Qt::DropAction WCLKEventCalendarDaysView::dragOperation(const QMimeData *data, QPointF point)
{
    using namespace WCLKCalendarDrag;
    // Nothing is dropped on the hour ruler.
    if (m_readOnly || !data || m_days.numberOfDays() == 0)
        return Qt::IgnoreAction;
    if (point.x() < kRuler) {
        // Over no day, the drag shows nothing here: the feedback of a drop
        // goes, and the grid's own event counts as dragged out again.
        abortDragging();
        return Qt::IgnoreAction;
    }
    if (m_dragRunning && m_draggedEvent && string(data, m_uidType.constData()) == m_draggedEvent->uniqueId()) {
        // The grid's own event is back from its drag out: the box follows
        // the pointer as in an ordinary move.
        m_gesture = m_dragOutGesture;
        followPointer(point);
        return Qt::MoveAction;
    }
    const DropContents drop = readDrop(data, false, m_delegate ? m_delegate->eventStoreIdentifiers() : QStringList(),
                                       m_uidType.constData(), m_uriType.constData());
    const WCLKDayGridGeometry geometry = gridGeometry();
    const QRectF before = geometry.eventAllRect(m_startDragPoint, m_endDragPoint);
    const QPointF q = snapped(point);
    if (drop.onlyFilesOrLinks() && m_delegate && !m_delegate->takesDroppedFilesAndLinks())
        return Qt::IgnoreAction;
    m_trackingColor = platform::namedGray();
    switch (drop.kind) {
    case DropContents::Kind::None:
        return Qt::IgnoreAction;
    case DropContents::Kind::Event: {
        // The feedback keeps the event's length: in days from the drag,
        // else its own, else one hour on one day. Never inverted.
        m_dropKind = DropKind::Event;
        qreal minutes = 60;
        int columns = drop.columns.value_or(1);
        if (!drop.columns && m_delegate) {
            if (const std::optional<int> own = m_delegate->durationOfEventWithURI(drop.eventUri); own && *own > 0) {
                columns = 1 + (int(q.y()) + *own - 1) / 1440;
                minutes = *own - (columns - 1) * 1440;
            }
        }
        const qreal c = geometry.columnWidth();
        qreal endY = q.y() + minutes;
        qreal endX = q.x() + (columns - 1) * c;
        while (endY > kDay) {
            endY -= kDay;
            endX += c;
        }
        m_startDragPoint = q;
        m_endDragPoint = QPointF(endX, endY);
        // A dropped event is placed like one moved with the mouse: a pointer
        // past the shown hours brings its minute into view.
        autoscroll(point);
        break;
    }
    case DropContents::Kind::Attendees:
    case DropContents::Kind::Links:
    case DropContents::Kind::Attachments:
        m_dropKind = drop.kind == DropContents::Kind::Attendees ? DropKind::Attendees
            : drop.kind == DropContents::Kind::Links             ? DropKind::Links
                                                                 : DropKind::Attachments;
        // Two steps either side of the pointer, kept within the day it is
        // over: a drop just after midnight starts at midnight, not the day before.
        m_startDragPoint = QPointF(q.x(), std::max<qreal>(0, q.y() - 2 * m_minutesOffset));
        m_endDragPoint = QPointF(q.x(), std::min<qreal>(kDay, q.y() + 2 * m_minutesOffset));
        break;
    }
    update(before.united(geometry.eventAllRect(m_startDragPoint, m_endDragPoint)).toAlignedRect().adjusted(-2, -16, 2, 16));
    return Qt::CopyAction;
}

void WCLKEventCalendarDaysView::abortDragging()
{
    if (m_dragRunning && m_gesture != Gesture::DraggedOut) {
        m_gesture = Gesture::DraggedOut;
        update();
        return;
    }
    if (m_dropKind == DropKind::None)
        return;
    m_dropKind = DropKind::None;
    m_startDragPoint = m_endDragPoint = QPointF();
    update();
}

void WCLKEventCalendarDaysView::concludeDrop(const QMimeData *data, QPointF point, bool fromOutside)
{
    using namespace WCLKCalendarDrag;
    const Qt::DropAction operation = dragOperation(data, point);
    if (operation == Qt::MoveAction && m_delegate) {
        finishMove();
        return;
    }
    if (operation == Qt::IgnoreAction || !m_delegate) {
        abortDragging();
        return;
    }
    const DropContents drop = readDrop(data, fromOutside, m_delegate->eventStoreIdentifiers(), m_uidType.constData(),
                                       m_uriType.constData());
    const WCLKDayGridGeometry geometry = gridGeometry();
    const int cs = geometry.columnAtPoint(m_startDragPoint.x());
    const int ce = geometry.columnAtPoint(m_endDragPoint.x());
    const int sm = int(m_startDragPoint.y()), em = int(m_endDragPoint.y());
    abortDragging();
    if (!drop.calendarFiles.isEmpty()) {
        m_delegate->shouldImportIcsFiles(drop.calendarFiles);
        return;
    }
    if (m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
        return;
    if (drop.kind == DropContents::Kind::Event)
        m_delegate->editEventWithURI(false, drop.eventUri, cs, sm, ce, em);
    else
        m_delegate->createNewEvent(false, cs, sm, ce, em, drop.contacts, drop.files, drop.links);
}

void WCLKEventCalendarDaysView::dragEnterEvent(QDragEnterEvent *event)
{
    WCLKCalendarDrag::answerDrag(event, dragOperation(event->mimeData(), event->position()));
}

void WCLKEventCalendarDaysView::dragMoveEvent(QDragMoveEvent *event)
{
    WCLKCalendarDrag::answerDrag(event, dragOperation(event->mimeData(), event->position()));
}

void WCLKEventCalendarDaysView::dragLeaveEvent(QDragLeaveEvent *)
{
    abortDragging();
}

void WCLKEventCalendarDaysView::dropEvent(QDropEvent *event)
{
    concludeDrop(event->mimeData(), event->position(), event->source() == nullptr);
    event->acceptProposedAction();
}

// --- Actions, keys and the context menu -------------------------------------------

bool WCLKEventCalendarDaysView::performEditingAction(const QString &action)
{
    return WCLKEditingMenu::performAction(m_delegate, m_readOnly, action);
}

bool WCLKEventCalendarDaysView::validateEditingAction(const QString &action) const
{
    return WCLKEditingMenu::validateAction(m_delegate, action);
}

bool WCLKEventCalendarDaysView::insertTab()
{
    if (!m_controller || !m_controller->canSelectNext())
        return false;
    m_controller->selectNext();
    return true;
}

bool WCLKEventCalendarDaysView::shiftInsertTab()
{
    if (!m_controller || !m_controller->canSelectPrevious())
        return false;
    m_controller->selectPrevious();
    return true;
}

QMenu *WCLKEventCalendarDaysView::menuAtPoint(QPointF point, QPoint globalPosition)
{
    if (const WCLKEventCalendarNode *node = nodeAtPoint(point); node && node->hasItem()) {
        selectOnly(node->eventData());
        if (m_delegate)
            m_delegate->calendarViewSelectionDidChange(this);
    }
    return WCLKEditingMenu::menuOrOwn(
        m_delegate != nullptr, m_delegate ? m_delegate->menuForEvent(this, globalPosition) : nullptr, m_eventMenu, this, "Mail Event",
        "mailEvent", [this](const QString &name) { performEditingAction(name); },
        [this](const QString &name) { return validateEditingAction(name); });
}

void WCLKEventCalendarDaysView::keyPressEvent(QKeyEvent *event)
{
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    const bool horizontal = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (horizontal || (vertical && (event->modifiers() & Qt::ShiftModifier))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WCLKEventCalendarDaysView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = menuAtPoint(event->pos(), event->globalPos()))
        menu->popup(event->globalPos());
}
