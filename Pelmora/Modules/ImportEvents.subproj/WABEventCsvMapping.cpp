#include "WABEventCsvMapping.h"

#include "WABCsvColumnMenus.h"

#include "WABTaskCsvMapping.h"

#include "WFKCalendar.h"
#include "WFKCalendarFormat.h"
#include "WFKDateAdditions.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"

#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <optional>

namespace WABEventCsvMapping {

const QList<PropertyItem> &propertyMenu()
{
    static const QList<PropertyItem> menu{
        {},
        {{}, false, true},
        {kWBRKSummaryProperty},
        {kWBRKDTStartProperty, true},
        {kWBRKDTEndProperty, true},
        {kWBRKStatusProperty},
        {kWBRKTypeProperty},
        {kWBRKLocationProperty},
        {kWBRKURLProperty},
        {kWBRKNoteProperty},
    };
    return menu;
}

const QList<FormatItem> &formatMenu()
{
    // The time read after the day is written in the titles.
    static const QList<FormatItem> menu
        = WABCsvColumnMenus::formatMenu<FormatItem>(" HH:MM", &WABCsvColumnMenus::DateLayout::calendarFormat);
    return menu;
}

QString timePart(bool twelveHour)
{
    return twelveHour ? QStringLiteral(" %I:%M %p") : QStringLiteral(" %H:%M");
}

QList<Column> initialColumns(int columnCount)
{
    return WABCsvColumnMenus::initialColumns(columnCount, 7, &withProperty);
}

PropertyItem propertyAt(int position)
{
    return WABCsvColumnMenus::itemAt(propertyMenu(), position);
}

Column withProperty(Column column, int position)
{
    return WABCsvColumnMenus::withProperty(column, position, propertyMenu(), doNotFormat, defaultFormat);
}

namespace {

// The offset of one zone between two of its transitions, kept so that the
// dates of a whole file are placed in the zone without asking its rules for
// each (every such question reads the rules anew).
class ZoneSpan
{
public:
    // The span of the thread's last zone, started again when the zone changes.
    static ZoneSpan &of(const QTimeZone &zone)
    {
        thread_local ZoneSpan span;
        if (!(span.m_zone == zone))
            span = ZoneSpan(zone);
        return span;
    }

    // The offset from UTC, in seconds, of the zone at `utcMSecs`.
    int offsetAt(qint64 utcMSecs)
    {
        if (utcMSecs < m_from || utcMSecs >= m_to)
            learn(utcMSecs);
        return m_offset;
    }

    // The moment showing `date` `time` in the zone, as a date at its offset;
    // the same moment as the date made in the zone itself, gaps and repeated
    // hours included.
    QDateTime wallClock(const QDate &date, const QTime &time)
    {
        const qint64 local = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
        // Any other offset in use around the moment is within a day and two
        // hours of this one: far enough from both transitions, the wall
        // clock is shown once, at this offset.
        constexpr qint64 margin = 2 * 24 * 3600 * 1000LL;
        const qint64 guess = local - qint64(offsetAt(local)) * 1000;
        const qint64 utc = local - qint64(offsetAt(guess)) * 1000;
        if (utc - margin >= m_from && utc + margin < m_to)
            return QDateTime(date, time, Qt::OffsetFromUTC, m_offset);
        const QDateTime zoned(date, time, m_zone);
        return zoned.isValid() ? zoned.toOffsetFromUtc(zoned.offsetFromUtc()) : zoned;
    }

private:
    ZoneSpan() = default;
    explicit ZoneSpan(const QTimeZone &zone)
        : m_zone(zone)
    { }

    void learn(qint64 utcMSecs)
    {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMSecs, Qt::UTC);
        m_offset = m_zone.offsetFromUtc(at);
        const QTimeZone::OffsetData before = m_zone.previousTransition(at.addMSecs(1));
        const QTimeZone::OffsetData after = m_zone.nextTransition(at);
        m_from
            = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        m_to = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    }

    QTimeZone m_zone;
    // The UTC span, [m_from, m_to), over which the zone is at m_offset.
    qint64 m_from = 1;
    qint64 m_to = 0;
    int m_offset = 0;
};

} // namespace

