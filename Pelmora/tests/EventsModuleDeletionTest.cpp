// Deleting events: refused ones, occurrences by exception dates, whole
// series, and the answers remembered for occurrences.

#include "WABEventDeletion.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKSubscribeInfo.h"
#include "WCKAddressBook.h"
#include "WCKEditableCopyPerson.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QScopeGuard>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Stands for the event trash plug-in: keeps what it is given.
class FakeEventTrash : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void createTrashedEventWithComponent(const QString &text, const QString &source)
    {
        components << text;
        sources << source;
    }
    Q_INVOKABLE void saveEvents() { ++saves; }
    QStringList components;
    QStringList sources;
    int saves = 0;
};

// Stands for the invitation sender: keeps the declines it is asked to send.
class FakeInvitationSender : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool sendStatusToOrganizer(QObject *attendee, QObject *element, const QString &, const QString &)
    {
        declines << qobject_cast<WBRKAttendee *>(attendee)->partStatus().toInt();
        elements << element;
        return true;
    }
    QList<int> declines;
    QList<QObject *> elements;
};

class EventsModuleDeletion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            asked << request.messageText;
            told << request.informativeText;
            platform::AlertAnswer answer;
            answer.button = answers.isEmpty() ? 0 : answers.takeFirst();
            answer.suppressed = tick;
            return answer;
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventDeletion::notAskForSourceKey);
    }

    WBRKEvent *add(const QString &summary, const QDateTime &start)
    {
        auto *context = store.managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, store.primaryStore());
        event->setSummary(summary);
        event->setDtstart(start);
        event->setDtend(start.addSecs(3600));
        return event;
    }
    WBRKEvent *daily(const QString &summary)
    {
        WBRKEvent *source = add(summary, start);
        source->setHasRecurrenceRule(true);
        source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=5"));
        store.resetRecurrenceForEvent(source);
        return source;
    }
    QList<QDate> occurrenceDays(WBRKEvent *source)
    {
        QList<QDate> days;
        for (WBRKEvent *occurrence : source->occurences())
            if (!occurrence->isDeleted())
                days << occurrence->dtstart().toLocalTime().date();
        std::sort(days.begin(), days.end());
        return days;
    }

    WBRKEventManager store;
    const QDateTime start{QDate(2026, 3, 2), QTime(10, 0)};
    QStringList asked;
    QStringList told;
    QList<int> answers;
    bool tick = false;
};

} // namespace

TEST_F(EventsModuleDeletion, RefusedEventsAreToldOnceAndTheOthersStillGo)
{
    WBRKEvent *plain = add(QStringLiteral("plain"), start);
    WBRKEvent *edited = add(QStringLiteral("edited"), start);
    WABEventDeletion deletion(&store);
    deletion.setIsBeingEdited([edited](WBRKEvent *event) { return event == edited; });
    ASSERT_TRUE(store.saveToArchive());
    EXPECT_EQ(deletion.removeEvents({edited, plain}), 1);
    EXPECT_EQ(asked, QStringList{"Edited Event"});
    EXPECT_TRUE(plain->isDeleted());
    EXPECT_FALSE(edited->isDeleted());
}

