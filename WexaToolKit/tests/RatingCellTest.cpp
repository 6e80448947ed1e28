#include "ViewTestSupport.h"

#include "WTKMultiEditableImageCell.h"
#include "WTKOutlineView.h"
#include "WTKTableView.h"
#include "WTKStarSliderCell.h"
#include "WTKViewArtwork.h"

#include <QStandardItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// A view of three rows rated in column 1 by the rating cell.
template<typename View = QTableView>
struct RatingTable {
    QStandardItemModel model{3, 2};
    View view;
    WTKMultiEditableImageCell *cell;

    RatingTable()
    {
        for (int row = 0; row < 3; ++row) {
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Contact %1").arg(row)));
            model.setItem(row, 1, new QStandardItem());
            model.item(row, 1)->setData(2, Qt::EditRole);
        }
        view.setModel(&model);
        cell = new WTKMultiEditableImageCell(&view);
        view.setItemDelegateForColumn(1, cell);
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setColumnWidth(1, 100);
        view.resize(300, 200);
        view.show();
    }
    QVariant rating(int row) const { return model.item(row, 1)->data(Qt::EditRole); }
    QPoint at(int row, int x) const
    {
        const QRect r = view.visualRect(model.index(row, 1));
        return QPoint(r.x() + x, r.center().y());
    }
    // A point past the fifth step, however wide the column has become.
    QPoint pastLastStep(int row) const
    {
        const QRect r = view.visualRect(model.index(row, 1));
        return QPoint(r.right() - 2, r.center().y());
    }
};

} // namespace

TEST(RatingCell, ValueFromX)
{
    // A cell 100 wide with 16-point steps: left = 10 + 1.
    const struct {
        qreal x;
        int expected;
    } cases[] = {{10.9, 0}, {11, 1}, {27, 1}, {27.1, 2}, {59, 3}, {75, 4}, {75.5, 5}, {400, 5}, {-3, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(wtkRatingValueAtX(c.x, 0, 100, 16), c.expected) << c.x;
    EXPECT_EQ(wtkRatingValueAtX(211, 200, 100, 16), 1);
    // Small squares step 13: left = trunc((100 - 65) / 2) + 1 = 18.
    EXPECT_EQ(wtkRatingValueAtX(17.9, 0, 100, 13), 0);
    EXPECT_EQ(wtkRatingValueAtX(18, 0, 100, 13), 1);
    EXPECT_EQ(wtkRatingOrigin(QRectF(0, 0, 100, 20), 16, 16), QPointF(11, 2));
}

TEST(RatingCell, PicturesPerModeAndValue)
{
    auto count = [](const QList<QImage> &images, const QImage &picture) {
        return std::count(images.begin(), images.end(), picture);
    };
    const QImage clear = WTKViewArtwork::toolkitImage(QStringLiteral("priority0"));
    const QImage grey = WTKViewArtwork::toolkitImage(QStringLiteral("priority6"));
    const QImage red = WTKViewArtwork::toolkitImage(QStringLiteral("priority5"));
    const QImage smallGreen = WTKViewArtwork::toolkitImage(QStringLiteral("priorityc2"));
    const QImage smallClear = WTKViewArtwork::toolkitImage(QStringLiteral("priorityc0"));
    const QImage noStar = WTKViewArtwork::toolkitImage(QStringLiteral("nostar.tiff"));

    QList<QImage> images = wtkRatingImages(WTKRatingMode::LargeSquares, 0, false, false, false);
    EXPECT_EQ(count(images, clear), 5);
    images = wtkRatingImages(WTKRatingMode::LargeSquares, 5, true, false, false);
    EXPECT_EQ(count(images, red), 5);
    EXPECT_EQ(images.size(), 5);
    images = wtkRatingImages(WTKRatingMode::LargeSquares, 5, false, false, false);
    EXPECT_EQ(count(images, grey), 5);
    images = wtkRatingImages(WTKRatingMode::SmallSquares, 2, true, false, false);
    EXPECT_EQ(count(images, smallGreen), 2);
    EXPECT_EQ(count(images, smallClear), 3);

    // Stars: an unselected row shows only its stars; a selected one the
    // empty places too, with the highlighted star when focused.
    images = wtkRatingImages(WTKRatingMode::Stars, 3, false, false, false);
    EXPECT_EQ(images.size(), 3);
    EXPECT_EQ(count(images, starImage()), 3);
    images = wtkRatingImages(WTKRatingMode::Stars, 3, false, true, true);
    EXPECT_EQ(count(images, starHImage()), 3);
    EXPECT_EQ(count(images, noStar), 2);
    EXPECT_TRUE(wtkRatingImages(WTKRatingMode::None, 3, false, true, true).isEmpty());
}

TEST(RatingCell, ModesSetTheStepWidth)
{
    WTKMultiEditableImageCell cell;
    EXPECT_EQ(cell.mode(), WTKRatingMode::LargeSquares);
    EXPECT_EQ(cell.imageWidth(), 16);
    cell.setSmallSquareMode();
    EXPECT_EQ(cell.imageWidth(), 13);
    cell.setStarMode();
    EXPECT_EQ(cell.imageWidth(), 16);
    EXPECT_EQ(cell.mode(), WTKRatingMode::Stars);
}

TEST(RatingCell, ClickAndDragWriteANumberToTheModel)
{
    RatingTable<> table;
    QWidget *viewport = table.view.viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.at(1, 5));
    EXPECT_EQ(table.rating(1).toInt(), 0);
    EXPECT_EQ(table.rating(1).typeId(), QMetaType::Int);

    QTest::mousePress(viewport, Qt::LeftButton, {}, table.at(1, 12));
    dragTo(viewport, table.at(1, 90));
    EXPECT_EQ(table.cell->displayedValue(table.model.index(1, 1)), 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, table.at(1, 90));
    EXPECT_EQ(table.rating(1).toInt(), 5);

    // A drag that ends over the row's name column rates the pressed cell
    // (left of its first step: 0) and writes nothing into the name.
    const QRect name = table.view.visualRect(table.model.index(1, 0));
    QTest::mousePress(viewport, Qt::LeftButton, {}, table.at(1, 90));
    dragTo(viewport, name.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, name.center());
    EXPECT_EQ(table.model.item(1, 0)->text(), QStringLiteral("Contact 1"));
    EXPECT_EQ(table.rating(1).toInt(), 0);
}

TEST(RatingCell, NothingIsWrittenOutsideTheTrackedSelectedRow)
{
    RatingTable<> table;
    QWidget *viewport = table.view.viewport();

    // Released in another row than the one pressed.
    QTest::mousePress(viewport, Qt::LeftButton, {}, table.at(0, 90));
    dragTo(viewport, table.at(2, 90));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, table.at(2, 90));
    EXPECT_EQ(table.rating(0).toInt(), 2);
    EXPECT_EQ(table.rating(2).toInt(), 2);
    EXPECT_EQ(table.cell->displayedValue(table.model.index(0, 1)), 2);

    // A row that is not selected shows the change while dragging but keeps
    // its value.
    table.view.setSelectionMode(QAbstractItemView::NoSelection);
    table.view.clearSelection();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.at(1, 90));
    EXPECT_EQ(table.rating(1).toInt(), 2);
}