namespace {

using EventSlot = WABTaskCsvMapping::ValueSlot<LineEvent, QDateTime>;

// Whether the text is empty once trimmed, found without making the trimmed
// copy (a date field is asked on every line).
bool isBlankField(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

const QList<EventSlot> &eventSlots()
{
    static const QList<EventSlot> table = [] {
        QStringList attributes;
        for (const PropertyItem &item : propertyMenu())
            attributes.append(item.key);
        return WABTaskCsvMapping::slotsOfMenu<LineEvent, QDateTime>(attributes, {
            {kWBRKSummaryProperty, {&LineEvent::summary}},
            {kWBRKDTStartProperty, {nullptr, &LineEvent::start}},
            {kWBRKDTEndProperty, {nullptr, &LineEvent::end}},
            {kWBRKStatusProperty, {&LineEvent::status}},
            {kWBRKTypeProperty, {&LineEvent::type}},
            {kWBRKLocationProperty, {&LineEvent::location}},
            {kWBRKURLProperty, {&LineEvent::url}},
            {kWBRKNoteProperty, {&LineEvent::note}},
        });
    }();
    return table;
}

} // namespace

LineEvent eventForLine(const QStringList &fields, const QList<Column> &columns, bool twelveHour, const QDate &today,
                       const QTimeZone &givenZone)
{
    LineEvent line;
    // The program's default zone, asked at most once for the line's dates.
    std::optional<QTimeZone> zone;
    if (givenZone.isValid())
        zone = givenZone;
    WABTaskCsvMapping::readFields(line, fields, columns, eventSlots(), [&](int field, int format)
                                                                           -> std::optional<QDateTime> {
        // A column the user set to "Do not format" is not read as a date.
        if (format < 0 || format >= formatMenu().size() || formatMenu().at(format).datePart.isEmpty()
            || isBlankField(fields.at(field)))
            return std::nullopt;
        // The date part and the time part of each format, joined once (per
        // thread) rather than for every date of a file.
        thread_local QHash<int, QString> patterns;
        const int key = format * 2 + int(twelveHour);
        auto pattern = patterns.constFind(key);
        if (pattern == patterns.cend())
            pattern = patterns.insert(key, formatMenu().at(format).datePart + timePart(twelveHour));
        const auto date = WFKCalendarFormat::parseWallClock(fields.at(field), *pattern, today);
        if (!date) {
            line.unreadableDateColumns.append(field);
            return std::nullopt;
        }
        // The wall clock of the program's default time zone.
        if (!zone)
            zone = WFKCalendar::defaultTimeZone();
        return ZoneSpan::of(*zone).wallClock(date->date, date->time);
    });
    return line;
}

std::optional<int> statusForText(const QString &text)
{
    bool ok = false;
    const int status = QStringView(text).trimmed().toInt(&ok);
    // Draft and final (10035, 10036) are journal statuses, not an event's.
    if (!ok || status < WBRKStatusTentative || status > WBRKStatusNone || status == WBRKStatusDraft
        || status == WBRKStatusFinal)
        return std::nullopt;
    return status;
}

namespace {

void applyValues(WBRKEvent *event, const LineEvent &line, const QDateTime &now, const QTimeZone &zone)
{
    if (line.summary)
        event->setSummary(*line.summary);
    if (line.location)
        event->setLocation(*line.location);
    if (line.url)
        event->setUrl(*line.url);
    const auto dateOf = [&](const std::optional<QDateTime> &date) {
        return date && date->isValid() ? *date : now;
    };
    // A date read from the line already shows its wall clock, to the minute,
    // in the default zone: it is stored as it is instead of having that wall
    // clock found and placed in the zone again. The fallback moment is put
    // to the minute of its wall clock as any date given to an event.
    // Whether the zone given is the calendars' zone, asked once for both dates.
    std::optional<bool> zoneIsCalendars;
    const auto isWallClockOfDefaultZone = [&zone, &zoneIsCalendars](const QDateTime &date) {
        if (date.time().second() != 0 || date.time().msec() != 0)
            return false;
        if (!zoneIsCalendars)
            zoneIsCalendars = WFKDateAdditions::gregorian().timeZone() == zone;
        if (!*zoneIsCalendars)
            return false;
        if (date.timeSpec() == Qt::TimeZone)
            return date.timeZone() == zone;
        // A line's date at an offset of zero is held in UTC.
        return (date.timeSpec() == Qt::OffsetFromUTC || date.timeSpec() == Qt::UTC)
            && date.offsetFromUtc() == ZoneSpan::of(zone).offsetAt(date.toMSecsSinceEpoch());
    };
    const QDateTime start = dateOf(line.start), end = dateOf(line.end);
    // The zone already asked for is given on, not asked for again.
    if (isWallClockOfDefaultZone(start))
        event->setDtstartInstant(start, zone, false);
    else
        event->setDtstart(start, QTimeZone(), false);
    if (isWallClockOfDefaultZone(end))
        event->setDtendInstant(end, zone, false);
    else
        event->setDtend(end, QTimeZone(), false);
    if (line.status)
        if (const auto code = statusForText(*line.status))
            event->setStatus(*code);
    // A type token stays as it is; a type's name gives its token, any other
    // text a custom type.
    if (line.type)
        event->setType(WABTaskCsvMapping::typeForText(*line.type));
    if (line.note)
        event->setNote(*line.note);
}

} // namespace

void applyToEvent(WBRKEvent *event, const LineEvent &line, const QDateTime &now, const QTimeZone &zone)
{
    // The start and end are always set: the line always changes the event.
    const WABTaskCsvMapping::OneChange change(event);
    applyValues(event, line, now, zone.isValid() ? zone : WFKCalendar::defaultTimeZone());
}

} // namespace WABEventCsvMapping
