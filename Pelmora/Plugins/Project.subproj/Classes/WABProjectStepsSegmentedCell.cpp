#include "WABProjectStepsSegmentedCell.h"

#include "WABProjectProcessArtwork.h"
#include "WABProjectStepGeometry.h"
#include "WABProjectStepsSegmentedControl.h"

#include "WFKBezierPathAdditions.h"
#include "WTKShadowAdditions.h"

#include "platform/foundation/UserDefaults.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace WABProjectStepGeometry;

namespace {

// Appends an arc in upward-growing coordinates, counter-clockwise from
// start to end degrees, joined by a straight line to the point before.
// Qt measures its angles with y pointing up the screen; negated, they give
// the same points in the chevrons' own coordinates.
void arcUp(QPainterPath &path, const QPointF &centre, qreal radius, qreal startDegrees, qreal endDegrees)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (path.elementCount() == 0) {
        const qreal a = qDegreesToRadians(startDegrees);
        path.moveTo(centre + QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    path.arcTo(box, -startDegrees, -(endDegrees - startDegrees));
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF &point : points)
        path.elementCount() ? path.lineTo(point) : path.moveTo(point);
    path.closeSubpath();
    return path;
}

qreal cappedRadius(const QRectF &r, qreal radius)
{
    return std::min({radius, r.width() / 2, r.height() / 2});
}

const WABProjectStepsSegmentedControl *stepsControl(const WTKCellDrawContext &context)
{
    return qobject_cast<const WABProjectStepsSegmentedControl *>(context.controlView);
}

} // namespace

WABProjectStepsSegmentedCell::WABProjectStepsSegmentedCell() = default;

bool WABProjectStepsSegmentedCell::drawingDebugEnabled()
{
    static const bool enabled = platform::UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("WABProjectStepsSegmentedControlDrawingDebugEnabled"));
    return enabled;
}

void WABProjectStepsSegmentedCell::setTracking(int number, qint64 segment)
{
    Q_ASSERT(segment >= 0 && segment < m_trackingArray.size());
    m_trackingArray[segment] = number;
}

int WABProjectStepsSegmentedCell::trackingForSegment(qint64 segment) const
{
    return m_trackingArray.value(segment);
}

void WABProjectStepsSegmentedCell::setSegmentCount(qint64 count)
{
    m_trackingArray = QList<int>(std::max<qint64>(count, 0), -1);
    WTKSegmentedCellBase::setSegmentCount(count);
}

QPainterPath WABProjectStepsSegmentedCell::topArrow(const QRectF &r)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return polygon({{x + 13, y}, {x + w - 1, y}, {x + w - 13, y + h}, {x + 1, y + h}});
}

QPainterPath WABProjectStepsSegmentedCell::bottomArrow(const QRectF &r)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return polygon({{x + 13, y + h}, {x + w - 1, y + h}, {x + w - 13, y}, {x + 1, y}});
}

QPainterPath WABProjectStepsSegmentedCell::reflectArrow(const QRectF &r)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return polygon({{x + w - 6, y}, {x + w, y + std::floor(h / 2)}, {x + w - 6, y + h}, {x, y + h}, {x, y}});
}

QPainterPath WABProjectStepsSegmentedCell::topArrowLeftRounded(const QRectF &r, qreal radius)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height(), c = cappedRadius(r, radius);
    QPainterPath path;
    path.moveTo(x + w - 13, y + h);
    arcUp(path, {x + c, y + h - c}, c, 90, 180);
    path.lineTo(x, y);
    path.lineTo(x + w - 1, y);
    path.closeSubpath();
    return path;
}

QPainterPath WABProjectStepsSegmentedCell::topArrowRightRounded(const QRectF &r, qreal radius)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height(), c = cappedRadius(r, radius);
    QPainterPath path;
    path.moveTo(x + 13, y);
    path.lineTo(x + w, y);
    arcUp(path, {x + w - c, y + h - c}, c, 0, 90);
    path.lineTo(x + 1, y + h);
    path.closeSubpath();
    return path;
}

