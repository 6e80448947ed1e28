// The expansion of a repeating source into its occurrences, run over the
// event store (in both occurrence forms) and the task store: detached
// occurrences kept, exception dates, moved windows, rules without end, a
// rule removed or one that cannot be walked. What only one kind does is
// named by its kind's traits.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"
#include "OccurrenceForms.h"

#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The day of March 2024 an occurrence stands on, "D" after a detached one.
QString expansionDayName(const WBRKOccurrence &occurrence)
{
    const QString day = QString::number(occurrence.startDate().date().day());
    return occurrence.flags & WBRKOccurrence::Detached ? day + QLatin1Char('D') : day;
}

// A window of whole local days of March 2024 (the default zone is Paris).
WBRKDayWindows expansionMarchDays(int from, int to)
{
    const QTimeZone zone("Europe/Paris");
    return WBRKDayWindows::between({ { QDateTime(QDate(2024, 3, from), QTime(0, 0), zone),
        QDateTime(QDate(2024, 3, to), QTime(23, 59, 59), zone) } });
}

// An event starts at 09:00 Paris time on its first day and lasts an hour.
template <WBRKEventManager::OccurrenceForm Form> struct ExpansionEventKind
{
    using Store = WBRKEventManager;
    using Element = WBRKEvent;
    // An exception date stays with its event, named by an instance or not,
    // rule or none.
    static constexpr bool kUnusedExceptionsGo = false;
    // The walk goes on past the windows to the occurrences made before.
    static constexpr bool kWalkEndsAtTheWindows = false;

    static std::unique_ptr<Store> open()
    {
        return std::make_unique<Store>(QString(), WBRKDayWindows::noExpansion(), Form);
    }
    static Element *source(Store &store, const QString &rule, int firstDay)
    {
        return insertRepeatingEvent(
            store, rule, paris(2024, 3, firstDay, 9), QStringLiteral("series"), QStringLiteral("Stand-up"));
    }
    // The start of the instance of that day.
    static QDateTime instanceOf(int day) { return paris(2024, 3, day, 9); }
    static int reset(Store &store, Element *source, const WBRKExpansionOptions &options)
    {
        return store.resetRecurrenceForEvent(source, options);
    }
    static Element *elementFor(Store &store, const WBRKOccurrence &occurrence)
    {
        return store.eventForOccurrence(occurrence);
    }
};

// A task starts at 09:00 local time of its first day: it is stored as
// 12:00 GMT of that day.
struct ExpansionTaskKind
{
    using Store = WBRKTodoManager;
    using Element = WBRKTodo;
    // An exception date no instance names any more goes, and every one goes
    // with the rule.
    static constexpr bool kUnusedExceptionsGo = true;
    // The walk ends with the last window (or detached occurrence, or
    // exception date): an occurrence made past it before goes.
    static constexpr bool kWalkEndsAtTheWindows = true;

    static std::unique_ptr<Store> open()
    {
        return std::make_unique<Store>(QString(), WBRKOccurrenceWindows::none());
    }
    static Element *source(Store &store, const QString &rule, int firstDay)
    {
        auto *context = store.managedObjectContext();
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(task, store.primaryStore());
        task->setUniqueId(QStringLiteral("series"));
        task->setSummary(QStringLiteral("Water the plants"));
        task->setDtstart(paris(2024, 3, firstDay, 9));
        task->setRecurrence(rule);
        task->setHasRecurrenceRule(WBRKCalendarElement::isRuleSet(rule));
        task->setIsInfiniteRecurrenceRule(WBRKCalendarElement::isRuleInfinite(rule));
        return task;
    }
    static QDateTime instanceOf(int day) { return utc(2024, 3, day, 12); }
    static int reset(Store &store, Element *source, const WBRKExpansionOptions &options)
    {
        return store.resetRecurrenceForTask(source, options);
    }
    static Element *elementFor(Store &store, const WBRKOccurrence &occurrence)
    {
        return store.taskForOccurrence(occurrence);
    }
};

