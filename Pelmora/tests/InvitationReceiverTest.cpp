// The invitation receiver: iTIP requests and replies from mail and from
// files, the sender checks, the order of updates, occurrences, encodings
// and what goes to the calendar import.

#include "WABCalendarController.h"
#include "WABInvitationFlags.h"
#include "WABHeldInvitations.h"
#include "WABInvitationScanner.h"
#include "WABItipText.h"

#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString kBoss = QStringLiteral("boss@example.org");
const QString kMyAddress = QStringLiteral("me@example.org");

QString calendar(const QString &method, const QString &body)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n")
        + (method.isEmpty() ? QString() : QStringLiteral("METHOD:%1\r\n").arg(method)) + body
        + QStringLiteral("END:VCALENDAR\r\n");
}

struct Event
{
    QString uid = QStringLiteral("uid-1");
    QString summary = QStringLiteral("Planning");
    int sequence = 0;
    QString stamp = QStringLiteral("20261201T090000Z");
    QString organizer = QStringLiteral("ORGANIZER;CN=Boss:mailto:boss@example.org");
    QString attendees = QStringLiteral("ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.org\r\n"
                                       "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:bob@example.org\r\n");
    QString extra;
    QString start = QStringLiteral("20261215T100000Z");
    QString end = QStringLiteral("20261215T110000Z");

    QString text() const
    {
        return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%2\r\nSEQUENCE:%3\r\nDTSTAMP:%4\r\n"
                              "DTSTART:%8\r\nDTEND:%9\r\n%5\r\n%6%7END:VEVENT\r\n")
            .arg(uid, summary)
            .arg(sequence)
            .arg(stamp, organizer, attendees, extra, start, end);
    }
};

class InvitationReceiver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(QString(), false);
        controller()->setStores(events.get(), tasks.get());
        controller()->setHeldInvitations(std::make_unique<WABHeldInvitations>(QString()));
        controller()->setOtherFilesImporter([this](const QStringList &paths) { imported += paths; });
        controller()->setScannerSetup([this](WABInvitationScanner &scanner) {
            scanner.userIdentity = [] { return WABUserIdentity{QStringLiteral("me-uid"), {kMyAddress}}; };
            scanner.linkRecord = [this](platform::ManagedObject *record, const QList<platform::ManagedObject *> &elements) {
                linked.append({record, elements});
            };
        });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            questions << request.messageText;
            return platform::AlertAnswer{answer, false};
        });
        platform::UserDefaults::standardUserDefaults().setBool(true, WABCalendarController::kRetrieveFromMailDefault);
    }

    void TearDown() override
    {
        platform::Alert::setResponder({});
        controller()->setScannerSetup({});
        controller()->setOtherFilesImporter({});
        controller()->setStores(nullptr, nullptr);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABCalendarController::kRetrieveFromMailDefault);
    }

    static WABCalendarController *controller() { return WABCalendarController::sharedInstance(); }

    WABInvitationScanResult fromMail(const QString &text, const QString &from)
    {
        WBRKIcalComponentPtr parsed = WABItipText::parse(WABItipText::normalise(text));
        EXPECT_TRUE(parsed);
        WABInvitationScanner scanner = controller()->scanner();
        WABInvitationOrigin origin;
        origin.senderAddresses = {from};
        origin.genuineSentBy = WABItipText::genuineSentBy(text);
        const WABInvitationScanResult result = WABItipText::method(parsed.get()) == QLatin1String("REPLY")
            ? scanner.scanReply(parsed.get(), origin)
            : scanner.scanRequest(parsed.get(), origin);
        // What is held is kept as the controller keeps it.
        for (const WABHeldComponent &held : result.held)
            controller()->heldInvitations()->add(
                {QString(), held.method, held.uniqueId, held.summary, held.realSender, held.expectedSender, {}, text, {}});
        return result;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    WBRKEvent *event(const QString &uid = QStringLiteral("uid-1")) { return events->findSourceEventWithUniqueId(uid); }

    // The events in a file of the folder, opened again as the program opens
    // them at a start: occurrences made only over the days given.
    void reopenEvents(const WBRKDayWindows &windows)
    {
        controller()->setStores(nullptr, nullptr);
        events = std::make_unique<WBRKEventManager>(folder.filePath(QStringLiteral("Events.coredata")), windows);
        controller()->setStores(events.get(), tasks.get());
    }

    // The user's own event with one attendee, Bob, who has not answered.
    WBRKEvent *ownEventWithBob(const QString &bobAddress = QStringLiteral("bob@example.org"))
    {
        auto *own = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(own, events->primaryStore());
        own->setUniqueId(QStringLiteral("own-1"));
        own->setSummary(QStringLiteral("Review"));
        own->setDtstart(QDateTime(QDate(2026, 12, 20), QTime(9, 0), Qt::UTC));
        own->setDtend(QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC));
        auto *bob = events->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        events->managedObjectContext()->assignObjectToPersistentStore(bob, events->primaryStore());
        bob->setEmail(bobAddress);
        bob->setPartStatus(int(WBRKPartStatusNeedsAction));
        own->addAttendeesObject(bob);
        EXPECT_TRUE(events->saveToArchive());
        return own;
    }

    QString bobReply(const QString &attendeeValue, const QString &partStat = QStringLiteral("ACCEPTED"))
    {
        Event reply;
        reply.uid = QStringLiteral("own-1");
        reply.summary = QStringLiteral("Review");
        reply.organizer = QStringLiteral("ORGANIZER:mailto:me@example.org");
        reply.attendees = QStringLiteral("ATTENDEE;PARTSTAT=%1:%2\r\n").arg(partStat, attendeeValue);
        return calendar(QStringLiteral("REPLY"), reply.text());
    }

    QList<platform::ManagedObject *> replyRecords()
    {
        platform::FetchRequest request(QStringLiteral("ReplyEvent"));
        return events->managedObjectContext()->executeFetchRequest(request);
    }

    QTemporaryDir folder;
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    QStringList imported;
    QStringList questions;
    int answer = 0;
    QList<std::pair<platform::ManagedObject *, QList<platform::ManagedObject *>>> linked;
};

} // namespace

