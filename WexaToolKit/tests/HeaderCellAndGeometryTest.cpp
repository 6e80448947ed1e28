#include "WTKBrowserImageTextCell.h"
#include "WTKCornerPopUpButtonCell.h"
#include "WTKHUDSectionButton.h"
#include "WTKListGeometry.h"
#include "WTKMultiImageCell.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderPopUpButton.h"

#include "GalleryHelper.h"

#include <QFile>
#include <QFontMetricsF>
#include <QListView>
#include <QTemporaryDir>
#include <QPainter>
#include <QPalette>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

QImage canvas(int w = 120, int h = 22)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    return image;
}

TEST(HeaderCell, StyleSettersAndSortState)
{
    WTKTableHeaderCell cell;
    EXPECT_EQ(cell.headerStyle(), WTKTableHeaderStyleNone);
    cell.setDarkGray(true);
    EXPECT_EQ(cell.headerStyle(), WTKTableHeaderStyleDarkGray);
    cell.setGray(false); // NO makes it plain whatever the style was
    EXPECT_EQ(cell.headerStyle(), WTKTableHeaderStyleNone);
    cell.setHeaderStyle(6);
    EXPECT_EQ(cell.headerStyle(), WTKTableHeaderStyleNoSeparator);

    cell.setAsDescending();
    cell.setSelected(true);
    EXPECT_TRUE(cell.isSortedForDrawing());
    cell.setSelected(false);
    EXPECT_EQ(cell.wtkOtherSortDirection(), WTKTableHeaderCell::SortNone);
    EXPECT_EQ(cell.wtkPriority(), -1);
    EXPECT_FALSE(cell.isSortedForDrawing());
    cell.drawSortIndicatorWithFrame(true, 0); // the platform asks for a primary indicator
    EXPECT_TRUE(cell.isSortedForDrawing());
    cell.drawSortIndicatorWithFrame(true, 1); // a secondary sort is not "sorted"
    EXPECT_FALSE(cell.isSortedForDrawing());
}

TEST(HeaderCell, ArchiveAndCopyKeepStyleAndClientDirection)
{
    WTKTableHeaderCell cell(QStringLiteral("Name"));
    cell.setDarkGray(true);
    cell.setAsAscending();
    cell.setHeaderImage(QImage(4, 4, QImage::Format_ARGB32));
    QVariantMap archive;
    cell.encodeWithCoder(archive);
    EXPECT_EQ(archive.value(QStringLiteral("WTKTableHeaderStyle")).toLongLong(), 4);
    EXPECT_EQ(archive.value(QStringLiteral("WTKTableHeaderOtherSortDirection")).toLongLong(), 2);
    WTKTableHeaderCell decoded;
    decoded.initWithCoder(archive);
    EXPECT_EQ(decoded.headerStyle(), 4);
    WTKTableHeaderCell missing;
    missing.initWithCoder({});
    EXPECT_EQ(missing.headerStyle(), 0);
    const auto copy = cell.copy();
    EXPECT_EQ(copy->headerStyle(), 4);
    EXPECT_EQ(copy->wtkOtherSortDirection(), 2);
    EXPECT_TRUE(copy->headerImage().isNull());
    cell.setStringValue(QStringLiteral("Other")); // keeps the image
    EXPECT_FALSE(cell.headerImage().isNull());
}

