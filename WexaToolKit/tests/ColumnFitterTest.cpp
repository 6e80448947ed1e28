// The spare width of a table goes to the columns that cut their text, then
// to the last column as far as it may grow; what was given is taken back
// when the table narrows, and a width given to a column is its own.

#include "WTKColumnFitter.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

TEST(ColumnFitter, SpareWidthGoesToCutColumnsThenToTheLastColumn)
{
    struct Case
    {
        const char *what;
        QList<WTKColumnFit> columns;
        int available;
        QList<int> widths;
    };
    const Case cases[] = {
        {"a cut name grows; a last column at its most takes none of the rest",
         {{100, 180, 300}, {100, 90, 350}, {94, 94, 94}}, 500, {180, 100, 94}},
        {"the rest goes to a last column that may grow",
         {{100, 180, 300}, {100, 90, 350}}, 500, {180, 320}},
        {"two cut columns share a room too small for both evenly",
         {{100, 200, 300}, {100, 200, 300}}, 260, {130, 130}},
        {"a column needing less than its share leaves the rest to the other",
         {{100, 110, 300}, {100, 300, 300}}, 300, {110, 190}},
        {"no column grows past its most",
         {{100, 400, 150}, {50, 50, 60}}, 600, {150, 60}},
        {"what the last column cannot take stays empty",
         {{100, 100, 300}, {50, 50, 60}}, 400, {100, 60}},
        {"columns wider than the viewport are left as they are",
         {{300, 400, 500}, {300, 300, 500}}, 400, {300, 300}},
        {"no room: nothing changes", {{100, 200, 300}}, 100, {100}},
        {"no columns", {}, 300, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WTKFitColumnWidths(c.columns, c.available), c.widths);
    }
}

// A table of a long name column and a narrow last column of fixed width.
TEST(ColumnFitter, ATableGivesBackWhatItAddedAndSharesFromAWidthGiven)
{
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Rating")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Élodie Moreau-Lindqvist of Montréal-Nord")));
    QTableView table;
    table.setModel(&model);
    table.horizontalHeader()->resizeSection(0, 80);
    table.horizontalHeader()->resizeSection(1, 60);
    auto *fitter = new WTKColumnFitter(&table);
    fitter->setMaximumWidth(1, 60);
    table.resize(600, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    fitter->fit();
    QHeaderView *header = table.horizontalHeader();
    const int needed = static_cast<const QAbstractItemView &>(table).sizeHintForColumn(0);
    ASSERT_GT(needed, 80);
    ASSERT_LT(needed + 60, table.viewport()->width());
    EXPECT_EQ(header->sectionSize(1), 60) << "the last column, at its most, takes none of the room";
    EXPECT_EQ(header->sectionSize(0), needed) << "the name shows whole";

    // Narrower: what was added goes first, down to the name's own width.
    table.resize(200, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), std::max(80, std::min(needed, table.viewport()->width() - 60)));

    // A width given to the column (a stored one) is its own from then on:
    // the room is shared out again from it at once.
    header->resizeSection(0, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), std::max(120, std::min(needed, table.viewport()->width() - 60)));
    table.resize(700, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), std::max(120, needed));
    table.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), std::max(120, std::min(needed, table.viewport()->width() - 60)));
}
