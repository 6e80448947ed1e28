#include "WABProjectStepGeometry.h"

#include "WABProjectLabels.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace WABProjectStepGeometry {

StripLayout stripLayout(qreal areaWidth, int count)
{
    StripLayout layout;
    const qreal natural = kNaturalStepWidth * std::max(count, 0);
    layout.fits = natural <= areaWidth;
    layout.controlWidth = layout.fits ? areaWidth : natural;
    if (count > 0)
        layout.segmentWidth = std::floor((layout.controlWidth - 12) / count);
    return layout;
}

StepBandAreas stepBandAreas(qreal width)
{
    StepBandAreas areas;
    if (width > 220)
        areas.title = QRectF(18, 0, 200, 40);
    if (width > 470) {
        areas.status = QRectF(228, 3, 180, 17);
        areas.date = QRectF(228, 20, 180, 17);
    }
    if (width > 480)
        areas.note = QRectF(418, 0, width - 480, 40);
    return areas;
}

qreal scrollLimit(qreal areaWidth, qreal controlWidth)
{
    return std::min<qreal>(0, areaWidth - controlWidth);
}

qreal nextScrollX(qreal x, qreal limit)
{
    return std::max(x - kScrollStep, limit);
}

qreal previousScrollX(qreal x)
{
    return std::min<qreal>(x + kScrollStep, 0);
}

qreal selectedStepScrollX(qint64 selected, qreal segmentWidth, qreal limit)
{
    const qreal x = -qreal(std::max<qint64>(selected, 0)) * segmentWidth + std::floor(segmentWidth / 2);
    return std::max(std::min<qreal>(x, 0), limit);
}

ScrollButtons scrollButtonsAt(qreal x, qreal limit)
{
    return {x < 0, x > limit};
}

qint64 segmentAt(qreal x, const QList<qreal> &widths)
{
    for (qint64 i = 0; i < widths.size(); ++i) {
        const qreal w = widths.at(i);
        if (i * w <= x && x <= (i + 1) * w)
            return i;
    }
    return -1;
}

qreal panelAnchorX(qint64 segment, qreal segmentWidth)
{
    return segment * segmentWidth + std::floor(segmentWidth / 2) + 10;
}

QPointF panelOrigin(qint64 segment, qreal segmentWidth, qreal editViewWidth)
{
    return {panelAnchorX(segment, segmentWidth) - std::floor(editViewWidth) / 2, 55};
}

Badge badge(int number, qreal numberTextWidth, const QRectF &frame)
{
    Badge b;
    QRectF box(frame.x() + 6, frame.y() + frame.height() - 22, 22, 18);
    if (number < 10) {
        b.left = QRectF(box.x(), box.y(), 10, 21);
        b.right = QRectF(box.x() + 12, box.y(), 10, 21);
        b.middle = QRectF(box.x() + 10, box.y(), 2, 21);
    } else {
        box.setWidth(numberTextWidth + 20);
        b.left = QRectF(box.x(), box.y(), 10, 21);
        b.right = QRectF(box.x() + box.width() - 11, box.y(), 10, 21);
        b.middle = QRectF(box.x() + 10, box.y(), box.width() - 20, 21);
        box.translate(-1, 0);
    }
    box.setHeight(18);
    b.text = box;
    return b;
}

QRectF labelRect(const QRectF &frame, bool isLast)
{
    return {frame.x() + 14, frame.y() + 23, frame.width() - (isLast ? 22 : 18), frame.height() - 47};
}

QList<QRectF> haloRects(const QRectF &frame, qreal imageWidth)
{
    const qreal y = frame.y() + 7;
    if (imageWidth > 22)
        return {QRectF(frame.x() + std::floor((frame.width() - imageWidth) / 2) - 3, y, 22, 22),
                QRectF(frame.x() + std::floor(frame.width() / 2), y, 22, 22)};
    return {QRectF(frame.x() + std::floor(frame.width() / 2) - 11, y, 22, 22)};
}

QPointF iconOrigin(const QRectF &frame, qreal imageWidth)
{
    return {frame.x() + std::floor(frame.width() / 2) - std::floor(imageWidth / 2), frame.y() + 10};
}

QList<ChevronPlacement> chevronPlacements(qreal frameWidth, int count, qreal last)
{
    QList<ChevronPlacement> placements;
    if (count <= 0)
        return placements;
    for (int i = 0; i < count; ++i) {
        ChevronPlacement p;
        p.x = frameWidth - last - 3 - (count - 1 - i) * (last + 1);
        p.width = i == count - 1 ? last : last + 12;
        if (count == 1)
            p.lineInset = 4, p.lineShrink = 8;
        else if (i == 0)
            p.lineInset = 4, p.lineShrink = 18;
        else if (i == count - 1)
            p.lineInset = 2, p.lineShrink = 6;
        else
            p.lineInset = 2, p.lineShrink = 16;
        placements.append(p);
    }
    return placements;
}

