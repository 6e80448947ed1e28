#include "WCLKCalendarMonthlyView.h"

#include <utility>

#include <QCoreApplication>

#include "platform/ui/AccessibleParts.h"

#include "platform/ui/FocusChain.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCalendarDrag.h"
#include "WCLKCategoryController.h"
#include "WCLKDrawingStyle.h"
#include "WCLKDrawnShapes.h"
#include "WCLKEditingMenu.h"
#include "WCLKEventMetalTextField.h"
#include "WCLKEventCalendarMonthlyDataSource.h"
#include "WCLKPeriodButtons.h"
#include "WCLKTitleCanvas.h"

#include "WBRKCalendarElement.h"
#include "WFKCalendar.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Painting.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The lanes of the month views hold any record; the nodes live only within
// one layout, which copies what it keeps into the view's lines.
struct LineNode : WCLKBoundedNode<LineNode, QObject, QObject *>
{
};

constexpr qreal kHeader = WCLKMonthGeometry::kHeaderHeight;

// The zoom button of a day number, 13 points square: a small magnifier in a
// circle, grey ("quicklook_grey.tiff") and blue while it is pressed
// ("quicklook_blue.tiff"). The day cells are never drawn selected, so the
// two selected looks of the button have no use here.
QImage drawZoomButtonImage(bool pressed)
{
    QImage image(13, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor rim = pressed ? QColor(40, 92, 178) : QColor(130, 130, 130);
    p.setPen(QPen(rim, 1.2));
    p.setBrush(pressed ? QColor(112, 164, 232) : QColor(245, 245, 245));
    p.drawEllipse(QRectF(0.6, 0.6, 11.8, 11.8));
    p.setPen(QPen(pressed ? QColor(Qt::white) : rim, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 5, 5));
    p.drawLine(QPointF(7.5, 7.5), QPointF(10, 10));
    return image;
}

const QImage &zoomButtonImage(bool pressed)
{
    static const QImage normal = drawZoomButtonImage(false), down = drawZoomButtonImage(true);
    return pressed ? down : normal;
}

} // namespace

WCLKCalendarMonthlyView::WCLKCalendarMonthlyView(QWidget *parent)
    : QWidget(parent)
    , m_periodButtons(new WCLKPeriodButtons(this))
    , m_observation([this](platform::ManagedObject *, const QString &key) {
        if (!m_locked && (key == QLatin1String("dtend") || key == QLatin1String("allDay") || key == QLatin1String("due")))
            layout();
    })
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Month grid"));
    platform::exposeAccessibleParts(this, QAccessible::Table);
    setAcceptDrops(true);
    setMouseTracking(true);
    WCLKCalendarDrag::registerTypes();
    m_debug = platform::UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("EventCalendarMonthViewDebug"));
}

WCLKCalendarMonthlyView::~WCLKCalendarMonthlyView() = default;

void WCLKCalendarMonthlyView::resizeEvent(QResizeEvent *event)
{
    // An open title editor goes (the title stays as it was): its line moves.
    if (m_editor && m_editor->isEditing()) {
        m_editor->cancelEditing();
        setFocus();
    }
    m_periodButtons->place(width());
    QWidget::resizeEvent(event);
    // A new size offers the zoom buttons of every day with items again (the
    // first size a view is shown at is none).
    if (event->oldSize().isValid() && event->size() != event->oldSize())
        resetZoomButtons();
}

void WCLKCalendarMonthlyView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // So does a new place in the window.
    if (event->pos() != event->oldPos())
        resetZoomButtons();
}

void WCLKCalendarMonthlyView::resetZoomButtons()
{
    m_zoomTag = kAllZoomButtons;
    update();
}

void WCLKCalendarMonthlyView::bindItems(platform::ArrayController *controller)
{
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (!controller)
        return;
    connect(controller, &platform::ArrayController::arrangedObjectsChanged, this, [this] {
        if (!m_locked)
            layout();
    });
    connect(controller, &platform::ArrayController::selectionChanged, this, [this] {
        if (!m_locked)
            update();
    });
}

void WCLKCalendarMonthlyView::setUidType(const QString &type)
{
    if (WCLKCalendarDrag::isKnownType(type))
        m_uidType = type.toLatin1();
}

void WCLKCalendarMonthlyView::setUriType(const QString &type)
{
    if (WCLKCalendarDrag::isKnownType(type))
        m_uriType = type.toLatin1();
}

void WCLKCalendarMonthlyView::setHighlightedColor(const QColor &color)
{
    m_highlightedColor = color;
}

