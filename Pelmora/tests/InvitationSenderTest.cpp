// The invitation sender through the real message editor and e-mail kit, to
// an SMTP server on the loopback address: what the attached iTIP file
// holds, who the message goes to, when the element's flags change, and a
// file that cannot be written.

#include "EmailTemplateFixture.h"
#include "WABInvitationFlags.h"

#include "WABInvitationFile.h"
#include "WABInvitationSender.h"
#include "WABInvitationSending.h"
#include "WABMailSettings.h"

#include "WABColumnIdentifiers.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"
#include "WexaEmailKit/tests/ScriptedSmtpServer.h"

#include "platform/foundation/ClassRegistry.h"

#include <QDir>
#include <functional>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <libical/ical.h>

namespace {

class InvitationSenderTest : public EmailTemplateFixture
{
protected:
    void SetUp() override
    {
        EmailTemplateFixture::SetUp();
        if (HasFatalFailure())
            return;
        platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookMailTemplates"),
                                               [] { return WABAddressBookMailTemplates::sharedInstance(); });
        server = std::make_unique<ScriptedSmtpServer>(QStringLiteral(":/templates-smtp"));
        ASSERT_TRUE(server->isListening());
        platform::UserDefaults &d = platform::UserDefaults::standardUserDefaults();
        d.setInteger(1, WABMailSettings::kMailSenderInteger);
        d.setObject(QStringLiteral("127.0.0.1:%1").arg(server->serverPort()), WABMailSettings::kReminderSMTP);
        d.setBool(false, WABMailSettings::kNeedsSMTPAuthentication);
        d.setBool(false, WABMailSettings::kNeedsSSLAuthentication);
        events = std::make_unique<WBRKEventManager>(QString(), false);
        meeting = newEvent(QStringLiteral("Budget meeting"));
    }
    void TearDown() override
    {
        for (WMEKDocument *document : WMEKDocumentController::documents())
            document->close();
        platform::UserDefaults &d = platform::UserDefaults::standardUserDefaults();
        for (const QString &key : {WABMailSettings::kMailSenderInteger, WABMailSettings::kReminderSMTP,
                                   WABMailSettings::kNeedsSMTPAuthentication, WABMailSettings::kNeedsSSLAuthentication})
            d.removeObjectForKey(key);
        QDir folder(WABInvitationFile::folder(false));
        if (QFileInfo(folder.path()).isFile())
            QFile::remove(folder.path());
        EmailTemplateFixture::TearDown();
    }

