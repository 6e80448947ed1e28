// Split views rendered offscreen: the divider styles as they draw, checked
// at the pixels that show each style, and saved to the gallery.

#include "GalleryHelper.h"

#include "WTKImageTextCell.h"
#include "WTKSplitView.h"

#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

QWidget *pane(const QColor &color)
{
    auto *widget = new QWidget;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    return widget;
}

const QColor leftColor(250, 250, 250);
const QColor rightColor(214, 221, 229);

// A dark palette: light text on a dark window.
QPalette splitGalleryDarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    return dark;
}

// A side-by-side split view 200 x 120 with its first pane 80 wide.
QImage renderStyle(void (WTKSplitView::*setter)(bool), bool hidden = false, bool vertical = true,
                   const std::optional<QPalette> &palette = std::nullopt)
{
    WTKSplitView view;
    if (palette)
        view.setPalette(*palette);
    view.setVertical(vertical);
    view.addWidget(pane(leftColor));
    view.addWidget(pane(rightColor));
    if (setter)
        (view.*setter)(true);
    if (hidden)
        view.hideSplitter();
    view.resize(200, 120);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(view, 80, -1);
    return galleryGrab(view);
}

TEST(SplitGallery, DividerStylesAsDrawn)
{
    const QImage mail = renderStyle(&WTKSplitView::setMailLikeSplitter);
    EXPECT_EQ(mail.pixelColor(79, 60), leftColor);
    EXPECT_EQ(mail.pixelColor(80, 60), QColor(128, 128, 128)) << "a one-point grey divider";
    EXPECT_EQ(mail.pixelColor(81, 60), rightColor);

    const QImage nm = renderStyle(&WTKSplitView::setNMLikeSplitter);
    EXPECT_EQ(nm.pixelColor(80, 20), QColor(85, 85, 85));
    EXPECT_NE(nm.pixelColor(80, 110), QColor(85, 85, 85)) << "the bottom 26 points are not drawn";

    const QImage blank = renderStyle(&WTKSplitView::setBlankSplitter);
    // A ten-point bar with grip dots in its middle.
    EXPECT_NE(blank.pixelColor(84, 5), leftColor);
    bool dimple = false;
    for (int y = 50; y < 70; ++y)
        dimple = dimple || blank.pixelColor(83, y).lightness() < 150;
    EXPECT_TRUE(dimple);

    const QImage finder = renderStyle(&WTKSplitView::setFinderSplitter);
    EXPECT_EQ(finder.pixelColor(80, 60), QColor(Qt::white));
    EXPECT_EQ(finder.pixelColor(82, 60), QColor(170, 170, 170)) << "the light grey bar at x + 2";

    const QImage hidden = renderStyle(&WTKSplitView::setMailLikeSplitter, true);
    EXPECT_EQ(hidden.pixelColor(79, 60), leftColor);
    EXPECT_EQ(hidden.pixelColor(80, 60), rightColor) << "a hidden divider takes no room";

    const QImage black = renderStyle(&WTKSplitView::setBlackSplitter, false, false);
    const QImage topLine = renderStyle(&WTKSplitView::setGraySplitterTopLine, false, false);
    EXPECT_EQ(topLine.pixelColor(100, 80), QColor(128, 128, 128)) << "the grey top line of the horizontal divider";
    EXPECT_LT(black.pixelColor(5, 84).lightness(), 90);

    const QImage sheet = galleryRow({mail, nm, blank, finder, hidden, black, topLine});
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("SplitView-styles"), sheet));
}

// In a dark palette the light dividers are dark, as the bars beside them;
// the dark ones keep their look.
TEST(SplitGallery, LightDividersTurnDarkInADarkPalette)
{
    const QImage blank = renderStyle(&WTKSplitView::setBlankSplitter);
    const QImage darkBlank = renderStyle(&WTKSplitView::setBlankSplitter, false, true, splitGalleryDarkPalette());
    EXPECT_GT(blank.pixelColor(84, 5).lightness(), 180);
    EXPECT_LT(darkBlank.pixelColor(84, 5).lightness(), 100) << darkBlank.pixelColor(84, 5).name().toStdString();
    const QImage finder = renderStyle(&WTKSplitView::setFinderSplitter, false, true, splitGalleryDarkPalette());
    EXPECT_LT(finder.pixelColor(80, 60).lightness(), 100);
    const QImage nm = renderStyle(&WTKSplitView::setNMLikeSplitter, false, true, splitGalleryDarkPalette());
    EXPECT_EQ(nm.pixelColor(80, 20), QColor(85, 85, 85)) << "a dark divider stays as it is";
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("SplitView-styles-dark"), galleryRow({darkBlank, finder, nm})));
}

TEST(SplitGallery, SourceListInASplitView)
{
    // A source list beside a details pane: image-text rows drawn into the
    // left pane, as the modules lay them out.
    QImage rows = galleryCanvas(QSize(180, 5 * 22), Qt::white);
    QPainter painter(&rows);
    const char *titles[] = {"Inbox", "Drafts", "Projects", "Archive", "Trash"};
    for (int i = 0; i < 5; ++i) {
        WTKImageTextCell cell;
        cell.setStringValue(QString::fromLatin1(titles[i]));
        if (i == 0) {
            cell.setDrawSLBackground(true);
        } else {
            cell.setDrawPatternBackground(true);
            cell.setSecondPartTitle(QString::number(i * 3));
            cell.setHighlighted(i == 2);
            cell.setShowActionCell(i == 3);
            cell.setShowProgressCell(i == 4);
        }
        WTKImageTextDrawContext context;
        context.isFirstResponder = true;
        cell.draw(painter, QRectF(0, i * 22, 180, 22), context);
    }
    painter.end();
    EXPECT_EQ(rows.pixelColor(5, 2 * 22), QColor(61, 123, 218));
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("ImageTextCell-sourceList"), rows));
}

} // namespace
