// The local list's commands: completion and status changes, repeating-task
// questions, deletion of every kind of task, menus and new-task presets.

#include "TasksModule2Fixture.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskForContactColumns.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskMenuValidation.h"
#include "WABTaskStatusRules.h"

#include "WBRKSubscribeInfo.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKFilterSegmentedControl.h"

#include <libical/ical.h>

#include <QPointer>
#include <QTableView>
#include <QTest>

using WABTaskStatusRules::CellState;
using WABTaskStatusRules::Change;
namespace S = WABTaskStatusRules;

TEST(TasksModule2StatusRules, CompletionToggleAndCheckBoxTables)
{
    const struct
    {
        int mode, status;
        Change change;
    } toggles[] = {
        {0, S::inProcess, {S::inProcess, S::completed}},
        {0, S::needsAction, {S::needsAction, S::completed}},
        {0, S::completed, {S::completed, S::none}}, // none, not needs action
        {1, S::none, {S::none, S::inProcess}},
        {1, S::needsAction, {S::needsAction, S::inProcess}},
        {1, S::cancelled, {S::cancelled, S::inProcess}},
        {1, S::inProcess, {S::inProcess, S::completed}},
        {1, S::completed, {S::completed, S::none}},
        {7, S::inProcess, {S::inProcess, S::completed}},
    };
    for (const auto &row : toggles)
        EXPECT_EQ(S::completionToggle(row.mode, row.status), row.change) << row.mode << " " << row.status;

    const struct
    {
        int mode;
        CellState state;
        Change change;
    } boxes[] = {
        {0, CellState::Off, {S::completed, S::none}},  {0, CellState::On, {S::none, S::completed}},
        {0, CellState::Mixed, {S::none, S::completed}}, {1, CellState::Off, {S::completed, S::none}},
        {1, CellState::Mixed, {S::none, S::inProcess}}, {1, CellState::On, {S::inProcess, S::completed}},
    };
    for (const auto &row : boxes)
        EXPECT_EQ(S::checkBoxChange(row.mode, row.state), row.change) << row.mode << " " << int(row.state);
}

TEST_F(TasksModule2, CompletionFromCommandSpaceAndCheckBoxInBothModes)
{
    // The keys and the box reach the list through its table, as a person's
    // keys and clicks do.
    enum class Path { Command, Space, Return, Box };
    const struct
    {
        int mode;
        Path path;
        int before;
        int after;
    } rows[] = {
        {0, Path::Command, S::inProcess, S::completed},
        {0, Path::Space, S::completed, S::none},
        {0, Path::Return, S::none, S::completed},
        {0, Path::Box, S::completed, S::none},
        {0, Path::Box, S::none, S::completed},
        {1, Path::Command, S::needsAction, S::inProcess},
        {1, Path::Space, S::inProcess, S::completed},
        {1, Path::Return, S::needsAction, S::inProcess},
        {1, Path::Command, S::completed, S::none},
        {1, Path::Box, S::none, S::inProcess},
        {1, Path::Box, S::inProcess, S::completed},
        {1, Path::Box, S::completed, S::none},
    };
    startList();
    QTableView *table = list->tableView();
    list->mainView()->resize(900, 500);
    list->mainView()->show();
    const int statusColumn = int(WABTaskForContactColumns::identifiers().indexOf(QStringLiteral("TASK_STATUS")));
    ASSERT_GE(statusColumn, 0);
    QList<WBRKTodo *> followedUp;
    list->setCompletionFollowUp([&followedUp](WBRKTodo *task) { followedUp << task; });
    int index = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(index);
        platform::UserDefaults::standardUserDefaults().setInteger(row.mode, QStringLiteral("3.2_TaskStatusMode"));
        WBRKTodo *task = addTask(QStringLiteral("task %1").arg(index++));
        task->setStatus(row.before);
        model->saveDataSource();
        list->fullReload();
        settle();
        followedUp.clear();
        switch (row.path) {
        case Path::Command:
            list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
            list->completeTask(nullptr);
            break;
        case Path::Space:
        case Path::Return:
            list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
            settle();
            table->setFocus();
            QTest::keyClick(table, row.path == Path::Space ? Qt::Key_Space : Qt::Key_Return);
            break;
        case Path::Box: {
            const QModelIndex box = table->model()->index(int(list->arrangedTasks().indexOf(task)), statusColumn);
            ASSERT_FALSE(table->isColumnHidden(statusColumn));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(box).center());
            break;
        }
        }
        EXPECT_EQ(task->status().toInt(), row.after);
        EXPECT_EQ(task->completedDate().isValid(), row.after == S::completed);
        EXPECT_EQ(followedUp, row.after == S::completed ? QList<WBRKTodo *>{task} : QList<WBRKTodo *>{});
        EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved";
    }
    EXPECT_TRUE(alerts.isEmpty());

    // A double click on a box is two clicks on it: the row's double-click
    // action (here: open the task's window) follows one on its title only.
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("3.2_TaskStatusMode"));
    platform::UserDefaults::standardUserDefaults().setInteger(1, WABTaskLocalController::doubleActionKey);
    WBRKTodo *task = addTask(QStringLiteral("twice"));
    model->saveDataSource();
    list->fullReload();
    settle();
    const QModelIndex box = table->model()->index(int(list->arrangedTasks().indexOf(task)), statusColumn);
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    // As a window system delivers it: a click, then the second press as a
    // double click.
    const auto doubleClick = [table](const QModelIndex &cell) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        settle();
    };
    doubleClick(box);
    EXPECT_EQ(task->status().toInt(), S::none);
    EXPECT_EQ(windows->windowControllerForTask(task), nullptr);
    const int titleColumn = int(WABTaskForContactColumns::identifiers().indexOf(QStringLiteral("TASK_TITLE")));
    doubleClick(box.siblingAtColumn(titleColumn));
    EXPECT_NE(windows->windowControllerForTask(task), nullptr);
    EXPECT_EQ(task->status().toInt(), S::none);
}