// A first request makes an invitation that waits for an answer; the same
// UID again with a higher SEQUENCE updates it; an older SEQUENCE, or the
// same SEQUENCE with an earlier DTSTAMP, changes nothing.
TEST_F(InvitationReceiver, RequestsMakeAndUpdateAnInvitationInSequenceOrder)
{
    Event first;
    first.sequence = 1;
    fromMail(calendar(QStringLiteral("REQUEST"), first.text()), kBoss);
    WBRKEvent *invitation = event();
    ASSERT_TRUE(invitation);
    EXPECT_TRUE(invitation->isInvitation());
    EXPECT_TRUE(invitation->isNewInvitation());
    EXPECT_TRUE(WABInvitationFlags::sendStatus(invitation));
    EXPECT_EQ(invitation->summary(), "Planning");

    struct Case
    {
        const char *what;
        int sequence;
        const char *stamp;
        const char *summary;
        const char *expected;
    };
    const Case cases[] = {
        {"a higher sequence updates", 2, "20261202T090000Z", "Planning, moved", "Planning, moved"},
        {"a lower sequence is ignored", 1, "20261210T090000Z", "Stale", "Planning, moved"},
        {"the same sequence with an older stamp is ignored", 2, "20261130T090000Z", "Older", "Planning, moved"},
        {"the same sequence with a newer stamp updates", 2, "20261203T090000Z", "Planning, final", "Planning, final"},
    };
    for (const Case &c : cases) {
        Event next;
        next.sequence = c.sequence;
        next.stamp = QString::fromLatin1(c.stamp);
        next.summary = QString::fromLatin1(c.summary);
        fromMail(calendar(QStringLiteral("REQUEST"), next.text()), kBoss);
        EXPECT_EQ(event()->summary(), QString::fromLatin1(c.expected)) << c.what;
    }
    EXPECT_FALSE(invitation->isNewInvitation());
    EXPECT_FALSE(WABInvitationFlags::sendStatus(invitation));
    EXPECT_EQ(events->findAllInvitEvents().size(), 1);
}

