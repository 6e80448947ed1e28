#include "CalendarFixture.h"

#include "WBRKCalendarConstants.h"

#include "platform/objectstore/ManagedObjectModel.h"

#include <libical/ical.h>

#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <random>

namespace {

const QDateTime kLongAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

class CalendarElementTest : public CalendarFixture
{
protected:
    // An event whose stamp and update flag are old, as after a save.
    WBRKEvent *quietEvent(bool invitation = false)
    {
        WBRKEvent *event = newEvent();
        event->setIsInvitation(invitation);
        event->setPrimitiveValueForKey(kLongAgo, QStringLiteral("dtstamp"));
        event->setPrimitiveValueForKey(false, QStringLiteral("sendUpdate"));
        return event;
    }
};

struct StampCase
{
    const char *name;
    bool invitation;
    bool inTransaction;
    std::function<void(CalendarElementTest *, WBRKEvent *)> change;
    bool stamps;
    bool setsSendUpdate;
};

class StampingTable : public CalendarElementTest, public ::testing::WithParamInterface<StampCase>
{
};

TEST_P(StampingTable, StampsOnlyWhatCountsAsAChange)
{
    const StampCase &c = GetParam();
    WBRKEvent *event = quietEvent(c.invitation);
    if (c.inTransaction) {
        ASSERT_TRUE(event->beginTransaction());
    }
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    c.change(this, event);
    EXPECT_EQ(event->dtstamp() >= before, c.stamps) << c.name;
    EXPECT_EQ(event->sendUpdate(), c.setsSendUpdate) << c.name;
}

WBRKAttendee *attendeeOf(CalendarElementTest *test, WBRKEvent *event)
{
    Q_UNUSED(test);
    auto *attendee = event->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    return attendee;
}

// Takes the event back to an old stamp and no update to send, as after a
// save, once the change's preparation is made.
void settle(WBRKEvent *event)
{
    event->setPrimitiveValueForKey(kLongAgo, QStringLiteral("dtstamp"));
    event->setPrimitiveValueForKey(false, QStringLiteral("sendUpdate"));
}

const StampCase kStampCases[] = {
    {"summary", false, false, [](auto *, WBRKEvent *e) { e->setSummary(QStringLiteral("Lunch")); }, true, true},
    {"summary of an invitation", true, false, [](auto *, WBRKEvent *e) { e->setSummary(QStringLiteral("Lunch")); }, true, false},
    {"summary in a transaction", false, true, [](auto *, WBRKEvent *e) { e->setSummary(QStringLiteral("Lunch")); }, false, false},
    {"dtstamp", false, false, [](auto *, WBRKEvent *e) { e->setDtstamp(kLongAgo.addDays(1)); }, false, false},
    {"sendUpdate", false, false, [](auto *, WBRKEvent *e) { e->setValueForKey(false, QStringLiteral("sendUpdate")); }, false, false},
    {"primaryCategoryId", false, false, [](auto *, WBRKEvent *e) { e->setValueForKey(QString(), kWBRKPrimaryCategoryProperty); }, false, false},
    {"recurrenceRefDate", false, false, [](auto *, WBRKEvent *e) { e->setRecurrenceRefDate(QDateTime::currentDateTime()); }, false, false},
    {"adding an attendee", false, false, [](auto *t, WBRKEvent *e) { e->addAttendeesObject(attendeeOf(t, e)); }, true, true},
    {"adding an attendee to an invitation", true, false, [](auto *t, WBRKEvent *e) { e->addAttendeesObject(attendeeOf(t, e)); }, true, true},
    {"adding no attendee", false, false, [](auto *, WBRKEvent *e) { e->addAttendees({}); }, false, false},
    {"removing an alarm from an invitation", true, false,
     [](auto *, WBRKEvent *e) {
         auto *alarm = e->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
         e->addAlarmsObject(alarm);
         e->setPrimitiveValueForKey(kLongAgo, QStringLiteral("dtstamp"));
         e->setPrimitiveValueForKey(false, QStringLiteral("sendUpdate"));
         e->removeAlarmsObject(alarm);
     },
     true, true},
    {"removing no alarm", false, false, [](auto *, WBRKEvent *e) { e->removeAlarms({}); }, false, false},
    // A call that names objects counts as a change even when the set stays
    // as it was; a replacement always counts.
    {"adding an attendee it already has", false, false,
     [](auto *t, WBRKEvent *e) {
         WBRKAttendee *attendee = attendeeOf(t, e);
         e->addAttendeesObject(attendee);
         settle(e);
         e->addAttendees({attendee});
     },
     true, true},
    {"adding an exception date an invitation already has", true, false,
     [](auto *, WBRKEvent *e) {
         auto *date = e->managedObjectContext()->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
         e->addExdatesObject(date);
         settle(e);
         e->addExdatesObject(date);
     },
     true, true},
    {"removing an alarm it does not have", false, false,
     [](auto *, WBRKEvent *e) {
         e->removeAlarmsObject(e->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm")));
     },
     true, true},
    {"adding no attendee object", false, false, [](auto *, WBRKEvent *e) { e->addAttendeesObject(nullptr); }, false, false},
    {"giving the categories it has", false, false,
     [](auto *, WBRKEvent *e) {
         e->setCategoryIds({QStringLiteral("work"), QStringLiteral("home")});
         settle(e);
         e->setCategoryIds({QStringLiteral("home"), QStringLiteral("work")});
     },
     true, true},
    {"giving no categories to an element without any", false, false, [](auto *, WBRKEvent *e) { e->setCategoryIds({}); }, true, true},
    {"giving the projects it has", false, false,
     [](auto *, WBRKEvent *e) {
         e->setProjectIds({QStringLiteral("p1")});
         settle(e);
         e->setProjectIds({QStringLiteral("p1")});
     },
     true, true},
    {"giving the categories it has in a transaction", false, true,
     [](auto *, WBRKEvent *e) { e->setCategoryIds({QStringLiteral("work")}); }, false, false},
    {"intersecting with nothing", false, false, [](auto *, WBRKEvent *e) { e->intersectExdates({}); }, true, true},
    {"adding an attendee in a transaction", false, true, [](auto *t, WBRKEvent *e) { e->addAttendeesObject(attendeeOf(t, e)); }, false, false},
    {"ending a transaction", false, true,
     [](auto *, WBRKEvent *e) {
         e->setSummary(QStringLiteral("Lunch"));
         e->endTransaction();
     },
     true, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, StampingTable, ::testing::ValuesIn(kStampCases),
                         [](const ::testing::TestParamInfo<StampCase> &info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// Events and tasks start with the same defaults, stamped now, and come out
// of their insertion outside any transaction: the next change stamps again
// and flags the update as any change does.
TEST_F(CalendarElementTest, NewElementsStartWithTheirDefaultsOutsideATransaction)
{
    for (const QString &entity : {QStringLiteral("Event"), QStringLiteral("Todo")}) {
        SCOPED_TRACE(entity.toStdString());
        const QDateTime before = QDateTime::currentDateTimeUtc();
        auto *element = context->insertNewObject<WBRKCalendarElement>(entity);
        ASSERT_NE(element, nullptr);
        const QDateTime after = QDateTime::currentDateTimeUtc();
        EXPECT_EQ(element->uniqueId().size(), 36);
        EXPECT_EQ(element->status().toInt(), int(WBRKStatusNone));
        EXPECT_EQ(element->type(), kWBRKTypeNone);
        EXPECT_TRUE(element->sendInvitation());
        EXPECT_FALSE(element->sendUpdate());
        EXPECT_EQ(element->dtstamp().timeSpec(), Qt::UTC);
        EXPECT_GE(element->dtstamp(), before);
        EXPECT_LE(element->dtstamp(), after);
        EXPECT_TRUE(element->isInserted());
        EXPECT_FALSE(element->isUpdated());

        element->setPrimitiveValueForKey(kLongAgo, QStringLiteral("dtstamp"));
        element->setSummary(QStringLiteral("changed"));
        EXPECT_GE(element->dtstamp(), after);
        EXPECT_TRUE(element->sendUpdate());
        EXPECT_TRUE(element->beginTransaction());
        element->endTransaction();
    }
}

TEST_F(CalendarElementTest, StampIsAUtcInstantWhicheverWayItIsWritten)
{
    WBRKEvent *event = newEvent();
    const QDateTime paris(QDate(2024, 6, 1), QTime(10, 0), QTimeZone("Europe/Paris"));
    event->setDtstamp(paris);
    EXPECT_EQ(event->dtstamp(), paris);
    EXPECT_EQ(event->dtstamp().timeSpec(), Qt::UTC);
    const icaltimetype time = event->dtstampAsIcaltime();
    EXPECT_EQ(time.hour, 8); // 10:00 in Paris in June is 08:00Z
    EXPECT_TRUE(icaltime_is_utc(time));

    // A change stamps the moment it was made: between two clock readings
    // taken around it (to the second the stamp keeps).
    const QDateTime before = QDateTime::currentDateTimeUtc();
    event->setSummary(QStringLiteral("changed"));
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(event->dtstamp().timeSpec(), Qt::UTC);
    EXPECT_GE(event->dtstamp().toSecsSinceEpoch(), before.toSecsSinceEpoch());
    EXPECT_LE(event->dtstamp().toSecsSinceEpoch(), after.toSecsSinceEpoch());
}

// Several setters in a row on saved tasks and events, taken in turn (two
// entities whose attributes lie at different positions): each value lands
// under its own name, every change stamps, the update flag is set once for
// an element of the user's and never for a received invitation, and the
// elements count as changed for the next save.
TEST_F(CalendarElementTest, SettersInARowStampEachElementOfEitherKind)
{
    QList<WBRKCalendarElement *> elements;
    for (int i = 0; i < 4; ++i) {
        const QString uid = QStringLiteral("element-%1").arg(i);
        WBRKCalendarElement *element = i % 2 ? static_cast<WBRKCalendarElement *>(newTodo(uid)) : newEvent(uid);
        element->setIsInvitation(i >= 2);
        elements << element;
    }
    ASSERT_TRUE(save());
    for (WBRKCalendarElement *element : std::as_const(elements)) {
        element->setPrimitiveValueForKey(kLongAgo, QStringLiteral("dtstamp"));
        element->setPrimitiveValueForKey(false, QStringLiteral("sendUpdate"));
    }
    ASSERT_TRUE(save());

    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < elements.size(); ++i) {
            WBRKCalendarElement *element = elements[i];
            element->setSummary(QStringLiteral("summary %1.%2").arg(i).arg(round));
            element->setLocation(QStringLiteral("room %1").arg(i));
            element->setStatus(10030 + i);
            element->setPriority(round + 1);
            element->setType(QStringLiteral("type %1").arg(i));
        }
    }
    for (int i = 0; i < elements.size(); ++i) {
        const WBRKCalendarElement *element = elements[i];
        SCOPED_TRACE(element->uniqueId().toStdString());
        EXPECT_EQ(element->uniqueId(), QStringLiteral("element-%1").arg(i));
        EXPECT_EQ(element->primitiveValueForKey(QStringLiteral("summary")).toString(), QStringLiteral("summary %1.1").arg(i));
        EXPECT_EQ(element->primitiveValueForKey(QStringLiteral("location")).toString(), QStringLiteral("room %1").arg(i));
        EXPECT_EQ(element->primitiveValueForKey(QStringLiteral("status")).toInt(), 10030 + i);
        EXPECT_EQ(element->primitiveValueForKey(QStringLiteral("priority")).toInt(), 2);
        EXPECT_EQ(element->primitiveValueForKey(QStringLiteral("type")).toString(), QStringLiteral("type %1").arg(i));
        EXPECT_EQ(element->isInvitation(), i >= 2);
        EXPECT_GE(element->dtstamp(), before);
        EXPECT_EQ(element->dtstamp().timeSpec(), Qt::UTC);
        EXPECT_EQ(element->sendUpdate(), i < 2);
        EXPECT_TRUE(element->isUpdated());
    }
    ASSERT_TRUE(save());
    for (const WBRKCalendarElement *element : std::as_const(elements))
        EXPECT_FALSE(element->hasChanges());
}

// New elements have their setters run one after another, mostly within one
// millisecond: each change still leaves a UTC stamp of its own time, even
// when the stamp held was the same instant in local time or an older one.
TEST_F(CalendarElementTest, NewElementsStampedAgainAndAgainKeepAUtcStamp)
{
    for (int i = 0; i < 50; ++i) {
        WBRKTodo *todo = newTodo(QStringLiteral("todo-%1").arg(i));
        ASSERT_TRUE(todo->isInserted());
        const QDateTime before = QDateTime::currentDateTimeUtc();
        todo->setPrimitiveValueForKey(QDateTime::currentDateTime(), QStringLiteral("dtstamp"));
        todo->setSummary(QStringLiteral("first"));
        EXPECT_EQ(todo->dtstamp().timeSpec(), Qt::UTC);
        EXPECT_GE(todo->dtstamp(), before);
        todo->setPriority(3);
        todo->setPrimitiveValueForKey(kLongAgo, QStringLiteral("dtstamp"));
        todo->setLocation(QStringLiteral("here"));
        EXPECT_GE(todo->dtstamp(), before);
        EXPECT_TRUE(todo->sendUpdate());
    }
    ASSERT_TRUE(save());
}

TEST_F(CalendarElementTest, TransactionsDoNotNest)
{
    WBRKEvent *event = newEvent();
    EXPECT_TRUE(event->beginTransaction());
    EXPECT_FALSE(event->beginTransaction());
    EXPECT_TRUE(logged(QStringLiteral("a transaction is already running!")));
    EXPECT_TRUE(event->isInTransaction());
    EXPECT_TRUE(event->endTransaction());
    EXPECT_FALSE(event->isInTransaction());
}

TEST_F(CalendarElementTest, RecurrenceKeepsEveryPartButByYearDay)
{
    const struct {
        const char *given;
        const char *stored;
    } cases[] = {
        {"FREQ=YEARLY;BYYEARDAY=100;COUNT=3", "FREQ=YEARLY;COUNT=3"},
        {"FREQ=YEARLY;BYYEARDAY=100;UNTIL=20300101T000000Z;BYMONTH=4", "FREQ=YEARLY;UNTIL=20300101T000000Z;BYMONTH=4"},
        {"BYYEARDAY=100;FREQ=YEARLY", "BYYEARDAY=100;FREQ=YEARLY"},
        {"FREQ=WEEKLY;BYDAY=MO,WE", "FREQ=WEEKLY;BYDAY=MO,WE"},
    };
    WBRKEvent *event = newEvent();
    for (const auto &c : cases) {
        event->setRecurrence(QString::fromLatin1(c.given));
        EXPECT_EQ(event->recurrence(), QString::fromLatin1(c.stored)) << c.given;
    }
    // A cut rule that kept its COUNT stays finite.
    event->setRecurrence(QStringLiteral("FREQ=YEARLY;BYYEARDAY=100;COUNT=3"));
    EXPECT_FALSE(WBRKCalendarElement::isRuleInfinite(event->recurrence()));
    EXPECT_EQ(event->recurrenceRule().count, 3);
}

TEST_F(CalendarElementTest, RecurrenceChangeKind)
{
    const struct {
        const char *from;
        const char *to;
        int kind;
    } cases[] = {
        {"", "FREQ=NONE", WBRKCalendarElement::NoChange},
        {"", "FREQ=DAILY", WBRKCalendarElement::RuleAdded},
        {"FREQ=DAILY", "FREQ=NONE", WBRKCalendarElement::RuleChanged},
        {"FREQ=DAILY", "FREQ=WEEKLY", WBRKCalendarElement::RuleChanged},
        {"FREQ=DAILY", "", WBRKCalendarElement::RuleRemoved},
        {"FREQ=DAILY", "FREQ=DAILY", WBRKCalendarElement::NoChange},
    };
    for (const auto &c : cases) {
        WBRKEvent *event = newEvent();
        event->setPrimitiveValueForKey(c.from[0] ? QVariant(QString::fromLatin1(c.from)) : QVariant(), kWBRKRecurrenceProperty);
        event->setRecurrence(QString::fromLatin1(c.to));
        EXPECT_EQ(event->recurrenceChangeType(), c.kind) << c.from << " -> " << c.to;
        EXPECT_EQ(event->recurrenceHasChanged(), c.kind != 0);
    }
}

TEST_F(CalendarElementTest, PriorityScales)
{
    const int stars[] = {0, 1, 2, 3, 4, 5, 6};
    const int numbers[] = {0, 9, 7, 5, 3, 1, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(WBRKCalendarElement::stars2number(stars[i]), numbers[i]) << stars[i];
        if (numbers[i]) {
            EXPECT_EQ(WBRKCalendarElement::number2stars(numbers[i]), stars[i]);
        }
    }
    EXPECT_EQ(WBRKCalendarElement::number2stars(2), 0);
    EXPECT_EQ(WBRKCalendarElement::number2priority(1), QStringLiteral("Highest Priority"));
    EXPECT_EQ(WBRKCalendarElement::number2priority(7), QStringLiteral("Low Priority"));
    EXPECT_EQ(WBRKCalendarElement::number2priority(4), QStringLiteral("None"));
}

TEST_F(CalendarElementTest, PrimaryCategoryCreatesAndClears)
{
    WBRKEvent *event = newEvent();
    EXPECT_FALSE(event->hasPrimaryCategory());
    event->setPrimaryCategoryId(QStringLiteral("work"));
    EXPECT_EQ(event->primaryCategoryId(), QStringLiteral("work"));
    EXPECT_TRUE(event->hasPrimaryCategory());
    EXPECT_EQ(event->categoryIds(), QSet<QString>{QStringLiteral("work")});
    ASSERT_TRUE(context->uniqueIdToCategories()->contains(QStringLiteral("work")));

    // The same id again reuses the record.
    WBRKEvent *other = newEvent(QStringLiteral("event-2"));
    other->setCategoryIds({QStringLiteral("work"), QStringLiteral("home")});
    EXPECT_EQ(other->categories().size(), 2);
    EXPECT_TRUE(other->categories().contains(context->uniqueIdToCategories()->value(QStringLiteral("work"))));
    EXPECT_FALSE(other->primaryCategoryId().isEmpty());

    event->setPrimaryCategoryId(QStringLiteral("0"));
    EXPECT_TRUE(event->primaryCategoryId().isEmpty());
    EXPECT_FALSE(event->hasPrimaryCategory());
    EXPECT_TRUE(event->categoryIds().isEmpty());
    EXPECT_TRUE(save());

    // An id kept as it came (an older file, another program): "0" is the
    // no-category entry, any other text a category.
    for (const auto &[stored, named] : {std::pair{QStringLiteral("0"), false}, std::pair{QStringLiteral("00"), true},
                                        std::pair{QStringLiteral("1"), true}, std::pair{QString(), false}}) {
        other->setPrimitiveValueForKey(stored.isNull() ? QVariant() : QVariant(stored), kWBRKPrimaryCategoryProperty);
        EXPECT_EQ(other->hasPrimaryCategory(), named) << stored.toStdString();
    }
}

TEST_F(CalendarElementTest, RemovingThePrimaryCategoryPromotesAnother)
{
    WBRKEvent *event = newEvent();
    event->setCategoryIds({QStringLiteral("a"), QStringLiteral("b")});
    event->setPrimaryCategoryId(QStringLiteral("a"));
    event->removeCategoriesIds({QStringLiteral("a")});
    EXPECT_EQ(event->categoryIds(), QSet<QString>{QStringLiteral("b")});
    EXPECT_EQ(event->primaryCategoryId(), QStringLiteral("b"));

    event->addCategoriesIds({QStringLiteral("0")});
    EXPECT_TRUE(event->categoryIds().isEmpty());
}

TEST_F(CalendarElementTest, OccurrenceCategoriesAreTheSources)
{
    WBRKEvent *source = newEvent();
    source->setRecurrence(QStringLiteral("FREQ=DAILY"));
    source->setHasRecurrenceRule(true);
    source->setIsInfiniteRecurrenceRule(true);
    WBRKEvent *occurrence = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(occurrence, memory);
    occurrence->setIsRecurrence(true);
    occurrence->setSourceCalendarElement(source);
    EXPECT_EQ(occurrence->uniqueId(), source->uniqueId());
    EXPECT_EQ(occurrence->sourceCalendarElement(), source);

    EXPECT_FALSE(occurrence->hasPrimaryCategory());
    occurrence->setPrimaryCategoryId(QStringLiteral("travel"));
    EXPECT_EQ(source->primaryCategoryId(), QStringLiteral("travel"));
    EXPECT_TRUE(occurrence->hasPrimaryCategory());
    EXPECT_EQ(source->categoryIds(), QSet<QString>{QStringLiteral("travel")});
    EXPECT_EQ(occurrence->categoryIds(), QSet<QString>{QStringLiteral("travel")});

    // Categories added to an occurrence, one or several, are added to the
    // set its categories are read from: its source's.
    const auto category = [this](const char *id) {
        auto *made = context->insertNewObject<WBRKCategory>(QStringLiteral("Category"));
        made->setUniqueId(QString::fromLatin1(id));
        return made;
    };
    occurrence->addCategoriesObject(category("home"));
    occurrence->addCategories({category("work"), category("sport")});
    const QSet<QString> all{QStringLiteral("travel"), QStringLiteral("home"), QStringLiteral("work"),
                            QStringLiteral("sport")};
    EXPECT_EQ(source->categoryIds(), all);
    EXPECT_EQ(occurrence->categoryIds(), all);
}

TEST_F(CalendarElementTest, ProjectIds)
{
    WBRKTodo *todo = newTodo();
    todo->setProjectIds({QStringLiteral("p1"), QStringLiteral("p2")});
    EXPECT_EQ(todo->projectIds(), (QSet<QString>{QStringLiteral("p1"), QStringLiteral("p2")}));
    WBRKTodo *other = newTodo(QStringLiteral("todo-2"));
    other->addProjectsIds({QStringLiteral("p1")});
    EXPECT_EQ(other->objectsForKey(kWBRKProjectsStepsProperty), QList<platform::ManagedObject *>{}
                  << todo->objectsForKey(kWBRKProjectsStepsProperty).first());
    todo->removeProjectsIds({QStringLiteral("p2")});
    EXPECT_EQ(todo->projectIds(), QSet<QString>{QStringLiteral("p1")});
    todo->addProjectsIds({QStringLiteral("0")});
    EXPECT_TRUE(todo->projectIds().isEmpty());
    EXPECT_TRUE(save());
}

TEST_F(CalendarElementTest, CheckSendUpdateWantsAnAttendeeWithARole)
{
    WBRKEvent *event = newEvent();
    EXPECT_FALSE(event->checkSendUpdate());
    auto *attendee = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    event->addAttendeesObject(attendee);
    EXPECT_FALSE(event->checkSendUpdate()); // a new attendee has no role
    EXPECT_FALSE(event->checkSendInvitation());
    attendee->setRole(int(WBRKRoleRequired));
    EXPECT_TRUE(event->checkSendUpdate());
    EXPECT_TRUE(event->checkSendInvitation());
    // An attendee whose role is not stored at all counts as having one.
    attendee->setRole(QVariant());
    EXPECT_TRUE(event->checkSendUpdate());
    EXPECT_TRUE(event->checkSendInvitation());
}

// --- Ordering ------------------------------------------------------------------

TEST_F(CalendarElementTest, ComparisonIsAStrictWeakOrder)
{
    QList<WBRKEvent *> events;
    for (int i = 0; i < 12; ++i) {
        WBRKEvent *event = newEvent(QStringLiteral("e%1").arg(i));
        switch (i % 4) {
        case 0: break; // simple
        case 1: event->setHasRecurrenceRule(true); break; // source
        case 2: event->setIsRecurrence(true); event->setIsIcsDetached(true); break;
        case 3: event->setIsRecurrence(true); break; // generated
        }
        events.append(event);
    }
    for (const WBRKEvent *a : events) {
        EXPECT_EQ(a->compare(a), 0);
        for (const WBRKEvent *b : events) {
            EXPECT_EQ(a->compare(b), -b->compare(a));
            for (const WBRKEvent *c : events) {
                if (a->compare(b) < 0 && b->compare(c) < 0) {
                    EXPECT_LT(a->compare(c), 0);
                }
                if (a->compare(b) == 0 && b->compare(c) == 0) {
                    EXPECT_EQ(a->compare(c), 0);
                }
            }
        }
    }
    std::mt19937 random(7);
    std::shuffle(events.begin(), events.end(), random);
    std::sort(events.begin(), events.end(), [](const WBRKEvent *a, const WBRKEvent *b) { return a->compare(b) < 0; });
    const auto rank = [](const WBRKEvent *e) {
        return e->kind() == WBRKCalendarElement::Kind::Generated ? 2 : e->kind() == WBRKCalendarElement::Kind::Detached ? 1 : 0;
    };
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                               [&](const WBRKEvent *a, const WBRKEvent *b) { return rank(a) < rank(b); }));
    EXPECT_EQ(rank(events.first()), 0);
    EXPECT_EQ(rank(events.last()), 2);
}

// --- Consistency -----------------------------------------------------------------

TEST_F(CalendarElementTest, SimpleElementWithARuleBecomesASourceAndIsKept)
{
    WBRKEvent *event = newEvent();
    event->setSummary(QStringLiteral("Standup"));
    event->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=5"));
    ASSERT_TRUE(save());
    runEventLoop();
    EXPECT_FALSE(event->isDeleted());
    EXPECT_TRUE(event->hasRecurrenceRule());
    EXPECT_FALSE(event->isInfiniteRecurrenceRule());
    EXPECT_EQ(context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Event"))).size(), 1);
}

// A window that sets a rule on a simple element makes it a source before
// the save, endless or not; an occurrence or an element without a rule is
// left as it is.
TEST_F(CalendarElementTest, ARuleMakesASimpleElementASourceBeforeTheSave)
{
    const struct {
        const char *rule;
        bool becomesSource;
        bool infinite;
    } cases[] = {{"FREQ=WEEKLY", true, true}, {"FREQ=DAILY;COUNT=3", true, false}, {"FREQ=NONE", false, false}, {"", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        WBRKEvent *event = newEvent();
        event->setRecurrence(QString::fromLatin1(c.rule));
        EXPECT_EQ(event->takeSourceFlagsFromRule(), c.becomesSource);
        EXPECT_EQ(event->hasRecurrenceRule(), c.becomesSource);
        EXPECT_EQ(event->isInfiniteRecurrenceRule(), c.infinite);
        EXPECT_FALSE(event->takeSourceFlagsFromRule()) << "only once";
    }
    WBRKEvent *occurrence = newEvent();
    occurrence->setIsRecurrence(true);
    occurrence->setRecurrence(QStringLiteral("FREQ=DAILY"));
    EXPECT_FALSE(occurrence->takeSourceFlagsFromRule());
    EXPECT_FALSE(occurrence->hasRecurrenceRule());
}

// The details pane reads an event's rule by key, as it reads a task's.
TEST_F(CalendarElementTest, AnEventAnswersItsRuleByKey)
{
    WBRKEvent *event = newEvent();
    event->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    EXPECT_EQ(event->valueForKey(QStringLiteral("showRecurrence")).toString(), QStringLiteral("FREQ=WEEKLY"));
    EXPECT_EQ(newEvent()->valueForKey(QStringLiteral("showRecurrence")).toString(), QString());
}

TEST_F(CalendarElementTest, SimpleElementRepairsFollowTheFixMode)
{
    const struct {
        int mode;
        bool repaired;
    } cases[] = {{2, true}, {1, true}, {0, true}, {-1, false}};
    for (const auto &c : cases) {
        WBRKEvent *event = newEvent();
        event->setIsIcsDetached(true);
        event->setSendUpdate(false);
        platform::ObjectStoreError error;
        EXPECT_TRUE(event->validateConsistency(&error, c.mode));
        EXPECT_FALSE(error.isError());
        EXPECT_EQ(!event->isIcsDetached(), c.repaired) << c.mode;
        EXPECT_FALSE(event->sendUpdate()) << "a repair is not a change of the user's";
        EXPECT_FALSE(event->isDeleted());
    }
}

TEST_F(CalendarElementTest, BrokenOccurrenceRefusesTheSaveWithErrorsNewestFirst)
{
    WBRKEvent *occurrence = newEvent();
    occurrence->setIsRecurrence(true);
    occurrence->setIsIcsDetached(true);

    platform::ObjectStoreError single;
    EXPECT_FALSE(occurrence->validateConsistency(&single, -1));
    EXPECT_EQ(single.code, 1550);
    EXPECT_EQ(single.domain, kWBRKErrorDomain);
    EXPECT_TRUE(single.message.contains(QStringLiteral("recurrence id")));

    occurrence->setHasRecurrenceRule(true);
    occurrence->setPrimitiveValueForKey(QStringLiteral("FREQ=DAILY"), kWBRKRecurrenceProperty);
    platform::ObjectStoreError three;
    EXPECT_FALSE(occurrence->validateConsistency(&three, -1));
    ASSERT_EQ(three.code, 1560);
    ASSERT_EQ(three.detailedErrors.size(), 3);
    EXPECT_TRUE(three.detailedErrors[0].message.contains(QStringLiteral("recurrence id")));
    EXPECT_TRUE(three.detailedErrors[1].message.contains(QStringLiteral("FREQ=DAILY")));

    platform::ObjectStoreError error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_TRUE(error.isError());
    occurrence->setRecurrenceId(at(2024, 1, 1));
    occurrence->setHasRecurrenceRule(false);
    occurrence->setPrimitiveValueForKey(QVariant(), kWBRKRecurrenceProperty);
    EXPECT_TRUE(save());
}

TEST_F(CalendarElementTest, SourceChecks)
{
    WBRKEvent *source = newEvent();
    source->setHasRecurrenceRule(true);
    source->setRecurrence(QStringLiteral("FREQ=WEEKLY;COUNT=4"));
    source->setIsInfiniteRecurrenceRule(true);
    ASSERT_TRUE(save());
    EXPECT_FALSE(source->isInfiniteRecurrenceRule());
    EXPECT_TRUE(logged(QStringLiteral("INFINITE/NON INFINITE problem")));

    source->setIsIcsDetached(true);
    source->setRecurrence(QStringLiteral("FREQ=NONE"));
    platform::ObjectStoreError error;
    EXPECT_FALSE(source->validateConsistency(&error, -1));
    ASSERT_EQ(error.code, 1560);
    EXPECT_EQ(error.detailedErrors.size(), 2);
}

// --- iCalendar ---------------------------------------------------------------------

// An event that writes a minimal VEVENT, standing for the event writer.
class CoreEvent : public WBRKEvent
{
    Q_OBJECT
public:
    WBRKIcalComponentPtr _createCoreComponent() const override
    {
        WBRKIcalComponentPtr vevent(icalcomponent_new_vevent());
        icalcomponent_add_property(vevent.get(), icalproperty_new_uid(uniqueId().toUtf8().constData()));
        icalcomponent_add_property(vevent.get(), icalproperty_new_sequence(sequence().toInt()));
        return vevent;
    }
};

class ElementComponentTest : public CalendarFixture
{
protected:
    void SetUp() override
    {
        auto model = WBRKCalendarModel::newModel();
        model->registerClass<CoreEvent>(QStringLiteral("Event"));
        ASSERT_TRUE(model->finish());
        open(model);
    }
};

TEST_F(ElementComponentTest, ComponentCarriesTheAttendees)
{
    WBRKEvent *event = newEvent(QStringLiteral("uid-42"));
    event->setSequence(3);
    for (const char *address : {"a@example.org", "b@example.org"}) {
        auto *attendee = insert<WBRKAttendee>(QStringLiteral("Attendee"));
        attendee->setEmail(QString::fromLatin1(address));
        event->addAttendeesObject(attendee);
    }
    const QString text = event->icsStringRepresentation();
    EXPECT_TRUE(text.startsWith(QStringLiteral("BEGIN:VEVENT")));
    EXPECT_LT(text.indexOf(QStringLiteral("mailto:a@example.org")), text.indexOf(QStringLiteral("mailto:b@example.org")));
    EXPECT_GT(text.indexOf(QStringLiteral("mailto:a@example.org")), 0);

    const WBRKIcalComponentPtr reply = event->componentWithAttendee(event->attendees().constLast());
    ASSERT_TRUE(reply);
    EXPECT_EQ(icalcomponent_count_properties(reply.get(), ICAL_SEQUENCE_PROPERTY), 1);
    EXPECT_EQ(icalcomponent_get_sequence(reply.get()), 4);
    EXPECT_EQ(icalcomponent_count_properties(reply.get(), ICAL_ATTENDEE_PROPERTY), 1);
}

TEST_F(CalendarElementTest, NoCoreComponentMeansNoText)
{
    // The bare element builds no core component of its own.
    WBRKCalendarElement element;
    WBRKCalendarElement *event = &element;
    EXPECT_FALSE(event->component());
    EXPECT_TRUE(event->icsStringRepresentation().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("can't get a valid icalcomponent!")));
}

} // namespace

#include "CalendarElementTest.moc"
