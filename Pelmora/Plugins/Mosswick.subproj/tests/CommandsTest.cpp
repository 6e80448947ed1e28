// The shared-tasks browser's commands as plain decisions: menu validation
// for editable and read-only peers, the status line and search words.

#include "WABMosswickCommands.h"

#include <gtest/gtest.h>

using namespace WABMosswickCommands;
using WABSHMenuRules::BrowserState;

TEST(MosswickCommandsTest, MenuItemsFollowTheSelectionAndThePeersPermission)
{
    BrowserState oneSelected;
    oneSelected.listedCount = 3;
    oneSelected.selection = {{QStringLiteral("t1"), false, {QStringLiteral("work")}, 5}};
    oneSelected.shownCategoryIds = {QStringLiteral("work"), QStringLiteral("home")};
    oneSelected.detailsPaneDisplayed = true;
    struct Case
    {
        const char *action;
        bool editable;
        bool enabled;
    };
    const Case cases[] = {
        {"completeTask:", true, true},     {"completeTask:", false, false},
        {"edit:", true, true},             {"edit:", false, false},
        {"delete:", true, true},           {"delete:", false, false},
        {"changePriority:", true, true},   {"changePriority:", false, false},
        {"newTaskMenuItemActivated:", false, false},
        {"markTaskWithLabelActivated:", true, true}, {"markTaskWithLabelActivated:", false, false},
        {"copy:", false, true},            {"insertInLocalTasks:", false, true},
        {"openInSeparateWindow:", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.editable ? " editable" : " read-only"));
        BrowserState state = oneSelected;
        state.shownPeerIsEditable = c.editable;
        EXPECT_EQ(validateMenuItem(QLatin1String(c.action), state, QStringLiteral("work"), 5).enabled, c.enabled);
    }
    BrowserState state = oneSelected;
    state.shownPeerIsEditable = true;
    // The priority item of the task's priority, and the label it has, are on.
    EXPECT_TRUE(validateMenuItem(QStringLiteral("changePriority:"), state, {}, 5).checked);
    EXPECT_FALSE(validateMenuItem(QStringLiteral("changePriority:"), state, {}, 1).checked);
    EXPECT_TRUE(validateMenuItem(QStringLiteral("markTaskWithLabelActivated:"), state, QStringLiteral("work")).checked);
    EXPECT_FALSE(validateMenuItem(QStringLiteral("markTaskWithLabelActivated:"), state, QStringLiteral("unknown")).enabled);
    // Nothing selected: the commands on a selection are off; the group node
    // (no peer) allows no change.
    state.selection.clear();
    for (const char *action : {"completeTask:", "edit:", "delete:", "changePriority:", "insertInLocalTasks:", "markTaskWithLabelActivated:",
                               "copy:", "cut:"})
        EXPECT_FALSE(validateMenuItem(QLatin1String(action), state).enabled) << action;
    state.shownPeerIsEditable.reset();
    EXPECT_FALSE(validateMenuItem(QStringLiteral("newTaskMenuItemActivated:"), state).enabled);
}

// A paste makes new tasks at the peer: it needs copied tasks on the
// clipboard and a peer that lets its tasks be edited, whatever is selected.
TEST(MosswickCommandsTest, PasteNeedsCopiedTasksAndAnEditablePeer)
{
    struct Case
    {
        const char *name;
        bool clipboardHoldsTasks;
        std::optional<bool> editable;
        bool enabled;
    };
    const Case cases[] = {
        {"copied tasks, editable peer", true, true, true},
        {"nothing copied", false, true, false},
        {"read-only peer", true, false, false},
        {"the group node", true, std::nullopt, false},
    };
    for (const Case &c : cases) {
        BrowserState state;
        state.listedCount = 2;
        state.clipboardHoldsRecords = c.clipboardHoldsTasks;
        state.shownPeerIsEditable = c.editable;
        EXPECT_EQ(validateMenuItem(QStringLiteral("paste:"), state).enabled, c.enabled) << c.name;
    }
}

TEST(MosswickCommandsTest, StatusLines)
{
    const struct
    {
        int selected, listed;
        bool search;
        const char *text;
    } cases[] = {
        {0, 0, false, "No task"}, {0, 1, false, "1 task"}, {0, 4, true, "4 tasks found"},
        {1, 4, false, "1 task of 4"}, {2, 4, true, "2 tasks of 4 found"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusLineText(c.selected, c.listed, c.search), QLatin1String(c.text));
}

TEST(MosswickCommandsTest, SearchWordsAreDataNeverAPattern)
{
    const struct
    {
        const char *text;
        QStringList words;
    } cases[] = {
        {"  report   draft ", {QStringLiteral("report"), QStringLiteral("draft")}},
        {"\"annual report\"", {QStringLiteral("annual report")}},
        {"\"unbalanced quote", {QStringLiteral("unbalanced"), QStringLiteral("quote")}},
        {"%@ 100%", {QStringLiteral("%@"), QStringLiteral("100%")}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(searchWords(QString::fromUtf8(c.text)), c.words) << c.text;

    const SearchedTask task{QStringLiteral("Pay 100% of %@ \"now\""), QStringLiteral("Office"), QString(), QStringLiteral("Réunion")};
    EXPECT_TRUE(matchesSearch(task, searchWords(QStringLiteral("%@")), true, false));
    EXPECT_TRUE(matchesSearch(task, searchWords(QStringLiteral("100% office")), false, false));
    EXPECT_FALSE(matchesSearch(task, searchWords(QStringLiteral("100% office")), true, false));
    EXPECT_TRUE(matchesSearch(task, {QStringLiteral("\"now\"")}, true, false));
    EXPECT_FALSE(matchesSearch(task, searchWords(QStringLiteral("OFFICE")), true, true));
    EXPECT_TRUE(matchesSearch(task, searchWords(QStringLiteral("OFFICE")), true, false));
}

TEST(MosswickCommandsTest, CompletionCycles)
{
    const struct
    {
        bool threeState;
        int from;
        int to;
        bool completedNow;
        bool fullPercent;
    } cases[] = {
        {true, NoStatus, InProcess, false, false}, {true, InProcess, Completed, true, true}, {true, Completed, NoStatus, false, false},
        {true, Cancelled, InProcess, false, false}, {false, NoStatus, Completed, true, false}, {false, Completed, NoStatus, false, false},
        {false, InProcess, Completed, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.threeState ? " three-state" : " two-state"));
        const Completion next = nextCompletion(c.from, c.threeState);
        EXPECT_EQ(next.status, c.to);
        EXPECT_EQ(next.completedNow, c.completedNow);
        EXPECT_EQ(next.fullPercent, c.fullPercent);
    }
    // Return and Space respect a read-only peer, a quick edit, invitations
    // and generated occurrences.
    EXPECT_TRUE(mayComplete(true, false, false, false));
    EXPECT_FALSE(mayComplete(false, false, false, false));
    EXPECT_FALSE(mayComplete(true, true, false, false));
    EXPECT_FALSE(mayComplete(true, false, true, false));
    EXPECT_FALSE(mayComplete(true, false, false, true));
}
