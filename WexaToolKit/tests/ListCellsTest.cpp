#include "GalleryHelper.h"
#include "ViewTestSupport.h"

#include "WFKBezierPathAdditions.h"
#include "WFKColorAdditions.h"
#include "WTKButtonCellBase.h"
#include "WTKDropIndicatorView.h"
#include "WTKIChatTextCell.h"
#include "WTKIChatTextCellDelegate.h"
#include "WTKImageTextInfoCell.h"
#include "WTKLargeImageTextCell.h"
#include "WTKSplitViewHandler.h"
#include "WTKSubviewTableView.h"
#include "WTKTableViewAdditions.h"
#include "WTKViewDrawing.h"
#include "WTKYPGroupTextCell.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>

namespace {

QImage square(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

WTKImageTextDrawContext plainContext()
{
    WTKImageTextDrawContext context;
    context.inTableView = true;
    return context;
}

// The cell drawn on white over the whole of an image of that size.
QImage drawnOnWhite(WTKImageTextCell &cell, const QSize &size, const WTKImageTextDrawContext &context = plainContext())
{
    QImage image = square(size.width(), size.height(), Qt::white);
    QPainter painter(&image);
    cell.draw(painter, QRectF(QPointF(0, 0), size), context);
    return image;
}

// An "Inbox" row with the count 12, maybe on the pattern background, in
// the focused list of a key window, drawn over a canvas of that colour.
QImage countedRowDrawn(WTKImageTextCell &cell, bool pattern, bool highlighted, const QSize &size, const QColor &canvas)
{
    cell.setStringValue(QStringLiteral("Inbox"));
    cell.setSecondPartTitle(QStringLiteral("12"));
    cell.setDrawPatternBackground(pattern);
    cell.setHighlighted(highlighted);
    WTKImageTextDrawContext context = plainContext();
    context.isFirstResponder = true;
    context.windowIsKey = true;
    context.windowLooksActive = true;
    QImage image = square(size.width(), size.height(), canvas);
    QPainter painter(&image);
    cell.draw(painter, QRectF(QPointF(0, 0), size), context);
    return image;
}

// An "Inbox" row showing a right action button (a 12-point square of that
// colour) and the information button.
void withBothButtons(WTKImageTextInfoCell &cell, const QColor &actionColour)
{
    cell.setStringValue(QStringLiteral("Inbox"));
    cell.setShowActionCell(true);
    cell.setRightActionButtonNormalImage(square(12, 12, actionColour));
    cell.setShowActionInfoCell(true);
}

} // namespace

TEST(InfoCell, HitTableByShownFlags)
{
    using Layout = WTKImageTextInfoCellLayout::HitInput;
    const QRectF frame(0, 0, 200, 20);
    Layout both{true, {14, 14}, true, {16, 16}};
    Layout infoHidden{false, {14, 14}, true, {16, 16}};
    Layout actionHidden{true, {14, 14}, false, {16, 16}};
    Layout none{false, {14, 14}, false, {16, 16}};
    const struct {
        const char *name;
        Layout input;
        QPointF point;
        int hit;
    } cases[] = {
        {"info button", both, {190, 5}, 0},
        {"info, left edge", both, {182, 5}, 0},
        {"info, below its image: the action strip", both, {190, 16}, 1},
        {"below both images", both, {190, 17}, -1},
        {"action button", both, {170, 5}, 1},   // 200 - 14 - 16 - 8 = 162
        {"action left edge", both, {162, 5}, 1},
        {"left of both", both, {150, 5}, -1},
        // A hidden information button takes no click; the action button
        // then starts at 200 - 16 - 8.
        {"hidden info", infoHidden, {190, 5}, 1},
        {"hidden info, action edge", infoHidden, {176, 5}, 1},
        {"hidden info, left", infoHidden, {170, 5}, -1},
        {"hidden action", actionHidden, {170, 5}, -1},
        {"nothing shown", none, {190, 5}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WTKImageTextInfoCellLayout::hitButton(frame, c.point, c.input), c.hit) << c.name;
    EXPECT_EQ(WTKImageTextInfoCellLayout::hitButton(QRectF(), QPointF(0, 0), both), -1);
}

TEST(InfoCell, ClicksReachTheShownButtonsOnly)
{
    WTKImageTextInfoCell cell;
    QWidget view;
    const QRectF frame(0, 0, 200, 20);
    cell.setShowActionCell(true);
    // The information button was never made: the action button still works.
    EXPECT_TRUE(cell.trackMouse(QPointF(190, 5), frame, &view));
    EXPECT_EQ(cell.lastTrackedCellFlag(), 1);
    cell.setShowActionInfoCell(true);
    ASSERT_TRUE(cell.infoActionButton());
    EXPECT_TRUE(cell.trackMouse(QPointF(195, 5), frame, &view));
    EXPECT_EQ(cell.lastTrackedCellFlag(), 0);
    EXPECT_TRUE(cell.infoActionButton()->isTracked());
    cell.setIsTracked(false);
    EXPECT_FALSE(cell.infoActionButton()->isTracked());
    // Progress hides both buttons, as the main cell's progress hides its
    // action button; the buttons keep existing but take nothing.
    cell.setShowProgressCell(true);
    EXPECT_FALSE(cell.showActionInfoCell());
    EXPECT_FALSE(cell.showActionCell());
    EXPECT_TRUE(cell.infoActionButton());
    EXPECT_FALSE(cell.trackMouse(QPointF(195, 5), frame, &view));
    EXPECT_EQ(cell.lastTrackedCellFlag(), -1);
    EXPECT_FALSE(cell.trackMouse(QPointF(175, 5), frame, &view));
    EXPECT_EQ(cell.lastTrackedCellFlag(), -1);
}

TEST(InfoCell, ProgressStripStepsDownByTwoAndWraps)
{
    EXPECT_EQ(WTKImageTextInfoCell::progressStrip(false).size(), QSize(18, 18 * 18));
    const int expected[] = {0, 17, 15, 13, 11, 9, 7, 5, 3, 1, 17, 15};
    int index = 0;
    for (int step = 1; step < int(std::size(expected)); ++step) {
        index = WTKImageTextInfoCellLayout::nextProgressIndex(index);
        EXPECT_EQ(index, expected[step]) << step;
    }
    // Each drawing steps it.
    WTKImageTextInfoCell cell;
    cell.setStringValue(QStringLiteral("Syncing"));
    cell.setShowProgressCell(true);
    QImage canvas = galleryCanvas(QSize(200, 20));
    QPainter painter(&canvas);
    cell.draw(painter, QRectF(0, 0, 200, 20), plainContext());
    EXPECT_EQ(cell.progressIndex(), 17);
    cell.draw(painter, QRectF(0, 0, 200, 20), plainContext());
    EXPECT_EQ(cell.progressIndex(), 15);
}

TEST(InfoCell, ExpandedAndCollapsedDrawing)
{
    WTKImageTextInfoCell cell;
    cell.setStringValue(QStringLiteral("Team meeting"));
    cell.setSubPartTitle(QStringLiteral("Bring the quarterly figures and the new plan"));
    cell.setShowActionInfoCell(true);
    const QImage showNormal = cell.infoActionButton()->normalImage();
    cell.setExpanded(true);
    EXPECT_NE(cell.infoActionButton()->normalImage(), showNormal);   // the hide picture
    QImage expanded = galleryCanvas(QSize(220, 60), Qt::white);
    {
        QPainter painter(&expanded);
        cell.draw(painter, QRectF(0, 0, 220, 60), plainContext());
    }
    cell.setExpanded(false);
    EXPECT_EQ(cell.infoActionButton()->normalImage(), showNormal);
    QImage collapsed = galleryCanvas(QSize(220, 60), Qt::white);
    {
        QPainter painter(&collapsed);
        cell.draw(painter, QRectF(0, 0, 220, 60), plainContext());
    }
    saveGalleryImage(QStringLiteral("info-cell"), galleryRow({expanded, collapsed}));
    // The note shows under the title only when expanded.
    auto inkBelow = [](const QImage &image, int fromY) {
        int ink = 0;
        for (int y = fromY; y < image.height(); ++y)
            for (int x = 0; x < 190; ++x)
                ink += image.pixelColor(x, y).lightness() < 200;
        return ink;
    };
    EXPECT_GT(inkBelow(expanded, 24), 10);
    EXPECT_EQ(inkBelow(collapsed, 40), 0);
    // The information button at the right end.
    EXPECT_LT(collapsed.pixelColor(205, 30).lightness(), 200);
    // The note is in the system font of 10, smaller than the title's 11 and
    // in the same units.
    EXPECT_EQ(WTKImageTextInfoCell::noteFont().pixelSize(), WTKButtonCellBase::systemFont(10).pixelSize());
    EXPECT_LT(QFontMetricsF(WTKImageTextInfoCell::noteFont()).height(),
              QFontMetricsF(WTKButtonCellBase::systemFont(11)).height());
}

// An expanded cell's note starts five points under the main text's height
// from the row's top, whatever the title's top offset; and both buttons
// look highlighted only while the list has the focus, pattern or not.
TEST(InfoCell, NoteUnderTheTitleAndButtonsHighlightedOnlyWithFocus)
{
    WTKImageTextInfoCell cell;
    cell.setFont(WTKButtonCellBase::systemFont(11));
    cell.setDeltaTopAlignment(6);
    cell.setSubPartTitle(QStringLiteral("HHHH HHHH"));
    cell.setExpanded(true);
    const QRectF frame(0, 0, 200, 50);
    const QImage drawn = drawnOnWhite(cell, frame.size().toSize());
    QImage expected = square(200, 50, Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(WTKImageTextInfoCell::noteFont());
        painter.setPen(platform::namedDarkGray());
        const double titleHeight = QFontMetricsF(cell.font()).height();
        painter.drawText(QRectF(3 + 7, titleHeight + 5, 200 - 10, 50 - titleHeight - 3),
                         int(Qt::AlignLeft | Qt::AlignTop) | int(Qt::TextWordWrap), cell.subPartTitle());
    }
    EXPECT_EQ(drawn, expected);
    // A right-aligned title takes its note along: seven points right of the
    // title's start.
    cell.setStringValue(QStringLiteral("Team"));
    cell.setAlignment(Qt::AlignRight);
    const double titleX = cell.titleOrigin(frame, plainContext()).x();
    EXPECT_GT(titleX, 150);
    const QImage right = drawnOnWhite(cell, frame.size().toSize());
    int leftmost = 200;
    for (int y = int(QFontMetricsF(cell.font()).height()) + 5; y < 50; ++y)
        for (int x = 0; x < 200; ++x)
            if (right.pixelColor(x, y).lightness() < 200)
                leftmost = std::min(leftmost, x);
    EXPECT_GE(leftmost, titleX + 7);
    EXPECT_LE(leftmost, titleX + 7 + 3);

    const struct {
        const char *name;
        bool pattern, mail, focus, active, highlighted;
    } rows[] = {
        {"plain, focused", false, false, true, true, true},
        {"pattern, no focus", true, false, false, true, false},
        {"mail pattern, no focus", false, true, false, true, false},
        {"pattern, focused", true, false, true, true, true},
        {"focused, application inactive", false, false, true, false, false},
    };
    for (const auto &row : rows) {
        WTKImageTextInfoCell buttons;
        withBothButtons(buttons, Qt::gray);
        buttons.setDrawPatternBackground(row.pattern);
        buttons.setDrawMailPatternBackground(row.mail);
        buttons.setHighlighted(true);
        WTKImageTextDrawContext context = plainContext();
        context.isFirstResponder = row.focus;
        context.applicationActive = row.active;
        drawnOnWhite(buttons, QSize(200, 20), context);
        EXPECT_EQ(buttons.rightActionButton()->isHighlighted(), row.highlighted) << row.name;
        EXPECT_EQ(buttons.infoActionButton()->isHighlighted(), row.highlighted) << row.name;
    }
}

// The right action button is drawn where its clicks are taken: its image
// starts at x + w - (information image width, when shown) - its width - 8;
// an expanded row keeps three points clear above it.
TEST(InfoCell, RightButtonDrawnOverItsClickArea)
{
    const struct {
        const char *name;
        bool info, expanded;
    } rows[] = {
        {"beside the information button", true, false},
        {"alone", false, false},
        {"expanded, beside the information button", true, true},
    };
    for (const auto &row : rows) {
        WTKImageTextInfoCell cell;
        withBothButtons(cell, Qt::red);
        cell.setShowActionInfoCell(row.info);
        cell.setExpanded(row.expanded);
        const QImage drawn = drawnOnWhite(cell, QSize(200, 30));
        QRect red;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                if (colorNear(drawn.pixelColor(x, y), Qt::red))
                    red |= QRect(x, y, 1, 1);
        const int infoWidth = row.info ? cell.infoActionButton()->normalImage().width() : 0;
        EXPECT_EQ(red.left(), 200 - infoWidth - 12 - 8) << row.name;
        EXPECT_EQ(red.width(), 12) << row.name;
        if (row.expanded)
            EXPECT_GE(red.top(), 3) << row.name;
        // Its click area starts at the same column (and runs the image's
        // height down from the row's top).
        EXPECT_TRUE(cell.trackMouse(QPointF(red.left(), 5), QRectF(0, 0, 200, 30), nullptr)) << row.name;
        EXPECT_EQ(cell.lastTrackedCellFlag(), 1) << row.name;
        EXPECT_FALSE(cell.trackMouse(QPointF(red.left() - 1, 5), QRectF(0, 0, 200, 30), nullptr)) << row.name;
    }
    // A highlighted pattern row's bar runs under the action button up to
    // the information button's room.
    WTKImageTextInfoCell bar;
    withBothButtons(bar, Qt::red);
    bar.setDrawPatternBackground(true);
    bar.setHighlighted(true);
    const QImage drawn = drawnOnWhite(bar, QSize(200, 30));
    const int barEnd = 200 - bar.infoActionButton()->normalImage().width() - 4;
    EXPECT_NE(drawn.pixelColor(barEnd - 1, 27), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(barEnd, 27), QColor(Qt::white));
}

// An expanded row stands its information picture at the top of the row
// and lets its note run the row's whole width beneath it; a collapsed row
// centres the picture.
TEST(InfoCell, ExpandedRowsPictureAtTheTopAndTheNoteFullWidth)
{
    WTKImageTextInfoCell cell;
    cell.setStringValue(QStringLiteral("Team meeting"));
    QString note;
    for (int i = 0; i < 60; ++i)
        note += QStringLiteral("ll ");
    cell.setSubPartTitle(note);
    cell.setShowActionInfoCell(true);
    const auto drawn = [&cell](bool expanded) {
        cell.setExpanded(expanded);
        return drawnOnWhite(cell, QSize(220, 60));
    };
    const QImage expanded = drawn(true);
    const QImage collapsed = drawn(false);
    // The 14-point picture's column starts 18 points from the right end.
    const int pictureX = 220 - 18 + 3; // inside the disc, beside its mark
    EXPECT_LT(expanded.pixelColor(pictureX, 8).lightness(), 200);
    EXPECT_GT(collapsed.pixelColor(pictureX, 8).lightness(), 240);
    EXPECT_LT(collapsed.pixelColor(pictureX, 30).lightness(), 200);
    // The note's lines reach into the buttons' column below the picture.
    int rightmost = -1;
    for (int y = 24; y < 60; ++y)
        for (int x = 0; x < 220; ++x)
            if (expanded.pixelColor(x, y).lightness() < 200)
                rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 220 - 18) << rightmost;
}

// On the pattern background the information cell's badge is light grey
// under a white figure; a highlighted row writes the figure in black on a
// white badge.
// The grey source-list row is the main cell's style, not the information
// cell's: flagged so, an information cell keeps its plain rules.
TEST(InfoCell, TheGreySourceListStyleIsNotItsOwn)
{
    const auto drawn = [](WTKImageTextCell &cell) {
        cell.setStringValue(QStringLiteral("Inbox"));
        cell.setDrawSLGrayBackground(true);
        return drawnOnWhite(cell, QSize(200, 20));
    };
    WTKImageTextCell main;
    EXPECT_EQ(drawn(main).pixelColor(150, 10), QColor(232, 232, 232)) << "the main cell fills the grey row";
    WTKImageTextInfoCell info;
    const QImage plain = drawn(info);
    EXPECT_EQ(plain.pixelColor(150, 10), QColor(Qt::white)) << "no grey fill";
    bool darkText = false;
    for (int y = 0; y < plain.height() && !darkText; ++y)
        for (int x = 0; x < 60 && !darkText; ++x)
            darkText = qGray(plain.pixel(x, y)) < 60;
    EXPECT_TRUE(darkText) << "the title in the plain colour, not grey";
}

TEST(InfoCell, PatternBadgeInItsOwnColours)
{
    const auto drawn = [](bool highlighted) {
        WTKImageTextInfoCell cell;
        return countedRowDrawn(cell, true, highlighted, QSize(200, 20), Qt::white);
    };
    const auto count = [](const QImage &image, const std::function<bool(const QColor &)> &test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 140; x < image.width(); ++x)
                n += test(image.pixelColor(x, y));
        return n;
    };
    const QColor light = platform::namedLightGray();
    const int grey = count(drawn(false), [&](const QColor &p) {
        return std::abs(p.red() - light.red()) < 8 && std::abs(p.green() - light.green()) < 8
            && std::abs(p.blue() - light.blue()) < 8;
    });
    EXPECT_GT(grey, 20) << grey;
    const int black = count(drawn(true), [](const QColor &p) { return p.red() < 60 && p.green() < 60 && p.blue() < 60; });
    EXPECT_GT(black, 5) << black;

