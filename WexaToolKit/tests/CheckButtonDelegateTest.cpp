#include "GalleryHelper.h"
#include "WTKCheckButtonDelegate.h"
#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"

#include <QListView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// A two-column table of check boxes, all off, with the delegate installed.
class CheckTable : public ::testing::Test
{
protected:
    CheckTable()
        : model(2, 2)
    {
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) {
                auto *item = new QStandardItem;
                item->setCheckable(true);
                item->setCheckState(Qt::Unchecked);
                model.setItem(row, column, item);
            }
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.resize(200, 100);
        view.show();
    }

    void click(int row, int column)
    {
        const QRect rect = view.visualRect(model.index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    }

    Qt::CheckState stateAt(int row, int column) { return model.item(row, column)->checkState(); }

    QStandardItemModel model;
    WTKCheckButtonDelegate delegate;
    QTableView view;
};

} // namespace

TEST_F(CheckTable, ClickTogglesWithoutAHandler)
{
    click(0, 1);
    EXPECT_EQ(stateAt(0, 1), Qt::Checked);
    click(0, 1);
    EXPECT_EQ(stateAt(0, 1), Qt::Unchecked);
}

TEST_F(CheckTable, HandlerRefusingAColumnKeepsItsBoxes)
{
    delegate.setShouldEditHandler([](const QModelIndex &index) { return index.column() != 1; });
    click(1, 1);
    EXPECT_EQ(stateAt(1, 1), Qt::Unchecked);
    click(1, 0);
    EXPECT_EQ(stateAt(1, 0), Qt::Checked);
}

TEST_F(CheckTable, ItemsThatAreNotCheckableDoNotToggle)
{
    model.item(0, 0)->setCheckable(false);
    EXPECT_FALSE(delegate.startTracking(model.index(0, 0)));
    click(0, 0);
    EXPECT_EQ(stateAt(0, 0), Qt::Unchecked);
}

TEST_F(CheckTable, RowsOfOneColourShareImages)
{
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            model.item(row, column)->setData(QColor(10, 90, 200), WTKCheckButtonDelegate::ColorRole);
    view.grab();
    WTKCheckButtonCell other;
    other.setColor(QColor(10, 90, 200));
    EXPECT_EQ(delegate.cell().imageArray(), other.imageArray());
}

// A list of categories whose rows show the box beside their name: the box is
// drawn in the row's colour at the row's left, a click on it toggles, a
// click on the name only selects, and space toggles the current row.
TEST(CategoryBoxes, ListRowsDrawTheirBoxBesideTheirNameAndToggleOnIt)
{
    QStandardItemModel model;
    for (const auto &[name, color] : {std::pair{"No Category", QColor()}, std::pair{"Work", QColor(20, 60, 220)}}) {
        auto *item = new QStandardItem(QString::fromLatin1(name));
        item->setCheckable(true);
        item->setCheckState(Qt::Unchecked);
        item->setData(color, WTKCheckButtonDelegate::ColorRole);
        model.appendRow(item);
    }
    QListView view;
    view.setModel(&model);
    WTKCheckButtonDelegate *delegate = WTKCheckButtonDelegate::installCategoryBoxes(&view);
    view.resize(200, 80);
    view.show();

    const QRect row = view.visualRect(model.index(1, 0));
    QStyleOptionViewItem option;
    option.rect = row;
    const QRect box = delegate->boxRect(option);
    EXPECT_EQ(box.size(), QSize(15, 14));
    EXPECT_GE(box.left(), row.left());

    // Drawn: the Work box is blue, the No Category one light grey.
    const QImage picture = view.viewport()->grab().toImage();
    const auto bluest = [&](const QRect &area) {
        int most = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                most = std::max(most, c.blue() - c.red());
            }
        return most;
    };
    EXPECT_GT(bluest(box), 100);
    EXPECT_LT(bluest(box.translated(0, view.visualRect(model.index(0, 0)).top() - row.top())), 30);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(row.right() - 10, row.center().y()));
    EXPECT_EQ(model.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(view.currentIndex(), model.index(1, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(model.item(1)->checkState(), Qt::Checked);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(model.item(1)->checkState(), Qt::Unchecked);
}

// In the toolkit's table the check boxes ask the table's delegate before a
// click toggles them: a delegate that refuses a column keeps its boxes; no
// delegate, or one that does not answer, lets every box toggle.
TEST(CheckTableDelegate, TableDelegateDecidesWhichColumnsToggle)
{
    struct RefusesColumnOne : WTKTableViewDelegate {
        std::optional<bool> tableViewShouldEditTableColumn(WTKTableView *, int column, int) override
        {
            return column != 1;
        }
    } refusing;
    struct Silent : WTKTableViewDelegate {
    } silent;
    const struct {
        const char *name;
        WTKTableViewDelegate *tableDelegate;
        Qt::CheckState expected[2];
    } cases[] = {
        {"no delegate", nullptr, {Qt::Checked, Qt::Checked}},
        {"silent delegate", &silent, {Qt::Checked, Qt::Checked}},
        {"refusing delegate", &refusing, {Qt::Checked, Qt::Unchecked}},
    };
    for (const auto &c : cases) {
        QStandardItemModel model(1, 2);
        for (int column = 0; column < 2; ++column) {
            auto *item = new QStandardItem;
            item->setCheckable(true);
            item->setCheckState(Qt::Unchecked);
            model.setItem(0, column, item);
        }
        WTKTableView table;
        table.setModel(&model);
        table.setDelegate(c.tableDelegate);
        WTKCheckButtonDelegate boxes;
        table.setItemDelegate(&boxes);
        table.resize(200, 100);
        table.show();
        for (int column = 0; column < 2; ++column) {
            const QRect rect = table.visualRect(model.index(0, column));
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rect.center());
            EXPECT_EQ(model.item(0, column)->checkState(), c.expected[column]) << c.name << " column " << column;
        }
        table.setItemDelegate(nullptr);
    }
}

// A row that carries no colour at all (as "No Category" does) draws the
// light grey box of the coloured style, even when it is the first row the
// shared cell ever draws; a row of a colour after it keeps its colour.
TEST(CategoryBoxes, ARowWithoutAColourDrawsTheGreyBoxFromTheFirstPaint)
{
    QStandardItemModel model(2, 1);
    for (int row = 0; row < 2; ++row) {
        auto *item = new QStandardItem;
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        model.setItem(row, 0, item);
    }
    model.item(1)->setData(QColor(200, 30, 30), WTKCheckButtonDelegate::ColorRole);
    QTableView view;
    view.setModel(&model);
    WTKCheckButtonDelegate::installCategoryBoxes(&view, 0);
    view.resize(200, 100);
    const QImage picture = view.viewport()->grab().toImage();
    saveGalleryImage(QStringLiteral("category-boxes-first-paint"), picture);
    const auto inkIn = [&](const QRect &area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                ink += c != picture.pixelColor(area.right(), area.top()) ? 1 : 0;
            }
        return ink;
    };
    const QRect plain = view.visualRect(model.index(0, 0));
    const QRect red = view.visualRect(model.index(1, 0));
    EXPECT_GT(inkIn(plain), 20) << "the box of the row without a colour is drawn";
    EXPECT_GT(inkIn(red), 20);
    int reddest = 0;
    for (int y = red.top(); y <= red.bottom(); ++y)
        for (int x = red.left(); x <= red.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            reddest = std::max(reddest, c.red() - c.blue());
        }
    EXPECT_GT(reddest, 100);
}
