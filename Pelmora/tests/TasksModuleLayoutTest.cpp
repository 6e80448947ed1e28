// The left column of the tasks module: widths, calendar sizes, splitters.

#include "WABTaskModuleLayout.h"

#include <gtest/gtest.h>

using namespace WABTaskModuleLayout;

TEST(TasksModuleLayout, StartWidthTable)
{
    struct Case
    {
        QVariant stored;
        double width;
        int size;
    };
    const Case cases[] = {
        {{}, 248, 0}, {230.0, 230, 1}, {300.0, 248, 0}, {150.0, 206, 1}, {206.0, 206, 1}, {QStringLiteral("x"), 248, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(startWidth(c.stored), c.width) << c.stored.toString().toStdString();
        EXPECT_EQ(sizeForStartWidth(startWidth(c.stored)), c.size);
    }
    EXPECT_TRUE(storesWidthAtQuit(230));
    EXPECT_FALSE(storesWidthAtQuit(248));
    EXPECT_FALSE(storesWidthAtQuit(206));
    EXPECT_EQ(toggledSize(248), 1);
    EXPECT_EQ(toggledSize(230), 0);
    EXPECT_EQ(widthForSize(7), 248);
}

TEST(TasksModuleLayout, SplitterPositionReset)
{
    struct Case
    {
        QVariant stored;
        std::optional<double> position;
        bool reset;
    };
    const Case cases[] = {{{}, std::nullopt, false}, {150.0, 150.0, false}, {0.0, 200.0, true}, {600.0, 200.0, true},
                          {528.0, 200.0, true}};
    for (const Case &c : cases) {
        bool reset = false;
        EXPECT_EQ(startSplitterPosition(c.stored, &reset), c.position);
        EXPECT_EQ(reset, c.reset);
    }
}

TEST(TasksModuleLayout, DividerMoves)
{
    // Regular calendar, dragged to 240: small calendar, 240 stored.
    MainDividerMove move = constrainMainDivider(240, 0);
    EXPECT_EQ(move.position, 240);
    EXPECT_EQ(move.newSize, 1);
    EXPECT_TRUE(move.storeProposed);
    // Small calendar, dragged on to 180: stops at 206.
    move = constrainMainDivider(180, 1);
    EXPECT_EQ(move.position, 206);
    EXPECT_FALSE(move.newSize);
    // Small calendar beyond 248: regular calendar, stops at 248.
    move = constrainMainDivider(270, 1);
    EXPECT_EQ(move.position, 248);
    EXPECT_EQ(move.newSize, 0);
    // Regular beyond 248: stays.
    move = constrainMainDivider(270, 0);
    EXPECT_EQ(move.position, 248);
    EXPECT_FALSE(move.newSize);

    EXPECT_EQ(constrainLeftDivider(400, 528), 238);
    EXPECT_EQ(constrainLeftDivider(50, 528), 90);
    EXPECT_EQ(constrainLeftDivider(150, 528), 150);
}
