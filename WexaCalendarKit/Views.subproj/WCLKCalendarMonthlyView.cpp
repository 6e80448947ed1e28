#include "WCLKCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCalendarDrag.h"
#include "WCLKDrawingStyle.h"
#include "WCLKMonthlyDataSource.h"

#include "WFKCalendar.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/ui/ArrayController.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The lanes of the month views hold any record.
struct LineNode : WCLKBoundedNode<LineNode, QObject>
{
};

constexpr qreal kHeader = WCLKMonthGeometry::kHeaderHeight;

} // namespace

WCLKCalendarMonthlyView::WCLKCalendarMonthlyView(QWidget *parent)
    : QWidget(parent)
    , m_observation([this](platform::ManagedObject *, const QString &key) {
        if (!m_locked && (key == QLatin1String("dtend") || key == QLatin1String("allDay") || key == QLatin1String("due")))
            layout();
    })
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    WCLKCalendarDrag::registerTypes();
}

WCLKCalendarMonthlyView::~WCLKCalendarMonthlyView() = default;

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

void WCLKCalendarMonthlyView::reloadMonthlyView()
{
    if (!m_dataSource) {
        qWarning("*** Error in WCLKEventCalendarMonthlyView, no data source provided ***");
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
    for (int weekday = 0; weekday < 7; ++weekday)
        m_dayNames << m_dataSource->dayName(weekday);
    m_highlightedTag = m_dataSource->tagOfToday();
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
    return {qreal(width()), qreal(height()), m_rows};
}

void WCLKCalendarMonthlyView::layout()
{
    QList<QObject *> items;
    if (m_controller) {
        for (const QVariant &value : m_controller->arrangedObjects()) {
            QObject *object = value.value<QObject *>();
            if (object && isItem(object))
                items << object;
        }
    }
    sortItems(items);
    // Each listed record is observed once, while it is listed.
    QList<platform::ManagedObject *> records;
    for (QObject *item : std::as_const(items)) {
        if (auto *record = qobject_cast<platform::ManagedObject *>(item))
            records << record;
    }
    m_observation.setRecords(records);
    QList<WCLKMonthSpan> spans;
    m_layoutZone = WFKCalendar::defaultTimeZone();
    for (QObject *item : std::as_const(items))
        spans << spanOf(item);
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
    update();
}

QString WCLKCalendarMonthlyView::overflowText(int tag) const
{
    const int lines = monthGeometry().linesPerCell();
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
    p.fillRect(QRectF(0, 0, w, 1), Qt::darkGray);
    QLinearGradient gradient(0, 1, 0, 25);
    gradient.setColorAt(0, QColor::fromRgbF(0.918, 0.918, 0.918));
    gradient.setColorAt(1, QColor::fromRgbF(0.839, 0.839, 0.839));
    p.fillRect(QRectF(0, 1, w, 24), gradient);
    p.fillRect(QRectF(0, 25, w, 1), QColor::fromRgbF(0.523, 0.523, 0.523));
    p.fillRect(QRectF(0, 26, w, 17), QColor(236, 236, 236));
    p.fillRect(QRectF(0, 43, w, 1), Qt::darkGray);
    p.setPen(QColor(40, 40, 40));
    p.setFont(WCLKDrawingStyle::detailsFont(15, true));
    p.drawText(QRectF(12, 2, w - 24, 22), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    p.setFont(WCLKDrawingStyle::detailsFont(11));
    p.setPen(Qt::darkGray);
    for (int k = 0; k < m_dayNames.size(); ++k)
        p.drawText(QRectF(k * c, 26, c + (k == 6 ? g.remainder() : 0), 17), Qt::AlignCenter, m_dayNames[k]);
    const QColor columnColor(204, 204, 204);
    for (int k = 1; k <= 6; ++k)
        p.fillRect(QRectF(k * c - 1, kHeader, 1, hgt - kHeader), columnColor);
    for (int r = 1; r < m_rows; ++r)
        p.fillRect(QRectF(0, kHeader + r * h - 1, w, 1), Qt::gray);

    for (int tag = 0; tag < m_rows * 7; ++tag) {
        QRectF cell = g.cellRect(tag);
        QRectF fill(cell.x(), cell.y(), cell.width() - 1, cell.height() - 1);
        if (tag / 7 == m_rows - 1)
            fill.setBottom(hgt);
        if (tag == m_selectedTag)
            p.fillRect(fill, QColor::fromRgbF(0.95, 0.95, 0.95));
        if (tag == m_draggedTag)
            p.fillRect(fill, QColor::fromRgbF(0.9, 0.9, 0.9));
        if (tag == m_highlightedTag)
            p.fillRect(fill, m_highlightedColor);
        const QRectF band = g.dayBandRect(tag);
        p.setFont(WCLKDrawingStyle::detailsFont(12, true));
        p.setPen(m_dayEnabled.value(tag) ? QColor(26, 26, 26) : QColor(Qt::lightGray));
        p.drawText(band.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_dayValues.value(tag));
        const QString more = overflowText(tag);
        qreal badgeRight = band.right() - 4;
        const bool zoom = m_dailyInspector && std::size_t(tag) < m_density.size() && m_density[std::size_t(tag)] > 0;
        if (zoom) {
            // The zoom button: a small magnifier in a circle.
            const QRectF button(band.right() - 16, band.y() + 2, 13, 13);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(130, 130, 130), 1.2));
            p.setBrush(QColor(245, 245, 245));
            p.drawEllipse(button);
            p.drawEllipse(QRectF(button.x() + 3, button.y() + 3, 5, 5));
            p.drawLine(QPointF(button.x() + 7.5, button.y() + 7.5), QPointF(button.x() + 10, button.y() + 10));
            p.restore();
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

    int visibleLanes = g.linesPerCell();
    if (visibleLanes >= m_laneCount || h < 17)
        visibleLanes = m_laneCount;
    const QList<QObject *> selected = selectedItems();
    const WCLKDrawContext context{m_delegate ? m_delegate->categoryController() : nullptr, false, false};
    for (const Line &line : m_lines) {
        if (line.lane != 0 && line.lane >= visibleLanes)
            continue;
        const QList<QRectF> segments = g.segments(line.start, line.end, line.lane);
        for (int k = 0; k < segments.size(); ++k) {
            const qint64 startMode = k == 0 ? line.startMode : 1;
            const qint64 endMode = k == segments.size() - 1 ? line.endMode : 1;
            drawLine(line.item, p, context, segments[k].adjusted(1, 0, -2, -1), startMode, endMode,
                     selected.contains(line.item));
        }
    }
}

void WCLKCalendarMonthlyView::selectOnly(QObject *item)
{
    if (m_controller)
        m_controller->setSelectedObjects(item ? QVariantList{QVariant::fromValue(item)} : QVariantList{});
}

void WCLKCalendarMonthlyView::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position();
    m_pressedItem = itemAtPoint(m_pressPoint);
    m_moving = m_duplicating = false;
    m_pendingDoubleClick = false;
    // A press on the zoom button of a day asks for its popup.
    const WCLKMonthGeometry g = monthGeometry();
    if (const auto tag = g.tagAtPoint(m_pressPoint); tag && m_dailyInspector && m_delegate) {
        const QRectF band = g.dayBandRect(*tag);
        const QRectF button(band.right() - 16, band.y() + 2, 13, 13);
        if (button.contains(m_pressPoint) && std::size_t(*tag) < m_density.size() && m_density[std::size_t(*tag)] > 0)
            m_delegate->displayZoomWindow(*tag, QPointF(band.right() - 8, band.y()));
    }
}

void WCLKCalendarMonthlyView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_readOnly || !m_pressedItem || !(event->buttons() & Qt::LeftButton))
        return;
    if (!m_moving) {
        if ((event->position() - m_pressPoint).manhattanLength() < 3)
            return;
        if (!selectedItems().contains(m_pressedItem.data())) {
            selectOnly(m_pressedItem);
            if (m_delegate)
                m_delegate->selectionDidChange();
        }
        if (!m_delegate || !m_delegate->answersShouldEditDocument() || !m_delegate->shouldEditDocument(m_pressedItem)) {
            m_pressedItem = nullptr;
            return;
        }
        m_delegate->willEditDocument(m_pressedItem);
        m_moving = true;
        m_duplicating = event->modifiers() & Qt::AltModifier;
    }
    const auto tag = monthGeometry().tagAtPoint(event->position());
    m_draggedTag = tag.value_or(-1);
    update();
}