// The scheduling status a server writes on attendees is renamed for the
// parser; an invitation whose title speaks of it keeps its words.
TEST_F(InvitationReceiver, ATitleThatSpeaksOfTheSchedulingStatusKeepsItsWords)
{
    Event first;
    first.summary = QStringLiteral("Fix SCHEDULE-STATUS=2.0 in the replies");
    const QString text = calendar(QStringLiteral("REQUEST"), first.text())
                             .replace(QStringLiteral("ATTENDEE;"), QStringLiteral("ATTENDEE;SCHEDULE-STATUS=1.2;"));
    ASSERT_TRUE(text.contains(QLatin1String("ATTENDEE;SCHEDULE-STATUS=1.2;")));
    fromMail(text, kBoss);
    ASSERT_TRUE(event());
    EXPECT_EQ(event()->summary(), "Fix SCHEDULE-STATUS=2.0 in the replies");
}

// A calendar service writing from an address of its own, or anyone else:
// nothing changes until the user accepts the held message, which then applies.
TEST_F(InvitationReceiver, MessagesFromAnotherSenderWaitForTheUser)
{
    struct Case
    {
        const char *what;
        const char *organizerLine;
        const char *from;
        bool applied;
    };
    const Case cases[] = {
        {"from the organizer", "ORGANIZER:mailto:boss@example.org", "boss@example.org", true},
        {"the organizer's address in capitals with MAILTO:", "ORGANIZER:MAILTO:Boss@Example.ORG", "BOSS@example.org",
         true},
        {"a delegate the organizer names", "ORGANIZER;SENT-BY=\"mailto:assistant@example.org\":mailto:boss@example.org",
         "assistant@example.org", true},
        {"a SENT-BY made from an EMAIL parameter", "ORGANIZER;EMAIL=\"svc@calendar.example\":mailto:boss@example.org",
         "svc@calendar.example", false},
        {"a calendar service", "ORGANIZER:mailto:boss@example.org", "noreply@calendar.example", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        Event request;
        request.uid = QStringLiteral("uid-%1").arg(++n);
        request.organizer = QString::fromLatin1(c.organizerLine);
        const WABInvitationScanResult result
            = fromMail(calendar(QStringLiteral("REQUEST"), request.text()), QString::fromLatin1(c.from));
        EXPECT_EQ(event(request.uid) != nullptr, c.applied) << c.what;
        EXPECT_EQ(result.held.isEmpty(), c.applied) << c.what;
        if (!c.applied) {
            ASSERT_EQ(result.held.size(), 1) << c.what;
            EXPECT_EQ(result.held.first().realSender, QString::fromLatin1(c.from).toLower()) << c.what;
        }
    }

    // Accepting the held service message applies it.
    const QList<WABHeldInvitation> held = controller()->heldInvitations()->all();
    ASSERT_EQ(held.size(), 2);
    EXPECT_TRUE(controller()->acceptHeldInvitation(held.last().identifier));
    ASSERT_TRUE(event(held.last().uniqueId));
    EXPECT_TRUE(event(held.last().uniqueId)->isInvitation());
    EXPECT_EQ(controller()->heldInvitations()->all().size(), 1);

    // An update of a stored invitation from anyone but its stored organizer is held too.
    Event update;
    update.uid = QStringLiteral("uid-1");
    update.sequence = 5;
    update.summary = QStringLiteral("Hijacked");
    update.organizer = QStringLiteral("ORGANIZER:mailto:mallory@example.org");
    fromMail(calendar(QStringLiteral("REQUEST"), update.text()), QStringLiteral("mallory@example.org"));
    EXPECT_EQ(event(QStringLiteral("uid-1"))->summary(), "Planning");
}

// A reply counts only from the attendee it answers for; the address matches
// whatever the spelling of "mailto:" and the case of its letters.
TEST_F(InvitationReceiver, RepliesComeFromTheirAttendee)
{
    struct Case
    {
        const char *what;
        const char *stored;
        const char *attendee;
        const char *from;
        bool recorded;
    };
    const Case cases[] = {
        {"plain", "bob@example.org", "mailto:bob@example.org", "bob@example.org", true},
        {"MAILTO: and capitals", "bob@example.org", "MAILTO:Bob@Example.ORG", "BOB@example.org", true},
        {"stored in capitals", "Bob@Example.org", "mailto:bob@example.org", "bob@example.org", true},
        {"someone else answering for Bob", "bob@example.org", "mailto:bob@example.org", "eve@example.org", false},
    };
    for (const Case &c : cases) {
        SetUp();
        WBRKEvent *own = ownEventWithBob(QString::fromLatin1(c.stored));
        own->setSendUpdate(true);
        fromMail(bobReply(QString::fromLatin1(c.attendee)), QString::fromLatin1(c.from));
        WBRKAttendee *bob = own->attendees().first();
        EXPECT_EQ(bob->partStatus().toInt(), c.recorded ? int(WBRKPartStatusAccepted) : int(WBRKPartStatusNeedsAction))
            << c.what;
        EXPECT_EQ(replyRecords().size(), c.recorded ? 1 : 0) << c.what;
        EXPECT_EQ(own->sendUpdate(), !c.recorded) << c.what;
        if (c.recorded) {
            platform::ManagedObject *record = replyRecords().first();
            EXPECT_EQ(record->valueForKey(QStringLiteral("refUniqueId")).toString(), "own-1") << c.what;
            EXPECT_EQ(record->valueForKey(QStringLiteral("attendeePartStatus")).toInt(), int(WBRKPartStatusAccepted));
            auto *copy = qobject_cast<WBRKEvent *>(record->objectForKey(QStringLiteral("event")));
            ASSERT_TRUE(copy) << c.what;
            EXPECT_TRUE(copy->isReply());
            EXPECT_EQ(copy->summary(), "Review");
        }
    }

    // Eve's reply, held, applies once the user accepts it.
    const QList<WABHeldInvitation> held = controller()->heldInvitations()->all();
    ASSERT_FALSE(held.isEmpty());
    EXPECT_EQ(held.last().realSender, "eve@example.org");
    EXPECT_TRUE(controller()->acceptHeldInvitation(held.last().identifier));
    EXPECT_EQ(event(QStringLiteral("own-1"))->attendees().first()->partStatus().toInt(), int(WBRKPartStatusAccepted));

    // The same answer again records nothing more.
    fromMail(bobReply(QStringLiteral("mailto:bob@example.org")), QStringLiteral("bob@example.org"));
    EXPECT_EQ(replyRecords().size(), 1);
}

// A request for one occurrence replaces the generated occurrence by a
// detached one carrying the new values; an unknown occurrence is ignored.
TEST_F(InvitationReceiver, AnOccurrenceRequestDetachesTheGeneratedOccurrence)
{
    Event series;
    series.extra = QStringLiteral("RRULE:FREQ=DAILY;COUNT=5\r\n");
    fromMail(calendar(QStringLiteral("REQUEST"), series.text()), kBoss);
    WBRKEvent *source = event();
    ASSERT_TRUE(source);
    ASSERT_EQ(source->occurences().size(), 5);

    Event third;
    third.summary = QStringLiteral("Planning, in room 4");
    third.sequence = 1;
    third.extra = QStringLiteral("RECURRENCE-ID:20261217T100000Z\r\n");
    const WABInvitationScanResult detaching = fromMail(calendar(QStringLiteral("REQUEST"), third.text()), kBoss);
    EXPECT_EQ(detaching.ignored, 0);
    ASSERT_EQ(source->recurevents().size(), 1);
    WBRKEvent *detached = source->recurevents().first();
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_EQ(detached->summary(), "Planning, in room 4");
    EXPECT_EQ(detached->recurrenceId(), QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));
    int generatedOnThatDay = 0;
    for (WBRKEvent *occurrence : source->madeOccurences())
        if (!occurrence->isDeleted() && !occurrence->isIcsDetached()
            && occurrence->recurrenceId() == detached->recurrenceId())
            ++generatedOnThatDay;
    EXPECT_EQ(generatedOnThatDay, 0);

    Event unknown = third;
    unknown.summary = QStringLiteral("Nowhere");
    unknown.extra = QStringLiteral("RECURRENCE-ID:20270301T100000Z\r\n");
    const WABInvitationScanResult result = fromMail(calendar(QStringLiteral("REQUEST"), unknown.text()), kBoss);
    EXPECT_EQ(result.ignored, 1);
    EXPECT_EQ(source->recurevents().size(), 1);
}

