#include "WBRKEventCalendarExtensions.h"

#include "WCLKPrintRendering.h"

#include "WCLKCategoryController.h"
#include "WCLKDrawingStyle.h"
#include "WCLKEventIcons.h"

#include "WBRKEvent.h"
#include "WFKBezierPathAdditions.h"
#include "WFKCalendar.h"
#include "WFKColorAdditions.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QTextOption>

#include <limits>
#include <optional>

using WFKColorAdditions::highlightWithLevel;
using WFKColorAdditions::shadowWithLevel;

namespace WBRKEventCalendarExtensions {

namespace {

int dayInt(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

int dayIntOf(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid())
        return 0;
    const QDate d = date.toTimeZone(zone).date();
    return dayInt(d.year(), d.month(), d.day());
}

int minutesOf(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid())
        return 0;
    const QTime t = date.toTimeZone(zone).time();
    return t.hour() * 60 + t.minute();
}

// An instant's day (Julian day) and minute of the day in a zone, from the
// zone's offset at that instant: what converting it to the zone answers,
// without building the converted date-time (views place thousands).
struct LocalMoment
{
    qint64 julianDay = 0;
    int minutes = 0;
};

// The zone's offset at an instant. Asking the zone costs a search of its
// transitions each time, and a view places thousands of instants that
// mostly fall between the same two transitions: the stretch of the last
// answer is kept (per thread) and answers every instant inside it.
// `at` is the instant in milliseconds since the epoch, which the caller
// has already asked the date-time for (asking again is not free).
int offsetFromUtc(const QDateTime &instant, qint64 at, const QTimeZone &zone)
{
    struct Stretch
    {
        QTimeZone zone;
        qint64 from = 0; // first millisecond with the offset
        qint64 to = 0;   // first millisecond after it
        int offset = 0;
    };
    thread_local Stretch last;
    if (at >= last.from && at < last.to && last.zone == zone)
        return last.offset;
    const int offset = zone.offsetFromUtc(instant);
    qint64 from = at, to = at + 1;
    if (zone.hasTransitions()) {
        const QTimeZone::OffsetData next = zone.nextTransition(instant);
        to = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        // The stretch starts at the last transition up to the instant when
        // that transition gave this offset; otherwise at the instant itself.
        const QTimeZone::OffsetData previous = zone.previousTransition(instant.addMSecs(1));
        if (previous.atUtc.isValid() && previous.offsetFromUtc == offset)
            from = std::min(at, previous.atUtc.toMSecsSinceEpoch());
        if (to <= at)
            to = at + 1;
    }
    last = {zone, from, to, offset};
    return offset;
}

LocalMoment localMoment(const QDateTime &instant, const QTimeZone &zone)
{
    constexpr qint64 msecsPerDay = 86400000;
    constexpr qint64 julianDayOfEpoch = 2440588; // 1970-01-01
    const qint64 at = instant.toMSecsSinceEpoch();
    const qint64 local = at + qint64(offsetFromUtc(instant, at, zone)) * 1000;
    qint64 days = local / msecsPerDay;
    qint64 rest = local % msecsPerDay;
    if (rest < 0) {
        rest += msecsPerDay;
        --days;
    }
    return {days + julianDayOfEpoch, int(rest / 60000)};
}

// The Gregorian day of a Julian day number in integer arithmetic (the
// usual conversion of the astronomical almanacs): QDate's year(), month()
// and day() each convert the whole number again, three times per date of
// a layout of thousands. Days before year 1 go through QDate, which counts
// no year 0.
int dayIntOfJulianDay(qint64 julianDay)
{
    constexpr qint64 firstDayOfYearOne = 1721426;
    if (julianDay < firstDayOfYearOne) {
        const QDate d = QDate::fromJulianDay(julianDay);
        return dayInt(d.year(), d.month(), d.day());
    }
    const qint64 a = julianDay + 32044;
    const qint64 b = (4 * a + 3) / 146097;
    const qint64 c = a - 146097 * b / 4;
    const qint64 d = (4 * c + 3) / 1461;
    const qint64 e = c - 1461 * d / 4;
    const qint64 m = (5 * e + 2) / 153;
    const int day = int(e - (153 * m + 2) / 5 + 1);
    const int month = int(m + 3 - 12 * (m / 10));
    const int year = int(100 * b + d - 4800 + m / 10);
    return dayInt(year, month, day);
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

void fillLine(QPainter &p, const QRectF &r, const QColor &c)
{
    p.fillRect(r, c);
}

struct IconSlot
{
    QString name;
    qreal width;
};

// The icons that apply to the event, in drawing order (right to left).
struct IconRow
{
    bool birthday = false;
    QList<IconSlot> icons; // status, attendees, alarms, recurrence, attachments, note, links
    qreal total = 0;
};

bool hasLinks(const WBRKEvent &event)
{
    QObject *manager = platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager"));
    if (!manager)
        return false;
    QVariantList linked;
    const bool asked = QMetaObject::invokeMethod(manager, "objectsLinkedToObject", Qt::DirectConnection,
                                                 Q_RETURN_ARG(QVariantList, linked),
                                                 Q_ARG(QObject *, const_cast<WBRKEvent *>(&event)));
    return asked && !linked.isEmpty();
}

IconRow iconRow(const WBRKEvent &event)
{
    IconRow row;
    if (event.isBirthday()) {
        row.birthday = true;
        return row;
    }
    auto add = [&](bool applies, const QString &name) {
        const qreal width = applies ? WCLKEventIcons::image(name).width() : 0;
        row.icons.append({applies ? name : QString(), width});
        row.total += width;
    };
    const int status = event.status().toInt();
    const char *statusImage = status == WCLKEventStatus::Tentative ? "eventTentative"
        : status == WCLKEventStatus::Confirmed                     ? "eventAccepted"
        : status == WCLKEventStatus::Cancelled                     ? "eventCancelled"
                                                                   : nullptr;
    add(statusImage, statusImage ? QString::fromLatin1(statusImage) : QString());
    add(!event.showAttendees().isEmpty(), QStringLiteral("eventWithAttendees"));
    add(!event.showAlarms().isEmpty(), QStringLiteral("eventWithAlarm"));
    add(event.isRecurrence(),
        event.isIcsDetached() ? QStringLiteral("recurDetachedFlagH") : QStringLiteral("recurrenceFlagH"));
    add(event.valueForKey(QStringLiteral("attachments")).toInt() > 0, QStringLiteral("eventWithAttachment"));
    add(event.hasNote(), QStringLiteral("eventWithNotes"));
    add(hasLinks(event), QStringLiteral("eventWithLink"));
    return row;
}

// The top of an icon of that height in a row whose rectangle starts at y.
// A box's icons stand on the line 15 points down; a bar's are centred in its
// 18 points by their foot (status icons in 16), measured up from the bar's
// foot; the one-line box's row measures that foot down from its top (the
// hour grid runs downward) and stands its icons on it.
qreal iconTop(IconRowKind kind, qreal y, int height, bool status)
{
    const qreal foot = std::floor(((status ? 16 : 18) - height) / 2.0);
    switch (kind) {
    case IconRowKind::Box:
        return std::floor(y + 15) - height;
    case IconRowKind::Bar:
        return y + 18 - foot - height;
    case IconRowKind::OneLineBox:
        return y + foot - height;
    }
    return y;
}

// The 14-point text line a bar's row leaves, `above` points over the row's
// foot in the strip (2, or 1 beside a birthday icon); the one-line box's row
// counts them down from its top.
QRectF barRowText(IconRowKind kind, const QRectF &r, qreal above, qreal width)
{
    const qreal top = kind == IconRowKind::Bar ? r.y() + 18 - above - 14 : r.y() + above;
    return QRectF(r.x(), top, width, 14);
}

// The icon row drawn, each icon in the tint (none: as it is); answers the
// rectangle left for text.
QRectF applyImages(QPainter &p, const WBRKEvent &event, const QRectF &r, const QColor &tint, IconRowKind kind)
{
    const IconRowLayout row = iconRowLayout(event, r, kind);
    for (const IconPlacement &icon : row.icons)
        p.drawImage(icon.rect.topLeft(), WCLKEventIcons::tinted(icon.name, tint));
    return row.textRect;
}

// A box short enough to show its title on its icon row (closed at both
// ends, up to 30 points): no time line, the bar's row laid 11 points down.
bool isShortBox(const QRectF &r, qint64 startMode, qint64 endMode)
{
    return startMode == WCLKDrawMode::ClosedStart && endMode == WCLKDrawMode::ClosedEnd && r.height() <= 30;
}

QRectF shortBoxIconRow(const QRectF &r)
{
    return QRectF(r.x(), r.y() + 11, r.width(), 18);
}

// A one-line text elided to a width in a font, laid out for drawing. Eliding
// measures the whole text and drawing a string shapes it again, while the
// views draw the same titles at the same widths in the same fonts on every
// repaint: the laid-out texts are kept (per thread, a bounded number).
struct LineKey
{
    QString text;
    qreal width;
    QFont font;
    bool operator==(const LineKey &other) const
    {
        return width == other.width && text == other.text && font == other.font;
    }
};

size_t qHash(const LineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width, key.font);
}

const QStaticText &laidOutLine(const QString &text, const QFont &font, qreal width)
{
    thread_local QHash<LineKey, QStaticText> lines;
    LineKey key{text, width, font};
    const auto found = lines.constFind(key);
    if (found != lines.cend())
        return *found;
    if (lines.size() >= 4096)
        lines.clear();
    // As a single-line drawText() shows it: line breaks read as spaces, and
    // the text is never taken for markup.
    QString line = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    }
    QStaticText laidOut(line);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    return *lines.insert(std::move(key), std::move(laidOut));
}

