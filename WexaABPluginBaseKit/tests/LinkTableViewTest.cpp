#include "WABLinkTableDrawing.h"
#include "WABLinkTableView.h"

#include "WTKDropIndicatorView.h"

#include "platform/testmain/GalleryHelper.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace WABLinkTableDrawing;

TEST(LinkTableDrawing, PlansFollowTheFlagsAndTheHeight)
{
    const QRect tall(0, 0, 200, 160), low(0, 0, 200, 100);
    struct Case
    {
        const char *name;
        QRect bounds;
        Flags flags;
        Overlay overlay;
        int top;
        bool square;
        bool white;
        int textY;
    } cases[] = {
        {"nothing", tall, {}, Overlay::None, 0, false, false, 0},
        {"empty, idle, tall", tall, {.drawEmptyMessage = true}, Overlay::Linkable, 249, true, false, 28 + 72},
        {"empty, dragging, tall", tall, {.drawEmptyMessage = true, .isAnimating = true, .indicatorAnimating = true},
         Overlay::Linkable, 189, false, true, 28 + 72},
        // A low table never runs the indicator, yet its text turns white.
        {"empty, dragging, low", low, {.drawEmptyMessage = true, .isAnimating = true}, Overlay::Linkable, 249, false,
         true, 40},
        {"empty wins", tall,
         {.drawEmptyMessage = true, .drawNoSelectionMessage = true, .drawMultipleSelectionMessage = true},
         Overlay::Linkable, 249, true, false, 28 + 72},
        {"no selection", tall, {.drawNoSelectionMessage = true}, Overlay::NotLinkable, 249, false, false, 70},
        {"several", low, {.drawMultipleSelectionMessage = true, .isAnimating = true}, Overlay::NotLinkable, 249, false,
         false, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Plan p = plan(c.bounds, c.flags);
        EXPECT_EQ(p.overlay, c.overlay);
        if (c.overlay == Overlay::None)
            continue;
        EXPECT_EQ(p.gradientTop, c.top);
        EXPECT_EQ(p.gradientBottom, c.top - 17);
        EXPECT_EQ(p.dashedSquare, c.square);
        EXPECT_EQ(p.whiteText, c.white);
        EXPECT_EQ(p.textRect, QRect(5, c.textY, 190, 20));
    }
    // The drop area is centred, raised by 20 in a tall table only.
    EXPECT_EQ(plan(tall, {.drawEmptyMessage = true}).dropArea, QRect(68, 28, 63, 63));
    EXPECT_EQ(plan(low, {.drawEmptyMessage = true}).dropArea, QRect(68, 18, 63, 63));
    // Centring rounds down, also in a table smaller than what it centres.
    const QRect tiny(0, 0, 60, 15);
    EXPECT_EQ(plan(tiny, {.drawEmptyMessage = true}).dropArea, QRect(-2, -24, 63, 63));
    EXPECT_EQ(plan(tiny, {.drawNoSelectionMessage = true}).textRect, QRect(5, -3, 50, 20));
    EXPECT_TRUE(indicatorRect(low).isNull());
    EXPECT_EQ(indicatorRect(tall).center(), QRect(68, 28, 63, 63).center());
}

class LinkTableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setFrameShape(QFrame::NoFrame);
        table.resize(240, 180);
        table.setLinkableString(QStringLiteral("Drop here to link"));
        table.setNoLinkableString(QStringLiteral("No selection"));
        table.show(); // lays the viewport out
    }
    QImage viewportImage() { return table.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static int greyPixels(const QImage &image, const QRect &area, int below)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) < below;
        return count;
    }
    static int whitePixels(const QImage &image, const QRect &area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) > 245;
        return count;
    }

    WABLinkTableView table;
};

TEST_F(LinkTableViewTest, DrawsTheInvitationAndHidesItsSquareWhileDragging)
{
    table.setDrawEmptyMessage(true);
    const QImage idle = viewportImage();
    const QRect bounds = table.viewport()->rect();
    const Plan p = plan(bounds, {.drawEmptyMessage = true});
    EXPECT_EQ(qGray(idle.pixel(2, 0)), 249);
    EXPECT_NEAR(qGray(idle.pixel(2, bounds.height() - 1)), 232, 1);
    EXPECT_GT(greyPixels(idle, p.dropArea, 200), 60) << "dashed square and link picture";
    EXPECT_GT(greyPixels(idle, p.textRect, 200), 30) << "grey text";

    table.startAnimating();
    ASSERT_NE(table.indicatorView(), nullptr);
    EXPECT_TRUE(table.indicatorView()->isVisible() || !table.isVisible());
    EXPECT_TRUE(table.indicatorView()->isAnimating());
    EXPECT_EQ(table.indicatorView()->geometry(), indicatorRect(bounds));
    const QImage dragging = viewportImage();
    EXPECT_EQ(qGray(dragging.pixel(2, 0)), 189);
    EXPECT_GT(whitePixels(dragging, p.textRect), 30) << "white text";

    table.stopAnimating();
    EXPECT_FALSE(table.isAnimating());
    EXPECT_FALSE(table.indicatorView()->isAnimating());
    EXPECT_TRUE(table.indicatorView()->isHidden());
    saveGalleryImage(QStringLiteral("link-table"), galleryRow({idle, dragging, viewportImage()}));
}

TEST_F(LinkTableViewTest, LowTablesAndSelectionMessages)
{
    // Stopping before any start only clears the flag.
    table.stopAnimating();
    EXPECT_EQ(table.indicatorView(), nullptr);

    table.resize(240, 90);
    QCoreApplication::processEvents();
    table.setDrawEmptyMessage(true);
    table.startAnimating();
    EXPECT_TRUE(table.isAnimating());
    EXPECT_FALSE(table.indicatorView()->isAnimating()) << "no room for the indicator";
    const QImage low = viewportImage();
    const Plan p = plan(table.viewport()->rect(), {.drawEmptyMessage = true, .isAnimating = true});
    EXPECT_EQ(qGray(low.pixel(2, 0)), 249);
    EXPECT_GT(whitePixels(low, p.textRect), 30);
    table.stopAnimating();

    table.setDrawEmptyMessage(false);
    table.setDrawNoSelectionMessage(true);
    const QImage message = viewportImage();
    EXPECT_GT(greyPixels(message, plan(table.viewport()->rect(), {.drawNoSelectionMessage = true}).textRect, 200), 30);
    // An empty text leaves the gradient alone.
    table.setNoLinkableString(QString());
    const QImage blank = viewportImage();
    EXPECT_EQ(greyPixels(blank, blank.rect(), 225), 0);
    saveGalleryImage(QStringLiteral("link-table-messages"), galleryRow({low, message, blank}));
}

} // namespace
