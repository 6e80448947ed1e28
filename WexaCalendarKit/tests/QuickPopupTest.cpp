#include "WCLKEventQuickController.h"
#include "WCLKEventQuickView.h"
#include "WTKBarsArtwork.h"
#include "WCLKFadeWindow.h"
#include "WCLKQuickPopupPlacement.h"

#include "platform/testmain/GalleryHelper.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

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

// The same click on a window at the same place of its screen opens the popup
// at the same place of that screen, wherever the screen lies on the desktop;
// near the screen's top the popup is lowered so that its top stays 48 points
// below the screen's top edge, the pointer's tip still 9 points below the click.
TEST(QuickPopupTest, PlacementOnEveryScreenOfTheDesktop)
{
    const QSizeF popup(310, 600);
    const QRect screens[] = {{0, 0, 1440, 900}, {0, 900, 1440, 900}, {1440, 0, 1440, 900}, {-1440, -300, 1440, 900}};
    struct Case
    {
        const char *what;
        QRect window; // relative to its screen
        QPoint click; // in the window
        QRect frame; // relative to the screen
        int position;
    } cases[] = {
        {"room everywhere", {100, 100, 800, 700}, {200, 600}, {300, 140, 310, 600}, 0},
        {"near the right edge", {600, 100, 800, 700}, {700, 600}, {990, 140, 310, 600}, 1},
        {"near the top", {100, 20, 800, 700}, {200, 30}, {300, 48, 310, 600}, 0},
    };
    for (const QRect &screen : screens) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " on the screen at " << screen.x() << "," << screen.y());
            const QRect window = c.window.translated(screen.topLeft());
            const WCLKQuickPopupFrames frames = WCLKQuickPopupOnScreen(popup, c.click, window, screen);
            EXPECT_EQ(frames.frame, c.frame.translated(screen.topLeft()));
            EXPECT_EQ(frames.placement.position, c.position);
            // The tip: the pointer's point 6 points down, in the view's y-up coordinates.
            const qreal tipFromBottom = frames.placement.trianglePoint.y() - 6;
            EXPECT_EQ(frames.frame.y() + frames.frame.height() - tipFromBottom, window.y() + c.click.y() + 9);
            EXPECT_EQ(frames.plop.final, QRectF(frames.frame));
        }
    }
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
    // The title bar is the toolkit's three pieces: caps in their own size, the
    // middle stretched to 19 points; the band is lighter than the body below.
    const QImage left = wtkSkin("quickTitlebar_L"), middle = wtkSkin("quickTitlebar_M"),
                 right = wtkSkin("quickTitlebar_R");
    ASSERT_FALSE(left.isNull() || middle.isNull() || right.isNull());
    EXPECT_EQ(left.height(), 19);
    EXPECT_EQ(right.height(), 19);
    EXPECT_GT(image.pixelColor(120, 4).lightness(), image.pixelColor(120, 30).lightness() + 20);
    EXPECT_LT(image.pixelColor(120, 22).lightness(), 80);
}

TEST(QuickPopupTest, PlopFrames)
{
    // y-up frames: the square sits at the pointer's side, 25 points above
    // the bottom (plus the overflow); the overshoot grows away from it.
    const QSizeF popup(310, 200);
    struct Case
    {
        int position;
        qreal overflow;
        QRectF start, enlarged;
    } cases[] = {
        {0, 0, {490, 385, 24, 24}, {500, 353, 317, 214}},
        {1, 0, {786, 385, 24, 24}, {493, 353, 317, 214}},
        {0, 8, {490, 393, 24, 24}, {500, 353, 317, 214}},
    };
    for (const Case &c : cases) {
        WCLKQuickPopupPlacement placement;
        placement.origin = QPointF(500, 360);
        placement.position = c.position;
        placement.overflow = c.overflow;
        const WCLKQuickPopupPlop plop = WCLKPlopFrames(popup, placement);
        EXPECT_EQ(plop.start, c.start) << c.position << " " << c.overflow;
        EXPECT_EQ(plop.enlarged, c.enlarged) << c.position;
        EXPECT_EQ(plop.final, QRectF(QPointF(500, 360), popup));
    }
}

namespace {

// A shown window to point into and a popup controller with a small pane.
struct PopupOnHost
{
    PopupOnHost()
    {
        host.setGeometry(200, 200, 600, 400);
        host.show();
        pane->resize(240, 160);
    }
    QWidget host;
    QLabel *pane = new QLabel(QStringLiteral("9:00  Team meeting"));
    WCLKEventQuickController controller{pane};
};

} // namespace

TEST(QuickPopupTest, PlopGrowsThePopupFromThePointer)
{
    PopupOnHost fixture;
    QWidget &host = fixture.host;
    QLabel *pane = fixture.pane;
    WCLKEventQuickController &controller = fixture.controller;
    controller.setUsePlopEffect(true);
    controller.showStatusWindow(&host, QPoint(100, 300));
    WCLKFadeWindow *window = controller.window();
    ASSERT_NE(window, nullptr);
    // It starts as a small square beside the pointer, showing a picture of itself.
    EXPECT_EQ(window->size(), QSize(24, 24));
    EXPECT_TRUE(controller.isPlopping());
    EXPECT_FALSE(pane->isVisibleTo(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlopping(); }, 5000));
    EXPECT_EQ(window->size(), QSize(250, 160));
    EXPECT_EQ(controller.quickView()->size(), QSize(250, 160));
    EXPECT_TRUE(pane->isVisibleTo(window));
    // Without the plop the popup opens at its full size at once.
    controller.setUsePlopEffect(false);
    controller.showStatusWindow(&host, QPoint(120, 300));
    EXPECT_EQ(window->size(), QSize(250, 160));
    EXPECT_FALSE(controller.isPlopping());
}

// The day popup closes as soon as another window becomes active, and says so
// once; the fade window alone (the projects' step panel) stays open then.
TEST(QuickPopupTest, ClosesWhenAnotherWindowBecomesActive)
{
    PopupOnHost fixture;
    QWidget &host = fixture.host;
    WCLKEventQuickController &controller = fixture.controller;
    QSignalSpy told(&controller, &WCLKEventQuickController::windowWillClose);
    controller.showStatusWindow(&host, QPoint(100, 300));
    WCLKFadeWindow *popup = controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 5000));
    EXPECT_EQ(told.count(), 1);

    // Shown again for another point: the same window, moved, fading in again.
    const QPoint before = popup->pos();
    controller.showStatusWindow(&host, QPoint(160, 250));
    EXPECT_EQ(controller.window(), popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_LT(popup->windowOpacity(), 0.5);
    EXPECT_NE(popup->pos(), before);
    // The space bar closes it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    QTest::keyClick(popup, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 5000));
    EXPECT_EQ(told.count(), 2);

    WCLKFadeWindow panel(QRect(50, 50, 80, 40));
    QSignalSpy panelTold(&panel, &WCLKFadeWindow::windowWillClose);
    panel.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isVisible());
    // Fading out, it is told once, when it really closes.
    panel.setUseFade(true);
    panel.close();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panelTold.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 5000));
    EXPECT_EQ(panelTold.count(), 1);
}