// A request for one occurrence of a series, received when the store was
// opened for the days before that occurrence (as at a start before the
// first meeting): the occurrence is made and detached at its new hour, and
// the series makes no second one on its day at the next opening.
TEST_F(InvitationReceiver, AnOccurrenceRequestReachesAnOccurrenceBeyondTheOpenedDays)
{
    struct Case
    {
        const char *name;
        QString zone; // "Z", or nothing for a floating series
    };
    const Case cases[] = {{"in UTC", QStringLiteral("Z")}, {"floating", QString()}};
    const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC); };
    // A floating series keeps its wall-clock times as UTC ones.
    const QDateTime movedId = at(22, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.filePath(QStringLiteral("Events.coredata")));
        reopenEvents(WBRKDayWindows::all());
        Event series;
        series.start = QStringLiteral("20261215T100000") + c.zone;
        series.end = QStringLiteral("20261215T110000") + c.zone;
        series.extra = QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=4\r\n");
        fromMail(calendar(QStringLiteral("REQUEST"), series.text()), kBoss);
        ASSERT_TRUE(event());

        // Opened at midnight of the first meeting's day: next week's is not made.
        reopenEvents(WBRKDayWindows::between({{at(15, 0), at(22, 0)}}));
        WBRKEvent *source = event();
        ASSERT_TRUE(source);
        ASSERT_EQ(source->occurences().size(), 1);

        Event moved = series;
        moved.sequence = 1;
        moved.stamp = QStringLiteral("20261202T090000Z");
        moved.start = QStringLiteral("20261222T150000") + c.zone;
        moved.end = QStringLiteral("20261222T160000") + c.zone;
        moved.extra = QStringLiteral("RECURRENCE-ID:20261222T100000%1\r\n").arg(c.zone);
        EXPECT_EQ(fromMail(calendar(QStringLiteral("REQUEST"), moved.text()), kBoss).ignored, 0);
        ASSERT_EQ(source->recurevents().size(), 1);
        EXPECT_EQ(source->recurevents().first()->recurrenceId(), movedId);
        EXPECT_EQ(source->recurevents().first()->dtstart().time(), QTime(15, 0));
        // The occurrence made before is kept.
        EXPECT_EQ(source->occurences().size(), 1);

        reopenEvents(WBRKDayWindows::between({{at(22, 0), at(29, 0)}}));
        source = event();
        ASSERT_TRUE(source);
        ASSERT_EQ(source->recurevents().size(), 1);
        EXPECT_EQ(source->recurevents().first()->dtstart().time(), QTime(15, 0));
        for (WBRKEvent *occurrence : source->occurences())
            EXPECT_NE(occurrence->recurrenceId(), movedId) << "a second meeting on the moved one's day";
    }
}

