// The image-text cell: its layout as pure functions, its accessories, and
// the drawing that shows the row styles.

#include "GalleryHelper.h"

#include "WTKImageTextCell.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKImageTextInfoCell.h"
#include "WTKTriangleButtonCell.h"
#include "WTKListGeometry.h"
#include "WTKTableView.h"

#include "WFKColorAdditions.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace WTKImageTextCellLayout;

namespace {

TEST(ImageTextCellLayout, ProgressSquareByRowHeight)
{
    const struct {
        double height, size;
    } cases[] = {{12, 16}, {18, 16}, {18.5, 20}, {19, 20}, {24, 20}, {25, 24}, {40, 24}};
    for (const auto &c : cases)
        EXPECT_EQ(WTKImageTextCell::progressCellSizeFromSize(c.height), c.size) << c.height;
}

TEST(ImageTextCellLayout, ContentRectanglePerAccessory)
{
    const QRectF frame(10, 20, 200, 18);
    const struct {
        const char *name;
        AccessoryInput input;
        double contentWidth;
    } cases[] = {
        {"none", {}, 200},
        {"right button", {.showRight = true, .rightWidth = 14}, 184},
        {"second button only", {.rightWidth = 14, .showSecond = true, .secondWidth = 12}, 186},
        {"both buttons", {.showRight = true, .rightWidth = 14, .showSecond = true, .secondWidth = 12}, 170},
        {"pop-up", {.showPopUp = true, .popUpSize = QSizeF(100, 13)}, 98},
        {"progress in an 18-point row", {.showProgress = true}, 182},
        {"everything", {true, 14, true, 12, true, QSizeF(100, 13), true}, 50},
    };
    for (const auto &c : cases) {
        const AccessoryFrames frames = accessoryFrames(frame, c.input);
        EXPECT_EQ(frames.content, QRectF(10, 20, c.contentWidth, 18)) << c.name;
    }
    const AccessoryFrames all = accessoryFrames(frame, {true, 14, true, 12, true, QSizeF(100, 13), true});
    EXPECT_EQ(all.rightButton, QRectF(194, 20, 14, 18));
    EXPECT_EQ(all.secondButton, QRectF(180, 20, 12, 18));  // 210 - 16 - 12 - 2
    EXPECT_EQ(all.popUp, QRectF(80, 22, 100, 13));  // 210 - 16 - 12 - 2 - 100, centred: floor(5 / 2)
    EXPECT_EQ(all.progress, QRectF(194, 21, 16, 16));
}

TEST(ImageTextCellLayout, SelectionBarStopsBeforeThePopUp)
{
    const AccessoryInput input{true, 14, false, 0, true, QSizeF(100, 13), false};
    const QRectF frame(30, 0, 300, 20);
    const AccessoryFrames frames = accessoryFrames(frame, input);
    const QRectF bar = selectionBarRect(frames.content, frame, false, input);
    // Content 300 - 16 - 102 = 182; the bar adds the right button back.
    EXPECT_EQ(bar, QRectF(30, 1, 182 + 16, 19));
    EXPECT_LT(bar.right(), frames.popUp.right() + 17);
    // Outlines start the bar at their left edge.
    EXPECT_EQ(selectionBarRect(frames.content, frame, true, input).x(), 0);
    EXPECT_EQ(selectionBarRect(frames.content, frame, true, input).width(), 30 + 182 + 16);
}

TEST(ImageTextCellLayout, BadgesAndSecondParts)
{
    EXPECT_EQ(badgeWidth(5), 20);
    EXPECT_EQ(badgeWidth(30), 39);

    const QRectF content(0, 0, 200, 20);
    // Too wide for the room: dropped, the title keeps all but 3 points.
    const SecondPart dropped = secondPartLayout(content, 100, QSizeF(60, 14), 5, true, 0, false);
    EXPECT_FALSE(dropped.drawn);
    EXPECT_EQ(dropped.titleRoomWidth, 97);
    const SecondPart atLimit = secondPartLayout(content, 100, QSizeF(60.5, 14), 5, true, 0, false);
    EXPECT_FALSE(atLimit.drawn);

    // One character: centred in a badge of at least 20.
    const SecondPart one = secondPartLayout(content, 200, QSizeF(7, 14), 1, true, 0, false);
    ASSERT_TRUE(one.drawn);
    EXPECT_EQ(one.badge, QRectF(176, 3, 20, 14));
    EXPECT_TRUE(one.centredInBadge);
    EXPECT_EQ(one.textOrigin.x(), 176 + (20 - 7) / 2.0);
    EXPECT_EQ(one.titleRoomWidth, 200 - 27);

    // Two or more: drawn 4 points inside the badge's left edge.
    const SecondPart many = secondPartLayout(content, 200, QSizeF(20, 14), 3, true, 0, false);
    EXPECT_EQ(many.textOrigin.x(), many.badge.x() + 4);
    // Without the badge style: plain text, 3 points in.
    const SecondPart plain = secondPartLayout(content, 200, QSizeF(20, 14), 3, false, 0, false);
    EXPECT_TRUE(plain.badge.isEmpty());
    EXPECT_EQ(plain.textOrigin, QPointF(200 - 29 + 3, 3));
    // Top-aligned: the delta replaces the centring.
    EXPECT_EQ(secondPartLayout(content, 200, QSizeF(20, 14), 3, false, 2, true).textOrigin.y(), 2);
}

TEST(ImageTextCellLayout, TitleRoomIconAndIndent)
{
    const QRectF content(10, 0, 200, 20);
    EXPECT_EQ(titleRect(content, QSizeF(16, 16), 10, false), QRectF(40, 0, 170, 20));
    EXPECT_EQ(titleRect(content, std::nullopt, 10, false), content) << "no icon: the tab width does not indent";
    EXPECT_EQ(titleRect(content, std::nullopt, 10, true), QRectF(15, 0, 201, 20)) << "table group rows do";

    // Icons are centred on the row, or within 17 points when top-aligned.
    EXPECT_EQ(iconOrigin(QRectF(0, 100, 100, 40), 0, QSizeF(16, 16), false), QPointF(3, 112));
    EXPECT_EQ(iconOrigin(QRectF(0, 100, 100, 40), 5, QSizeF(16, 16), true), QPointF(8, 101));

    EXPECT_EQ(textTopOffset(20, 14, 1, false), 3);
    EXPECT_EQ(textTopOffset(12, 14, 1, false), 1) << "no room to centre: the delta";
    EXPECT_EQ(editingFrame(QRectF(0, 0, 100, 20), QSizeF(16, 16), 2), QRectF(22, 3, 78, 15));
    EXPECT_EQ(interiorFrame(QRectF(0, 0, 100, 30), 16), QRectF(0, 7, 100, 16));
}

TEST(ImageTextCell, AccessorySwitches)
{
    WTKImageTextCell cell;
    cell.setShowActionCell(true);
    ASSERT_TRUE(cell.rightActionButton());
    cell.setShowProgressCell(true);
    EXPECT_FALSE(cell.showActionCell()) << "progress hides the right button";
    cell.setShowProgressCell(false);
    EXPECT_FALSE(cell.showActionCell()) << "and does not bring it back";

    EXPECT_EQ(cell.popUpSize(), QSizeF(0, 0)) << "no pop-up yet: no size";
    cell.setPopUpSize(QSizeF(60, 20));
    cell.setShowPopupCell(true);
    EXPECT_EQ(cell.popUpSize(), QSizeF(100, 13));
    ASSERT_TRUE(cell.popUpButtonCell());
    EXPECT_EQ(cell.popUpButtonCell()->title, QStringLiteral("No Value"));

    // Setting an image makes the button on first use.
    WTKImageTextCell other;
    other.setAlmostRightActionButtonNormalImage(QImage(9, 9, QImage::Format_ARGB32));
    ASSERT_TRUE(other.almostRightActionButton());
    EXPECT_EQ(other.almostRightActionButton()->normalImage().width(), 9);
}

TEST(ImageTextCell, CopiesShareTheirAccessories)
{
    WTKImageTextCell cell;
    cell.setShowActionCell(true);
    cell.setMainPartTitle(QStringLiteral("Inbox"));
    WTKImageTextCell copy = cell;
    EXPECT_EQ(copy.rightActionButton(), cell.rightActionButton());
    EXPECT_EQ(copy.mainPartTitle(), QStringLiteral("Inbox"));
    copy.setIsTracked(true);
    EXPECT_TRUE(cell.rightActionButton()->isTracked());
}

TEST(ImageTextCell, FontSetsTheTopDelta)
{
    WTKImageTextCell cell;
    cell.setFont(WTKButtonCellBase::systemFont(11));
    EXPECT_EQ(cell.deltaTopAlignment(), 2);
    cell.setFont(WTKButtonCellBase::systemFont(13));
    EXPECT_EQ(cell.deltaTopAlignment(), 1);
    cell.setFont(WTKButtonCellBase::systemFont(20));
    EXPECT_EQ(cell.deltaTopAlignment(), 1);
    EXPECT_EQ(cell.expansionFrame(QRectF(0, 0, 50, 20)), QRectF());
}

// A row drawn on white; the context of a focused list in a key window.
QImage drawRow(WTKImageTextCell &cell, QSize size = QSize(220, 20), WTKImageTextDrawContext context = {})
{
    QImage image = galleryCanvas(size, Qt::white);
    QPainter painter(&image);
    cell.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), context);
    return image;
}

