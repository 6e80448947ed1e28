#include "CalendarFixture.h"

#include "WBRKCalendarConstants.h"

#include <libical/ical.h>

namespace {

class AttendeeEntityTest : public CalendarFixture
{
protected:
    WBRKAttendee *newAttendee() { return insert<WBRKAttendee>(QStringLiteral("Attendee")); }
    WBRKAttendee *newAttendee(const QString &email)
    {
        WBRKAttendee *attendee = newAttendee();
        attendee->setEmail(email);
        return attendee;
    }

    // The property as libical reads its own text back.
    static WBRKIcalPropertyPtr reparse(const WBRKAttendee *attendee)
    {
        const QString text = attendee->icsStringRepresentation();
        return WBRKIcalPropertyPtr(icalproperty_new_from_string(text.trimmed().toUtf8().constData()));
    }

    static int parameterCount(icalproperty *property)
    {
        return icalproperty_count_parameters(property);
    }
};

TEST_F(AttendeeEntityTest, NewAttendeeWritesOnlyRsvpFalse)
{
    WBRKAttendee *attendee = newAttendee();
    EXPECT_EQ(attendee->role().toInt(), int(WBRKRoleNone));
    EXPECT_EQ(attendee->partStatus().toInt(), int(WBRKPartStatusNone));
    EXPECT_TRUE(attendee->invalidEmail());
    EXPECT_FALSE(attendee->rsvp());
    const WBRKIcalPropertyPtr property = reparse(attendee);
    ASSERT_TRUE(property);
    EXPECT_STREQ(icalproperty_get_attendee(property.get()), "invalid:noemail");
    EXPECT_EQ(parameterCount(property.get()), 1);
    EXPECT_EQ(icalparameter_get_rsvp(icalproperty_get_first_parameter(property.get(), ICAL_RSVP_PARAMETER)), ICAL_RSVP_FALSE);
}

TEST_F(AttendeeEntityTest, EmailAndItsValidity)
{
    const struct {
        QString given;
        QVariant stored;
        bool invalid;
    } cases[] = {
        {QString(), QVariant(), true},
        {QStringLiteral(""), QVariant(), true},
        {QStringLiteral("ann@example.org"), QStringLiteral("ann@example.org"), false},
    };
    for (const auto &c : cases) {
        WBRKAttendee *attendee = newAttendee();
        attendee->setEmail(QStringLiteral("old@example.org"));
        attendee->setEmail(c.given);
        EXPECT_EQ(attendee->primitiveValueForKey(QStringLiteral("email")), c.stored);
        EXPECT_EQ(attendee->invalidEmail(), c.invalid);
    }
    WBRKAttendee *attendee = newAttendee();
    attendee->setPrimitiveValueForKey(QVariant(), QStringLiteral("rsvp"));
    EXPECT_TRUE(attendee->rsvp());
    EXPECT_EQ(icalparameter_get_rsvp(icalproperty_get_first_parameter(reparse(attendee).get(), ICAL_RSVP_PARAMETER)),
              ICAL_RSVP_TRUE);
}

TEST_F(AttendeeEntityTest, RoleAndParticipationParameters)
{
    const struct {
        int role;
        icalparameter_role expectedRole; // ICAL_ROLE_NONE: no ROLE
        int partStatus;
        icalparameter_partstat expectedStatus; // ICAL_PARTSTAT_NONE: no PARTSTAT
    } cases[] = {
        {WBRKRoleChair, ICAL_ROLE_CHAIR, WBRKPartStatusNeedsAction, ICAL_PARTSTAT_NEEDSACTION},
        {WBRKRoleRequired, ICAL_ROLE_REQPARTICIPANT, WBRKPartStatusAccepted, ICAL_PARTSTAT_ACCEPTED},
        {WBRKRoleOptional, ICAL_ROLE_OPTPARTICIPANT, WBRKPartStatusDeclined, ICAL_PARTSTAT_DECLINED},
        {WBRKRoleNonParticipant, ICAL_ROLE_NONPARTICIPANT, WBRKPartStatusInProcess, ICAL_PARTSTAT_INPROCESS},
        {WBRKRoleNone, ICAL_ROLE_NONE, WBRKPartStatusNone, ICAL_PARTSTAT_NONE},
        {WBRKRoleX, ICAL_ROLE_NONE, WBRKPartStatusX, ICAL_PARTSTAT_NONE},
        {20045, ICAL_ROLE_NONE, 20026, ICAL_PARTSTAT_NONE},
    };
    for (const auto &c : cases) {
        WBRKAttendee *attendee = newAttendee();
        attendee->setEmail(QStringLiteral("x@example.org"));
        attendee->setRole(c.role);
        attendee->setPartStatus(c.partStatus);
        const WBRKIcalPropertyPtr property = reparse(attendee);
        ASSERT_TRUE(property);
        icalparameter *role = icalproperty_get_first_parameter(property.get(), ICAL_ROLE_PARAMETER);
        icalparameter *status = icalproperty_get_first_parameter(property.get(), ICAL_PARTSTAT_PARAMETER);
        if (c.expectedRole == ICAL_ROLE_NONE) {
            EXPECT_EQ(role, nullptr) << c.role;
        } else {
            EXPECT_EQ(role ? icalparameter_get_role(role) : ICAL_ROLE_NONE, c.expectedRole) << c.role;
        }
        if (c.expectedStatus == ICAL_PARTSTAT_NONE) {
            EXPECT_EQ(status, nullptr) << c.partStatus;
        } else {
            EXPECT_EQ(status ? icalparameter_get_partstat(status) : ICAL_PARTSTAT_NONE, c.expectedStatus) << c.partStatus;
        }
    }
}

TEST_F(AttendeeEntityTest, CommonNameFromTheContactOrTheStoredName)
{
    const struct {
        const char *uniqueId;
        const char *cn;
        const char *expected; // nullptr: no CN
    } cases[] = {
        {"ann:ABPerson", "Someone Else", "Ann Contact"},
        {"gone:ABPerson", "Kept Name", "Kept Name"}, // contact no longer there
        {nullptr, "Free User", "Free User"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        WBRKAttendee *attendee = newAttendee();
        if (c.uniqueId)
            attendee->setUniqueId(QString::fromLatin1(c.uniqueId));
        attendee->setCn(c.cn ? QString::fromLatin1(c.cn) : QString());
        const WBRKIcalPropertyPtr property = reparse(attendee);
        icalparameter *cn = icalproperty_get_first_parameter(property.get(), ICAL_CN_PARAMETER);
        if (!c.expected) {
            EXPECT_EQ(cn, nullptr);
            continue;
        }
        ASSERT_NE(cn, nullptr) << c.expected;
        EXPECT_STREQ(icalparameter_get_cn(cn), c.expected);
    }
}

TEST_F(AttendeeEntityTest, SettingTheContactFillsNameAndAddress)
{
    WBRKAttendee *ann = newAttendee();
    ann->setUniqueId(QStringLiteral("ann:ABPerson"));
    EXPECT_EQ(ann->cn(), QStringLiteral("Ann Contact"));
    EXPECT_EQ(ann->email(), QStringLiteral("ann@example.org"));
    EXPECT_FALSE(ann->invalidEmail());
    EXPECT_STREQ(icalproperty_get_attendee(reparse(ann).get()), "mailto:ann@example.org");

    WBRKAttendee *bob = newAttendee();
    bob->setEmail(QStringLiteral("bob@old.example.org"));
    bob->setUniqueId(QStringLiteral("bob:ABPerson")); // no address on the card
    EXPECT_EQ(bob->email(), QStringLiteral("bob@old.example.org"));

    WBRKAttendee *unknown = newAttendee();
    unknown->setCn(QStringLiteral("Stored"));
    unknown->setUniqueId(QStringLiteral("gone:ABPerson"));
    EXPECT_EQ(unknown->cn(), QStringLiteral("Stored"));
}

TEST_F(AttendeeEntityTest, DelegatesAreCalendarAddresses)
{
    WBRKAttendee *boss = newAttendee(QStringLiteral("boss@example.org"));
    WBRKAttendee *deputy = newAttendee(QStringLiteral("deputy@example.org"));
    WBRKAttendee *nobody = newAttendee();
    boss->setDelegateTo(deputy);
    EXPECT_EQ(deputy->delegateFrom(), boss);

    const WBRKIcalPropertyPtr fromBoss = reparse(boss);
    icalparameter *to = icalproperty_get_first_parameter(fromBoss.get(), ICAL_DELEGATEDTO_PARAMETER);
    ASSERT_NE(to, nullptr);
    EXPECT_STREQ(icalparameter_get_delegatedto(to), "mailto:deputy@example.org");
    const WBRKIcalPropertyPtr fromDeputy = reparse(deputy);
    icalparameter *from = icalproperty_get_first_parameter(fromDeputy.get(), ICAL_DELEGATEDFROM_PARAMETER);
    ASSERT_NE(from, nullptr);
    EXPECT_STREQ(icalparameter_get_delegatedfrom(from), "mailto:boss@example.org");

    nobody->setDelegateFrom(deputy); // a delegate without address is not written
    EXPECT_EQ(deputy->delegateTo(), nobody);
    EXPECT_EQ(icalproperty_get_first_parameter(reparse(deputy).get(), ICAL_DELEGATEDTO_PARAMETER), nullptr);
}

// The text form is one content line whose parameters come in the order
// CN, ROLE, PARTSTAT, DELEGATED-FROM, DELEGATED-TO, RSVP; a stored empty
// common name still gives a CN parameter.
TEST_F(AttendeeEntityTest, TextFormKeepsItsParameterOrder)
{
    WBRKAttendee *boss = newAttendee(QStringLiteral("boss@example.org"));
    WBRKAttendee *deputy = newAttendee(QStringLiteral("deputy@example.org"));
    WBRKAttendee *ann = newAttendee(QStringLiteral("ann@example.org"));
    ann->setCn(QStringLiteral("Ann"));
    ann->setRole(int(WBRKRoleChair));
    ann->setPartStatus(int(WBRKPartStatusAccepted));
    ann->setRsvp(true);
    ann->setDelegateFrom(boss);
    ann->setDelegateTo(deputy);

    const auto unfolded = [](const WBRKAttendee *attendee) {
        QString text = attendee->icsStringRepresentation();
        return text.replace(QLatin1String("\r\n "), QString()).trimmed();
    };
    EXPECT_EQ(unfolded(ann), QStringLiteral("ATTENDEE;CN=Ann;ROLE=CHAIR;PARTSTAT=ACCEPTED;"
                                            "DELEGATED-FROM=\"mailto:boss@example.org\";"
                                            "DELEGATED-TO=\"mailto:deputy@example.org\";RSVP=TRUE:mailto:ann@example.org"));

    WBRKAttendee *unnamed = newAttendee();
    unnamed->setCn(QStringLiteral(""));
    EXPECT_TRUE(unfolded(unnamed).startsWith(QLatin1String("ATTENDEE;CN=\"\";RSVP=FALSE:"))) << unfolded(unnamed).toStdString();
}

TEST_F(AttendeeEntityTest, DisplayNameFallsBack)
{
    WBRKAttendee *attendee = newAttendee();
    EXPECT_EQ(attendee->displayName(), QStringLiteral("Unknown person"));
    attendee->setEmail(QStringLiteral("x@example.org"));
    EXPECT_EQ(attendee->displayName(), QStringLiteral("x@example.org"));
    attendee->setCn(QStringLiteral("Xavier"));
    EXPECT_EQ(attendee->displayName(), QStringLiteral("Xavier"));
    attendee->setPrimitiveValueForKey(QStringLiteral("ann:ABPerson"), QStringLiteral("uniqueId"));
    EXPECT_EQ(attendee->displayName(), QStringLiteral("Ann Contact"));
    EXPECT_EQ(WBRKAttendee::keyPathsForValuesAffectingValueForKey(QStringLiteral("name")).size(), 3);
    EXPECT_TRUE(WBRKAttendee::keyPathsForValuesAffectingValueForKey(QStringLiteral("cn")).isEmpty());
}

TEST_F(AttendeeEntityTest, OrphansAndReplyCopiesAreRemoved)
{
    WBRKEvent *event = newEvent();
    WBRKAttendee *kept = newAttendee();
    event->addAttendeesObject(kept);
    WBRKAttendee *orphan = newAttendee();
    platform::ObjectStoreError error;
    EXPECT_TRUE(orphan->validateConsistency(&error, -1));
    EXPECT_FALSE(orphan->isDeleted());
    EXPECT_TRUE(orphan->validateConsistency(&error, 2));
    EXPECT_TRUE(isGone(orphan));

    WBRKEvent *reply = newEvent(QStringLiteral("reply"));
    reply->setIsReply(true);
    WBRKAttendee *copy = newAttendee();
    copy->setEvent(reply);
    ASSERT_TRUE(save());
    EXPECT_FALSE(copy->isDeleted());
    runEventLoop();
    const auto remaining = context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Attendee")));
    EXPECT_EQ(remaining, QList<platform::ManagedObject *>{kept});
    EXPECT_FALSE(context->hasChanges());
}

// What an editor hands back under "attendees" (a card writes its edited
// list with key-value coding): a stored attendee stays, a map with the
// address (any case) of a stored one changes that one, a map of a typed
// address or of a contact becomes an attendee of the element's store, and
// one left out leaves the element (and the store at the save).
TEST_F(AttendeeEntityTest, AnEditorsAttendeeListIsStoredAsAttendees)
{
    WBRKTodo *todo = newTodo();
    const auto attendee = [&](const char *email) {
        WBRKAttendee *made = newAttendee();
        made->setEmail(QString::fromLatin1(email));
        todo->addAttendeesObject(made);
        return made;
    };
    WBRKAttendee *kept = attendee("kept@example.org");
    WBRKAttendee *answered = attendee("Eve@Example.org");
    WBRKAttendee *dropped = attendee("gone@example.org");
    ASSERT_TRUE(save());

    const QVariantList edited{
        QVariant::fromValue<QObject *>(kept),
        QVariantMap{{kWBRKAttendeeEmailProperty, QStringLiteral("eve@example.org")},
                    {kWBRKPartStatusProperty, int(WBRKPartStatusAccepted)}},
        QVariantMap{{kWBRKAttendeeCNProperty, QStringLiteral("Zoe")},
                    {kWBRKAttendeeEmailProperty, QStringLiteral("zoe@example.org")},
                    {kWBRKRoleProperty, int(WBRKRoleRequired)},
                    {kWBRKPartStatusProperty, int(WBRKPartStatusNeedsAction)}},
        QVariantMap{{kWBRKUIDProperty, QStringLiteral("bob:ABPerson")}},
    };
    EXPECT_TRUE(todo->setValueForKey(edited, kWBRKAttendeesProperty));
    const QList<WBRKAttendee *> now = todo->attendees();
    ASSERT_EQ(now.size(), 4);
    EXPECT_TRUE(now.contains(kept));
    EXPECT_TRUE(now.contains(answered));
    EXPECT_FALSE(now.contains(dropped));
    EXPECT_EQ(answered->partStatus().toInt(), int(WBRKPartStatusAccepted)) << "matched by its address";
    WBRKAttendee *typed = nullptr;
    WBRKAttendee *contact = nullptr;
    for (WBRKAttendee *entry : now) {
        if (entry->email() == QLatin1String("zoe@example.org"))
            typed = entry;
        if (entry->uniqueId() == QLatin1String("bob:ABPerson"))
            contact = entry;
    }
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->cn(), QStringLiteral("Zoe"));
    EXPECT_EQ(typed->role().toInt(), int(WBRKRoleRequired));
    EXPECT_EQ(typed->partStatus().toInt(), int(WBRKPartStatusNeedsAction));
    EXPECT_EQ(typed->persistentStore(), primary);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->cn(), QStringLiteral("Bob Contact")) << "the contact's name";
    EXPECT_TRUE(contact->invalidEmail()) << "the contact has no address";

    ASSERT_TRUE(save());
    runEventLoop();
    const auto stored = context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Attendee")));
    EXPECT_EQ(stored.size(), 4);
    EXPECT_FALSE(stored.contains(dropped));
}

} // namespace
