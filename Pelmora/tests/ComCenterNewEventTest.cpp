// New events and tasks made from communication records, over the real
// event, task and link stores: the times, the titles, the save, the links
// and the window opened for editing.

#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCenterCommands.h"
#include "WABComCenterController.h"
#include "WABComCenterResult.h"
#include "WABComCenterSmartFilter.h"
#include "WABComPluginController.h"
#include "WABEventFromCommunication.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"
#include "WABLinkManager.h"
#include "WABTaskFromCommunication.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskLocalWindowController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKTaskKeyNoteController.h"
#include "WCMKCoreCall.h"
#include "WCMKRecordKeyNoteController.h"
#include "WFKCalendar.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>

namespace C = WABComCenterCommands;

namespace {

class ComCenterNewRecords : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
        events = std::make_unique<WABEventLocalModel>(dir.filePath(QStringLiteral("Events.coredata")));
        pane = std::make_unique<WABEventLocalController>(events.get());
        pane->applicationIsStarting();
        WABEventLocalWindowController::sharedInstance()->setLocalPane(pane.get());
        tasks = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
        list = std::make_unique<WABTaskLocalController>(tasks.get());
        list->applicationIsStarting();
        WABTaskLocalWindowController::sharedInstance()->setLocalList(list.get());
        settle();

        links = std::make_unique<WABLinkManager>(
            dir.filePath(QStringLiteral("Links.coredata")),
            WABLinkManager::RecordContexts{context(), tasks->todoManager()->managedObjectContext(),
                                           events->eventManager()->managedObjectContext()});
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [this] { return links.get(); });
        WABEventFromCommunication::registerClass();
        WABTaskFromCommunication::registerClass();
        WABEventFromCommunication::sharedInstance()->setModel(events.get());
        WABTaskFromCommunication::sharedInstance()->setModel(tasks.get());

        first = insert<WCMKCoreCall>(QStringLiteral("Call"));
        first->setValueForKey(QStringLiteral("First call"), QStringLiteral("subject"));
        second = insert<WCMKCoreCall>(QStringLiteral("Call"));
        second->setValueForKey(QStringLiteral("Second call"), QStringLiteral("subject"));
        ASSERT_TRUE(context()->save());
    }

    void TearDown() override
    {
        WABEventLocalWindowController::sharedInstance()->forceClosingAllWindows();
        WABTaskLocalWindowController::sharedInstance()->forceClosingAllWindows();
        settle();
        WABEventLocalWindowController::sharedInstance()->setLocalPane(nullptr);
        WABTaskLocalWindowController::sharedInstance()->setLocalList(nullptr);
        WABEventFromCommunication::sharedInstance()->setModel(nullptr);
        WABTaskFromCommunication::sharedInstance()->setModel(nullptr);
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventFromCommunication"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskFromCommunication"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager"));
        links.reset();
        list.reset();
        tasks.reset();
        pane.reset();
        events.reset();
        platform::Alert::setResponder({});
        ComFixture::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }

    QSet<QObject *> linkedTo(QObject *record)
    {
        QSet<QObject *> found;
        for (const QVariant &value : links->objectsLinkedToObject(record))
            found << value.value<QObject *>();
        return found;
    }

    std::unique_ptr<WABEventLocalModel> events;
    std::unique_ptr<WABEventLocalController> pane;
    std::unique_ptr<WABTaskLocalModel> tasks;
    std::unique_ptr<WABTaskLocalController> list;
    std::unique_ptr<WABLinkManager> links;
    WCMKCoreCall *first = nullptr;
    WCMKCoreCall *second = nullptr;
};

} // namespace

TEST_F(ComCenterNewRecords, AnEventMadeAt2340StartsAt0040SavedLinkedAndOpenedForEditing)
{
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const QDateTime now(QDate(2026, 3, 10), QTime(23, 40, 30), zone);
    auto *event = qobject_cast<WBRKEvent *>(C::createEvent({first, second}, QStringLiteral("calls"), now));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->summary(), QStringLiteral("New appointment from phone call communications"));
    EXPECT_EQ(event->dtstart(), QDateTime(QDate(2026, 3, 11), QTime(0, 40), zone));
    EXPECT_EQ(event->dtend(), QDateTime(QDate(2026, 3, 11), QTime(1, 40), zone));
    EXPECT_EQ(event->dtstartTimezone(), QString::fromUtf8(zone.id()));
    EXPECT_EQ(event->dtendTimezone(), QString::fromUtf8(zone.id()));
    EXPECT_FALSE(event->isInserted()) << "saved in the event store";
    EXPECT_FALSE(events->eventManager()->managedObjectContext()->hasChanges());
    EXPECT_EQ(event->persistentStore(), events->eventManager()->primaryStore());

    // Linked both ways to each record, nothing else of them copied.
    EXPECT_EQ(linkedTo(event), (QSet<QObject *>{first, second}));
    EXPECT_EQ(linkedTo(first), QSet<QObject *>{event});
    EXPECT_TRUE(event->location().isEmpty());

    WCLKTaskKeyNoteController *card = WABEventLocalWindowController::sharedInstance()->windowControllerFor(event);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isEdited());
    EXPECT_EQ(card->displayedTask(), event);
}