    WBRKEvent *newEvent(const QString &summary)
    {
        auto *event = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(event, events->primaryStore());
        event->setUniqueId(summary.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
        event->setSummary(summary);
        event->setDtstart(QDateTime(QDate(2026, 12, 21), QTime(14, 0), Qt::UTC));
        event->setDtend(QDateTime(QDate(2026, 12, 21), QTime(15, 0), Qt::UTC));
        return event;
    }
    WBRKAttendee *attendee(WBRKEvent *event, const QString &email, int role = WBRKRoleRequired)
    {
        auto *a = events->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        events->managedObjectContext()->assignObjectToPersistentStore(a, events->primaryStore());
        a->setEmail(email);
        a->setRole(role);
        a->setPartStatus(int(WBRKPartStatusNeedsAction));
        event->addAttendeesObject(a);
        return a;
    }
    QString request(WBRKEvent *event)
    {
        return WBRKSchedulingMessages::icsStringRepresentation(
            WBRKSchedulingMessages::requestComponent(event->component(), {}, QStringLiteral("me@example.org"),
                                                     QStringLiteral("Me"), PRO_ID)
                .get());
    }
    QString reply(WBRKEvent *event, WBRKAttendee *me)
    {
        return WBRKSchedulingMessages::icsStringRepresentation(
            WBRKSchedulingMessages::replyComponent(event->componentWithAttendee(me), {}, PRO_ID).get());
    }
    static WABInvitationSender *sender() { return WABInvitationSender::sharedInstance(); }
    bool sendAndWait(WMEKDocument *document)
    {
        document->setSender(QStringLiteral("me@example.org"), QStringLiteral("Me"));
        QSignalSpy finished(document, &WMEKDocument::sendingFinished);
        document->sendActivated();
        return finished.count() > 0 || finished.wait(15000);
    }
    static QString propertyOf(const QString &ics, icalproperty_kind kind, icalcomponent_kind in = ICAL_VCALENDAR_COMPONENT)
    {
        icalcomponent *calendar = icalparser_parse_string(ics.toUtf8().constData());
        if (!calendar)
            return {};
        icalcomponent *component = in == ICAL_VCALENDAR_COMPONENT ? calendar : icalcomponent_get_first_component(calendar, in);
        icalproperty *property = component ? icalcomponent_get_first_property(component, kind) : nullptr;
        const QString value = property ? QString::fromUtf8(icalproperty_get_value_as_string(property)) : QString();
        icalcomponent_free(calendar);
        return value;
    }
    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The answer to a series whose `parts` (source, generated and detached
    // occurrences) all wait for it: closed unsent, all still do; sent, none.
    void expectASentAnswerClearsTheSeries(const std::function<QList<WBRKCalendarElement *>()> &parts,
                                          WBRKAttendee *me, WBRKCalendarElement *source, const QString &answer)
    {
        ASSERT_EQ(parts().size(), 5) << "source, three generated, one detached";
        for (WBRKCalendarElement *part : parts())
            WABInvitationFlags::setSendStatus(part, true);
        const auto due = [&] {
            QList<bool> flags;
            for (WBRKCalendarElement *part : parts())
                flags << WABInvitationFlags::sendStatus(part);
            return flags;
        };
        ASSERT_TRUE(sender()->sendStatusToOrganizer(me, source, answer, QString()));
        sender()->lastDocument()->close();
        EXPECT_EQ(due(), QList<bool>(5, true)) << "closed unsent";

        ASSERT_TRUE(sender()->sendStatusToOrganizer(me, source, answer, QString()));
        ASSERT_TRUE(sendAndWait(sender()->lastDocument()));
        EXPECT_EQ(due(), QList<bool>(5, false));
        EXPECT_TRUE(source->isAnswered());
    }

    std::unique_ptr<ScriptedSmtpServer> server;
    std::unique_ptr<WBRKEventManager> events;
    WBRKEvent *meeting = nullptr;
};

} // namespace

TEST_F(InvitationSenderTest, AnInvitationGoesToTheAttendeesWithItsFileAndClearsTheFlagsOnceSent)
{
    const QList<WBRKAttendee *> attendees{attendee(meeting, QStringLiteral("ann@example.org")),
                                          attendee(meeting, QString()),
                                          attendee(meeting, QStringLiteral("cy@example.org"), WBRKRoleNone),
                                          attendee(meeting, QStringLiteral("dee@example.org"), WBRKRoleOptional)};
    meeting->setSendInvitation(true);
    meeting->setSendUpdate(true);
    ASSERT_TRUE(events->saveToArchive());
    QVariantList list;
    for (WBRKAttendee *a : attendees)
        list << QVariant::fromValue<QObject *>(a);

    ASSERT_TRUE(sender()->sendInvitationToAttendees(list, meeting, request(meeting), QString()));
    WMEKDocument *document = sender()->lastDocument();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->invitStatus(), int(WMEKDocument::Request));
    QStringList addresses;
    for (const WMEKRecipientPtr &r : document->recipients())
        addresses << r->emailAddress();
    EXPECT_EQ(addresses, (QStringList{"ann@example.org", "dee@example.org"})) << "no e-mail or role 20044: left out";

