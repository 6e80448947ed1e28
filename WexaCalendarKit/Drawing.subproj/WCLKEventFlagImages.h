#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

// The flags put before an event wherever it is listed or printed: an event
// flag for an all-day event, an appointment flag for a timed one, plain or
// in the colour of the event's category. A picture the application installs
// under the flag's name ("eventFlag.tiff", "eventHFlag.tiff" and so on) wins
// over the one drawn here. Each is made once per process.
namespace WCLKEventFlagImages {

enum class Flag { Event, Appointment };

// The flag's shape in a box: an all-day event a bar across the day, an
// appointment a round mark.
QPainterPath outline(Flag flag, const QRectF &box);

// The plain flag (10 by 8 points) and the mask that shades a coloured one,
// drawn at `ratio` device pixels a point (printing asks for 2).
const QImage &plainImage(Flag flag, int ratio = 1);
const QImage &maskImage(Flag flag, int ratio = 1);

// Without a colour the plain flag itself. With one, a 12 by 10 picture
// holding in (1, 1, 10, 8): the plain flag, the colour over the flag's
// opaque pixels only (appointments at 90 %), then the mask at 60 %.
QImage imageWithColor(Flag flag, const QColor &color, int ratio = 1);

} // namespace WCLKEventFlagImages