void WCLKCalendarMonthlyView::reloadMonthlyView()
{
    if (!m_dataSource) {
        qWarning("*** Error in %s, no data source provided ***", kindClassName());
        return;
    }
    const QString title = m_dataSource->monthTitle();
    if (title.isNull())
        return;
    m_title = title;
    m_rows = std::clamp(m_dataSource->numberOfRows(), 1, 6);
    m_dayToTag.clear();
    m_dayValues.clear();
    m_dayEnabled.clear();
    for (int tag = 0; tag < m_rows * 7; ++tag) {
        m_dayValues << m_dataSource->dayValue(tag);
        m_dayEnabled << m_dataSource->dayEnabled(tag);
        m_dayToTag.insert(m_dataSource->dayAsInt(tag), tag);
    }
    m_dayNames.clear();
    m_shortDayNames.clear();
    for (int weekday = 0; weekday < 7; ++weekday) {
        m_dayNames << m_dataSource->dayName(weekday);
        m_shortDayNames << m_dataSource->shortDayName(weekday);
    }
    m_highlightedTag = m_dataSource->tagOfToday();
    // The task view has no related day: a reload keeps its selected day.
    if (reportsSelectedDay())
        m_selectedTag = m_dataSource->tagOfRelatedDay();
    update();
}

void WCLKCalendarMonthlyView::reloadData()
{
    if (!m_locked)
        layout();
}

void WCLKCalendarMonthlyView::unlockDataReloading()
{
    m_locked = false;
    resetZoomButtons();
}

void WCLKCalendarMonthlyView::setDayAsInt(int day, int tag)
{
    // A tag outside the shown cells has no cell to show the day in.
    if (tag >= 0 && tag < m_rows * 7)
        m_dayToTag.insert(day, tag);
}

std::optional<int> WCLKCalendarMonthlyView::tagWithDate(int day) const
{
    const auto it = m_dayToTag.constFind(day);
    if (it == m_dayToTag.cend())
        return std::nullopt;
    return *it;
}

WCLKMonthGeometry WCLKCalendarMonthlyView::monthGeometry() const
{
    return {qreal(width()), qreal(height()), m_rows, lineHeight()};
}

void WCLKCalendarMonthlyView::layout()
{
    // Held const: iterating the returned list itself would copy it.
    const QVariantList arranged = m_controller ? m_controller->arrangedObjects() : QVariantList();
    // The same list as the last layout's (nothing arranged anew) has the
    // same items: picking them out would reach every record once more.
    if (!arranged.isSharedWith(m_arranged) || arranged.isEmpty()) {
        m_items.clear();
        // Each listed record is observed once, while it is listed; it is
        // picked up in the same pass, while the record is at hand.
        QList<platform::ManagedObject *> records;
        m_items.reserve(arranged.size());
        records.reserve(arranged.size());
        for (const QVariant &value : arranged) {
            QObject *object = value.value<QObject *>();
            if (object && isItem(object)) {
                m_items << object;
                if (auto *record = qobject_cast<platform::ManagedObject *>(object))
                    records << record;
            }
        }
        m_observation.setRecords(records);
        m_arranged = arranged;
    }
    m_layoutZone = WFKCalendar::defaultTimeZone();
    const QList<WCLKMonthSpan> spans = sortedSpans(m_items);
    auto placed = WCLKLayoutMonth<LineNode>(spans, m_dayToTag, m_rows,
                                            [](LineNode &node, QObject *item) { node.setItem(item); });
    m_lines.clear();
    for (std::size_t lane = 0; lane < placed.lanes.size(); ++lane) {
        for (const LineNode *node = placed.lanes[lane].get(); node; node = node->next()) {
            if (node->hasItem())
                m_lines.push_back({node->item(), node->startNode(), node->endNode(), node->startDrawMode(),
                                   node->endDrawMode(), int(lane)});
        }
    }
    m_laneCount = int(placed.lanes.size());
    m_density = std::move(placed.density);
    resetZoomButtons();
}

QList<WCLKMonthSpan> WCLKCalendarMonthlyView::sortedSpans(QList<QObject *> items) const
{
    sortItems(items);
    QList<WCLKMonthSpan> spans;
    spans.reserve(items.size());
    for (QObject *item : std::as_const(items))
        spans << spanOf(item);
    return spans;
}