// Alarms of a received request are never taken (a procedure or a file to
// open would run on the user's machine).
TEST_F(InvitationReceiver, ARequestsAlarmsAreNotTaken)
{
    Event request;
    request.extra = QStringLiteral("BEGIN:VALARM\r\nACTION:PROCEDURE\r\nATTACH:file:///bin/sh\r\n"
                                   "TRIGGER:-PT15M\r\nEND:VALARM\r\n"
                                   "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n");
    fromMail(calendar(QStringLiteral("REQUEST"), request.text()), kBoss);
    ASSERT_TRUE(event());
    EXPECT_TRUE(event()->alarms().isEmpty());
}

// Decoding: UTF-8 first (accents survive), a declared charset next, Mac
// OS Roman for the rest.
TEST_F(InvitationReceiver, TextIsDecodedUtf8FirstThenCharsetThenMacRoman)
{
    const QString accents = QStringLiteral("Réunion au café à Zürich");
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"UTF-8", accents.toUtf8(), accents},
        {"Latin-1 with its CHARSET", QByteArray("SUMMARY;CHARSET=ISO-8859-1:") + accents.toLatin1(),
         QStringLiteral("SUMMARY;CHARSET=ISO-8859-1:") + accents},
        {"Mac OS Roman", QByteArray("caf\x8e"), QStringLiteral("café")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABItipText::decode(c.bytes), c.expected) << c.what;

    // Through a file the user opens and agrees to apply.
    Event request;
    request.summary = accents;
    const QString path = writeFile(QStringLiteral("invite.ics"), calendar(QStringLiteral("REQUEST"), request.text()).toUtf8());
    controller()->checkCalendarWithFilenames({path});
    ASSERT_EQ(questions.size(), 1);
    ASSERT_TRUE(event());
    EXPECT_EQ(event()->summary(), accents);
}