bool blank(const QImage &image, const QRect &area, const QColor &background = Qt::white)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != background)
                return false;
    return true;
}

TEST(ImageTextCellDrawing, SeparatorLineDrawsNothingElse)
{
    WTKImageTextCell cell;
    cell.setNeedsLine(true);
    cell.setStringValue(QStringLiteral("Hidden"));
    cell.setShowActionCell(true);
    const QImage image = drawRow(cell);
    EXPECT_EQ(image.pixelColor(100, 9), QColor(170, 170, 170));
    EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::white));
    EXPECT_TRUE(blank(image, QRect(0, 0, 220, 9))) << "no title, icon or accessory";
    EXPECT_TRUE(blank(image, QRect(0, 11, 220, 9)));
    EXPECT_TRUE(blank(image, QRect(0, 9, 3, 1)));
}

// A title of two lines (a summary over its schedule) is drawn as two lines,
// together centred on the row's height: ink in both halves of a 32-point
// row, none in its top and bottom margins; the cell is as high as the lines.
TEST(ImageTextCellDrawing, ATitleOfTwoLinesIsDrawnLineUnderLine)
{
    WTKImageTextCell cell;
    QFont font = cell.font();
    font.setPointSizeF(11);
    cell.setFont(font);
    cell.setStringValue(QStringLiteral("Breakfast"));
    const double oneLine = cell.cellSize().height();
    cell.setStringValue(QStringLiteral("Breakfast\n08:00 - 09:00"));
    const QFontMetricsF metrics(font);
    EXPECT_DOUBLE_EQ(cell.cellSize().height(), oneLine + metrics.lineSpacing());

    const QImage row = drawRow(cell, QSize(220, 32));
    EXPECT_FALSE(blank(row, QRect(0, 2, 220, 13))) << "the first line";
    EXPECT_FALSE(blank(row, QRect(0, 17, 220, 13))) << "the second line";
    EXPECT_TRUE(blank(row, QRect(0, 0, 220, 1)));
    EXPECT_TRUE(blank(row, QRect(0, 31, 220, 1)));
    // The schedule is wider than the summary: ink further right below.
    const auto rightmostInk = [&](int top, int bottom) {
        int right = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < row.width(); ++x)
                if (row.pixelColor(x, y) != QColor(Qt::white))
                    right = std::max(right, x);
        return right;
    };
    EXPECT_GT(rightmostInk(17, 29), rightmostInk(2, 15));
}