    ASSERT_EQ(document->attachments().size(), 1);
    const QString file = document->attachments().first();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("Event-")));
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QString ics = fileText(file);
    EXPECT_EQ(propertyOf(ics, ICAL_METHOD_PROPERTY), "REQUEST");
    EXPECT_EQ(propertyOf(ics, ICAL_PRODID_PROPERTY), "-//Norvale //Pelmora 3.0//EN");
    EXPECT_EQ(propertyOf(ics, ICAL_ORGANIZER_PROPERTY, ICAL_VEVENT_COMPONENT).toLower(), "mailto:me@example.org");

    EXPECT_TRUE(meeting->sendInvitation()) << "nothing is marked before the message is sent";
    ASSERT_TRUE(sendAndWait(document));
    ASSERT_EQ(server->messages().size(), 1);
    EXPECT_EQ(server->commandsStartingWith("RCPT TO").size(), 2);
    EXPECT_TRUE(server->messages().first().contains("Event-")) << "the file travels with the message";
    EXPECT_FALSE(meeting->sendInvitation());
    EXPECT_FALSE(meeting->sendUpdate());
}

// A message to one of two attendees leaves the invitation due for the other.
TEST_F(InvitationSenderTest, AnInvitationToOneOfTheAttendeesKeepsTheFlags)
{
    WBRKAttendee *ann = attendee(meeting, QStringLiteral("ann@example.org"));
    attendee(meeting, QStringLiteral("bob@example.org"));
    meeting->setSendInvitation(true);
    ASSERT_TRUE(events->saveToArchive());
    ASSERT_TRUE(sender()->sendInvitationToAttendees({QVariant::fromValue<QObject *>(ann)}, meeting, request(meeting),
                                                    QString()));
    WMEKDocument *document = sender()->lastDocument();
    ASSERT_TRUE(document);
    ASSERT_TRUE(sendAndWait(document));
    ASSERT_EQ(server->messages().size(), 1);
    EXPECT_TRUE(meeting->sendInvitation()) << "Bob is still to be invited";
}

TEST_F(InvitationSenderTest, AnAnswerMarksTheInvitationOnlyWhenSent)
{
    meeting->setIsInvitation(true);
    auto *organizer = events->managedObjectContext()->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
    events->managedObjectContext()->assignObjectToPersistentStore(organizer, events->primaryStore());
    organizer->setEmail(QStringLiteral("boss@example.org"));
    meeting->setOrganizer(organizer);
    WBRKAttendee *me = attendee(meeting, QStringLiteral("me@example.org"));
    me->setPartStatus(int(WBRKPartStatusAccepted));
    WABInvitationFlags::setSendStatus(meeting, true);
    ASSERT_TRUE(events->saveToArchive());

    // Closed unsent: nothing changes.
    ASSERT_TRUE(sender()->sendStatusToOrganizer(me, meeting, reply(meeting, me), QString()));
    WMEKDocument *unsent = sender()->lastDocument();
    ASSERT_TRUE(unsent);
    EXPECT_EQ(unsent->invitStatus(), int(WMEKDocument::Reply));
    unsent->close();
    EXPECT_TRUE(WABInvitationFlags::sendStatus(meeting));
    EXPECT_FALSE(meeting->isAnswered());

    // Sent: answered, and no answer due any more.
    ASSERT_TRUE(sender()->sendStatusToOrganizer(me, meeting, reply(meeting, me), QString()));
    WMEKDocument *document = sender()->lastDocument();
    ASSERT_NE(document, unsent);
    const QString ics = fileText(document->attachments().value(0));
    EXPECT_EQ(propertyOf(ics, ICAL_METHOD_PROPERTY), "REPLY");
    QStringList addresses;
    for (const WMEKRecipientPtr &r : document->recipients())
        addresses << r->emailAddress();
    EXPECT_EQ(addresses, QStringList{"boss@example.org"});
    ASSERT_TRUE(sendAndWait(document));
    ASSERT_EQ(server->messages().size(), 1);
    EXPECT_FALSE(WABInvitationFlags::sendStatus(meeting));
    EXPECT_TRUE(meeting->isAnswered());

    EXPECT_EQ(WABInvitationSender::actionFromPartStat(WBRKPartStatusAccepted), "has accepted");
    EXPECT_EQ(WABInvitationSender::actionFromPartStat(WBRKPartStatusNeedsAction), QString());
}

