// Task card windows and the details pane of the local list: one window per
// task, the card of a subscribed task, quick edits on a private copy saved
// back into the task with its own alarms, and the refusals of quick edit.

#include "TasksModule2Fixture.h"

#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalKeyNoteController.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKSubscribeInfo.h"
#include "WCLKDetailsView.h"
#include "WTKIconWindow.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/testmain/GalleryHelper.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

WBRKAlarm *addProcedureAlarm(WBRKTodoManager *store, WBRKTodo *task)
{
    auto *alarm = store->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    store->managedObjectContext()->assignObjectToPersistentStore(alarm, store->primaryStore());
    alarm->setMode(int(WBRKAlarmModeProcedure));
    alarm->setFilePath(QStringLiteral("/usr/local/bin/backup"));
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    task->addAlarmsObject(alarm);
    return alarm;
}

} // namespace

TEST_F(TasksModule2, OneWindowPerTaskAndTheCardOfASubscribedTask)
{
    WBRKTodo *plain = addTask(QStringLiteral("Plan the garden"));
    plain->setPriority(3);
    auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
    WBRKTodo *subscribed = addTask(QStringLiteral("Public holiday"));
    subscribed->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();

    WCLKTaskKeyNoteController *first = windows->openTask(plain);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(windows->openTask(plain), first) << "the open window is raised";
    EXPECT_EQ(windows->controllers().size(), 1);
    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(first);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardOriginTextField()->text(), QStringLiteral("Local Task"));
    EXPECT_EQ(card->documentDelegate(), list->documentDelegate());

    // A priority outside editing is saved at once.
    card->priorityActivated(5);
    EXPECT_EQ(plain->priority().toInt(), 5);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    auto *readOnly = qobject_cast<WABTaskLocalKeyNoteController *>(windows->openTask(subscribed));
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(readOnly->cardOriginTextField()->text(), QStringLiteral("Subscribed Task"));
    EXPECT_FALSE(readOnly->editionButton()->isEnabled());
    EXPECT_FALSE(readOnly->detailsView()->dialogViewsEnabled());
    EXPECT_FALSE(readOnly->editTask()) << "the list refuses to edit it";
    EXPECT_EQ(alertTitles(), QStringList{"Read-only Task"});

    WTKIconWindow *window = card->taskWindow();
    const QImage image = window->grab().toImage();
    saveGalleryImage(QStringLiteral("TasksModule2CardWindow"), image);
    // The card draws its task: a light page with darker text on it.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
    EXPECT_GT(dark, 50);
    EXPECT_GT(qGray(image.pixel(image.width() / 2, image.height() / 2)), 150);
}

TEST_F(TasksModule2, QuickEditWorksOnACopyAndSavesBackWithTheTasksOwnAlarms)
{
    WBRKTodo *task = addTask(QStringLiteral("Back up"));
    task->setUniqueId(QStringLiteral("backup"));
    addProcedureAlarm(store(), task);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    ASSERT_NE(details, nullptr);
    list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
    settle();
    ASSERT_EQ(details->owner(), task);

    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    auto *copy = qobject_cast<WBRKTodo *>(details->editedOwner());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, task);
    ASSERT_NE(details->editionStore(), nullptr);
    EXPECT_EQ(copy->managedObjectContext(), details->editionStore()->managedObjectContext());
    EXPECT_EQ(list->quickEditedTask(), copy);
    copy->setSummary(QStringLiteral("Back up the photos"));
    EXPECT_EQ(task->summary(), QStringLiteral("Back up")) << "the task waits for the save";

    // A window on the quick-edited task ends the quick edit first.
    ASSERT_NE(WABTaskLocalWindowController::sharedInstance()->openTask(task), nullptr);
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ(task->summary(), QStringLiteral("Back up the photos"));
    EXPECT_EQ(task->uniqueId(), QStringLiteral("backup"));
    ASSERT_EQ(task->alarms().size(), 1);
    EXPECT_EQ(task->alarms().first()->mode().toInt(), int(WBRKAlarmModeProcedure));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
    EXPECT_EQ(details->editionStore(), nullptr);
}

