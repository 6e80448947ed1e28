#pragma once

// The local task list over a store of its own, with scripted answers to its
// questions, a task trash and an invitation sender standing in for the
// components outside the module, and helpers for repeating tasks and
// invitations.

#include "TasksModuleListFixture.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WABInvitationSending.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskTrash.h"

#include "WBRKAttendee.h"
#include "WBRKDate.h"
#include "WBRKOrganizer.h"
#include "WCLKTaskKeyNoteController.h"

#include "platform/foundation/ClassRegistry.h"

#include "TasksModule2Outside.h"

#include <QQueue>
#include <QTimeZone>

class TasksModule2 : public TasksModuleList
{
protected:
    void SetUp() override
    {
        TasksModuleList::SetUp();
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request;
            if (answers.isEmpty())
                return platform::AlertAnswer{0, false};
            return answers.dequeue();
        });
        platform::ClassRegistry::registerClass(WABTaskTrash::className, [this] { return &outside; });
        platform::ClassRegistry::registerClass(WABInvitationSending::className, [this] { return &outside; });
    }

    void TearDown() override
    {
        WABTaskLocalWindowController::sharedInstance()->forceClosingAllWindows();
        WABTaskLocalWindowController::sharedInstance()->setLocalList(nullptr);
        platform::ClassRegistry::unregisterClass(WABTaskTrash::className);
        platform::ClassRegistry::unregisterClass(WABInvitationSending::className);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.2_TaskStatusMode"));
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("3.1_NotAskBeforeDeleteTaskSource"));
        TasksModuleList::TearDown();
    }

    // The task windows open on new tasks, not saved yet, in their order.
    static QList<WCLKTaskKeyNoteController *> newTaskWindows()
    {
        QList<WCLKTaskKeyNoteController *> cards;
        for (WCLKTaskKeyNoteController *card : WABTaskLocalWindowController::sharedInstance()->controllers())
            if (card->isNewTask() && !cards.contains(card))
                cards << card;
        return cards;
    }

    WABTaskLocalController &startList()
    {
        WABTaskLocalController &started = start();
        started.setUserIdentityProvider([this] { return user; });
        WABTaskLocalWindowController::sharedInstance()->setLocalList(&started);
        return started;
    }

    void answer(int button, bool suppressed = false) { answers.enqueue(platform::AlertAnswer{button, suppressed}); }
    // Forgets the alerts shown so far and queues the answers to the next ones.
    void answerNext(const QList<int> &buttons)
    {
        alerts.clear();
        for (int button : buttons)
            answer(button);
    }

    QStringList alertTitles() const
    {
        QStringList titles;
        for (const platform::AlertRequest &request : alerts)
            titles << request.messageText;
        return titles;
    }

    static QDateTime day(int month, int dayOfMonth)
    {
        return QDateTime(QDate(2030, month, dayOfMonth), QTime(12, 0), QTimeZone::utc());
    }

    // A daily source of `count` days from 1 March 2030, expanded.
    WBRKTodo *addSource(const QString &summary, int count = 3)
    {
        WBRKTodo *source = addTask(summary);
        source->setUniqueId(summary);
        source->setDtstart(day(3, 1));
        const QString rule = QStringLiteral("FREQ=DAILY;COUNT=%1").arg(count);
        source->setRecurrence(rule);
        source->setHasRecurrenceRule(true);
        store()->resetRecurrenceForTask(source, { .isaNewSource = true });
        return source;
    }

    static WBRKTodo *occurrenceOn(WBRKTodo *source, int dayOfMonth)
    {
        for (WBRKTodo *occurrence : source->occurences())
            if (occurrence->dtstart().date().day() == dayOfMonth)
                return occurrence;
        return nullptr;
    }

    WBRKAttendee *addAttendee(WBRKTodo *task, const QString &uniqueId, const QString &email)
    {
        auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
        if (!uniqueId.isEmpty())
            attendee->setUniqueId(uniqueId);
        if (!email.isEmpty())
            attendee->setEmail(email);
        attendee->setRole(20041);
        task->addAttendeesObject(attendee);
        return attendee;
    }

    // A task filed under a new task category of that name and colour.
    WBRKTodo *addTaskInCategory(const QString &summary, const QString &category, const QColor &color)
    {
        WABCategoryController *categories = WABCategoryController::sharedInstance();
        WABCategory *made = categories->createCategoryWithName(category, color, WABCategory::taskCategoryType);
        categories->save();
        WBRKTodo *task = addTask(summary);
        task->setCategoryIds({made->uniqueId()});
        task->setPrimaryCategoryId(made->uniqueId());
        return task;
    }

    // A task the user was invited to by "boss@example.org".
    WBRKTodo *addInvitation(const QString &summary)
    {
        WBRKTodo *task = addTask(summary);
        task->setUniqueId(summary);
        task->setIsInvitation(true);
        auto *organizer = store()->managedObjectContext()->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
        store()->managedObjectContext()->assignObjectToPersistentStore(organizer, store()->primaryStore());
        organizer->setEmail(QStringLiteral("boss@example.org"));
        task->setOrganizer(organizer);
        return task;
    }

    // The stored tasks that are not occurrences.
    QStringList storedSummaries() const
    {
        QStringList summaries;
        for (WBRKTodo *task : store()->findAllTasks())
            if (!task->isDeleted() && !task->isRecurrence())
                summaries << task->summary();
        summaries.sort();
        return summaries;
    }

    QQueue<platform::AlertAnswer> answers;
    TasksModule2Outside outside;
    WABUserIdentity user{QStringLiteral("me-uid"), {QStringLiteral("Me@Example.org")}};
};