void drawText(QPainter &p, const QRectF &r, const QString &text, const QFont &font, const QColor &color,
              bool struck, bool wrap)
{
    if (text.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return;
    QFont f = font;
    f.setStrikeOut(struck);
    p.setFont(f);
    p.setPen(color);
    if (wrap) {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WordWrap);
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawText(r, text, option);
        p.restore();
        return;
    }
    // Clipped to the rectangle where it overflows it, as drawText() clips.
    const QStaticText &line = laidOutLine(text, f, r.width());
    const bool overflows = !r.contains(QRectF(r.topLeft(), line.size()));
    if (overflows) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    p.drawStaticText(r.topLeft(), line);
    if (overflows)
        p.restore();
}

// A text word-wrapped into a rectangle one line high: its first line.
void drawFirstWrappedLine(QPainter &p, const QRectF &r, const QString &text, const QFont &font, const QColor &color,
                          bool struck)
{
    QFont f = font;
    f.setStrikeOut(struck);
    drawText(p, r, WCLKDrawingStyle::firstWrappedLine(text, f, r.width()), font, color, struck, false);
}

// A selected piece: its shadow under it (none in HUD mode), then its fill.
void selectionShadowFill(QPainter &p, const QPainterPath &path, const QBrush &brush, bool hud)
{
    if (!hud)
        WTKShadowAdditions::drawShadowOfPath(p, path, WCLKDrawingStyle::selectionShadow());
    p.fillPath(path, brush);
}

