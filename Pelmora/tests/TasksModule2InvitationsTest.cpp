// Invitations of local tasks: the REQUEST to all or one attendee and the
// flags it leaves, the rows of the invitations tab (titles, which tasks are
// looked at) and which dropped files reach the invitation receiver.

#include "TasksModule2Fixture.h"

#include "WABTaskInvitationRows.h"
#include "WABCalendarInvitations.h"
#include "WABUserIdentity.h"

#include "WCKAddressBook.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABMultiValue.h"

#include <libical/ical.h>

#include <QFile>

namespace Rows = WABTaskInvitationRows;

TEST(TasksModule2Invitations, RowTitles)
{
    const auto contacts = [](const QString &uniqueId) {
        return uniqueId == QLatin1String("ann-uid") ? QStringLiteral("Ann Lee") : QString();
    };
    const struct
    {
        const char *name;
        Rows::RowPerson person;
        QString title;
    } rows[] = {
        {"new, contact", {false, true, true, "ann-uid", "ann@x.org"}, "New Invitation from Ann Lee (ann@x.org)"},
        {"new, bare e-mail", {false, true, true, {}, "bo@x.org"}, "New Invitation from bo@x.org"},
        {"update", {false, true, false, "ann-uid", {}}, "Updated Invitation from: Ann Lee"},
        {"reply by id and e-mail", {true, false, false, "ann-uid", "ann@x.org"},
         "Reply to your invitation from Ann Lee (ann@x.org)"},
        {"reply, gone contact", {true, false, false, "gone", "cy@x.org"},
         "Reply to your invitation from Unknown person (cy@x.org)"},
        {"reply, bare e-mail", {true, false, false, {}, "cy@x.org"}, "Reply to your invitation from cy@x.org"},
        {"reply to an invitation", {true, true, false, {}, "cy@x.org"}, "New reply to cy@x.org invitation"},
        {"unknown person", {false, true, false, {}, {}}, "Updated Invitation from: Unknown person"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Rows::rowTitle(row.person, contacts), row.title) << row.name;
    EXPECT_EQ(Rows::replyIconName(20020), QStringLiteral("TaskReplyCancelled"));
    EXPECT_EQ(Rows::replyIconName(1), QStringLiteral("TaskReply"));
    EXPECT_EQ(Rows::invitationIconName(false, true), QStringLiteral("TaskInvitationAlert"));
}

TEST_F(TasksModule2, InvitationRowsOfTheFirstTwentySelectedTasks)
{
    QList<WBRKTodo *> selected;
    for (int i = 0; i < 25; ++i)
        selected << addInvitation(QStringLiteral("invitation %1").arg(i, 2, 10, QLatin1Char('0')));
    selected.at(3)->setIsAnswered(true);
    WBRKTodo *plain = addTask(QStringLiteral("plain"));
    selected << plain;
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_FALSE(Rows::listingPredicate({}).isValid());
    const platform::Predicate predicate = Rows::listingPredicate(selected);
    QStringList listed;
    for (WBRKTodo *task : store()->findAllTasks())
        if (predicate.evaluateWithObject(QVariant::fromValue<QObject *>(task)))
            listed << task->summary();
    listed.sort();
    ASSERT_EQ(listed.size(), 19) << "the first 20, less the answered one";
    EXPECT_EQ(listed.first(), QStringLiteral("invitation 00"));
    EXPECT_EQ(listed.last(), QStringLiteral("invitation 19"));
    EXPECT_FALSE(listed.contains(QStringLiteral("invitation 03")));
    EXPECT_EQ(Rows::secondLine(addTask(QString())), QStringLiteral("No Task Title"));
}

TEST_F(TasksModule2, RequestsPrepareAttendeesAndFlagTheTask)
{
    WBRKTodo *task = addTask(QStringLiteral("Review"));
    task->setUniqueId(QStringLiteral("review"));
    WBRKAttendee *ann = addAttendee(task, {}, QStringLiteral("ann@x.org"));
    WBRKAttendee *bo = addAttendee(task, {}, QStringLiteral("bo@x.org"));
    WBRKAttendee *cy = addAttendee(task, {}, QStringLiteral("cy@x.org"));
    for (WBRKAttendee *attendee : {ann, bo, cy})
        attendee->setPartStatus(20025);
    cy->setRole(20044);
    task->setSendInvitation(true);
    task->setSendUpdate(true);
    ASSERT_TRUE(store()->saveToArchive());
    const WABCalendarInvitations::Organizer me{QStringLiteral("me@example.org"), QStringLiteral("Me")};

    // One of three: the flags stay, the invitation goes out.
    EXPECT_TRUE(WABCalendarInvitations::sendToAttendee(task, bo, me));
    EXPECT_EQ(bo->partStatus().toInt(), 20018);
    EXPECT_EQ(ann->partStatus().toInt(), 20025);
    EXPECT_TRUE(task->sendInvitation());
    EXPECT_TRUE(task->sendUpdate());
    EXPECT_EQ(outside.requestKinds, QStringList{"invitation"});
    EXPECT_EQ(outside.requestAttendeeCounts, QList<int>{1});

    // To all: role "none" keeps its status; the flags stay until the
    // sender reports the message sent.
    EXPECT_TRUE(WABCalendarInvitations::sendToAll(task, false, me));
    EXPECT_EQ(ann->partStatus().toInt(), 20018);
    EXPECT_EQ(cy->partStatus().toInt(), 20025);
    EXPECT_TRUE(task->sendInvitation());
    EXPECT_TRUE(task->sendUpdate());
    ASSERT_EQ(outside.requests.size(), 2);
    icalcomponent *calendar = icalparser_parse_string(outside.requests.last().toUtf8().constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_get_method(calendar), ICAL_METHOD_REQUEST);
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(icalcomponent_count_properties(todo, ICAL_ATTENDEE_PROPERTY), 3);
    icalproperty *organizer = icalcomponent_get_first_property(todo, ICAL_ORGANIZER_PROPERTY);
    ASSERT_NE(organizer, nullptr);
    EXPECT_STREQ(icalproperty_get_organizer(organizer), "mailto:me@example.org");
    icalcomponent_free(calendar);

    // Once the invitation went out, one attendee gets the update.
    task->disableInvitation();
    WABCalendarInvitations::sendToAttendee(task, ann, me);
    EXPECT_EQ(outside.requestKinds.last(), QStringLiteral("update"));
}

TEST(TasksModule2InvitationDrops, OnlyRegularCalendarFilesUnderTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&dir](const QString &name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return file.fileName();
    };
    const QString ics = write(QStringLiteral("a.ics"), 10);
    const QString vcs = write(QStringLiteral("b.VCS"), 10);
    const QString big = write(QStringLiteral("big.ics"), 2048);
    const QString text = write(QStringLiteral("note.txt"), 10);
    const QString link = dir.filePath(QStringLiteral("link.ics"));
    ASSERT_TRUE(QFile::link(ics, link));
    const QString folder = dir.filePath(QStringLiteral("folder.ics"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = dir.filePath(QStringLiteral("gone.ics"));

    EXPECT_EQ(Rows::calendarFiles({text, ics, link, folder, missing, big, vcs}, 1024), (QStringList{ics, vcs}));
    EXPECT_TRUE(Rows::acceptsDrop(true, false, {text, ics}));
    EXPECT_FALSE(Rows::acceptsDrop(false, false, {ics})) << "onto a row";
    EXPECT_FALSE(Rows::acceptsDrop(true, true, {ics})) << "tasks of this program";
    EXPECT_FALSE(Rows::acceptsDrop(true, false, {text}));
}

// A request sent from an occurrence, detached or generated, carries its
// series: the source first (with the user as organizer), then each detached
// occurrence of the source.
TEST_F(TasksModule2, RequestsFromAnOccurrenceCarryTheWholeSeries)
{
    WBRKTodo *source = addSource(QStringLiteral("Standup"));
    addAttendee(source, {}, QStringLiteral("ann@x.org"));
    WBRKTodo *detached = store()->detachFromSource(occurrenceOn(source, 2));
    ASSERT_NE(detached, nullptr);
    detached->setSummary(QStringLiteral("Standup moved"));
    ASSERT_TRUE(store()->saveToArchive());
    const WABCalendarInvitations::Organizer me{QStringLiteral("me@example.org"), QStringLiteral("Me")};

    for (WBRKTodo *from : {detached, occurrenceOn(source, 3)}) {
        ASSERT_NE(from, nullptr);
        SCOPED_TRACE(from->summary().toStdString());
        const QString text = WABCalendarInvitations::requestText(from, me.email, me.name);
        icalcomponent *calendar = icalparser_parse_string(text.toUtf8().constData());
        ASSERT_NE(calendar, nullptr) << text.toStdString();
        QStringList summaries;
        QList<bool> organized;
        for (icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT); todo;
             todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT)) {
            summaries << QString::fromUtf8(icalcomponent_get_summary(todo));
            organized << (icalcomponent_get_first_property(todo, ICAL_ORGANIZER_PROPERTY) != nullptr);
        }
        EXPECT_EQ(summaries, (QStringList{QStringLiteral("Standup"), QStringLiteral("Standup moved")}));
        EXPECT_EQ(organized, (QList<bool>{true, false}));
        icalcomponent_free(calendar);
    }
}