    // A highlighted rounded row writes its title white in the heads-up look
    // as well.
    WTKImageTextInfoCell hud;
    hud.setStringValue(QStringLiteral("Inbox"));
    hud.setHUDMode(true);
    hud.setDrawBezierBackground(true);
    hud.setHighlighted(true);
    QImage image(200, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 40, 40));
    {
        QPainter painter(&image);
        hud.draw(painter, QRectF(0, 0, 200, 20), plainContext());
    }
    int white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            white += image.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(white, 10) << white;
}

TEST(LargeCell, SecondLineNeedsAnImage)
{
    WTKLargeImageTextCell cell;
    cell.setDeltaTopAlignment(0);
    cell.setSubPartTitle(QString());
    EXPECT_EQ(cell.deltaTopAlignment(), 4);
    cell.setStringValue(QStringLiteral("Quarterly review"));
    cell.setSubPartTitle(QStringLiteral("Tomorrow 10:00, room 4"));
    EXPECT_FALSE(cell.drawsSubPart());
    EXPECT_EQ(cell.subPartColor(), platform::namedGray());
    cell.setImage(square(24, 24, QColor(60, 120, 200)));
    EXPECT_TRUE(cell.drawsSubPart());
    EXPECT_EQ(cell.subPartRect(QRectF(0, 0, 240, 40), 31, 14), QRectF(31, 19, 240 - 14 - 24, 23));

    QImage image = galleryCanvas(QSize(240, 40), Qt::white);
    {
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, 240, 40), plainContext());
    }
    saveGalleryImage(QStringLiteral("large-cell"), image);
    int greyInk = 0;
    for (int y = 20; y < 38; ++y)
        for (int x = 31; x < 200; ++x)
            greyInk += image.pixelColor(x, y).lightness() < 220;
    EXPECT_GT(greyInk, 10);
}

