// What the completion follow-up creates for a chat, call, fax or document
// task: the communication record with the attendees' contacts as
// recipients (never the user, who is the sender), the task's summary as
// subject and, for a fax to one contact, that contact's fax number.

#include "TasksModule2Fixture.h"

#include "../../WexaComKit/tests/ComFixture.h"

#include "WABTaskFollowUpRecords.h"

#include "WBRKTypeTokens.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCMKCoreFax.h"
#include "WCMKCorePerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/objectstore/EntityDescription.h"

using Offer = WABTaskFollowUp::Offer;

namespace {

platform::ABMultiValue phones(const QList<QPair<QString, QString>> &labelled, int primary = 0)
{
    QStringList labels;
    QVariantList values;
    QStringList ids;
    for (const auto &[label, value] : labelled) {
        labels << label;
        values << value;
        ids << QStringLiteral("id-%1").arg(ids.size());
    }
    return platform::ABMultiValue::fromParts(ids, labels, values, ids.value(primary)).value_or(platform::ABMultiValue());
}

} // namespace

TEST(TasksModuleFollowUpRecords, TheFaxNumberIsChosenByLabel)
{
    using platform::kABPhoneHomeFAXLabel;
    using platform::kABPhoneWorkFAXLabel;
    using platform::kABPhoneWorkLabel;
    const QString mobile = QStringLiteral("_$!<Mobile>!$_");
    const struct
    {
        const char *name;
        platform::ABMultiValue phones;
        QString number;
    } rows[] = {
        {"home fax before a work number", phones({{kABPhoneWorkLabel, "1"}, {kABPhoneHomeFAXLabel, "2"}}), "2"},
        {"work fax before home fax", phones({{kABPhoneHomeFAXLabel, "2"}, {kABPhoneWorkFAXLabel, "3"}}), "3"},
        {"no fax: the primary", phones({{kABPhoneWorkLabel, "1"}, {mobile, "4"}}, 1), "4"},
        {"none", platform::ABMultiValue(), ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(WABTaskFollowUpRecords::faxNumber(row.phones), row.number) << row.name;
}

class TasksModuleFollowUpRecordsStore : public TasksModule2
{
protected:
    void SetUp() override
    {
        TasksModule2::SetUp();
        ASSERT_TRUE(comDir.isValid());
        auto source = std::make_unique<FakeContacts>();
        contacts = source.get();
        WCMKContactSource::setShared(std::move(source));
        WCMKCoreRecord::setMetadataDirectoryPath(comDir.filePath(QStringLiteral("meta")));
        WCMKPersonConverter::resetSharedInstance();
        WCMKRecordManager::setSharedInstance(
            std::make_unique<WCMKRecordManager>(comDir.filePath(QStringLiteral("Communications"))));
    }
    void TearDown() override
    {
        WCMKSpotlightQueue::shared().waitUntilIdle();
        WCMKPersonConverter::resetSharedInstance();
        WCMKRecordManager::setSharedInstance(nullptr);
        WCMKContactSource::setShared(nullptr);
        TasksModule2::TearDown();
    }
    static QStringList recipientIdsOf(const WCMKCoreRecord *record)
    {
        QStringList ids;
        for (platform::ManagedObject *person : record->recipients())
            ids << person->valueForKey(QStringLiteral("uniqueId")).toString();
        ids.sort();
        return ids;
    }
    QTemporaryDir comDir;
    FakeContacts *contacts = nullptr;
};

// Recipients: a known contact by id, the contacts of an e-mail address, no
// one for an attendee with neither; the user is the sender only.
TEST_F(TasksModuleFollowUpRecordsStore, ACallTaskGivesACallToItsAttendeesFromTheUser)
{
    contacts->contacts.insert(QStringLiteral("ann"), {QStringLiteral("Ann"), {QStringLiteral("ann@example.org")}, {}});
    contacts->contacts.insert(QStringLiteral("bob"), {QStringLiteral("Bob"), {QStringLiteral("bob@example.org")}, {}});
    contacts->contacts.insert(QStringLiteral("me"), {QStringLiteral("Me"), {QStringLiteral("me@example.org")}, {}});
    contacts->me = QStringLiteral("me");
    WBRKTodo *task = addTask(QStringLiteral("Call about the roof"));
    addAttendee(task, QStringLiteral("ann"), {});
    addAttendee(task, QStringLiteral("unknown-id"), QStringLiteral("bob@example.org"));
    addAttendee(task, QStringLiteral("me"), {});
    addAttendee(task, {}, {});
    ASSERT_TRUE(store()->saveToArchive());

    EXPECT_EQ(WABTaskFollowUpRecords::recipientIds(
                  task, [this](const QString &id) { return contacts->hasPerson(id); },
                  [](const QString &email) {
                      return email == QLatin1String("bob@example.org") ? QSet<QString>{QStringLiteral("bob")}
                                                                       : QSet<QString>{};
                  }),
              (QStringList{QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("me")}));

    WCMKCoreRecord *call = WABTaskFollowUpRecords::createCommunication(task, Offer::PhoneCall);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->entity()->name(), QStringLiteral("Call"));
    EXPECT_EQ(recipientIdsOf(call), (QStringList{QStringLiteral("ann"), QStringLiteral("bob")}))
        << "the user is never a recipient";
    ASSERT_NE(call->sender(), nullptr);
    EXPECT_EQ(call->sender()->valueForKey(QStringLiteral("uniqueId")).toString(), QStringLiteral("me"));
    EXPECT_EQ(call->direction(), 1);
    EXPECT_EQ(call->subject(), QStringLiteral("Call about the roof"));

    for (const auto &[offer, entity] : {std::pair{Offer::Chat, "Chat"}, std::pair{Offer::Fax, "Fax"},
                                        std::pair{Offer::Document, "Document"}}) {
        WCMKCoreRecord *record = WABTaskFollowUpRecords::createCommunication(task, offer);
        ASSERT_NE(record, nullptr) << entity;
        EXPECT_EQ(record->entity()->name(), QString::fromLatin1(entity));
    }
    EXPECT_EQ(WABTaskFollowUpRecords::createCommunication(task, Offer::Meeting), nullptr);
    EXPECT_EQ(WABTaskFollowUpRecords::createCommunication(task, Offer::FollowUpTask), nullptr);
}

// The list's follow-up creates the record on "Create Communication".
TEST_F(TasksModuleFollowUpRecordsStore, TheListsFollowUpCreatesTheCommunication)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, WABTaskFollowUp::dialogKey);
    WBRKTodo *task = addTask(QStringLiteral("Fax the quote"));
    task->setType(kWBRKTypeFax);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    answer(0);
    const WABTaskFollowUp::Result result = list->runCompletionFollowUp(task);
    ASSERT_TRUE(result.shown);
    auto *record = qobject_cast<WCMKCoreRecord *>(result.created);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->entity()->name(), QStringLiteral("Fax"));
    EXPECT_EQ(record->subject(), QStringLiteral("Fax the quote"));
    defaults.removeObjectForKey(WABTaskFollowUp::dialogKey);
}

