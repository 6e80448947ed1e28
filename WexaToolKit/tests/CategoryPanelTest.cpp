#include "WTKCategoryPanel.h"

#include <QIcon>
#include <QPixmap>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

// The names of the category sheet: the primary in black on a band of its colour,
// every other in its own colour, black for "No Category" and for a category
// without colour; names only, in the table's plain font, without the
// category's picture.
TEST(CategoryPanelTest, NamesWearTheirCategoriesColours)
{
    QWidget window;
    WTKCategoryPanel panel({QStringLiteral("Assign"), QStringLiteral("Edit"), QStringLiteral("Primary"),
                            QStringLiteral("OK")},
                           &window);
    const QColor green(20, 160, 40), orange(250, 150, 20);
    QPixmap dot(8, 8);
    dot.fill(green);
    panel.setRows({{QStringLiteral("No Category"), QColor(90, 90, 90), {}, false, false, QStringLiteral("none")},
                   {QStringLiteral("Garden"), green, QIcon(dot), true, false, QStringLiteral("garden")},
                   {QStringLiteral("Plain"), QColor(), {}, false, false, QStringLiteral("plain")},
                   {QStringLiteral("Work"), orange, {}, true, true, QStringLiteral("work")}});
    QTableWidget *table = panel.table();
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(0, 1)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(table->item(1, 1)->foreground().color(), green);
    EXPECT_EQ(table->item(2, 1)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(table->item(3, 1)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(table->item(3, 1)->data(WTKCategoryPanel::PrimaryBandRole).value<QColor>(), orange);
    EXPECT_FALSE(table->item(1, 1)->data(WTKCategoryPanel::PrimaryBandRole).isValid());
    EXPECT_EQ(table->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("garden"));
    EXPECT_TRUE(table->item(1, 1)->icon().isNull());
    EXPECT_FALSE(table->item(3, 1)->font().bold());
}