void resizeGrip(QPainter &p, const QRectF &r, const QColor &border)
{
    const qreal gx = r.x() + std::floor((r.width() - 8) / 2);
    const qreal bottom = r.y() + r.height();
    fillLine(p, QRectF(gx, bottom - 3, 8, 1), border);
    fillLine(p, QRectF(gx, bottom - 5, 8, 1), border);
    fillLine(p, QRectF(gx, bottom - 4, 8, 1), withAlpha(Qt::white, 0.7));
    fillLine(p, QRectF(gx, bottom - 6, 8, 1), withAlpha(Qt::white, 0.7));
}

void topBand(QPainter &p, const QRectF &r, int shadeHeight)
{
    fillLine(p, QRectF(r.x(), r.y() + 1, r.width(), 1), withAlpha(Qt::white, 0.3));
    p.save();
    p.setOpacity(0.8);
    p.drawImage(QRectF(r.x(), r.y(), r.width(), shadeHeight), WCLKEventIcons::image(QStringLiteral("whiteshade")));
    p.restore();
}

// A horizontal piece (bar or month line): the closed ends rounded.
QPainterPath horizontalPiecePath(const QRectF &r, bool closedStart, bool closedEnd)
{
    if (closedStart && closedEnd)
        return WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(r, 2);
    if (closedStart)
        return WFKBezierPathAdditions::bezierPathWithLeftRoundCorneredRect(r, 2);
    if (closedEnd)
        return WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(r, 2);
    QPainterPath path;
    path.addRect(r);
    return path;
}

} // namespace

int dtstartAsInt(const WBRKEvent &event, const QTimeZone &zone)
{
    if (event.allDay() || event.isFloating()) {
        const auto c = event.floatingStartDateComponents();
        return dayInt(c.year, c.month, c.day);
    }
    return dayIntOf(event.dtstart(), zone);
}

int dtendAsInt(const WBRKEvent &event, const QTimeZone &zone)
{
    if (event.allDay() || event.isFloating()) {
        const auto c = event.floatingEndDateComponents();
        return dayInt(c.year, c.month, c.day);
    }
    return dayIntOf(event.dtend(), zone);
}

int dtstartAsInt(const WBRKEvent &event)
{
    return dtstartAsInt(event, WFKCalendar::defaultTimeZone());
}

int dtendAsInt(const WBRKEvent &event)
{
    return dtendAsInt(event, WFKCalendar::defaultTimeZone());
}

int durationAsInt(const WBRKEvent &event)
{
    const QDateTime start = event.dtstart(), end = event.dtend();
    if (!start.isValid() || !end.isValid())
        return 0;
    // Whole days elapsed, as a calendar counts them: the days added to the
    // start that do not pass the end.
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const QDateTime from = start.toTimeZone(zone);
    qint64 days = from.date().daysTo(end.toTimeZone(zone).date());
    while (days > 0 && from.addDays(days) > end)
        --days;
    while (days < 0 && from.addDays(days) < end)
        ++days;
    return int(days);
}

int dtstartHourMinuteAsInt(const WBRKEvent &event, const QTimeZone &zone)
{
    if (event.isFloating()) {
        const auto c = event.floatingStartDateComponents();
        return c.hour * 60 + c.minute;
    }
    return minutesOf(event.dtstart(), zone);
}

int dtendHourMinuteAsInt(const WBRKEvent &event, const QTimeZone &zone)
{
    if (event.isFloating()) {
        const auto c = event.floatingEndDateComponents();
        return c.hour * 60 + c.minute;
    }
    return minutesOf(event.dtend(), zone);
}

int dtstartHourMinuteAsInt(const WBRKEvent &event)
{
    return dtstartHourMinuteAsInt(event, WFKCalendar::defaultTimeZone());
}