// The meeting: "Meeting with" and the names of the attendees who are
// contacts, at the start of the current hour for an hour, with the task's
// place, address and note; every attendee a required participant asked to
// reply (a free address keeps its e-mail and name).
TEST_F(TasksModule2, AMeetingTaskGivesAMeetingWithItsAttendees)
{
    WBRKEventManager events(dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::noExpansion());
    ASSERT_TRUE(events.isOpen());
    WBRKTodo *task = addTask(QStringLiteral("Prepare the review"));
    task->setLocation(QStringLiteral("Room 4"));
    task->setUrl(QStringLiteral("https://example.org/review"));
    task->setNote(QStringLiteral("Bring the figures"));
    addAttendee(task, QStringLiteral("ann"), {});
    WBRKAttendee *free = addAttendee(task, {}, QStringLiteral("bob@example.org"));
    free->setCn(QStringLiteral("Bob"));
    WBRKTodo *alone = addTask(QStringLiteral("Prepare alone"));
    WBRKTodo *strangers = addTask(QStringLiteral("Prepare with strangers"));
    addAttendee(strangers, {}, QStringLiteral("eve@example.org"));
    ASSERT_TRUE(store()->saveToArchive());
    const auto names = [](const QString &id) { return id == QLatin1String("ann") ? QStringLiteral("Ann Lee") : QString(); };
    const QDateTime now(QDate(2030, 3, 4), QTime(14, 37, 12), QTimeZone::utc());

    WBRKEvent *meeting = WABTaskFollowUpRecords::createMeeting(task, &events, now, names);
    ASSERT_NE(meeting, nullptr);
    EXPECT_EQ(meeting->summary(), QStringLiteral("Meeting with Ann Lee"));
    EXPECT_EQ(meeting->dtstart(), QDateTime(QDate(2030, 3, 4), QTime(14, 0), QTimeZone::utc()));
    EXPECT_EQ(meeting->dtend(), QDateTime(QDate(2030, 3, 4), QTime(15, 0), QTimeZone::utc()));
    EXPECT_EQ(meeting->location(), QStringLiteral("Room 4"));
    EXPECT_EQ(meeting->url(), QStringLiteral("https://example.org/review"));
    EXPECT_EQ(meeting->note(), QStringLiteral("Bring the figures"));
    EXPECT_FALSE(meeting->isInserted()) << "saved";
    const QList<WBRKAttendee *> guests = meeting->attendees();
    ASSERT_EQ(guests.size(), 2);
    for (WBRKAttendee *guest : guests) {
        EXPECT_EQ(guest->role().toInt(), 20041);
        EXPECT_TRUE(guest->rsvp());
        if (guest->uniqueId().isEmpty()) {
            EXPECT_EQ(guest->email(), QStringLiteral("bob@example.org"));
            EXPECT_EQ(guest->cn(), QStringLiteral("Bob"));
        } else {
            EXPECT_EQ(guest->uniqueId(), QStringLiteral("ann"));
        }
    }
    EXPECT_EQ(WABTaskFollowUpRecords::createMeeting(alone, &events, now, names)->summary(),
              QStringLiteral("Meeting"));
    EXPECT_EQ(WABTaskFollowUpRecords::createMeeting(strangers, &events, now, names)->summary(),
              QStringLiteral("Meeting with"));
    EXPECT_EQ(WABTaskFollowUpRecords::createMeeting(task, nullptr, now, names), nullptr);
}