// A row with a second line has its title 5 points from the top, whether
// or not the line is drawn (it needs a picture); without one the title is
// centred.
TEST(LargeCell, TitleRisesForASecondLineEvenWithoutAPicture)
{
    const auto inkTop = [](const QString &subPart) {
        WTKLargeImageTextCell cell;
        cell.setStringValue(QStringLiteral("Quarterly review"));
        if (!subPart.isEmpty())
            cell.setSubPartTitle(subPart);
        QImage image(240, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            cell.draw(painter, QRectF(0, 0, 240, 60), plainContext());
        }
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 200; ++x)
                if (image.pixelColor(x, y).lightness() < 160)
                    return y;
        return -1;
    };
    const int centred = inkTop(QString());
    const int raised = inkTop(QStringLiteral("Tomorrow 10:00, room 4"));
    ASSERT_GE(centred, 0);
    ASSERT_GE(raised, 0);
    EXPECT_LT(raised, 12) << raised;
    EXPECT_GT(centred, raised + 8) << centred << " " << raised;
}

// A large row keeps its picture centred while its title moves up for the
// second line, and the styles that write the title white write the second
// line white as well: the Aqua background of a selected row among them.
// Both texts carry a shadow one point below them.
TEST(LargeCell, CentredPictureAndTheSecondLineTakesTheStylesWhite)
{
    const struct {
        const char *name;
        bool aqua;
        bool highlighted;
        bool focus;
        bool white;
    } cases[] = {
        {"plain row", false, false, false, false},
        {"selected, list without focus", false, true, false, false},
        {"selected, list with focus", false, true, true, true},
        {"selected on the Aqua background", true, true, false, true},
        {"Aqua background, not selected", true, false, false, false},
    };
    const QColor canvas(0, 0, 160);
    const QColor picture(230, 120, 30);
    for (const auto &c : cases) {
        WTKLargeImageTextCell cell;
        cell.setStringValue(QStringLiteral("Quarterly review"));
        cell.setSubPartTitle(QStringLiteral("Tomorrow 10:00, room 4"));
        cell.setSubPartColor(QColor(0, 200, 0));
        cell.setImage(square(24, 24, picture));
        cell.setDrawAquaProgressBackground(c.aqua);
        cell.setHighlighted(c.highlighted);
        WTKImageTextDrawContext context = plainContext();
        context.isFirstResponder = c.focus;
        QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(canvas);
        {
            QPainter painter(&image);
            cell.draw(painter, QRectF(0, 0, 240, 40), context);
        }
        // The picture spans rows 8 to 31 of the 40.
        EXPECT_EQ(image.pixelColor(10, 8), picture) << c.name;
        EXPECT_EQ(image.pixelColor(10, 31), picture) << c.name;
        EXPECT_NE(image.pixelColor(10, 7), picture) << c.name;
        // The second line, under the title: in its own green unless the
        // style whitens it, with its shadow one point below, white under
        // green, dark grey under white.
        int greenInk = 0, whiteInk = 0, darkGreyInk = 0;
        for (int y = 22; y < 40; ++y)
            for (int x = 31; x < 200; ++x) {
                const QColor p = image.pixelColor(x, y);
                greenInk += p.green() > 150 && p.red() < 40;
                whiteInk += p.red() > 230 && p.green() > 230 && p.blue() > 230;
                darkGreyInk += p.red() > 35 && p.red() < 75 && std::abs(p.red() - p.blue()) < 15
                    && std::abs(p.red() - p.green()) < 15;
            }
        EXPECT_EQ(greenInk > 10, !c.white) << c.name << ": " << greenInk;
        EXPECT_GT(whiteInk, 10) << c.name;
        EXPECT_EQ(darkGreyInk > 10, c.white) << c.name << ": " << darkGreyInk;
    }
}

