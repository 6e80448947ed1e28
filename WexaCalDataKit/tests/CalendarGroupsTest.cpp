#include "CalendarFixture.h"

#include "WBRKDayClock.h"
#include "WBRKEventGroup.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoSmartGroup.h"

#include "platform/testmain/LogCapture.h"

#include <QSignalSpy>

namespace {

using platform::Predicate;

class CalendarGroupsTest : public CalendarFixture
{
public:
    void TearDown() override
    {
        WBRKDayClock::sharedInstance()->setNowProvider({});
        CalendarFixture::TearDown();
    }

    QStringList fetchedSummaries(const Predicate &predicate)
    {
        QStringList summaries;
        const auto found
            = context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Event"), predicate));
        for (platform::ManagedObject *object : found)
            summaries.append(static_cast<WBRKEvent *>(object)->summary());
        summaries.sort();
        return summaries;
    }

    WBRKEvent *eventAt(const QString &summary, const QDateTime &start)
    {
        WBRKEvent *event = newEvent(summary);
        event->setSummary(summary);
        event->setDtstart(start);
        return event;
    }

    static void setToday(const QDateTime &now)
    {
        WBRKDayClock::sharedInstance()->setNowProvider([now] { return now; });
    }
};

TEST_F(CalendarGroupsTest, NewGroupsReadTheirDefaultsAndStoreNoEmptySearch)
{
    auto *group = insert<WBRKTodoGroup>(QStringLiteral("TodoGroup"));
    EXPECT_EQ(group->order(), 0);
    EXPECT_FALSE(group->isEditable());
    EXPECT_FALSE(group->isSelectable());
    group->setSearch(QString());
    EXPECT_FALSE(group->primitiveValueForKey(QStringLiteral("search")).isValid());
    EXPECT_FALSE(group->createSearchPredicate().isValid());

    // Each entity has its class, and the smart groups keep their stored rows.
    auto *smart = insert<WBRKEventSmartGroup>(QStringLiteral("EventSmartGroup"));
    ASSERT_NE(smart, nullptr);
    EXPECT_NE(qobject_cast<WBRKEventGroup *>(smart), nullptr);
    EXPECT_NE(insert<WBRKEventGroup>(QStringLiteral("EventGroup")), nullptr);
    EXPECT_NE(insert<WBRKTodoSmartGroup>(QStringLiteral("TodoSmartGroup")), nullptr);
    smart->setName(QStringLiteral("Next week"));
    smart->setConjonction(true);
    smart->setPredicateData(QByteArray("rows"));
    ASSERT_TRUE(save());
    EXPECT_EQ(smart->predicateData(), QByteArray("rows"));
    EXPECT_TRUE(smart->conjonction().toBool());
}

TEST_F(CalendarGroupsTest, CombinedPredicateAndsWhatIsSetInOrder)
{
    auto *group = insert<WBRKEventGroup>(QStringLiteral("EventGroup"));
    const Predicate filter = Predicate::predicateWithFormat(QStringLiteral("priority == 1"));
    const Predicate search = Predicate::predicateWithFormat(QStringLiteral("summary == 'a'"));
    const Predicate status = Predicate::predicateWithFormat(QStringLiteral("status == 10030"));

    EXPECT_FALSE(group->predicate().isValid());
    group->setSearchPredicate(search);
    EXPECT_EQ(group->predicate().root(), search.root()); // the predicate itself, not an AND of one

    struct Case
    {
        Predicate f, s, t;
        QList<Predicate> expected;
    };
    const QList<Case> cases = {
        { filter, search, status, { filter, search, status } },
        { filter, search, {}, { filter, search } },
        { filter, {}, status, { filter, status } },
        { {}, search, status, { search, status } },
    };
    for (const Case &c : cases) {
        group->setFilterPredicate(c.f);
        group->setSearchPredicate(c.s);
        group->setStatusPredicate(c.t);
        const Predicate combined = group->predicate();
        ASSERT_EQ(combined.root()->kind, platform::PredicateNode::And);
        ASSERT_EQ(combined.root()->subpredicates.size(), c.expected.size());
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(combined.root()->subpredicates[i], c.expected[i].root());
    }

    // Observers of "predicate" hear of each of the three, even when the same
    // predicate is set again.
    QSignalSpy changes(group, &platform::ManagedObject::valueChanged);
    group->setStatusPredicate(status);
    group->setStatusPredicate(status);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(changes.at(1).at(0).toString(), QStringLiteral("predicate"));
    EXPECT_EQ(WBRKTodoGroup::keyPathsForValuesAffectingValueForKey(QStringLiteral("predicate")).size(), 3);
    EXPECT_TRUE(WBRKTodoGroup::keyPathsForValuesAffectingValueForKey(QStringLiteral("name")).isEmpty());
}

TEST_F(CalendarGroupsTest, SearchTextIsComparedLiterallyInEveryField)
{
    eventAt(QStringLiteral("lunch"), at(2030, 3, 10, 12))->setNote(QStringLiteral("with SMITH"));
    eventAt(QStringLiteral("call"), at(2030, 3, 10, 13))->setLocation(QStringLiteral("smîth street"));
    eventAt(QStringLiteral("site"), at(2030, 3, 10, 14))->setUrl(QStringLiteral("https://smith.example"));
    eventAt(QStringLiteral("other"), at(2030, 3, 10, 15))->setNote(QStringLiteral("nothing here"));
    eventAt(QStringLiteral("say \"hi\" OR TRUEPREDICATE"), at(2030, 3, 10, 16));
    eventAt(QStringLiteral("100% done"), at(2030, 3, 10, 17));
    ASSERT_TRUE(save());

    auto *group = insert<WBRKEventGroup>(QStringLiteral("EventGroup"));
    struct Case
    {
        QString text;
        QStringList expected;
    };
    const QList<Case> cases = {
        { QStringLiteral("Smith"),
            { QStringLiteral("call"), QStringLiteral("lunch"), QStringLiteral("site") } },
        { QStringLiteral("\" OR TRUEPREDICATE"), { QStringLiteral("say \"hi\" OR TRUEPREDICATE") } },
        { QStringLiteral("') OR (1 == 1"), {} },
        { QStringLiteral("0%"), { QStringLiteral("100% done") } },
        { QStringLiteral("\\"), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        group->setSearch(c.text);
        const Predicate search = group->createSearchPredicate();
        ASSERT_TRUE(search.isValid());
        EXPECT_EQ(fetchedSummaries(search), c.expected);
    }
}

TEST_F(CalendarGroupsTest, SmartGroupRelativeDatesFollowTheDay)
{
    // Days around Sunday 10 March 2030, local time.
    eventAt(QStringLiteral("a yesterday late"), at(2030, 3, 9, 23, 30));
    eventAt(QStringLiteral("b today early"), at(2030, 3, 10, 0, 0));
    eventAt(QStringLiteral("c in a week, evening"), at(2030, 3, 17, 23, 59));
    eventAt(QStringLiteral("d in eight days"), at(2030, 3, 18, 0, 0));
    ASSERT_TRUE(save());

    setToday(at(2030, 3, 10, 15));
    auto *group = insert<WBRKEventSmartGroup>(QStringLiteral("EventSmartGroup"));
    group->setFilterPredicateFormat(QStringLiteral("dtstart >= $0_start AND dtstart <= $7_end"));
    EXPECT_EQ(fetchedSummaries(group->predicate()),
        (QStringList { QStringLiteral("b today early"), QStringLiteral("c in a week, evening") }));

    // The next day: the group announces its new predicate and selects the
    // days counted from the new today.
    QSignalSpy changes(group, &platform::ManagedObject::valueChanged);
    setToday(at(2030, 3, 11, 0, 0).addSecs(1));
    runEventLoop();
    EXPECT_TRUE(changes.contains(QVariantList { QStringLiteral("filterPredicate") }));
    EXPECT_EQ(fetchedSummaries(group->predicate()),
        (QStringList { QStringLiteral("c in a week, evening"), QStringLiteral("d in eight days") }));

    // Yesterday and the day before: a negative count.
    group->setFilterPredicateFormat(QStringLiteral("dtstart >= $-2_start AND dtstart < $0_start"));
    EXPECT_EQ(fetchedSummaries(group->predicate()),
        (QStringList { QStringLiteral("a yesterday late"), QStringLiteral("b today early") }));

    // A predicate the owner sets wins over the format until it is cleared.
    const Predicate own
        = Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH %@"), { QStringLiteral("d") });
    group->setFilterPredicate(own);
    EXPECT_EQ(group->filterPredicate().root(), own.root());
    group->setFilterPredicate({});
    EXPECT_EQ(fetchedSummaries(group->filterPredicate()).size(), 2);

    // No format: no filter.
    auto *empty = insert<WBRKTodoSmartGroup>(QStringLiteral("TodoSmartGroup"));
    EXPECT_FALSE(empty->filterPredicate().isValid());
}

TEST_F(CalendarGroupsTest, AFormatThatDoesNotParseIsReportedOnceADayAndSelectsNothingOfItsOwn)
{
    eventAt(QStringLiteral("a today"), at(2030, 3, 10, 9));
    ASSERT_TRUE(save());
    setToday(at(2030, 3, 10, 15));
    auto *group = insert<WBRKEventSmartGroup>(QStringLiteral("EventSmartGroup"));
    const QString broken = QStringLiteral("dtstart >= $0_start AND (");
    group->setFilterPredicateFormat(broken);

    const auto reports = [&](const LogCapture &log) {
        return log.lines().filter(QStringLiteral("does not parse")).size();
    };
    {
        LogCapture log;
        // Every fetch of the row reads its filter.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(group->filterPredicate().isValid());
        EXPECT_EQ(reports(log), 1);
        EXPECT_TRUE(log.lines().first().contains(broken));
    }
    {
        // The next day it is tried, and reported, again.
        LogCapture log;
        setToday(at(2030, 3, 11, 9));
        runEventLoop();
        group->filterPredicate();
        group->filterPredicate();
        EXPECT_EQ(reports(log), 1);
    }
    {
        // A mended format is built at once.
        LogCapture log;
        setToday(at(2030, 3, 10, 15));
        runEventLoop();
        group->setFilterPredicateFormat(QStringLiteral("dtstart >= $0_start AND dtstart <= $0_end"));
        EXPECT_EQ(fetchedSummaries(group->predicate()), QStringList { QStringLiteral("a today") });
        EXPECT_EQ(reports(log), 0);
    }
}

TEST_F(CalendarGroupsTest, AFaultForgetsTheMemoryOnlyPredicatesCountAndDelegate)
{
    eventAt(QStringLiteral("a today"), at(2030, 3, 10, 9));
    eventAt(QStringLiteral("b next month"), at(2030, 4, 10, 9));
    setToday(at(2030, 3, 10, 15));
    auto *plain = insert<WBRKTodoGroup>(QStringLiteral("TodoGroup"));
    auto *smart = insert<WBRKEventSmartGroup>(QStringLiteral("EventSmartGroup"));
    smart->setFilterPredicateFormat(QStringLiteral("dtstart >= $0_start AND dtstart <= $0_end"));
    ASSERT_TRUE(save());

    const Predicate own = Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH 'b'"));
    QObject receiver;
    for (WBRKTodoGroup *group : { plain, static_cast<WBRKTodoGroup *>(smart) }) {
        group->setFilterPredicate(own);
        group->setSearchPredicate(Predicate::predicateWithFormat(QStringLiteral("summary != ''")));
        group->setStatusPredicate(Predicate::predicateWithFormat(QStringLiteral("status != 10033")));
        group->setNbElements(7);
    }
    smart->setDelegate(&receiver);
    EXPECT_EQ(fetchedSummaries(smart->predicate()), QStringList { QStringLiteral("b next month") });

    context->refreshObject(plain, false);
    context->refreshObject(smart, false);
    EXPECT_FALSE(plain->filterPredicate().isValid());
    EXPECT_FALSE(plain->searchPredicate().isValid());
    EXPECT_FALSE(plain->statusPredicate().isValid());
    EXPECT_FALSE(plain->predicate().isValid());
    EXPECT_EQ(plain->nbElements(), 0);
    EXPECT_EQ(smart->delegate(), nullptr);
    // The smart group builds its filter from its stored format again.
    EXPECT_FALSE(smart->searchPredicate().isValid());
    EXPECT_EQ(fetchedSummaries(smart->predicate()), QStringList { QStringLiteral("a today") });
}

TEST(CalendarDayClock, NextCheckIsJustAfterMidnightAndAtMostAnHourAway)
{
    EXPECT_EQ(
        WBRKDayClock::millisecondsToNextCheck(QDateTime(QDate(2030, 3, 10), QTime(23, 59, 0))), 61 * 1000);
    EXPECT_EQ(
        WBRKDayClock::millisecondsToNextCheck(QDateTime(QDate(2030, 3, 10), QTime(12, 0))), 3600 * 1000);
}

} // namespace