QPainterPath WABProjectStepsSegmentedCell::bottomArrowLeftRounded(const QRectF &r, qreal radius)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height(), c = cappedRadius(r, radius);
    QPainterPath path;
    path.moveTo(x, y + h);
    arcUp(path, {x + c, y + c}, c, 180, 270);
    path.lineTo(x + w - 13, y);
    path.lineTo(x + w - 1, y + h);
    path.closeSubpath();
    return path;
}

QPainterPath WABProjectStepsSegmentedCell::bottomArrowRightRounded(const QRectF &r, qreal radius)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height(), c = cappedRadius(r, radius);
    QPainterPath path;
    path.moveTo(x + 1, y);
    arcUp(path, {x + w - c, y + c}, c, 270, 360);
    path.lineTo(x + w, y + h);
    path.lineTo(x + 13, y + h);
    path.closeSubpath();
    return path;
}

void WABProjectStepsSegmentedCell::_drawBackgroundWithFrame(QPainter &painter, const QRectF &frame,
                                                            const WTKCellDrawContext &context) const
{
    const qint64 n = segmentCount();
    if (n == 0)
        return;
    const WABProjectStepsSegmentedControl *control = stepsControl(context);
    const qreal height = context.controlView ? context.controlView->height() : frame.height();
    const QList<ChevronPlacement> placements = chevronPlacements(frame.width(), int(n), widthForSegment(n - 1));
    constexpr qreal radius = 4;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The chevrons are laid out with y growing upward from the bottom edge.
    painter.translate(0, height);
    painter.scale(1, -1);
    for (qint64 i = n - 1; i >= 0; --i) {
        const ChevronPlacement &p = placements.at(i);
        SegmentState state;
        state.entireProcessMode = trackingMode() == WTKSegmentSwitchTracking::SelectAny;
        state.selected = isSelectedForSegment(i);
        state.inProcess = control && control->isProcessForSegment(i);
        state.completed = control && control->isCompletedForSegment(i);
        state.enabled = control && control->isEnabledForSegment(i);
        state.rollover = i == m_rolloverIndex;
        const LookColours colours = lookColours(segmentLook(state));

        const qreal x = p.x, w = p.width;
        const QRectF upper(x, 38, w, 20);
        const QRectF lower(x + 1, 19, w - 2, 19);
        const QRectF leftRim(x, 18, 16, 20);
        const QRectF rightRim(x + w - 16, 18, 16, 20);
        const QRectF reflection(x, 1, w, 16);
        const bool only = n == 1, first = i == 0, last = i == n - 1;

        QPainterPath upperPath, lowerPath, leftRimPath, rightRimPath, reflectionPath;
        if (only) {
            upperPath = WFKBezierPathAdditions::bezierPathWithBottomRoundCorneredRect(upper, radius);
            lowerPath = WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(lower, radius);
            leftRimPath = WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(leftRim, radius);
            rightRimPath = WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(rightRim, radius);
            reflectionPath = WFKBezierPathAdditions::bezierPathWithBottomRoundCorneredRect(reflection, radius);
        } else if (first) {
            upperPath = topArrowLeftRounded(upper, radius);
            lowerPath = bottomArrowLeftRounded(lower, radius);
            leftRimPath = WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(leftRim, radius);
            rightRimPath = bottomArrow(rightRim);
            reflectionPath = topArrowLeftRounded(reflection, radius);
        } else if (last) {
            upperPath = topArrowRightRounded(upper, radius);
            lowerPath = bottomArrowRightRounded(lower, radius);
            leftRimPath = bottomArrow(leftRim);
            rightRimPath = WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(rightRim, radius);
            reflectionPath = topArrowRightRounded(reflection, radius);
        } else {
            upperPath = topArrow(upper);
            lowerPath = bottomArrow(lower);
            leftRimPath = bottomArrow(leftRim);
            rightRimPath = bottomArrow(rightRim);
            reflectionPath = topArrow(reflection);
        }

        if (first)
            WFKBezierPathAdditions::linearGradientWithStartColor(painter, leftRimPath, colours.edge, colours.notchRim);
        else
            painter.fillPath(leftRimPath, colours.notchRim);
        if (last)
            WFKBezierPathAdditions::linearGradientWithStartColor(painter, rightRimPath, colours.edge, colours.notchRim);
        else
            painter.fillPath(rightRimPath, colours.pointRim);
        WFKBezierPathAdditions::linearGradientWithStartColor(painter, upperPath, colours.upperBottom, colours.upperTop);
        WFKBezierPathAdditions::linearGradientWithStartColor(painter, lowerPath, colours.lowerBottom, colours.lowerTop);
        painter.fillRect(QRectF(x + p.lineInset, 18, w - p.lineShrink, 1), colours.edge);

        QColor faint = colours.lowerTop, strong = colours.lowerTop;
        faint.setAlphaF(0.05);
        strong.setAlphaF(0.7);
        WFKBezierPathAdditions::linearGradientWithStartColor(painter, reflectionPath, faint, strong);
    }
    painter.restore();
}