// On the pattern background a large row's count sits on a badge in the
// selection's blues, shading down from the lighter to the darker; a
// highlighted row's badge is white. The count carries the texts' shadow,
// white one point below it on a row not highlighted.
TEST(LargeCell, PatternBadgeInTheSelectionBluesAndTheCountShadowed)
{
    const auto drawn = [](bool highlighted, bool pattern) {
        WTKLargeImageTextCell cell;
        return countedRowDrawn(cell, pattern, highlighted, QSize(200, 24), Qt::black);
    };
    // The badge's colours, from its top to its bottom, in its tallest column.
    const auto badgeColumn = [](const QImage &image) {
        QList<QColor> tallest;
        for (int x = 150; x < 200; ++x) {
            QList<QColor> column;
            for (int y = 0; y < image.height(); ++y) {
                const QColor p = image.pixelColor(x, y);
                if (p.blue() > 100 && p.blue() > p.red() + 30)
                    column.append(p);
            }
            if (column.size() > tallest.size())
                tallest = column;
        }
        return tallest;
    };
    saveGalleryImage(QStringLiteral("large-cell-pattern-badge"),
                     galleryRow({drawn(false, true), drawn(true, true), drawn(false, false)}));
    const QList<QColor> blues = badgeColumn(drawn(false, true));
    ASSERT_GT(blues.size(), 6) << "a blue badge";
    EXPECT_GT(blues.first().lightness(), blues.last().lightness()) << "lighter at the top";
    int white = 0;
    const QImage highlighted = drawn(true, true);
    for (int y = 0; y < highlighted.height(); ++y)
        for (int x = 150; x < 200; ++x)
            white += highlighted.pixelColor(x, y).lightness() > 240;
    EXPECT_GT(white, 20) << "a highlighted row's badge is white";

    // Without a background the dark grey count has its white shadow.
    const QImage plain = drawn(false, false);
    int shadow = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 150; x < 200; ++x)
            shadow += plain.pixelColor(x, y).lightness() > 240;
    EXPECT_GT(shadow, 5) << shadow;
}

