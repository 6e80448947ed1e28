#include "WABEventCsvMapping.h"

#include "WABTaskCsvMapping.h"

#include "WFKCalendar.h"
#include "WFKCalendarFormat.h"
#include "WFKDateAdditions.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"

#include <QTimeZone>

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

PropertyItem propertyAt(int position)
{
    return position >= 0 && position < propertyMenu().size() ? propertyMenu().at(position) : PropertyItem{};
}

const QList<FormatItem> &formatMenu()
{
    static const QList<FormatItem> menu{
        {QStringLiteral("Do not format"), {}},
        {{}, {}, true},
        {QStringLiteral("Default"), QStringLiteral("%m/%d/%y")},
        {QStringLiteral("MM/DD/YY HH:MM"), QStringLiteral("%m/%d/%y")},
        {QStringLiteral("DD/MM/YY HH:MM"), QStringLiteral("%d/%m/%y")},
        {QStringLiteral("MM-DD-YY HH:MM"), QStringLiteral("%m-%d-%y")},
        {QStringLiteral("DD-MM-YY HH:MM"), QStringLiteral("%d-%m-%y")},
        {QStringLiteral("MM DD YY HH:MM"), QStringLiteral("%m %d %y")},
        {QStringLiteral("DD MM YY HH:MM"), QStringLiteral("%d %m %y")},
        {QStringLiteral("MM/DD/YYYY HH:MM"), QStringLiteral("%m/%d/%Y")},
        {QStringLiteral("DD/MM/YYYY HH:MM"), QStringLiteral("%d/%m/%Y")},
        {QStringLiteral("MM-DD-YYYY HH:MM"), QStringLiteral("%m-%d-%Y")},
        {QStringLiteral("DD-MM-YYYY HH:MM"), QStringLiteral("%d-%m-%Y")},
        {QStringLiteral("MM DD YYYY HH:MM"), QStringLiteral("%m %d %Y")},
        {QStringLiteral("DD MM YYYY HH:MM"), QStringLiteral("%d %m %Y")},
        {QStringLiteral("YYYYMMDD HH:MM"), QStringLiteral("%Y%m%d")},
    };
    return menu;
}

QString timePart(bool twelveHour)
{
    return twelveHour ? QStringLiteral(" %I:%M %p") : QStringLiteral(" %H:%M");
}

QList<Column> initialColumns(int columnCount)
{
    QList<Column> columns;
    for (int i = 0; i < columnCount; ++i)
        columns.append(i < 7 ? withProperty(Column{}, 2 + i) : Column{});
    return columns;
}

Column withProperty(Column column, int position)
{
    column.property = position;
    if (!propertyAt(position).isDate)
        column.format = doNotFormat;
    else if (column.format == doNotFormat)
        column.format = defaultFormat;
    return column;
}

LineEvent eventForLine(const QStringList &fields, const QList<Column> &columns, bool twelveHour, const QDate &today)
{
    LineEvent line;
    // The program's default zone, asked once for the line's dates.
    std::optional<QTimeZone> zone;
    for (int i = 0; i < columns.size() && i < fields.size(); ++i) {
        const PropertyItem item = propertyAt(columns.at(i).property);
        if (item.key.isEmpty())
            continue;
        if (!item.isDate) {
            line.properties.insert(item.key, fields.at(i));
            continue;
        }
        // A column the user set to "Do not format" is not read as a date.
        const int format = columns.at(i).format;
        const QString datePart = format >= 0 && format < formatMenu().size() ? formatMenu().at(format).datePart
                                                                           : QString();
        if (datePart.isEmpty() || fields.at(i).trimmed().isEmpty())
            continue;
        // The wall clock of the program's default time zone.
        if (const auto date = WFKCalendarFormat::parseWallClock(fields.at(i), datePart + timePart(twelveHour), today)) {
            if (!zone)
                zone = WFKCalendar::defaultTimeZone();
            line.properties.insert(item.key, QDateTime(date->date, date->time, *zone));
        } else {
            line.unreadableDateColumns.append(i);
        }
    }
    return line;
}

std::optional<int> statusForText(const QString &text)
{
    bool ok = false;
    const int status = text.trimmed().toInt(&ok);
    // Draft and final (10035, 10036) are journal statuses, not an event's.
    if (!ok || status < WBRKStatusTentative || status > WBRKStatusNone || status == WBRKStatusDraft
        || status == WBRKStatusFinal)
        return std::nullopt;
    return status;
}

namespace {

void applyValues(WBRKEvent *event, const QVariantMap &properties, const QDateTime &now)
{
    const auto text = [&properties](const QString &key) { return properties.value(key).toString(); };
    if (properties.contains(kWBRKSummaryProperty))
        event->setSummary(text(kWBRKSummaryProperty));
    if (properties.contains(kWBRKLocationProperty))
        event->setLocation(text(kWBRKLocationProperty));
    if (properties.contains(kWBRKURLProperty))
        event->setUrl(text(kWBRKURLProperty));
    const auto dateOf = [&](const QString &key) {
        const QDateTime date = properties.value(key).toDateTime();
        return date.isValid() ? date : now;
    };
    // A date read from the line already shows its wall clock, to the minute,
    // in the default zone: it is stored as it is instead of having that wall
    // clock found and placed in the zone again. The fallback moment is put
    // to the minute of its wall clock as any date given to an event.
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const auto isWallClockOfDefaultZone = [&zone](const QDateTime &date) {
        return date.timeSpec() == Qt::TimeZone && date.time().second() == 0 && date.time().msec() == 0
            && date.timeZone() == zone && WFKDateAdditions::gregorian().timeZone() == zone;
    };
    const QDateTime start = dateOf(kWBRKDTStartProperty), end = dateOf(kWBRKDTEndProperty);
    if (isWallClockOfDefaultZone(start))
        event->setDtstartInstant(start, QTimeZone(), false);
    else
        event->setDtstart(start, QTimeZone(), false);
    if (isWallClockOfDefaultZone(end))
        event->setDtendInstant(end, QTimeZone(), false);
    else
        event->setDtend(end, QTimeZone(), false);
    if (properties.contains(kWBRKStatusProperty))
        if (const auto status = statusForText(text(kWBRKStatusProperty)))
            event->setStatus(*status);
    // A type token stays as it is; a type's name gives its token, any other
    // text a custom type.
    if (properties.contains(kWBRKTypeProperty))
        event->setType(WABTaskCsvMapping::typeForText(text(kWBRKTypeProperty)));
    if (properties.contains(kWBRKNoteProperty))
        event->setNote(text(kWBRKNoteProperty));
}

} // namespace

void applyToEvent(WBRKEvent *event, const QVariantMap &properties, const QDateTime &now)
{
    // Each change would stamp the event on its own; the line's values are
    // one change, stamped once at the end the way a single change stamps it
    // (the stamp now, and an update to send unless the event is a received
    // invitation).
    const bool ownTransaction = event->beginTransaction();
    applyValues(event, properties, now);
    if (ownTransaction) {
        event->endTransaction();
        if (!event->isInvitation())
            event->setSendUpdate(true);
    }
}

} // namespace WABEventCsvMapping
