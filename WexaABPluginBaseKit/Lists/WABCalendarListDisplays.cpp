#include "WABListDisplay.h"

#include "WABColumnIdentifiers.h"

#include "WBRKEvent.h"
#include "WBRKTodo.h"
#include "WCLKCardRules.h"
#include "WCLKDrawingStyle.h"
#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKRelativeDateFormatter.h"

namespace {

constexpr int kCompleted = 10031;
constexpr int kCancelled = 10033;

int statusOf(const WBRKCalendarElement *record)
{
    return record->status().toInt();
}

// The flag of an occurrence, a detached occurrence or a recurring source.
QString recurrenceImage(const WBRKCalendarElement *record)
{
    if (record->isRecurrence())
        return record->isIcsDetached() ? QStringLiteral("recurDetachedFlag") : QStringLiteral("recurrenceFlag");
    return record->hasRecurrenceRule() ? QStringLiteral("recurrenceSource") : QString();
}

QString relativeDate(const QDateTime &date, const QDateTime &now, bool longStyle = false)
{
    if (!date.isValid())
        return {};
    const WFKRelativeDateFormatter *formatter = longStyle
        ? WFKRelativeDateFormatter::noTimeAndRelativeLongDateFormatter()
        : WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter();
    return formatter->stringFromDate(date, now);
}

} // namespace

WABListCellLook dateCellLook(const QDateTime &date, int columnWidth, const QDateTime &now, bool withTime)
{
    WABListCellLook look;
    if (!date.isValid())
        return look;
    if (columnWidth < 105) {
        look.mainTitle = relativeDate(date, now);
        return look;
    }
    look.mainTitle = relativeDate(date, now, columnWidth >= 170);
    if (withTime)
        look.secondPart = WCLKDrawingStyle::shortTimeText(date.toTimeZone(WFKCalendar::defaultTimeZone()).time());
    return look;
}

// --- tasks -------------------------------------------------------------------

WABListCellLook WABTaskListDisplay::cellLook(const WBRKCalendarElement *record, const QString &column, int,
                                             const QDateTime &now, const WABListDisplaySettings &settings) const
{
    WABListCellLook look;
    const auto *task = static_cast<const WBRKTodo *>(record);
    if (!task)
        return look;
    const int status = statusOf(task);
    const bool closed = status == kCompleted || status == kCancelled;
    if (column == TASK_TITLE) {
        look.lined = (status == kCompleted && settings.strikeCompletedTasks)
            || (status == kCancelled && settings.strikeCancelledTasks);
        look.showActionCell = task->isRecurrence();
    } else if (column == TASK_WARNING) {
        const QDateTime reference = settings.warnFromStartDate ? task->dtstart() : task->due();
        if (reference.isValid() && !closed && reference <= WFKDateAdditions::gmtDateFromDate(now))
            look.imageName = QStringLiteral("Alert.tiff");
    } else if (column == TASK_REMINDER) {
        if (!task->alarms().isEmpty())
            look.imageName = closed ? QStringLiteral("alarmOffImage") : QStringLiteral("alarmImage");
    } else if (column == TASK_HASNOTE) {
        if (task->hasNote())
            look.imageName = QStringLiteral("hasNoteImage");
    } else if (column == TASK_COMPLETEDDATE) {
        look.mainTitle = relativeDate(task->completedDay(), now);
    } else if (column == TASK_DUEDATE) {
        look.mainTitle = relativeDate(task->dueDay(), now);
    } else if (column == TASK_STARTDATE) {
        look.mainTitle = relativeDate(task->startDay(), now);
    } else if (column == TASK_RECURRENCE) {
        look.imageName = recurrenceImage(task);
    }
    return look;
}

QStringList WABTaskListDisplay::columnsAfterReset(const QStringList &columns)
{
    static const QSet<QString> dropped{TASK_PEOPLE, TASK_STARTDATE, TASK_BEFOREDUE, TASK_LOCATION,
                                       TASK_HASNOTE, TASK_ATTACH,    TASK_LABEL,     TASK_URL};
    QStringList kept;
    for (const QString &column : columns)
        if (!dropped.contains(column))
            kept << column;
    return kept;
}

QSet<QString> WABTaskListDisplay::editableColumns() const
{
    return { TASK_PRIORITY, TASK_STATUS };
}

QSet<QString> WABTaskListDisplay::unhideableColumns() const
{
    return { TASK_TITLE, TASK_STATUS, TASK_WARNING, TASK_DUEDATE };
}