// The rounded background of large rows: a lightly rounded light-blue (or
// shaded selection colour) rectangle one point in from the sides under a
// row not highlighted; nothing under a highlighted row, whose title is white.
TEST(LargeCell, RoundedBackgroundOnlyUnderRowsNotHighlighted)
{
    const QColor canvas(0, 0, 160);
    const auto drawn = [&](bool highlighted, const QColor &selection) {
        WTKLargeImageTextCell cell;
        cell.setStringValue(QStringLiteral("Quarterly review"));
        cell.setDrawBezierBackground(true);
        cell.setHighlighted(highlighted);
        if (selection.isValid())
            cell.setSelectedBgColor(selection);
        QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(canvas);
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, 240, 40), plainContext());
        return image;
    };
    const QImage plain = drawn(false, QColor());
    // Below the title's text.
    EXPECT_EQ(plain.pixelColor(4, 37), QColor(191, 216, 250));
    EXPECT_EQ(plain.pixelColor(120, 38), QColor(191, 216, 250));
    EXPECT_EQ(plain.pixelColor(0, 20), canvas) << "one point in from the left";
    EXPECT_EQ(plain.pixelColor(239, 20), canvas) << "and from the right";
    const QColor selection(200, 100, 50);
    EXPECT_EQ(drawn(false, selection).pixelColor(4, 37).rgb(), WFKColorAdditions::shadowWithLevel(selection, 0.05).rgb());

    const QImage highlighted = drawn(true, QColor());
    int whiteInk = 0, background = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 240; ++x) {
            const QColor p = highlighted.pixelColor(x, y);
            whiteInk += p.red() > 230 && p.green() > 230 && p.blue() > 230;
            background += p == QColor(191, 216, 250);
        }
    EXPECT_GT(whiteInk, 10);
    EXPECT_EQ(background, 0);
}

TEST(ChatAndGroupCells, PicturesAndSplits)
{
    WTKIChatTextCell chat;
    chat.setImage(square(32, 32, Qt::red));
    EXPECT_EQ(chat.image().size(), QSize(24, 24));
    chat.setImage(square(24, 30, Qt::red));
    EXPECT_EQ(chat.image().size(), QSize(24, 30));
    // Without pictures the name takes the whole frame.
    const auto bare = WTKIChatTextCellLayout::compute(QRectF(0, 0, 200, 36), QSizeF(), QSizeF());
    EXPECT_EQ(bare.nameRect, QRectF(0, 1, 200, 36));
    EXPECT_EQ(bare.statusLineRect, QRectF(0, 18, 200, 36));
    const auto full = WTKIChatTextCellLayout::compute(QRectF(0, 0, 200, 36), QSizeF(24, 24), QSizeF(12, 12));
    EXPECT_EQ(full.pictureOrigin, QPointF(3, 6));
    EXPECT_EQ(full.statusOrigin, QPointF(185, 12));
    EXPECT_EQ(full.nameRect, QRectF(30, 1, 152, 36));

    const struct {
        QString value, name, second;
    } splits[] = {
        {QStringLiteral("Friends<!--NB-->12 members"), QStringLiteral("Friends"), QStringLiteral("12 members")},
        {QStringLiteral("Friends"), QStringLiteral("Friends"), QString()},
        {QStringLiteral("a<!--NB-->b<!--NB-->c"), QStringLiteral("a<!--NB-->b<!--NB-->c"), QString()},
        {QStringLiteral("Name<!--NB-->"), QStringLiteral("Name"), QStringLiteral("")},
    };
    for (const auto &s : splits) {
        const auto [name, second] = WTKYPGroupTextCell::splitGroupString(s.value);
        EXPECT_EQ(name, s.name);
        if (s.second.isNull())
            EXPECT_TRUE(second.isNull()) << s.value.toStdString();
        else
            EXPECT_EQ(second, s.second);
    }

    // Drawing: a highlighted mail-style group row without key focus is grey-blue;
    // a row of another height draws as the main cell.
    WTKYPGroupTextCell group;
    group.setStringValue(QStringLiteral("Friends<!--NB-->12 members"));
    group.setDrawMailPatternBackground(true);
    group.setHighlighted(true);
    QImage row = galleryCanvas(QSize(200, 26), Qt::white);
    {
        QPainter painter(&row);
        group.draw(painter, QRectF(0, 0, 200, 26), plainContext());
    }
    WTKImageTextCell mainCell;
    mainCell.setStringValue(group.stringValue());
    mainCell.setDrawMailPatternBackground(true);
    mainCell.setHighlighted(true);
    QImage tall = galleryCanvas(QSize(200, 30), Qt::white), reference = tall;
    {
        QPainter painter(&tall);
        group.draw(painter, QRectF(0, 0, 200, 30), plainContext());
        QPainter ref(&reference);
        mainCell.draw(ref, QRectF(0, 0, 200, 30), plainContext());
    }
    EXPECT_EQ(tall, reference);
    QImage chatRow = galleryCanvas(QSize(200, 36), Qt::white);
    {
        QPainter painter(&chatRow);
        chat.setImage(square(24, 24, QColor(240, 160, 40)));
        chat.setStatusImage(square(10, 10, QColor(40, 200, 60)));
        chat.setStringValue(QStringLiteral("Anna Berg"));
        chat.setSubtitle(QStringLiteral("Away since noon"));
        chat.draw(painter, QRectF(0, 0, 200, 36), false);
    }
    saveGalleryImage(QStringLiteral("group-and-chat-cells"), galleryRow({row, chatRow}));
    const QColor bar = row.pixelColor(150, 14);
    EXPECT_GT(bar.blue(), bar.red());
    EXPECT_LT(bar.lightness(), 230);
    EXPECT_TRUE(colorNear(chatRow.pixelColor(190, 18), QColor(40, 200, 60)));
}