TEST_F(TasksModule2, QuickEditRefusalsTable)
{
    auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
    WBRKTodo *subscribed = addTask(QStringLiteral("subscribed"));
    subscribed->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    WBRKTodo *invitation = addInvitation(QStringLiteral("invitation"));
    WBRKTodo *none = addTask(QStringLiteral("no rule"));
    none->setRecurrence(QStringLiteral("FREQ=NONE"));
    WBRKTodo *source = addSource(QStringLiteral("source"));
    WBRKTodo *detached = store()->detachFromSource(occurrenceOn(source, 3));
    store()->managedObjectContext()->deleteObject(occurrenceOn(source, 3));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    const struct
    {
        const char *name;
        WBRKTodo *task;
        QList<int> answers;
        QStringList titles;
        bool editing;
        bool sourceWindow;
    } rows[] = {
        {"subscribed", subscribed, {}, {"Read-only Task"}, false, false},
        {"invitation", invitation, {}, {"You were invited to this task"}, false, false},
        {"FREQ=NONE", none, {}, {}, true, false},
        {"source cancelled", source, {1}, {"Changing a task \"source\" of occurrences"}, false, false},
        {"source", source, {0}, {"Changing a task \"source\" of occurrences"}, true, false},
        {"detached", detached, {}, {}, true, false},
        {"occurrence", occurrenceOn(source, 2), {0}, {"Editing a recurring task"}, true, false},
        {"occurrence, the source", occurrenceOn(source, 1), {2}, {"Editing a recurring task"}, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        alerts.clear();
        for (int button : row.answers)
            answer(button);
        details->selectionChanged({row.task});
        ASSERT_EQ(details->owner(), row.task);
        details->quickEdit();
        EXPECT_EQ(alertTitles(), row.titles);
        EXPECT_EQ(details->isQuickEditing(), row.editing);
        EXPECT_EQ(windows->windowControllerForTask(source) != nullptr, row.sourceWindow);
        if (details->isQuickEditing())
            details->abortEditing();
        windows->forceClosingAllWindows();
    }
}

TEST_F(TasksModule2, QuickEditedOccurrenceIsRefusedAWindowAndBecomesDetachedOnSave)
{
    WBRKTodo *source = addSource(QStringLiteral("Stretch"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    WBRKTodo *second = occurrenceOn(source, 2);
    details->selectionChanged({second});
    answer(0); // Edit this occurence
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());

    alerts.clear();
    EXPECT_EQ(WABTaskLocalWindowController::sharedInstance()->openTask(second), nullptr);
    EXPECT_EQ(alertTitles(), QStringList{"Occurence being quickEdited!"});
    EXPECT_TRUE(details->isQuickEditing()) << "the quick edit goes on";

    qobject_cast<WBRKTodo *>(details->editedOwner())->setSummary(QStringLiteral("Stretch longer"));
    details->quickEdit();
    auto *saved = qobject_cast<WBRKTodo *>(details->owner());
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isIcsDetached());
    EXPECT_EQ(saved->todo(), source);
    EXPECT_EQ(saved->summary(), QStringLiteral("Stretch longer"));
    EXPECT_EQ(source->summary(), QStringLiteral("Stretch"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
}

TEST_F(TasksModule2, ATaskFromACommunicationOpensLinkedAndChanged)
{
    WBRKTodo *record = addTask(QStringLiteral("stands for a communication"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QObject *opened = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController")),
        "createTaskFromCommunication", Qt::DirectConnection, Q_RETURN_ARG(QObject *, opened),
        Q_ARG(QObject *, record), Q_ARG(QVariantList, QVariantList())));
    auto *card = qobject_cast<WCLKTaskKeyNoteController *>(opened);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isNewTask());
    EXPECT_TRUE(card->isEdited());
    EXPECT_EQ(card->documentDelegate(), list->documentDelegate());
    const QVariantList links = platform::valueForKey(QVariant::fromValue(card->editedTask()), QStringLiteral("links")).toList();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().value<QObject *>(), record);
}

TEST_F(TasksModule2, QuittingAndRemindersReachTheTaskWindowsByName)
{
    WBRKTodo *task = addTask(QStringLiteral("Call the plumber"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController"));
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(windows, "openInSeparateWindowWithTask", Qt::DirectConnection,
                                          Q_ARG(QObject *, task)));
    EXPECT_NE(WABTaskLocalWindowController::sharedInstance()->windowControllerForTask(task), nullptr);
    bool closed = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(windows, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_TRUE(closed);
    ASSERT_NE(WABTaskLocalWindowController::sharedInstance()->editTask(task), nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(windows, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_FALSE(closed) << "an edited window holds the quit";
}
