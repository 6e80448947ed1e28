#pragma once

#include <QColor>
#include <QRect>

#include <optional>

// Geometry and decisions of the module selector, as plain functions.
namespace WABSegmentLayout {

constexpr int segmentWidth = 30;
constexpr int segmentHeight = 25;

enum class Piece { Left, Center, Right };

// Segment 0 is the left piece, the last of two or more the right one, every
// other a centre piece.
Piece pieceForSegment(int index, int count);
// Where segment i sits in the control.
QRect segmentFrame(int index);

// The separator at a segment's right edge within the redrawn rectangle of
// the size; none for the last segment or one that is on.
std::optional<QRect> separatorRect(const QSize &redrawn, bool rightButton, bool on);
// Darker while the window looks active.
QColor separatorColor(bool windowLooksActive);

// Selection by tag over the segments' tags: the index of the last segment
// with the tag, or -1.
int segmentWithTag(const QList<int> &tags, int tag);

} // namespace WABSegmentLayout
