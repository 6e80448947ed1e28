#include "WTKColumnsManagement.h"
#include "WTKListAnimator.h"
#include "WTKListSupport.h"
#include "WTKOutlineView.h"
#include "WTKOutlineViewDelegate.h"
#include "WTKScrollView.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"

#include "platform/ui/PaletteColors.h"

#include <QApplication>
#include <QPalette>
#include <QPainter>
#include <QProxyStyle>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TableFixture : ::testing::Test
{
    WTKTableView table;
    QStandardItemModel model{4, 2};

    void SetUp() override
    {
        for (int row = 0; row < 4; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        table.setModel(&model);
        table.resize(200, 200);
        table.show();
    }
    QPoint rowPoint(int row) { return QPoint(20, table.rowViewportPosition(row) + table.rowHeight(row) / 2); }
};

TEST_F(TableFixture, SelectingRowsSelectsRunsOfRowsWithTheLastAsCurrent)
{
    model.setRowCount(12);
    // A row counts as selected only with every column of it.
    model.setColumnCount(3);
    const struct
    {
        const char *name;
        QList<int> rows;
        QList<int> selected;
        int ranges;
        int current;
    } cases[] = {
        {"scattered, repeated, out of range", {5, 1, 2, 3, 9, -1, 40, 2}, {1, 2, 3, 5, 9}, 3, 2},
        {"one run in reverse", {7, 6, 5, 4}, {4, 5, 6, 7}, 1, 4},
        {"nothing valid", {-3, 99}, {}, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        table.clearSelection();
        table.selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        table.selectRowIndexes(c.rows, false);
        QList<int> selected;
        for (const QModelIndex &index : table.selectionModel()->selectedRows())
            selected << index.row();
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(table.selectionModel()->selection().size(), c.ranges);
        if (c.current >= 0)
            EXPECT_EQ(table.selectionModel()->currentIndex().row(), c.current);
    }
    // Extending keeps what was selected.
    table.selectRowIndexes({0}, false);
    table.selectRowIndexes({10, 11}, true);
    EXPECT_EQ(table.selectionModel()->selectedRows().size(), 3);
}

TEST_F(TableFixture, PulseAndProgressTimersRunOnlyWhileRowsAreAnimated)
{
    table.startPulseAtRow(-1);
    EXPECT_FALSE(table.animator().isPulsing());
    table.startPulseAtRow(1);
    table.startPulseAtRow(3);
    EXPECT_TRUE(table.animator().isPulsing());
    table.animator().advancePulse();
    EXPECT_NEAR(table.pulsedAlpha(), 0.9045, 1e-3); // cos²(0.1 π)
    table.startPulseAtRow(2); // a second row does not restart the clock
    EXPECT_NEAR(table.animator().pulseClock(), 0.1, 1e-9);
    table.stopPulseAtRow(1);
    table.stopPulseAtRow(3);
    EXPECT_TRUE(table.animator().isPulsing());
    table.stopPulseAtRow(2);
    EXPECT_FALSE(table.animator().isPulsing());
    EXPECT_TRUE(table.pulsedRowIndexSet().isEmpty());

    table.startProgressAtRow(1, -1);
    EXPECT_FALSE(table.animator().isProgressing());
    table.startProgressAtRow(1, 1);
    EXPECT_EQ(table.progressedColumn(), 1);
    EXPECT_TRUE(table.animator().isProgressing());
    table.stopProgressAtRow(1);
    EXPECT_FALSE(table.animator().isProgressing());
    EXPECT_EQ(table.progressedColumn(), -1);
}

// Auto-hiding sets the modes of the toolkit's scroll view around the table
// (automatic for yes, always for no); a table anywhere else scrolls itself.
TEST(TableScrollers, AutoHideSetsTheEnclosingToolkitScrollViewsModes)
{
    WTKScrollView scrollView;
    auto *inside = new WTKTableView;
    scrollView.setWidget(inside);
    const Qt::ScrollBarPolicy ownVertical = inside->verticalScrollBarPolicy();

    inside->setAutoHideVerticalScrollbar(false);
    inside->setAutoHideHorizontalScrollbar(false);
    EXPECT_EQ(scrollView.verticalScrollingMode(), WTKScrollingAlways);
    EXPECT_EQ(scrollView.horizontalScrollingMode(), WTKScrollingAlways);
    inside->setAutoHideVerticalScrollbar(true);
    inside->setAutoHideHorizontalScrollbar(true);
    EXPECT_EQ(scrollView.verticalScrollingMode(), WTKScrollingAutomatic);
    EXPECT_EQ(scrollView.horizontalScrollingMode(), WTKScrollingAutomatic);
    EXPECT_EQ(inside->verticalScrollBarPolicy(), ownVertical);

    WTKTableView alone;
    alone.setAutoHideVerticalScrollbar(false);
    EXPECT_EQ(alone.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    alone.setAutoHideVerticalScrollbar(true);
    EXPECT_EQ(alone.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// A table's HUD mode turns its stripes on and leaves them on; an outline's
// leaves its stripes as they were set, and with them on draws the HUD ones.
TEST(ListLook, HUDModeTurnsATablesStripesOnAndLeavesAnOutlinesAlone)
{
    WTKTableView table;
    EXPECT_FALSE(table.usesAlternatingRowBackgroundColors());
    table.setHUDMode(true);
    EXPECT_TRUE(table.usesAlternatingRowBackgroundColors());
    table.setHUDMode(false);
    EXPECT_TRUE(table.usesAlternatingRowBackgroundColors());

    WTKOutlineView outline;
    outline.setHUDMode(true);
    EXPECT_FALSE(outline.usesAlternatingRowBackgroundColors());
    outline.setHUDMode(false);
    EXPECT_FALSE(outline.usesAlternatingRowBackgroundColors());
    // With stripes on, HUD stripes under its rows and below them.
    QStandardItemModel model(3, 1);
    outline.setModel(&model);
    outline.resize(120, 120);
    const QImage plain = outline.viewport()->grab().toImage();
    outline.setUsesAlternatingRowBackgroundColors(true);
    outline.setHUDMode(true);
    const QImage hud = outline.viewport()->grab().toImage();
    EXPECT_NE(hud.pixelColor(5, 100), plain.pixelColor(5, 100));
}

TEST_F(TableFixture, AClickRemembersThePreviousRowAndEmptySpaceDeselects)
{
    class Deselecting : public WTKTableViewDelegate
    {
    public:
        int calls = 0;
        bool deselectSelectionForTableView(WTKTableView *) override { return ++calls; }
    } delegate;
    table.setDelegate(&delegate);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowPoint(2));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_EQ(table.selectedRow(), 0);
    EXPECT_EQ(table.lastSelectedRow(), 2);
    EXPECT_EQ(delegate.calls, 0);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(20, table.viewport()->height() - 3));
    EXPECT_EQ(delegate.calls, 1);
    table.setDelegate(nullptr);
}

TEST_F(TableFixture, ContextMenusComeFromTheSourceUnlessTheRowMayNotBeSelected)
{
    class Menus : public WTKTableViewDelegate
    {
    public:
        QMenu menu;
        int refusedRow = -1;
        std::optional<QMenu *> tableViewMenuForTableColumn(WTKTableView *, int, int) override { return &menu; }
        std::optional<bool> tableViewShouldSelectRow(WTKTableView *, int row) override { return row != refusedRow; }
    } delegate;
    delegate.refusedRow = 3;
    table.setDelegate(&delegate);
    EXPECT_EQ(table.menuForEvent(rowPoint(1)), &delegate.menu);
    EXPECT_EQ(table.selectedRow(), 1); // the clicked row became the selection
    EXPECT_EQ(table.menuForEvent(rowPoint(3)), nullptr);
    EXPECT_EQ(table.menuForEvent(QPoint(20, table.viewport()->height() - 3)), nullptr);
    // A list that offers menus on such rows too: the row stays unselected.
    table.setMenusOnUnselectableRows(true);
    EXPECT_EQ(table.menuForEvent(rowPoint(3)), &delegate.menu);
    EXPECT_EQ(table.selectedRow(), 1);
    table.setMenusOnUnselectableRows(false);
    table.setDelegate(nullptr);
}

// Rows the delegate refuses are never selected: a click on one keeps the
// selection, an arrow key steps over it, and with nothing selectable that
// way the selection stays.
TEST(ListSelection, RefusedRowsAreNeitherClickedNorSteppedOntoInBothLists)
{
    class Refuses : public WTKTableViewDelegate, public WTKOutlineViewDelegate
    {
    public:
        QSet<int> refused{0, 2};
        std::optional<bool> tableViewShouldSelectRow(WTKTableView *, int row) override { return !refused.contains(row); }
        std::optional<bool> outlineViewShouldSelectItem(WTKOutlineView *, const QModelIndex &item) override
        {
            return !refused.contains(item.row());
        }
    } delegate;
    QStandardItemModel model(4, 2);
    for (int row = 0; row < 4; ++row)
        model.setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
    WTKTableView table;
    table.setDelegate(&delegate);
    WTKOutlineView outline;
    outline.setDelegate(&delegate);
    struct Twin {
        const char *name;
        QAbstractItemView *view;
        std::function<void(int)> select;
        std::function<int()> selected;
    };
    const Twin twins[] = {
        {"table", &table, [&](int row) { table.selectRowIndexes({row}, false); }, [&] { return table.selectedRow(); }},
        {"outline", &outline, [&](int row) { outline.selectItems({model.index(row, 0)}, false); }, [&] { return outline.selectedRow(); }},
    };
    for (const Twin &twin : twins) {
        SCOPED_TRACE(twin.name);
        twin.view->setModel(&model);
        twin.view->resize(200, 200);
        twin.view->show();
        auto rowPoint = [&](int row) { return twin.view->visualRect(model.index(row, 0)).center(); };
        twin.select(1);
        QTest::mouseClick(twin.view->viewport(), Qt::LeftButton, {}, rowPoint(2));
        EXPECT_EQ(twin.selected(), 1);
        twin.view->setFocus();
        QTest::keyClick(twin.view, Qt::Key_Down);
        EXPECT_EQ(twin.selected(), 3);
        QTest::keyClick(twin.view, Qt::Key_Up);
        EXPECT_EQ(twin.selected(), 1);
        QTest::keyClick(twin.view, Qt::Key_Up);
        EXPECT_EQ(twin.selected(), 1) << "only a refused row above";
        QTest::mouseClick(twin.view->viewport(), Qt::LeftButton, {}, rowPoint(3));
        EXPECT_EQ(twin.selected(), 3) << "other rows are clicked as usual";
    }
}

// A list that must keep a selection: a Control-click on the last selected
// row and a click below the rows leave it as it was, while a Control-click
// that leaves another row selected still deselects; the program may still
// clear it. By default both lists let the user empty the selection.
TEST(ListSelection, AListWithoutEmptySelectionKeepsItsLastSelectedRowInBothLists)
{
    QStandardItemModel model(4, 1);
    for (int row = 0; row < 4; ++row)
        model.setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
    WTKTableView table;
    WTKOutlineView outline;
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(&table), static_cast<QAbstractItemView *>(&outline)}) {
        SCOPED_TRACE(view == &table ? "table" : "outline");
        auto *list = dynamic_cast<WTKListBehaviour *>(view);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->allowsEmptySelection());
        view->setModel(&model);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->resize(200, 200);
        view->show();
        auto rowPoint = [&](int row) { return view->visualRect(model.index(row, 0)).center(); };
        auto selectedRows = [&] {
            QList<int> rows;
            for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
                rows << index.row();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        const QPoint below(20, view->viewport()->height() - 3);

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(1));
        EXPECT_EQ(selectedRows(), QList<int>{}) << "by default the last row can be deselected";

        list->setAllowsEmptySelection(false);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(1));
        EXPECT_EQ(selectedRows(), QList<int>{1});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
        EXPECT_EQ(selectedRows(), QList<int>{1});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
        EXPECT_EQ(selectedRows(), (QList<int>{1, 3}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(1));
        EXPECT_EQ(selectedRows(), QList<int>{3}) << "another row stays selected";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(0));
        EXPECT_EQ(selectedRows(), QList<int>{0}) << "a plain click still moves the selection";
        view->clearSelection();
        EXPECT_EQ(selectedRows(), QList<int>{});
    }
}

