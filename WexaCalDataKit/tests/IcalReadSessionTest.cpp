// What one file's read remembers: contacts and zones looked up once while the
// session is open, afresh once it closes, and the same answers either way.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKIcalReadSession.h"

namespace {

class IcalReadSessionTest : public CalendarFixture
{
public:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        asked().clear();
        owner() = QStringLiteral("ann:ABPerson");
        WBRKContactLookup::setEmailResolver([](const QString &email) {
            asked().append(email);
            WBRKContactLookup::WBRKEmailMatches matches;
            if (email == QLatin1String("ann@example.org"))
                matches.uniqueIds = { owner() };
            return matches;
        });
    }
    void TearDown() override
    {
        WBRKContactLookup::setEmailResolver({});
        CalendarFixture::TearDown();
    }

    static QStringList &asked()
    {
        static QStringList emails;
        return emails;
    }
    static QString &owner()
    {
        static QString uniqueId;
        return uniqueId;
    }

    // An event with Ann as organizer and attendee, read into the store.
    WBRKEvent *readMeeting(const QString &uid)
    {
        const WBRKIcalComponentPtr component = eventWith(QStringLiteral("UID:") + uid
            + QStringLiteral("\nDTSTART:20250301T090000Z\nDTEND:20250301T100000Z\n"
                             "ORGANIZER;CN=Ann:mailto:ann@example.org\n"
                             "ATTENDEE;CN=Ann:mailto:ann@example.org\n"));
        EXPECT_NE(component, nullptr);
        WBRKEvent *event = newEvent(uid);
        event->loadFromComponent(component.get(), primary, true, true, true, false);
        return event;
    }

    static QString attendeeId(WBRKEvent *event)
    {
        const QList<WBRKAttendee *> attendees = event->attendees();
        return attendees.size() == 1 ? attendees.first()->uniqueId() : QString();
    }
};

TEST_F(IcalReadSessionTest, ContactsAreLookedUpOncePerFileAndAfreshForTheNext)
{
    // Without a session every reference asks the contact store.
    WBRKEvent *loose = readMeeting(QStringLiteral("loose"));
    EXPECT_EQ(asked().size(), 2);
    EXPECT_EQ(loose->organizer()->uniqueId(), QStringLiteral("ann:ABPerson"));
    EXPECT_EQ(attendeeId(loose), QStringLiteral("ann:ABPerson"));

    asked().clear();
    {
        const WBRKIcalReadSession file;
        for (const char *uid : { "a", "b", "c" }) {
            WBRKEvent *event = readMeeting(QLatin1String(uid));
            EXPECT_EQ(event->organizer()->uniqueId(), QStringLiteral("ann:ABPerson")) << uid;
            EXPECT_EQ(attendeeId(event), QStringLiteral("ann:ABPerson")) << uid;
        }
        EXPECT_EQ(asked(), QStringList { QStringLiteral("ann@example.org") });
    }

    // The next file sees the contact store as it is now.
    owner() = QStringLiteral("bob:ABPerson");
    asked().clear();
    const WBRKIcalReadSession next;
    WBRKEvent *later = readMeeting(QStringLiteral("later"));
    EXPECT_EQ(asked().size(), 1);
    EXPECT_EQ(later->organizer()->uniqueId(), QStringLiteral("bob:ABPerson"));
    EXPECT_EQ(attendeeId(later), QStringLiteral("bob:ABPerson"));
}

TEST_F(IcalReadSessionTest, TasksLookUpContactsThroughTheSessionToo)
{
    const auto readTask = [this](const QString &uid) {
        const WBRKIcalComponentPtr component = parseComponent(QStringLiteral("BEGIN:VTODO\nUID:") + uid
            + QStringLiteral("\nORGANIZER;CN=Ann:mailto:ann@example.org\n"
                             "ATTENDEE;CN=Ann:mailto:ann@example.org\nEND:VTODO\n"));
        EXPECT_NE(component, nullptr);
        WBRKTodo *task = newTodo(uid);
        task->loadFromComponent(component.get(), primary, true, true, true, false);
        return task;
    };
    const WBRKIcalReadSession file;
    for (const char *uid : { "a", "b" }) {
        WBRKTodo *task = readTask(QLatin1String(uid));
        ASSERT_NE(task->organizer(), nullptr) << uid;
        EXPECT_EQ(task->organizer()->uniqueId(), QStringLiteral("ann:ABPerson")) << uid;
        ASSERT_EQ(task->attendees().size(), 1) << uid;
        EXPECT_EQ(task->attendees().first()->uniqueId(), QStringLiteral("ann:ABPerson")) << uid;
    }
    EXPECT_EQ(asked(), QStringList { QStringLiteral("ann@example.org") });
}

TEST_F(IcalReadSessionTest, InnerSessionEndsAndTheOuterOneAnswersAgain)
{
    const QString ann = QStringLiteral("ann@example.org");
    const WBRKIcalReadSession outer;
    EXPECT_EQ(WBRKIcalReadSession::uniqueIdForEmail(ann), QStringLiteral("ann:ABPerson"));
    {
        const WBRKIcalReadSession inner;
        EXPECT_EQ(WBRKIcalReadSession::uniqueIdForEmail(ann), QStringLiteral("ann:ABPerson"));
        EXPECT_EQ(WBRKIcalReadSession::uniqueIdForEmail(ann), QStringLiteral("ann:ABPerson"));
    }
    EXPECT_EQ(asked().size(), 2); // once for each session
    owner() = QStringLiteral("bob:ABPerson");
    EXPECT_EQ(WBRKIcalReadSession::uniqueIdForEmail(ann), QStringLiteral("ann:ABPerson"));
    EXPECT_EQ(asked().size(), 2);
    // No address, no question.
    EXPECT_TRUE(WBRKIcalReadSession::uniqueIdForEmail(QString()).isEmpty());
    EXPECT_EQ(asked().size(), 2);
}

TEST_F(IcalReadSessionTest, ZonesResolveAsWithoutASessionAndUnknownOnesAreLoggedAtEachUse)
{
    const QString tzids[] = { QStringLiteral("Europe/Paris"), QStringLiteral("Romance Standard Time"),
        QStringLiteral("GMT +0100 (Standard) / GMT +0200 (Daylight)"), QStringLiteral("Nowhere Standard Time"),
        QString() };
    for (const QString &tzid : tzids) {
        SCOPED_TRACE(tzid.toStdString());
        const WBRKTimeZoneNames::Resolution plain = WBRKTimeZoneNames::resolveTimeZoneId(tzid);
        const WBRKIcalReadSession file;
        for (int use = 0; use < 2; ++use) {
            loggedLines().clear();
            const WBRKTimeZoneNames::Resolution read = WBRKIcalReadSession::resolveTimeZoneId(tzid);
            EXPECT_EQ(read.zone, plain.zone);
            EXPECT_EQ(read.match, plain.match);
            EXPECT_EQ(logged(QStringLiteral("Unknown time zone")),
                plain.match == WBRKTimeZoneNames::Match::Unknown && !tzid.isEmpty());
        }
    }
}

} // namespace
