#include "PHSunslateDayList.h"

#include "PHStrings.h"

#include "WBRKEventDays.h"
#include "WFKDateAdditions.h"

#include <QTimeZone>

#include <algorithm>

namespace PHSunslateDayList {

Period dayPeriod(const QDate &day)
{
    return {QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59))};
}

// A task's dates are days, kept as noon GMT: judged by their day, as east
// of +12 that instant already lies in the next local day.
static bool onDaysOf(const QDateTime &day, const Period &period)
{
    if (!day.isValid())
        return false;
    const QDate date = WFKDateAdditions::dayOfGmtNoonDate(day);
    return date >= period.left.date() && date <= period.right.date();
}

bool taskIsFetched(const Record &task, const Period &period)
{
    if (task.status == completedStatus || task.status == cancelledStatus)
        return false;
    if (!task.due.isValid() && !task.dtstart.isValid())
        return true;
    if (!(task.isRecurrence || !task.hasRecurrenceRule) || task.isReply)
        return false;
    return onDaysOf(task.dtstart, period) || onDaysOf(task.due, period);
}

bool eventIsFetched(const Record &event, const Period &period)
{
    if (event.status == cancelledStatus || !(event.isRecurrence || !event.hasRecurrenceRule) || event.isReply)
        return false;
    // All-day dates are noon GMT of their days: they are judged by the same
    // days in GMT, whatever the local offset.
    if (event.allDay)
        return WBRKEventDays::overlapsDays(event.dtstart, event.dtend, period.left.date(), period.right.date(),
                                           QTimeZone::utc());
    return WBRKEventDays::overlaps(event.dtstart, event.dtend, period.left, period.right);
}

QString taskFetchPredicateText(const Period &period)
{
    const QString left = QDateTime(period.left.date(), QTime(0, 0), QTimeZone::utc()).toString(Qt::ISODate);
    const QString right = QDateTime(period.right.date(), QTime(23, 59, 59), QTimeZone::utc()).toString(Qt::ISODate);
    return QStringLiteral("status != %1 AND status != %2 AND (((isRecurrence == 1 OR hasRecurrenceRule == 0) AND isReply==0 "
                          "AND ((dtstart >= %3 AND dtstart <= %4) OR (due >= %3 AND due <= %4))) OR (due == nil AND dtstart == nil))")
        .arg(completedStatus)
        .arg(cancelledStatus)
        .arg(left, right);
}

QString eventFetchPredicateText(const Period &period)
{
    const QString left = period.left.toString(Qt::ISODateWithMs);
    const QString right = period.right.toString(Qt::ISODateWithMs);
    return QStringLiteral("status != %1 AND ((isRecurrence == 1 OR hasRecurrenceRule == 0) AND isReply==0 AND ((dtstart >= %2 "
                          "AND dtstart <= %3) OR (dtend >= %2 AND dtend <= %3) OR (dtstart <= %2 AND dtend => %3)))")
        .arg(cancelledStatus)
        .arg(left, right);
}

// Ascending with the dates that are missing last; 0 when equal.
static int compareDates(const QDateTime &a, const QDateTime &b)
{
    if (a.isValid() != b.isValid())
        return a.isValid() ? -1 : 1;
    if (!a.isValid() || a == b)
        return 0;
    return a < b ? -1 : 1;
}

bool taskLessThan(const Record &a, const Record &b)
{
    if (a.priority != b.priority)
        return a.priority > b.priority;
    if (const int due = compareDates(a.due, b.due))
        return due < 0;
    return compareDates(a.dtstart, b.dtstart) < 0;
}

bool eventLessThan(const Record &a, const Record &b)
{
    return compareDates(a.dtstart, b.dtstart) < 0;
}

bool TaskFilter::accepts(const Record &task) const
{
    if (highPriorityOnly && task.priority != highestPriority)
        return false;
    if (!showCompleted && task.status == completedStatus)
        return false;
    if (!showCancelled && task.status == cancelledStatus)
        return false;
    return true;
}

QString TaskFilter::predicateText() const
{
    QStringList clauses;
    if (highPriorityOnly)
        clauses << QStringLiteral("priority = %1").arg(highestPriority);
    if (!(showCancelled && showCompleted)) {
        if (showCancelled)
            clauses << QStringLiteral("status != %1").arg(completedStatus);
        else if (showCompleted)
            clauses << QStringLiteral("status != %1").arg(cancelledStatus);
        else if (clauses.isEmpty())
            clauses << QStringLiteral("status != %1 AND status != %2").arg(completedStatus).arg(cancelledStatus);
        else
            clauses << QStringLiteral("(status != %1 AND status != %2)").arg(completedStatus).arg(cancelledStatus);
    }
    return clauses.join(QStringLiteral(" AND "));
}

template<typename Accept, typename Less>
static QList<Record> fetch(const QList<Record> &all, Accept accept, Less less)
{
    QList<Record> found;
    for (const Record &record : all) {
        if (accept(record))
            found.append(record);
    }
    // Sorted before the cut, so the first rows are the ones that matter most.
    std::stable_sort(found.begin(), found.end(), less);
    found.resize(std::min<qsizetype>(found.size(), rowLimit));
    return found;
}

QList<Record> fetchTasks(const QList<Record> &all, const Period &period, const TaskFilter &filter)
{
    return fetch(
        all, [&](const Record &task) { return taskIsFetched(task, period) && filter.accepts(task); }, taskLessThan);
}

QList<Record> fetchEvents(const QList<Record> &all, const Period &period)
{
    return fetch(all, [&](const Record &event) { return eventIsFetched(event, period); }, eventLessThan);
}

bool isBirthdayOn(const QDate &birthday, const QDate &day)
{
    return birthday.isValid() && day.isValid() && birthday.month() == day.month() && birthday.day() == day.day();
}

QString birthdayText(const QString &fullName)
{
    QString text = PHLocalized("%@'s Birthday");
    return text.replace(QStringLiteral("%@"), fullName);
}

QList<Row> rows(const QList<Record> &events, const QStringList &birthdayNames, const QList<Record> &tasks)
{
    QList<Row> list;
    for (int i = 0; i < events.size(); ++i) {
        Row row;
        row.kind = RowKind::Event;
        row.index = i;
        row.height = eventRowHeight;
        row.text = events[i].summary;
        row.subtitle = events[i].subtitle;
        row.categoryColor = events[i].categoryColor;
        list.append(row);
    }
    for (int i = 0; i < birthdayNames.size(); ++i) {
        Row row;
        row.kind = RowKind::Birthday;
        row.index = i;
        row.text = birthdayText(birthdayNames[i]);
        list.append(row);
    }
    for (int i = 0; i < tasks.size(); ++i) {
        const Record &task = tasks[i];
        Row row;
        row.kind = RowKind::Task;
        row.index = i;
        row.text = task.summary;
        row.lined = task.status == completedStatus || task.status == cancelledStatus;
        row.checkable = !task.isInvitation && !task.isRecurrence;
        row.checked = task.status == completedStatus;
        row.priority = task.priority;
        row.categoryColor = task.categoryColor;
        list.append(row);
    }
    return list;
}

int statusAfterToggle(bool ticked)
{
    return ticked ? completedStatus : noStatus;
}

} // namespace PHSunslateDayList