// The answer to an invitation, sent from an occurrence, names the series as
// the request did: the source with the replying attendee alone and its
// SEQUENCE raised by one, then each detached occurrence with all its
// attendees.
TEST_F(TasksModule2, RepliesFromAnOccurrenceCarryTheWholeSeries)
{
    WBRKTodo *source = addSource(QStringLiteral("Standup"));
    addAttendee(source, {}, QStringLiteral("ann@x.org"));
    WBRKAttendee *bo = addAttendee(source, {}, QStringLiteral("bo@x.org"));
    source->setSequence(2);
    WBRKTodo *detached = store()->detachFromSource(occurrenceOn(source, 2));
    ASSERT_NE(detached, nullptr);
    detached->setSummary(QStringLiteral("Standup moved"));
    ASSERT_TRUE(store()->saveToArchive());

    for (WBRKTodo *from : {detached, occurrenceOn(source, 3), source}) {
        ASSERT_NE(from, nullptr);
        SCOPED_TRACE(from->summary().toStdString());
        ASSERT_TRUE(WABCalendarInvitations::replyToOrganizer(from, bo));
        icalcomponent *calendar = icalparser_parse_string(outside.replies.last().toUtf8().constData());
        ASSERT_NE(calendar, nullptr) << outside.replies.last().toStdString();
        EXPECT_EQ(icalcomponent_get_method(calendar), ICAL_METHOD_REPLY);
        QStringList summaries;
        QList<int> attendeeCounts;
        QStringList firstAttendees;
        for (icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT); todo;
             todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT)) {
            summaries << QString::fromUtf8(icalcomponent_get_summary(todo));
            attendeeCounts << icalcomponent_count_properties(todo, ICAL_ATTENDEE_PROPERTY);
            icalproperty *attendee = icalcomponent_get_first_property(todo, ICAL_ATTENDEE_PROPERTY);
            firstAttendees << (attendee ? QString::fromUtf8(icalproperty_get_attendee(attendee)) : QString());
        }
        EXPECT_EQ(summaries, (QStringList{QStringLiteral("Standup"), QStringLiteral("Standup moved")}));
        EXPECT_EQ(attendeeCounts, (QList<int>{1, 2}));
        EXPECT_EQ(firstAttendees.value(0), QStringLiteral("mailto:bo@x.org"));
        icalcomponent *first = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
        icalproperty *sequence = first ? icalcomponent_get_first_property(first, ICAL_SEQUENCE_PROPERTY) : nullptr;
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(icalproperty_get_sequence(sequence), 3);
        icalcomponent_free(calendar);
    }
}

