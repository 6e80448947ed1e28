// Category assignment of the edition panel: the rules every step keeps.

#include "WABKCategoryAssignment.h"

#include <gtest/gtest.h>

namespace {

const QStringList offered{"0", "friends", "golf", "work"};

struct Step
{
    enum Kind { Choose, Tick, Untick, Primary } kind;
    QString id;
};

void run(WABKCategoryAssignment &a, const QList<Step> &steps)
{
    for (const Step &s : steps) {
        switch (s.kind) {
        case Step::Choose:
            a.choose(s.id);
            break;
        case Step::Tick:
            a.setTicked(s.id, true);
            break;
        case Step::Untick:
            a.setTicked(s.id, false);
            break;
        case Step::Primary:
            a.makePrimary(s.id);
            break;
        }
    }
}

} // namespace

TEST(EditionCategories, StepsKeepTheRules)
{
    using S = Step;
    struct Case {
        const char *name;
        QStringList loadedIds;
        QString loadedPrimary;
        QList<Step> steps;
        QStringList assigned;
        QString primary;
    } cases[] = {
        {"fresh contact", {}, {}, {}, {"0"}, "0"},
        {"unknown primary", {"golf", "work"}, "gone", {}, {"golf", "work"}, "golf"},
        {"choose a real one", {}, {}, {{S::Choose, "golf"}}, {"golf"}, "golf"},
        {"choose none clears", {"golf", "work"}, "work", {{S::Choose, "0"}}, {"0"}, "0"},
        {"tick adds, first real is primary", {}, {}, {{S::Tick, "work"}, {S::Tick, "golf"}}, {"golf", "work"}, "work"},
        {"tick none clears", {"golf"}, "golf", {{S::Tick, "0"}}, {"0"}, "0"},
        {"untick primary moves it", {"friends", "golf"}, "golf", {{S::Untick, "golf"}}, {"friends"}, "friends"},
        {"untick last real", {"golf"}, "golf", {{S::Untick, "golf"}}, {"0"}, "0"},
        {"untick none does nothing", {}, {}, {{S::Untick, "0"}}, {"0"}, "0"},
        {"primary button", {"friends", "golf"}, "friends", {{S::Primary, "golf"}}, {"friends", "golf"}, "golf"},
    };
    for (const Case &c : cases) {
        WABKCategoryAssignment a(offered);
        a.load(c.loadedIds, c.loadedPrimary);
        run(a, c.steps);
        EXPECT_EQ(a.assigned(), c.assigned) << c.name;
        EXPECT_EQ(a.primary(), c.primary) << c.name;
        // Never the no-category entry beside a real one.
        EXPECT_FALSE(a.isAssigned("0") && a.assigned().size() > 1) << c.name;
    }
}

TEST(EditionCategories, SaveOrderAndRebuild)
{
    WABKCategoryAssignment a(offered);
    a.load({"work", "golf"}, "work");
    EXPECT_EQ(a.popupIndex(), 3);
    const auto saved = a.save();
    EXPECT_EQ(saved.primary, QStringLiteral("work"));
    EXPECT_EQ(saved.added, (QStringList{"golf", "work"}));
    a.choose("0");
    EXPECT_TRUE(a.save().added.isEmpty());
    EXPECT_EQ(a.save().primary, QStringLiteral("0"));

    // A category removed elsewhere leaves the assignment (the list is rebuilt).
    a.load({"work", "golf"}, "work");
    a.setOffered({"0", "friends", "golf"});
    EXPECT_EQ(a.assigned(), QStringList{"golf"});
    EXPECT_EQ(a.primary(), QStringLiteral("golf"));
    EXPECT_EQ(a.popupIndex(), 2);
}