void WCLKCalendarMonthlyView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    const WCLKMonthGeometry g = monthGeometry();
    const auto tag = g.tagAtPoint(p);
    if (m_moving && m_pressedItem) {
        const auto pressTag = g.tagAtPoint(m_pressPoint);
        const Line *line = lineAtPoint(m_pressPoint);
        if (tag && pressTag && line) {
            const int newStart = int(line->start) + *tag - *pressTag;
            if (m_duplicating)
                m_delegate->duplicateItem(m_pressedItem, newStart);
            else
                m_delegate->moveItem(m_pressedItem, newStart);
        }
        m_moving = m_duplicating = false;
        m_pressedItem = nullptr;
        m_draggedTag = -1;
        update();
        return;
    }
    m_pressedItem = nullptr;
    if (!tag)
        return;
    if (*tag != m_selectedTag) {
        m_selectedTag = *tag;
        if (m_delegate)
            m_delegate->selectedDayDidChange();
    }
    QObject *item = itemAtPoint(p);
    const bool doubleClick = m_pendingDoubleClick;
    m_pendingDoubleClick = false;
    if (doubleClick && !m_readOnly) {
        if (g.dayBandRect(*tag).contains(p)) {
            if (m_delegate)
                m_delegate->doubleClickHeaderAtTag(*tag);
            return;
        }
        if (item) {
            if (m_delegate)
                m_delegate->performDoubleClick(item);
            return;
        }
        if (m_delegate && m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
            return;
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
    update();
}

void WCLKCalendarMonthlyView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    m_pendingDoubleClick = true;
}