TEST(ImageTextCellDrawing, SourceListPatternWhetherHighlightedOrNot)
{
    WTKImageTextCell cell;
    cell.setDrawSLBackground(true);
    cell.setStringValue(QStringLiteral("Group"));
    const QImage plain = drawRow(cell);
    cell.setHighlighted(true);
    const QImage highlighted = drawRow(cell);
    EXPECT_EQ(plain, highlighted);
    EXPECT_NE(plain.pixelColor(200, 10), QColor(Qt::white));
}

TEST(ImageTextCellDrawing, BadgeAndSelectionBar)
{
    WTKImageTextCell cell;
    cell.setDrawPatternBackground(true);
    cell.setStringValue(QStringLiteral("Inbox"));
    cell.setSecondPartTitle(QStringLiteral("7"));
    const QImage idle = drawRow(cell);
    // The badge's left end, beside the digit.
    EXPECT_EQ(idle.pixelColor(220 - 20 - 4 + 3, 10), WFKColorAdditions::mailLikeBulleColor());

    cell.setHighlighted(true);
    WTKImageTextDrawContext focused;
    focused.isFirstResponder = true;
    const QImage selected = drawRow(cell, QSize(220, 20), focused);
    EXPECT_EQ(selected.pixelColor(5, 0), QColor(61, 123, 218)) << "the bar's top line";
    EXPECT_EQ(selected.pixelColor(220 - 20 - 4 + 3, 10), QColor(Qt::white)) << "a white badge on the bar";

    WTKImageTextDrawContext inactive;
    inactive.windowIsKey = false;
    inactive.windowLooksActive = false;
    EXPECT_EQ(drawRow(cell, QSize(220, 20), inactive).pixelColor(5, 0), QColor(126, 126, 126));

    saveGalleryImage(QStringLiteral("ImageTextCell-badges"), galleryRow({idle, selected}));
}