// An opened file says what it would change and asks: Cancel changes
// nothing. A file with PUBLISH, or without METHOD, asks with the count of
// what it holds and goes to the calendar import only on Import; what is no
// calendar goes there unasked, for the import to say why it gives nothing.
TEST_F(InvitationReceiver, FilesAskFirstAndOtherCalendarsGoToTheImport)
{
    Event request;
    const QString invitation = writeFile(QStringLiteral("a.ics"), calendar(QStringLiteral("REQUEST"), request.text()).toUtf8());
    const QString published = writeFile(QStringLiteral("b.ics"), calendar(QStringLiteral("PUBLISH"), request.text()).toUtf8());
    const QString plain = writeFile(QStringLiteral("c.ics"), calendar(QString(), request.text()).toUtf8());
    const QString garbage = writeFile(QStringLiteral("d.ics"), "not a calendar");
    answer = 1; // Cancel
    controller()->checkCalendarWithFilenames({invitation, published, plain, garbage});
    EXPECT_EQ(questions, (QStringList{questions.value(0), QStringLiteral("Import the calendar file \"b.ics\"?"),
                                      QStringLiteral("Import the calendar file \"c.ics\"?")}));
    EXPECT_FALSE(event());
    EXPECT_EQ(imported, QStringList{garbage});

    questions.clear();
    imported.clear();
    answer = 0; // Import
    controller()->checkCalendarWithFilenames({published, plain});
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(imported, (QStringList{published, plain}));
}

// The mail road: every part is read, one without text does not stop the
// next; the e-mail is linked to what it touched; with the preference off
// nothing is read.
TEST_F(InvitationReceiver, MailPartsAreScannedAndLinked)
{
    WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
    platform::ManagedObjectContext *context = records->managedObjectContext();
    platform::ManagedObject *mail = context->insertNewObjectForEntityForName(QStringLiteral("Email"));
    context->assignObjectToPersistentStore(mail, records->primaryStore());
    platform::ManagedObject *sender = context->insertNewObjectForEntityForName(QStringLiteral("EmailPerson"));
    context->assignObjectToPersistentStore(sender, records->primaryStore());
    sender->setValueForKey(kBoss, QStringLiteral("address"));
    mail->setObjectForKey(sender, QStringLiteral("sender"));
    ASSERT_TRUE(context->save());
    const QString uri = mail->objectID().URIRepresentation().toString();

    Event a, c;
    a.uid = QStringLiteral("mail-a");
    c.uid = QStringLiteral("mail-c");
    const QVariantList parts{
        QVariantMap{{"data", calendar(QStringLiteral("REQUEST"), a.text())}, {"fileName", "a.ics"}, {"messageObjectID", uri}},
        QVariantMap{{"data", QString()}, {"fileName", "b.ics"}, {"messageObjectID", uri}},
        QVariantMap{{"data", calendar(QStringLiteral("REQUEST"), c.text())}, {"fileName", "c.ics"}, {"messageObjectID", uri}},
    };
    controller()->listenInvitationEmailsNotification();

    platform::UserDefaults::standardUserDefaults().setBool(false, WABCalendarController::kRetrieveFromMailDefault);
    platform::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("WCMKCoreMessageIsInvitationNotification"), nullptr, {}, {{QStringLiteral("Invitations"), parts}});
    EXPECT_FALSE(event(QStringLiteral("mail-a")));

    platform::UserDefaults::standardUserDefaults().setBool(true, WABCalendarController::kRetrieveFromMailDefault);
    platform::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("WCMKCoreMessageIsInvitationNotification"), nullptr, {}, {{QStringLiteral("Invitations"), parts}});
    ASSERT_TRUE(event(QStringLiteral("mail-a")));
    ASSERT_TRUE(event(QStringLiteral("mail-c")));
    ASSERT_EQ(linked.size(), 2);
    EXPECT_EQ(linked.first().first, mail);
    EXPECT_EQ(linked.last().second, QList<platform::ManagedObject *>{event(QStringLiteral("mail-c"))});
}

