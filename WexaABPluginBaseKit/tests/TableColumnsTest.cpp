#include "WABTableColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>

#include <gtest/gtest.h>

// A column with nothing stored starts at its first width, or wider where its
// header's title needs more room, as far as its maximum lets it.
TEST(TableColumns, AColumnStartsWideEnoughForItsTitleWithinItsMaximum)
{
    using WABTableColumns::Column;
    const struct {
        const char *what;
        Column column;
        int headerWidth, expected;
    } cases[] = {
        {"the title fits the first width", {QStringLiteral("a"), {}, 40, 90, 200}, 60, 90},
        {"a wider title widens the column", {QStringLiteral("b"), {}, 40, 60, 200}, 84, 84},
        {"but not past the maximum", {QStringLiteral("c"), {}, 70, 70, 70}, 110, 70},
        {"no first width: twice the minimum", {QStringLiteral("d"), {}, 30, 0, 100}, 20, 60},
        {"no maximum", {QStringLiteral("e"), {}, 20, 50, 0}, 300, 300},
        {"a maximum under the minimum is the minimum", {QStringLiteral("f"), {}, 50, 40, 30}, 90, 50},
        {"one width without a first one: as wide as its title", {QStringLiteral("g"), {}, 70, 0, 70}, 110, 110},
        {"but never under that width", {QStringLiteral("h"), {}, 70, 0, 70}, 40, 70},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABTableColumns::initialWidth(c.column, c.headerWidth), c.expected) << c.what;
        // A column of one width keeps the width it starts with.
        if (c.column.minWidth == c.column.maxWidth)
            EXPECT_EQ(WABTableColumns::widthLimits(c.column, c.headerWidth), std::make_pair(c.expected, c.expected))
                << c.what;
    }
}

// Laid out with nothing stored, a column whose title is longer than its
// first width shows the title whole.
TEST(TableColumns, ShownColumnsGetTheirHeadersWidth)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Before due date of the step"), QStringLiteral("Title"),
                                     QStringLiteral("Notes")});
    QHeaderView header(Qt::Horizontal);
    header.setModel(&model);
    const QList<WABTableColumns::Column> columns{{QStringLiteral("due"), {}, 40, 60, 400},
                                                 {QStringLiteral("title"), {}, 40, 120, 400},
                                                 {QStringLiteral("notes"), {}, 40, 60, 400}};
    WABTableColumns::applyShown(&header, columns, {QStringLiteral("due"), QStringLiteral("title"), QStringLiteral("notes")},
                                {{QStringLiteral("due"), std::nullopt}, {QStringLiteral("title"), std::nullopt},
                                 {QStringLiteral("notes"), 45}});
    EXPECT_GE(header.sectionSize(0), header.sectionSizeHint(0));
    EXPECT_GT(header.sectionSize(0), 60);
    EXPECT_EQ(header.sectionSize(1), 120);
    // A stored width stays as it was stored.
    EXPECT_EQ(header.sectionSize(2), 45);
}
