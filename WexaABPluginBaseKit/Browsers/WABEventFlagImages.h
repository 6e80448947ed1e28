#pragma once

#include <QColor>
#include <QImage>

// The flags the event lists and the quick day list put before an event: an
// event flag for an all-day event, an appointment flag for a timed one,
// plain or in the colour of the event's category, optionally on the soft
// shadow the dark floating windows use. Made once per process; a picture
// the application installs under the same name ("eventFlag.tiff" and so
// on) wins over the one drawn here.
namespace WABEventFlagImages {

// The plain flags (10 by 8) and the highlights laid over a coloured one.
const QImage &eventImage();
const QImage &appointmentImage();
const QImage &eventHImage();
const QImage &appointmentHImage();
// The plain flags on their shadows (12 by 10), for a dark floating window.
const QImage &eventShadowImage();
const QImage &appointmentShadowImage();

// The flag in a colour: without a colour the plain flag (or its shadow when
// the shadow is asked); with one a 12 by 10 picture holding the flag filled
// with the colour under its highlight, laid on the shadow when asked.
QImage eventImageWithColor(const QColor &color, bool hudShadow = false);
QImage appointmentImageWithColor(const QColor &color, bool hudShadow = false);

// The flag of an event: the event flag when it is all-day, the appointment
// flag otherwise, in the colour (none: plain) and on the shadow as above.
QImage flagImage(bool allDay, const QColor &color, bool hudShadow = false);

} // namespace WABEventFlagImages