// A reply to a recurring task, over a task store on disk: once sent, no
// part of the task waits for an answer any more (the source, its generated
// occurrences and a detached one); closed unsent, all of them still do.
TEST_F(InvitationSenderTest, AnAnswerToARecurringTaskClearsTheReplyDueOnAllItsOccurrences)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    WBRKTodoManager tasks(home.filePath(QStringLiteral("Tasks.coredata")));
    auto *context = tasks.managedObjectContext();
    auto *source = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(source, tasks.primaryStore());
    source->setUniqueId(QStringLiteral("weekly-review"));
    source->setSummary(QStringLiteral("Weekly review"));
    source->setDtstart(QDateTime(QDate(2030, 3, 1), QTime(9, 0), QTimeZone::utc()));
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=4"));
    source->setHasRecurrenceRule(true);
    source->setIsInvitation(true);
    auto *organizer = context->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
    context->assignObjectToPersistentStore(organizer, tasks.primaryStore());
    organizer->setEmail(QStringLiteral("boss@example.org"));
    source->setOrganizer(organizer);
    auto *me = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    context->assignObjectToPersistentStore(me, tasks.primaryStore());
    me->setEmail(QStringLiteral("me@example.org"));
    me->setPartStatus(int(WBRKPartStatusAccepted));
    source->addAttendeesObject(me);
    tasks.resetRecurrenceForTask(source, { .isaNewSource = true });
    ASSERT_EQ(source->occurences().size(), 4);
    WBRKTodo *detached = tasks.detachFromSource(source->occurences().constLast());
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(tasks.saveToArchive());
    const QString answer = WBRKSchedulingMessages::icsStringRepresentation(
        WBRKSchedulingMessages::replyComponent(source->componentWithAttendee(me), {}, PRO_ID).get());
    expectASentAnswerClearsTheSeries(
        [&] {
            QList<WBRKCalendarElement *> parts{source};
            for (WBRKTodo *task : source->occurences() + source->recurtodos())
                parts << task;
            return parts;
        },
        me, source, answer);
    EXPECT_FALSE(context->hasChanges()) << "saved";
}

// The same for a recurring event: once the answer is sent neither the
// source nor any occurrence (generated or detached) waits for one.
TEST_F(InvitationSenderTest, AnAnswerToARecurringEventClearsTheReplyDueOnAllItsOccurrences)
{
    WBRKEvent *source = newEvent(QStringLiteral("Daily stand-up"));
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=4"));
    source->setHasRecurrenceRule(true);
    source->setIsInvitation(true);
    auto *organizer = events->managedObjectContext()->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
    events->managedObjectContext()->assignObjectToPersistentStore(organizer, events->primaryStore());
    organizer->setEmail(QStringLiteral("boss@example.org"));
    source->setOrganizer(organizer);
    WBRKAttendee *me = attendee(source, QStringLiteral("me@example.org"));
    me->setPartStatus(int(WBRKPartStatusAccepted));
    events->resetRecurrenceForEvent(source, { .isaNewSource = true });
    ASSERT_EQ(source->occurences().size(), 4);
    ASSERT_NE(events->detachFromSource(source->occurences().constLast()), nullptr);
    ASSERT_TRUE(events->saveToArchive());
    expectASentAnswerClearsTheSeries(
        [&] {
            QList<WBRKCalendarElement *> parts{source};
            for (WBRKEvent *event : source->occurences() + source->recurevents())
                parts << event;
            return parts;
        },
        me, source, reply(source, me));
}