TEST_F(TasksModule2, InvitationsKeepTheirStatusOnCompletion)
{
    WBRKTodo *invitation = addInvitation(QStringLiteral("Sign the form"));
    invitation->setStatus(S::inProcess);
    // One that came in a subscribed calendar is still told as an invitation.
    WBRKTodo *subscribedInvitation = addInvitation(QStringLiteral("Club meeting"));
    subscribedInvitation->setStatus(S::none);
    auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
    subscribedInvitation->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    list->setSelectedObjects(
        {QVariant::fromValue<QObject *>(invitation), QVariant::fromValue<QObject *>(subscribedInvitation)});
    list->completeTask(nullptr);
    EXPECT_EQ(invitation->status().toInt(), S::inProcess);
    EXPECT_EQ(subscribedInvitation->status().toInt(), S::none);
    EXPECT_EQ(alertTitles(), (QStringList{"You were invited to this task", "You were invited to this task"}));
}

TEST_F(TasksModule2, OnlyThisTaskDetachesTheOccurrenceAndSelectsIt)
{
    WBRKTodo *source = addSource(QStringLiteral("Water"));
    addAttendee(source, QStringLiteral("ANN-1:ABPerson"), QStringLiteral("ann@example.org"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WBRKTodo *second = occurrenceOn(source, 2);
    ASSERT_NE(second, nullptr);
    const int sourceStatus = source->status().toInt();
    const QString occurrenceId = second->uniqueId();
    const QPointer<WBRKTodo> secondAlive(second);
    list->setOldStatus(S::none);
    second->setStatus(S::completed);
    answer(0); // Only this task
    const WABTaskStatusChange::Result result = list->applyStatusOnTask(S::completed, second);
    ASSERT_NE(result.detached, nullptr);
    EXPECT_EQ(alertTitles(), QStringList{"Changing a recurring task"});
    EXPECT_TRUE(result.detached->isIcsDetached());
    EXPECT_EQ(result.detached->todo(), source);
    EXPECT_EQ(result.detached->status().toInt(), S::completed);
    EXPECT_TRUE(result.detached->completedDate().isValid());
    EXPECT_NE(result.detached->uniqueId(), occurrenceId);
    // The series' attendee comes along still linked to its contact.
    ASSERT_EQ(result.detached->attendees().size(), 1);
    EXPECT_EQ(result.detached->attendees().first()->uniqueId(), QStringLiteral("ANN-1:ABPerson"));
    EXPECT_EQ(result.detached->attendees().first()->email(), QStringLiteral("ann@example.org"));
    EXPECT_TRUE(!secondAlive || secondAlive->isDeleted() || !secondAlive->managedObjectContext());
    EXPECT_EQ(source->status().toInt(), sourceStatus) << "the source keeps its status";
    // Selected when the list shows it.
    EXPECT_EQ(list->selectedTasks().contains(result.detached), list->arrangedTasks().contains(result.detached));
}

TEST_F(TasksModule2, AllTasksFlagsUpdatesAndCancelRestoresStatusAndOwnFlag)
{
    WBRKTodo *source = addSource(QStringLiteral("Standup"));
    addAttendee(source, {}, QStringLiteral("ann@example.org"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();

    // Cancel: the status shown before and the occurrence's own flag.
    WBRKTodo *first = occurrenceOn(source, 1);
    ASSERT_NE(first, nullptr);
    first->setSendUpdate(true);
    list->setOldStatus(S::inProcess);
    first->setStatus(S::completed);
    answer(1);
    EXPECT_TRUE(list->applyStatusOnTask(S::completed, first).cancelled);
    EXPECT_EQ(first->status().toInt(), S::inProcess);
    EXPECT_TRUE(first->sendUpdate());
    EXPECT_FALSE(first->completedDate().isValid());

    // All tasks.
    first->setStatus(S::completed);
    answer(2);
    list->applyStatusOnTask(S::completed, first);
    EXPECT_EQ(source->status().toInt(), S::completed);
    EXPECT_TRUE(source->sendUpdate());
    for (WBRKTodo *occurrence : source->occurences()) {
        EXPECT_EQ(occurrence->status().toInt(), S::completed);
        EXPECT_TRUE(occurrence->sendUpdate());
    }
}

TEST_F(TasksModule2, CompletingASourceAsksFirstAndFollowsUpBeforeTheSave)
{
    WBRKTodo *source = addSource(QStringLiteral("Report"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    bool unsavedAtFollowUp = false;
    list->setCompletionFollowUp(
        [&](WBRKTodo *) { unsavedAtFollowUp = store()->managedObjectContext()->hasChanges(); });
    source->setStatus(S::completed);
    answer(0);
    list->applyStatusOnTask(S::completed, source);
    EXPECT_EQ(alertTitles(), QStringList{"Changing a task \"source\" of occurrences"});
    EXPECT_TRUE(unsavedAtFollowUp);
    for (WBRKTodo *occurrence : source->occurences())
        EXPECT_EQ(occurrence->status().toInt(), S::completed);
}

TEST_F(TasksModule2, PriorityOnASourceSpreadsToEveryOccurrence)
{
    WBRKTodo *source = addSource(QStringLiteral("Gym"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WBRKTodo *third = occurrenceOn(source, 3);
    WBRKTodo *detached = store()->detachFromSource(third);
    store()->managedObjectContext()->deleteObject(third);
    ASSERT_TRUE(store()->saveToArchive());

    answer(1); // Cancel refuses the value
    EXPECT_FALSE(list->validatePriority(source, 4));
    answer(0);
    EXPECT_TRUE(list->validatePriority(source, 4));
    EXPECT_EQ(detached->priority().toInt(), 4);
    for (WBRKTodo *occurrence : source->occurences())
        EXPECT_EQ(occurrence->priority().toInt(), 4);
    EXPECT_FALSE(list->setPriorityOfRow(-1, 3));
}

// --- Deletion ---------------------------------------------------------------------------------

TEST_F(TasksModule2, DeletedOccurrenceLeavesAnExceptionDateAtStartDueOrRecurrenceId)
{
    WBRKTodo *byStart = addSource(QStringLiteral("by start"));
    WBRKTodo *byDue = addTask(QStringLiteral("by due"));
    byDue->setUniqueId(QStringLiteral("by due"));
    byDue->setDue(day(3, 1));
    byDue->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    byDue->setHasRecurrenceRule(true);
    store()->resetRecurrenceForTask(byDue, { .isaNewSource = true });
    WBRKTodo *byId = addSource(QStringLiteral("by id"));
    WBRKTodo *moved = store()->detachFromSource(occurrenceOn(byId, 2));
    ASSERT_NE(moved, nullptr);
    store()->managedObjectContext()->deleteObject(occurrenceOn(byId, 2));
    const QDateTime movedId = moved->recurrenceId();
    moved->setDtstart(day(3, 20)); // moved by the user since
    ASSERT_TRUE(store()->saveToArchive());
    startList();

    WBRKTodo *dueOccurrence = nullptr;
    for (WBRKTodo *occurrence : byDue->occurences())
        if (occurrence->due().date().day() == 2)
            dueOccurrence = occurrence;
    ASSERT_NE(dueOccurrence, nullptr);
    const struct
    {
        WBRKTodo *source;
        WBRKTodo *occurrence;
        QDateTime exdate;
    } rows[] = {
        {byStart, occurrenceOn(byStart, 2), occurrenceOn(byStart, 2)->dtstart()},
        {byDue, dueOccurrence, dueOccurrence->due()},
        {byId, moved, movedId},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.source->summary().toStdString());
        ASSERT_TRUE(row.exdate.isValid());
        answer(0); // Delete
        const WABTaskDeletion::Outcome outcome = list->removeTasks({row.occurrence});
        EXPECT_EQ(outcome.deleted, 1);
        ASSERT_EQ(row.source->exdates().size(), 1);
        EXPECT_EQ(row.source->exdates().first()->date(), row.exdate);
        EXPECT_FALSE(row.source->isDeleted());
    }
    EXPECT_TRUE(outside.trashed.isEmpty()) << "occurrences are not trashed";
    model->saveDataSource();
    // The rule does not bring the deleted day back.
    store()->resetRecurrenceForTask(byStart);
    EXPECT_EQ(occurrenceOn(byStart, 2), nullptr);
    EXPECT_NE(occurrenceOn(byStart, 3), nullptr);
}

TEST_F(TasksModule2, DeletionQuestionsTable)
{
    struct Row
    {
        const char *name;
        QList<platform::AlertAnswer> answers;
        QStringList titles;    // questions and reports, in order
        QStringList remaining; // stored tasks (not occurrences) afterwards
        int gymOccurrences;    // -1: the source is gone
        int trashed;
    };
    const QStringList all{"Gym", "Read", "holidays", "holidays 2", "laundry", "open"};
    const QStringList noGym{"Read", "holidays", "holidays 2", "laundry", "open"};
    const Row rows[] = {
        {"plain", {}, {}, {"Gym", "Read", "holidays", "holidays 2", "open"}, 2, 1},
        {"kept", {}, {"Read-only Tasks", "Edited Task"}, all, 2, 0},
        {"occurrence alone", {{0, false}}, {"Delete task occurence"}, all, 1, 0},
        {"occurrence with source", {{2, false}}, {"Delete task occurence"}, noGym, -1, 1},
        {"source", {{0, false}}, {"Delete a task \"source\" of occurences"}, noGym, -1, 1},
        // A Cancel leaves only the task it was asked for.
        {"cancel midway", {{1, false}}, {"Delete task occurence"}, {"Gym", "Read", "holidays", "holidays 2", "open"}, 2, 1},
        {"cancel after a yes", {{0, false}, {1, false}},
         {"Delete a task \"source\" of occurences", "Delete task occurence"},
         {"Read", "holidays", "holidays 2", "open"}, -1, 2},
    };
    int index = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh store each time.
        list.reset();
        model.reset();
        model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks%1.coredata").arg(index++)));
        outside.trashed.clear();
        WBRKTodo *gym = addSource(QStringLiteral("Gym"), 2);
        const QPointer<WBRKTodo> gymAlive(gym);
        WBRKTodo *laundry = addTask(QStringLiteral("laundry"));
        WBRKTodo *read = addSource(QStringLiteral("Read"), 1);
        auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
        store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
        WBRKTodo *holidays = addTask(QStringLiteral("holidays"));
        holidays->setObjectForKey(info, QStringLiteral("subscribeInfo"));
        WBRKTodo *holidays2 = addTask(QStringLiteral("holidays 2"));
        holidays2->setObjectForKey(info, QStringLiteral("subscribeInfo"));
        WBRKTodo *open = addTask(QStringLiteral("open"));
        ASSERT_TRUE(store()->saveToArchive());
        startList();
        const QString name = QString::fromLatin1(row.name);
        QList<WBRKTodo *> doomed;
        if (name == QLatin1String("plain"))
            doomed = {laundry};
        else if (name == QLatin1String("kept")) {
            ASSERT_NE(WABTaskLocalWindowController::sharedInstance()->editTask(open), nullptr);
            ASSERT_TRUE(WABTaskLocalWindowController::sharedInstance()->isEdited(open));
            doomed = {holidays, holidays2, open};
        } else if (name.startsWith(QLatin1String("occurrence")) || name == QLatin1String("cancel midway"))
            doomed = {laundry, occurrenceOn(gym, 1)};
        else if (name == QLatin1String("source"))
            doomed = {gym};
        else
            doomed = {gym, laundry, occurrenceOn(read, 1)};
        if (name == QLatin1String("occurrence alone") || name.startsWith(QLatin1String("occurrence with")))
            doomed = {occurrenceOn(gym, 1)};
        alerts.clear();
        for (const platform::AlertAnswer &a : row.answers)
            answers.enqueue(a);
        const WABTaskDeletion::Outcome outcome = list->removeTasks(doomed);
        model->saveDataSource();
        EXPECT_EQ(alertTitles(), row.titles);
        EXPECT_EQ(storedSummaries(), row.remaining);
        if (row.gymOccurrences >= 0) {
            const QList<WBRKTodo *> occurrences = gym->occurences();
            EXPECT_EQ(std::count_if(occurrences.begin(), occurrences.end(),
                                    [](WBRKTodo *task) { return !task->isDeleted(); }),
                      row.gymOccurrences);
        } else {
            EXPECT_TRUE(!gymAlive || gymAlive->isDeleted() || !gymAlive->managedObjectContext());
        }
        EXPECT_EQ(outside.trashed.size(), row.trashed);
        EXPECT_EQ(outside.trashSources, QStringList(row.trashed, QStringLiteral("Local")));
        outside.trashSources.clear();
        EXPECT_EQ(outcome.cancelled, name.startsWith(QLatin1String("cancel")));
        WABTaskLocalWindowController::sharedInstance()->forceClosingAllWindows();
    }
}

// A ticked box keeps the occurrence answer for the run, Cancel too (every
// later occurrence is then left without a question); "Do not ask me" on the
// source question is kept as it was left, whatever the answer.
TEST_F(TasksModule2, TickedAnswersAreKeptCancelToo)
{
    WBRKTodo *source = addSource(QStringLiteral("Walk"), 4);
    WBRKTodo *repeat = addSource(QStringLiteral("Run"), 2);
    ASSERT_TRUE(store()->saveToArchive());
    startList();

    answer(0, true); // Delete, box ticked
    EXPECT_EQ(list->removeTasks({occurrenceOn(source, 1)}).deleted, 1);
    EXPECT_TRUE(list->doNotAskWhenDeletingOccurence());
    alerts.clear();
    EXPECT_EQ(list->removeTasks({occurrenceOn(source, 2)}).deleted, 1);
    EXPECT_TRUE(alerts.isEmpty()) << "remembered for the run";

    startList(); // the program started again
    EXPECT_FALSE(list->doNotAskWhenDeletingOccurence());
    answer(1, true); // Cancel, box ticked
    EXPECT_TRUE(list->removeTasks({occurrenceOn(source, 3)}).cancelled);
    EXPECT_TRUE(list->doNotAskWhenDeletingOccurence());
    alerts.clear();
    const WABTaskDeletion::Outcome left = list->removeTasks({occurrenceOn(source, 4)});
    EXPECT_TRUE(left.cancelled);
    EXPECT_EQ(left.deleted, 0);
    EXPECT_TRUE(alerts.isEmpty()) << "the remembered Cancel asks nothing";

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(WABTaskDeletion::notAskBeforeDeleteSourceKey);
    answer(1, true); // Cancel on the source question, "Do not ask me" ticked
    EXPECT_TRUE(list->removeTasks({repeat}).cancelled);
    EXPECT_TRUE(defaults.boolForKey(WABTaskDeletion::notAskBeforeDeleteSourceKey));
    EXPECT_FALSE(repeat->isDeleted());
    alerts.clear();
    EXPECT_GT(list->removeTasks({repeat}).deleted, 0);
    EXPECT_TRUE(alerts.isEmpty()) << "the next source is deleted without a question";
    defaults.removeObjectForKey(WABTaskDeletion::notAskBeforeDeleteSourceKey);
}

namespace {

struct ParsedReply
{
    QString method;
    QStringList attendees;
    QStringList partStats;
};

ParsedReply parseReply(const QString &text)
{
    ParsedReply reply;
    icalcomponent *calendar = icalparser_parse_string(text.toUtf8().constData());
    if (!calendar)
        return reply;
    reply.method = QString::fromLatin1(icalenum_method_to_string(icalcomponent_get_method(calendar)));
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    for (icalproperty *p = todo ? icalcomponent_get_first_property(todo, ICAL_ATTENDEE_PROPERTY) : nullptr; p;
         p = icalcomponent_get_next_property(todo, ICAL_ATTENDEE_PROPERTY)) {
        reply.attendees << QString::fromUtf8(icalproperty_get_attendee(p));
        icalparameter *stat = icalproperty_get_first_parameter(p, ICAL_PARTSTAT_PARAMETER);
        reply.partStats << (stat ? QString::fromLatin1(icalparameter_as_ical_string(stat)) : QString());
    }
    icalcomponent_free(calendar);
    return reply;
}

} // namespace

TEST_F(TasksModule2, DeleteAndNotifyRepliesOnlyWhereTheUserAttends)
{
    WBRKTodo *byId = addInvitation(QStringLiteral("by id"));
    addAttendee(byId, QStringLiteral("me-uid"), QStringLiteral("me.work@example.org"));
    addAttendee(byId, {}, QStringLiteral("ann@example.org"));
    WBRKTodo *byEmail = addInvitation(QStringLiteral("by email"));
    addAttendee(byEmail, {}, QStringLiteral("ann@example.org"));
    addAttendee(byEmail, {}, QStringLiteral("ME@example.ORG"));
    WBRKTodo *notMine = addInvitation(QStringLiteral("not mine"));
    addAttendee(notMine, {}, QStringLiteral("ann@example.org"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();

    // Cancel on the second question leaves only that invitation; a ticked
    // Cancel leaves the rest too.
    answer(1);
    answer(2);
    answer(2, true);
    EXPECT_TRUE(list->removeTasks({byId, byEmail, notMine}).cancelled);
    EXPECT_EQ(alerts.size(), 3);
    EXPECT_TRUE(outside.replies.isEmpty()) << "Delete sends nothing";
    model->saveDataSource();
    EXPECT_EQ(storedSummaries(), (QStringList{"by email", "not mine"}));
    answer(2, true);
    alerts.clear();
    EXPECT_TRUE(list->removeTasks({byEmail, notMine}).cancelled);
    EXPECT_EQ(alerts.size(), 1) << "one question, its ticked Cancel holding for the other";
    EXPECT_EQ(storedSummaries(), (QStringList{"by email", "not mine"}));

    alerts.clear();
    WBRKTodo *again = addInvitation(QStringLiteral("by id"));
    addAttendee(again, QStringLiteral("me-uid"), QStringLiteral("me.work@example.org"));
    addAttendee(again, {}, QStringLiteral("ann@example.org"));
    answer(0, true); // Delete and Notify, for all of them
    const WABTaskDeletion::Outcome outcome = list->removeTasks({again, byEmail, notMine});
    model->saveDataSource();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(outcome.replies, 2);
    EXPECT_TRUE(storedSummaries().isEmpty());
    EXPECT_TRUE(outside.trashed.isEmpty()) << "invitations are not trashed";
    ASSERT_EQ(outside.replies.size(), 2);
    const QStringList expected{"mailto:me.work@example.org", "mailto:ME@example.ORG"};
    for (int i = 0; i < 2; ++i) {
        const ParsedReply reply = parseReply(outside.replies.at(i));
        EXPECT_EQ(reply.method, QStringLiteral("REPLY"));
        ASSERT_EQ(reply.attendees.size(), 1) << outside.replies.at(i).toStdString();
        EXPECT_EQ(reply.attendees.first().toLower(), expected.at(i).toLower());
        EXPECT_EQ(reply.partStats.first(), QStringLiteral("PARTSTAT=DECLINED"));
    }
}

// --- Menus, presets, edit ---------------------------------------------------------------------

TEST(TasksModule2Menus, ValidationTable)
{
    using namespace WABTaskMenuValidation;
    const SelectedTask plain{QStringLiteral("a"), false, false, 5, {QStringLiteral("work")}};
    const SelectedTask invitation{QStringLiteral("b"), false, true, 0, {}};
    const SelectedTask subscribed{QStringLiteral("c"), true, false, 0, {}};
    const auto item = [](const char *action, int tag = 0, const char *category = "", bool inProjectMenu = false) {
        MenuItem made;
        made.action = QString::fromLatin1(action);
        made.tag = tag;
        made.categoryId = QString::fromLatin1(category);
        made.inProjectMenu = inProjectMenu;
        return made;
    };
    const auto list = [](CalendarMode mode, const QList<SelectedTask> &selection, const char *quickEdited = "",
                         bool detailsShown = false) {
        ListState made;
        made.calendarMode = mode;
        made.selection = selection;
        made.quickEditedTaskId = QString::fromLatin1(quickEdited);
        made.detailsPaneDisplayed = detailsShown;
        return made;
    };
    const auto all = CalendarMode::All;
    const char *project = "addAsProjectResourceActivated:";
    struct Row
    {
        const char *name;
        MenuItem item;
        ListState state;
        ItemState expected;
    };
    const Row rows[] = {
        {"day next", item("nextMonth:"), list(CalendarMode::Day, {}), {true, false, "Next Day"}},
        {"day prev year", item("previousYear:"), list(CalendarMode::Day, {}), {true, false, "Previous Week"}},
        {"week next year", item("nextYear:"), list(CalendarMode::Week, {}), {true, false, "Next Year"}},
        {"all next", item("nextMonth:"), list(all, {}), {false, false, {}}},
        {"pd", item("sendToPDActivated:"), list(all, {plain}), {false, false, {}}},
        {"nothing edit", item("edit:"), list(all, {}), {false, false, {}}},
        {"nothing print", item("print:"), list(all, {}), {true, false, {}}},
        {"nothing project", item(project, 0, "", true), list(all, {}), {false, false, {}}},
        {"five stars", item("changePriority:", 5), list(all, {plain}), {true, true, {}}},
        {"three stars", item("changePriority:", 3), list(all, {plain}), {true, false, {}}},
        {"label on", item("markTaskWithLabelActivated:", 0, "work"), list(all, {plain}), {true, true, {}}},
        {"label quick edited", item("markTaskWithLabelActivated:", 0, "work"), list(all, {plain}, "a"),
         {false, true, {}}},
        {"complete invitation", item("completeTask:"), list(all, {invitation}), {false, false, {}}},
        {"complete many with invitation", item("completeTask:"), list(all, {plain, invitation}), {false, false, {}}},
        {"complete many", item("completeTask:"), list(all, {plain, plain}), {true, false, {}}},
        {"quick edit hidden", item("quickEdit:"), list(all, {plain}), {false, false, {}}},
        {"quick edit shown", item("quickEdit:"), list(all, {plain}, "", true), {true, false, {}}},
        {"quick edit many", item("quickEdit:"), list(all, {plain, plain}, "", true), {false, false, {}}},
        {"label many last subscribed", item("markTaskWithLabelActivated:"), list(all, {plain, subscribed}),
         {false, false, {}}},
        {"project subscribed", item(project, 0, "", true), list(all, {plain, subscribed}), {false, false, {}}},
        {"project plain", item(project, 0, "", true), list(all, {plain}), {true, false, {}}},
    };
    for (const Row &row : rows) {
        const ItemState state = validateMenuItem(row.item, row.state);
        EXPECT_EQ(state.enabled, row.expected.enabled) << row.name;
        EXPECT_EQ(state.checked, row.expected.checked) << row.name;
        EXPECT_EQ(state.title, row.expected.title) << row.name;
    }
}

TEST_F(TasksModule2, NewTaskStatusFollowsTheStatusSegment)
{
    startList();
    ASSERT_NE(list->statusSegmentControl(), nullptr);
    const struct
    {
        int segment;
        int status; // 0: none preset
    } rows[] = {{0, 0}, {1, 0}, {2, 0}, {3, S::inProcess}, {4, S::completed}, {5, S::cancelled}};
    for (const auto &row : rows) {
        list->statusSegmentControl()->setSelectedSegment(row.segment);
        const QVariantMap options = list->newTaskOptions();
        EXPECT_EQ(options.value(kWABTaskWindowControllerSetStatus).toInt(), row.status) << row.segment;
        EXPECT_EQ(options.value(kWABTaskWindowControllerDocumentDelegate).value<QObject *>(), list->documentDelegate());
    }
}

// The row's double click follows "TaskDoubleActionIndex": 0 opens the task
// for editing, 1 in a window to look at, 2 quick edits it in the details
// pane (nothing while the pane is hidden), any other value does nothing.
TEST_F(TasksModule2, TheDoubleClickFollowsTheDoubleActionSetting)
{
    WBRKTodo *task = addTask(QStringLiteral("Water plants"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    WABTaskLocalDetailsViewController *pane = list->localDetailsController();
    ASSERT_NE(pane, nullptr);
    const struct
    {
        int action;
        bool paneShown;
        bool window, editing, quickEditing;
    } rows[] = {{0, false, true, true, false},  {1, false, true, false, false}, {2, true, false, false, true},
                {2, false, false, false, false}, {3, true, false, false, false}, {-1, true, false, false, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "action " << row.action << ", pane shown " << row.paneShown);
        windows->forceClosingAllWindows();
        if (pane->isQuickEditing())
            pane->abortEditing();
        list->setDetailsViewIsDisplayed(row.paneShown);
        list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
        settle();
        platform::UserDefaults::standardUserDefaults().setInteger(row.action, WABTaskLocalController::doubleActionKey);
        list->tableViewDoubleActivated();
        settle();
        EXPECT_EQ(windows->windowControllerForTask(task) != nullptr, row.window);
        EXPECT_EQ(windows->isEdited(task), row.editing);
        EXPECT_EQ(pane->isQuickEditing(), row.quickEditing);
        EXPECT_TRUE(alerts.isEmpty());
    }
    if (pane->isQuickEditing())
        pane->abortEditing();
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABTaskLocalController::doubleActionKey);
}

TEST_F(TasksModule2, EditReportsInvitationsAndDetachesAChosenOccurrence)
{
    WBRKTodo *invitation = addInvitation(QStringLiteral("invited"));
    WBRKTodo *plain = addTask(QStringLiteral("plain"));
    WBRKTodo *source = addSource(QStringLiteral("Yoga"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();

    list->setSelectedObjects({QVariant::fromValue<QObject *>(invitation), QVariant::fromValue<QObject *>(plain)});
    list->edit(nullptr);
    EXPECT_EQ(alertTitles(), QStringList{"You were invited to this task"});
    EXPECT_EQ(windows->windowControllerForTask(invitation), nullptr);
    ASSERT_NE(windows->windowControllerForTask(plain), nullptr);
    EXPECT_TRUE(windows->isEdited(plain));

    alerts.clear();
    WBRKTodo *second = occurrenceOn(source, 2);
    answer(0); // Edit this occurence
    list->editTasks({second});
    EXPECT_EQ(alertTitles(), QStringList{"Editing a recurring task"});
    ASSERT_EQ(source->recurtodos().size(), 1);
    WBRKTodo *detached = source->recurtodos().first();
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_FALSE(detached->isInserted()) << "saved before the window opens";
    EXPECT_NE(windows->windowControllerForTask(detached), nullptr);
}

// A priority item (its tag the priority) sets it on the selected tasks and
// the store is saved at once; with nothing selected the store is saved all
// the same.
TEST_F(TasksModule2, ThePriorityCommandSetsTheTagAndSavesTheStore)
{
    WBRKTodo *plain = addTask(QStringLiteral("plain"));
    WBRKTodo *other = addTask(QStringLiteral("other"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();

    QAction four;
    four.setData(4);
    list->setSelectedObjects({QVariant::fromValue<QObject *>(plain), QVariant::fromValue<QObject *>(other)});
    ASSERT_EQ(list->selectedTasks().size(), 2);
    list->changePriority(&four);
    EXPECT_EQ(plain->priority().toInt(), 4);
    EXPECT_EQ(other->priority().toInt(), 4);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    // An empty selection changes no task and still saves what is pending.
    plain->setSummary(QStringLiteral("plain, renamed"));
    ASSERT_TRUE(store()->managedObjectContext()->hasChanges());
    list->setSelectedObjects({});
    QAction one;
    one.setData(1);
    list->changePriority(&one);
    EXPECT_EQ(plain->priority().toInt(), 4);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
}

// The label command marks the source of a generated occurrence, so every
// occurrence shows the category; the store is saved, and saved too when the
// item names no category.
TEST_F(TasksModule2, TheLabelCommandMarksTheSourceOfAnOccurrenceAndSaves)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *errands = categories->createCategoryWithName(QStringLiteral("Chores"), QColor(Qt::green),
                                                              WABCategory::taskCategoryType);
    categories->save();
    WBRKTodo *source = addSource(QStringLiteral("Water plants"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WBRKTodo *second = occurrenceOn(source, 2);
    ASSERT_NE(second, nullptr);

    list->markWithCategory(errands->uniqueId(), {second});
    EXPECT_EQ(source->primaryCategoryId(), errands->uniqueId());
    EXPECT_TRUE(source->categoryIds().contains(errands->uniqueId()));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    source->setSummary(QStringLiteral("Water the plants"));
    ASSERT_TRUE(store()->managedObjectContext()->hasChanges());
    list->markWithCategory(QString(), {second});
    EXPECT_EQ(source->primaryCategoryId(), errands->uniqueId());
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
}
