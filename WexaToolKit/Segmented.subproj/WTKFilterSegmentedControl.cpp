#include "WTKFilterSegmentedControl.h"

#include <QCoreApplication>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PaletteColors.h"

#include <QMouseEvent>

#include <cmath>
#include <QPainter>

namespace {

bool filterControlDebugEnabled()
{
    static const bool enabled =
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("WTKFilterSegmentedControlDebugEnabled"));
    return enabled;
}

} // namespace

WTKFilterSegmentedControl::WTKFilterSegmentedControl(QWidget *parent)
    : WTKSegmentedControlBase(std::make_unique<WTKFilterSegmentedCell>(), parent)
{
    setFixedHeight(defaultHeight());
    setMouseTracking(true);
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Filter"));
    filterCell().setRolloverIndex(-1);
}

WTKFilterSegmentedControl::~WTKFilterSegmentedControl() = default;

void WTKFilterSegmentedControl::followDarkBar(QWidget *bar, QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ChildPolished:
    case QEvent::Show:
        break;
    default:
        return;
    }
    const bool dark = platform::isDarkPalette(bar->palette());
    for (WTKFilterSegmentedControl *filter : bar->findChildren<WTKFilterSegmentedControl *>(Qt::FindDirectChildrenOnly))
        filter->setDark(dark);
}

WTKFilterSegmentedCell &WTKFilterSegmentedControl::filterCell()
{
    return static_cast<WTKFilterSegmentedCell &>(cell());
}

const WTKFilterSegmentedCell &WTKFilterSegmentedControl::filterCell() const
{
    return static_cast<const WTKFilterSegmentedCell &>(cell());
}

void WTKFilterSegmentedControl::setSegmentCount(qint64 count)
{
    WTKSegmentedControlBase::setSegmentCount(count);
    filterCell().setRolloverIndex(-1);
    resetTrackingRect();
}

void WTKFilterSegmentedControl::setDark(bool dark)
{
    filterCell().setDark(dark);
    update();
}

int WTKFilterSegmentedControl::segmentsWidth() const
{
    qreal width = 0;
    for (qint64 i = 0; i < segmentCount(); ++i)
        width += filterCell().layoutWidthForSegment(i);
    return int(std::ceil(width));
}

void WTKFilterSegmentedControl::lockTracking()
{
    m_lockTracking = true;
    resetTrackingRect();
}

void WTKFilterSegmentedControl::unlockTracking()
{
    m_lockTracking = false;
    resetTrackingRect();
}

void WTKFilterSegmentedControl::viewWillStartLiveResize()
{
    m_inLiveResize = true;
}

void WTKFilterSegmentedControl::viewDidEndLiveResize()
{
    m_inLiveResize = false;
    resetTrackingRect();
}

void WTKFilterSegmentedControl::clearTrackingRect()
{
    WTKFilterSegmentedCell &c = filterCell();
    for (qint64 i = 0; i < c.segmentCount(); ++i) {
        if (c.trackingForSegment(i) != 0)
            m_trackingRects.remove(c.trackingForSegment(i));
        c.setTracking(0, i);
    }
    m_trackingRects.clear();
    m_insideTag = 0;
}

void WTKFilterSegmentedControl::resetTrackingRect()
{
    clearTrackingRect();
    if (m_inLiveResize && m_lockTracking)
        return;
    WTKFilterSegmentedCell &c = filterCell();
    const QList<QRectF> rects = segmentRects();
    for (qint64 i = 0; i < c.segmentCount(); ++i) {
        const QRectF &r = rects[i];
        const qint64 tag = m_nextTag++;
        // 16 points tall from the bar's bottom edge: its top row is left out.
        m_trackingRects.insert(tag, QRect(int(r.x()), height() - 16, int(r.width()), 16));
        c.setTracking(tag, i);
    }
    if (filterControlDebugEnabled())
        platform::log(QStringLiteral("add tracking for %1").arg(objectName()));
}

void WTKFilterSegmentedControl::mouseEntered(qint64 trackingNumber)
{
    WTKFilterSegmentedCell &c = filterCell();
    if (filterControlDebugEnabled())
        platform::log(QStringLiteral("mouseEntered %1 theEvent trackingNumber %2").arg(objectName()).arg(trackingNumber));
    for (qint64 i = 0; i < c.segmentCount(); ++i) {
        if (filterControlDebugEnabled())
            platform::log(QStringLiteral("tracking for segment %1 -> %2").arg(i).arg(c.trackingForSegment(i)));
        if (c.trackingForSegment(i) == trackingNumber)
            c.setRolloverIndex(i);
    }
    update();
}

void WTKFilterSegmentedControl::mouseExited(qint64 trackingNumber)
{
    WTKFilterSegmentedCell &c = filterCell();
    if (c.rolloverIndex() == -1)
        return;
    if (filterControlDebugEnabled())
        platform::log(QStringLiteral("mouseExited %1 theEvent trackingNumber %2").arg(objectName()).arg(trackingNumber));
    if (c.trackingForSegment(c.rolloverIndex()) == trackingNumber)
        c.setRolloverIndex(-1);
    update();
}

void WTKFilterSegmentedControl::followMouse(const QPointF &point)
{
    qint64 inside = 0;
    for (auto it = m_trackingRects.cbegin(); it != m_trackingRects.cend(); ++it) {
        if (QRectF(it.value()).contains(point))
            inside = it.key();
    }
    if (inside == m_insideTag)
        return;
    const qint64 left = m_insideTag;
    m_insideTag = inside;
    if (left != 0)
        mouseExited(left);
    if (inside != 0)
        mouseEntered(inside);
}

void WTKFilterSegmentedControl::mouseMoveEvent(QMouseEvent *event)
{
    followMouse(event->position());
    WTKSegmentedControlBase::mouseMoveEvent(event);
}

void WTKFilterSegmentedControl::leaveEvent(QEvent *event)
{
    followMouse(QPointF(-1, -1));
    WTKSegmentedControlBase::leaveEvent(event);
}

void WTKFilterSegmentedControl::resizeEvent(QResizeEvent *event)
{
    WTKSegmentedControlBase::resizeEvent(event);
    resetTrackingRect();
}

void WTKFilterSegmentedControl::moveEvent(QMoveEvent *event)
{
    WTKSegmentedControlBase::moveEvent(event);
    resetTrackingRect();
}

void WTKFilterSegmentedControl::showEvent(QShowEvent *event)
{
    WTKSegmentedControlBase::showEvent(event);
    resetTrackingRect();
}

void WTKFilterSegmentedControl::hideEvent(QHideEvent *event)
{
    clearTrackingRect();
    WTKSegmentedControlBase::hideEvent(event);
}

void WTKFilterSegmentedControl::draw(QPainter &painter, const WTKCellDrawContext &context) const
{
    // A bar drawn taller than it should be shows yellow behind it.
    if (height() > defaultHeight())
        painter.fillRect(rect(), Qt::yellow);
    WTKSegmentedControlBase::draw(painter, context);
}
