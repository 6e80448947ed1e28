// The width of a module's details pane: where it starts, and how the split
// view beside the list holds it while the window is laid out and resized.

#include "WABListAppearance.h"
#include "WTKSplitView.h"

#include "platform/foundation/UserDefaults.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(DetailsPaneWidth, StartsAtTheDraggedWidthElseAtTheSizeStep)
{
    const struct
    {
        const char *what;
        QVariant dragged;
        QVariant sizeIndex;
        int width;
    } cases[] = {
        {"nothing stored", {}, {}, 280},
        {"the largest step", {}, 2, 380},
        {"a step out of range", {}, 7, 280},
        {"a dragged width wins over the step", 420, 1, 420},
        {"a dragged sliver is widened to the minimum", 60, 2, WABDetailsPaneMinimumWidth},
        {"a dragged width that is no number", QStringLiteral("wide"), 1, 330},
        {"a collapsed pane's zero", 0, 1, 330},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WABDetailsPaneStartWidth(c.dragged, c.sizeIndex), c.width);
    }
    EXPECT_EQ(WABDetailsPaneWidthKey(QStringLiteral("3.6_TaskDetailSizeIndex")), QStringLiteral("3.6_TaskDetailWidth"));
}

struct ListAndDetails
{
    ListAndDetails()
    {
        split.setVertical(true);
        split.setDirection(2);
        split.addWidget(new QWidget);
        split.addWidget(new QWidget);
    }
    WTKSplitView split;
};

// Given its width while the window is not laid out yet (100 points wide),
// the pane has it once shown, and keeps it while the list follows the
// window.
TEST(DetailsPaneWidth, ThePaneKeepsItsWidthAndTheListTakesTheRest)
{
    ListAndDetails f;
    f.split.resize(100, 30);
    WABApplyDetailsPaneWidth(&f.split, 280);
    f.split.resize(1000, 500);
    f.split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.split));
    const int divider = f.split.handleWidth();
    EXPECT_EQ(f.split.sizes(), (QList<int>{1000 - divider - 280, 280}));
    f.split.resize(800, 500);
    EXPECT_EQ(f.split.sizes(), (QList<int>{800 - divider - 280, 280}));
    // Too narrow a width is widened: its pop-ups would have no room.
    WABApplyDetailsPaneWidth(&f.split, 90);
    EXPECT_EQ(f.split.sizes().value(1), WABDetailsPaneMinimumWidth);
}

TEST(DetailsPaneWidth, AHiddenPaneStaysHiddenAndComesBackAtTheNewWidth)
{
    ListAndDetails f;
    f.split.resize(1000, 500);
    f.split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.split));
    WABApplyDetailsPaneWidth(&f.split, 280);
    f.split.moveSplitterWithAnimation(false);
    ASSERT_EQ(f.split.sizes().value(1), 0);
    WABApplyDetailsPaneWidth(&f.split, 380);
    EXPECT_EQ(f.split.sizes().value(1), 0);
    f.split.moveSplitterWithAnimation(false);
    EXPECT_EQ(f.split.sizes().value(1), 380);
}

// A module's pane: the width stored beside its size key at start; the
// preferences' step replaces it.
TEST(DetailsPaneWidth, AModuleKeepsItsStoredWidthUntilAStepIsChosen)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString sizeKey = QStringLiteral("3.6_PaneTestDetailSizeIndex");
    defaults.setInteger(1, sizeKey);
    defaults.setInteger(350, WABDetailsPaneWidthKey(sizeKey));
    ListAndDetails f;
    f.split.resize(1000, 500);
    f.split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.split));
    WABKeepDetailsPaneWidth(&f.split, sizeKey);
    EXPECT_EQ(f.split.sizes().value(1), 350);
    EXPECT_EQ(f.split.widget(1)->objectName(), QStringLiteral("DetailsPane"));
    WABResetDetailsPaneWidth(&f.split, sizeKey);
    EXPECT_EQ(f.split.sizes().value(1), 330);
    EXPECT_FALSE(defaults.objectForKey(WABDetailsPaneWidthKey(sizeKey)).isValid());
    defaults.removeObjectForKey(sizeKey);
}

} // namespace