QString WCLKCalendarMonthlyView::overflowText(int tag) const
{
    const WCLKMonthGeometry g = monthGeometry();
    if (!countsItemsOfCellsTooLowForALine() && g.rowHeight() < WCLKMonthGeometry::kDayBandHeight)
        return QString();
    const int lines = g.linesPerCell();
    const int d = tag >= 0 && std::size_t(tag) < m_density.size() ? m_density[std::size_t(tag)] : 0;
    if (d <= lines)
        return QString();
    return platform::localizedString(QStringLiteral("%d more"), QStringLiteral("WCLKStrings"))
        .replace(QLatin1String("%d"), QString::number(d - lines));
}

QList<QObject *> WCLKCalendarMonthlyView::selectedItems() const
{
    QList<QObject *> items;
    if (m_controller) {
        for (const QVariant &value : m_controller->selectedObjects())
            if (QObject *object = value.value<QObject *>())
                items << object;
    }
    return items;
}

const WCLKCalendarMonthlyView::Line *WCLKCalendarMonthlyView::lineAtPoint(QPointF p) const
{
    const WCLKMonthGeometry g = monthGeometry();
    const auto tag = g.tagAtPoint(p);
    const auto lane = g.laneAtPoint(p);
    if (!tag || !lane)
        return nullptr;
    for (const Line &line : m_lines) {
        if (line.lane == *lane && line.start <= *tag && line.end > *tag)
            return &line;
    }
    return nullptr;
}

QObject *WCLKCalendarMonthlyView::itemAtPoint(QPointF point) const
{
    const Line *line = lineAtPoint(point);
    return line ? line->item : nullptr;
}

void WCLKCalendarMonthlyView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const WCLKMonthGeometry g = monthGeometry();
    const qreal w = width(), hgt = height();
    const qreal c = g.columnWidth(), h = g.rowHeight();
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRectF(0, 0, w, 1), platform::namedDarkGray());
    QLinearGradient gradient(0, 1, 0, 25);
    gradient.setColorAt(0, QColor::fromRgbF(0.918, 0.918, 0.918));
    gradient.setColorAt(1, QColor::fromRgbF(0.839, 0.839, 0.839));
    p.fillRect(QRectF(0, 1, w, 24), gradient);
    p.fillRect(QRectF(0, 25, w, 1), QColor::fromRgbF(0.523, 0.523, 0.523));
    p.fillRect(QRectF(0, 43, w, 1), platform::namedDarkGray());
    WCLKEventMetalTextField::draw(p, QRectF(12, 4, w - 24, 17), m_title);
    // The weekday strip is a bar of plain buttons that draws no skin: the
    // view's white shows behind the names, each centred 3 points in from its
    // segment's edges and cut at its tail when it does not fit.
    const QFont names = WCLKDrawingStyle::detailsFont(11);
    p.setFont(names);
    p.setPen(platform::namedDarkGray());
    const QFontMetricsF metrics(names);
    for (int k = 0; k < m_dayNames.size(); ++k) {
        const QRectF title = weekdaySegment(k).adjusted(3, 0, -3, 0);
        p.drawText(title, Qt::AlignCenter, metrics.elidedText(weekdayLabel(k), Qt::ElideRight, title.width()));
    }
    const QColor columnColor(204, 204, 204);
    for (int k = 1; k <= 6; ++k)
        p.fillRect(QRectF(k * c - 1, kHeader, 1, hgt - kHeader), columnColor);
    for (int r = 1; r < m_rows; ++r)
        p.fillRect(QRectF(0, kHeader + r * h - 1, w, 1), platform::namedGray());

    for (int tag = 0; tag < m_rows * 7; ++tag) {
        QRectF cell = g.cellRect(tag);
        QRectF fill(cell.x(), cell.y(), cell.width() - 1, cell.height() - 1);
        if (tag / 7 == m_rows - 1)
            fill.setBottom(hgt);
        if (tag == m_selectedTag)
            p.fillRect(fill, QColor::fromRgbF(0.95, 0.95, 0.95));
        if (tag == m_draggedTag)
            p.fillRect(fill, QColor::fromRgbF(0.9, 0.9, 0.9));
        if (tag == m_highlightedTag && m_highlightedColor.isValid())
            p.fillRect(fill, m_highlightedColor);
        const QRectF band = g.dayBandRect(tag);
        p.setFont(WCLKDrawingStyle::detailsFont(12, true));
        p.setPen(m_dayEnabled.value(tag) ? QColor(Qt::black) : platform::namedLightGray());
        p.drawText(band.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_dayValues.value(tag));
        const QString more = overflowText(tag);
        qreal badgeRight = band.right() - 4;
        if (showsZoomButton(tag)) {
            const QRectF button = zoomButtonRect(tag);
            p.drawImage(button.topLeft(), zoomButtonImage(isZoomButtonPressed(tag)));
            badgeRight = button.x() - 2;
        }
        if (!more.isEmpty()) {
            QFont font = WCLKDrawingStyle::detailsFont(10);
            const qreal textWidth = QFontMetricsF(font).horizontalAdvance(more) + 10;
            const QRectF badge(badgeRight - textWidth, band.y() + 2, textWidth, 13);
            QPainterPath path;
            path.addRoundedRect(badge, 6.5, 6.5);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(path, QColor(150, 150, 150));
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, more);
            p.restore();
        }
    }

    const QList<QObject *> selected = selectedItems();
    const WCLKDrawContext context{categories(), false, false};
    // While a title is edited the selected line under it shows no text.
    const bool withText = !(m_editor && m_editor->isEditing());
    forEachDrawnSegment([&](const Line &line, const QRectF &rect, qint64 startMode, qint64 endMode) {
        drawLine(line.item, p, context, rect, startMode, endMode, selected.contains(line.item), withText);
    });
}