// One background per row: the first flag set, in the order Aqua bar,
// rounded background, badge style, HUD group, mail bar, source-list
// pattern, grey source-list row, decides; the others are not drawn.
TEST(ImageTextCellDrawing, TheFirstBackgroundFlagInOrderDecides)
{
    struct Probe {
        QPoint at;
        QColor colour;
        bool equal = true;  // false: any colour but this one
    };
    const QColor white(Qt::white);
    const QColor roundedFill(191, 216, 250);
    const struct {
        const char *name;
        std::function<void(WTKImageTextCell &)> setUp;
        std::vector<Probe> probes;
    } cases[] = {
        {"grey source-list row", [](WTKImageTextCell &c) { c.setDrawSLGrayBackground(true); },
         {{{110, 10}, QColor(232, 232, 232)}}},
        {"the rounded background wins over the grey row",
         [](WTKImageTextCell &c) {
             c.setDrawSLGrayBackground(true);
             c.setDrawBezierBackground(true);
         },
         {{{110, 10}, roundedFill}, {{0, 0}, white}}},
        {"highlighted, the rounded background is the square at the right end",
         [](WTKImageTextCell &c) {
             c.setDrawBezierBackground(true);
             c.setHighlighted(true);
         },
         {{{210, 10}, roundedFill}, {{100, 10}, white}}},
        {"the Aqua bar wins over the rounded background and covers its fraction",
         [](WTKImageTextCell &c) {
             c.setDrawBezierBackground(true);
             c.setDrawAquaProgressBackground(true);
             c.setValue(0.5);
         },
         {{{50, 10}, white, false}, {{150, 10}, white}}},
        {"HUD group row: its light top line and dark bottom line",
         [](WTKImageTextCell &c) { c.setHudGroupPattern(true); },
         {{{100, 0}, QColor(88, 88, 88)}, {{100, 19}, QColor(42, 42, 42)}}},
        {"HUD group row with a tab width: nothing unless highlighted",
         [](WTKImageTextCell &c) {
             c.setHudGroupPattern(true);
             c.setTabulationWidth(10);
         },
         {{{100, 10}, white}}},
        {"the mail bar wins over the source-list rows",
         [](WTKImageTextCell &c) {
             c.setDrawSLGrayBackground(true);
             c.setDrawMailPatternBackground(true);
             c.setHighlighted(true);
         },
         {{{5, 0}, QColor::fromRgbF(0.569, 0.627, 0.753)}, {{110, 10}, QColor(232, 232, 232), false}}},
        {"the badge style, not highlighted, draws no bar and hides the grey row",
         [](WTKImageTextCell &c) {
             c.setDrawSLGrayBackground(true);
             c.setDrawPatternBackground(true);
         },
         {{{110, 10}, white}, {{5, 0}, white}}},
    };
    for (const auto &c : cases) {
        WTKImageTextCell cell;
        c.setUp(cell);
        const QImage row = drawRow(cell);
        for (const Probe &probe : c.probes) {
            // Compared as 8-bit pixels, like the row's image.
            const QColor drawn(row.pixel(probe.at));
            if (probe.equal)
                EXPECT_EQ(drawn, QColor(probe.colour.rgb())) << c.name << " at " << probe.at.x() << "," << probe.at.y();
            else
                EXPECT_NE(drawn, QColor(probe.colour.rgb())) << c.name << " at " << probe.at.x() << "," << probe.at.y();
        }
    }
}

// Whether a pixel of the area has that colour (glyph stems of a large bold
// title are drawn in the pen's colour itself).
bool hasColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - colour.red()) <= 2 && std::abs(seen.green() - colour.green()) <= 2
                && std::abs(seen.blue() - colour.blue()) <= 2)
                return true;
        }
    return false;
}

// The colours the title and the second part are drawn in, by the row's
// style, its highlight, HUD mode and the list's focus.
TEST(ImageTextCellDrawing, TitleAndSecondPartColoursByRowStyle)
{
    const QColor black(Qt::black), white(Qt::white), darkGrey(85, 85, 85), grey(128, 128, 128);
    const QColor red(200, 0, 0);
    WTKImageTextDrawContext focused;
    focused.isFirstResponder = true;
    WTKImageTextDrawContext unfocused;
    const struct {
        const char *name;
        std::function<void(WTKImageTextCell &)> setUp;
        WTKImageTextDrawContext context;
        QColor title, secondPart;
    } cases[] = {
        {"plain", [](WTKImageTextCell &) {}, focused, black, darkGrey},
        {"second part in the text colour",
         [&](WTKImageTextCell &c) {
             c.setTextColor(red);
             c.setSecondPartColorAsTextColor(true);
         },
         focused, red, red},
        {"highlighted in the focused list", [](WTKImageTextCell &c) { c.setHighlighted(true); }, focused, white, white},
        {"highlighted in a list without the focus", [](WTKImageTextCell &c) { c.setHighlighted(true); }, unfocused,
         black, darkGrey},
        {"HUD mode", [](WTKImageTextCell &c) { c.setHUDMode(true); }, focused, white, white},
        {"HUD mode, highlighted",
         [](WTKImageTextCell &c) {
             c.setHUDMode(true);
             c.setHighlighted(true);
         },
         focused, QColor(37, 37, 37), QColor(37, 37, 37)},
        {"grey source-list row", [](WTKImageTextCell &c) { c.setDrawSLGrayBackground(true); }, focused, grey, grey},
        {"rounded background, highlighted",
         [](WTKImageTextCell &c) {
             c.setDrawBezierBackground(true);
             c.setHighlighted(true);
         },
         focused, white, darkGrey},
        {"rounded background, highlighted in HUD mode",
         [](WTKImageTextCell &c) {
             c.setDrawBezierBackground(true);
             c.setHUDMode(true);
             c.setHighlighted(true);
         },
         focused, black, darkGrey},
    };
    // A canvas none of the colours above is.
    const QColor canvas(40, 110, 60);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WTKImageTextCell cell;
        QFont font = cell.font();
        font.setPointSize(20);
        font.setBold(true);
        cell.setFont(font);
        cell.setSecondPartFont(font);
        cell.setStringValue(QStringLiteral("HHH"));
        cell.setSecondPartTitle(QStringLiteral("HH"));
        c.setUp(cell);
        QImage row = galleryCanvas(QSize(300, 34), canvas);
        {
            QPainter painter(&row);
            cell.draw(painter, QRectF(0, 0, 300, 34), c.context);
        }
        // The title at the left, the second part at the right end (the
        // rounded background's highlighted square lies under the latter).
        EXPECT_TRUE(hasColour(row, QRect(3, 0, 90, 34), c.title)) << "title";
        EXPECT_TRUE(hasColour(row, QRect(200, 0, 70, 34), c.secondPart)) << "second part";
    }
}