// The user's own card gives the organizer of their requests: its primary
// address, wherever it stands among the card's addresses.
TEST(TasksModule2UserIdentity, ThePrimaryAddressOfTheOwnCardLeads)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    ASSERT_NE(book, nullptr);
    platform::ABMutableMultiValue addresses;
    addresses.addValue(QStringLiteral("work@example.org"), QStringLiteral("_$!<Work>!$_"));
    const QString home = addresses.addValue(QStringLiteral("home@example.org"), QStringLiteral("_$!<Home>!$_"));
    addresses.addValue(QStringLiteral("other@example.org"), QStringLiteral("_$!<Other>!$_"));
    ASSERT_TRUE(addresses.setPrimaryIdentifier(home));
    WCKEditableCopyPersonPtr me = WCKEditableCopyPerson::personWithDictionary(
        {{platform::kABUIDProperty, QStringLiteral("own-card:ABPerson")}});
    ASSERT_TRUE(me->setValueForProperty(QVariant::fromValue(platform::ABMultiValue(addresses)), kWCKEmailProperty));
    ASSERT_TRUE(book->setMe(me));
    const auto restore = qScopeGuard([book] { book->setMe(nullptr); });

    const WABUserIdentity user = WABUserIdentity::fromMeCard();
    EXPECT_EQ(user.emails, (QStringList{QStringLiteral("home@example.org"), QStringLiteral("work@example.org"),
                                        QStringLiteral("other@example.org")}));
}
