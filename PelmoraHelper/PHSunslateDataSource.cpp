#include "PHSunslateDataSource.h"

#include "PHSunslateEventModel.h"
#include "PHSunslateTaskModel.h"

#include "ABPersonWCKAdditions.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"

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