void WCLKCalendarMonthlyView::forEachDrawnSegment(
    const std::function<void(const Line &, const QRectF &, qint64, qint64)> &visit) const
{
    const WCLKMonthGeometry g = monthGeometry();
    int visibleLanes = g.linesPerCell();
    if (visibleLanes >= m_laneCount || g.rowHeight() < 17)
        visibleLanes = m_laneCount;
    for (const Line &line : m_lines) {
        if (line.lane != 0 && line.lane >= visibleLanes)
            continue;
        const QList<QRectF> segments = g.segments(line.start, line.end, line.lane);
        for (int k = 0; k < segments.size(); ++k)
            visit(line, segments[k], k == 0 ? line.startMode : 1,
                  k == segments.size() - 1 ? line.endMode : 1);
    }
}

QVariantList WCLKCalendarMonthlyView::drawnShapes() const
{
    QVariantList shapes;
    const QList<QObject *> selected = selectedItems();
    forEachDrawnSegment([&](const Line &line, const QRectF &rect, qint64 startMode, qint64 endMode) {
        if (const auto *record = qobject_cast<const WBRKCalendarElement *>(line.item))
            shapes << WCLKDrawnShapes::shape(*record, rect, line.lane, startMode, endMode,
                                             selected.contains(line.item), lineColor(line.item));
    });
    return shapes;
}

const WCLKCategoryController *WCLKCalendarMonthlyView::categories() const
{
    return m_delegate ? m_delegate->categoryController() : nullptr;
}

QColor WCLKCalendarMonthlyView::dragColor(QObject *item) const
{
    const WCLKCategoryController *offered = categories();
    const auto *record = qobject_cast<const WBRKCalendarElement *>(item);
    const QColor color = offered && record ? offered->colorForCategoryId(record->primaryCategoryId()) : QColor();
    return color.isValid() ? color : platform::namedGray();
}

void WCLKCalendarMonthlyView::selectOnly(QObject *item)
{
    if (m_controller)
        m_controller->setSelectedObjects(item ? QVariantList{QVariant::fromValue(item)} : QVariantList{});
}

// --- Zoom buttons ----------------------------------------------------------------

QRectF WCLKCalendarMonthlyView::zoomButtonRect(int tag) const
{
    const QRectF band = monthGeometry().dayBandRect(tag);
    return QRectF(band.right() - 16, band.y() + 2, 13, 13);
}

bool WCLKCalendarMonthlyView::showsZoomButton(int tag) const
{
    if (!m_dailyInspector || tag < 0 || tag >= m_rows * 7)
        return false;
    // The day under the pointer offers its popup whatever it holds; after a
    // layout or a new size every day with items does.
    if (m_zoomTag == tag)
        return true;
    return m_zoomTag == kAllZoomButtons && std::size_t(tag) < m_density.size() && m_density[std::size_t(tag)] > 0;
}

bool WCLKCalendarMonthlyView::isZoomButtonPressed(int tag) const
{
    return tag >= 0 && tag == m_zoomPressTag && zoomButtonRect(tag).contains(m_lastPoint);
}

bool WCLKCalendarMonthlyView::isOverTitleOrWeekdays(QPointF point) const
{
    const qreal w = width();
    return QRectF(12, 4, w - 24, 22).contains(point) || QRectF(0, 26, w, 18).contains(point);
}

QRectF WCLKCalendarMonthlyView::weekdaySegment(int weekday) const
{
    const WCLKMonthGeometry g = monthGeometry();
    return QRectF(weekday * g.columnWidth(), 26, g.columnWidth() + (weekday == 6 ? g.remainder() : 0), 18);
}

