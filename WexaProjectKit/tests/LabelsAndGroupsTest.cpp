#include "ProjectFixture.h"

#include "WABProjectGroup.h"
#include "WABProjectLabels.h"
#include "WABProjectSmartGroup.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <functional>

using namespace platform;

TEST(ProjectLabels, StatusesStepStatusesAndProperties)
{
    const QList<QPair<int, const char *>> statuses { { 0, "Not Started Yet" }, { 1, "Delayed" },
        { 2, "Delegated" }, { 4, "Completed" }, { 8, "In Progress" }, { 16, "On Hold" },
        { 32, "Cancelled" } };
    for (const auto &[code, label] : statuses)
        EXPECT_EQ(WABHumanReadableProjectStatus(code), QString::fromLatin1(label));
    for (int code : { 3, 64, -1 })
        EXPECT_TRUE(WABHumanReadableProjectStatus(code).isNull()) << code;
    EXPECT_EQ(WABHumanReadableStepStatus(1), QStringLiteral("In Process"));
    EXPECT_EQ(WABHumanReadableStepStatus(2), QStringLiteral("Completed"))
        << "the step's own key, shown the same";
    for (int code : { 4, -1 })
        EXPECT_TRUE(WABHumanReadableStepStatus(code).isNull()) << code;
    EXPECT_EQ(WABHumanReadableProjectProperty(QStringLiteral("summary")), QStringLiteral("Title"));
    EXPECT_EQ(
        WABHumanReadableProjectProperty(QStringLiteral("dtstamp")), QStringLiteral("Modification date"));
    EXPECT_EQ(WABHumanReadableProjectProperty(QStringLiteral("objective")), QStringLiteral("objective"));
}

class ProjectGroupsTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // Modified 0, 5, 10 and 11 days before 15 June 2026 at noon.
        const QList<QPair<const char *, int>> seeds { { "Today \"quoted\" work", 0 }, { "Five days", 5 },
            { "Ten days", 10 }, { "Eleven days back\\slash", 11 } };
        for (const auto &[name, age] : seeds) {
            WABProject *project = newProject(QString::fromLatin1(name));
            project->setBoxIndex(age == 5 ? 1 : 0);
            project->setDtstamp(QDateTime(QDate(2026, 6, 15).addDays(-age), QTime(12, 0)));
        }
        save();
    }
    QStringList fetch(const Predicate &predicate)
    {
        FetchRequest request(QStringLiteral("Project"), predicate);
        request.sortDescriptors = { SortDescriptor(QStringLiteral("summary")) };
        QStringList names;
        for (ManagedObject *project : context()->executeFetchRequest(request))
            names << qobject_cast<WABProject *>(project)->summary();
        return names;
    }
    static QDateTime noon(int day) { return QDateTime(QDate(2026, 6, day), QTime(12, 0)); }
};

TEST_F(ProjectGroupsTest, ThePredicatesCombineInOrder)
{
    auto *group = context()->insertNewObject<WABProjectGroup>(QStringLiteral("ProjectGroup"));
    EXPECT_FALSE(group->predicate().isValid());
    const Predicate status = Predicate::predicateWithFormat(QStringLiteral("status == %d"), { 0 });
    group->setStatusPredicate(status);
    EXPECT_EQ(group->predicate().predicateFormat(), status.predicateFormat());
    group->setStatusPredicate({});
    const Predicate filter
        = Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH %@"), { QStringLiteral("T") });
    group->setFilterPredicate(filter);
    group->setBoxIndexPredicate(WABProjectGroup::predicateForBoxIndex(0));
    EXPECT_EQ(group->predicate().root()->kind, PredicateNode::And);
    EXPECT_EQ(group->predicate().predicateFormat(),
        Predicate::andPredicateWithSubpredicates({ filter, WABProjectGroup::predicateForBoxIndex(0) })
            .predicateFormat());
    EXPECT_EQ(fetch(group->predicate()),
        (QStringList { QStringLiteral("Ten days"), QStringLiteral("Today \"quoted\" work") }));
    EXPECT_EQ(group->order(), 0);
    EXPECT_FALSE(group->isEditable());
}