TEST(HeaderCell, DrawingTable)
{
    struct Case {
        const char *name;
        int style;
        int state;
        bool sortedAscending;
        bool lastColumn;
        QColor topFill;      // at (60, 1)
        QColor rightEdge;    // at (w - 1, 10); invalid: not the edge colour
    };
    const auto gray = [](qreal level) { return QColor::fromRgbF(float(level), float(level), float(level)); };
    const Case cases[] = {
        {"light band", WTKTableHeaderStyleLightGray, 0, false, false, gray(0.95), gray(0.95)},
        {"gray off", WTKTableHeaderStyleGray, 0, false, false, gray(0.859), QColor(126, 126, 126)},
        {"gray on", WTKTableHeaderStyleGray, 1, false, false, gray(0.759), gray(0.539)},
        {"gray sorted", WTKTableHeaderStyleGray, 0, true, false, QColor::fromRgbF(0.761f, 0.812f, 0.867f), QColor()},
        {"dark gray off", WTKTableHeaderStyleDarkGray, 0, false, false, QColor(110, 110, 110), QColor(126, 126, 126)},
        {"gray last column has no right edge", WTKTableHeaderStyleGray, 0, false, true, gray(0.859), QColor()},
        {"no separator", WTKTableHeaderStyleNoSeparator, 0, false, false, QColor(237, 237, 237), QColor()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WTKTableHeaderCell cell; // no title: only the background shows
        cell.setHeaderStyle(c.style);
        cell.setState(c.state);
        QImage image = canvas();
        QPainter painter(&image);
        WTKTableHeaderCell::DrawContext context;
        context.inTableHeaderView = true;
        context.isLastColumn = c.lastColumn;
        if (c.sortedAscending)
            context.sortAscending = true;
        cell.drawWithFrame(painter, QRectF(image.rect()), context);
        painter.end();
        const QColor top = image.pixelColor(60, 0);
        EXPECT_NEAR(top.red(), c.topFill.red(), 3);
        EXPECT_NEAR(top.blue(), c.topFill.blue(), 3);
        const QColor edge = image.pixelColor(image.width() - 1, 10);
        if (c.rightEdge.isValid()) {
            EXPECT_NEAR(edge.red(), c.rightEdge.red(), 8);
        } else if (c.style != WTKTableHeaderStyleGray || !c.sortedAscending) {
            EXPECT_NEAR(edge.red(), image.pixelColor(image.width() - 3, 10).red(), 2); // same as the fill
        }
        // Bottom line in the grey styles.
        if (c.style == WTKTableHeaderStyleGray) {
            EXPECT_NEAR(image.pixelColor(60, image.height() - 1).red(), 85, 2);
        }
    }
}

// The HUD headers of lists and of HUD sections are one strip: the header
// cell and the header pop-up draw the section button's two pictures.
TEST(HeaderCell, HUDStyleDrawsTheSectionButtonsPictures)
{
    WTKHUDSectionButton::setupImages();
    ASSERT_FALSE(HUDBackgroundImage.isNull());
    ASSERT_FALSE(HUDRightImage.isNull());
    const int h = HUDBackgroundImage.height();
    const int r = HUDRightImage.width();
    WTKTableHeaderCell cell; // no title: only the strip shows
    cell.setHUDMode(true);
    QImage image = canvas(120, h);
    {
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(image.rect()), {});
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(image.pixelColor(20, y), HUDBackgroundImage.pixelColor(0, y)) << y;
        EXPECT_EQ(image.pixelColor(120 - r, y), HUDRightImage.pixelColor(0, y)) << y;
    }

    WTKTableHeaderPopUpButton button;
    button.setHUDMode(true);
    button.addItem(QString());
    button.resize(120, h);
    const QImage drawn = galleryGrab(button);
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(drawn.pixelColor(60, y), HUDBackgroundImage.pixelColor(0, y)) << y;
}

TEST(HeaderCell, SortIndicatorAppearsForThePrimarySortOnly)
{
    auto indicatorPixels = [](WTKTableHeaderCell &cell, std::optional<bool> ascending, qint64 priority) {
        QImage image = canvas();
        QPainter painter(&image);
        WTKTableHeaderCell::DrawContext context;
        context.sortAscending = ascending;
        context.sortPriority = priority;
        cell.drawWithFrame(painter, QRectF(image.rect()), context);
        painter.end();
        int dark = 0;
        for (int x = image.width() - 12; x < image.width() - 3; ++x)
            for (int y = 8; y < image.height() - 3; ++y)
                dark += image.pixelColor(x, y).lightness() < 100;
        return dark;
    };
    WTKTableHeaderCell cell;
    cell.setGray(true);
    EXPECT_EQ(indicatorPixels(cell, std::nullopt, 0), 0);
    EXPECT_GT(indicatorPixels(cell, true, 0), 4);
    EXPECT_EQ(indicatorPixels(cell, true, 1), 0);
    cell.setAsDescending();
    cell.setSelected(true);
    EXPECT_GT(indicatorPixels(cell, std::nullopt, 0), 4); // the client's direction alone
}

TEST(CornerCell, PictureByStyleAndTopLine)
{
    WTKCornerPopUpButtonCell cell;
    cell.setHeaderStyle(1);
    QImage image = canvas(16, 24);
    QPainter painter(&image);
    cell.drawWithFrame(painter, QRectF(0, 0, 16, 24), false, QPalette(Qt::white));
    painter.end();
    EXPECT_NEAR(image.pixelColor(8, 0).red(), 85, 2); // the dark top line
    EXPECT_NE(WTKCornerPopUpButtonCell::cornerImage(true, false), WTKCornerPopUpButtonCell::cornerImage(false, false));
    EXPECT_NE(WTKCornerPopUpButtonCell::cornerImage(true, true), WTKCornerPopUpButtonCell::cornerImage(true, false));
}