// --- Drops ---------------------------------------------------------------------

Qt::DropAction WCLKCalendarMonthlyView::dragOperation(const QMimeData *data, QPointF point)
{
    using namespace WCLKCalendarDrag;
    const auto tag = monthGeometry().tagAtPoint(point);
    const DropContents drop = readDrop(data, false);
    if (m_readOnly || !tag || drop.kind == DropContents::Kind::None || drop.kind == DropContents::Kind::Event) {
        m_draggedTag = -1;
        return Qt::IgnoreAction;
    }
    if (m_draggedTag != *tag) {
        m_draggedTag = *tag;
        update();
    }
    return Qt::CopyAction;
}

void WCLKCalendarMonthlyView::concludeDrop(const QMimeData *data, QPointF point, bool fromOutside)
{
    using namespace WCLKCalendarDrag;
    const bool accepted = dragOperation(data, point) != Qt::IgnoreAction;
    m_draggedTag = -1;
    update();
    if (!accepted || !m_delegate)
        return;
    const DropContents drop = readDrop(data, fromOutside);
    if (!drop.calendarFiles.isEmpty()) {
        m_delegate->shouldImportIcsFiles(drop.calendarFiles);
        return;
    }
    if (m_delegate->answersShouldEditDocument() && !m_delegate->shouldEditDocument(nullptr))
        return;
    m_delegate->createNewItem(*monthGeometry().tagAtPoint(point), drop.contacts, drop.files, drop.links);
}

void WCLKCalendarMonthlyView::dragEnterEvent(QDragEnterEvent *event)
{
    WCLKCalendarDrag::answerDrag(event, dragOperation(event->mimeData(), event->position()));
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
