#include "WCLKEventQuickView.h"
#include "WCLKQuickPopupPlacement.h"

#include "platform/testmain/GalleryHelper.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(QuickPopupTest, PlacementAtTheScreenEdges)
{
    const QRectF screen(0, 0, 1440, 900);
    const QPointF window(100, 100);
    // Room on the right: the popup opens there, the pointer's tip on the
    // click and 9 points below it (pointer at 37 of a bottom 40 below).
    WCLKQuickPopupPlacement right = WCLKPlaceQuickPopup({310, 200}, {400, 300}, window, screen);
    EXPECT_EQ(right.position, 0);
    EXPECT_EQ(right.origin, QPointF(500, 360));
    EXPECT_EQ(right.overflow, 0);
    EXPECT_EQ(right.origin.y() + right.trianglePoint.y() - 6, window.y() + 300 - 9);
    // 100 points from the right edge of the screen: to the left.
    WCLKQuickPopupPlacement left = WCLKPlaceQuickPopup({310, 200}, {1240, 300}, window, screen);
    EXPECT_EQ(left.position, 1);
    EXPECT_EQ(left.origin.x(), 100 + 1240 - 310);
    // Near the top: lowered by the overflow, the pointer raised by it.
    WCLKQuickPopupPlacement high = WCLKPlaceQuickPopup({310, 200}, {400, 700}, window, screen);
    EXPECT_EQ(high.overflow, 200 + 60 + 700 - 852);
    EXPECT_EQ(high.origin.y() + high.trianglePoint.y() - 6, window.y() + 700 - 9);
    EXPECT_LE(high.origin.y() + 200, 900 - 48);
}

TEST(QuickPopupTest, RenderedPopup)
{
    WCLKEventQuickView view;
    view.resize(250, 160);
    auto *pane = new QLabel(QStringLiteral("9:00  Team meeting\n12:30  Lunch - Canteen\n14:00  Quarterly planning"));
    pane->setStyleSheet(QStringLiteral("color: white; background: transparent; padding: 26px 8px 8px 8px;"));
    pane->resize(240, 160);
    view.setPane(pane);
    view.setTrianglePoint({0, 120});
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(230, 230, 230));
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-quick-popup"), image));
    // Dark body right of the pointer, light outside on the left.
    EXPECT_LT(image.pixelColor(120, 120).lightness(), 80);
    EXPECT_GT(image.pixelColor(3, 150).lightness(), 200);
    // The pointer reaches the left edge at its tip (40 points from the bottom).
    EXPECT_LT(image.pixelColor(2, 160 - 114).lightness(), 150);
}