template <typename Kind> class RecurrenceExpansionTest : public ::testing::Test
{
public:
    using Element = typename Kind::Element;

    DefaultTimeZoneScope zone { "Europe/Paris" };
    std::unique_ptr<typename Kind::Store> store = Kind::open();

    Element *source(const QString &rule, int firstDay = 4) { return Kind::source(*store, rule, firstDay); }
    int reset(Element *source, const WBRKExpansionOptions &options = {})
    {
        return Kind::reset(*store, source, options);
    }
    WBRKDate *exdate(Element *source, const QDateTime &date)
    {
        auto *context = store->managedObjectContext();
        auto *exdate = context->template insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        context->assignObjectToPersistentStore(exdate, store->primaryStore());
        exdate->setDate(date);
        source->addExdatesObject(exdate);
        return exdate;
    }
    QList<WBRKOccurrence> occurrences()
    {
        return store->occurrencesBetween(utc(2024, 1, 1, 0), utc(2024, 12, 31, 0));
    }
    // The days of March that hold an occurrence, in order.
    QStringList standing()
    {
        QStringList days;
        for (const WBRKOccurrence &occurrence : occurrences())
            days << expansionDayName(occurrence);
        return days;
    }
    // The generated occurrence of that day made into a detached one (the
    // generated one deleted), saved.
    Element *detach(int day)
    {
        for (const WBRKOccurrence &occurrence : occurrences()) {
            if (occurrence.isGenerated() && occurrence.startDate().date().day() == day) {
                Element *generated = Kind::elementFor(*store, occurrence);
                Element *detached = generated ? store->detachFromSource(generated) : nullptr;
                if (!detached)
                    return nullptr;
                store->managedObjectContext()->deleteObject(generated);
                EXPECT_TRUE(store->saveToArchive());
                return detached;
            }
        }
        return nullptr;
    }
};

using ExpansionKinds = ::testing::Types<ExpansionEventKind<WBRKEventManager::OccurrenceForm::Full>,
    ExpansionEventKind<WBRKEventManager::OccurrenceForm::Compact>, ExpansionTaskKind>;

class ExpansionKindNames
{
public:
    template <typename T> static std::string GetName(int index)
    {
        static const char *const names[] = { "EventsFull", "EventsCompact", "Tasks" };
        return names[index];
    }
};

TYPED_TEST_SUITE(RecurrenceExpansionTest, ExpansionKinds, ExpansionKindNames);

TYPED_TEST(RecurrenceExpansionTest, DetachedOccurrenceStaysWhileTheRuleNamesItsInstance)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY;COUNT=5")); // 4 to 8 March
    EXPECT_EQ(this->reset(series, { .isaNewSource = true }), 5);
    EXPECT_EQ(this->standing(), (QStringList { "4", "5", "6", "7", "8" }));
    auto *detached = this->detach(6);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->recurrenceId(), TypeParam::instanceOf(6));

    // Each step expands the series again as a change of the rule does.
    const struct
    {
        const char *rule;
        QStringList standing;
    } steps[] = {
        { "FREQ=DAILY;COUNT=5", { "4", "5", "6D", "7", "8" } },
        { "FREQ=DAILY;COUNT=3", { "4", "5", "6D" } },
        { "FREQ=DAILY;COUNT=7", { "4", "5", "6D", "7", "8", "9", "10" } },
        // The rule no longer names 6 March: its detached occurrence goes.
        { "FREQ=DAILY;COUNT=2", { "4", "5" } },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.rule);
        series->setRecurrence(QString::fromLatin1(step.rule));
        this->reset(series);
        EXPECT_EQ(this->standing(), step.standing);
    }
    EXPECT_TRUE(isGone(detached));
}