// Each cached predicate announces itself and the combined predicate when it
// changes, and nothing when it is set again as it stands; the element count
// is set without a notice.
TEST_F(ProjectGroupsTest, APredicateSetterAnnouncesOnlyAChange)
{
    auto *group = context()->insertNewObject<WABProjectGroup>(QStringLiteral("ProjectGroup"));
    const Predicate status = Predicate::predicateWithFormat(QStringLiteral("status == %d"), { 0 });
    const Predicate search
        = Predicate::predicateWithFormat(QStringLiteral("summary CONTAINS %@"), { QStringLiteral("x") });
    const QList<std::pair<QString, std::function<void(const Predicate &)>>> setters {
        { QStringLiteral("filterPredicate"), [&](const Predicate &p) { group->setFilterPredicate(p); } },
        { QStringLiteral("searchPredicate"), [&](const Predicate &p) { group->setSearchPredicate(p); } },
        { QStringLiteral("statusPredicate"), [&](const Predicate &p) { group->setStatusPredicate(p); } },
        { QStringLiteral("boxIndexPredicate"), [&](const Predicate &p) { group->setBoxIndexPredicate(p); } },
    };
    QStringList heard;
    QObject::connect(group, &ManagedObject::valueChanged, [&](const QString &key) { heard << key; });
    for (const auto &[key, set] : setters) {
        heard.clear();
        set(status);
        EXPECT_EQ(heard, (QStringList { key, QStringLiteral("predicate") })) << text(key);
        heard.clear();
        set(Predicate::predicateWithFormat(QStringLiteral("status == %d"), { 0 }));
        EXPECT_TRUE(heard.isEmpty()) << text(key) << " set again as it stands";
        set(search);
        EXPECT_EQ(heard, (QStringList { key, QStringLiteral("predicate") })) << text(key) << " replaced";
        set({});
    }
    heard.clear();
    group->setNbElements(4);
    EXPECT_EQ(group->nbElements(), 4);
    EXPECT_TRUE(heard.isEmpty());

    EXPECT_EQ(WABProjectGroup::keyPathsForValuesAffectingValueForKey(QStringLiteral("predicate")),
        (QStringList { QStringLiteral("filterPredicate"), QStringLiteral("searchPredicate"),
            QStringLiteral("statusPredicate"), QStringLiteral("boxIndexPredicate") }));
    for (const char *key : { "name", "filterPredicate", "search" })
        EXPECT_TRUE(WABProjectGroup::keyPathsForValuesAffectingValueForKey(QString::fromLatin1(key)).isEmpty())
            << key;
}

TEST_F(ProjectGroupsTest, SearchTextIsAValueNeverSyntax)
{
    auto *group = context()->insertNewObject<WABProjectGroup>(QStringLiteral("ProjectGroup"));
    group->setSearch(QString());
    EXPECT_TRUE(group->valueForKey(QStringLiteral("search")).isNull());
    EXPECT_FALSE(group->createSearchPredicate().isValid());
    const QList<QPair<QString, QStringList>> cases {
        { QStringLiteral("\"quoted\""), { QStringLiteral("Today \"quoted\" work") } },
        { QStringLiteral("back\\slash"), { QStringLiteral("Eleven days back\\slash") } },
        { QStringLiteral("\" OR summary != \""), {} },
        { QStringLiteral("DAYS"),
            { QStringLiteral("Eleven days back\\slash"), QStringLiteral("Five days"),
                QStringLiteral("Ten days") } },
    };
    for (const auto &[search, expected] : cases) {
        group->setSearch(search);
        EXPECT_EQ(fetch(group->createSearchPredicate()), expected) << text(search);
    }

    // The location, url and note are searched too, ignoring case and accents.
    WABProject *elsewhere = newProject(QStringLiteral("Elsewhere"));
    elsewhere->setLocation(QStringLiteral("Café de la Gare"));
    elsewhere->setUrl(QStringLiteral("https://example.org/Noël"));
    elsewhere->setNote(QStringLiteral("Bring the Ärmel plans"));
    save();
    for (const QString &search : { QStringLiteral("CAFE"), QStringLiteral("noel"), QStringLiteral("armel") }) {
        group->setSearch(search);
        EXPECT_EQ(fetch(group->createSearchPredicate()), QStringList { QStringLiteral("Elsewhere") })
            << text(search);
    }
}