// The chat cell's status line and the group cell's second line are drawn in
// the platform's grey (half white), not a lighter one.
TEST(ChatAndGroupCells, SecondLinesInThePlatformsGrey)
{
    const auto darkestIn = [](const QImage &image, const QRect &area) {
        QColor darkest = Qt::white;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = image.pixelColor(x, y);
        return darkest;
    };
    WTKIChatTextCell chat;
    chat.setStringValue(QStringLiteral("Anna Berg"));
    chat.setSubtitle(QStringLiteral("IIIIIIIIIIII HHHHHHHH"));
    QImage chatRow = galleryCanvas(QSize(200, 36), Qt::white);
    {
        QPainter painter(&chatRow);
        chat.draw(painter, QRectF(0, 0, 200, 36), false);
    }
    WTKYPGroupTextCell group;
    group.setStringValue(QStringLiteral("Friends<!--NB-->IIIIIIIIIIII HHHHHHHH \u2588\u2588\u2588"));
    QImage groupRow = galleryCanvas(QSize(200, 26), Qt::white);
    {
        QPainter painter(&groupRow);
        group.draw(painter, QRectF(0, 0, 200, 26), plainContext());
    }
    const struct {
        const char *name;
        QColor darkest;
    } lines[] = {
        {"chat status line", darkestIn(chatRow, QRect(0, 24, 200, 12))},
        {"group second line", darkestIn(groupRow, QRect(0, 19, 200, 7))},
    };
    for (const auto &line : lines) {
        EXPECT_TRUE(colorNear(line.darkest, wtkGrayColor(), 12)) << line.name << " " << line.darkest.name().toStdString();
    }
}

// The chat and group cells write in the toolkit's system fonts (one point
// to a pixel), whatever the painter's or the cell's own font.
TEST(ChatAndGroupCells, TextsInTheToolkitsSystemFonts)
{
    const auto text = [](QPainter &painter, const QFont &font, const QColor &colour, const QRectF &rect,
                         const QString &value, Qt::TextElideMode elide) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QFontMetricsF(font).elidedText(value, elide, rect.width()));
    };
    WTKIChatTextCell chat;
    chat.setStringValue(QStringLiteral("Anna Berg"));
    chat.setSubtitle(QStringLiteral("Away since noon"));
    QImage chatRow = square(200, 36, Qt::white), chatExpected = chatRow;
    {
        QPainter painter(&chatRow);
        QFont big = painter.font();
        big.setPointSize(24);
        painter.setFont(big);
        chat.draw(painter, QRectF(0, 0, 200, 36), false);
        QPainter reference(&chatExpected);
        text(reference, WTKButtonCellBase::systemFont(13), Qt::black, QRectF(0, 1, 200, 36), chat.stringValue(),
             Qt::ElideRight);
        text(reference, WTKButtonCellBase::systemFont(11), wtkGrayColor(), QRectF(0, 18, 200, 36), chat.subtitle(),
             Qt::ElideMiddle);
    }
    EXPECT_EQ(chatRow, chatExpected);

    WTKYPGroupTextCell group;
    group.setFont(WTKButtonCellBase::systemFont(13, true));
    group.setStringValue(QStringLiteral("Friends<!--NB-->12 members"));
    QImage groupRow = square(200, 26, Qt::white), groupExpected = groupRow;
    {
        QPainter painter(&groupRow);
        group.draw(painter, QRectF(0, 0, 200, 26), plainContext());
        QPainter reference(&groupExpected);
        text(reference, WTKButtonCellBase::systemFont(11), Qt::black, QRectF(0, 1, 200, 26),
             QStringLiteral("Friends"), Qt::ElideRight);
        text(reference, WTKButtonCellBase::systemFont(9), wtkGrayColor(), QRectF(0, 13, 200, 26),
             QStringLiteral("12 members"), Qt::ElideMiddle);
    }
    EXPECT_EQ(groupRow, groupExpected);
}

TEST(SubviewTable, ReloadAndResortEmptyTheRowsOfEveryView)
{
    WTKSubviewTableView table;
    QStandardItemModel model(3, 1);
    table.setModel(&model);
    table.resize(200, 120);
    auto *hosted = new QLineEdit;
    auto *other = new QLabel(QStringLiteral("put there by other code"), table.viewport());
    // A view the item view manages itself (an editor or index widget) stays.
    auto *indexWidget = new QLabel(QStringLiteral("index widget"));
    table.setIndexWidget(model.index(2, 0), indexWidget);
    WTKSubviewCell cell;
    cell.addSubview(hosted);
    QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    cell.draw(painter, QRectF(0, 20, 100, 20), table.viewport());
    EXPECT_EQ(hosted->parentWidget(), table.viewport());
    EXPECT_EQ(hosted->geometry(), QRect(0, 20, 100, 20));
    EXPECT_EQ(table.hostedViews(), QList<QWidget *>{hosted});

    table.reloadData();
    EXPECT_EQ(hosted->parentWidget(), nullptr);
    EXPECT_EQ(other->parentWidget(), nullptr) << "reloading empties the table of every view";
    EXPECT_EQ(indexWidget->parentWidget(), table.viewport());
    cell.draw(painter, QRectF(0, 40, 100, 20), table.viewport());
    EXPECT_EQ(hosted->parentWidget(), table.viewport());
    EXPECT_EQ(hosted->geometry(), QRect(0, 40, 100, 20)) << "the next drawing places the view anew";
    table.setSortDescriptors(0, Qt::AscendingOrder);
    EXPECT_EQ(hosted->parentWidget(), nullptr);
    delete hosted;
    delete other;

    // Sort keys by column, in the order the user sees the columns.
    QStandardItemModel keyed(1, 3);
    keyed.setHeaderData(0, Qt::Horizontal, QStringLiteral("name"), WTKTableViewAdditions::SortDescriptorKeyRole);
    keyed.setHeaderData(2, Qt::Horizontal, QStringLiteral("name"), WTKTableViewAdditions::SortDescriptorKeyRole);
    QTableView plain;
    plain.setModel(&keyed);
    EXPECT_EQ(WTKTableViewAdditions::tableColumnWithSortDescriptorKey(&plain, QStringLiteral("name")), 0);
    plain.horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(WTKTableViewAdditions::tableColumnWithSortDescriptorKey(&plain, QStringLiteral("name")), 2);
    EXPECT_EQ(WTKTableViewAdditions::tableColumnWithSortDescriptorKey(&plain, QString()), -1);
    EXPECT_EQ(WTKTableViewAdditions::tableColumnWithSortDescriptorKey(&plain, QStringLiteral("date")), -1);
}