// The corner follows the list's palette as the header cells beside it do: a
// light button with dark bars in a light palette, a dark one with light bars
// in a dark palette.
TEST(CornerCell, FollowsThePalette)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    const auto drawn = [](const QPalette &palette) {
        WTKCornerPopUpButtonCell cell;
        QImage image = canvas(16, 24);
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(0, 0, 16, 24), false, palette);
        return image;
    };
    const QImage light = drawn(QPalette(Qt::white));
    EXPECT_GT(light.pixelColor(14, 4).lightness(), 200) << "the button";
    EXPECT_LT(light.pixelColor(5, 12).lightness(), 110) << "a bar";
    const QImage shaded = drawn(dark);
    EXPECT_LT(shaded.pixelColor(14, 4).lightness(), 80) << "the button";
    EXPECT_GT(shaded.pixelColor(5, 12).lightness(), 150) << "a bar";
}

TEST(HeaderPopUp, TitleAndArrowGeometry)
{
    const QRectF bounds(0, 0, 100, 20);
    EXPECT_EQ(WTKTableHeaderPopUpButton::titleRect(bounds, 40), QRectF(4, 2, 44, 20));
    EXPECT_EQ(WTKTableHeaderPopUpButton::titleRect(bounds, 400), QRectF(4, 2, 90, 20)); // truncated at w - 14
    const QPointF arrows = WTKTableHeaderPopUpButton::arrowsOrigin(bounds, 40, 10);
    EXPECT_EQ(arrows, QPointF(48, 3));
}

// A HUD chooser lets its panel show through; any other one is opaque, and
// the window beneath is spared painting only while the header background
// really covers the button.
TEST(HeaderPopUp, OpaqueOutsideHUDModeAndCoveredOnlyWithItsBackground)
{
    struct Case {
        bool hud;
        bool background;
        bool opaque;
        bool coversBounds;
    };
    const Case cases[] = {{false, true, true, true}, {false, false, true, false},
                          {true, true, false, false}, {true, false, false, false}};
    WTKTableHeaderPopUpButton button;
    EXPECT_TRUE(button.drawBackground()) << "set up as a button placed in a window";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "hud " << c.hud << " background " << c.background);
        button.setHUDMode(c.hud);
        button.setDrawBackground(c.background);
        EXPECT_EQ(button.isOpaque(), c.opaque);
        EXPECT_EQ(button.testAttribute(Qt::WA_OpaquePaintEvent), c.coversBounds);
    }
}

// The arrows show while the chooser may be used; the header background, once
// made, stays even when the button turns to HUD mode later.
TEST(HeaderPopUp, ArrowsWhileEnabledAndTheFirstBackgroundStays)
{
    const int w = 120, h = 20;
    auto arrowsArea = [&](WTKTableHeaderPopUpButton &button) {
        const qreal titleWidth = QFontMetricsF(button.font()).horizontalAdvance(button.currentText());
        const QRectF title = WTKTableHeaderPopUpButton::titleRect(QRectF(0, 0, w, h), titleWidth);
        const QImage &arrows = WTKTableHeaderPopUpButton::popUpArrows(false);
        const QPointF origin = WTKTableHeaderPopUpButton::arrowsOrigin(QRectF(0, 0, w, h), title.width() - 4,
                                                                       arrows.height());
        return QRect(origin.toPoint(), arrows.size());
    };
    auto darkPixels = [](const QImage &image, const QRect &area) {
        bool any = false;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                any = any || image.pixelColor(x, y).lightness() < 90;
        return any;
    };

    WTKTableHeaderPopUpButton button;
    button.addItem(QStringLiteral("All"));
    button.resize(w, h);
    const QRect area = arrowsArea(button);
    const QImage enabled = galleryGrab(button);
    EXPECT_TRUE(darkPixels(enabled, area)) << "arrows after the title";
    button.setEnabled(false);
    EXPECT_FALSE(darkPixels(galleryGrab(button), area)) << "a disabled chooser draws no arrows";

    // Drawn once outside HUD mode, then switched: the header background stays.
    button.setEnabled(true);
    button.setHUDMode(true);
    const QImage switched = galleryGrab(button);
    WTKHUDSectionButton::setupImages();
    ASSERT_FALSE(HUDBackgroundImage.isNull());
    for (int y = 1; y < std::min(h - 1, HUDBackgroundImage.height()); ++y) {
        EXPECT_EQ(switched.pixelColor(100, y), enabled.pixelColor(100, y)) << y;
        EXPECT_NE(switched.pixelColor(100, y), HUDBackgroundImage.pixelColor(0, y)) << y;
    }
}

