#include "ViewTestSupport.h"

#include "WTKStarView.h"
#include "WTKViewArtwork.h"

#include "platform/foundation/NotificationCenter.h"

#include <QTest>

namespace {

// Counts the star views' change notifications while it lives.
struct ChangeCounter {
    QObject context;
    int count = 0;
    ChangeCounter()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &context, QString::fromLatin1(WTKStarViewHasChangedNotification), nullptr,
            [this](const platform::Notification &) { ++count; });
    }
};

// The colour in the middle of slot k of a star view 20 high.
QColor slotColor(const QImage &image, const WTKStarView &view, int k)
{
    const qreal x = wtkStarViewSlotX(k, view.imageWidth(), view.delta()) + view.imageWidth() / 2.0;
    return pixelAt(image, int(x), 10);
}

} // namespace

TEST(StarView, LevelFromX)
{
    const struct {
        int imageWidth, delta;
        qreal x;
        int expected;
    } cases[] = {
        // Stars 16 wide: the boundary belongs to the next level.
        {16, 0, 5.9, 0}, {16, 0, 6, 1}, {16, 0, 21, 1}, {16, 0, 22, 2},
        {16, 0, 69.9, 4}, {16, 0, 70, 5}, {16, 0, 85.9, 5}, {16, 0, 86, 3}, {16, 0, 500, 3},
        // Squares 11 wide with a gap of 1: left of the first slot below 7.
        {11, 1, 6.5, 0}, {11, 1, 7, 1}, {11, 1, 17.9, 1}, {11, 1, 18, 2}, {11, 1, 65.9, 5}, {11, 1, 66, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wtkStarViewLevelAtX(c.x, c.imageWidth, c.delta, 3), c.expected) << c.imageWidth << " x " << c.x;
}

TEST(StarView, GeometryFollowsTheMode)
{
    WTKStarView view;
    EXPECT_EQ(view.numberOfStars(), 0);
    EXPECT_TRUE(view.isBordered());
    EXPECT_EQ(view.imageWidth(), WTKViewArtwork::kStarWidth);
    EXPECT_EQ(view.delta(), 0);
    view.setSquareMode(true);
    EXPECT_EQ(view.imageWidth(), WTKViewArtwork::kSmallSquareWidth);
    EXPECT_EQ(view.delta(), 1);
}

TEST(StarView, ClicksAndDragsSetTheLevelAndAnnounceIt)
{
    WTKStarView view;
    view.resize(view.sizeHint());
    ChangeCounter changes;
    const int s = view.imageWidth();

    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(6 + 2 * s + 1, 10));
    EXPECT_EQ(view.numberOfStars(), 3);
    EXPECT_EQ(changes.count, 1);

    // Right of the fifth slot: the level stays, the notification still goes.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(6 + 5 * s + 2, 10));
    EXPECT_EQ(view.numberOfStars(), 3);
    EXPECT_EQ(changes.count, 2);

    // Only the left button sets the level.
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(&view, other, {}, QPoint(2, 10));
    EXPECT_EQ(view.numberOfStars(), 3);
    EXPECT_EQ(changes.count, 2);

    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 10));
    EXPECT_EQ(view.numberOfStars(), 0);

    // Dragging across the row announces every step.
    changes.count = 0;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(7, 10));
    for (int x = 6 + s; x < 6 + 5 * s; x += s)
        dragTo(&view, QPoint(x + 1, 10));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(6 + 4 * s + 1, 10));
    EXPECT_EQ(view.numberOfStars(), 5);
    EXPECT_EQ(changes.count, 5);

    view.setObjectValue(2);
    EXPECT_EQ(view.numberOfStars(), 2);
    EXPECT_EQ(view.objectValue().toInt(), 2);
}

TEST(StarView, DrawsFilledAndEmptySlots)
{
    WTKStarView view;
    view.setBordered(false);
    view.resize(view.sizeHint());
    view.setNumberOfStars(2);
    QImage image = renderWidget(view);
    const QColor filled = slotColor(image, view, 0);
    EXPECT_EQ(slotColor(image, view, 1), filled);
    EXPECT_LT(filled.red(), 130); // a grey star
    EXPECT_NE(slotColor(image, view, 2), filled);
    EXPECT_TRUE(isTransparent(pixelAt(image, 2, 10))); // no frame

    // Square mode: every filled square has the level's colour.
    view.setSquareMode(true);
    view.setNumberOfStars(2);
    image = renderWidget(view);
    for (int k : {0, 1}) {
        const QColor c = slotColor(image, view, k);
        EXPECT_GT(c.green(), c.red() + 40) << k; // green
    }
    const QColor empty = slotColor(image, view, 4);
    EXPECT_GT(empty.red(), 200);
    EXPECT_NEAR(empty.red(), empty.blue(), 4);

    // Out-of-range levels draw the frame only.
    view.setBordered(true);
    for (int level : {6, -1}) {
        view.setNumberOfStars(level);
        image = renderWidget(view);
        EXPECT_TRUE(colorNear(slotColor(image, view, 0), Qt::white)) << level;
        EXPECT_TRUE(colorNear(slotColor(image, view, 4), Qt::white)) << level;
    }
}