// A reply naming several attendees of the user's own task or event records
// the first that changes its answer, after any that repeat what is stored:
// a delegator repeating DELEGATED does not hide its delegate's acceptance.
TEST_F(InvitationReceiver, AnUnchangedAttendeeDoesNotHideTheNextAnswer)
{
    struct Case
    {
        const char *what;
        bool task;
    };
    for (const Case &c : {Case{"task", true}, Case{"event", false}}) {
        SetUp();
        platform::ManagedObjectContext *context
            = c.task ? tasks->managedObjectContext() : events->managedObjectContext();
        platform::PersistentStore *store = c.task ? tasks->primaryStore() : events->primaryStore();
        WBRKCalendarElement *own = c.task
            ? static_cast<WBRKCalendarElement *>(context->insertNewObjectForEntityForName(QStringLiteral("Todo")))
            : static_cast<WBRKCalendarElement *>(context->insertNewObjectForEntityForName(QStringLiteral("Event")));
        ASSERT_TRUE(own) << c.what;
        context->assignObjectToPersistentStore(own, store);
        own->setUniqueId(QStringLiteral("own-2"));
        own->setSummary(QStringLiteral("Handover"));
        own->setSendUpdate(true);
        const auto attendee = [&](const QString &address, int status) {
            auto *person = qobject_cast<WBRKAttendee *>(context->insertNewObjectForEntityForName(QStringLiteral("Attendee")));
            context->assignObjectToPersistentStore(person, store);
            person->setEmail(address);
            person->setPartStatus(status);
            own->addAttendeesObject(person);
            return person;
        };
        WBRKAttendee *bob = attendee(QStringLiteral("bob@example.org"), int(WBRKPartStatusDelegated));
        WBRKAttendee *ann = attendee(QStringLiteral("ann@example.org"), int(WBRKPartStatusNeedsAction));
        ASSERT_TRUE(c.task ? tasks->saveToArchive() : events->saveToArchive()) << c.what;

        const QString kind = c.task ? QStringLiteral("VTODO") : QStringLiteral("VEVENT");
        const QString reply = calendar(
            QStringLiteral("REPLY"),
            QStringLiteral("BEGIN:%1\r\nUID:own-2\r\nDTSTAMP:20261201T090000Z\r\n"
                           "ORGANIZER:mailto:me@example.org\r\n"
                           "ATTENDEE;PARTSTAT=DELEGATED;DELEGATED-TO=\"mailto:ann@example.org\":mailto:bob@example.org\r\n"
                           "ATTENDEE;PARTSTAT=ACCEPTED;DELEGATED-FROM=\"mailto:bob@example.org\":mailto:ann@example.org\r\n"
                           "END:%1\r\n")
                .arg(kind));
        WBRKIcalComponentPtr parsed = WABItipText::parse(WABItipText::normalise(reply));
        ASSERT_TRUE(parsed) << c.what;
        WABInvitationScanner scanner = controller()->scanner();
        WABInvitationOrigin origin;
        origin.userApproved = true;
        scanner.scanReply(parsed.get(), origin);

        EXPECT_EQ(bob->partStatus().toInt(), int(WBRKPartStatusDelegated)) << c.what;
        EXPECT_EQ(ann->partStatus().toInt(), int(WBRKPartStatusAccepted)) << c.what;
        EXPECT_FALSE(own->sendUpdate()) << c.what;
        platform::FetchRequest request(c.task ? QStringLiteral("ReplyTodo") : QStringLiteral("ReplyEvent"));
        const QList<platform::ManagedObject *> records = context->executeFetchRequest(request);
        ASSERT_EQ(records.size(), 1) << c.what;
        EXPECT_EQ(records.first()->valueForKey(QStringLiteral("attendeeEmail")).toString(), "ann@example.org")
            << c.what;
    }
}

