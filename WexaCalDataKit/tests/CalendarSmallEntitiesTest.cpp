#include "CalendarFixture.h"

#include "WBRKCalendarConstants.h"
#include "WBRKInvitation.h"
#include "WBRKModificationInfo.h"
#include "WBRKPartStatus.h"
#include "WBRKSubscribeInfo.h"

#include "platform/objectstore/ManagedObjectModel.h"

#include <libical/ical.h>

#include <algorithm>
#include <functional>

namespace {

using CalendarSmallEntitiesTest = CalendarFixture;

WBRKIcalPropertyPtr reparse(const WBRKOrganizer *organizer)
{
    return WBRKIcalPropertyPtr(icalproperty_new_from_string(organizer->icsStringRepresentation().trimmed().toUtf8().constData()));
}

TEST_F(CalendarSmallEntitiesTest, OrganizerProperty)
{
    auto *organizer = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    EXPECT_TRUE(organizer->invalidEmail());
    organizer->setUniqueId(QStringLiteral("ann:ABPerson"));
    EXPECT_EQ(organizer->cn(), QStringLiteral("Ann Contact"));
    EXPECT_EQ(organizer->email(), QStringLiteral("ann@example.org"));
    organizer->setCn(QStringLiteral("Someone Else"));
    WBRKIcalPropertyPtr property = reparse(organizer);
    ASSERT_TRUE(property);
    EXPECT_STREQ(icalproperty_get_organizer(property.get()), "mailto:ann@example.org");
    EXPECT_STREQ(icalparameter_get_cn(icalproperty_get_first_parameter(property.get(), ICAL_CN_PARAMETER)), "Ann Contact");
    EXPECT_EQ(icalparameter_get_role(icalproperty_get_first_parameter(property.get(), ICAL_ROLE_PARAMETER)), ICAL_ROLE_CHAIR);
    EXPECT_EQ(icalproperty_get_first_parameter(property.get(), ICAL_SENTBY_PARAMETER), nullptr);

    auto *free = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    free->setCn(QStringLiteral("Free Organizer"));
    auto *assistant = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    assistant->setEmail(QStringLiteral("assistant@example.org"));
    free->setSentBy(assistant);
    property = reparse(free);
    EXPECT_STREQ(icalproperty_get_organizer(property.get()), "invalid:noemail");
    EXPECT_STREQ(icalparameter_get_cn(icalproperty_get_first_parameter(property.get(), ICAL_CN_PARAMETER)), "Free Organizer");
    EXPECT_STREQ(icalparameter_get_sentby(icalproperty_get_first_parameter(property.get(), ICAL_SENTBY_PARAMETER)),
                 "mailto:assistant@example.org");

    // A card without address leaves the stored one.
    auto *bob = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    bob->setEmail(QStringLiteral("bob@example.org"));
    bob->setUniqueId(QStringLiteral("bob:ABPerson"));
    EXPECT_EQ(bob->email(), QStringLiteral("bob@example.org"));
    bob->setInvalidEmail(false);
    EXPECT_FALSE(bob->invalidEmail());
}

// The CN the ORGANIZER carries beyond the contact's name: the stored name,
// even an empty one, when the id does not resolve or there is none; no CN
// without a name.
TEST_F(CalendarSmallEntitiesTest, OrganizerCommonName)
{
    const auto cnOf = [this](const char *uniqueId, const char *cn) -> std::optional<std::string> {
        auto *organizer = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
        if (uniqueId)
            organizer->setUniqueId(QString::fromLatin1(uniqueId));
        organizer->setCn(cn ? QString::fromLatin1(cn) : QString());
        const WBRKIcalPropertyPtr property = reparse(organizer);
        if (!property)
            return "(unreadable)";
        icalparameter *parameter = icalproperty_get_first_parameter(property.get(), ICAL_CN_PARAMETER);
        return parameter ? std::optional<std::string>(icalparameter_get_cn(parameter)) : std::nullopt;
    };
    EXPECT_EQ(cnOf("gone:ABPerson", "Kept Name"), "Kept Name"); // contact no longer there
    EXPECT_EQ(cnOf(nullptr, ""), "");
    EXPECT_EQ(cnOf(nullptr, nullptr), std::nullopt);
}

TEST_F(CalendarSmallEntitiesTest, ElementWritesItsOrganizerThroughLibical)
{
    // A value with separators and a line break stays one property.
    auto *organizer = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    organizer->setCn(QStringLiteral("Evil;ROLE=X:\r\nATTENDEE:mailto:x@y"));
    organizer->setEmail(QStringLiteral("boss@example.org"));
    const WBRKIcalPropertyPtr property = reparse(organizer);
    ASSERT_TRUE(property);
    EXPECT_EQ(icalproperty_count_parameters(property.get()), 2); // CN and ROLE only
    EXPECT_EQ(icalparameter_get_role(icalproperty_get_first_parameter(property.get(), ICAL_ROLE_PARAMETER)), ICAL_ROLE_CHAIR);
}

TEST_F(CalendarSmallEntitiesTest, ParticipationStatusLabel)
{
    auto *status = insert<WBRKPartStatus>(QStringLiteral("PartStatus"));
    EXPECT_EQ(status->value(), int(WBRKPartStatusNone));
    EXPECT_EQ(status->displayValue(), QStringLiteral("None"));
    status->setValue(WBRKPartStatusAccepted);
    EXPECT_EQ(status->displayValue(), QStringLiteral("Accepted"));
    status->setValue(20030);
    EXPECT_EQ(status->displayValue(), QStringLiteral("*** Unknow Property 20030 ***"));
}

TEST_F(CalendarSmallEntitiesTest, ExceptionDateWithoutOwner)
{
    WBRKEvent *event = newEvent();
    auto *owned = insert<WBRKDate>(QStringLiteral("ExDate"));
    owned->setDate(at(2030, 2, 2, 10, 0));
    event->addExdatesObject(owned);
    EXPECT_EQ(owned->event(), event);

    auto *loose = insert<WBRKDate>(QStringLiteral("ExDate"));
    platform::ObjectStoreError error;
    EXPECT_TRUE(loose->validateConsistency(&error, -1));
    EXPECT_FALSE(loose->isDeleted());
    EXPECT_TRUE(loose->validateForInsert(&error));
    EXPECT_TRUE(isGone(loose)); // not saving: at once

    auto *dropped = insert<WBRKDate>(QStringLiteral("ExDate"));
    dropped->setEvent(event);
    ASSERT_TRUE(save());
    event->removeExdatesObject(dropped);
    ASSERT_TRUE(save()); // validated while saving: removed right after
    runEventLoop();
    const auto left = context->executeFetchRequest(platform::FetchRequest(QStringLiteral("ExDate")));
    EXPECT_EQ(left, QList<platform::ManagedObject *>{owned});
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(CalendarSmallEntitiesTest, CategoryOrder)
{
    auto *a = insert<WBRKCategory>(QStringLiteral("Category"));
    auto *b = insert<WBRKCategory>(QStringLiteral("Category"));
    a->setUniqueId(QStringLiteral("alpha"));
    b->setUniqueId(QStringLiteral("beta"));
    EXPECT_EQ(a->compare(b), -1);
    EXPECT_EQ(b->compare(a), 1);
    EXPECT_EQ(a->compare(a), 0);
    WBRKTodo *todo = newTodo();
    a->addTodosObject(todo);
    EXPECT_EQ(todo->categories(), QList<WBRKCategory *>{a});
    a->intersectTodos({});
    EXPECT_TRUE(todo->categories().isEmpty());
}

// Every batch change of a category's tasks reaches its observers, an empty
// one too, and an intersection as one change of the whole set.
TEST_F(CalendarSmallEntitiesTest, CategoryTaskChangesAreAnnounced)
{
    using platform::SetMutation;
    WBRKTodo *first = newTodo();
    WBRKTodo *second = newTodo();
    const struct {
        const char *name;
        QList<WBRKTodo *> before;
        std::function<void(WBRKCategory *)> change;
        QList<QPair<SetMutation, QList<WBRKTodo *>>> announced;
        QList<WBRKTodo *> after;
    } cases[] = {
        {"add none", {first}, [](WBRKCategory *c) { c->addTodos({}); }, {{SetMutation::Union, {}}}, {first}},
        {"add two", {}, [&](WBRKCategory *c) { c->addTodos({first, second}); },
         {{SetMutation::Union, {first}}, {SetMutation::Union, {second}}}, {first, second}},
        {"remove none", {first}, [](WBRKCategory *c) { c->removeTodos({}); }, {{SetMutation::Minus, {}}}, {first}},
        {"remove one", {first, second}, [&](WBRKCategory *c) { c->removeTodos({first}); },
         {{SetMutation::Minus, {first}}}, {second}},
        {"intersect", {first, second}, [&](WBRKCategory *c) { c->intersectTodos({second}); },
         {{SetMutation::Minus, {first}}, {SetMutation::Set, {second}}}, {second}},
        {"intersect keeping all", {first}, [&](WBRKCategory *c) { c->intersectTodos({first, second}); },
         {{SetMutation::Set, {first}}}, {first}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *category = insert<WBRKCategory>(QStringLiteral("Category"));
        for (WBRKTodo *todo : c.before)
            category->addTodosObject(todo);
        QList<QPair<SetMutation, QList<WBRKTodo *>>> heard;
        QObject::connect(category, &platform::ManagedObject::setMutated, category,
                         [&heard](const QString &key, SetMutation mutation, const QList<platform::ManagedObject *> &objects) {
                             EXPECT_EQ(key, QStringLiteral("todos"));
                             QList<WBRKTodo *> todos;
                             for (platform::ManagedObject *object : objects)
                                 todos << qobject_cast<WBRKTodo *>(object);
                             heard.append({mutation, todos});
                         });
        c.change(category);
        EXPECT_EQ(heard, c.announced);
        QList<WBRKTodo *> now = category->todos();
        QList<WBRKTodo *> expected = c.after;
        std::sort(now.begin(), now.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(now, expected);
    }
}

TEST_F(CalendarSmallEntitiesTest, SubscriptionModificationAndInvitationRecords)
{
    WBRKEvent *event = newEvent();
    auto *subscription = insert<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    subscription->setSummary(QStringLiteral("Holidays"));
    subscription->setUrl(QStringLiteral("https://example.org/holidays.ics"));
    event->setObjectForKey(subscription, QStringLiteral("subscribeInfo"));
    EXPECT_EQ(event->subscribeInfoSummary(), QStringLiteral("Holidays"));
    event->setSubscribeInfoSummary(QStringLiteral("Public holidays"));
    EXPECT_EQ(subscription->summary(), QStringLiteral("Public holidays"));

    auto *modification = insert<WBRKModificationInfo>(QStringLiteral("ModificationInfo"));
    modification->setModifierUniqueId(QStringLiteral("peer-7"));
    modification->setVersionInfo(QStringLiteral("v2"));
    modification->setDate(at(2030, 1, 1, 12, 0));
    modification->setEvent(event);
    auto *invitation = insert<WBRKInvitation>(QStringLiteral("Invitation"));
    invitation->setSummary(QStringLiteral("Planning"));
    invitation->setEmailFilePath(QStringLiteral("/mail/1.eml"));
    invitation->setTodo(newTodo());
    ASSERT_TRUE(save());

    // Read back from the file through a context of its own.
    WBRKManagedObjectContext fresh(coordinator);
    const auto events = fresh.executeFetchRequest(platform::FetchRequest(QStringLiteral("Event")));
    ASSERT_EQ(events.size(), 1);
    auto *stored = qobject_cast<WBRKEvent *>(events.first());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->subscribeInfoSummary(), QStringLiteral("Public holidays"));
    const auto modifications = stored->objectsForKey(QStringLiteral("modificationInfos"));
    ASSERT_EQ(modifications.size(), 1);
    EXPECT_EQ(qobject_cast<WBRKModificationInfo *>(modifications.first())->versionInfo(), QStringLiteral("v2"));
    const auto invitations = fresh.executeFetchRequest(platform::FetchRequest(QStringLiteral("Invitation")));
    ASSERT_EQ(invitations.size(), 1);
    EXPECT_NE(qobject_cast<WBRKInvitation *>(invitations.first())->todo(), nullptr);
}

TEST_F(CalendarSmallEntitiesTest, NamedTemplates)
{
    const auto model = WBRKCalendarModel::model();
    for (const char *name : {"findAllEvents", "findAllRecurEvents", "findAllInvitEvents", "findAllSpotlightedEvents",
                             "findEventSmartFilters", "findAlarmsSinceDate", "findRecurUncompletedEventsStartDate",
                             "findUncompletedEventsStartDate", "findRecurUncompletedEventsDueDate",
                             "findUncompletedEventsDueDate", "findEventWithUniqueId", "findCategoryWithUniqueId",
                             "findRecurStartDate", "findStartDate", "findTaskWithUniqueId", "findAllTasks",
                             "findAllSpotlightedTasks", "findAllTrashedTasks", "findTaskSmartFilters",
                             "findAllRecurTasks", "findAllInvitTasks"}) {
        EXPECT_TRUE(model->fetchRequestTemplate(QString::fromLatin1(name))) << name;
    }

    WBRKEvent *event = newEvent(QStringLiteral("uid-1"));
    event->setDtstart(at(2030, 6, 1, 9, 0));
    event->setCategoryIds({QStringLiteral("cat-1")});
    auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    alarm->setTriggerDuration(QStringLiteral("-PT10M"));
    alarm->setEvent(event);
    newEvent(QStringLiteral("uid-2"))->setDtstart(at(2030, 7, 1, 9, 0));
    ASSERT_TRUE(save());

    const auto run = [&](const char *name, const QVariantMap &variables) {
        const auto request = model->fetchRequestFromTemplate(QString::fromLatin1(name), variables);
        return request ? context->executeFetchRequest(*request) : QList<platform::ManagedObject *>();
    };
    EXPECT_EQ(run("findCategoryWithUniqueId", {{QStringLiteral("uid"), QStringLiteral("cat-1")}}).size(), 1);
    EXPECT_EQ(run("findEventWithUniqueId", {{QStringLiteral("uid"), QStringLiteral("uid-2")}}).size(), 1);
    EXPECT_EQ(run("findAllEvents", {}).size(), 2);
    EXPECT_EQ(run("findAlarmsSinceDate", {{QStringLiteral("date"), at(2030, 5, 1)}}), QList<platform::ManagedObject *>{alarm});
    EXPECT_EQ(run("findUncompletedEventsStartDate",
                  {{QStringLiteral("leftdate"), at(2030, 5, 31)}, {QStringLiteral("rightdate"), at(2030, 6, 2)}})
                  .size(),
              1);
}

} // namespace