SegmentLook segmentLook(const SegmentState &s)
{
    if (s.entireProcessMode)
        return SegmentLook::EntireProcess;
    if (s.selected && s.inProcess)
        return SegmentLook::SelectedInProcess;
    if (s.selected)
        return SegmentLook::Selected;
    if (s.inProcess)
        return SegmentLook::InProcess;
    if (!s.enabled || s.completed)
        return SegmentLook::Inactive;
    if (s.rollover)
        return SegmentLook::Rollover;
    return SegmentLook::Normal;
}

namespace {

QColor grey(qreal white)
{
    return QColor::fromRgbF(white, white, white);
}

QColor rgb(qreal r, qreal g, qreal b)
{
    return QColor::fromRgbF(r, g, b);
}

// Fills a strings-table format: each %d or %@ takes the next argument in
// order, %% is a percent sign.
QString fillFormat(const QString &format, const QStringList &arguments)
{
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar kind = format.at(i + 1);
            if (kind == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (kind == QLatin1Char('d') || kind == QLatin1Char('@')) {
                out += arguments.value(next++);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

LookColours lookColours(SegmentLook look)
{
    switch (look) {
    case SegmentLook::EntireProcess:
        return {grey(0.502), grey(0.573), grey(0.361), grey(0.467), rgb(0.243, 0.243, 0.247), grey(0.525), grey(0.325)};
    case SegmentLook::SelectedInProcess:
        return {rgb(0.843, 0.459, 0.231), rgb(0.953, 0.675, 0.541), rgb(0.663, 0.302, 0.118), rgb(0.824, 0.408, 0.176),
                rgb(0.431, 0.239, 0.118), rgb(0.769, 0.443, 0.259), rgb(0.584, 0.314, 0.161)};
    case SegmentLook::Selected:
        return {rgb(0.278, 0.463, 0.812), rgb(0.588, 0.729, 0.933), rgb(0.176, 0.345, 0.635), rgb(0.243, 0.443, 0.796),
                rgb(0.118, 0.227, 0.431), rgb(0.349, 0.502, 0.765), rgb(0.165, 0.298, 0.525)};
    case SegmentLook::InProcess:
        // The point rim is the orange of the selected in-process notch rim.
        return {rgb(0.89, 0.706, 0.184), rgb(0.984, 0.839, 0.51), rgb(0.706, 0.518, 0.075), rgb(0.875, 0.667, 0.125),
                rgb(0.455, 0.369, 0.094), rgb(0.788, 0.639, 0.239), rgb(0.769, 0.443, 0.259)};
    case SegmentLook::Inactive:
        return {rgb(0.729, 0.741, 0.761), rgb(0.855, 0.871, 0.886), rgb(0.569, 0.584, 0.6), rgb(0.71, 0.725, 0.741),
                grey(0.38), grey(0.702), grey(0.56)};
    case SegmentLook::Rollover:
        return {grey(0.761), grey(0.863), grey(0.557), grey(0.722), grey(0.38), grey(0.745), grey(0.6)};
    case SegmentLook::Normal:
        break;
    }
    return {grey(0.824), grey(0.898), grey(0.637), grey(0.792), grey(0.459), grey(0.801), rgb(0.51, 0.51, 0.529)};
}

bool isOverdue(const QDateTime &due, const QDateTime &completed, const QDateTime &now)
{
    return due.isValid() && !completed.isValid() && due < now;
}

StepImage stepImage(bool hasCompletedDate, bool overdue, int status)
{
    if (hasCompletedDate)
        return StepImage::Completed;
    if (overdue)
        return status == 1 ? StepImage::OverdueInProcess
                           : status == 3 ? StepImage::OverdueOnHold : StepImage::Overdue;
    if (status == 3)
        return StepImage::OnHold;
    if (status == 1)
        return StepImage::InProcess;
    return StepImage::None;
}

QString processTitle(bool hasProcess, const QString &name, const QString &domain, int stepCount)
{
    QString title = WABProjectLocalizedString(QStringLiteral("Project Process: "));
    if (!hasProcess || stepCount <= 0)
        return title + WABProjectLocalizedString(QStringLiteral("No Defined Process"));
    title += name;
    if (!domain.isEmpty())
        title += QStringLiteral(" (%1)").arg(domain);
    if (stepCount == 1)
        title += WABProjectLocalizedString(QStringLiteral(" - 1 step"));
    else
        title += fillFormat(WABProjectLocalizedString(QStringLiteral(" - %d steps")), {QString::number(stepCount)});
    return title;
}

QString stepsPopUpTitle(int index, const QString &summary, int percent)
{
    const QString name = summary.isEmpty() ? WABProjectLocalizedString(QStringLiteral("No Step Name")) : summary;
    return fillFormat(WABProjectLocalizedString(QStringLiteral("Step #%d: %@ (%@%%)")),
                      {QString::number(index + 1), name, QString::number(percent)});
}

int completedPercent(const QList<StepWeight> &steps)
{
    int sum = 0;
    for (const StepWeight &step : steps)
        if (step.status == 2)
            sum += step.percent;
    return std::min(sum, 100);
}

} // namespace WABProjectStepGeometry