// In the toolkit's lists a click writes only in the row that was already
// selected before it: the first click on a row selects it, the second rates.
TEST(RatingCell, ToolkitListsWriteOnlyInTheRowSelectedBeforeTheClick)
{
    RatingTable<WTKTableView> table;
    QWidget *viewport = table.view.viewport();

    table.view.selectRowIndexes({0}, false);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.pastLastStep(1));
    EXPECT_TRUE(table.view.selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(table.view.lastSelectedRow(), 0);
    EXPECT_EQ(table.rating(1).toInt(), 2);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.pastLastStep(1));
    EXPECT_EQ(table.view.lastSelectedRow(), 1);
    EXPECT_EQ(table.rating(1).toInt(), 5);

    // An outline remembers no row selected before, so it writes nothing.
    RatingTable<WTKOutlineView> outline;
    outline.view.selectionModel()->select(outline.model.index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::mouseClick(outline.view.viewport(), Qt::LeftButton, {}, outline.pastLastStep(1));
    EXPECT_EQ(outline.rating(1).toInt(), 2);
}

TEST(RatingCell, DrawsSquaresAndStars)
{
    WTKMultiEditableImageCell cell;
    cell.setPriorityMode(2);
    cell.setWithColor(true);
    QImage image = viewCanvas(100, 20);
    {
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, 100, 20), false);
    }
    // Steps of 16 from x = 11: two green squares, then clear ones.
    const QColor first = pixelAt(image, 11 + 7, 10);
    EXPECT_GT(first.green(), first.red() + 40);
    const QColor third = pixelAt(image, 11 + 32 + 7, 10);
    EXPECT_GT(third.red(), 200);
    EXPECT_NEAR(third.red(), third.blue(), 4);

    cell.setStarMode();
    cell.setPriorityMode(1);
    image = viewCanvas(100, 20);
    {
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, 100, 20), false);
    }
    EXPECT_GT(pixelAt(image, 11 + 6, 10).alpha(), 200); // the star
    EXPECT_TRUE(isTransparent(pixelAt(image, 11 + 16 + 6, 10))); // unselected: no empty places
}

TEST(RatingCell, SelectedStarsFollowTheViewsFocusInItsOwnWindow)
{
    RatingTable<> table;
    table.cell->setStarMode();
    table.view.selectionModel()->select(table.model.index(1, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QRect cellRect = table.view.visualRect(table.model.index(1, 1));
    const QPointF origin = wtkRatingOrigin(QRectF(cellRect), table.cell->imageWidth(), starHImage().height());
    // The centre of the first star: light in the highlighted picture, dark
    // grey in the plain one.
    const QPoint inImage(starHImage().width() / 2, 8);
    const QPoint star = (origin + QPointF(inImage)).toPoint();
    ASSERT_GT(starHImage().pixelColor(inImage).red(), 190);
    ASSERT_LT(starImage().pixelColor(inImage).red(), 130);

    // Another window is active: the view is still its own window's focus.
    table.view.setFocus();
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(table.view.hasFocus());
    EXPECT_GT(table.view.viewport()->grab().toImage().pixelColor(star).red(), 190);

    // Focus elsewhere in the view's window: the plain stars.
    QLineEdit elsewhere(table.view.window());
    elsewhere.show();
    elsewhere.setFocus();
    ASSERT_EQ(table.view.window()->focusWidget(), &elsewhere);
    EXPECT_LT(table.view.viewport()->grab().toImage().pixelColor(star).red(), 130);
}
