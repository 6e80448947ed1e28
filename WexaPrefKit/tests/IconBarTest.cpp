// Rows of the Show All page.

#include "WPKIconbarPrefItem.h"
#include "WPKPreferencesIconBar.h"

#include <QAction>
#include <QFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(IconBarGeometry, RowHeights)
{
    const struct {
        int items, height;
    } cases[] = {{0, 36}, {1, 88}, {3, 88}, {6, 88}, {7, 140}, {12, 140}, {13, 192}};
    for (const auto &c : cases)
        EXPECT_EQ(WPKIconBarGeometry::rowHeight(580, c.items), c.height) << c.items;
    EXPECT_EQ(WPKIconBarGeometry::itemsPerLine(40), 1) << "at least one item a line";
}

TEST(IconBar, ThreeItemsOnARow)
{
    WPKPreferencesIconBar row;
    row.resize(580, 20);
    std::vector<std::unique_ptr<WPKIconbarPrefItem>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<WPKIconbarPrefItem>(QStringLiteral("item%1").arg(i)));
        row.addIconbarItem(items.back().get());
    }
    row.addIconbarItem(items.front().get());
    row.addIconbarItem(nullptr);
    row.setCategoryNameString(QStringLiteral("General"));
    row.setCategoryNameString(QString());
    row.sizeToFit();
    EXPECT_EQ(row.iconbarArray().size(), 3);
    EXPECT_EQ(row.height(), 88);
    EXPECT_EQ(row.categoryNameString(), QStringLiteral("General"));
    // 6 points above the row's foot: y = 88 − 6 − 48.
    const int xs[] = {15, 100, 185};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[i]->pos(), QPoint(xs[i], 34)) << i;
    row.removeIconbarItem(items[1].get());
    EXPECT_EQ(items[2]->pos(), QPoint(185, 34)) << "the others keep their places";
    for (auto &item : items)
        item->setParent(nullptr);
}

TEST(IconbarPrefItem, TitleAndImageMirroredToTheToolbarItem)
{
    WPKIconbarPrefItem item(QStringLiteral("com.pelmora.general"));
    item.setTitle(QStringLiteral("General"));
    EXPECT_EQ(item.toolbarItem()->text(), QStringLiteral("General"));
    EXPECT_EQ(item.toolbarItem()->toolTip(), QStringLiteral("General"));
    EXPECT_EQ(item.size(), QSize(85, 48));
    item.setCategoryName(QStringLiteral("Main"));
    item.setCategoryName(QString());
    EXPECT_EQ(item.categoryName(), QStringLiteral("Main"));
    item.setDescriptionList({QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(item.descriptionListAsString(), QStringLiteral("one\ntwo"));
}

// The title under the image fits whole inside the fixed-size button, with
// room for its letters' descenders, for the fonts a desktop may give it (a
// text-under-icon tool button needs more height than the row gives it, and
// drew "Sharing" and "Types" without their lower parts).
TEST(IconbarPrefItem, TheTitleIsDrawnWholeUnderTheImage)
{
    for (const int pixels : {11, 13, 16}) {
        WPKIconbarPrefItem item(QStringLiteral("com.pelmora.sharing"));
        QFont font = item.font();
        font.setPixelSize(pixels);
        item.setFont(font);
        item.setTitle(QStringLiteral("Sharing"));
        const QRect title = item.titleRect();
        EXPECT_TRUE(item.rect().contains(title)) << pixels;
        EXPECT_GE(title.height(), item.fontMetrics().height()) << pixels;
        EXPECT_EQ(item.imageRect().size(), QSize(32, 32)) << pixels;
        EXPECT_TRUE(item.rect().contains(item.imageRect())) << pixels;
        // Below the image, as far as the button's height allows.
        EXPECT_GE(title.top(), std::min(item.imageRect().bottom() + 1, item.height() - title.height())) << pixels;
    }
}

} // namespace