TEST_F(ComCenterNewRecords, ATaskStartsNowLinkedToItsRecord)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 10, 30), WFKCalendar::defaultTimeZone());
    auto *task = qobject_cast<WBRKTodo *>(C::createTask({first}, QStringLiteral("emails"), now));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->summary(), QStringLiteral("New task from email communication"));
    // The day of the moment itself (a task's start is a day in the store).
    EXPECT_EQ(task->dtstart().toTimeZone(now.timeZone()).date(), now.date());
    EXPECT_FALSE(task->isInserted());
    EXPECT_FALSE(tasks->todoManager()->managedObjectContext()->hasChanges());
    EXPECT_EQ(linkedTo(task), QSet<QObject *>{first});
    WCLKTaskKeyNoteController *card = WABTaskLocalWindowController::sharedInstance()->windowControllerFor(task);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isEdited());
}

TEST_F(ComCenterNewRecords, NothingIsMadeWithoutRecordsOrWithoutTheModule)
{
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(C::createEvent({}, QStringLiteral("calls"), now), nullptr);
    EXPECT_EQ(C::createTask({}, QStringLiteral("calls"), now), nullptr);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventFromCommunication"));
    EXPECT_EQ(C::createEvent({first}, QStringLiteral("calls"), now), nullptr);
    platform::FetchRequest request(QStringLiteral("Event"));
    EXPECT_TRUE(events->eventManager()->managedObjectContext()->executeFetchRequest(request).isEmpty());
    EXPECT_TRUE(linkedTo(first).isEmpty());
}

TEST_F(ComCenterNewRecords, TheCardMakesAnEventOverTheNextFullHour)
{
    WCMKRecordKeyNoteController card;
    card.setDisplayedRecord(first);
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    auto *event = qobject_cast<WBRKEvent *>(card.createEventActivated(QDateTime(QDate(2026, 3, 10), QTime(23, 35), zone)));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->summary(), QStringLiteral("New appointment from phone call communication"));
    EXPECT_EQ(event->dtstart(), QDateTime(QDate(2026, 3, 11), QTime(0, 0), zone));
    EXPECT_EQ(event->dtend(), QDateTime(QDate(2026, 3, 11), QTime(1, 0), zone));
    EXPECT_EQ(linkedTo(event), QSet<QObject *>{first});
    EXPECT_NE(WABEventLocalWindowController::sharedInstance()->windowControllerFor(event), nullptr);
}

// A new event from the records of a smart filter's list starts at the next
// full hour; from the results of a source, an hour after the current minute.
TEST_F(ComCenterNewRecords, ASmartFiltersRecordsGiveAnEventOverTheNextFullHour)
{
    WABComCenterController center;
    center.pluginController()->setFolder(dir.filePath(QStringLiteral("filters")));
    center.comMainView()->resize(1100, 650);
    center.pluginController()->loadOutlineViewWithLocalPluginNode();
    WFKNodePtr phoneCalls;
    for (const WABComCenterSmartFilterPtr &filter : center.pluginController()->smartFiltersArray())
        if (filter->predicateFormat().contains(QStringLiteral("Call")))
            phoneCalls = filter;
    ASSERT_TRUE(phoneCalls);
    center.pluginController()->selectPluginNode(phoneCalls);
    ASSERT_EQ(center.displayController(), center.smartFilterController());
    center.smartFilterController()->selectRecords({first});
    ASSERT_EQ(center.smartFilterController()->selectedObjects().size(), 1);
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    auto *event = qobject_cast<WBRKEvent *>(center.createEventActivated(QDateTime(QDate(2026, 3, 10), QTime(23, 35), zone)));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->dtstart(), QDateTime(QDate(2026, 3, 11), QTime(0, 0), zone));
    EXPECT_EQ(event->dtend(), QDateTime(QDate(2026, 3, 11), QTime(1, 0), zone));
    EXPECT_EQ(linkedTo(event), QSet<QObject *>{first});
}