// A mixed selection: the subscribed events are told first, then the edited
// ones, each alert naming its one event (or "No Summary") or speaking of
// several; whatever is left is still deleted.
TEST_F(EventsModuleDeletion, ReadOnlyThenEditedAlertsNameOneOrSpeakOfSeveral)
{
    const auto subscribed = [this](const QString &summary) {
        WBRKEvent *event = add(summary, start);
        auto *info = store.managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
        store.managedObjectContext()->assignObjectToPersistentStore(info, store.primaryStore());
        event->setSubscribeInfo(info);
        return event;
    };
    WBRKEvent *holiday = subscribed(QString());
    WBRKEvent *edited = add(QStringLiteral("Budget review"), start);
    WBRKEvent *plain = add(QStringLiteral("plain"), start);
    WABEventDeletion deletion(&store);
    QList<WBRKEvent *> beingEdited{edited};
    deletion.setIsBeingEdited([&beingEdited](WBRKEvent *event) { return beingEdited.contains(event); });
    ASSERT_TRUE(store.saveToArchive());

    EXPECT_EQ(deletion.removeEvents({plain, edited, holiday}), 1);
    EXPECT_EQ(asked, (QStringList{"Read-only Event", "Edited Event"}));
    EXPECT_EQ(told, (QStringList{"You cannot delete the subscribed event \"No Summary\" because subscribed events "
                                 "are read only!",
                                 "You cannot delete the currently edited event \"Budget review\"."}));
    EXPECT_TRUE(plain->isDeleted());
    EXPECT_FALSE(holiday->isDeleted());
    EXPECT_FALSE(edited->isDeleted());

    asked.clear();
    told.clear();
    WBRKEvent *feast = subscribed(QStringLiteral("Feast"));
    WBRKEvent *draft = add(QStringLiteral("Draft"), start);
    beingEdited << draft;
    ASSERT_TRUE(store.saveToArchive());
    EXPECT_EQ(deletion.removeEvents({holiday, draft, feast, edited}), 0);
    EXPECT_EQ(asked, (QStringList{"Read-only Events", "Edited Events"}));
    EXPECT_EQ(told, (QStringList{"Some events are subscribed events and can't be deleted because they are read only!",
                                 "Some events are currently edited and can't be deleted."}));
}

TEST_F(EventsModuleDeletion, OneOccurrenceBecomesAnExceptionDateOnItsDay)
{
    WBRKEvent *source = daily(QStringLiteral("standup"));
    QList<WBRKEvent *> occurrences = source->occurences();
    ASSERT_EQ(occurrences.size(), 5);
    std::sort(occurrences.begin(), occurrences.end(),
              [](WBRKEvent *a, WBRKEvent *b) { return a->dtstart() < b->dtstart(); });
    WABEventDeletion deletion(&store);
    answers = {WABEventDeletion::DeleteOccurrence};
    const QDateTime third = occurrences[2]->dtstart();
    EXPECT_EQ(deletion.removeEvents({occurrences[2]}), 1);
    // The question reads as a sentence, not as the key of its text.
    EXPECT_EQ(told, QStringList{"Do you want to delete only this occurrence of the repeating event, or the "
                                "repeating event with all its occurrences?"});
    EXPECT_FALSE(source->isDeleted());
    ASSERT_EQ(source->exdates().size(), 1);
    EXPECT_EQ(source->exdates().first()->valueForKey(QStringLiteral("date")).toDateTime(), third);

    store.resetRecurrenceForEvent(source);
    const QList<QDate> days = occurrenceDays(source);
    EXPECT_FALSE(days.contains(QDate(2026, 3, 4)));
    EXPECT_EQ(days.size(), 4);
}