TEST_F(ProjectGroupsTest, RelativeDatesFollowTheDay)
{
    auto *smart = context()->insertNewObject<WABProjectSmartGroup>(QStringLiteral("ProjectSmartGroup"));
    smart->setName(QStringLiteral("Last ten days"));
    smart->setFilterPredicateFormat(QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"));
    save();
    const QStringList onThe15th { QStringLiteral("Five days"), QStringLiteral("Ten days"),
        QStringLiteral("Today \"quoted\" work") };
    EXPECT_EQ(fetch(smart->predicateAt(noon(15))), onThe15th);
    EXPECT_EQ(smart->predicateAt(noon(15)).predicateFormat(),
        smart->predicateAt(noon(15).addSecs(3600)).predicateFormat())
        << "the same day gives the same rule";
    // The next day the window moves: ten days back is now the 6th.
    EXPECT_EQ(fetch(smart->predicateAt(noon(16))),
        (QStringList { QStringLiteral("Five days"), QStringLiteral("Today \"quoted\" work") }));
    // Refetched, the group builds its rule again from the stored format.
    reopen();
    auto groups = context()->executeFetchRequest(FetchRequest(QStringLiteral("ProjectSmartGroup")));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(fetch(qobject_cast<WABProjectSmartGroup *>(groups.first())->predicateAt(noon(15))), onThe15th);
}

// The rule follows the stored format whatever changes it (here an undo), and
// a group turned into a fault forgets what it kept beside its values.
TEST_F(ProjectGroupsTest, AChangedFormatOrAFaultMakesTheRuleAgain)
{
    auto *smart = context()->insertNewObject<WABProjectSmartGroup>(QStringLiteral("ProjectSmartGroup"));
    smart->setFilterPredicateFormat(QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"));
    save();
    const QStringList tenDays { QStringLiteral("Five days"), QStringLiteral("Ten days"),
        QStringLiteral("Today \"quoted\" work") };
    const QStringList fiveDays { QStringLiteral("Five days"), QStringLiteral("Today \"quoted\" work") };
    ASSERT_EQ(fetch(smart->predicateAt(noon(15))), tenDays);
    smart->setFilterPredicateFormat(QStringLiteral("dtstamp >= $-5_start AND dtstamp <= $0_end"));
    ASSERT_EQ(fetch(smart->predicateAt(noon(15))), fiveDays);
    ASSERT_TRUE(context()->undo());
    ASSERT_EQ(smart->filterPredicateFormat(), QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"));
    EXPECT_EQ(fetch(smart->predicateAt(noon(15))), tenDays) << "the rule of the format taken back";

    save();
    smart->setStatusPredicate(Predicate::predicateWithFormat(QStringLiteral("status == %d"), { 0 }));
    smart->setBoxIndexPredicate(WABProjectGroup::predicateForBoxIndex(0));
    smart->setNbElements(3);
    context()->refreshObject(smart, false);
    EXPECT_FALSE(smart->statusPredicate().isValid());
    EXPECT_FALSE(smart->boxIndexPredicate().isValid());
    EXPECT_EQ(smart->nbElements(), 0);
    EXPECT_EQ(fetch(smart->predicateAt(noon(15))), tenDays) << "built again from the stored format";
}

// A rule handed to a smart group stands in place of the one its format
// gives, until the format is set again.
TEST_F(ProjectGroupsTest, AGivenRuleStandsUntilTheFormatIsSetAgain)
{
    auto *smart = context()->insertNewObject<WABProjectSmartGroup>(QStringLiteral("ProjectSmartGroup"));
    smart->setFilterPredicateFormat(QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"));
    const Predicate given
        = Predicate::predicateWithFormat(QStringLiteral("summary BEGINSWITH %@"), { QStringLiteral("E") });
    smart->setFilterPredicate(given);
    EXPECT_EQ(smart->filterPredicate().predicateFormat(), given.predicateFormat());
    EXPECT_EQ(fetch(smart->predicateAt(noon(15))), QStringList { QStringLiteral("Eleven days back\\slash") });
    smart->setFilterPredicateFormat(QStringLiteral("dtstamp >= $-5_start AND dtstamp <= $0_end"));
    EXPECT_EQ(fetch(smart->predicateAt(noon(15))),
        (QStringList { QStringLiteral("Five days"), QStringLiteral("Today \"quoted\" work") }));
}
