// The texts lists, cards, pasteboards and reminders show for an event, the
// family's update and invitation flags, the event's alarms and its scratch
// folder.

#include "WBRKEvent.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKStrings.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/foundation/Paths.h"

#include <QDir>

QString WBRKEvent::fileCacheFolder()
{
    const QString base = platform::paths::privateTemporaryFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/WBRKEvent");
}

void WBRKEvent::createFileCache()
{
    // Inside the private folder (mode 0700, owner checked), so no other user
    // can plant or read files there.
    if (const QString folder = fileCacheFolder(); !folder.isEmpty())
        QDir().mkpath(folder);
}

void WBRKEvent::cleanFileCache()
{
    if (const QString folder = fileCacheFolder(); !folder.isEmpty())
        QDir(folder).removeRecursively();
}

QString WBRKEvent::pasteboardRepresentation() const
{
    const WFKDateFormatter *formatter = WFKDateFormatter::shortTimeAndShortDateFormatter();
    const QString title = summary().isEmpty() ? QStringLiteral("No Summary") : summary();
    return WBRKFormat(WBRKLocalizedString(QStringLiteral("%@ scheduled for %@ to %@\n")),
        { title, formatter->stringFromDate(dtstart()), formatter->stringFromDate(dtend()) });
}

QString WBRKEvent::prettyPrintSchedule() const
{
    const QDateTime start = dtstart();
    const QDateTime end = dtend();
    const QString toFormat = WBRKLocalizedString(QStringLiteral("%@ to %@"));
    if (allDay()) {
        // All-day dates stand for GMT calendar days.
        if (start.toUTC().date() == end.toUTC().date())
            return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(start);
        const WFKDateFormatter *days = WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter();
        return WBRKFormat(toFormat, { days->stringFromDate(start), days->stringFromDate(end) });
    }
    const QDateTime from = localDtstart();
    const QDateTime to = localDtend();
    const WFKCalendar calendar;
    const auto fromDay = calendar.components(from);
    const auto toDay = calendar.components(to);
    const WFKDateFormatter *relative = WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter();
    if (fromDay.year == toDay.year && fromDay.month == toDay.month && fromDay.day == toDay.day)
        return WBRKFormat(toFormat,
            { relative->stringFromDate(from),
                WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(to) });
    return WBRKFormat(toFormat, { relative->stringFromDate(from), relative->stringFromDate(to) });
}

QList<WBRKEvent *> WBRKEvent::family()
{
    WBRKEvent *source = isRecurrence() ? event() : this;
    if (!source)
        return { this };
    QList<WBRKEvent *> members { source };
    for (WBRKEvent *member : source->occurences() + source->recurevents()) {
        if (!members.contains(member))
            members.append(member);
    }
    return members;
}

void WBRKEvent::setFamilyFlag(const QString &key, bool value)
{
    for (WBRKEvent *member : family())
        member->setValueForKey(value, key);
}

void WBRKEvent::disableUpdate()
{
    setFamilyFlag(QStringLiteral("sendUpdate"), false);
}

void WBRKEvent::enableUpdate()
{
    const WBRKEvent *source = isRecurrence() && event() ? event() : this;
    setFamilyFlag(QStringLiteral("sendUpdate"), source->checkSendUpdate());
}

void WBRKEvent::disableInvitation()
{
    setFamilyFlag(QStringLiteral("sendInvitation"), false);
}

void WBRKEvent::enableInvitation()
{
    const WBRKEvent *source = isRecurrence() && event() ? event() : this;
    setFamilyFlag(QStringLiteral("sendInvitation"), source->checkSendInvitation());
}

void WBRKEvent::startAlarms()
{
    for (WBRKAlarm *alarm : alarms()) {
        if (alarm->isDeleted())
            continue;
        alarm->rebuildFireDateTime();
        WBRKAlarmScheduling::addAlarm(alarm);
    }
}

void WBRKEvent::stopAlarms()
{
    WBRKAlarmScheduling::removeAlarms(alarmsWithUnsavedDeletions());
}
