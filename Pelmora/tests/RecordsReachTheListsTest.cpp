// Whatever road saves a record (an editor opened from another tab, an
// import, a deletion or a change made elsewhere), the events pane with its
// calendars, the task list and the source outline's counts show it at once,
// with no fetch asked by the test and no restart.

#include "EventsModulePaneFixture.h"
#include "TasksModule2Fixture.h"

#include "WABCalendarImportEngine.h"
#include "WABEventForContactController.h"
#include "WABSavedRecords.h"
#include "WABTaskImportController.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEventManager.h"
#include "WBRKEventGroup.h"
#include "WCLKEventKeyNoteController.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/objectstore/ContextNotification.h"

#include <QFile>

namespace {

QString nodeNumber(const WFKNodePtr &node)
{
    return node->nodeData().toMap().value(QStringLiteral("Number")).toString();
}

// The new windows of a window controller, those not saved yet.
template <class Windows>
QList<WCLKTaskKeyNoteController *> newWindowsOf(Windows *windows)
{
    QList<WCLKTaskKeyNoteController *> cards;
    for (WCLKTaskKeyNoteController *card : windows->controllers())
        if (card->isNewTask() && !cards.contains(card))
            cards << card;
    return cards;
}

class EventsReachThePane : public EventsModulePane
{
protected:
    void showWeek()
    {
        pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarWeekMode);
        settle();
    }

    bool listed(const QString &summary) const
    {
        const QList<WBRKEvent *> events = pane->arrangedEvents();
        return std::any_of(events.begin(), events.end(),
                           [&summary](WBRKEvent *event) { return event->summary() == summary; });
    }

    QString eventCount() { return nodeNumber(model->pluginEventNode()); }
};

// The road that failed: the contacts tab opens a new event's window over
// the events' store; its save reaches the pane's list and the outline's
// count without the pane being asked.
TEST_F(EventsReachThePane, ANewEventFromTheContactsTabIsListedAtOnce)
{
    showWeek();
    EXPECT_EQ(eventCount(), QStringLiteral("0"));
    WABEventForContactController tab([this] { return store(); });
    tab.setEventsPane([this] { return pane.get(); });
    tab.setContactEmail([](const QString &) { return QString(); });
    tab.addEventWithContacts({QStringLiteral("ann-uid")});
    const QList<WCLKTaskKeyNoteController *> cards = newWindowsOf(windows());
    ASSERT_EQ(cards.size(), 1);
    auto *card = qobject_cast<WCLKEventKeyNoteController *>(cards.first());
    ASSERT_NE(card, nullptr);
    QVariant copy = QVariant::fromValue(card->editedEvent());
    platform::setValueForKey(copy, QStringLiteral("Lunch with Ann"), kWBRKSummaryProperty);
    ASSERT_TRUE(card->endEditing(true));

    EXPECT_TRUE(listed(QStringLiteral("Lunch with Ann"))) << "the week of the new event lists it";
    EXPECT_EQ(eventCount(), QStringLiteral("1"));
}