TYPED_TEST(RecurrenceExpansionTest, ExceptionDatesTakeOutTheirInstances)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY;COUNT=5"));
    WBRKDate *atInstant = this->exdate(series, TypeParam::instanceOf(5));
    // 12:00 GMT of its day, as files of other programs name a day.
    WBRKDate *byDay = this->exdate(series, utc(2024, 3, 7, 12));
    // Neither names an instance: another day, and another hour of a day
    // that has one.
    WBRKDate *otherDay = this->exdate(series, utc(2024, 3, 20, 12));
    WBRKDate *otherHour = this->exdate(series, TypeParam::instanceOf(6).addSecs(5 * 3600));
    this->reset(series, { .isaNewSource = true });
    EXPECT_EQ(this->standing(), (QStringList { "4", "6", "8" }));
    EXPECT_FALSE(isGone(atInstant));
    EXPECT_FALSE(isGone(byDay));
    EXPECT_EQ(isGone(otherDay), TypeParam::kUnusedExceptionsGo);
    EXPECT_EQ(isGone(otherHour), TypeParam::kUnusedExceptionsGo);
    EXPECT_EQ(series->exdates().size(), TypeParam::kUnusedExceptionsGo ? 2 : 4);

    // Expanded again, the exceptions still hold.
    this->reset(series);
    EXPECT_EQ(this->standing(), (QStringList { "4", "6", "8" }));
}

TYPED_TEST(RecurrenceExpansionTest, MovedWindowsAddTheirInstancesAndKeepWhatWasMade)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY;COUNT=30"));
    this->reset(series, { .isaNewSource = true, .windows = expansionMarchDays(5, 6) });
    EXPECT_EQ(this->standing(), (QStringList { "5", "6" }));
    this->reset(series, { .windows = expansionMarchDays(10, 11) });
    EXPECT_EQ(this->standing(), (QStringList { "5", "6", "10", "11" }));
    // A window before those made so far.
    this->reset(series, { .windows = expansionMarchDays(4, 4) });
    EXPECT_EQ(this->standing(),
        TypeParam::kWalkEndsAtTheWindows ? QStringList { "4" } : (QStringList { "4", "5", "6", "10", "11" }));
}

TYPED_TEST(RecurrenceExpansionTest, RuleWithoutEndStopsAtTheWindowsEnd)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY"));
    this->reset(series, { .isaNewSource = true, .windows = expansionMarchDays(10, 12) });
    EXPECT_EQ(this->standing(), (QStringList { "10", "11", "12" }));
    // Weekly on three days (4 March is a Monday): a bound made of a count of
    // rule units would stop short of the window's end. Of the instances made
    // before, the one the new rule still names stays.
    series->setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE,FR"));
    this->reset(series, { .windows = expansionMarchDays(18, 24) });
    EXPECT_EQ(this->standing(), (QStringList { "11", "18", "20", "22" }));
}