int dtendHourMinuteAsInt(const WBRKEvent &event)
{
    return dtendHourMinuteAsInt(event, WFKCalendar::defaultTimeZone());
}

EventTimes eventTimes(const WBRKEvent &event)
{
    return placementOfEvent(event);
}

EventDays eventDays(const WBRKEvent &event, const QTimeZone &zone)
{
    return eventDays(eventTimes(event), zone);
}

EventDays eventDays(const EventTimes &times, const QTimeZone &zone)
{
    EventDays days;
    const bool allDay = times.allDay;
    const bool floating = times.floating;
    const QDateTime &start = times.start, &end = times.end;
    // Without a valid zone, the moments are what Qt's own conversion answers.
    auto moment = [&zone](const QDateTime &instant) -> std::optional<LocalMoment> {
        if (!instant.isValid())
            return std::nullopt;
        if (zone.isValid())
            return localMoment(instant, zone);
        const QDateTime zoned = instant.toTimeZone(zone);
        if (!zoned.isValid())
            return std::nullopt;
        return LocalMoment{zoned.date().toJulianDay(), zoned.time().hour() * 60 + zoned.time().minute()};
    };
    const std::optional<LocalMoment> zonedStart = moment(start), zonedEnd = moment(end);
    if (allDay || floating) {
        const WFKCalendar gmt = WFKDateAdditions::gregorianGMT();
        const auto s = gmt.components(start), e = gmt.components(end);
        days.startDay = dayInt(s.year, s.month, s.day);
        days.endDay = dayInt(e.year, e.month, e.day);
        if (floating)
            days.endMinutes = e.hour * 60 + e.minute;
    } else {
        days.startDay = zonedStart ? dayIntOfJulianDay(zonedStart->julianDay) : 0;
        days.endDay = zonedEnd ? dayIntOfJulianDay(zonedEnd->julianDay) : 0;
    }
    if (!floating && zonedEnd)
        days.endMinutes = zonedEnd->minutes;
    if (zonedStart && zonedEnd) {
        // Whole days elapsed on the wall clock, as durationAsInt counts them.
        qint64 elapsed = zonedEnd->julianDay - zonedStart->julianDay;
        if (elapsed > 0 && zonedEnd->minutes < zonedStart->minutes)
            --elapsed;
        else if (elapsed < 0 && zonedEnd->minutes > zonedStart->minutes)
            ++elapsed;
        days.durationDays = int(elapsed);
    }
    return days;
}

MonthOrderKey monthOrderKey(const EventTimes &times)
{
    return {times.start.isValid() ? times.start.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
            times.stamp.isValid() ? -times.stamp.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(),
            times.allDay};
}

bool monthOrderBefore(const MonthOrderKey &a, const MonthOrderKey &b)
{
    if (a.allDay != b.allDay)
        return a.allDay;
    if (a.start != b.start)
        return a.start < b.start;
    return a.stamp < b.stamp;
}

QColor resolvedColor(const WBRKEvent &event, const WCLKCategoryController *categories)
{
    if (platform::ManagedObject *subscription = event.subscribeInfo())
        return WFKColorAdditions::colorWithHexadecimalCode(subscription->valueForKey(QStringLiteral("note")).toString());
    const QString categoryId = event.primaryCategoryId();
    if (categories)
        return categories->colorForCategoryId(categoryId);
    if (!categoryId.isEmpty())
        return WFKColorAdditions::colorWithHexadecimalCode(categoryId.section(QLatin1Char('#'), -1));
    return QColor();
}

QColor eventColor(const WBRKEvent &event, const WCLKDrawContext &context)
{
    const QColor color = resolvedColor(event, context.categories);
    if (color.isValid())
        return color;
    return context.print ? platform::namedGray() : QColor(Qt::black);
}

QString baseTitle(const WBRKEvent &event)
{
    const QString summary = event.summary();
    return summary.isEmpty() ? platform::localizedString(QStringLiteral("No Title"), QStringLiteral("WBRKStrings"))
                             : summary;
}

QString titleWithLocation(const WBRKEvent &event, bool emptyWhenUntitled)
{
    QString title = emptyWhenUntitled ? event.summary() : baseTitle(event);
    const QString location = event.location();
    if (!location.isEmpty())
        title += QStringLiteral(" - ") + location;
    return title;
}

QString titleWithFloatingMark(const WBRKEvent &event, const QString &title)
{
    if (!event.isFloating())
        return title;
    return platform::localizedString(QStringLiteral("DISC"), QStringLiteral("WCLKStrings")) + title;
}

QString timeText(const WBRKEvent &event)
{
    if (event.isFloating()) {
        const auto c = event.floatingStartDateComponents();
        return platform::localizedString(QStringLiteral("DISC"), QStringLiteral("WCLKStrings"))
            + WCLKDrawingStyle::shortTimeText(QTime(c.hour, c.minute));
    }
    const QDateTime start = event.dtstart();
    if (!start.isValid())
        return QString();
    return WCLKDrawingStyle::shortTimeText(start.toTimeZone(WFKCalendar::defaultTimeZone()).time());
}

