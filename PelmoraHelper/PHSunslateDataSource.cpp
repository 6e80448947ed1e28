#include "PHSunslateDataSource.h"

#include "PHSunslateEventModel.h"
#include "PHSunslateTaskModel.h"

#include "ABPersonWCKAdditions.h"
#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"

#include <QTimeZone>

using PHSunslateDayList::Record;

void PHStoreDataSource::fillCommon(Record &record, const WBRKCalendarElement &element) const
{
    record.uniqueId = element.uniqueId();
    record.summary = element.summary();
    const QVariant status = element.status();
    record.status = status.isValid() ? status.toInt() : PHSunslateDayList::noStatus;
    record.priority = element.priority().toInt();
    record.isRecurrence = element.isRecurrence();
    record.hasRecurrenceRule = element.hasRecurrenceRule();
    record.isReply = element.isReply();
    record.isInvitation = element.isInvitation();
    record.categoryColor = m_categoryColors.value(element.primaryCategoryId());
}

QList<Record> PHStoreDataSource::events(const PHSunslateDayList::Period &period)
{
    QList<Record> records;
    if (!m_stores.eventManager)
        return records;
    // A floating event is kept by its wall-clock fields as GMT: the store is
    // asked a day wider on each side, and the list places each event by its
    // local times.
    for (WBRKEvent *event : m_stores.eventManager->eventsBetween(period.left.addDays(-1), period.right.addDays(1))) {
        if (!event)
            continue;
        Record record;
        fillCommon(record, *event);
        record.dtstart = event->localDtstart();
        record.dtend = event->localDtend();
        record.allDay = event->allDay();
        record.subtitle = event->prettyPrintSchedule();
        records.append(record);
    }
    return records;
}

QList<Record> PHStoreDataSource::tasks()
{
    QList<Record> records;
    if (!m_stores.todoManager)
        return records;
    for (WBRKTodo *task : m_stores.todoManager->findAllTasks()) {
        if (!task)
            continue;
        Record record;
        fillCommon(record, *task);
        record.dtstart = task->dtstart();
        record.due = task->due();
        records.append(record);
    }
    return records;
}

QStringList PHStoreDataSource::birthdays(const QDate &day)
{
    QStringList names;
    platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook();
    if (!book)
        return names;
    for (const platform::ABPersonPtr &person : book->people()) {
        const QVariant birthday = person->valueForProperty(platform::kABBirthdayProperty);
        const QDate date = birthday.toDate().isValid() ? birthday.toDate() : birthday.toDateTime().date();
        if (PHSunslateDayList::isBirthdayOn(date, day))
            names.append(ABPersonWCKAdditions::displayFullName(*person));
    }
    return names;
}

bool PHStoreDataSource::setTaskStatus(const QString &uniqueId, int status)
{
    if (!m_stores.todoManager)
        return false;
    WBRKTodo *task = m_stores.todoManager->findSourceTaskWithUniqueId(uniqueId);
    if (!task)
        return false;
    task->setStatus(status);
    return m_stores.taskModel ? m_stores.taskModel->saveDataSource() : m_stores.todoManager->saveToArchive();
}

void PHStoreDataSource::dayShown(const QDate &day)
{
    const QDateTime shown = day.startOfDay();
    for (PHSunslateCalendarElementModel *model : {static_cast<PHSunslateCalendarElementModel *>(m_stores.taskModel),
                                                  static_cast<PHSunslateCalendarElementModel *>(m_stores.eventModel)}) {
        if (!model)
            continue;
        model->setLastMonthCalendarDate(shown);
        model->setLastWeekCalendarDate(shown);
        model->setLastCalendarDate(shown);
    }
}

void PHStoreDataSource::prepareFetch(const PHSunslateDayList::Period &period)
{
    if (WBRKTodoManager *tasks = m_stores.todoManager) {
        // A task's dates are days: the windows are whole days in GMT.
        const QDateTime left(period.left.date(), QTime(0, 0), QTimeZone::utc());
        const QDateTime right(period.right.date(), QTime(23, 59, 59), QTimeZone::utc());
        const QDate today = QDate::currentDate();
        const QList<std::pair<QDateTime, QDateTime>> windows{
            {left, right},
            {QDateTime(today, QTime(0, 0), QTimeZone::utc()), QDateTime(today.addDays(7), QTime(23, 59, 59), QTimeZone::utc())}};
        QList<WBRKTodo *> sources = tasks->findInfiniteTasksFromDate(right);
        sources << tasks->findDeterminatedRecurTasks();
        for (WBRKTodo *source : std::as_const(sources)) {
            source->setRecurrenceRefDate(right);
            tasks->resetRecurrenceForTask(source, {.type = source->isInvitation() ? 3 : 1,
                                                   .updateNotNewOccurences = false,
                                                   .windows = WBRKDayWindows::between(windows)});
        }
    }
    if (WBRKEventManager *events = m_stores.eventManager) {
        const QDateTime now = QDateTime::currentDateTime();
        const QList<std::pair<QDateTime, QDateTime>> windows{{period.left, period.right}, {now, now.addDays(7)}};
        QList<WBRKEvent *> sources = events->findInfiniteEventsFromDate(period.right);
        sources << events->findDeterminatedRecurEvents();
        for (WBRKEvent *source : std::as_const(sources)) {
            source->setRecurrenceRefDate(period.right);
            events->resetRecurrenceForEvent(source, {.type = source->isInvitation() ? 3 : 1,
                                                     .updateNotNewOccurences = false,
                                                     .windows = WBRKDayWindows::between(windows)});
        }
    }
}