// Failures are told and open no window: a folder the file cannot go to,
// an answer without a sender.
TEST_F(InvitationSenderTest, FailuresAlertAndOpenNoWindow)
{
    WBRKAttendee *ann = attendee(meeting, QStringLiteral("ann@example.org"));
    ASSERT_TRUE(events->saveToArchive());
    const qsizetype before = WMEKDocumentController::documents().size();

    // The event files' folder is taken by a file: nothing can be written there.
    const QString folder = WABInvitationFile::folder(false);
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    alerts.clear();
    EXPECT_FALSE(sender()->sendInvitationToAttendees({QVariant::fromValue<QObject *>(ann)}, meeting, request(meeting),
                                                     QString()));
    EXPECT_EQ(alerts, QStringList{"Could not send the invitation"});
    EXPECT_EQ(WMEKDocumentController::documents().size(), before);
    QFile::remove(folder);

    WBRKAttendee *nobody = attendee(meeting, QString());
    alerts.clear();
    EXPECT_FALSE(sender()->sendStatusToOrganizer(nobody, meeting, reply(meeting, nobody), QString()));
    EXPECT_EQ(alerts, QStringList{"Could not send status"});
    EXPECT_EQ(WMEKDocumentController::documents().size(), before);

    // An answer the caller could not render is told too, through the
    // modules' way to the sender.
    platform::ClassRegistry::registerClass(WABInvitationSending::className, [] { return sender(); });
    alerts.clear();
    EXPECT_FALSE(WABInvitationSending::sendStatusToOrganizer(ann, meeting, QString()));
    platform::ClassRegistry::unregisterClass(WABInvitationSending::className);
    EXPECT_EQ(alerts, QStringList{"Could not send status"});
    EXPECT_EQ(WMEKDocumentController::documents().size(), before);
}

// Attendees none of whom can be written to still give a window, with no
// recipient and the request attached; each message has a file of its own,
// however close together they are sent.
TEST_F(InvitationSenderTest, AnInvitationWithoutUsableAttendeesStillOpensAWindowWithItsOwnFile)
{
    const QVariantList unusable{QVariant::fromValue<QObject *>(attendee(meeting, QString())),
                                QVariant::fromValue<QObject *>(attendee(meeting, QStringLiteral("  "))),
                                QVariant::fromValue<QObject *>(
                                    attendee(meeting, QStringLiteral("cy@example.org"), WBRKRoleNone))};
    ASSERT_TRUE(events->saveToArchive());
    QStringList files;
    for (bool update : {false, true}) {
        SCOPED_TRACE(update ? "update" : "invitation");
        ASSERT_TRUE(update ? sender()->sendUpdateToAttendees(unusable, meeting, request(meeting), QString())
                           : sender()->sendInvitationToAttendees(unusable, meeting, request(meeting), QString()));
        WMEKDocument *document = sender()->lastDocument();
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->recipients().isEmpty());
        ASSERT_EQ(document->attachments().size(), 1);
        files << document->attachments().first();
        EXPECT_EQ(propertyOf(fileText(files.last()), ICAL_METHOD_PROPERTY), "REQUEST");
        document->close();
    }
    EXPECT_NE(files.first(), files.last());
}

// What an answer says the attendee did, by participation status: statuses
// that answer nothing say nothing.
TEST_F(InvitationSenderTest, TheAnswerTellsWhatTheAttendeeDid)
{
    const struct {
        int status;
        const char *text;
    } cases[] = {
        {WBRKPartStatusNeedsAction, ""},         {WBRKPartStatusAccepted, "has accepted"},
        {WBRKPartStatusDeclined, "has declined"}, {WBRKPartStatusTentative, "has tentatively accepted"},
        {WBRKPartStatusDelegated, "has delegated"}, {WBRKPartStatusCompleted, "has completed"},
        {WBRKPartStatusInProcess, "is working on"}, {WBRKPartStatusNone, ""},
        {0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABInvitationSender::actionFromPartStat(c.status), QString::fromUtf8(c.text)) << c.status;
}