// Where the title and the icon go: a right-aligned title ends 3 points
// inside its room (3 more are kept for a missing second part), a lined one
// is struck through in its own colour, and the icon slice takes the cell's
// background colour under the icon, the alternate icon while highlighted.
TEST(ImageTextCellDrawing, TitlePlacementStrikeThroughAndIconSlice)
{
    const auto inkColumns = [](const QImage &row, int top, int bottom) {
        int left = row.width(), right = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < row.width(); ++x)
                if (row.pixelColor(x, y) != QColor(Qt::white)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };

    WTKImageTextCell right;
    right.setStringValue(QStringLiteral("Total"));
    right.setAlignment(Qt::AlignRight);
    const QImage rightRow = drawRow(right, QSize(200, 20));
    const auto [rightLeft, rightEnd] = inkColumns(rightRow, 0, 19);
    EXPECT_LE(rightEnd, 200 - 3 - 3);
    EXPECT_GE(rightEnd, 200 - 3 - 3 - 3);
    EXPECT_GT(rightLeft, 120) << "a short title sits at the right end";

    WTKImageTextCell lined;
    lined.setStringValue(QStringLiteral("H H H"));
    lined.setTextColor(QColor(200, 0, 0));
    lined.setLined(true);
    const QImage linedRow = drawRow(lined, QSize(200, 20));
    WTKImageTextCell plain;
    plain.setStringValue(QStringLiteral("H H H"));
    plain.setTextColor(QColor(200, 0, 0));
    const QImage plainRow = drawRow(plain, QSize(200, 20));
    // The strike line crosses the spaces between the letters: a row of red
    // from the first letter to the last.
    const auto struckRows = [&](const QImage &row) {
        int struck = 0;
        for (int y = 0; y < 20; ++y) {
            const auto [from, to] = inkColumns(row, y, y);
            bool continuous = to - from > 20;
            for (int x = from; continuous && x <= to; ++x)
                continuous = row.pixelColor(x, y).red() > row.pixelColor(x, y).green() + 50;
            struck += continuous ? 1 : 0;
        }
        return struck;
    };
    EXPECT_GE(struckRows(linedRow), 1) << "a red line runs through the title";
    EXPECT_EQ(struckRows(plainRow), 0);

    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(0, 0, 255));
    QImage alternate(16, 16, QImage::Format_ARGB32_Premultiplied);
    alternate.fill(QColor(0, 160, 0));
    WTKImageTextCell withIcon;
    withIcon.setStringValue(QStringLiteral("Inbox"));
    withIcon.setImage(icon);
    withIcon.setAlternateImage(alternate);
    withIcon.setTabulationWidth(6);
    withIcon.setDrawsBackground(true);
    withIcon.setBackgroundColor(QColor(250, 240, 200));
    const QImage iconRow = drawRow(withIcon, QSize(200, 24));
    EXPECT_EQ(iconRow.pixelColor(6 + 3 + 8, 12), QColor(0, 0, 255)) << "the icon after the tab width and 3";
    EXPECT_EQ(iconRow.pixelColor(2, 12), QColor(250, 240, 200)) << "the slice before it";
    EXPECT_EQ(iconRow.pixelColor(16 + 4 + 6 - 1, 2), QColor(250, 240, 200)) << "the slice's last column";
    EXPECT_EQ(iconRow.pixelColor(16 + 4 + 6, 2), QColor(Qt::white)) << "and not beyond";
    withIcon.setHighlighted(true);
    EXPECT_EQ(drawRow(withIcon, QSize(200, 24)).pixelColor(6 + 3 + 8, 12), QColor(0, 160, 0)) << "highlighted";
}

TEST(ImageTextCellDrawing, ProgressAdvancesOneFramePerDraw)
{
    WTKImageTextCell cell;
    cell.setStringValue(QStringLiteral("Syncing"));
    cell.setShowProgressCell(true);
    const QImage first = drawRow(cell, QSize(220, 24));
    EXPECT_EQ(cell.progressIndex(), 1);
    const QImage second = drawRow(cell, QSize(220, 24));
    const QRect square(200, 2, 20, 20);
    EXPECT_FALSE(blank(first, square));
    EXPECT_NE(first.copy(square), second.copy(square));
    for (int i = 0; i < 10; ++i)
        drawRow(cell, QSize(220, 24));
    EXPECT_EQ(cell.progressIndex(), 0) << "twelve frames, then back to the first";
    saveGalleryImage(QStringLiteral("ImageTextCell-progress"), galleryRow({first, second}));
}