TEST(ListGeometry, StripesContinueIntoVirtualRows)
{
    WTKStripeGeometry g;
    g.rowCount = 2;
    g.rowRect = [](int row) { return QRectF(0, row * 20, 100, 20); };
    g.step = 20;
    g.width = 100;
    const auto rects = WTKStripeRects(g, QRectF(0, 0, 100, 110), 2);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].size(), 3); // rows 0, 2, 4
    EXPECT_EQ(rects[1].size(), 3); // rows 1, 3, 5 (5 clipped)
    EXPECT_EQ(rects[1].last(), QRectF(0, 100, 100, 10));
    // An empty list is striped from its top, first colour first.
    g.rowCount = 0;
    const auto empty = WTKStripeRects(g, QRectF(0, 30, 100, 20), 2);
    EXPECT_EQ(empty[1].first(), QRectF(0, 30, 100, 10));
    EXPECT_EQ(empty[0].first(), QRectF(0, 40, 100, 10));
}

TEST(ListGeometry, RowColourAndPulseShapes)
{
    const QRectF row(0, 10, 200, 20);
    EXPECT_EQ(WTKRowColorRect(row, WTKListKind::Table), QRectF(2, 10, 196, 19));
    EXPECT_EQ(WTKRowColorRadius(WTKRowColorRect(row, WTKListKind::Outline), WTKListKind::Outline), 4);
    EXPECT_EQ(WTKRowColorRadius(QRectF(0, 0, 10, 23), WTKListKind::Outline), 6);
    EXPECT_EQ(WTKRowColorRadius(QRectF(0, 0, 10, 23), WTKListKind::Table), 8);
    EXPECT_EQ(WTKPulseRect(row, 1, WTKListKind::Table).rect, QRectF(1, 12, 198, 14));
    EXPECT_EQ(WTKPulseRect(row, 0, WTKListKind::Outline).rect, QRectF(0, 11, 200, 18));
    EXPECT_TRUE(WTKPulseRect(row, 2, WTKListKind::Outline).rect.isEmpty());
    EXPECT_NEAR(WTKPulseIntensity(0.0), 1.0, 1e-9);
    EXPECT_NEAR(WTKPulseIntensity(0.5), 0.0, 1e-4);
    EXPECT_NEAR(WTKPulseIntensity(1.0), 1.0, 1e-4);
}

TEST(SmallCells, MultiImageCellPlacesItsImagesAndTurnsWhiteWhenHighlighted)
{
    const auto rects = WTKMultiImageCell::imageRects(QRectF(10, 0, 100, 20), 3, QSize(12, 12));
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0].x(), 10);
    EXPECT_EQ(rects[1].x(), 24);
    EXPECT_EQ(rects[2].x(), 38);

    WTKMultiImageCell cell;
    QImage red(12, 12, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage image = canvas(100, 20);
    QPainter painter(&image);
    cell.setNumberOfImages(0, red);
    cell.drawWithFrame(painter, QRectF(0, 0, 100, 20), false);
    EXPECT_EQ(image.pixelColor(5, 10), QColor(Qt::magenta)); // count 0 draws nothing
    cell.setNumberOfImages(2, red);
    cell.drawWithFrame(painter, QRectF(0, 0, 100, 20), true);
    EXPECT_EQ(cell.cellImage(), WTKMultiImageCell::whiteStarImage()); // white from now on
    cell.setCellImage(red);
    EXPECT_EQ(cell.cellImage(), red);
}

TEST(SmallCells, BrowserCellKeepsASixteenPointCopyOfItsIcon)
{
    WTKBrowserImageTextCell cell;
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::blue);
    cell.setIconImage(icon);
    icon.fill(Qt::green);
    EXPECT_EQ(cell.iconImage().size(), QSize(16, 16));
    EXPECT_EQ(cell.iconImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(WTKBrowserImageTextCell::iconColumnRect(QRectF(0, 0, 100, 20), QSize(16, 16)).width(), 22);
    EXPECT_EQ(WTKBrowserImageTextCell::iconRect(QRectF(0, 0, 100, 20), QSize(16, 16)), QRectF(4, 2, 16, 16));
}