// An import saves through the stores, not the pane: its events are listed
// as the save ends, a recurring one with its occurrences in the week.
TEST_F(EventsReachThePane, ImportedEventsAreListedAsTheImportSaves)
{
    showWeek();
    const QDateTime today(QDate::currentDate(), QTime(9, 0));
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss");
    const QString path = dir.filePath(QStringLiteral("week.ics"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                              "BEGIN:VEVENT\r\nUID:one\r\nDTSTART:%1\r\nDTEND:%2\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART:%1\r\nDTEND:%2\r\nRRULE:FREQ=DAILY;COUNT=40\r\n"
                              "SUMMARY:Stand-up\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                   .arg(today.toString(stamp), today.addSecs(1800).toString(stamp))
                   .toUtf8());
    file.close();

    WBRKTodoManager tasks; // in memory, the file holds none
    WABTaskImportController *importer = WABTaskImportController::sharedInstance();
    importer->setStores(&tasks, store());
    importer->importEventsAndTasksWithFilenames({path});
    importer->setStores(nullptr, nullptr);

    EXPECT_TRUE(listed(QStringLiteral("Dentist")));
    EXPECT_TRUE(listed(QStringLiteral("Stand-up"))) << "the occurrences of the shown week";
    EXPECT_EQ(eventCount(), QStringLiteral("2"));
    settle(); // the import's closing alert
}

// A deletion or a change made elsewhere leaves the list at once: the event
// deleted goes, the event moved out of the week goes, and one moved into
// it comes.
TEST_F(EventsReachThePane, DeletedAndMovedEventsLeaveAndEnterTheWeek)
{
    showWeek();
    const QDateTime today(QDate::currentDate(), QTime(10, 0));
    WBRKEvent *gone = add(QStringLiteral("Cancelled call"), today);
    WBRKEvent *moved = add(QStringLiteral("Review"), today);
    WBRKEvent *coming = add(QStringLiteral("Trip"), today.addDays(60));
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_TRUE(listed(QStringLiteral("Review")));
    ASSERT_FALSE(listed(QStringLiteral("Trip")));

    store()->managedObjectContext()->deleteObject(gone);
    moved->setDtstart(today.addDays(60));
    moved->setDtend(today.addDays(60).addSecs(3600));
    coming->setDtstart(today);
    coming->setDtend(today.addSecs(3600));
    ASSERT_TRUE(store()->saveToArchive());

    EXPECT_FALSE(listed(QStringLiteral("Cancelled call")));
    EXPECT_FALSE(listed(QStringLiteral("Review")));
    EXPECT_TRUE(listed(QStringLiteral("Trip")));
    EXPECT_EQ(eventCount(), QStringLiteral("2"));
}

// What a save means for a list, by what it held.
TEST_F(EventsReachThePane, ASaveIsReadByWhatItHeld)
{
    using Effect = WABSavedRecords::ListEffect;
    listEveryEvent(); // no period expands the series between the saves
    WBRKEvent *series = addSeries(QStringLiteral("Yoga"));
    WBRKManagedObjectContext *context = store()->managedObjectContext();
    auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    context->assignObjectToPersistentStore(alarm, store()->primaryStore());
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    alarm->setEvent(series);
    ASSERT_TRUE(store()->saveToArchive());
    QList<Effect> effects;
    QList<bool> counted;
    const auto swim = [this] { return store()->findSourceEventWithUniqueId(QStringLiteral("Swim")); };
    QObject::connect(context, &platform::ManagedObjectContext::didSave, pane.get(),
                     [&](const platform::ContextNotification &saved) {
                         effects << WABSavedRecords::listEffect(saved, QStringLiteral("Event"));
                         counted << WABSavedRecords::insertedOrDeleted(saved, QStringLiteral("Event"));
                     });

    const struct
    {
        const char *what;
        std::function<void()> change;
        Effect effect;
        bool counted;
    } cases[] = {
        {"a source row",
         [&] {
             auto *row = context->insertNewObject<WBRKEventGroup>(QStringLiteral("EventGroup"));
             context->assignObjectToPersistentStore(row, store()->primaryStore());
             row->setName(QStringLiteral("Row"));
         },
         Effect::None, false},
        {"an alarm changed", [&] { alarm->setTriggerDuration(QStringLiteral("-PT30M")); }, Effect::Rearrange, false},
        {"an occurrence changed", [&] { occurrenceOn(series, 3)->setSummary(QStringLiteral("Yoga!")); },
         Effect::Rearrange, false},
        {"a series changed", [&] { series->setSummary(QStringLiteral("Yoga class")); }, Effect::Fetch, false},
        {"a series added", [&] { addSeries(QStringLiteral("Pilates")); }, Effect::Expand, true},
        {"an event added", [&] { add(QStringLiteral("Swim"), QDateTime::currentDateTime()); }, Effect::Fetch, true},
        {"an event changed", [&] { swim()->setSummary(QStringLiteral("Swim, 1 km")); }, Effect::Fetch, false},
        {"an event deleted", [&] { context->deleteObject(series); }, Effect::Fetch, true},
    };
    for (const auto &c : cases) {
        effects.clear();
        counted.clear();
        c.change();
        ASSERT_TRUE(store()->saveToArchive()) << c.what;
        ASSERT_FALSE(effects.isEmpty()) << c.what;
        EXPECT_EQ(effects.first(), c.effect) << c.what;
        EXPECT_EQ(counted.first(), c.counted) << c.what;
    }
}

class TasksReachTheList : public TasksModule2
{
protected:
    bool listed(const QString &summary) const { return arrangedSummaries().contains(summary); }
};

// The road that failed: Ctrl+T in the tasks tab opens a new task's window;
// its save reaches the list and the outline's count.
TEST_F(TasksReachTheList, ANewTaskFromItsWindowIsListedAtOnce)
{
    WABTaskLocalController &tasks = startList();
    EXPECT_EQ(nodeNumber(model->pluginTaskNode()), QStringLiteral("0"));
    tasks.addTaskButtonActivated(nullptr);
    const QList<WCLKTaskKeyNoteController *> cards = newWindowsOf(WABTaskLocalWindowController::sharedInstance());
    ASSERT_EQ(cards.size(), 1);
    QVariant copy = QVariant::fromValue(cards.first()->editedTask());
    platform::setValueForKey(copy, QStringLiteral("Renew the passport"), kWBRKSummaryProperty);
    ASSERT_TRUE(cards.first()->endEditing(true));

    EXPECT_TRUE(listed(QStringLiteral("Renew the passport")));
    EXPECT_EQ(nodeNumber(model->pluginTaskNode()), QStringLiteral("1"));
}

// Tasks imported from a calendar file are listed as the import saves, and
// a task deleted elsewhere leaves the list.
TEST_F(TasksReachTheList, ImportedAndDeletedTasksFollowTheSaves)
{
    startList();
    const QString path = dir.filePath(QStringLiteral("todo.ics"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
               "BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    file.close();
    WBRKEventManager events; // in memory, the file holds none
    WABTaskImportController *importer = WABTaskImportController::sharedInstance();
    importer->setStores(store(), &events);
    importer->importEventsAndTasksWithFilenames({path});
    importer->setStores(nullptr, nullptr);
    settle(); // the import's closing alert
    ASSERT_TRUE(listed(QStringLiteral("Water the plants")));

    for (WBRKTodo *task : list->arrangedTasks())
        store()->managedObjectContext()->deleteObject(task);
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_TRUE(arrangedSummaries().isEmpty());
    EXPECT_EQ(nodeNumber(model->pluginTaskNode()), QStringLiteral("0"));
}

} // namespace