QString printedStartTime(const WBRKEvent &event, PrintedTimeZone zone)
{
    QString time;
    if (event.isFloating()) {
        const auto c = event.floatingStartDateComponents();
        time = WCLKDrawingStyle::shortTimeText(QTime(c.hour, c.minute));
    } else if (event.dtstart().isValid()) {
        const WFKDateFormatter *shared = WFKDateFormatter::shortTimeAndNoDateFormatter();
        const QTimeZone own = zone == PrintedTimeZone::EventsOwn ? QTimeZone(event.dtstartTimezone().toUtf8())
                                                                 : QTimeZone();
        if (own.isValid()) {
            WFKDateFormatter formatter;
            formatter.setLocale(shared->locale());
            formatter.setDateFormat(shared->dateFormat());
            formatter.setTimeZone(own);
            time = formatter.stringFromDate(event.dtstart());
        } else {
            time = shared->stringFromDate(event.dtstart());
        }
    }
    return time;
}

QString printedMonthTitle(const WBRKEvent &event, bool withStartTime)
{
    const QString title = baseTitle(event);
    if (!withStartTime || event.allDay())
        return title;
    const QString time = printedStartTime(event);
    return time.isEmpty() ? title : time + QLatin1Char(' ') + title;
}

void drawPrintInView(const WBRKEvent &event, QPainter &p, const WCLKDrawContext &context, const QRectF &r,
                     qint64 startMode, qint64 endMode, int fontSize)
{
    if (startMode != WCLKDrawMode::ClosedStart && startMode != WCLKDrawMode::OpenStart)
        return;
    const WCLKPrintedShape shape =
        WCLKPrintedBoxShape(r, startMode == WCLKDrawMode::ClosedStart, endMode == WCLKDrawMode::ClosedEnd);
    WCLKDrawPrintedShape(p, shape, eventColor(event, WCLKDrawContext{context.categories, false, true}));
    p.save();
    p.setFont(WCLKPrintSystemFont(fontSize));
    p.setPen(Qt::black);
    p.setClipRect(shape.rect);
    // Too short for its text: the title on the one line of the box drawn
    // 10 points high.
    if (shape.smallBox) {
        const QRectF titleLine(r.x() + 4, r.y() + 1, r.width() - 8, 8);
        WCLKFramePrintedRectWhenDebugging(p, titleLine, WCLKPrintDebugFrame::Text);
        // Wrapped by characters in a line one line high: the characters
        // that fit its width.
        p.drawText(titleLine, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   WCLKFittingByCharacters(baseTitle(event), QFontMetricsF(p.font()), titleLine.width()));
    }
    // "title - start time", wrapped by characters and cut at the box.
    const QRectF textRect = r.adjusted(2, 2, -2, -2);
    if (textRect.width() > 0 && textRect.height() > 0) {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAnywhere);
        p.setClipRect(textRect);
        p.drawText(textRect, WCLKPrintedBoxText(event), option);
    }
    p.restore();
}

void drawAllDayPrintInView(const WBRKEvent &event, QPainter &p, const WCLKDrawContext &context, const QRectF &r,
                           qint64 startMode, qint64 endMode, int fontSize)
{
    if (startMode != WCLKDrawMode::ClosedStart && startMode != WCLKDrawMode::OpenStart)
        return;
    WCLKFramePrintedRectWhenDebugging(p, r, WCLKPrintDebugFrame::Bar);
    const WCLKPrintedShape shape =
        WCLKPrintedBarShape(r, startMode == WCLKDrawMode::ClosedStart, endMode == WCLKDrawMode::ClosedEnd);
    WCLKDrawPrintedShape(p, shape, eventColor(event, WCLKDrawContext{context.categories, false, true}));
    // fontSize + 2 high, its foot one point above the bar's, 4 points in.
    const qreal textTop = r.bottom() - 1 - (fontSize + 2);
    if (startMode == WCLKDrawMode::OpenStart)
        WCLKFramePrintedRectWhenDebugging(p, QRectF(r.x(), textTop, r.width(), fontSize + 2),
                                          WCLKPrintDebugFrame::ContinuedBarText);
    const QRectF textRect(r.x() + 4, textTop, r.width() - 8, fontSize + 2);
    if (textRect.width() > 0) {
        p.save();
        p.setFont(WCLKPrintSystemFont(fontSize));
        p.setPen(Qt::black);
        p.setClipRect(r);
        // Word-wrapped in a rectangle one line high: the words that fit its
        // width, written from its top.
        const QFont font = p.font();
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   WCLKDrawingStyle::firstWrappedLine(baseTitle(event), font, textRect.width()));
        p.restore();
    }
}

QRectF adjustTextRectFromRect(const QRectF &r)
{
    return QRectF(r.x() + 6, r.y() + 16, r.width() - 12, r.height() - 25);
}