TEST(SmallCells, BrowserAndMultiImageCellsInALiveList)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(40, 150, 60));
    QStandardItemModel names;
    for (const char *name : {"Inbox", "Sent", "Notes"})
        names.appendRow(new QStandardItem(QString::fromLatin1(name)));
    QListView browser;
    WTKBrowserImageTextCell browserCell;
    browserCell.setIconImage(icon);
    browser.setItemDelegate(&browserCell);
    browser.setModel(&names);
    browser.resize(140, 80);
    browser.setCurrentIndex(names.index(1, 0));
    browser.show();

    QImage gold(12, 12, QImage::Format_ARGB32_Premultiplied);
    gold.fill(QColor(230, 170, 20));
    QStandardItemModel rows(2, 1);
    QListView ratings;
    WTKMultiImageCell starCell;
    starCell.setNumberOfImages(3, gold);
    ratings.setItemDelegate(&starCell);
    ratings.setModel(&rows);
    ratings.resize(140, 60);
    ratings.show();

    const QImage browserShot = galleryGrab(*browser.viewport());
    const QImage ratingShot = galleryGrab(*ratings.viewport());
    QImage sheet(280, 80, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, browserShot);
    painter.drawImage(140, 0, ratingShot);
    painter.end();
    saveGalleryImage(QStringLiteral("cells-small-list-cells"), sheet);

    // Each row shows the icon at the left of its title, then the title's text.
    for (int row = 0; row < 3; ++row) {
        const QRect item = browser.visualRect(names.index(row, 0));
        const QRectF iconAt = WTKBrowserImageTextCell::iconRect(QRectF(item), icon.size());
        EXPECT_EQ(browserShot.pixelColor(iconAt.center().toPoint()), QColor(40, 150, 60)) << row;
        bool text = false;
        for (int x = int(iconAt.right()) + 4; x < item.right() && !text; ++x)
            for (int y = item.top(); y <= item.bottom() && !text; ++y)
                text = qAbs(browserShot.pixelColor(x, y).lightness() - browserShot.pixelColor(item.right() - 2, y).lightness()) > 80;
        EXPECT_TRUE(text) << row;
    }
    // Three stars side by side in a row.
    const QRect first = ratings.visualRect(rows.index(0, 0));
    for (const QRectF &star : WTKMultiImageCell::imageRects(QRectF(first), 3, gold.size()))
        EXPECT_EQ(ratingShot.pixelColor(star.center().toPoint()), QColor(230, 170, 20));
}

} // namespace

// A header shows an image file in place of its title, centred; a path that
// names no readable image leaves the header as it was.
TEST(HeaderCell, AnImageFileTakesThePlaceOfTheTitle)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 0, 0));
    const QString path = folder.filePath(QStringLiteral("status.png"));
    ASSERT_TRUE(picture.save(path));
    QFile notAnImage(folder.filePath(QStringLiteral("note.png")));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("plain text");
    notAnImage.close();

    const struct {
        const char *name;
        QString path;
        bool showsImage;
    } cases[] = {
        {"an image file", path, true},
        {"a missing file", folder.filePath(QStringLiteral("missing.png")), false},
        {"a file that is no image", notAnImage.fileName(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WTKTableHeaderCell cell(QStringLiteral("Status"));
        cell.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cell.setHeaderImageWithPath(c.path);
        EXPECT_EQ(cell.headerImage().isNull(), !c.showsImage);
        EXPECT_EQ(cell.title(), c.showsImage ? QString() : QStringLiteral("Status"));
        QWidget view;
        QImage image = canvas(60, 20);
        QPainter painter(&image);
        WTKTableHeaderCell::DrawContext context;
        context.view = &view;
        cell.drawWithFrame(painter, QRectF(image.rect()), context);
        painter.end();
        // The picture sits in the middle of the header.
        EXPECT_EQ(image.pixelColor(30, 10) == QColor(200, 0, 0), c.showsImage);
    }
}

// A header picture is drawn dark on the light header; in a dark palette it
// turns light with the header, so that it stays visible.
TEST(HeaderCell, APictureTurnsLightWithADarkPalette)
{
    QImage picture(12, 12, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 40, 40));
    WTKTableHeaderCell cell;
    cell.setHeaderStyle(WTKTableHeaderStyleTopLine);
    cell.setHeaderImage(picture);
    cell.setAlignment(Qt::AlignCenter);
    const auto pictureLightness = [&](const QPalette &palette) {
        QWidget view;
        view.setPalette(palette);
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(palette.color(QPalette::Window));
        QPainter painter(&image);
        WTKTableHeaderCell::DrawContext context;
        context.view = &view;
        cell.drawWithFrame(painter, QRectF(image.rect()), context);
        painter.end();
        return image.pixelColor(20, 10).lightness();
    };
    QPalette dark(QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    QPalette light(QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    EXPECT_LT(pictureLightness(light), 80);
    EXPECT_GT(pictureLightness(dark), 150);
}
