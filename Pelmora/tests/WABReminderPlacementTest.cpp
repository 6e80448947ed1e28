// Where the next reminder window goes, for each corner, on a grid that keeps
// its rows and on one that loses a row.

#include "WABReminderPlacement.h"

#include "ReminderFixture.h"

#include "WABReminderController.h"

#include <QTest>

using namespace WABReminderPlacement;

namespace {

// 1400 x 900: cells of 260 x 210, 5 columns; 900 / 210 = 4 rows leave 225
// per row, 15 points of slack only: one row is lost and the step is 230.
const QSizeF kScreen(1400, 900);
// 1400 x 1000: 4 rows of 250 per row, 40 points of slack: the grid keeps its
// rows and the step is the cell height.
const QSizeF kTallScreen(1400, 1000);

// The bottom-left origin of a window in a cell of the grid.
QPointF in(const Grid &grid, int column, int row)
{
    return QPointF(grid.cellWidth * column + 30, grid.rowStep * row + 12);
}

} // namespace

TEST(WABReminderPlacement, GridKeepsOrLosesARow)
{
    const Grid lost = gridFor(kScreen, {});
    EXPECT_DOUBLE_EQ(lost.cellWidth, 260);
    EXPECT_DOUBLE_EQ(lost.cellHeight, 210);
    EXPECT_EQ(lost.columns, 5);
    EXPECT_EQ(lost.rows, 3);
    EXPECT_DOUBLE_EQ(lost.rowStep, 230);

    const Grid kept = gridFor(kTallScreen, {});
    EXPECT_EQ(kept.rows, 4);
    EXPECT_DOUBLE_EQ(kept.rowStep, 210);

    // A wider and a taller window widen and heighten every cell.
    const Grid wide = gridFor(kTallScreen, {QSizeF(300, 120), QSizeF(200, 240)});
    EXPECT_DOUBLE_EQ(wide.cellWidth, 310);
    EXPECT_DOUBLE_EQ(wide.cellHeight, 250);
    EXPECT_EQ(wide.columns, 4);
}

TEST(WABReminderPlacement, NextWindowByCorner)
{
    const Grid g = gridFor(kTallScreen, {}); // 5 columns, 4 rows of 210
    const double w = g.cellWidth;
    const double h = g.rowStep;
    struct Case
    {
        const char *what;
        int position;
        QList<QPointF> windows;
        QSizeF expected;
    };
    const Case cases[] = {
        {"no window: no offset", 0, {}, QSizeF(0, 0)},
        {"top left, one in the top row: just below it", 0, {in(g, 0, 3)}, QSizeF(0, h)},
        {"top left, two down the column: below the lower", 0, {in(g, 0, 3), in(g, 0, 2)}, QSizeF(0, 2 * h)},
        {"top left, column full to the bottom: a new column at the top", 0,
         {in(g, 0, 3), in(g, 0, 2), in(g, 0, 1), in(g, 0, 0)}, QSizeF(w, 0)},
        {"top left, the rightmost column decides", 0, {in(g, 0, 0), in(g, 1, 3)}, QSizeF(w, h)},
        {"top right, one in the top row of the rightmost column", 1, {in(g, 4, 3)}, QSizeF(0, h)},
        {"top right, rightmost column full: a new column to the left", 1,
         {in(g, 4, 3), in(g, 4, 2), in(g, 4, 1), in(g, 4, 0)}, QSizeF(w, 0)},
        {"bottom left, one in the bottom row: just above it", 2, {in(g, 0, 0)}, QSizeF(0, h)},
        {"bottom left, column full to the top: a new column", 2,
         {in(g, 0, 0), in(g, 0, 1), in(g, 0, 2), in(g, 0, 3)}, QSizeF(w, 0)},
        {"bottom right, two up the rightmost column", 3, {in(g, 4, 0), in(g, 4, 1)}, QSizeF(0, 2 * h)},
        {"bottom right, rightmost column full: a new column at the bottom", 3,
         {in(g, 4, 0), in(g, 4, 1), in(g, 4, 2), in(g, 4, 3)}, QSizeF(w, 0)},
        {"bottom right, the scan stops at the first occupied cell from the left", 3,
         {in(g, 2, 0), in(g, 4, 0), in(g, 4, 1), in(g, 4, 2), in(g, 4, 3)}, QSizeF(2 * w, h)},
        {"centre: no offset", 4, {in(g, 0, 3)}, QSizeF(0, 0)},
        {"off the screen: not counted", 0, {QPointF(-400, 500), QPointF(1500, 10)}, QSizeF(0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(deltaFor(c.position, g, kTallScreen, c.windows), c.expected) << c.what;
}

TEST(WABReminderPlacement, ALostRowStillCountsTheWindowAboveTheGrid)
{
    const Grid g = gridFor(kScreen, {}); // 3 rows of 230: 690 of 900 points
    // The first top-left window (200 high, 60 from the top) has its origin at
    // 640, in the top row; a smaller one at 740, above the grid.
    EXPECT_EQ(cellOf(g, kScreen, QPointF(36, 640)), qMakePair(0, 2));
    EXPECT_EQ(cellOf(g, kScreen, QPointF(36, 740)), qMakePair(0, 2));
    EXPECT_EQ(deltaFor(0, g, kScreen, {QPointF(36, 740)}), QSizeF(0, g.rowStep))
        << "the next one goes below, not on top of it";
    EXPECT_EQ(deltaFor(0, g, kScreen, {QPointF(36, 740), QPointF(36, 500), QPointF(36, 20)}),
              QSizeF(g.cellWidth, 0));
}

TEST(WABReminderPlacement, QtFramesBecomeBottomLeftOrigins)
{
    EXPECT_EQ(bottomLeftOrigin(QRect(36, 60, 250, 150), QRect(0, 0, 1440, 900)), QPointF(36, 690));
    EXPECT_EQ(bottomLeftOrigin(QRect(1476, 60, 250, 150), QRect(1440, 0, 1440, 900)), QPointF(36, 690));
}

using WABReminderPlacementWindows = ReminderFixture;

// Two alarms that fire one after the other: the second window shows below
// the first, not over it.
TEST_F(WABReminderPlacementWindows, TheSecondReminderGoesBelowTheFirst)
{
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("WindowReminderPosition"));
    WBRKAlarm *first = taskAlarm(QDateTime::currentDateTime().addSecs(-60), 10002);
    WBRKAlarm *second = taskAlarm(QDateTime::currentDateTime().addSecs(-30), 10002);
    controller()->startAlarm(userInfoOf(first));
    ASSERT_EQ(reminderWindows().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor(remindersGrown));
    const QRect firstFrame = reminderWindows().first()->geometry();
    EXPECT_NEAR(firstFrame.top(), 60, 2);

    const Grid grid = gridFor(QSizeF(1440, 900), {reminderWindows().first()->realSize()});
    EXPECT_EQ(controller()->nextWindowDelta(0), QSizeF(0, grid.rowStep));
    controller()->startAlarm(userInfoOf(second));
    ASSERT_EQ(reminderWindows().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor(remindersGrown));
    for (WTKInfoWindow *window : reminderWindows()) {
        if (window->geometry() != firstFrame) {
            EXPECT_NEAR(window->geometry().top(), firstFrame.top() + grid.rowStep, 2);
        }
    }
}