QSet<QString> WABTaskListDisplay::nonTypeSelectColumns() const
{
    return { TASK_STATUS, TASK_REMINDER, TASK_RECURRENCE, TASK_ATTACH, TASK_HASNOTE,
             TASK_PEOPLE, TASK_WARNING, TASK_TYPEIMAGE, TASK_BEFOREDUE, TASK_DURATION,
             TASK_STARTDATE, TASK_DUEDATE, TASK_COMPLETEDDATE, TASK_PRIORITY, TASK_LABEL };
}

QString WABTaskListDisplay::invitationMessageKey() const
{
    return QStringLiteral("You were invited to this todo");
}

QString WABTaskListDisplay::invitationInformativeKey() const
{
    return QStringLiteral("Only the organizer person can modify this task.");
}

QString WABTaskListDisplay::stringsTable() const
{
    return QStringLiteral("TasksStrings");
}

// --- events ------------------------------------------------------------------

QDateTime WABEventListDisplay::shownDate(const WBRKEvent *event, bool start)
{
    const QDateTime stored = start ? event->dtstart() : event->dtend();
    // The time the event's own clock shows, as the details pane shows it:
    // each bound in its own zone; a floating time or an all-day date at its
    // stored GMT reading, which is the same on every clock.
    const WCLKCardRules::EventDisplayZones zones
        = WCLKCardRules::eventDisplayZones(event->isFloating(), event->dtstartTimezone(), event->dtendTimezone());
    const QTimeZone zone = event->allDay() ? WFKDateAdditions::utc() : start ? zones.start : zones.end;
    return WFKDateAdditions::localDateFromDateInZone(stored, zone);
}

namespace {

WABListCellLook eventDateLook(const WBRKEvent *event, bool start, int columnWidth, const QDateTime &now)
{
    return dateCellLook(WABEventListDisplay::shownDate(event, start), columnWidth, now, !event->allDay());
}

} // namespace

QString WABEventListDisplay::dateText(const WBRKEvent *event, bool start, int columnWidth, const QDateTime &now)
{
    const WABListCellLook look = eventDateLook(event, start, columnWidth, now);
    return look.secondPart.isEmpty() ? look.mainTitle : look.mainTitle + QLatin1Char(' ') + look.secondPart;
}

WABListCellLook WABEventListDisplay::cellLook(const WBRKCalendarElement *record, const QString &column,
                                              int columnWidth, const QDateTime &now,
                                              const WABListDisplaySettings &settings) const
{
    WABListCellLook look;
    const auto *event = static_cast<const WBRKEvent *>(record);
    if (!event)
        return look;
    if (column == QLatin1String("summary")) {
        if (settings.strikePastEvents)
            look.lined = event->dtend().isValid() && event->dtend() < now;
        else if (settings.strikeCancelledEvents)
            look.lined = statusOf(event) == kCancelled;
        look.showActionCell = event->isRecurrence();
    } else if (column == QLatin1String("alarms")) {
        if (!event->alarms().isEmpty())
            look.imageName = event->dtend() >= now ? QStringLiteral("alarmImage") : QStringLiteral("alarmOffImage");
    } else if (column == QLatin1String("dtstart") || column == QLatin1String("dtend")) {
        look = eventDateLook(event, column == QLatin1String("dtstart"), columnWidth, now);
    } else if (column == QLatin1String("recurrence")) {
        look.imageName = recurrenceImage(event);
    } else if (column == QLatin1String("hasNote")) {
        if (event->hasNote())
            look.imageName = QStringLiteral("HasNote.tiff");
    }
    return look;
}

QSet<QString> WABEventListDisplay::editableColumns() const
{
    return { QStringLiteral("type") };
}

QSet<QString> WABEventListDisplay::unhideableColumns() const
{
    return { QStringLiteral("summary"), QStringLiteral("dtstart"), QStringLiteral("dtend") };
}

QSet<QString> WABEventListDisplay::nonTypeSelectColumns() const
{
    return { QStringLiteral("allDay"),   QStringLiteral("type_header"), QStringLiteral("hasNote"),
             QStringLiteral("alarms"),   QStringLiteral("recurrence"),  QStringLiteral("attachments"),
             QStringLiteral("attendees"), QStringLiteral("dtstart"),    QStringLiteral("dtend"),
             QStringLiteral("duration"), QStringLiteral("categories"),  QStringLiteral("type") };
}

QString WABEventListDisplay::invitationMessageKey() const
{
    return QStringLiteral("You were invited to this event");
}

QString WABEventListDisplay::invitationInformativeKey() const
{
    return QStringLiteral("Only the organizer can modify this event.");
}

QString WABEventListDisplay::stringsTable() const
{
    return QStringLiteral("EventsStrings");
}
