#include "CalendarViewsFixture.h"

#include "WCLKEventObservation.h"

namespace {

using EventObservationTest = CalendarViewsFixture;

// A list observed again as it is, after a record of it was freed and after
// records were added, still sees each listed record's changes exactly once.
TEST_F(EventObservationTest, ObservesEachListedRecordOnceAcrossRepeatedLists)
{
    QStringList seen;
    WCLKEventObservation observation([&seen](platform::ManagedObject *record, const QString &key) {
        if (key == QLatin1String("summary"))
            seen << static_cast<WBRKEvent *>(record)->summary();
    });
    const QDateTime start = paris(QDate(2026, 12, 7), 9), end = paris(QDate(2026, 12, 7), 10);
    WBRKEvent *a = timed(QStringLiteral("a"), start, end);
    // b belongs to no store, so the test may free it.
    auto *b = new WBRKEvent;
    observation.setEvents(QList<WBRKEvent *>{a, b});
    observation.setEvents(QList<WBRKEvent *>{a, b});
    a->setSummary(QStringLiteral("a1"));
    EXPECT_EQ(seen, QStringList{"a1"});

    // b is freed while listed: forgotten, and the next list observes what
    // is listed.
    delete b;
    EXPECT_EQ(observation.count(), 1);
    WBRKEvent *c = timed(QStringLiteral("c"), start, end);
    observation.setEvents(QList<WBRKEvent *>{a, c});
    observation.setEvents(QList<WBRKEvent *>{a, c});
    EXPECT_TRUE(observation.isObserving(c));
    EXPECT_EQ(observation.count(), 2);
    c->setSummary(QStringLiteral("c1"));
    a->setSummary(QStringLiteral("a2"));
    EXPECT_EQ(seen, (QStringList{"a1", "c1", "a2"}));

    // Cleared, the same list is observed anew.
    observation.clear();
    a->setSummary(QStringLiteral("a3"));
    observation.setEvents(QList<WBRKEvent *>{a, c});
    EXPECT_TRUE(observation.isObserving(a));
    c->setSummary(QStringLiteral("c2"));
    EXPECT_EQ(seen, (QStringList{"a1", "c1", "a2", "c2"}));
}

} // namespace