TEST_F(TableFixture, HeaderDoubleClickActsAsASingleClickWithASelectionAndADoubleAction)
{
    auto *header = table.tableHeaderView();
    QSignalSpy doubleClicks(header, &QHeaderView::sectionDoubleClicked);
    QSignalSpy presses(header, &QHeaderView::sectionPressed);
    const QPoint point(20, header->height() / 2);
    struct Case {
        bool selected;
        QByteArray action;
        bool actsAsSingle;
    };
    const Case cases[] = {{true, "open:", true}, {false, "open:", false}, {true, "", false}};
    for (const Case &c : cases) {
        doubleClicks.clear();
        presses.clear();
        table.clearSelection();
        if (c.selected)
            table.selectRowIndexes({1}, false);
        table.setDoubleAction(c.action);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(doubleClicks.count(), c.actsAsSingle ? 0 : 1);
        if (c.actsAsSingle) {
            EXPECT_GE(presses.count(), 1);
        }
    }
}

// A platform look that shows the pressed state of header sections plainly.
class ListBehaviourPressedHeaderStyle : public QProxyStyle
{
public:
    ListBehaviourPressedHeaderStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_Header && (option->state & State_Sunken)) {
            painter->fillRect(option->rect, Qt::red);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

TEST_F(TableFixture, PressedHeaderSectionLooksPressedUntilTheButtonGoesUp)
{
    // The plain and top-line styles hand the platform's header drawing the
    // pressed state while the button is down on the section.
    ListBehaviourPressedHeaderStyle style;
    auto *header = table.tableHeaderView();
    header->setStyle(&style);
    const QPoint point(header->sectionViewportPosition(0) + 10, header->height() / 2);
    const int y = header->height() / 2;
    const int otherX = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    for (int headerStyle : {WTKTableHeaderStyleNone, WTKTableHeaderStyleTopLine}) {
        SCOPED_TRACE(headerStyle);
        header->setHeaderStyle(headerStyle);
        EXPECT_NE(header->grab().toImage().pixelColor(point.x(), y), QColor(Qt::red));
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, point);
        const QImage down = header->grab().toImage();
        EXPECT_EQ(down.pixelColor(point.x(), y), QColor(Qt::red)) << "the pressed section";
        EXPECT_NE(down.pixelColor(otherX, y), QColor(Qt::red)) << "the other section";
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, point);
        EXPECT_NE(header->grab().toImage().pixelColor(point.x(), y), QColor(Qt::red)) << "released";
    }
    header->setStyle(nullptr);
}

