// The step segments control on its own: clicks, the step panel, keyboard
// moves, per-segment menus and roll-over.

#include "WABProjectStepGeometry.h"
#include "WABProjectStepsSegmentedCell.h"
#include "WABProjectStepsSegmentedControl.h"

#include "WCLKFadeWindow.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace WABProjectStepGeometry;

namespace {

// A strip of steps whose states and enabled flags the test sets.
struct StepStates : WABProjectStepSegmentedControlDataSource, WABProjectStepSegmentedControlDelegate
{
    QList<int> states;
    bool allowEdit = true;
    QList<int> buttonStates;
    QList<qint64> edited;

    bool segmentedControlShouldDisplayEntireProcessSegmentOnly(WABProjectStepsSegmentedControl *) override
    {
        return false;
    }
    qint64 numberOfSegmentsInSegmentedControl(WABProjectStepsSegmentedControl *) override { return states.size(); }
    WABProjectProcess *processForSegmentedControl(WABProjectStepsSegmentedControl *) override { return nullptr; }
    WABProjectStep *stepObjectForSegment(WABProjectStepsSegmentedControl *, qint64) override { return nullptr; }
    int stateForSegment(qint64 segment, WABProjectStepsSegmentedControl *) override { return states.value(segment); }
    bool isSegmentEnabled(qint64, WABProjectStepsSegmentedControl *) override { return true; }
    bool shouldEditObjectForSegment(WABProjectStepsSegmentedControl *, qint64) override { return allowEdit; }
    void willEditObjectForSegment(WABProjectStepsSegmentedControl *, qint64 segment) override { edited.append(segment); }
    void updateEditStepButton(int state) override { buttonStates.append(state); }
};

} // namespace

// A strip of segments on its own.
class ProjectsStepsControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editView.resize(200, 100);
        control.setHUDStepView(&editView);
        control.setDataSource(&states);
        control.setDelegate(&states);
        host.resize(600, 120);
        control.setGeometry(10, 20, 516, 70);
        states.states = {0, 0, 0};
        control.setSegmentCount(3);
        for (int i = 0; i < 3; ++i)
            control.setWidth(168, i);
        control.setSelectedSegment(0);
        host.show();
    }

    void doubleClick(const QPoint &point)
    {
        QTest::mouseDClick(&control, Qt::LeftButton, {}, point);
    }

    QWidget host;
    QWidget editView;
    StepStates states;
    WABProjectStepsSegmentedControl control{&host};
};

TEST_F(ProjectsStepsControlTest, DoubleClickOpensThePanelOverTheLeftSegmentOfABorder)
{
    doubleClick(QPoint(168, 35));
    ASSERT_TRUE(control.editHUDPanel()->isVisible());
    EXPECT_EQ(control.editedIndex(), 0);
    EXPECT_EQ(states.edited, QList<qint64>{0});
    EXPECT_EQ(states.buttonStates.last(), 1);
    // The pointer sits at the bottom centre of the panel, 10 points right of the segment's centre.
    const QRect panel = control.editHUDPanel()->geometry();
    const QPoint tip = control.mapToGlobal(QPoint(int(panelAnchorX(0, 168)), 70 - 55));
    EXPECT_EQ(panel.x() + panel.width() / 2, tip.x());
    EXPECT_EQ(panel.bottom() + 1, tip.y());

    // Closing reports the end of the edit and frees the index.
    control.closeHUDPanel();
    EXPECT_FALSE(control.editHUDPanel()->isVisible());
    EXPECT_EQ(control.editedIndex(), -1);
    EXPECT_EQ(states.buttonStates.last(), 0);
}

TEST_F(ProjectsStepsControlTest, NoPanelInEntireProcessModeOrWhenTheDelegateRefuses)
{
    control.setTrackingMode(WTKSegmentSwitchTracking::SelectAny);
    doubleClick(QPoint(200, 35));
    EXPECT_FALSE(control.editHUDPanel()->isVisible());

    control.setTrackingMode(WTKSegmentSwitchTracking::SelectOne);
    states.allowEdit = false;
    states.buttonStates.clear();
    doubleClick(QPoint(200, 35));
    EXPECT_FALSE(control.editHUDPanel()->isVisible());
    EXPECT_TRUE(states.edited.isEmpty());
    for (int state : states.buttonStates)
        EXPECT_EQ(state, 0);
    // The click itself still selected the segment.
    EXPECT_EQ(control.selectedSegment(), 1);
}

TEST_F(ProjectsStepsControlTest, KeyboardMovesSendTheActionEvenAtTheEnds)
{
    QSignalSpy actions(&control, &WTKSegmentedControlBase::activated);
    QSignalSpy scrolls(&control, &WABProjectStepsSegmentedControl::scrollToSelectedStepRequested);
    control.moveLeft();
    EXPECT_EQ(control.selectedSegment(), 0);
    control.moveRight();
    control.moveRight();
    control.moveRight();
    EXPECT_EQ(control.selectedSegment(), 2);
    EXPECT_EQ(actions.count(), 4);
    EXPECT_EQ(scrolls.count(), 4);

    control.setTrackingMode(WTKSegmentSwitchTracking::SelectAny);
    control.moveLeft();
    EXPECT_EQ(actions.count(), 4);
}