TEST(ImageTextCellClicks, RightButtonTakesClicksWithinItsImage)
{
    WTKImageTextCell cell;
    cell.setShowActionCell(true);
    const QRectF frame(0, 0, 200, 20);
    const QRectF button = cell.accessoryFrames(frame).rightButton;
    EXPECT_FALSE(cell.trackMouse(QPointF(button.center()), QRectF(), nullptr)) << "empty frame";
    EXPECT_FALSE(cell.trackMouse(QPointF(button.center()), frame, nullptr, false));
    // No target: the click is the button's but reaches nobody.
    EXPECT_TRUE(cell.trackMouse(QPointF(button.center()), frame, nullptr));
    EXPECT_TRUE(cell.rightActionButton()->isTracked());
    EXPECT_EQ(cell.rightActionButton()->trackedRect(), button);
    // A click elsewhere clears it.
    EXPECT_FALSE(cell.trackMouse(QPointF(20, 10), frame, nullptr));
    EXPECT_FALSE(cell.rightActionButton()->isTracked());
}

TEST(ImageTextCellDelegate, RowsDrawAndTheRightButtonSendsItsAction)
{
    QStandardItemModel model(3, 1);
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Row %1").arg(row)));
    QTableView table;
    table.setModel(&model);
    auto *delegate = new WTKImageTextCellDelegate(&table);
    table.setItemDelegate(delegate);
    QAction action;
    QSignalSpy triggered(&action, &QAction::triggered);
    delegate->cell().setShowActionCell(true);
    delegate->cell().setRightActionButtonTarget(&action);
    delegate->cell().setRightActionButtonAction("trigger");
    delegate->setWillDisplayCell([](WTKImageTextCell &cell, const QModelIndex &index) {
        cell.setSecondPartTitle(index.row() == 1 ? QStringLiteral("12") : QString());
    });
    table.resize(260, 120);
    table.setColumnWidth(0, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    const QRect row1 = table.visualRect(model.index(1, 0));
    const QImage image = galleryGrab(table);
    EXPECT_NE(image.pixelColor(table.viewport()->mapTo(&table, row1.topLeft()) + QPoint(8, row1.height() / 2)),
              QColor(Qt::white)) << "the row's title is drawn";
    saveGalleryImage(QStringLiteral("ImageTextCell-table"), image);

    const QRectF button = delegate->cell().accessoryFrames(QRectF(row1)).rightButton;
    // The button is down from the press until the release ends the click;
    // like a push button it acts when the mouse comes up on it.
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, button.center().toPoint());
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_TRUE(delegate->cell().rightActionButton()->isTracked());
    EXPECT_EQ(delegate->cell().rightActionButton()->trackedRect(), button);
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, button.center().toPoint());
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(delegate->cell().rightActionButton()->isTracked());
    // Released off the button (in the row's title): the click is cancelled.
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, button.center().toPoint());
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, QPoint(row1.left() + 10, row1.center().y()));
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(delegate->cell().rightActionButton()->isTracked());
}