// A ticked box remembers the answer given, Cancel as well as Delete, for
// every later occurrence of the run, which is then not asked again.
TEST_F(EventsModuleDeletion, ATickedAnswerIsRememberedCancelToo)
{
    struct Case {
        int answer;
        int deletedLater;
        int exdatesAfter;
    };
    const Case cases[] = {
        {WABEventDeletion::CancelOccurrence, 0, 0},
        {WABEventDeletion::DeleteOccurrence, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        asked.clear();
        WBRKEvent *source = daily(QStringLiteral("standup"));
        QList<WBRKEvent *> occurrences = source->occurences();
        WABEventDeletion deletion(&store);
        tick = true;
        answers = {c.answer};
        EXPECT_EQ(deletion.removeEvents({occurrences[0]}), c.deletedLater);
        EXPECT_TRUE(deletion.remembersOccurrenceAnswer());
        tick = false;
        answers = {WABEventDeletion::DeleteOccurrence};
        EXPECT_EQ(deletion.removeEvents({occurrences[1]}), c.deletedLater);
        EXPECT_EQ(asked.size(), 1); // not asked again
        EXPECT_EQ(source->exdates().size(), c.exdatesAfter);
    }
}

// Kept outside (the events pane keeps it in its browser's "do not ask"
// pair): an answer found there is applied without asking, and a ticked one
// is written there, not kept inside.
TEST_F(EventsModuleDeletion, TheRememberedAnswerCanLiveOutside)
{
    WBRKEvent *source = daily(QStringLiteral("standup"));
    const QList<WBRKEvent *> occurrences = source->occurences();
    int kept = WABEventDeletion::DeleteOccurrence;
    QList<int> written;
    WABEventDeletion deletion(&store);
    deletion.setOccurrenceAnswerStore([&kept] { return kept; }, [&](int answer) {
        written << answer;
        kept = answer;
    });
    EXPECT_TRUE(deletion.remembersOccurrenceAnswer());
    EXPECT_EQ(deletion.removeEvents({occurrences[0]}), 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(source->exdates().size(), 1);

    kept = -1;
    EXPECT_FALSE(deletion.remembersOccurrenceAnswer());
    tick = true;
    answers = {WABEventDeletion::CancelOccurrence};
    EXPECT_EQ(deletion.removeEvents({occurrences[1]}), 0);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(written, QList<int>{WABEventDeletion::CancelOccurrence});
    EXPECT_EQ(source->exdates().size(), 1);
    EXPECT_EQ(deletion.removeEvents({occurrences[2]}), 0);
    EXPECT_EQ(asked.size(), 1); // the Cancel written out is read back
}

TEST_F(EventsModuleDeletion, DeletingASourceTakesEveryOccurrenceAndCancelKeepsIt)
{
    WBRKEvent *kept = daily(QStringLiteral("kept"));
    WBRKEvent *source = daily(QStringLiteral("series"));
    const QList<WBRKEvent *> occurrences = source->occurences();
    WABEventDeletion deletion(&store);
    ASSERT_TRUE(store.saveToArchive());
    answers = {1, 0};
    EXPECT_EQ(deletion.removeEvents({kept}), 0);
    EXPECT_FALSE(kept->isDeleted());
    EXPECT_EQ(deletion.removeEvents({source, occurrences.first()}), 6);
    EXPECT_TRUE(source->isDeleted());
    for (WBRKEvent *occurrence : occurrences)
        EXPECT_TRUE(occurrence->isDeleted());
    EXPECT_EQ(asked.size(), 2);
    // "Delete Source" from an occurrence takes the series too.
    WBRKEvent *third = daily(QStringLiteral("third"));
    ASSERT_TRUE(store.saveToArchive());
    answers = {WABEventDeletion::DeleteSeries};
    EXPECT_EQ(deletion.removeEvents({third->occurences().first()}), 6);
    EXPECT_TRUE(third->isDeleted());
}

// The source question's box is stored whichever button was pressed: ticked
// with Cancel, this source stays, and the next source goes without a word.
TEST_F(EventsModuleDeletion, TheSourceQuestionsBoxIsStoredWhateverTheAnswer)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    WBRKEvent *first = daily(QStringLiteral("first"));
    WBRKEvent *second = daily(QStringLiteral("second"));
    WABEventDeletion deletion(&store);
    ASSERT_TRUE(store.saveToArchive());

    tick = true;
    answers = {1};
    EXPECT_EQ(deletion.removeEvents({first}), 0);
    EXPECT_FALSE(first->isDeleted());
    EXPECT_TRUE(defaults.boolForKey(WABEventDeletion::notAskForSourceKey));
    EXPECT_EQ(asked, QStringList{"Delete an event \"source\" of occurences"});

    tick = false;
    EXPECT_EQ(deletion.removeEvents({second}), 6);
    EXPECT_TRUE(second->isDeleted());
    EXPECT_EQ(asked.size(), 1);

    // Unticked, the answer is asked again next time.
    defaults.setBool(false, WABEventDeletion::notAskForSourceKey);
    answers = {0};
    EXPECT_EQ(deletion.removeEvents({first}), 6);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(defaults.boolForKey(WABEventDeletion::notAskForSourceKey));
}

// The trash plug-in, when there, gets each deleted single event and each
// deleted source (not the occurrences) and saves once; without it the
// deletion goes on alone.
TEST_F(EventsModuleDeletion, DeletedEventsAndSourcesGoToTheTrashPlugInWhenThere)
{
    WBRKEvent *plain = add(QStringLiteral("plain"), start);
    WBRKEvent *source = daily(QStringLiteral("standup"));
    WBRKEvent *other = daily(QStringLiteral("review"));
    ASSERT_TRUE(store.saveToArchive());
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventDeletion::notAskForSourceKey);
    WABEventDeletion deletion(&store);
    EXPECT_EQ(deletion.removeEvents({plain}), 1) << "no trash: nothing else happens";

    FakeEventTrash trash;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTrashEventController"), [&] { return &trash; });
    answers = {WABEventDeletion::DeleteOccurrence};
    EXPECT_EQ(deletion.removeEvents({source, other->occurences().first()}), 7);
    // A received invitation is deleted without a copy in the trash.
    WBRKEvent *invitation = add(QStringLiteral("invited"), start);
    invitation->setIsInvitation(true);
    answers = {1}; // "Delete", without notifying
    EXPECT_EQ(deletion.removeEvents({invitation}), 1);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABTrashEventController"));
    ASSERT_EQ(trash.components.size(), 1) << "the source only, not its occurrences nor the other occurrence";
    EXPECT_TRUE(trash.components.first().contains(QStringLiteral("SUMMARY:standup")));
    EXPECT_EQ(trash.sources, QStringList{QStringLiteral("Local")});
    EXPECT_EQ(trash.saves, 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("You were invited to this event")));
}