// The user's own messages coming back: a request for the user's own event
// changes nothing yet links its e-mail to it; the user's answer to someone
// else's invitation records a reply that names the organizer, carries the
// user's stored answer and is marked as the user's own.
TEST_F(InvitationReceiver, TheUsersOwnMessagesComingBack)
{
    WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
    platform::ManagedObjectContext *context = records->managedObjectContext();
    platform::ManagedObject *mail = context->insertNewObjectForEntityForName(QStringLiteral("Email"));
    context->assignObjectToPersistentStore(mail, records->primaryStore());

    WBRKEvent *own = ownEventWithBob();
    Event request;
    request.uid = QStringLiteral("own-1");
    request.summary = QStringLiteral("Renamed by my own request");
    request.organizer = QStringLiteral("ORGANIZER:mailto:me@example.org");
    WBRKIcalComponentPtr parsed
        = WABItipText::parse(WABItipText::normalise(calendar(QStringLiteral("REQUEST"), request.text())));
    ASSERT_TRUE(parsed);
    WABInvitationOrigin origin;
    origin.senderAddresses = {kMyAddress};
    origin.emailRecord = mail;
    const WABInvitationScanResult result = controller()->scanner().scanRequest(parsed.get(), origin);
    EXPECT_EQ(own->summary(), "Review") << "the user's own event is left as it is";
    EXPECT_FALSE(own->isInvitation());
    EXPECT_TRUE(result.held.isEmpty());
    ASSERT_EQ(linked.size(), 1);
    EXPECT_EQ(linked.first().first, mail);
    EXPECT_EQ(linked.first().second, QList<platform::ManagedObject *>{own});

    // Someone else's invitation, answered by the user.
    Event invitation;
    fromMail(calendar(QStringLiteral("REQUEST"), invitation.text()), kBoss);
    WBRKEvent *received = event();
    ASSERT_TRUE(received);
    WBRKAttendee *mine = nullptr;
    for (WBRKAttendee *attendee : received->attendees())
        if (WABItipText::address(attendee->email()) == kMyAddress)
            mine = attendee;
    ASSERT_TRUE(mine);
    mine->setPartStatus(int(WBRKPartStatusTentative));
    Event answer;
    answer.attendees = QStringLiteral("ATTENDEE;PARTSTAT=TENTATIVE:mailto:me@example.org\r\n");
    const qsizetype before = replyRecords().size();

    fromMail(calendar(QStringLiteral("REPLY"), answer.text()), QStringLiteral("eve@example.org"));
    EXPECT_EQ(replyRecords().size(), before) << "an answer in the user's name from someone else is held";

    fromMail(calendar(QStringLiteral("REPLY"), answer.text()), kMyAddress);
    ASSERT_EQ(replyRecords().size(), before + 1);
    platform::ManagedObject *record = nullptr;
    for (platform::ManagedObject *r : replyRecords())
        if (r->valueForKey(QStringLiteral("refUniqueId")).toString() == QLatin1String("uid-1"))
            record = r;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->valueForKey(QStringLiteral("attendeeEmail")).toString(), kBoss);
    EXPECT_EQ(record->valueForKey(QStringLiteral("attendeePartStatus")).toInt(), int(WBRKPartStatusTentative));
    EXPECT_TRUE(record->valueForKey(QStringLiteral("recievedDate")).toDateTime().isValid());
    auto *copy = qobject_cast<WBRKEvent *>(record->objectForKey(QStringLiteral("event")));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isReply());
    EXPECT_TRUE(copy->isInvitation()) << "the user's own answer";
    EXPECT_EQ(copy->summary(), "Planning");
    EXPECT_EQ(copy->dtstart(), received->dtstart());
}

// Calendar subscriptions are not offered: the address is only answered
// with a note, and nothing is read or stored.
TEST_F(InvitationReceiver, ASubscriptionAddressIsAnsweredWithANote)
{
    platform::AlertRequest shown;
    int alerts = 0;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        shown = request;
        ++alerts;
        return platform::AlertAnswer{0, false};
    });
    controller()->startSubscriptionToURL(QStringLiteral("webcal://example.org/holidays.ics"));
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(shown.messageText, "Subscribe to calendars is not yet ready");
    EXPECT_EQ(shown.informativeText, "... maybe one day");
    EXPECT_TRUE(shown.buttons.isEmpty()) << "the one button \"OK\"";
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_TRUE(events->findAllInvitEvents().isEmpty());
}
