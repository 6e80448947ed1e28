#include "WABContainerLayout.h"
#include "WABTileView.h"
#include "WABTrimmedValueTransformer.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

namespace {

using WABContainerLayout::AdjustedPanes;

TEST(ContainerLayout, AdjustablePanesTable)
{
    const QSize size(600, 300);
    const QRect all(0, 0, 600, 300);
    struct Case { double left, right; std::optional<QRect> l, r; };
    const Case cases[] = {
        {-1, 200, QRect(0, 0, 400, 300), QRect(401, 0, 199, 300)},
        {-1, 0, all, std::nullopt},
        {150, -1, QRect(0, 0, 150, 300), QRect(151, 0, 449, 300)},
        {0, -1, std::nullopt, all},
        {0, 120, std::nullopt, all},
        {120, 0, all, std::nullopt},
        {120, 80, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
        const AdjustedPanes panes = WABContainerLayout::adjustablePanes(size, c.left, c.right);
        EXPECT_EQ(panes.left, c.l);
        EXPECT_EQ(panes.right, c.r);
    }
    const AdjustedPanes narrow = WABContainerLayout::adjustablePanes({9, 300}, -1, 0);
    EXPECT_FALSE(narrow.left || narrow.right);
    // The gap at x 400 shows the dark fill above the lowest 26 points.
    EXPECT_EQ(WABContainerLayout::adjustableDarkArea(size), QRect(0, 0, 600, 274));
}

QStringList logged;
void keepLine(const QString &line) { logged << line; }

TEST(TileView, ShowsOneViewAndParksTheOther)
{
    WABTileView tile;
    tile.show(); // a hidden widget hears of its resizes only when shown
    tile.resize(200, 100); // no views yet: nothing to lay out, no crash
    auto *first = new QWidget;
    auto *second = new QWidget;
    tile.setFirstView(first);
    tile.updateViews();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 100));

    logged.clear();
    platform::setLogSink(&keepLine);
    tile.showSecondView(); // one view only
    platform::setLogSink(nullptr);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().endsWith(QStringLiteral("*** WABTileView must have two subviews ***")));
    EXPECT_FALSE(tile.isShowingSecondView());

    tile.setSecondView(second);
    tile.showFirstView();
    EXPECT_EQ(second->geometry(), QRect(200, 0, 200, 100));
    tile.showSecondView();
    tile.resize(300, 120);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 300, 120));
    EXPECT_EQ(first->geometry(), QRect(-300, 0, 300, 120));
}

TEST(TrimmedValueTransformer, OneLine)
{
    const WABTrimmedValueTransformer transformer;
    struct Case { QString in, out; };
    const Case cases[] = {
        {QStringLiteral("a\nb\nc"), QStringLiteral("a b c")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("ends\n"), QStringLiteral("ends ")},
        {QStringLiteral("cr\r\nlf"), QStringLiteral("cr\r lf")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(transformer.transformedValue(c.in).toString(), c.out) << c.in.toStdString();
    EXPECT_FALSE(transformer.allowsReverseTransformation());
}

} // namespace

#include "WABAdjustableView.h"
#include "WABMetalBorderFilterView.h"
#include "WTKFilterSegmentedControl.h"
#include "platform/testmain/GalleryHelper.h"
#include <QDialog>
#include <QTest>

namespace {

TEST(AdjustableView, SplitsAtDrawingWithADarkLineBetween)
{
    WABAdjustableView view;
    view.resize(600, 300);
    auto *left = new QWidget;
    auto *right = new QWidget;
    for (QWidget *pane : {left, right}) {
        pane->setAutoFillBackground(true);
        pane->setPalette(QPalette(Qt::white));
    }
    view.setPanes(left, right);
    view.setLeftWidth(-1);
    view.setRightWidth(200);
    const QImage drawn = galleryGrab(view);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(right->geometry(), QRect(401, 0, 199, 300));
    // The gap shows the platform's dark grey (white 1/3).
    EXPECT_EQ(drawn.pixelColor(400, 100), QColor(85, 85, 85));
    EXPECT_NE(drawn.pixelColor(400, 290), WABAdjustableView::separatorColor()); // the lowest 26 points

    view.setRightWidth(0);
    EXPECT_FALSE(right->isVisibleTo(&view));
    galleryGrab(view);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 600, 300));

    // Narrower than 10 points: no layout.
    view.resize(9, 300);
    galleryGrab(view);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 600, 300));
}

class ActiveFilterView : public WABMetalBorderFilterView
{
public:
    bool active = true;

protected:
    bool windowLooksActive() const override { return active; }
};

TEST(MetalBorderFilterView, TopLinesOnlyInAnActiveWindow)
{
    ActiveFilterView bar;
    bar.resize(120, 24);
    bar.setDrawBackground(true);
    QImage drawn = galleryGrab(bar);
    // The platform's dark grey (white 1/3) over the light line.
    EXPECT_EQ(drawn.pixelColor(60, 0), QColor(85, 85, 85));
    EXPECT_EQ(drawn.pixelColor(60, 1), QColor(224, 224, 224));
    EXPECT_EQ(drawn.pixelColor(60, 12), QColor(165, 165, 165));
    bar.active = false;
    drawn = galleryGrab(bar);
    EXPECT_NE(drawn.pixelColor(60, 0), QColor(85, 85, 85));
    EXPECT_NE(drawn.pixelColor(60, 12), QColor(165, 165, 165));
}

// Without a stand-in, the bar asks its window: a window whose window-modal
// sheet is key still looks active, one behind another key window does not.
TEST(MetalBorderFilterView, AWindowWithAKeySheetLooksActive)
{
    QWidget window;
    window.resize(200, 100);
    auto *bar = new WABMetalBorderFilterView(&window);
    bar->setGeometry(0, 0, 120, 24);
    bar->setDrawBackground(true);
    QWidget other;
    other.resize(100, 100);
    window.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_NE(galleryGrab(*bar).pixelColor(60, 12), QColor(165, 165, 165));

    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(galleryGrab(*bar).pixelColor(60, 12), QColor(165, 165, 165));
}

// The bar follows the palette: its grey in a light one, dark in a dark one
// (light text on a dark window), as the other bars of the lists.
TEST(MetalBorderFilterView, DarkInADarkPalette)
{
    ActiveFilterView bar;
    bar.resize(120, 24);
    QPalette dark = bar.palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    auto *filters = new WTKFilterSegmentedControl(&bar);
    filters->setSegmentCount(2);
    filters->setLabel(QStringLiteral("All"), 0);
    filters->setLabel(QStringLiteral("Today"), 1);
    filters->setGeometry(5, 1, 100, WTKFilterSegmentedControl::defaultHeight());
    EXPECT_FALSE(filters->filterCell().isDark());
    bar.setPalette(dark);
    const QImage drawn = galleryGrab(bar);
    EXPECT_LT(drawn.pixelColor(110, 12).lightness(), 110) << drawn.pixelColor(110, 12).name().toStdString();
    EXPECT_TRUE(filters->filterCell().isDark()) << "light labels on the dark bar";
    saveGalleryImage(QStringLiteral("metal-border-filter-view-dark"), drawn);
    bar.setPalette(QPalette());
    EXPECT_FALSE(filters->filterCell().isDark());
}

} // namespace