TEST(SplitGripAndDropIndicator, DrawingAndPhases)
{
    WTKSplitViewHandler grip(QRect(5, 5, 100, 20));
    EXPECT_EQ(grip.width(), 16);
    EXPECT_EQ(grip.height(), 20);
    EXPECT_EQ(grip.minWidth(), 0);
    EXPECT_EQ(grip.maxWidth(), 5000);
    grip.setMetalBackground(true);
    const QImage vertical = renderWidget(grip);
    grip.setHorizontal(true);
    EXPECT_EQ(grip.cursor().shape(), Qt::SizeVerCursor);
    const QImage horizontal = renderWidget(grip);
    // Vertical: dark line at x 4, light at x 5, rows 4..12 from the bottom.
    EXPECT_TRUE(colorNear(vertical.pixelColor(4, 10), wtkDarkGrayColor()));
    EXPECT_TRUE(colorNear(vertical.pixelColor(5, 10), QColor::fromRgbF(0.9, 0.9, 0.9)));
    // Horizontal: light at 5 from the bottom (row 14), dark at 6 (row 13).
    EXPECT_TRUE(colorNear(horizontal.pixelColor(8, 14), QColor::fromRgbF(0.9, 0.9, 0.9)));
    EXPECT_TRUE(colorNear(horizontal.pixelColor(8, 13), wtkDarkGrayColor()));
    EXPECT_TRUE(colorNear(horizontal.pixelColor(8, 19), QColor::fromRgbF(0.333, 0.333, 0.333)));
    // In a dark palette the metal is dark, as the header beside it.
    const QPalette dark = galleryDarkPalette(grip.palette());
    grip.setPalette(dark);
    EXPECT_GT(horizontal.pixelColor(8, 1).lightness(), 200);
    EXPECT_LT(renderWidget(grip).pixelColor(8, 1).lightness(), 60);

    EXPECT_EQ(WTKDropIndicatorView::nextPhase(0), 1u);
    EXPECT_EQ(WTKDropIndicatorView::nextPhase(18), 19u);
    EXPECT_EQ(WTKDropIndicatorView::nextPhase(19), 1u);

    WTKDropIndicatorView indicator;
    indicator.resize(65, 65);
    const QImage still = renderWidget(indicator);
    indicator.startAnimating();
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_EQ(indicator.animationPhase(), 1u);
    renderWidget(indicator);
    EXPECT_EQ(indicator.cachedFrameCount(), 1);
    // At phase 3 with one frame: frame 2 is made, nothing is drawn this pass.
    indicator.setAnimationPhase(3);
    const QImage skipped = renderWidget(indicator);
    EXPECT_EQ(indicator.cachedFrameCount(), 2);
    EXPECT_TRUE(isTransparent(skipped.pixelColor(32, 2)));
    const QImage third = renderWidget(indicator);
    EXPECT_EQ(indicator.cachedFrameCount(), 3);
    indicator.stopAnimating();
    EXPECT_EQ(indicator.animationPhase(), 0u);
    EXPECT_FALSE(indicator.animationTimer()->isActive());
    // Starting again runs the one timer it keeps, every 0.03 seconds: the
    // march never speeds up.
    QTimer *timer = indicator.animationTimer();
    indicator.startAnimating();
    indicator.startAnimating();
    EXPECT_EQ(indicator.animationTimer(), timer);
    EXPECT_EQ(indicator.findChildren<QTimer *>().size(), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30);
    indicator.stopAnimating();
    saveGalleryImage(QStringLiteral("grip-and-drop-indicator"), galleryRow({vertical, horizontal, still, third}, Qt::darkGray));
    // The still target: grey dashes at the edge and the grey arrow in the middle.
    EXPECT_TRUE(colorNear(still.pixelColor(34, 27), QColor::fromRgbF(0.741192, 0.741192, 0.741192), 6));
    EXPECT_TRUE(colorNear(third.pixelColor(34, 27), Qt::white, 6));
}

// With reference pictures the target shows the still one in its middle and the
// other while its dashes march, in place of the arrow; the picture's origin is
// rounded down, so a 20-point picture in a 65-point target starts at 22.
TEST(SplitGripAndDropIndicator, ReferencePictureSitsInTheMiddleAndSwapsWhileMarching)
{
    const QColor stillColour(200, 40, 40), markedColour(40, 40, 200);
    WTKDropIndicatorView indicator;
    indicator.resize(65, 65);
    indicator.setRefImage(square(20, 20, stillColour));
    indicator.setRefHImage(square(20, 20, markedColour));

    const QImage still = renderWidget(indicator);
    indicator.startAnimating();
    const QImage marching = renderWidget(indicator);
    indicator.stopAnimating();
    const QImage stopped = renderWidget(indicator);

    const struct {
        const char *name;
        const QImage &image;
        QColor picture;
    } cases[] = {
        {"still", still, stillColour},
        {"marching", marching, markedColour},
        {"stopped", stopped, stillColour},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(colorNear(c.image.pixelColor(22, 22), c.picture));
        EXPECT_TRUE(colorNear(c.image.pixelColor(41, 41), c.picture));
        EXPECT_TRUE(isTransparent(c.image.pixelColor(21, 21)));
        EXPECT_TRUE(isTransparent(c.image.pixelColor(42, 42)));
        // No arrow under the picture: its head would cover this point.
        EXPECT_TRUE(isTransparent(c.image.pixelColor(32, 45)));
    }

    // Without pictures the arrow's head is there; the marching picture alone
    // is no picture either: the arrow stays, still and marching.
    WTKDropIndicatorView bare;
    bare.resize(65, 65);
    EXPECT_FALSE(isTransparent(renderWidget(bare).pixelColor(32, 45)));
    WTKDropIndicatorView marchingOnly;
    marchingOnly.resize(65, 65);
    marchingOnly.setRefHImage(square(20, 20, markedColour));
    const QImage onlyStill = renderWidget(marchingOnly);
    marchingOnly.startAnimating();
    const QImage onlyMarching = renderWidget(marchingOnly);
    for (const QImage &image : {onlyStill, onlyMarching}) {
        EXPECT_FALSE(isTransparent(image.pixelColor(32, 45)));
        EXPECT_FALSE(colorNear(image.pixelColor(22, 22), markedColour));
    }
}