// Received invitations: "Delete and Notify" with the box ticked answers the
// other invitations of the same deletion, each declined to its organizer
// as the attendee of the own card; an invitation that is an occurrence
// takes its source with it; the next deletion asks again.
TEST_F(EventsModuleDeletion, InvitationsDeletedWithNoticeAskOnceAndTakeTheirSource)
{
    const QString myId = QStringLiteral("own-card:ABPerson");
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->setMe(WCKEditableCopyPerson::personWithDictionary({{platform::kABUIDProperty, myId}})));
    FakeInvitationSender sender;
    platform::ClassRegistry::registerClass(QStringLiteral("WABInvitationSender"), [&] { return &sender; });
    const auto restore = qScopeGuard([book] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABInvitationSender"));
        book->setMe(nullptr);
    });
    auto *context = store.managedObjectContext();
    const auto invite = [&](WBRKEvent *event) {
        event->setIsInvitation(true);
        auto *organizer = context->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
        context->assignObjectToPersistentStore(organizer, store.primaryStore());
        organizer->setEmail(QStringLiteral("boss@example.org"));
        event->setOrganizer(organizer);
        auto *me = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        context->assignObjectToPersistentStore(me, store.primaryStore());
        me->setUniqueId(myId);
        me->setEmail(QStringLiteral("me@example.org"));
        me->setPartStatus(int(WBRKPartStatusNeedsAction));
        event->addAttendeesObject(me);
        return event;
    };
    WBRKEvent *first = invite(add(QStringLiteral("Budget"), start));
    WBRKEvent *second = invite(add(QStringLiteral("Review"), start.addDays(1)));
    WBRKEvent *series = invite(daily(QStringLiteral("Standup")));
    ASSERT_TRUE(store.saveToArchive());
    ASSERT_FALSE(series->occurences().isEmpty());
    WBRKEvent *occurrence = series->occurences().first();

    WABEventDeletion deletion(&store);
    tick = true;
    answers = {0}; // "Delete and Notify"
    const int deleted = deletion.removeEvents({first, second, occurrence});

    EXPECT_EQ(asked, QStringList{"You were invited to this event"});
    EXPECT_EQ(told, QStringList{"Do you want to notify the organizer that you will not attend \"Budget\"?"});
    EXPECT_EQ(sender.declines, QList<int>(3, int(WBRKPartStatusDeclined)));
    EXPECT_EQ(sender.elements, (QList<QObject *>{first, second, series})) << "the occurrence answers for its source";
    EXPECT_TRUE(first->isDeleted());
    EXPECT_TRUE(second->isDeleted());
    EXPECT_TRUE(series->isDeleted());
    EXPECT_EQ(deleted, 2 + 1 + 5);

    // The answer lasted for that deletion only.
    WBRKEvent *third = invite(add(QStringLiteral("Retro"), start));
    tick = false;
    answers = {2}; // "Cancel"
    EXPECT_EQ(deletion.removeEvents({third}), 0);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(third->isDeleted());
}

#include "EventsModuleDeletionTest.moc"