IconRowLayout iconRowLayout(const WBRKEvent &event, const QRectF &r, IconRowKind kind)
{
    // Bars (and the short box, which lays the bar's row) keep fractional
    // places; a box's icons stand on whole points.
    const bool barRow = kind != IconRowKind::Box;
    const qreal x = r.x(), y = r.y(), w = r.width();
    IconRowLayout layout;
    const auto place = [&](const QString &name, qreal left, bool status) {
        const QImage icon = WCLKEventIcons::image(name);
        layout.icons.append({name, QRectF(barRow ? left : std::floor(left), iconTop(kind, y, icon.height(), status),
                                          icon.width(), icon.height())});
    };
    const IconRow row = iconRow(event);
    if (row.birthday) {
        const QString name = QStringLiteral("eventWithBirthday");
        const qreal width = WCLKEventIcons::image(name).width();
        if (w / 2 > 20)
            place(name, x + w - 6 - width, false);
        layout.textRect = barRow ? barRowText(kind, r, 1, w - width) : QRectF(x, y + 3, w - 6 - width, 14);
        return layout;
    }
    // Thresholds (w / 2 must exceed them): 20 plus the widths of the icons
    // before, except that attachments never count and the note counts for
    // itself, and for the links in bars only.
    const auto width = [&](int i) { return row.icons[i].width; };
    const qreal base = 20 + width(0) + width(1) + width(2) + width(3);
    const qreal thresholds[7] = {20,
                                 20 + width(0),
                                 20 + width(0) + width(1),
                                 20 + width(0) + width(1) + width(2),
                                 base,
                                 base + width(5),
                                 base + width(6) + (barRow ? width(5) : 0)};
    qreal offset = 0;
    for (int i = 0; i < row.icons.size(); ++i) {
        const IconSlot &slot = row.icons[i];
        offset += slot.width;
        if (!slot.name.isEmpty() && w / 2 > thresholds[i])
            place(slot.name, x + w - 6 - offset, i == 0);
    }
    layout.textRect = barRow ? barRowText(kind, r, 2, w - row.total) : QRectF(x, y + 3, w - 6 - row.total, 14);
    return layout;
}

QList<IconPlacement> boxIcons(const WBRKEvent &event, const QRectF &r, qint64 startMode, qint64 endMode)
{
    if (startMode != WCLKDrawMode::ClosedStart)
        return {};
    if (isShortBox(r, startMode, endMode))
        return iconRowLayout(event, shortBoxIconRow(r), IconRowKind::OneLineBox).icons;
    return iconRowLayout(event, r, IconRowKind::Box).icons;
}

QList<IconPlacement> barIcons(const WBRKEvent &event, const QRectF &r, qint64 startMode, qint64)
{
    if (startMode != WCLKDrawMode::ClosedStart && startMode != WCLKDrawMode::OpenStart)
        return {};
    return iconRowLayout(event, r, IconRowKind::Bar).icons;
}

bool isStruck(const WBRKEvent &event)
{
    if (WCLKDrawingStyle::boolDefault("EventStripped") && event.dtend().isValid()
        && event.dtend() < QDateTime::currentDateTime())
        return true;
    return WCLKDrawingStyle::boolDefault("3.8_EventCancelledStriked")
        && event.status().toInt() == WCLKEventStatus::Cancelled;
}

