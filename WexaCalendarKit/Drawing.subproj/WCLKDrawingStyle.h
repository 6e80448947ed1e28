#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTime>

#include "WTKShadowAdditions.h"

// The colour rules and fonts every calendar drawing shares.
namespace WCLKDrawingStyle {

// Light: an RGB colour whose grey value is above 0.7; anything else is dark.
bool isLightColor(const QColor &color);
// Shadowed by 0.4 for a light colour, by 0.2 for a dark one.
QColor borderColor(const QColor &color);
// The tracking feedback's line colour: a light colour shadowed by 0.3.
QColor feedbackLineColor(const QColor &color);

// The text colour of a piece: white when selected and dark; else the border
// colour with "WABLabelControllerColorTextInCalendarView", else white when
// selected, black when not.
QColor textColor(const QColor &eventColor, bool selected);
// The icon tint: the border colour with the setting above, else black for a
// dark colour, white for a light one; invalid (untinted) when selected and dark.
QColor iconTint(const QColor &eventColor, bool selected);

// Bold 11 (titles), regular 10 (time lines), regular 11 (month lines):
// Helvetica, or Helvetica Neue with "CalendarViewNeueFont".
QFont titleFont();
QFont hourFont();
QFont monthFont();
QFont detailsFont(int size, bool bold = false);
// The Helvetica (neue false) or Helvetica Neue form, whatever the setting
// says: for texts drawn in one fixed face.
QFont detailsFont(int size, bool bold, bool neue);
// Whether the calendar fonts are the Neue forms: "CalendarViewNeueFont" as
// it was when first asked, for the rest of the process.
bool usesNeueFonts();

// The shadow the current-time line and its badge cast: 3 points left and 2
// down, blurred by 4, in white 0.1 at alpha 0.45.
WTKShadow calendarTimeShadow();
// The shadow a selected box or bar casts outside HUD mode: 2.5 points
// down, blurred by 4, in light gray.
WTKShadow selectionShadow();

// A time of day as the shared short time formatter writes it; an hour
// alone ("3 PM", "15:00") with hourOnly.
QString shortTimeText(const QTime &time, bool hourOnly = false);

// The start or end time the hour grid's tracking feedback writes for a
// minute of the day (0 to 1440). A 12-hour clock (the short time format has
// an "a"): "9:30 AM", "12:05 PM", "12:15 AM"; an end pads its hour to two
// places (" 9:30 AM", "09:30 PM") and minute 1440 reads "12:00 AM". A
// 24-hour clock: "09:30", the end of the day "24:00". The plain form takes
// the clock; the other reads it from the shared short time formatter.
QString trackingTimeText(int minutes, bool end, bool twelveHour);
QString trackingTimeText(int minutes, bool end);

// The first line of a text wrapped at word boundaries to a width, as a
// one-line rectangle of that width shows it; a first word wider than the
// width stays whole.
QString firstLineThatFits(const QString &text, const QFont &font, qreal width);
// The first line of a text word-wrapped to a width, as a rectangle one line
// high shows it: whole words while they fit, a word wider than the line cut
// where it no longer fits; no ellipsis.
QString firstWrappedLine(const QString &text, const QFont &font, qreal width);

// Boolean user defaults, read each time (tests change them).
bool boolDefault(const char *key);

} // namespace WCLKDrawingStyle