void WABProjectStepsSegmentedCell::drawSegment(QPainter &painter, qint64 segment, const QRectF &frame,
                                               const WTKCellDrawContext &context) const
{
    const WABProjectStepsSegmentedControl *control = stepsControl(context);
    const qreal height = context.controlView ? context.controlView->height() : frame.height();
    const QRectF up(frame.x(), 0, frame.width(), height);
    const bool debug = drawingDebugEnabled();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (debug) {
        painter.setPen(Qt::yellow);
        painter.drawRect(toDown(up, height));
    }

    const bool selected = isSelectedForSegment(segment);
    const bool inProcess = control && control->isProcessForSegment(segment);
    const bool enabled = control && control->isEnabledForSegment(segment);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(11);
    painter.setFont(bold);

    // The label, on one line from the top of its rectangle.
    const QRectF label = toDown(labelRect(up, segment == segmentCount() - 1), height);
    constexpr int labelFlags = Qt::AlignHCenter | Qt::AlignTop;
    if (debug) {
        painter.setPen(Qt::red);
        painter.drawRect(label);
    }
    const QString text = QFontMetricsF(bold).elidedText(labelForSegment(segment), Qt::ElideMiddle, label.width());
    if (selected || inProcess) {
        WTKShadowAdditions::drawTextShadow(painter, label, labelFlags, text, WTKShadowAdditions::defaultTextShadow());
        painter.setPen(Qt::white);
    } else if (enabled) {
        const qreal white = segment == m_rolloverIndex ? 90.0 / 255 : 1.0 / 3;
        painter.setPen(QColor::fromRgbF(white, white, white));
    } else {
        painter.setPen(QColor::fromRgbF(0.5, 0.5, 0.5));
    }
    painter.drawText(label, labelFlags, text);

    // The step number's badge: its caps and the middle piece stretched
    // between them, then the number.
    const QString number = QString::number(segment + 1);
    const Badge b = badge(int(segment + 1), QFontMetricsF(bold).horizontalAdvance(number), up);
    painter.drawImage(toDown(b.left, height), WABProjectProcessArtwork::image(QStringLiteral("new_badge_left.tif")));
    painter.drawImage(toDown(b.right, height), WABProjectProcessArtwork::image(QStringLiteral("new_badge_right.tif")));
    painter.drawImage(toDown(b.middle, height), WABProjectProcessArtwork::image(QStringLiteral("new_badge_middle.tif")));
    if (debug) {
        painter.setPen(Qt::green);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(toDown(b.text, height));
    }
    painter.setPen(Qt::white);
    painter.drawText(toDown(b.text, height), Qt::AlignHCenter | Qt::AlignTop, number);

    // The status icon on its halo.
    const QImage image = imageForSegment(segment);
    if (!image.isNull()) {
        const qreal iw = image.width() / image.devicePixelRatio();
        const qreal ih = image.height() / image.devicePixelRatio();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0.2, 0.2, 0.2, 0.8));
        for (const QRectF &halo : haloRects(up, iw))
            painter.drawEllipse(toDown(halo, height));
        const QPointF origin = iconOrigin(up, iw);
        painter.drawImage(QPointF(origin.x(), height - origin.y() - ih), image);
    }
    painter.restore();
}