void drawInView(const WBRKEvent &event, QPainter &p, const WCLKDrawContext &context, const QRectF &r,
                qint64 startMode, qint64 endMode, bool selected, bool showText)
{
    const QColor color = eventColor(event, context);
    const QColor border = WCLKDrawingStyle::borderColor(color);
    const QColor text = WCLKDrawingStyle::textColor(color, selected);
    const QColor tint = WCLKDrawingStyle::iconTint(color, selected);
    const bool struck = isStruck(event);
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QFont title = WCLKDrawingStyle::titleFont();

    auto fill = [&](const QPainterPath &path) {
        if (selected)
            selectionShadowFill(p, path, withAlpha(highlightWithLevel(color, 0.1), 0.7), context.hudMode);
        else
            p.fillPath(path, withAlpha(color, 0.3));
    };
    auto boxTitle = [&](const QRectF &textRect) {
        if (selected && !showText)
            return;
        drawText(p, textRect, titleWithLocation(event, true), title, text, struck, true);
    };

    if (startMode == WCLKDrawMode::OpenStart) {
        if (endMode == WCLKDrawMode::ClosedEnd) {
            fill(WFKBezierPathAdditions::bezierPathWithBottomRoundCorneredRect(r, 2));
            if (selected && w > 20 && !context.hudMode)
                resizeGrip(p, r, border);
            fillLine(p, QRectF(x + 1, y + h - 1, w - 2, 1), border);
            fillLine(p, QRectF(x, y, 1, h - 1), border);
            fillLine(p, QRectF(x + w - 1, y, 1, h - 1), border);
        } else {
            QPainterPath path;
            path.addRect(r);
            fill(path);
            fillLine(p, QRectF(x, y, 1, h), border);
            fillLine(p, QRectF(x + w - 1, y, 1, h), border);
        }
        boxTitle(QRectF(x + 6, y, w - 12, h - 9));
        return;
    }
    // A piece of any other start mode has no box, only the title where a
    // full box writes it.
    if (startMode != WCLKDrawMode::ClosedStart) {
        boxTitle(adjustTextRectFromRect(r));
        return;
    }
    if (isShortBox(r, startMode, endMode)) {
        // One-line (up to 18 points) and short boxes: no time line.
        fill(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(r, 2));
        if (selected)
            topBand(p, r, 8);
        fillLine(p, QRectF(x + 1, y, w - 2, 1), border);
        fillLine(p, QRectF(x + 1, y + h - 1, w - 2, 1), border);
        fillLine(p, QRectF(x, y + 1, 1, h - 2), border);
        fillLine(p, QRectF(x + w - 1, y + 1, 1, h - 2), border);
        if (selected && !showText)
            return;
        // The row 11 points down; the text goes back up over it: one line
        // 11 points above the row's text line, or from 12 above it down to
        // a point over the box's foot in the short box.
        const QRectF rest = applyImages(p, event, shortBoxIconRow(r), tint, IconRowKind::OneLineBox);
        const QString line = titleWithFloatingMark(event, titleWithLocation(event));
        if (h <= 18)
            drawFirstWrappedLine(p, QRectF(rest.x() + 6, rest.y() - 11, rest.width() - 12, rest.height()), line, title,
                                 text, struck);
        else
            drawText(p, QRectF(rest.x() + 6, rest.y() - 12, rest.width() - 12, rest.height() + 14 - (30 - h)), line,
                     title, text, struck, true);
        return;
    }
    // The full box.
    QPainterPath path;
    if (endMode == WCLKDrawMode::ClosedEnd)
        path = WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(r, 2);
    else if (endMode == WCLKDrawMode::OpenEnd)
        path = WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(r, 2);
    if (!path.isEmpty())
        fill(path);
    if (selected)
        topBand(p, r, 13);
    if (endMode == WCLKDrawMode::ClosedEnd) {
        fillLine(p, QRectF(x + 1, y, w - 2, 1), border);
        fillLine(p, QRectF(x + 1, y + h - 1, w - 2, 1), border);
        fillLine(p, QRectF(x, y + 1, 1, h - 2), border);
        fillLine(p, QRectF(x + w - 1, y + 1, 1, h - 2), border);
        if (selected && w > 20 && !context.hudMode && !event.isInvitation() && !event.subscribeInfo())
            resizeGrip(p, r, border);
    } else if (endMode == WCLKDrawMode::OpenEnd) {
        fillLine(p, QRectF(x + 1, y, w - 2, 1), border);
        fillLine(p, QRectF(x, y + 1, 1, h - 1), border);
        fillLine(p, QRectF(x + w - 1, y + 1, 1, h - 1), border);
    }
    const QRectF rest = applyImages(p, event, r, tint, IconRowKind::Box);
    drawFirstWrappedLine(p, QRectF(rest.x() + 6, rest.y(), rest.width() - 12, rest.height()), timeText(event),
                         WCLKDrawingStyle::hourFont(), text, false);
    boxTitle(adjustTextRectFromRect(r));
}

void drawAllDayInView(const WBRKEvent &event, QPainter &p, const WCLKDrawContext &context, const QRectF &r,
                      qint64 startMode, qint64 endMode, bool selected, bool showText)
{
    if (startMode != WCLKDrawMode::ClosedStart && startMode != WCLKDrawMode::OpenStart)
        return;
    const QColor color = eventColor(event, context);
    const QColor border = WCLKDrawingStyle::borderColor(color);
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const bool closedStart = startMode == WCLKDrawMode::ClosedStart;
    const bool closedEnd = endMode == WCLKDrawMode::ClosedEnd;
    const QPainterPath path = horizontalPiecePath(r, closedStart, closedEnd);
    if (selected) {
        // From the lightly highlighted colour at the bar's foot to the
        // strongly highlighted one at its top.
        QLinearGradient gradient(r.bottomLeft(), r.topLeft());
        gradient.setColorAt(0, highlightWithLevel(color, 0.1));
        gradient.setColorAt(1, highlightWithLevel(color, 0.6));
        selectionShadowFill(p, path, gradient, context.hudMode);
        fillLine(p, QRectF(x, y + 1, w, 1), withAlpha(Qt::white, 0.3));
    } else {
        p.fillPath(path, withAlpha(color, 0.3));
    }
    // Top and bottom lines, and the edges of the closed ends.
    const qreal left = closedStart ? x + 1 : x;
    const qreal width = w - (closedStart ? 1 : 0) - (closedEnd ? 1 : 0);
    fillLine(p, QRectF(left, y, width, 1), border);
    fillLine(p, QRectF(left, y + h - 1, width, 1), border);
    if (closedStart)
        fillLine(p, QRectF(x, y + 1, 1, h - 2), border);
    if (closedEnd)
        fillLine(p, QRectF(x + w - 1, y + 1, 1, h - 2), border);

    // Under an open title editor a selected bar leaves out its title; one
    // that began before this piece still draws its icons, one that starts
    // here neither.
    if (closedStart && selected && !showText)
        return;
    const QRectF rest = applyImages(p, event, r, WCLKDrawingStyle::iconTint(color, selected), IconRowKind::Bar);
    if (selected && !showText)
        return;
    const QString text = closedStart ? titleWithFloatingMark(event, baseTitle(event)) : baseTitle(event);
    drawFirstWrappedLine(p, QRectF(rest.x() + 6, rest.y(), rest.width() - 12, rest.height()), text,
                         WCLKDrawingStyle::titleFont(),
                         WCLKDrawingStyle::textColor(color, selected), isStruck(event));
}

