#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <optional>

class WBRKEvent;

// The outline and label the all-day strip draws where a dragged bar or a
// drop would land. Plain functions of the drag's state, so that what the
// strip paints can be checked without painting it.
namespace WCLKAllDayFeedback {

enum class Kind {
    None,
    Moving,       // a bar of the strip moved or resized
    Duplicating,  // a bar of the strip copied with the Option key
    ForeignEvent, // an event dragged in from elsewhere
    Attendees,    // contacts: a meeting with them
    Links,        // tasks, communications or mail messages
    Attachments,  // files or other data
};

// Whether the kind is a drop of other data (not an event).
bool isDrop(Kind kind);

struct Outline {
    QPainterPath body;             // filled at 0.4 alpha
    QRectF upperLine, lowerLine;   // in the line colour
    std::optional<QRectF> leftEdge, rightEdge;
    QRectF labelRect;
};

// The outline over `rect` (widget coordinates). A drop is rounded all round
// with both side edges; an event's shape follows its draw modes: an open
// start (it began before the first shown day) has no left edge nor round
// left corners, an open end none at the right.
Outline outline(Kind kind, const QRectF &rect, qint64 startDrawMode, qint64 endDrawMode);

// The label: the dragged event's title (empty without one) while a bar of
// the strip is moved, resized or duplicated; a foreign event has none to
// show and says "Moving Event...", contacts "New Meeting...", other drops
// "New Event...".
QString label(Kind kind, const WBRKEvent *draggedEvent);

} // namespace WCLKAllDayFeedback