// A list drawn with an information cell hands its presses to that cell's
// own hit test: the information button at the row's right end takes them,
// and the delegate remembers the pressed row for the button's action.
TEST(ImageTextCellDelegate, AnInformationCellTakesThePressesOfItsOwnButton)
{
    QStandardItemModel model(3, 1);
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Row %1").arg(row)));
    QTableView table;
    table.setModel(&model);
    auto *delegate = new WTKImageTextCellDelegate(std::make_unique<WTKImageTextInfoCell>(), &table);
    table.setItemDelegate(delegate);
    auto &info = dynamic_cast<WTKImageTextInfoCell &>(delegate->cell());
    QAction infoAction;
    QSignalSpy infoTriggered(&infoAction, &QAction::triggered);
    info.setShowActionInfoCell(true);
    info.setInfoActionButtonTarget(&infoAction);
    info.setInfoActionButtonAction("trigger");
    table.resize(260, 120);
    table.setColumnWidth(0, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    const QRect row2 = table.visualRect(model.index(2, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(row2.right() - 6, row2.top() + 5));
    EXPECT_EQ(infoTriggered.count(), 1);
    EXPECT_EQ(info.lastTrackedCellFlag(), 0);
    EXPECT_EQ(delegate->lastTrackedIndex(), QPersistentModelIndex(model.index(2, 0)));
    // The title's part of the row is no button.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(row2.left() + 10, row2.top() + 5));
    EXPECT_EQ(infoTriggered.count(), 1);
    EXPECT_EQ(info.lastTrackedCellFlag(), -1);
}

TEST(ActionButtonCell, DownImageOnlyInTheClickedFrameUntilCleared)
{
    ActionButtonCell button;
    const QRectF row1(180, 0, 14, 20), row2(180, 20, 14, 20);
    EXPECT_EQ(button.imageForFrame(row1), button.normalImage());
    button.trackMouse(row1, nullptr);
    EXPECT_EQ(button.imageForFrame(row1), button.downImage());
    EXPECT_EQ(button.imageForFrame(row2), button.normalImage());
    button.setHighlighted(true);
    EXPECT_EQ(button.imageForFrame(row1), button.downSelectedImage());
    EXPECT_EQ(button.imageForFrame(row2), button.selectedImage());
    // The action goes out only when the mouse comes up inside the pressed
    // frame, and never once the view has cleared the tracking.
    QAction action;
    QSignalSpy triggered(&action, &QAction::triggered);
    button.setTarget(&action);
    button.setAction("trigger");
    EXPECT_FALSE(button.mouseUp(row2.center(), nullptr));
    EXPECT_TRUE(button.mouseUp(row1.center(), nullptr));
    EXPECT_EQ(triggered.count(), 1);
    button.setIsTracked(false);
    EXPECT_FALSE(button.mouseUp(row1.center(), nullptr));
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(button.imageForFrame(row1), button.selectedImage());
    EXPECT_FALSE(button.normalImage().isNull());
}

TEST(TriangleButtonCell, ImageNamesByThemeSelectionAndState)
{
    WTKTriangleState state;
    const struct {
        qint64 theme;
        bool selected;
        int value;
        bool pressed;
        const char *name;
    } cases[] = {
        {0, false, WTKOnState, false, "sl-titleTriangle_open-N"},
        {0, false, WTKMixedState, true, "sl-titleTriangle_mid-P"},
        {0, false, WTKOffState, false, "sl-titleTriangle_closed-N"},
        {1, false, WTKOffState, true, "hud-titleTriangle_closed-P"},
        {0, true, WTKOnState, false, "hud-titleTriangle_open-N"},
        {7, false, 5, false, "sl-titleTriangle_closed-N"},
    };
    for (const auto &c : cases) {
        state.setTheme(c.theme);
        state.setSelected(c.selected);
        WTKButtonStateRecord record;
        record.value = c.value;
        record.highlighted = c.pressed;
        EXPECT_EQ(state.triangleImageNameForState(record), QString::fromLatin1(c.name));
        EXPECT_FALSE(state.triangleImageForState(record).isNull()) << c.name;
    }
}

TEST(TriangleButtonCell, PlacementInTheBand)
{
    // Alignment 4 in a 40-point row: the band from y + 24, 17 high.
    EXPECT_EQ(WTKTriangleButtonCell::triangleOrigin(QRectF(5, 100, 12, 40), 4, QSizeF(10, 10)), QPointF(5, 100 + 24 + 17 - 3 - 10));
    EXPECT_EQ(WTKTriangleButtonCell::triangleOrigin(QRectF(5, 100, 12, 20), 0, QSizeF(10, 10)), QPointF(5, 105));
    WTKTriangleButtonCell cell;
    EXPECT_EQ(cell.imageSize(), QSizeF(10, 10));
    auto shared = std::make_shared<WTKTriangleState>();
    cell.setTriangleState(shared);
    cell.setTheme(1);
    EXPECT_EQ(shared->theme(), 1);
    cell.setTriangleState(nullptr);
    cell.setTheme(0);  // nothing to pass it to: nothing happens
}

} // namespace

namespace {

// The brightest grey level in an area of a drawn row.
int imageTextBrightest(const QImage &image, const QRect &area)
{
    int brightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

struct ImageTextListFixture {
    QStandardItemModel model{3, 1};
    QTableView table;
    WTKImageTextCellDelegate *delegate = new WTKImageTextCellDelegate(&table);

    ImageTextListFixture()
    {
        model.setItem(0, 0, new QStandardItem(QStringLiteral("Short")));
        model.setItem(1, 0, new QStandardItem(QStringLiteral("A title far too long for its column")));
        auto *withTip = new QStandardItem(QStringLiteral("Another title far too long for its column"));
        withTip->setToolTip(QStringLiteral("Its own tip"));
        model.setItem(2, 0, withTip);
        table.setModel(&model);
        table.setItemDelegate(delegate);
        table.resize(200, 120);
        table.setColumnWidth(0, 120);
        table.show();
    }
    QRect rowRect(int row) const { return table.visualRect(model.index(row, 0)); }
    void askForTip(int row)
    {
        const QPoint at = rowRect(row).center();
        QHelpEvent help(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.viewport(), &help);
    }
    static QWidget *shownTip()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("WTKImageTextExpansionTip") && widget->isVisible())
                return widget;
        return nullptr;
    }
};

} // namespace

// In a window that does not look active the selection bar greys the second
// part out, on the mail-like bar as on the badge style.
TEST(ImageTextCellDrawing, MailBarSecondPartGreyInAnInactiveWindow)
{
    WTKImageTextCell cell;
    cell.setDrawMailPatternBackground(true);
    cell.setHighlighted(true);
    cell.setStringValue(QStringLiteral("Inbox"));
    cell.setSecondPartTitle(QStringLiteral("888"));
    const QRect secondPart(220 - 40, 2, 40, 16);
    WTKImageTextDrawContext focused;
    focused.isFirstResponder = true;
    EXPECT_GT(imageTextBrightest(drawRow(cell, QSize(220, 20), focused), secondPart), 240) << "white on the blue bar";
    WTKImageTextDrawContext inactive;
    inactive.windowIsKey = false;
    inactive.windowLooksActive = false;
    EXPECT_LT(imageTextBrightest(drawRow(cell, QSize(220, 20), inactive), secondPart), 200)
        << "light grey on the grey bar";
}