TEST_F(ProjectsStepsControlTest, SaveNeedsAnOpenPanelAndEachSegmentHasItsTaggedMenu)
{
    EXPECT_TRUE(control.validateEdit());
    EXPECT_FALSE(control.validateSave());
    control.editStepWithSegment(1);
    EXPECT_TRUE(control.validateSave());
    control.setTrackingMode(WTKSegmentSwitchTracking::SelectAny);
    EXPECT_FALSE(control.validateSave());
    EXPECT_FALSE(control.validateEdit());
    control.setTrackingMode(WTKSegmentSwitchTracking::SelectOne);

    // Moving to the same place leaves an open panel open; a real move closes it.
    control.move(control.pos());
    EXPECT_TRUE(control.editHUDPanel()->isVisible());
    control.move(control.pos() + QPoint(5, 0));
    EXPECT_FALSE(control.editHUDPanel()->isVisible());

    QMenu menu;
    QList<qint64> tags;
    for (const char *title : {"Edit", "New Task", "New Event"}) {
        QAction *item = menu.addAction(QString::fromLatin1(title));
        QObject::connect(item, &QAction::triggered, item, [&tags, item] { tags.append(item->property("tag").toLongLong()); });
    }
    states.states = {0, 0, 0, 0};
    control.setSegmentCount(4);
    control.setStepMenu(&menu);
    for (qint64 segment = 0; segment < 4; ++segment) {
        QMenu *copy = control.menuForSegment(segment);
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->actions().size(), 3);
        EXPECT_EQ(copy->actions().at(1)->text(), QStringLiteral("New Task"));
        EXPECT_EQ(copy->actions().at(1)->property("tag").toLongLong(), segment);
    }
    control.menuForSegment(2)->actions().at(1)->trigger();
    EXPECT_EQ(tags, QList<qint64>{2});
}

TEST_F(ProjectsStepsControlTest, RolloverFollowsTheMouseWhileHoverAreasAreInstalled)
{
    control.resetTrackingRect();
    EXPECT_GT(control.stepsCell().trackingForSegment(1), 0);
    QTest::mouseMove(&control, QPoint(250, 30));
    EXPECT_EQ(control.stepsCell().rolloverIndex(), 1);
    control.clearTrackingRect();
    EXPECT_EQ(control.stepsCell().trackingForSegment(1), 0);
    EXPECT_EQ(control.stepsCell().rolloverIndex(), -1);
    QTest::mouseMove(&control, QPoint(400, 30));
    EXPECT_EQ(control.stepsCell().rolloverIndex(), -1);
}

// Hidden, the strip drops its hover areas and closes the panel; shown
// again, it installs them anew, so the roll-over look comes back.
TEST_F(ProjectsStepsControlTest, HoverAreasComeBackWhenTheStripIsShownAgain)
{
    control.resetTrackingRect();
    doubleClick(QPoint(84, 30));
    ASSERT_TRUE(control.editHUDPanel()->isVisible());
    host.hide();
    EXPECT_FALSE(control.editHUDPanel()->isVisible());
    EXPECT_EQ(control.stepsCell().trackingForSegment(0), 0);
    host.show();
    EXPECT_GT(control.stepsCell().trackingForSegment(0), 0);
    QTest::mouseMove(&control, QPoint(420, 30));
    EXPECT_EQ(control.stepsCell().rolloverIndex(), 2);
}

// A strip of one step is a rectangle with square sides and rounded
// corners, over a reflection whose upper corners are rounded; several steps
// round only the outer corners of the first and the last.
TEST_F(ProjectsStepsControlTest, OnlyTheStripsOuterCornersAreRounded)
{
    const auto drawn = [this] {
        QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Pixel rows from the top of the 70-point control for heights measured
    // up from its bottom edge.
    const auto row = [](int up) { return 70 - 1 - up; };

    states.states = {0};
    control.setSegmentCount(1);
    control.setWidth(500, 0);
    QImage image = drawn();
    const int left = 516 - 500 - 3;
    // (The step's number covers the upper left corner.)
    EXPECT_LT(qAlpha(image.pixel(left + 499, row(57))), 64) << "the upper right corner is rounded";
    EXPECT_LT(qAlpha(image.pixel(left, row(18))), 64) << "the lower left corner is rounded";
    EXPECT_EQ(qAlpha(image.pixel(left, row(30))), 255) << "the left side is square";
    EXPECT_EQ(qAlpha(image.pixel(left + 499, row(45))), 255) << "the right side is square";
    EXPECT_LT(qAlpha(image.pixel(left + 499, row(15))), 40) << "the reflection's upper corner is rounded";

    // Three steps: the middle one's top edge runs to its notch, square.
    states.states = {0, 0, 0};
    control.setSegmentCount(3);
    for (int i = 0; i < 3; ++i)
        control.setWidth(160, i);
    image = drawn();
    const int last = 516 - 160 - 3, middle = last - 161;
    EXPECT_LT(qAlpha(image.pixel(last + 159, row(57))), 64) << "the last one's upper right corner is rounded";
    EXPECT_EQ(qAlpha(image.pixel(middle + 2, row(57))), 255) << "the middle one's upper left corner is square";
}