TEST_F(TableFixture, HeaderOffersTheColumnMenuOnlyWithColumnManagement)
{
    EXPECT_EQ(table.tableHeaderView()->menuForEvent(), nullptr);
    table.activateNMCorner();
    EXPECT_EQ(table.tableHeaderView()->menuForEvent(), nullptr);
    table.activateColumnsManagement(true);
    EXPECT_NE(table.tableHeaderView()->menuForEvent(), nullptr);
    QMenu *menu = table.tableHeaderView()->menuForEvent();
    table.activateColumnsManagement(false); // switching off changes nothing
    EXPECT_EQ(table.tableHeaderView()->menuForEvent(), menu);
    // The corner sits at the right end of the header band.
    QWidget *corner = table.columnsManagement().cornerButton();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->geometry().top(), table.horizontalHeader()->geometry().top());
    EXPECT_EQ(corner->geometry().left(), table.horizontalHeader()->geometry().right() + 1);
    // The plain corner that replaces the pull-down has no menu: the header
    // stops offering the one it had.
    table.activateNMCorner();
    EXPECT_EQ(table.tableHeaderView()->menuForEvent(), nullptr);
    EXPECT_EQ(table.columnsManagement().popupMenu(), nullptr);
}

TEST_F(TableFixture, ReturnEndsEditingInPlaceUnlessTheDelegateInterceptsIt)
{
    class Intercepting : public WTKTableViewDelegate
    {
    public:
        bool intercept = false;
        std::optional<bool> tableViewShouldInterceptTextDidEndEditing(WTKTableView *) override { return intercept; }
    } delegate;
    table.setDelegate(&delegate);
    const QModelIndex cell = model.index(1, 0);
    table.setCurrentIndex(cell);
    table.edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(table.indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the item delegate commits on a queued call
    EXPECT_EQ(model.item(1, 0)->text(), QStringLiteral("new"));
    EXPECT_EQ(table.currentIndex(), cell); // not moved to another cell
    EXPECT_EQ(table.indexWidget(cell), nullptr); // the editor is closed

    delegate.intercept = true;
    table.setCurrentIndex(model.index(2, 0));
    table.edit(model.index(2, 0));
    editor = qobject_cast<QLineEdit *>(table.indexWidget(model.index(2, 0)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the item delegate commits on a queued call
    EXPECT_NE(table.indexWidget(model.index(2, 0)), nullptr); // the delegate finishes it
    table.setDelegate(nullptr);
}

// A delegate that takes over the end of editing finishes it the table's way,
// later or from inside its own answer; once that editing is over the call
// does nothing.
TEST_F(TableFixture, AnInterceptingDelegateEndsTheEditingTheTablesWay)
{
    class Intercepting : public WTKTableViewDelegate
    {
    public:
        bool endAtOnce = false;
        int asked = 0;
        std::optional<bool> tableViewShouldInterceptTextDidEndEditing(WTKTableView *table) override
        {
            ++asked;
            if (endAtOnce)
                table->superTextDidEndEditing();
            return true;
        }
    } delegate;
    table.setDelegate(&delegate);
    const auto editWithReturn = [&](int row, const QString &text) {
        const QModelIndex cell = model.index(row, 0);
        table.setCurrentIndex(cell);
        table.edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(table.indexWidget(cell));
        if (!editor)
            return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the item delegate commits on a queued call
        return true;
    };

    table.superTextDidEndEditing(); // no editing yet: nothing happens
    ASSERT_TRUE(editWithReturn(1, QStringLiteral("later")));
    EXPECT_EQ(delegate.asked, 1);
    ASSERT_NE(table.indexWidget(model.index(1, 0)), nullptr); // intercepted: still open
    table.superTextDidEndEditing();
    EXPECT_EQ(table.indexWidget(model.index(1, 0)), nullptr);
    EXPECT_EQ(model.item(1, 0)->text(), QStringLiteral("later"));
    EXPECT_EQ(table.currentIndex(), model.index(1, 0));
    table.superTextDidEndEditing(); // over already
    EXPECT_EQ(delegate.asked, 1);

    delegate.endAtOnce = true;
    ASSERT_TRUE(editWithReturn(2, QStringLiteral("at once")));
    EXPECT_EQ(table.indexWidget(model.index(2, 0)), nullptr);
    EXPECT_EQ(model.item(2, 0)->text(), QStringLiteral("at once"));
    table.setDelegate(nullptr);
}

TEST(OutlineCallbacks, ExpansionAndCollapseAreReportedSourceFirst)
{
    class Callbacks : public WTKOutlineViewDelegate
    {
    public:
        QStringList calls;
        bool itemReallyDidExpandForOutlineView(WTKOutlineView *) override { calls << QStringLiteral("expand"); return true; }
        bool itemReallyDidCollapseForOutlineView(WTKOutlineView *) override { calls << QStringLiteral("collapse"); return true; }
    } source, delegate;
    QStandardItemModel model;
    auto *group = new QStandardItem(QStringLiteral("group"));
    group->appendRow(new QStandardItem(QStringLiteral("child")));
    model.appendRow(group);
    WTKOutlineView outline;
    outline.setModel(&model);
    outline.setDataSource(&source);
    outline.setDelegate(&delegate);
    outline.expand(model.index(0, 0));
    outline.collapse(model.index(0, 0));
    EXPECT_EQ(source.calls, (QStringList{"expand", "collapse"}));
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(TableFixture, ControlClickOnTheHeaderOpensTheColumnMenu)
{
    table.activateColumnsManagement(true);
    QMenu *menu = table.tableHeaderView()->menuForEvent();
    QTest::mouseClick(table.tableHeaderView()->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 5));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST(ListDragImage, CountedImageOnlyForSeveralRowsWithADragImage)
{
    QImage dragImage(32, 32, QImage::Format_ARGB32_Premultiplied);
    dragImage.fill(Qt::blue);
    QImage rows(120, 20, QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::transparent);
    EXPECT_EQ(WTKListDragImage(dragImage, 12, rows, false).size(), QSize(40, 40));
    EXPECT_EQ(WTKListDragImage(dragImage, 1, rows, false).size(), rows.size()); // one row: the rows' picture
    const QImage dark = WTKListDragImage(QImage(), 1, rows, true);
    EXPECT_NEAR(dark.pixelColor(60, 10).alpha(), 178, 2); // a dark backing in HUD mode
    EXPECT_EQ(WTKDraggingSourceOperationMask(false, Qt::CopyAction), Qt::DropActions(Qt::CopyAction));
    EXPECT_TRUE(WTKDraggingSourceOperationMask(true, Qt::CopyAction) & Qt::MoveAction);
}

TEST(OutlineHelpers, SelectionHelpersSkipHiddenItems)
{
    QStandardItemModel model;
    auto *group = new QStandardItem(QStringLiteral("group"));
    group->appendRow(new QStandardItem(QStringLiteral("child")));
    model.appendRow(group);
    model.appendRow(new QStandardItem(QStringLiteral("other")));
    WTKOutlineView outline;
    outline.setModel(&model);
    EXPECT_TRUE(outline.allSelectedItems().isEmpty());
    EXPECT_FALSE(outline.selectedItem().isValid());
    const QModelIndex child = model.index(0, 0, model.index(0, 0));
    outline.selectItems({child, model.index(1, 0)}, false); // the child is collapsed away
    ASSERT_EQ(outline.allSelectedItems().size(), 1);
    EXPECT_EQ(outline.allSelectedItems().first(), model.index(1, 0));
    outline.expandAll();
    outline.selectItems({child}, true);
    EXPECT_EQ(outline.allSelectedItems(), (QModelIndexList{child, model.index(1, 0)}));
}

} // namespace

TEST(ListDragRows, EachSelectedRowOnceInAscendingOrder)
{
    QStandardItemModel model(6, 3);
    QModelIndexList indexes;
    // A drag of rows 4 and 1 over three columns, as views hand it, and an
    // index of no row.
    for (int row : {4, 1})
        for (int column = 0; column < 3; ++column)
            indexes << model.index(row, column);
    indexes << QModelIndex();
    EXPECT_EQ(WTKSortedDistinctRows(indexes), (QList<int>{1, 4}));
    EXPECT_TRUE(WTKSortedDistinctRows({}).isEmpty());
}

TEST(ListSelectedRows, TheRowsSelectedRowsAnswersReadFromTheRanges)
{
    // Eight rows of three columns; row 5 cannot select its first item, row 6
    // none of its items.
    QStandardItemModel model(8, 3);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 3; ++column) {
            auto *item = new QStandardItem(QStringLiteral("%1.%2").arg(row).arg(column));
            if ((row == 5 && column == 0) || row == 6)
                item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            model.setItem(row, column, item);
        }
    QItemSelectionModel selection(&model);
    struct Range
    {
        int top, left, bottom, right;
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Select;
    };
    const struct
    {
        const char *name;
        QList<Range> ranges;
        QList<int> rows;
    } cases[] = {
        {"overlapping whole rows, each once", {{1, 0, 3, 2}, {2, 0, 4, 2}}, {1, 2, 3, 4}},
        {"part of a row is no row", {{0, 0, 2, 1}}, {}},
        {"two parts making a whole row", {{3, 0, 3, 0}, {3, 1, 3, 2}}, {3}},
        {"a first item that cannot be selected", {{4, 0, 5, 2}}, {4, 5}},
        {"a row of which nothing can be selected", {{6, 0, 7, 2}}, {7}},
        {"a row taken out of a run", {{0, 0, 4, 2}, {2, 0, 2, 2, QItemSelectionModel::Deselect}}, {0, 1, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        selection.clear();
        for (const Range &r : c.ranges)
            selection.select(QItemSelection(model.index(r.top, r.left), model.index(r.bottom, r.right)), r.how);
        QList<int> expected;
        for (const QModelIndex &index : selection.selectedRows())
            expected << index.row();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, c.rows) << "the table's own reading";
        EXPECT_EQ(WTKSelectedRows(&selection, {}), c.rows);
    }
    EXPECT_TRUE(WTKSelectedRows(nullptr, {}).isEmpty());
}

// The selection band's text reads at 4.5:1 with the list focused or not;
// a dark palette gives its own highlight and a dark band.
TEST(ListSelectionColors, TheBandIsThePalettesAndItsTextReads)
{
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    QPalette dark(QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    for (const QPalette &palette : {light, dark}) {
        for (const bool focused : {true, false}) {
            const WTKSelectionColors colors = WTKListSelectionColors(focused, palette);
            EXPECT_GE(platform::contrastRatio(colors.band, colors.text), 4.5) << focused;
            EXPECT_EQ(colors.text, palette.color(focused ? QPalette::HighlightedText : QPalette::Text)) << focused;
        }
    }
    EXPECT_NEAR(WTKListSelectionColors(true, dark).band.hsvHue(), dark.color(QPalette::Highlight).hsvHue(), 6);
    EXPECT_LT(WTKListSelectionColors(false, dark).band.lightness(), 128);
    EXPECT_GT(WTKListSelectionColors(false, light).band.lightness(), 128);
}
