// Rows of the Show All page.

#include "WPKIconbarPrefItem.h"
#include "WPKPreferencesIconBar.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QFont>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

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

// Items stand where they were added, 6 points above the row's foot whatever
// its height; a removal leaves a gap that a later sizing does not close,
// and a new item stands next to the last one, never on top of another.
TEST(IconBar, ItemsKeepTheirPlacesAfterARemoval)
{
    WPKPreferencesIconBar row;
    row.resize(580, 100);
    row.show(); // a shown row places its items as it is resized
    std::vector<std::unique_ptr<WPKIconbarPrefItem>> items;
    const auto add = [&] {
        items.push_back(std::make_unique<WPKIconbarPrefItem>(QStringLiteral("item%1").arg(items.size())));
        row.addIconbarItem(items.back().get());
        return items.back().get();
    };
    for (int i = 0; i < 3; ++i)
        add();
    EXPECT_EQ(items[2]->pos(), QPoint(185, 100 - 6 - 48)) << "on the foot line of a row not sized to fit";

    row.removeIconbarItem(items[0].get());
    row.sizeToFit();
    EXPECT_EQ(row.height(), 88);
    row.resize(580, 120);
    EXPECT_EQ(items[1]->pos(), QPoint(100, 120 - 54));
    EXPECT_EQ(items[2]->pos(), QPoint(185, 120 - 54));

    WPKIconbarPrefItem *fourth = add();
    EXPECT_EQ(fourth->pos(), QPoint(270, 120 - 54)) << "next to the last item";
    row.removeIconbarItem(fourth);
    EXPECT_EQ(add()->pos(), QPoint(270, 120 - 54)) << "the place of a last item removed is free again";

    // An item its owner deletes leaves the others where they are.
    items[1].reset();
    row.sizeToFit();
    EXPECT_EQ(items[2]->pos(), QPoint(185, 34));
    for (auto &item : items)
        if (item)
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

// Titles are in the desktop's system font at 11 points, not a face of
// their own.
TEST(IconbarPrefItem, TheTitleIsInTheSystemFontAtElevenPoints)
{
    WPKIconbarPrefItem item(QStringLiteral("com.pelmora.general"));
    EXPECT_EQ(item.font().family(), QApplication::font().family());
    EXPECT_EQ(item.font().pixelSize(), 11);
}

// An icon dragged past the start distance is dragged as a toolbar item: its
// picture held by the centre, its identifier on the drag, a move only; the
// click that began it does not open the pane.
TEST(IconbarPrefItem, DraggingTheIconCarriesItsIdentifierAsAToolbarItem)
{
    WPKIconbarPrefItem item(QStringLiteral("com.pelmora.dates"));
    item.setTitle(QStringLiteral("Dates"));
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    QSignalSpy clicked(&item, &QAbstractButton::clicked);
    QStringList formats;
    QByteArray identifier;
    QPoint hotSpot;
    Qt::DropActions actions;
    bool seen = false;
    // The drag runs its own loop: look at it from inside, then let go.
    QTimer::singleShot(0, &item, [&] {
        if (auto *drag = item.findChild<QDrag *>()) {
            seen = true;
            formats = drag->mimeData()->formats();
            identifier = drag->mimeData()->data(QStringLiteral("NSToolbarItemIdentiferPboardType"));
            hotSpot = drag->hotSpot();
            actions = drag->supportedActions();
        }
        QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(60, 30));
    });
    QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&item, QPoint(20 + QApplication::startDragDistance() + 2, 20));
    QTest::qWait(0);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(formats.contains(QStringLiteral("NSToolbarIndividualItemDragType")));
    EXPECT_EQ(identifier, QByteArray("com.pelmora.dates"));
    EXPECT_EQ(hotSpot, QPoint(42, 24));
    EXPECT_EQ(actions, Qt::MoveAction);
    EXPECT_EQ(clicked.count(), 0);
}

} // namespace
