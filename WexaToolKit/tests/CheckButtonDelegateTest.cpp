#include "WTKCheckButtonDelegate.h"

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
