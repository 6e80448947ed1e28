#include "WCLKAllDayFeedback.h"

#include "WBRKEvent.h"
#include "WBRKEventCalendarExtensions.h"
#include "WFKBezierPathAdditions.h"

#include "platform/foundation/LocalizedString.h"

namespace WCLKAllDayFeedback {

namespace {
constexpr qreal kCornerRadius = 2;

QString calendarString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("WCLKStrings"));
}
} // namespace

bool isDrop(Kind kind)
{
    return kind == Kind::Attendees || kind == Kind::Links || kind == Kind::Attachments;
}

Outline outline(Kind kind, const QRectF &r, qint64 startDrawMode, qint64 endDrawMode)
{
    using namespace WFKBezierPathAdditions;
    const bool closedStart = isDrop(kind) || startDrawMode == WCLKDrawMode::ClosedStart;
    const bool closedEnd = isDrop(kind) || endDrawMode != WCLKDrawMode::OpenEnd;
    Outline shape;
    if (closedStart && closedEnd)
        shape.body = bezierPathWithRoundCorneredRect(r, kCornerRadius);
    else if (closedStart)
        shape.body = bezierPathWithLeftRoundCorneredRect(r, kCornerRadius);
    else if (closedEnd)
        shape.body = bezierPathWithRightRoundCorneredRect(r, kCornerRadius);
    else
        shape.body.addRect(r);
    // The lines stop short of a round corner.
    const qreal lineX = closedStart ? r.x() + 1 : r.x();
    const qreal lineWidth = r.width() - (closedStart ? 1 : 0) - (closedEnd ? 1 : 0);
    shape.upperLine = QRectF(lineX, r.y(), lineWidth, 1);
    shape.lowerLine = QRectF(lineX, r.y() + r.height() - 1, lineWidth, 1);
    if (closedStart)
        shape.leftEdge = QRectF(r.x(), r.y() + 1, 1, r.height() - 2);
    if (closedEnd)
        shape.rightEdge = QRectF(r.x() + r.width() - 2, r.y() + 1, 1, r.height() - 2);
    // The label's 14-point line sits one point above the bottom line; a drop
    // keeps more room at the right.
    shape.labelRect = QRectF(r.x() + 6, r.y() + r.height() - 15, r.width() - (isDrop(kind) ? 18 : 12), 14);
    return shape;
}

QString label(Kind kind, const WBRKEvent *draggedEvent)
{
    switch (kind) {
    case Kind::Moving:
        return draggedEvent ? draggedEvent->summary() : calendarString("Moving Event...");
    case Kind::Duplicating:
        return draggedEvent ? draggedEvent->summary() : calendarString("Duplicating Event...");
    case Kind::ForeignEvent:
        return calendarString("Moving Event...");
    case Kind::Attendees:
        return calendarString("New Meeting...");
    case Kind::None:
    case Kind::Links:
    case Kind::Attachments:
        break;
    }
    return calendarString("New Event...");
}

} // namespace WCLKAllDayFeedback