QString WCLKCalendarMonthlyView::weekdayLabel(int weekday) const
{
    // As a bar button without an icon: the full name in a segment wider than
    // 57 points, the short one (the full one when there is none) otherwise.
    const QString full = m_dayNames.value(weekday);
    const QString brief = m_shortDayNames.value(weekday);
    if (brief.isEmpty() || weekdaySegment(weekday).width() > 57)
        return full;
    return brief;
}

void WCLKCalendarMonthlyView::trackHover(QPointF point)
{
    if (m_locked)
        return;
    if (point.x() < 0 || point.x() > width() || point.y() < 0 || point.y() > height()) {
        if (m_debug)
            platform::log(QStringLiteral("*** we get one extra mouseMoved ***"));
        return;
    }
    if (!m_dailyInspector)
        return;
    // Only the cell under the pointer offers its zoom button; nothing
    // changes while the pointer stays in the cell it was last seen in. The
    // header over the first row is no cell's: there no button shows.
    const WCLKMonthGeometry g = monthGeometry();
    const auto hit = g.tagAtPoint(point);
    const int tag = hit && g.cellRect(*hit).contains(point) ? *hit : -1;
    if (tag == m_lastTrackedTag)
        return;
    m_lastTrackedTag = tag;
    m_zoomTag = tag;
    if (m_debug)
        platform::log(QStringLiteral("--> %1 %2 tracked needs Display")
                          .arg(g.rowAtPoint(point).value_or(-1))
                          .arg(g.columnAtPoint(point).value_or(-1)));
    update();
}

void WCLKCalendarMonthlyView::askForZoom(int tag)
{
    // The host shows the popup; without one, or without a day to show, the
    // request goes nowhere and says so.
    if (!m_delegate || tag < 0) {
        platform::log(QStringLiteral("*** <%1: 0x%2> : no existing quickTarget ***")
                          .arg(QLatin1String(metaObject()->className()))
                          .arg(quintptr(this), 0, 16));
        return;
    }
    if (tag < m_rows * 7) {
        const QRectF band = monthGeometry().dayBandRect(tag);
        m_delegate->displayZoomWindow(tag, QPointF(band.right() - 8, band.y()));
    }
}

// --- Mouse -----------------------------------------------------------------------

void WCLKCalendarMonthlyView::resetDrag()
{
    m_moving = m_duplicating = false;
    m_draggedItem = nullptr;
    m_draggedTag = -1;
}

void WCLKCalendarMonthlyView::mousePressEvent(QMouseEvent *event)
{
    press(event, 1);
}

void WCLKCalendarMonthlyView::press(QMouseEvent *event, int clickCount)
{
    m_pressPoint = m_lastPoint = event->position();
    m_pendingDoubleClick = false;
    m_doubleClickHeader = false;
    m_clickedCellTag = -1;
    m_zoomPressTag = -1;
    // The title and the weekday names take their own presses: the days see
    // neither the press nor its drag and release.
    m_pressInHeader = isOverTitleOrWeekdays(m_pressPoint);
    if (event->button() != Qt::LeftButton)
        return;
    if (m_editor)
        m_editor->cancelEditing();
    if (m_pressInHeader)
        return;
    const auto tag = monthGeometry().tagAtPoint(m_pressPoint);
    if (!tag || !monthGeometry().dayBandRect(*tag).contains(m_pressPoint))
        return;
    if (clickCount >= 2) {
        // A double click on a day number is the host's, read-only or not;
        // its release then creates nothing.
        m_doubleClickHeader = true;
        if (m_delegate)
            m_delegate->doubleClickHeaderAtTag(*tag);
        return;
    }
    // The event view's day numbers hold the zoom button: a single click on
    // one is the cell's alone (its release selects nothing). A press on a
    // shown zoom button is followed until the button goes up; while the
    // day popup is on screen the press only takes it away.
    if (!spaceOpensZoom())
        return;
    m_clickedCellTag = *tag;
    if (showsZoomButton(*tag) && zoomButtonRect(*tag).contains(m_pressPoint)
        && !(m_delegate && m_delegate->isZoomWindowVisible())) {
        m_zoomPressTag = *tag;
        update(zoomButtonRect(*tag).toAlignedRect());
    }
}