// A pass that lags behind the timer makes the next missing frame, not the
// one of the current phase: every cached frame keeps the dashes of its own
// place, so the march never jumps when the phase comes round again.
TEST(SplitGripAndDropIndicator, AFrameMadeLateKeepsTheDashesOfItsPlace)
{
    WTKDropIndicatorView indicator;
    indicator.resize(65, 65);
    indicator.startAnimating();
    indicator.animationTimer()->stop(); // the phases are set by hand
    renderWidget(indicator);
    indicator.setAnimationPhase(3);
    renderWidget(indicator); // makes frame 2 and draws nothing
    ASSERT_EQ(indicator.cachedFrameCount(), 2);

    auto expected = [&](quint64 phase) {
        QImage frame = viewCanvas(65, 65);
        {
            QPainter painter(&frame);
            indicator.drawDropIndicator(painter, QRectF(2, 2, 61, 61), phase, Qt::white);
        }
        QImage image = viewCanvas(65, 65);
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), frame);
        return image;
    };
    ASSERT_NE(expected(2), expected(3)) << "the two phases' dashes differ";
    indicator.setAnimationPhase(2);
    EXPECT_EQ(renderWidget(indicator), expected(2));
    indicator.setAnimationPhase(3);
    EXPECT_EQ(renderWidget(indicator), expected(3));
    EXPECT_EQ(indicator.cachedFrameCount(), 3);
}

// The target's dashes end round, as every outline of the toolkit is stroked:
// its border is the radius-10 outline, 2 wide, 15 on and 4 off, with round
// caps, and a square-capped one covers visibly more of each gap.
TEST(SplitGripAndDropIndicator, DashesEndRound)
{
    const QRectF target(2, 2, 61, 61);
    auto blank = [] {
        QImage image(65, 65, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    };
    auto outline = [&](Qt::PenCapStyle cap) {
        QImage image = blank();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black, 2, Qt::SolidLine, cap, Qt::RoundJoin);
        pen.setDashPattern({15.0 / 2, 4.0 / 2});
        pen.setDashOffset(3.0 / 2);
        painter.strokePath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(target, 10), pen);
        return image;
    };
    // Only the band the border covers is compared; the arrow sits inside it.
    auto border = [](const QImage &image) {
        QList<int> alphas;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (x < 5 || y < 5 || x >= image.width() - 5 || y >= image.height() - 5)
                    alphas.append(qAlpha(image.pixel(x, y)));
        return alphas;
    };

    WTKDropIndicatorView indicator;
    indicator.resize(65, 65);
    QImage drawn = blank();
    {
        QPainter painter(&drawn);
        indicator.drawDropIndicator(painter, target, 3, Qt::black);
    }
    EXPECT_EQ(border(drawn), border(outline(Qt::RoundCap)));
    EXPECT_NE(border(drawn), border(outline(Qt::SquareCap)));
}

// In an item view one chat cell draws every row from the row's name,
// picture and status line; in a dark palette its black and grey texts
// turn light so that they stay readable.
TEST(ChatAndGroupCells, TheDelegateDrawsEachRowWithTheCell)
{
    constexpr int statusRole = Qt::UserRole + 7;
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("Anna Berg"));
    item->setData(square(32, 32, QColor(240, 160, 40)), Qt::DecorationRole);
    item->setData(QStringLiteral("IIIIIIIIIIII HHHHHHHH"), statusRole);
    model.appendRow(item);
    model.appendRow(new QStandardItem(QStringLiteral("Bob")));
    QListView list;
    list.setModel(&model);
    auto *delegate = new WTKIChatTextCellDelegate(statusRole, &list);
    list.setItemDelegate(delegate);

    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.rect = QRect(0, 0, 200, 36);
    EXPECT_GE(delegate->sizeHint(option, model.index(0, 0)).height(), 30) << "a name and a status line under it";

    const auto drawRow = [&](int row, const QPalette &palette) {
        QImage image = galleryCanvas(QSize(200, 36), palette.color(QPalette::Base));
        QStyleOptionViewItem rowOption = option;
        rowOption.palette = palette;
        QPainter painter(&image);
        delegate->paint(&painter, rowOption, model.index(row, 0));
        return image;
    };
    const QImage light = drawRow(0, list.palette());
    EXPECT_EQ(delegate->cell().stringValue(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(delegate->cell().subtitle(), QStringLiteral("IIIIIIIIIIII HHHHHHHH"));
    EXPECT_EQ(delegate->cell().image().size(), QSize(24, 24)) << "a wide picture is scaled to 24 points";
    EXPECT_TRUE(colorNear(light.pixelColor(10, 18), QColor(240, 160, 40)));
    // The next row has neither picture nor status line: none stays from the first.
    drawRow(1, list.palette());
    EXPECT_TRUE(delegate->cell().image().isNull());
    EXPECT_TRUE(delegate->cell().subtitle().isEmpty());

    QPalette dark = list.palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    const QImage night = drawRow(0, dark);
    int lightInk = 0;
    for (int y = 20; y < 36; ++y)
        for (int x = 40; x < 200; ++x)
            lightInk += night.pixelColor(x, y).lightness() > 110 ? 1 : 0;
    EXPECT_GT(lightInk, 20) << "the status line is readable on a dark base";
    // A selected row's texts are white on the dark selection band.
    QStyleOptionViewItem selectedOption = option;
    selectedOption.state |= QStyle::State_Selected;
    QImage selected = galleryCanvas(QSize(200, 36), Qt::white);
    {
        QPainter painter(&selected);
        delegate->paint(&painter, selectedOption, model.index(0, 0));
    }
    int whiteInk = 0;
    for (int y = 20; y < 36; ++y)
        for (int x = 40; x < 200; ++x)
            whiteInk += selected.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    EXPECT_GT(whiteInk, 20);
    saveGalleryImage(QStringLiteral("chat-cell-rows"), galleryRow({light, night, selected}));
}
