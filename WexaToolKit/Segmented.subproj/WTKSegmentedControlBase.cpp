#include "WTKSegmentedControlBase.h"

#include "platform/ui/AccessibleParts.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

WTKSegmentedControlBase::WTKSegmentedControlBase(QWidget *parent)
    : WTKSegmentedControlBase(std::make_unique<WTKSegmentedCellBase>(), parent)
{
}

WTKSegmentedControlBase::WTKSegmentedControlBase(std::unique_ptr<WTKSegmentedCellBase> cell, QWidget *parent)
    : QWidget(parent)
    , m_cell(std::move(cell))
{
    resize(width(), 22);
    platform::exposeAccessibleParts(this, QAccessible::PageTabList);
}

QVariantList WTKSegmentedControlBase::accessibleParts() const
{
    QVariantList parts;
    const QList<QRectF> rects = segmentRects();
    for (qint64 i = 0; i < segmentCount() && i < rects.size(); ++i) {
        const QRectF r = rects.at(int(i));
        parts << QVariantMap{{QStringLiteral("title"), labelForSegment(i)},
                             {QStringLiteral("rect"), QVariantList{r.x(), r.y(), r.width(), r.height()}},
                             {QStringLiteral("selected"), selectedSegment() == i},
                             {QStringLiteral("role"), int(QAccessible::PageTab)}};
    }
    return parts;
}

WTKSegmentedControlBase::~WTKSegmentedControlBase() = default;

void WTKSegmentedControlBase::setSegmentCount(qint64 count)
{
    m_cell->setSegmentCount(count);
    update();
}

void WTKSegmentedControlBase::setLabel(const QString &label, qint64 segment)
{
    m_cell->setLabel(label, segment);
    update();
}

void WTKSegmentedControlBase::setToolTip(const QString &toolTip, qint64 segment)
{
    m_cell->setToolTip(toolTip, segment);
}

bool WTKSegmentedControlBase::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const qint64 segment = segmentAt(help->pos());
        if (const QString text = toolTipForSegment(segment); !text.isEmpty()) {
            QToolTip::showText(help->globalPos(), text, this, segmentRects().value(segment).toAlignedRect());
            return true;
        }
    }
    return QWidget::event(event);
}

void WTKSegmentedControlBase::setImage(const QImage &image, qint64 segment)
{
    m_cell->setImage(image, segment);
    update();
}

void WTKSegmentedControlBase::setWidth(qreal width, qint64 segment)
{
    m_cell->setWidth(width, segment);
    update();
}

void WTKSegmentedControlBase::setEnabledForSegment(bool enabled, qint64 segment)
{
    m_cell->setEnabledForSegment(enabled, segment);
    update();
}

void WTKSegmentedControlBase::setSelectedSegment(qint64 segment)
{
    m_cell->setSelectedSegment(segment);
    update();
}

void WTKSegmentedControlBase::draw(QPainter &painter, const WTKCellDrawContext &context) const
{
    m_cell->draw(painter, QRectF(rect()), context);
}

void WTKSegmentedControlBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, WTKCellDrawContext::forWidget(this));
}

qint64 WTKSegmentedControlBase::segmentAt(const QPointF &point) const
{
    return wtkSegmentAt(segmentRects(), point);
}

void WTKSegmentedControlBase::showTracking(bool inside)
{
    m_cell->setHighlighted(inside);
    update();
}

void WTKSegmentedControlBase::mousePressEvent(QMouseEvent *event)
{
    const qint64 segment = event->button() == Qt::LeftButton ? segmentAt(event->position()) : -1;
    if (segment < 0 || !m_cell->isEnabledForSegment(segment)) {
        event->ignore();
        return;
    }
    m_trackedSegment = segment;
    showTracking(true);
}

void WTKSegmentedControlBase::mouseMoveEvent(QMouseEvent *event)
{
    if (m_trackedSegment >= 0)
        showTracking(segmentAt(event->position()) == m_trackedSegment);
}

void WTKSegmentedControlBase::mouseReleaseEvent(QMouseEvent *event)
{
    const qint64 tracked = m_trackedSegment;
    m_trackedSegment = -1;
    if (tracked < 0 || event->button() != Qt::LeftButton)
        return;
    showTracking(false);
    if (segmentAt(event->position()) != tracked)
        return;
    m_cell->clickSegment(tracked);
    update();
    emit activated(tracked);
}
