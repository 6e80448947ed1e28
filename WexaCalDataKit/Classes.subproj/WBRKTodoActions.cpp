// What the user's commands do to a task, its short texts and its CSV export.

#include "WBRKTodo.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKElementCsv.h"
#include "WBRKStrings.h"

#include "WFKDateFormatter.h"

#include "platform/foundation/Paths.h"

#include <QDir>
#include <functional>

namespace {

// The task or, for an occurrence, its source, then every generated and
// detached occurrence of that head.
QList<WBRKTodo *> family(WBRKTodo *task, WBRKTodo **head)
{
    *head = task->isRecurrence() ? task->todo() : task;
    if (!*head)
        *head = task;
    QList<WBRKTodo *> members = (*head)->occurences();
    for (WBRKTodo *detached : (*head)->recurtodos()) {
        if (!members.contains(detached))
            members.append(detached);
    }
    if (task != *head && !members.contains(task))
        members.append(task);
    return members;
}

QString shortDate(const QDateTime &date)
{
    return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(date);
}

} // namespace

// --- Actions -------------------------------------------------------------------------------

void WBRKTodo::startAlarms()
{
    for (WBRKAlarm *alarm : alarms()) {
        if (alarm->isDeleted())
            continue;
        alarm->rebuildFireDateTime();
        WBRKAlarmScheduling::addAlarm(alarm);
    }
}

void WBRKTodo::stopAlarms()
{
    WBRKAlarmScheduling::removeAlarms(alarmsWithUnsavedDeletions());
}

void WBRKTodo::completeTodo()
{
    setPercentComplete(100);
    setCompletedDate(QDateTime::currentDateTimeUtc());
    stopAlarms();
}

void WBRKTodo::cancelTodo()
{
    setCompletedDate({});
    stopAlarms();
}

void WBRKTodo::uncompleteTodo()
{
    setCompletedDate({});
    setPercentComplete(0);
    startAlarms();
}

namespace {

// Sets a flag on the head of the family first, then on every member.
void setOnFamily(
    WBRKTodo *task, void (WBRKCalendarElement::*setter)(bool), const std::function<bool(WBRKTodo *)> &value)
{
    WBRKTodo *head = nullptr;
    const QList<WBRKTodo *> members = family(task, &head);
    const bool flag = value(head);
    (head->*setter)(flag);
    for (WBRKTodo *member : members)
        (member->*setter)(flag);
}

} // namespace

void WBRKTodo::disableUpdate()
{
    setOnFamily(this, &WBRKCalendarElement::setSendUpdate, [](WBRKTodo *) { return false; });
}

void WBRKTodo::enableUpdate()
{
    setOnFamily(
        this, &WBRKCalendarElement::setSendUpdate, [](WBRKTodo *head) { return head->checkSendUpdate(); });
}

void WBRKTodo::disableInvitation()
{
    setOnFamily(this, &WBRKCalendarElement::setSendInvitation, [](WBRKTodo *) { return false; });
}

void WBRKTodo::enableInvitation()
{
    setOnFamily(this, &WBRKCalendarElement::setSendInvitation, [](WBRKTodo *) { return true; });
}

// --- Short texts ------------------------------------------------------------------------------

QString WBRKTodo::prettyPrintSchedule() const
{
    const bool hasStart = dtstart().isValid();
    const bool hasDue = due().isValid();
    if (hasStart && hasDue)
        return WBRKFormat(WBRKLocalizedString(QStringLiteral("Start Date: %@\nDue Date:%@")),
            { shortDate(dtstart()), shortDate(due()) });
    if (hasStart)
        return WBRKFormat(WBRKLocalizedString(QStringLiteral("Start Date: %@")), { shortDate(dtstart()) });
    if (hasDue)
        return WBRKFormat(WBRKLocalizedString(QStringLiteral("Due Date: %@")), { shortDate(due()) });
    return {};
}

QString WBRKTodo::pasteboardRepresentation() const
{
    return WBRKFormat(
        WBRKLocalizedString(QStringLiteral("%@ scheduled for %@\n")), { summary(), shortDate(dtstart()) });
}

int WBRKTodo::ascendingSummaryOrder(const WBRKTodo *other) const
{
    const QString mine = summary();
    const QString theirs = other ? other->summary() : QString();
    if (!mine.isEmpty() && !theirs.isEmpty()) {
        if (const int order = mine.compare(theirs); order != 0)
            return order < 0 ? -1 : 1;
    } else if (!mine.isEmpty()) {
        return -1;
    } else if (!theirs.isEmpty()) {
        return 1;
    }
    const int order = uniqueId().compare(other ? other->uniqueId() : QString());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

QString WBRKTodo::fileCachePath()
{
    const QString folder = platform::paths::privateTemporaryFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/WBRKTodo");
}

bool WBRKTodo::createFileCache()
{
    const QString path = fileCachePath();
    return !path.isEmpty() && QDir().mkpath(path);
}

void WBRKTodo::cleanFileCache()
{
    if (const QString path = fileCachePath(); !path.isEmpty())
        QDir(path).removeRecursively();
}

// --- CSV export ---------------------------------------------------------------------------------

bool WBRKTodo::csvExportTasks(
    const QList<WBRKTodo *> &tasks, const QStringList &keys, const QString &separator, const QString &path)
{
    return !WBRKElementCsv::writeFile(tasks, keys, separator, path);
}