// A task started centuries before its windows (a year typed short) gives
// the instances of the windows: its walk does not go instance by instance
// from the start, where the cap of instances would stop it long before them.
using RecurrenceExpansionOfAnOldTask = RecurrenceExpansionTest<ExpansionTaskKind>;
TEST_F(RecurrenceExpansionOfAnOldTask, GivesTheInstancesOfItsWindows)
{
    auto *series = source(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE,FR"));
    series->setDtstart(paris(24, 3, 4, 9));
    reset(series, { .isaNewSource = true, .windows = expansionMarchDays(18, 24) });
    EXPECT_EQ(standing(), (QStringList { "18", "20", "22" }));
}

// The walk of an old task from shortly before its windows keeps the days
// of its rule: moved by whole weeks in the Gregorian calendar, where 1700
// and 1900 are no leap years.
TEST_F(RecurrenceExpansionOfAnOldTask, KeepsItsWeekdayAcrossCenturiesWithoutLeapDay)
{
    for (const int year : { 1650, 1700, 1899 }) {
        SCOPED_TRACE(year);
        store = ExpansionTaskKind::open();
        auto *series = source(QStringLiteral("FREQ=WEEKLY"));
        series->setDtstart(paris(year, 3, 6, 9));
        reset(series, { .isaNewSource = true, .windows = expansionMarchDays(18, 24) });
        QStringList expected;
        for (int day = 18; day <= 24; ++day) {
            if (QDate(year, 3, 6).daysTo(QDate(2024, 3, day)) % 7 == 0)
                expected << QString::number(day);
        }
        EXPECT_EQ(standing(), expected);
    }
}

// An old task's instance moved and its exception date from its first weeks
// stay, though its walk from shortly before the windows does not reach them,
// and the windows get their instances (the whole walk from the start stopped
// at the cap of instances, centuries short of them).
TEST_F(RecurrenceExpansionOfAnOldTask, KeepsTheMovedInstanceAndExceptionOfItsFirstWeeks)
{
    auto *series = source(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE,FR"));
    series->setDtstart(paris(24, 3, 4, 9));
    reset(series, { .isaNewSource = true, .windows = WBRKDayWindows::between({ { utc(24, 3, 1, 0), utc(24, 3, 20, 0) } }) });
    const QList<WBRKOccurrence> firstWeeks = store->occurrencesBetween(utc(24, 3, 1, 0), utc(24, 3, 20, 0));
    ASSERT_GE(firstWeeks.size(), 2);
    WBRKTodo *generated = store->taskForOccurrence(firstWeeks.at(1));
    WBRKTodo *moved = generated ? store->detachFromSource(generated) : nullptr;
    ASSERT_NE(moved, nullptr);
    store->managedObjectContext()->deleteObject(generated);
    WBRKDate *exception = exdate(series, firstWeeks.at(0).startDate());
    ASSERT_TRUE(store->saveToArchive());

    reset(series, { .isaNewSource = true, .windows = expansionMarchDays(18, 24) });
    EXPECT_EQ(standing(), (QStringList { "18", "20", "22" }));
    EXPECT_FALSE(isGone(moved));
    EXPECT_TRUE(series->recurtodos().contains(moved));
    EXPECT_TRUE(series->exdates().contains(exception));
}

// A task as long as centuries stands in the windows by the instances due
// there and by those starting there; the instances between, whose start
// and due day both lie outside the windows, make nothing. Daily over three
// centuries, more instances lie between than the cap of instances a walk
// passes: the walk still reaches the windows, and an exception date in
// them still takes out its instance.
TEST_F(RecurrenceExpansionOfAnOldTask, AsLongAsCenturiesStandsByItsDueDaysAndByItsStarts)
{
    const struct {
        const char *rule;
        int days; // between instances
        int year; // of the first start
        int exceptionDay; // of March 2024, or 0
    } cases[] = {
        { "FREQ=WEEKLY", 7, 224, 0 },
        { "FREQ=DAILY", 1, 1700, 0 },
        { "FREQ=DAILY", 1, 1700, 21 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " from " << c.year << ", exception " << c.exceptionDay);
        auto *series = source(QString::fromLatin1(c.rule));
        const QDate firstDay(c.year, 3, 6);
        series->setDtstart(paris(c.year, 3, 6, 9));
        series->setDue(paris(2024, 3, 20, 10));
        const qint64 length = firstDay.daysTo(QDate(2024, 3, 20));
        if (c.exceptionDay)
            exdate(series, ExpansionTaskKind::instanceOf(c.exceptionDay));
        reset(series, { .isaNewSource = true, .windows = expansionMarchDays(18, 24) });
        const auto inWindows = [](const QDate &day) { return day >= QDate(2024, 3, 18) && day <= QDate(2024, 3, 24); };
        QStringList expected;
        for (QDate day = firstDay; day <= QDate(2024, 3, 24); day = day.addDays(c.days)) {
            if (day == QDate(2024, 3, c.exceptionDay))
                continue;
            if (inWindows(day) || inWindows(day.addDays(length)))
                expected << day.toString(Qt::ISODate);
        }
        QStringList starts;
        for (const WBRKOccurrence &occurrence : occurrences())
            starts << occurrence.startDate().date().toString(Qt::ISODate);
        starts.sort();
        EXPECT_EQ(starts, expected);
        store = ExpansionTaskKind::open();
    }
}

// An exception date far past the windows of an endless rule: the windows
// get their instances, and an event's walk stops soon after them (its
// exception dates only take out their instances; it keeps them all).
TYPED_TEST(RecurrenceExpansionTest, FarExceptionDateOfAnEndlessRule)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY"));
    WBRKDate *far = this->exdate(series, utc(4048, 6, 16, 12));
    const int looked = this->reset(series, { .isaNewSource = true, .windows = expansionMarchDays(10, 12) });
    EXPECT_EQ(this->standing(), (QStringList { "10", "11", "12" }));
    if (!TypeParam::kUnusedExceptionsGo) {
        EXPECT_LT(looked, 100);
        EXPECT_FALSE(isGone(far));
    }
}

TYPED_TEST(RecurrenceExpansionTest, RuleWithoutEndStopsAtTheReferenceDate)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY"));
    series->setRecurrenceRefDate(utc(2024, 3, 8, 12));
    this->reset(series, { .isaNewSource = true });
    EXPECT_EQ(this->standing(), (QStringList { "4", "5", "6", "7", "8" }));
}