void WCLKCalendarMonthlyView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    if (!(event->buttons() & Qt::LeftButton)) {
        trackHover(p);
        return;
    }
    if (m_pressInHeader)
        return;
    const QPointF movement = p - m_lastPoint;
    m_lastPoint = p;
    // The zoom button follows the press alone until the button goes up,
    // pressed while the pointer is on it.
    if (m_zoomPressTag >= 0) {
        update(zoomButtonRect(m_zoomPressTag).toAlignedRect());
        return;
    }
    if (m_readOnly)
        return;
    if (m_moving || m_duplicating) {
        runItemDrag();
        return;
    }
    // The day under the pointer is the selected one; none outside the days.
    if (const int tag = monthGeometry().tagAtPoint(p).value_or(-1); tag != m_selectedTag) {
        m_selectedTag = tag;
        if (m_delegate && reportsSelectedDay())
            m_delegate->selectedDayDidChange();
    }
    // The line under the pointer (the same hit test as clicks and menus).
    QObject *item = itemAtPoint(p);
    if (!item)
        return;
    if (!selectedItems().contains(item) || selectedItems().size() != 1) {
        selectOnly(item);
        if (m_delegate)
            m_delegate->selectionDidChange();
    }
    if (!m_startingToDrag) {
        if (std::abs(movement.x()) > 2 || movement.y() != 0)
            m_startingToDrag = true;
        return;
    }
    if (!m_delegate || !m_delegate->answersShouldEditDocument() || !m_delegate->shouldEditDocument(item))
        return;
    m_delegate->willEditDocument(item);
    (event->modifiers().testFlag(Qt::AltModifier) ? m_duplicating : m_moving) = true;
    m_draggedItem = item;
    m_draggedTag = m_selectedTag;
    m_startingToDrag = false;
    if (m_editor)
        m_editor->cancelEditing();
    update();
}

void WCLKCalendarMonthlyView::runItemDrag()
{
    auto *record = qobject_cast<WBRKCalendarElement *>(m_draggedItem.data());
    if (m_dragRunning || !record)
        return;
    m_dragRunning = true;
    QMimeData *data = WCLKCalendarDrag::mimeDataForRecord(*record, uidTypeName(), uriTypeName(), [this, record](QMimeData &d) {
        return m_delegate && m_delegate->writeDraggedItem(record, &d);
    });
    update();
    // A drop on this view ends the move while the drag runs.
    WCLKCalendarDrag::runDrag(this, data, dragImage(record));
    m_dragRunning = false;
    resetDrag();
    update();
}

void WCLKCalendarMonthlyView::finishMove(int tag)
{
    if (m_draggedItem && m_delegate && tag >= 0) {
        if (m_duplicating)
            m_delegate->duplicateItem(m_draggedItem, tag);
        else
            m_delegate->moveItem(m_draggedItem, tag);
    }
    resetDrag();
    if (m_editor)
        m_editor->cancelEditing();
    setFocus();
    update();
}

void WCLKCalendarMonthlyView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    const WCLKMonthGeometry g = monthGeometry();
    const auto tag = g.tagAtPoint(p);
    // Released on the zoom button it was pressed on: the day's popup.
    if (const int zoomTag = std::exchange(m_zoomPressTag, -1); zoomTag >= 0) {
        update(zoomButtonRect(zoomTag).toAlignedRect());
        if (zoomButtonRect(zoomTag).contains(p))
            askForZoom(zoomTag);
    }
    // A click the day number, the title or the weekday names took ends there.
    if (std::exchange(m_clickedCellTag, -1) >= 0 || std::exchange(m_pressInHeader, false))
        return;
    if (m_moving || m_duplicating) {
        // Released before the drag started: dropped on the day under the
        // pointer. Outside the cells nothing moves and the move is let go,
        // so that the next press does not drag the same item again.
        finishMove(tag.value_or(-1));
        return;
    }
    // Nothing above the cells.
    if (p.y() < kHeader)
        return;
    // Every click reports the day it was on: none in the strip right of the
    // last column or under the last row, where a click empties the selection.
    m_selectedTag = tag.value_or(-1);
    if (m_delegate && reportsSelectedDay())
        m_delegate->selectedDayDidChange();
    const Line *line = lineAtPoint(p);
    QObject *item = line ? line->item : nullptr;
    const bool doubleClick = m_pendingDoubleClick;
    m_pendingDoubleClick = false;
    if (doubleClick && !m_readOnly) {
        if (item) {
            // The event view asks its host first; a task is always retitled.
            if (reportsSelectedDay() && m_delegate && m_delegate->performDoubleClick(item))
                return;
            // Retitled in place when its line starts in the clicked cell and fits in it.
            selectOnly(item);
            const QList<QRectF> segments = g.segments(line->start, line->end, line->lane);
            const QRectF frame = segments.isEmpty() ? QRectF() : editorFrame(segments.first(), true);
            const QRectF cell = g.cellRect(*tag);
            if (!segments.isEmpty()
                && QRectF(cell.x(), cell.y(), cell.width() - 1, cell.height() - 1).contains(frame))
                beginEditing(item, frame, editorTextColor(item, true));
            return;
        }
        if (m_doubleClickHeader)
            return;
        if (m_delegate && m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
            return;
        if (!tag)
            return;
        if (m_editor)
            m_editor->cancelEditing();
        if (m_delegate)
            m_delegate->createNewItem(*tag, {}, {}, {});
        return;
    }
    if (item && (event->modifiers() & Qt::ControlModifier) && m_controller) {
        QVariantList objects = m_controller->selectedObjects();
        if (!objects.contains(QVariant::fromValue(item)))
            objects << QVariant::fromValue(item);
        m_controller->setSelectedObjects(objects);
    } else {
        selectOnly(item);
    }
    if (m_delegate)
        m_delegate->selectionDidChange();
    setFocus();
    update();
}