// A progress tick of a table or outline redraws the square the cell draws
// its progress in, as wide as the cell makes it for the row's height.
TEST(ImageTextCellLayout, ListsRedrawTheCellsProgressSquare)
{
    const struct {
        int height, side;
    } cases[] = {{18, 16}, {22, 20}, {24, 20}, {30, 24}};
    for (const auto &c : cases)
        EXPECT_EQ(WTKProgressSquareRect(QRect(10, 40, 200, c.height)), QRect(210 - c.side, 40, c.side, c.height))
            << c.height;
}

TEST(ImageTextCellDelegate, TheFieldEditorGoesOverTheTitleRightOfTheIcon)
{
    ImageTextListFixture list;
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    list.model.item(0)->setData(icon, Qt::DecorationRole);
    list.delegate->cell().setTabulationWidth(6);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list.table));
    list.table.edit(list.model.index(0, 0));
    QWidget *editor = list.table.indexWidget(list.model.index(0, 0));
    if (!editor)
        editor = list.table.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    const QRect row = list.rowRect(0);
    EXPECT_EQ(editor->geometry(), QRect(row.x() + 16 + 4 + 6, row.y() + 3, row.width() - 26, row.height() - 5));
}

TEST(ImageTextCellDelegate, ATruncatedTitleShowsWholeInAnExpansionTip)
{
    ImageTextListFixture list;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list.table));

    list.askForTip(0);
    EXPECT_EQ(ImageTextListFixture::shownTip(), nullptr) << "a title that fits has no tip";

    list.askForTip(1);
    QWidget *tip = ImageTextListFixture::shownTip();
    ASSERT_NE(tip, nullptr);
    const QRect row = list.rowRect(1);
    const QFontMetricsF metrics(list.delegate->cell().font());
    EXPECT_EQ(tip->pos(), list.table.viewport()->mapToGlobal(row.topLeft()));
    EXPECT_EQ(tip->width(), std::ceil(metrics.horizontalAdvance(QStringLiteral("A title far too long for its column")) + 10));
    EXPECT_EQ(tip->height(), std::ceil(metrics.height() + 6));
    saveGalleryImage(QStringLiteral("ImageTextCell-expansion-tip"), galleryGrab(*tip));

    // Moving off the row takes it away.
    QMouseEvent move(QEvent::MouseMove, QPointF(list.rowRect(0).center()),
                     QPointF(list.table.viewport()->mapToGlobal(list.rowRect(0).center())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.table.viewport(), &move);
    EXPECT_EQ(ImageTextListFixture::shownTip(), nullptr);

    list.askForTip(2);
    EXPECT_EQ(ImageTextListFixture::shownTip(), nullptr) << "a row's own tool tip comes first";
}

TEST(ImageTextCellDelegate, ThePopUpOpensItsMenuAndTellsThePick)
{
    ImageTextListFixture list;
    WTKImageTextCell &cell = list.delegate->cell();
    cell.setShowPopupCell(true);
    const std::shared_ptr<WTKImageTextPopUp> popUp = cell.popUpButtonCell();
    popUp->items = {QStringLiteral("Home"), QStringLiteral("Work")};
    popUp->selectedIndex = 0;
    int picked = -1;
    popUp->activated = [&picked](int index) { picked = index; };
    list.table.setColumnWidth(0, 190);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list.table));

    const QRectF frame = cell.accessoryFrames(QRectF(list.rowRect(1))).popUp;
    QTest::mouseClick(list.table.viewport(), Qt::LeftButton, {}, frame.center().toPoint());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(popUp->highlighted);
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(popUp->selectedIndex, 1);
    EXPECT_EQ(popUp->displayedTitle(), QStringLiteral("Work"));
    EXPECT_FALSE(popUp->highlighted);
}

// In the kit's own table the click on a cell's button ends at the release
// too: the table tells the cell it is no longer tracked, for an information
// cell's own button as well.
TEST(ImageTextCellDelegate, TheKitsTableEndsTheButtonsClickAtTheRelease)
{
    QStandardItemModel model(2, 1);
    for (int row = 0; row < 2; ++row)
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Row %1").arg(row)));
    WTKTableView table;
    table.setModel(&model);
    auto *delegate = new WTKImageTextCellDelegate(std::make_unique<WTKImageTextInfoCell>(), &table);
    table.setItemDelegate(delegate);
    auto &info = dynamic_cast<WTKImageTextInfoCell &>(delegate->cell());
    QAction infoAction;
    QSignalSpy infoTriggered(&infoAction, &QAction::triggered);
    info.setShowActionInfoCell(true);
    info.setInfoActionButtonTarget(&infoAction);
    info.setInfoActionButtonAction("trigger");
    table.resize(260, 120);
    table.setColumnWidth(0, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    const QRect row1 = table.visualRect(model.index(1, 0));
    const QPoint onButton(row1.right() - 6, row1.top() + 5);
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(infoTriggered.count(), 0) << "a button acts when the mouse comes up on it";
    ASSERT_TRUE(info.infoActionButton());
    EXPECT_TRUE(info.infoActionButton()->isTracked());
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_FALSE(info.infoActionButton()->isTracked());
    EXPECT_EQ(infoTriggered.count(), 1);
}
