#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// What the Sunslate's day list holds and how its rows behave, free of stores
// and widgets: the list shows the day's events, then the birthdays of
// contacts, then the tasks.
namespace PHSunslateDayList {

inline constexpr int completedStatus = 10031;
inline constexpr int cancelledStatus = 10033;
inline constexpr int noStatus = 10037;
inline constexpr int highestPriority = 5;
// The records one kind fetches at most (the first in the list's order).
inline constexpr int rowLimit = 20;
inline constexpr int eventRowHeight = 36;
inline constexpr int otherRowHeight = 25;

struct Record
{
    QString uniqueId;
    QString summary;
    QString subtitle; // an event's schedule
    QDateTime dtstart;
    QDateTime due;    // tasks
    QDateTime dtend;  // events
    int status = noStatus;
    int priority = 0;
    bool isRecurrence = false;      // a generated or detached occurrence
    bool hasRecurrenceRule = false; // a repeating source
    bool isReply = false;
    bool isInvitation = false;
    bool allDay = false; // an event whose dates are noon GMT of its first and last day
    QColor categoryColor;
};

// The day (or any period) shown, inclusive.
struct Period
{
    QDateTime left;
    QDateTime right;
};
Period dayPeriod(const QDate &day);

// Whether a task is fetched for the period: not completed or cancelled, not a
// repeating source or a reply, and starting or due within it; a task with
// neither date is fetched every day.
bool taskIsFetched(const Record &task, const Period &period);
// Whether an event overlaps the period (all-day ones by their days), not
// cancelled, not a repeating source or a reply.
bool eventIsFetched(const Record &event, const Period &period);

// The two fetches as predicate texts, for the debug log: the tasks' over
// the period's days in GMT, the events' over the period itself.
QString taskFetchPredicateText(const Period &period);
QString eventFetchPredicateText(const Period &period);

// Task order: priority descending, then due, then start ascending (records
// without the date after those with it); events by start.
bool taskLessThan(const Record &a, const Record &b);
bool eventLessThan(const Record &a, const Record &b);

// The user's filter of listed tasks.
struct TaskFilter
{
    bool highPriorityOnly = false;
    bool showCancelled = false;
    bool showCompleted = false;

    bool accepts(const Record &task) const;
    // The same as a predicate text ("" when nothing is filtered).
    QString predicateText() const;
};

// Fetches, sorts and cuts: the records of the period in their order, the first
// rowLimit kept.
QList<Record> fetchTasks(const QList<Record> &all, const Period &period, const TaskFilter &filter);
QList<Record> fetchEvents(const QList<Record> &all, const Period &period);

// A contact born on birthday has a birthday row on day (month and day alike;
// 29 February only on 29 February).
bool isBirthdayOn(const QDate &birthday, const QDate &day);
QString birthdayText(const QString &fullName);

enum class RowKind { Event, Birthday, Task };

struct Row
{
    RowKind kind = RowKind::Event;
    int index = 0; // into the events, birthdays or tasks
    int height = otherRowHeight;
    QString text;
    QString subtitle;
    bool lined = false;     // struck through
    bool checkable = false; // the check box takes clicks
    bool checked = false;
    int priority = 0;
    QColor categoryColor;   // invalid: grey
};

// The rows of the list: events, birthdays, tasks.
QList<Row> rows(const QList<Record> &events, const QStringList &birthdayNames, const QList<Record> &tasks);

// Ticking or unticking a task's box: ticked completes it, unticked leaves
// it with no status (whatever it had before it was ticked).
int statusAfterToggle(bool ticked);

} // namespace PHSunslateDayList