void WCLKCalendarMonthlyView::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, 2);
    m_pendingDoubleClick = true;
}

// --- Title editing ---------------------------------------------------------------

void WCLKCalendarMonthlyView::editItem(QObject *item)
{
    // The first line of the item, lane by lane.
    for (const Line &line : m_lines) {
        if (line.item != item)
            continue;
        const QList<QRectF> segments = monthGeometry().segments(line.start, line.end, line.lane);
        if (segments.isEmpty())
            return;
        if (!m_editor) {
            makeEditor();
            if (const QFont font = hostEditorFont(); font != QFont())
                m_editor->setFont(font);
        }
        beginEditing(item, editorFrame(segments.first(), false), editorTextColor(item, false));
        return;
    }
}

void WCLKCalendarMonthlyView::beginEditing(QObject *item, const QRectF &frame, const QColor &color)
{
    auto *record = qobject_cast<WBRKCalendarElement *>(item);
    if (!record || !m_delegate || !m_delegate->answersShouldEditDocument() || !m_delegate->shouldEditDocument(item))
        return;
    m_delegate->willEditDocument(item);
    makeEditor();
    // The editor edits this item, with this item's title.
    m_editor->beginEditing(item, record->summary(), frame, color);
    update();
}

void WCLKCalendarMonthlyView::makeEditor()
{
    if (m_editor)
        return;
    m_editor = makeCanvas();
    connect(m_editor, &WCLKTitleCanvas::editingEnded, this, [this](QObject *element, const QString &title) {
        if (m_delegate)
            m_delegate->didEndEditing(element, title);
        setFocus();
        update();
    });
}

// --- Keys, actions and the context menu --------------------------------------------

bool WCLKCalendarMonthlyView::performEditingAction(const QString &action)
{
    return WCLKEditingMenu::performAction(m_delegate, m_readOnly, action);
}

bool WCLKCalendarMonthlyView::validateEditingAction(const QString &action) const
{
    return WCLKEditingMenu::validateAction(m_delegate, action);
}

