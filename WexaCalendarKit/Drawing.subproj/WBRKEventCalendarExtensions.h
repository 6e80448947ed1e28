#pragma once

#include "WBRKEventPlacement.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTimeZone>

class QImage;
class QPainter;
class WBRKEvent;
class WCLKCategoryController;

// How an event draws itself in the calendar views, and the integer forms of
// its dates that every view places it by.
//
// A long event is drawn as pieces (a day column, a run of days, a week row);
// the draw modes say whether a piece holds the real start and end.
namespace WCLKDrawMode {
inline constexpr qint64 ClosedStart = 0;
inline constexpr qint64 OpenStart = 1;
inline constexpr qint64 OpenEnd = 1;
inline constexpr qint64 ClosedEnd = 2;
} // namespace WCLKDrawMode

// The event statuses the drawing tells apart.
namespace WCLKEventStatus {
inline constexpr int Tentative = 10029;
inline constexpr int Confirmed = 10030;
inline constexpr int Completed = 10031;
inline constexpr int Cancelled = 10033;
inline constexpr int None = 10037;
} // namespace WCLKEventStatus

// What a drawing operation needs of the view it draws in.
struct WCLKDrawContext
{
    const WCLKCategoryController *categories = nullptr; // null: the view offers none
    bool hudMode = false;
    bool print = false; // paper: gray when an event has no colour
};