TYPED_TEST(RecurrenceExpansionTest, RemovedRuleTakesEveryOccurrence)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY;COUNT=3"));
    WBRKDate *exception = this->exdate(series, TypeParam::instanceOf(5));
    this->reset(series, { .isaNewSource = true });
    auto *detached = this->detach(6);
    ASSERT_NE(detached, nullptr);
    ASSERT_EQ(this->standing(), (QStringList { "4", "6D" }));

    series->setRecurrence(QStringLiteral("FREQ=NONE"));
    EXPECT_EQ(this->reset(series), 0);
    EXPECT_TRUE(this->standing().isEmpty());
    EXPECT_TRUE(isGone(detached));
    EXPECT_EQ(isGone(exception), TypeParam::kUnusedExceptionsGo);
}

TYPED_TEST(RecurrenceExpansionTest, RuleThatCannotBeWalkedKeepsWhatIsStored)
{
    LogCapture log;
    auto *series = this->source(QStringLiteral("FREQ=DAILY;COUNT=3"));
    WBRKDate *exception = this->exdate(series, TypeParam::instanceOf(5));
    this->reset(series, { .isaNewSource = true });
    auto *detached = this->detach(6);
    ASSERT_NE(detached, nullptr);

    series->setRecurrence(QStringLiteral("FREQ=SOMETIMES;COUNT=x"));
    EXPECT_EQ(this->reset(series), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("FREQ=SOMETIMES;COUNT=x is MALFORMATED")));
    EXPECT_FALSE(isGone(detached));
    EXPECT_FALSE(isGone(exception));
    EXPECT_EQ(series->exdates().size(), 1);
}

TYPED_TEST(RecurrenceExpansionTest, KeptOccurrencesTakeTheSourceAgainUnlessAskedNotTo)
{
    auto *series = this->source(QStringLiteral("FREQ=DAILY;COUNT=2"));
    // Type 3 marks every occurrence as an invitation.
    this->reset(series, { .type = 3, .isaNewSource = true });
    QList<typename TypeParam::Element *> made;
    for (const WBRKOccurrence &occurrence : this->occurrences()) {
        EXPECT_TRUE(occurrence.flags & WBRKOccurrence::Invitation);
        made << TypeParam::elementFor(*this->store, occurrence);
        ASSERT_NE(made.last(), nullptr);
        EXPECT_TRUE(made.last()->isInvitation());
    }
    ASSERT_EQ(made.size(), 2);
    const QString before = series->summary();

    series->setSummary(QStringLiteral("Renamed"));
    this->reset(series, { .updateNotNewOccurences = false });
    for (const auto *element : std::as_const(made)) {
        EXPECT_FALSE(isGone(element));
        EXPECT_EQ(element->summary(), before);
        EXPECT_TRUE(element->isInvitation());
    }
    this->reset(series);
    for (const auto *element : std::as_const(made)) {
        EXPECT_FALSE(isGone(element));
        EXPECT_EQ(element->summary(), QStringLiteral("Renamed"));
        EXPECT_FALSE(element->isInvitation());
    }
    for (const WBRKOccurrence &occurrence : this->occurrences())
        EXPECT_FALSE(occurrence.flags & WBRKOccurrence::Invitation);
}

} // namespace
