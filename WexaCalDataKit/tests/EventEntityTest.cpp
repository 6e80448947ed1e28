#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKCalendarConstants.h"

#include <QTimeZone>

#include <functional>

namespace {

class EventEntityTest : public CalendarFixture
{
protected:
    WBRKEvent *source(const QString &uid)
    {
        WBRKEvent *event = newEvent(uid);
        event->setDtstart(utc(2024, 5, 6, 9), QTimeZone("UTC"), false);
        event->setDtend(utc(2024, 5, 6, 10), QTimeZone("UTC"), false);
        event->setHasRecurrenceRule(true);
        event->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
        return event;
    }

    // A generated occurrence in the in-memory store, as the expansion makes it.
    WBRKEvent *generated(const QString &uid)
    {
        auto *occurrence = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(occurrence, memory);
        occurrence->setIsRecurrence(true);
        occurrence->setUniqueId(uid);
        return occurrence;
    }
};

// Days, hours and minutes read in the default zone; the short and the long
// texts join their parts with one blank and drop the zero ones.
TEST_F(EventEntityTest, DurationsAndTheirTexts)
{
    const DefaultTimeZoneScope paris("Europe/Paris");
    const struct {
        const char *name;
        QDateTime start;
        QDateTime end;
        bool allDay;
        int minutes;
        const char *shortText;
        const char *longText;
    } cases[] = {
        {"an hour and a half", utc(2024, 3, 5, 9), utc(2024, 3, 5, 10, 30), false, 90, "1h 30m", "1 hours 30 min."},
        {"minutes alone", utc(2024, 3, 5, 9), utc(2024, 3, 5, 9, 45), false, 45, "45m", "45 min."},
        {"a day and two hours", utc(2024, 3, 5, 9), utc(2024, 3, 6, 11), false, 1560, "1d 2h ", "1 days 2 hours "},
        // The night the clocks go forward is a day on the wall clock.
        {"across the change of clocks", utc(2024, 3, 30, 9), utc(2024, 3, 31, 8), false, 1440, "1d ", "1 days "},
        {"one all-day day", utc(2024, 3, 5, 12), utc(2024, 3, 5, 12), true, 0, "", ""},
        {"three all-day days", utc(2024, 3, 5, 12), utc(2024, 3, 7, 12), true, 2880, "2d", "2 days"},
        // On the local clock this one is 23 hours long: all-day days count
        // whole.
        {"two all-day days as the clocks go back", utc(2024, 10, 26, 12), utc(2024, 10, 27, 12), true, 1440,
         "1d", "1 days"},
        {"an end before the start", utc(2024, 3, 5, 10, 30), utc(2024, 3, 5, 9), false, 90, "-1h -30m",
         "-1 hours -30 min."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *event = newEvent();
        event->setDtstart(c.start);
        event->setDtend(c.end);
        event->setAllDay(c.allDay);
        EXPECT_EQ(event->duration(), c.minutes);
        EXPECT_EQ(event->durationAsString(), QString::fromUtf8(c.shortText));
        EXPECT_EQ(event->durationAsPrettyPrintString(), QString::fromUtf8(c.longText));
        EXPECT_EQ(event->valueForKey(QStringLiteral("durationAsString")).toString(), QString::fromUtf8(c.shortText));
    }
    WBRKEvent *open = newEvent();
    open->setDtstart(utc(2024, 3, 5, 9));
    EXPECT_EQ(open->duration(), 0);
    EXPECT_EQ(open->durationAsString(), QString());
}

// A source's generated occurrences are fetched once from the in-memory
// store; later answers come from its cache and leave out deleted ones.
TEST_F(EventEntityTest, OccurrenceCacheOfASource)
{
    WBRKEvent *series = source(QStringLiteral("series"));
    ASSERT_TRUE(save());
    WBRKEvent *first = generated(QStringLiteral("series"));
    WBRKEvent *second = generated(QStringLiteral("series"));
    generated(QStringLiteral("another"));

    const QList<WBRKEvent *> found = series->madeOccurences();
    EXPECT_EQ(found.size(), 2);
    EXPECT_TRUE(found.contains(first) && found.contains(second));
    EXPECT_EQ(first->event(), series);

    context->deleteObject(second);
    EXPECT_EQ(series->madeOccurences(), QList<WBRKEvent *>{first});

    // An occurrence keeps no cache: asking or changing one only logs.
    EXPECT_TRUE(first->madeOccurences().isEmpty());
    loggedLines().clear();
    first->addOccurencesObject(second);
    first->removeOccurencesObjects({first});
    EXPECT_TRUE(logged(QStringLiteral(
        "addOccurencesObject:] - Adding occurence object to an occurence should not happen! receiver:series")));
    EXPECT_TRUE(logged(QStringLiteral(
        "removeOccurencesObjects:] - Removing occurences objects to an occurence should not happen!")));

    // Deleting the source takes its generated occurrences with it.
    context->deleteObject(series);
    EXPECT_TRUE(isGone(first));
}

// A source that turns into a fault forgets the occurrences it had found, so
// those made since are seen; an occurrence forgets its source's object id
// and finds the source again by unique id.
TEST_F(EventEntityTest, AFaultForgetsTheOccurrencesAndTheSourceItFound)
{
    WBRKEvent *series = source(QStringLiteral("series"));
    ASSERT_TRUE(save());
    WBRKEvent *first = generated(QStringLiteral("series"));
    EXPECT_EQ(series->madeOccurences(), QList<WBRKEvent *>{first});
    WBRKEvent *second = generated(QStringLiteral("series"));
    ASSERT_EQ(series->madeOccurences(), QList<WBRKEvent *>{first});

    context->refreshObject(series, false);
    const QList<WBRKEvent *> found = series->madeOccurences();
    EXPECT_EQ(found.size(), 2);
    EXPECT_TRUE(found.contains(first) && found.contains(second));

    EXPECT_EQ(first->event(), series);
    ASSERT_FALSE(first->sourceObjectID().isNull());
    first->setRecurrenceId(utc(2024, 5, 7, 9));
    second->setRecurrenceId(utc(2024, 5, 8, 9));
    ASSERT_TRUE(save());
    second->setSummary(QStringLiteral("moved on"));
    ASSERT_TRUE(save());
    context->refreshObject(first, false);
    EXPECT_TRUE(first->sourceObjectID().isNull());
    EXPECT_EQ(first->event(), series);
}

// Detached occurrences go to "recurevents", generated ones to the cache.
TEST_F(EventEntityTest, AddingOccurrencesSortsThemByKind)
{
    WBRKEvent *series = source(QStringLiteral("series"));
    ASSERT_TRUE(save());
    WBRKEvent *detached = newEvent(QStringLiteral("moved"));
    detached->setIsRecurrence(true);
    detached->setIsIcsDetached(true);
    WBRKEvent *made = generated(QStringLiteral("series"));
    series->noteNoOccurrencesMade();

    series->addRecurevents({detached, made});
    EXPECT_EQ(series->recurevents(), QList<WBRKEvent *>{detached});
    EXPECT_EQ(detached->event(), series);
    EXPECT_EQ(series->madeOccurences(), QList<WBRKEvent *>{made});

    series->removeRecurevents({detached, made});
    EXPECT_TRUE(series->recurevents().isEmpty());
    EXPECT_TRUE(series->madeOccurences().isEmpty());
}

// An occurrence shows its series' attendees, categories and rule; only a
// generated one shows the series' alarms.
TEST_F(EventEntityTest, OccurrencesShowTheirSeries)
{
    WBRKEvent *series = source(QStringLiteral("series"));
    auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    series->addAttendeesObject(attendee);
    auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    series->addAlarmsObject(alarm);
    ASSERT_TRUE(save());

    WBRKEvent *made = generated(QStringLiteral("series"));
    WBRKEvent *detached = newEvent(QStringLiteral("moved"));
    detached->setIsRecurrence(true);
    detached->setIsIcsDetached(true);
    detached->setEvent(series);

    for (WBRKEvent *occurrence : {made, detached}) {
        EXPECT_EQ(occurrence->showAttendees(), QList<WBRKAttendee *>{attendee});
        EXPECT_EQ(occurrence->showRecurrence(), QStringLiteral("FREQ=DAILY;COUNT=3"));
    }
    EXPECT_EQ(made->showAlarms(), QList<WBRKAlarm *>{alarm});
    EXPECT_TRUE(detached->showAlarms().isEmpty());
    const QVariantList none = made->showCategories();
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.first().toMap().value(QStringLiteral("uniqueId")).toString(), QStringLiteral("0"));
}

// A generated occurrence without a source is removed at once outside a
// save; with a negative mode nothing is touched.
TEST_F(EventEntityTest, GeneratedOccurrenceWithoutSourceGoes)
{
    WBRKEvent *kept = generated(QStringLiteral("orphan-a"));
    kept->validateConsistency(nullptr, -1);
    EXPECT_FALSE(isGone(kept));

    WBRKEvent *orphan = generated(QStringLiteral("orphan-b"));
    loggedLines().clear();
    orphan->validateConsistency(nullptr, 1);
    EXPECT_TRUE(isGone(orphan));
    EXPECT_TRUE(logged(QStringLiteral("must have a non-nil source!, the occurence will be deleted immediately!")));
}

TEST_F(EventEntityTest, NewEventDefaultsAndFloatingForm)
{
    // The floating fields are read in the default zone: pinned, so that a
    // zone with a half-hour offset leaves no minutes on the start.
    const DefaultTimeZoneScope paris("Europe/Paris");
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    EXPECT_FALSE(event->uniqueId().isEmpty());
    EXPECT_EQ(event->status().toInt(), 10037);
    EXPECT_EQ(event->type(), kWBRKTypeNone);
    EXPECT_TRUE(event->valueForKey(QStringLiteral("sendInvitation")).toBool());

    event->setDtstart(utc(2024, 3, 5, 9), QTimeZone("Europe/Paris"), false);
    event->setDtend(utc(2024, 3, 5, 10), QTimeZone("Europe/Paris"), false);
    EXPECT_FALSE(event->isFloating());
    WFKCalendar::Components fields = event->floatingStartDateComponents();
    fields.hour = 14;
    event->setFloatingStartDateComponents(fields);
    event->setFloatingEndDateComponents(event->floatingEndDateComponents());
    EXPECT_TRUE(event->isFloating());
    EXPECT_EQ(event->dtstart(), utc(2024, 3, 5, 14));
    EXPECT_FALSE(event->floatingRecurrenceIdDateComponents().has_value());
}

// A value worked out from others is announced with them, so that a view
// bound to it follows: events and tasks alike.
TEST_F(EventEntityTest, DerivedValuesAreAnnouncedWithWhatTheyFollow)
{
    WBRKEvent *event = newEvent();
    WBRKTodo *task = newTodo();
    ASSERT_TRUE(save());
    QStringList announced;
    for (platform::ManagedObject *element : std::initializer_list<platform::ManagedObject *>{event, task})
        QObject::connect(element, &platform::ManagedObject::valueChanged, element,
                         [&announced](const QString &key) { announced.append(key); });
    const struct {
        const char *name;
        std::function<void()> change;
        QStringList derived;
    } cases[] = {
        {"event end", [&] { event->setDtend(utc(2024, 3, 5, 11)); }, {"durationAsString"}},
        {"event note", [&] { event->setNote(QStringLiteral("Bring slides")); }, {"hasNote", "stepdescription"}},
        {"event rule", [&] { event->setRecurrence(QStringLiteral("FREQ=DAILY")); },
         {"showRecurrence", "recurrenceOrInvitationImage"}},
        {"task due", [&] { task->setDue(utc(2024, 3, 9, 12)); }, {"durationAsString", "beforedue", "beforedueValue"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        announced.clear();
        c.change();
        for (const QString &key : c.derived)
            EXPECT_TRUE(announced.contains(key)) << announced.join(u',').toStdString();
    }
    announced.clear();
    event->setLocation(QStringLiteral("Room 2"));
    EXPECT_FALSE(announced.contains(QStringLiteral("durationAsString")));
}

} // namespace