void WCLKCalendarMonthlyView::keyPressEvent(QKeyEvent *event)
{
    // Tab goes from event to event, and past the last one to the next
    // control; Shift+Tab goes back.
    if (const std::optional<bool> forward = platform::tabDirection(*event)) {
        if (m_controller && (*forward ? m_controller->canSelectNext() : m_controller->canSelectPrevious())) {
            if (*forward)
                m_controller->selectNext();
            else
                m_controller->selectPrevious();
        } else {
            platform::focusPast(this, *forward);
        }
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        performEditingAction(QStringLiteral("delete"));
        return;
    // Up and Down move nothing in a month, and are not passed on.
    case Qt::Key_Up:
    case Qt::Key_Down:
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return;
        QWidget::keyPressEvent(event);
        return;
    case Qt::Key_Space:
        if (spaceOpensZoom()) {
            platform::log(QStringLiteral("sendEvent _displaySelectedZoomWindow"));
            askForZoom(m_selectedTag);
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

QMenu *WCLKCalendarMonthlyView::menuAtPoint(QPointF point, QPoint globalPosition)
{
    // As a click: the day under the pointer, none outside the days. The
    // title and the weekday names above them are no day's, though the hit
    // test gives the first week there: a right click on a weekday's name
    // would otherwise select, and the menu act on, that day of week 1.
    m_selectedTag = point.y() >= kHeader ? monthGeometry().tagAtPoint(point).value_or(-1) : -1;
    if (m_delegate && reportsSelectedDay())
        m_delegate->selectedDayDidChange();
    if (QObject *item = itemAtPoint(point)) {
        selectOnly(item);
        if (m_delegate)
            m_delegate->selectionDidChange();
    }
    update();
    const auto [title, action] = mailItem();
    const auto perform = [this](const QString &name) { performEditingAction(name); };
    const auto validate = [this](const QString &name) { return validateEditingAction(name); };
    QMenu *given = m_delegate ? m_delegate->menuForItem(this, globalPosition) : nullptr;
    // The host's last menu (none while it never gave one), or the view's own
    // without a host.
    return WCLKEditingMenu::menuOrOwn(m_delegate != nullptr, given, m_menu, this, title, action, perform, validate);
}

void WCLKCalendarMonthlyView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = menuAtPoint(event->pos(), event->globalPos()))
        menu->popup(event->globalPos());
}

// --- Drops ---------------------------------------------------------------------

Qt::DropAction WCLKCalendarMonthlyView::takenAction(const QMimeData *data) const
{
    using namespace WCLKCalendarDrag;
    if (m_readOnly || !data)
        return Qt::IgnoreAction;
    if (const QString uid = string(data, uidTypeName()); !uid.isEmpty()) {
        // Only this view's own dragged item is taken back.
        auto *record = qobject_cast<WBRKCalendarElement *>(m_draggedItem.data());
        return record && (m_moving || m_duplicating) && uid == record->uniqueId() ? Qt::MoveAction
                                                                                   : Qt::IgnoreAction;
    }
    const DropContents drop = readDrop(data, false);
    if (drop.onlyFilesOrLinks() && m_delegate && !m_delegate->takesDroppedFilesAndLinks())
        return Qt::IgnoreAction;
    return drop.kind == DropContents::Kind::None || drop.kind == DropContents::Kind::Event ? Qt::IgnoreAction
                                                                                           : Qt::CopyAction;
}

Qt::DropAction WCLKCalendarMonthlyView::dragOperation(const QMimeData *data, QPointF point)
{
    // Only the days take drops: not the title and the weekday names above
    // them, though a pointer there is on the first week for clicks.
    const auto tag = point.y() > kHeader && point.x() > 0 ? monthGeometry().tagAtPoint(point) : std::nullopt;
    const Qt::DropAction action = tag ? takenAction(data) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        m_draggedTag = -1;
        update();
        return Qt::IgnoreAction;
    }
    if (m_draggedTag != *tag) {
        m_draggedTag = *tag;
        update();
    }
    return action;
}

void WCLKCalendarMonthlyView::concludeDrop(const QMimeData *data, QPointF point, bool fromOutside)
{
    using namespace WCLKCalendarDrag;
    const Qt::DropAction operation = dragOperation(data, point);
    const int tag = m_draggedTag;
    m_draggedTag = -1;
    update();
    if (operation == Qt::MoveAction) {
        finishMove(tag);
        return;
    }
    if (operation == Qt::IgnoreAction || !m_delegate)
        return;
    const DropContents drop = readDrop(data, fromOutside);
    if (!drop.calendarFiles.isEmpty()) {
        m_delegate->shouldImportIcsFiles(drop.calendarFiles);
        return;
    }
    if (m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
        return;
    m_delegate->willEditDocument(nullptr);
    if (m_editor)
        m_editor->cancelEditing();
    m_delegate->createNewItem(tag, drop.contacts, drop.files, drop.links);
}

void WCLKCalendarMonthlyView::dragEnterEvent(QDragEnterEvent *event)
{
    const Qt::DropAction action = dragOperation(event->mimeData(), event->position());
    // A drag the days would take that comes in over the header or an edge
    // is followed all the same: it is refused there, taken once on a day.
    if (action == Qt::IgnoreAction && takenAction(event->mimeData()) != Qt::IgnoreAction) {
        event->accept();
        return;
    }
    WCLKCalendarDrag::answerDrag(event, action);
}

void WCLKCalendarMonthlyView::dragMoveEvent(QDragMoveEvent *event)
{
    WCLKCalendarDrag::answerDrag(event, dragOperation(event->mimeData(), event->position()));
}

void WCLKCalendarMonthlyView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_draggedTag = -1;
    update();
}

void WCLKCalendarMonthlyView::dropEvent(QDropEvent *event)
{
    concludeDrop(event->mimeData(), event->position(), event->source() == nullptr);
    event->acceptProposedAction();
}