namespace WBRKEventCalendarExtensions {

// Day as yyyyMMdd: all-day and floating events from their stored day, others
// from the start or end in the current time zone.
int dtstartAsInt(const WBRKEvent &event);
int dtendAsInt(const WBRKEvent &event);
// The same in a zone the caller has looked up once (layouts of many events).
int dtstartAsInt(const WBRKEvent &event, const QTimeZone &zone);
int dtendAsInt(const WBRKEvent &event, const QTimeZone &zone);
// Whole days from start to end.
int durationAsInt(const WBRKEvent &event);
// Minutes after midnight, from the floating fields for floating events, else
// in the current time zone.
int dtstartHourMinuteAsInt(const WBRKEvent &event);
int dtendHourMinuteAsInt(const WBRKEvent &event);
int dtstartHourMinuteAsInt(const WBRKEvent &event, const QTimeZone &zone);
int dtendHourMinuteAsInt(const WBRKEvent &event, const QTimeZone &zone);

// What the four functions above answer (the duration in `zone`), from one
// reading of the record: views that place thousands of events call this.
struct EventDays
{
    int startDay = 0;    // dtstartAsInt
    int endDay = 0;      // dtendAsInt
    int endMinutes = 0;  // dtendHourMinuteAsInt
    int durationDays = 0; // durationAsInt
};
EventDays eventDays(const WBRKEvent &event, const QTimeZone &zone);

// The fields of an event that placing and ordering it read, read from the
// record in one pass; eventDays() of them answers as eventDays() of the
// event.
using EventTimes = WBRKEventPlacement;
EventTimes eventTimes(const WBRKEvent &event);
EventDays eventDays(const EventTimes &times, const QTimeZone &zone);

// The order events lie in on a month (the month view and printed month
// pages): all-day events first, then by start, then the most recently
// stamped. The dates are kept as plain numbers ordered as QDateTime orders
// them (an invalid date before every valid one), so comparing touches no
// record: the start as is, the stamp negated for the newest first, an
// invalid stamp after every valid one.
struct MonthOrderKey
{
    qint64 start = 0;
    qint64 stamp = 0;
    bool allDay = false;
};
MonthOrderKey monthOrderKey(const EventTimes &times);
// Whether `a` lies before `b`; keys that tie keep their order in a stable sort.
bool monthOrderBefore(const MonthOrderKey &a, const MonthOrderKey &b);

// The event's colour: its subscription's, else its category's from the
// controller (used as it answers, also when it has none), else the
// hexadecimal code after the last "#" of its category id. Invalid when none.
QColor resolvedColor(const WBRKEvent &event, const WCLKCategoryController *categories);
// The colour the drawing uses: resolved, else black on screen, gray on paper.
QColor eventColor(const WBRKEvent &event, const WCLKDrawContext &context);

// Title texts: the summary or "No Title"; with " - location"; with the
// floating mark before it.
QString baseTitle(const WBRKEvent &event);
QString titleWithLocation(const WBRKEvent &event, bool emptyWhenUntitled = false);
QString titleWithFloatingMark(const WBRKEvent &event, const QString &title);
// The time line of a box ("DISC" + time for floating events); empty without a start.
QString timeText(const WBRKEvent &event);
// The text of a printed month bar: the title, after the start time (short
// style, in the start's own zone) and a space when `withStartTime` and the
// event has a time of day.
QString printedMonthTitle(const WBRKEvent &event, bool withStartTime);

// The title rectangle of an hour-grid box.
QRectF adjustTextRectFromRect(const QRectF &rect);

// The icon row of a piece: the icons that apply to the event (status,
// attendees, alarms, recurrence, attachments, note, links; a birthday
// event its birthday icon alone), laid right to left from 6 points inside
// the rectangle's right edge. An icon is drawn only while half the width
// exceeds 20 points plus the widths of some of the icons before it; the
// text keeps the rectangle less the widths of every icon that applies,
// drawn or not.
enum class IconRowKind {
    Box,        // a full hour-grid box: icons stand on the line 15 points down
    Bar,        // an all-day bar: centred in its 18 points
    OneLineBox, // a short hour-grid box: the bar's row laid 11 points down
};
struct IconPlacement
{
    QString name;   // the icon's name ("eventWithAlarm", ...)
    QRectF rect;    // where it is drawn, unscaled (y down)
};
struct IconRowLayout
{
    QList<IconPlacement> icons; // right to left
    QRectF textRect;            // what is left for the text
};
IconRowLayout iconRowLayout(const WBRKEvent &event, const QRectF &rect, IconRowKind kind);
// The icons a box of the hour grid or a bar of the all-day strip shows for
// its draw modes and height (see drawInView and drawAllDayInView); none for
// a box that began before its piece.
QList<IconPlacement> boxIcons(const WBRKEvent &event, const QRectF &rect, qint64 startMode, qint64 endMode);
QList<IconPlacement> barIcons(const WBRKEvent &event, const QRectF &rect, qint64 startMode, qint64 endMode);

// Whether the event's title is struck ("EventStripped" for ended events,
// "3.8_EventCancelledStriked" for cancelled ones).
bool isStruck(const WBRKEvent &event);

// The box of a timed event in the hour grid (y down, rect.top() its start).
void drawInView(const WBRKEvent &event, QPainter &painter, const WCLKDrawContext &context, const QRectF &rect,
                qint64 startMode, qint64 endMode, bool selected, bool drawText);
// The bar of an all-day event in the all-day strip.
void drawAllDayInView(const WBRKEvent &event, QPainter &painter, const WCLKDrawContext &context,
                      const QRectF &rect, qint64 startMode, qint64 endMode, bool selected, bool drawText);
// A line of a month cell; without its text while a title editor is open.
// `zone` is the one the line's days were placed in (looked up once per
// layout, not per line).
void drawMonthLineInView(const WBRKEvent &event, const QTimeZone &zone, QPainter &painter,
                         const WCLKDrawContext &context,
                         const QRectF &rect, qint64 startMode, qint64 endMode, bool selected, bool showTime,
                         bool withText = true);

// The event's start as the shared short time formatter writes it: in the
// zone the event names for its start (a printed month), or in the current
// time zone the page's grid places it in (a printed day or week box); its
// wall time when floating.
enum class PrintedTimeZone { EventsOwn, Current };
QString printedStartTime(const WBRKEvent &event, PrintedTimeZone zone = PrintedTimeZone::EventsOwn);
// The box of a printed day or week grid (y down), in the shared printed
// shapes and colours (WCLKPrintRendering): corners rounded by the modes, "title - start time" inside in the system font of `fontSize`,
// wrapped by characters. A closed box under 10 points is drawn 10 high with
// its title in one line too. A piece of another start mode draws nothing.
void drawPrintInView(const WBRKEvent &event, QPainter &painter, const WCLKDrawContext &context, const QRectF &rect,
                     qint64 startMode, qint64 endMode, int fontSize);
// The bar of a printed all-day strip (y down, rect.bottom() its foot):
// corners rounded by the modes, the title inside near its foot.
void drawAllDayPrintInView(const WBRKEvent &event, QPainter &painter, const WCLKDrawContext &context,
                           const QRectF &rect, qint64 startMode, qint64 endMode, int fontSize);

// The 130 × 60 picture of the event while it is dragged.
QImage dragImageWithColor(const WBRKEvent &event, const QColor &color);
// The same picture for any text (a task's title).
QImage dragImage(const QString &text, const QColor &color);

} // namespace WBRKEventCalendarExtensions