namespace {

// The start time a month line writes before its title.
QString monthTimePrefix(const WBRKEvent &event)
{
    if (event.isFloating())
        return timeText(event);
    const QDateTime start = event.dtstart();
    if (!start.isValid())
        return QString();
    // In the event's own zone, named after the time, when that zone is not
    // the machine's (compared by abbreviation).
    const QTimeZone own(event.dtstartTimezone().toUtf8());
    const QTimeZone local = WFKCalendar::defaultTimeZone();
    if (!own.isValid() || own.abbreviation(start) == local.abbreviation(start))
        return WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(start);
    WFKDateFormatter formatter;
    formatter.setLocale(WFKDateFormatter::shortTimeTZAndNoDateFormatter()->locale());
    formatter.setDateFormat(WFKDateFormatter::shortTimeTZAndNoDateFormatter()->dateFormat());
    formatter.setTimeZone(own);
    return formatter.stringFromDate(start);
}

} // namespace

void drawMonthLineInView(const WBRKEvent &event, const QTimeZone &, QPainter &p, const WCLKDrawContext &context,
                         const QRectF &r,
                         qint64 startMode, qint64 endMode, bool selected, bool showTime, bool withText)
{
    const QColor color = eventColor(event, context);
    const bool allDay = event.allDay();
    // One point shorter than its place; only an all-day line takes the
    // rounded shape of its draw modes, a timed one is a plain rectangle.
    const QRectF line(r.x(), r.y(), r.width(), r.height() - 1);
    QPainterPath path;
    if (allDay && startMode == WCLKDrawMode::ClosedStart && endMode == WCLKDrawMode::ClosedEnd)
        path = WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(line, 2);
    else if (allDay && startMode == WCLKDrawMode::ClosedStart && endMode == WCLKDrawMode::OpenEnd)
        path = WFKBezierPathAdditions::bezierPathWithLeftRoundCorneredRect(line, 2);
    else if (allDay && startMode == WCLKDrawMode::OpenStart && endMode == WCLKDrawMode::ClosedEnd)
        path = WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(line, 2);
    else
        path.addRect(line);
    if (selected) {
        QLinearGradient gradient(line.topLeft(), line.bottomLeft());
        gradient.setColorAt(0, highlightWithLevel(color, 0.3));
        gradient.setColorAt(1, highlightWithLevel(color, 0.1));
        p.fillPath(path, gradient);
    } else if (WCLKDrawingStyle::boolDefault("WABLabelControllerColorEventBackgroundInMonthCalendarView")) {
        p.fillPath(path, withAlpha(color, allDay ? 0.4 : 0.2));
    }
    // The selected line under an open title editor shows its bar alone.
    if (selected && !withText)
        return;
    QString text = baseTitle(event);
    if (showTime && !allDay) {
        const QString prefix = monthTimePrefix(event);
        if (!prefix.isEmpty())
            text = prefix + QLatin1Char(' ') + text;
    }
    // The month family of the text colour rule: white on a selected dark
    // line, else the border colour with coloured texts, else white when
    // selected and black when not.
    const QColor textColour = WCLKDrawingStyle::textColor(color, selected);
    const QRectF textRect = allDay ? QRectF(r.x() + 4, r.y(), r.width() - 4, 13)
                                   : QRectF(r.x() + 2, r.y(), r.width() - 2, 13);
    drawText(p, textRect, text, WCLKDrawingStyle::monthFont(), textColour, isStruck(event), false);
}

QImage dragImageWithColor(const WBRKEvent &event, const QColor &c)
{
    return dragImage(event.prettyPrintSchedule() + QLatin1Char('\n') + titleWithLocation(event), c);
}

QImage dragImage(const QString &text, const QColor &c)
{
    QImage image(130, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor line = WCLKDrawingStyle::isLightColor(c) ? shadowWithLevel(c, 0.4) : c;
    p.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(QRectF(0, 0, 130, 60), 2),
               withAlpha(highlightWithLevel(c, 0.4), 0.6));
    p.fillRect(QRectF(0, 1, 1, 58), line);
    p.fillRect(QRectF(129, 1, 1, 58), line);
    p.fillRect(QRectF(1, 0, 128, 1), line);
    p.fillRect(QRectF(1, 59, 128, 1), line);
    drawText(p, QRectF(6, 6, 118, 48), text, WCLKDrawingStyle::titleFont(), line, false, true);
    return image;
}

} // namespace WBRKEventCalendarExtensions
