#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// Geometry and decisions of the process strip and its step segments, as
// plain functions. Positions are in the strip's own upward-growing
// coordinates (origin at the bottom-left corner) unless told otherwise.
namespace WABProjectStepGeometry {

// A rectangle in upward-growing coordinates as the painter's downward one,
// in an area height points high.
inline QRectF toDown(const QRectF &r, qreal height)
{
    return {r.x(), height - r.y() - r.height(), r.width(), r.height()};
}

// Each step asks for this much room; fewer steps than fit stretch out.
constexpr qreal kNaturalStepWidth = 150;
// How far the next and back buttons move the steps.
constexpr qreal kScrollStep = 150;

struct StripLayout
{
    qreal controlWidth = 0;
    qreal segmentWidth = 0;
    // The steps fit the area: the control is as wide as the area and
    // there is nothing to scroll.
    bool fits = true;
};
// The control's width and each segment's width for count steps shown in an
// area areaWidth points wide.
StripLayout stripLayout(qreal areaWidth, int count);

// The areas of the step band (upward-growing, in the strip) that a strip
// of that width draws the chosen step's texts in; an area left out is
// invalid: the title needs more than 220 points, status and date more than
// 470, the note more than 480.
struct StepBandAreas
{
    QRectF title;
    QRectF status;
    QRectF date;
    QRectF note;
};
StepBandAreas stepBandAreas(qreal stripWidth);

// The leftmost origin the control may take inside the area (zero or negative).
qreal scrollLimit(qreal areaWidth, qreal controlWidth);
qreal nextScrollX(qreal x, qreal limit);
qreal previousScrollX(qreal x);
// The origin that puts the selected segment half a segment from the left edge.
qreal selectedStepScrollX(qint64 selected, qreal segmentWidth, qreal limit);

struct ScrollButtons
{
    bool back = false;
    bool next = false;
};
ScrollButtons scrollButtonsAt(qreal x, qreal limit);

// The segment under x when segment i spans i·w to (i + 1)·w with w its
// width; a point on a border belongs to the left segment. −1 for none.
qint64 segmentAt(qreal x, const QList<qreal> &widths);

// The step panel: its pointer's x over segment i, and the panel's origin
// in the control for an edit view of that width.
qreal panelAnchorX(qint64 segment, qreal segmentWidth);
QPointF panelOrigin(qint64 segment, qreal segmentWidth, qreal editViewWidth);

// The step number's badge in a segment's frame: the caps and middle piece
// and the rectangle the number is drawn in.
struct Badge
{
    QRectF left;
    QRectF middle;
    QRectF right;
    QRectF text;
};
Badge badge(int number, qreal numberTextWidth, const QRectF &segmentFrame);

// The label's rectangle in a segment's frame (the last segment's is 4 points narrower).
QRectF labelRect(const QRectF &segmentFrame, bool isLast);

// The status icons' halos and the icon's origin in a segment's frame.
QList<QRectF> haloRects(const QRectF &segmentFrame, qreal imageWidth);
QPointF iconOrigin(const QRectF &segmentFrame, qreal imageWidth);

// Where each segment's chevron is painted in a frame of the given width:
// segments share the last one's width, the last sits 3 points from the
// right edge and every other is 12 points wider so its point covers the
// next one's notch.
struct ChevronPlacement
{
    qreal x = 0;
    qreal width = 0;
    // The dark bottom line runs from x + lineInset with width − lineShrink.
    qreal lineInset = 0;
    qreal lineShrink = 0;
};
QList<ChevronPlacement> chevronPlacements(qreal frameWidth, int count, qreal lastSegmentWidth);

// How a segment looks, by the first rule that holds.
enum class SegmentLook { EntireProcess, SelectedInProcess, Selected, InProcess, Inactive, Rollover, Normal };
struct SegmentState
{
    bool entireProcessMode = false;
    bool selected = false;
    bool inProcess = false;
    bool enabled = true;
    bool completed = false;
    bool rollover = false;
};
SegmentLook segmentLook(const SegmentState &state);

struct LookColours
{
    QColor upperBottom, upperTop;
    QColor lowerBottom, lowerTop;
    QColor edge, notchRim, pointRim;
};
LookColours lookColours(SegmentLook look);

// The status image of a step.
enum class StepImage { None, Completed, Overdue, OverdueInProcess, OverdueOnHold, OnHold, InProcess };
// A step is overdue when it has a due date earlier than now and is not completed.
bool isOverdue(const QDateTime &due, const QDateTime &completed, const QDateTime &now);
StepImage stepImage(bool hasCompletedDate, bool overdue, int status);

// Texts of the strip and of the steps pop-up.
QString processTitle(bool hasProcess, const QString &name, const QString &domain, int stepCount);
QString stepsPopUpTitle(int index, const QString &summary, int percent);

// The sum of the percentages of the completed steps, at most 100.
struct StepWeight
{
    int status = 0;
    int percent = 0;
};
int completedPercent(const QList<StepWeight> &steps);

} // namespace WABProjectStepGeometry
