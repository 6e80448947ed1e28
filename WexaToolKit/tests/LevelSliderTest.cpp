#include "ViewTestSupport.h"

#include "WTKLevelSlider.h"
#include "WTKLevelSliderCell.h"
#include "WTKSliderCellDelegate.h"
#include "WTKStarSlider.h"
#include "WTKStarSliderCell.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// A control delegate that accepts or rejects every value, and a custom
// target that records the control it was sent.
class Validator : public QObject, public WTKControlValidationDelegate
{
    Q_OBJECT
public:
    bool accept = true;
    QList<QVariant> asked;
    bool control(QWidget *, const QVariant &value) override
    {
        asked.append(value);
        return accept;
    }
};

class Target : public QObject
{
    Q_OBJECT
public:
    QWidget *sender = nullptr;
    int calls = 0;
public Q_SLOTS:
    void levelChanged(QWidget *control)
    {
        sender = control;
        ++calls;
    }
};

// A table of three rows, the level in column 1 drawn by a slider cell.
struct LevelTable {
    QStandardItemModel model{3, 2};
    QTableView view;
    WTKSliderCellDelegate *delegate;

    explicit LevelTable(std::unique_ptr<WTKRatingSliderCell> cell = std::make_unique<WTKLevelSliderCell>())
    {
        for (int row = 0; row < 3; ++row) {
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Task %1").arg(row)));
            model.setItem(row, 1, new QStandardItem());
            model.item(row, 1)->setData(1, Qt::EditRole);
        }
        view.setModel(&model);
        delegate = new WTKSliderCellDelegate(std::move(cell), &view);
        view.setItemDelegateForColumn(1, delegate);
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view.setColumnWidth(1, 85);
        view.resize(300, 200);
        view.show();
    }
    int level(int row) const { return model.item(row, 1)->data(Qt::EditRole).toInt(); }
    // A point in the cell at x points from its left edge.
    QPoint at(int row, int x) const
    {
        const QRect r = view.visualRect(model.index(row, 1));
        return QPoint(r.x() + x, r.center().y());
    }
};

} // namespace

TEST(LevelSlider, ValueFromX)
{
    const struct {
        qreal frameX, x;
        int expected;
    } cases[] = {
        {0, 10.5, 0}, {0, 11, 1}, {0, 24, 1}, {0, 24.5, 2}, {0, 37, 2}, {0, 50, 3},
        {0, 63, 4},   {0, 64, 5}, {0, -5, 0}, {0, 500, 5},  {100, 110.9, 0}, {100, 111, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wtkSliderValueAtX(c.x, QRectF(c.frameX, 0, 85, 20)), c.expected) << c.frameX << " " << c.x;
    // A frame of exactly 65: f = x + 1.
    EXPECT_EQ(wtkSliderValueAtX(0.9, QRectF(0, 0, 65, 20)), 0);
    EXPECT_EQ(wtkSliderValueAtX(1, QRectF(0, 0, 65, 20)), 1);
    // The level bar starts at x + floor((w - 65) / 2): 10 for a cell 85 wide.
    EXPECT_EQ(wtkLevelSquareOrigin(0, QRectF(0, 0, 85, 20), 11, 16, false).x(), 10);
    EXPECT_EQ(wtkLevelSquareOrigin(1, QRectF(0, 0, 85, 20), 11, 16, false).x(), 23);
}

TEST(LevelSlider, ClickAndDragSetTheValue)
{
    WTKLevelSlider slider;
    slider.resize(85, 20);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 5);
    QSignalSpy changed(&slider, &QAbstractSlider::valueChanged);
    QSignalSpy triggered(&slider, &WTKSkinnedSlider::triggered);

    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(slider.value(), 3);
    EXPECT_EQ(slider.cell().intValue(), 3);
    EXPECT_EQ(triggered.count(), 1);

    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(12, 10));
    dragTo(&slider, QPoint(30, 10));
    EXPECT_EQ(slider.value(), 2);
    dragTo(&slider, QPoint(80, 10));
    EXPECT_EQ(slider.value(), 5);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(changed.count(), 4); // 3, 2, 5, 0
    EXPECT_EQ(triggered.count(), 2);

    slider.setValue(4);
    EXPECT_EQ(slider.cell().intValue(), 4);
}

TEST(LevelSlider, DelegateValidatesAndCustomTargetHearsAcceptedValues)
{
    WTKLevelSlider slider;
    slider.resize(85, 20);
    Validator validator;
    Target target;
    slider.setDelegate(&validator);
    slider.cell().setCustomTarget(&target);
    slider.cell().setAction("levelChanged");

    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(slider.value(), 3);
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.sender, &slider);

    // A rejected value snaps back to the value at the start of the drag.
    validator.accept = false;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(40, 10));
    dragTo(&slider, QPoint(80, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(slider.value(), 3);
    EXPECT_EQ(validator.asked.last().toInt(), 5);
    EXPECT_EQ(target.calls, 1);

    // Without a delegate the custom target is not used.
    slider.setDelegate(nullptr);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(15, 10));
    EXPECT_EQ(slider.value(), 1);
    EXPECT_EQ(target.calls, 1);
}

TEST(LevelSlider, ArrowKeysMoveByOneAndStopAtTheEnds)
{
    WTKLevelSlider level;
    QSignalSpy levelAction(&level, &WTKSkinnedSlider::triggered);
    level.setValue(4);
    EXPECT_TRUE(level.moveRight());
    EXPECT_EQ(level.value(), 5);
    EXPECT_EQ(levelAction.count(), 1);
    EXPECT_FALSE(level.moveRight()); // beeps, no action
    EXPECT_EQ(level.value(), 5);
    EXPECT_EQ(levelAction.count(), 1);
    QTest::keyClick(&level, Qt::Key_Left);
    EXPECT_EQ(level.value(), 4);
    level.setValue(0);
    EXPECT_FALSE(level.moveLeft());

    // The star slider moves too but sends no action.
    WTKStarSlider star;
    QSignalSpy starAction(&star, &WTKSkinnedSlider::triggered);
    EXPECT_TRUE(star.moveRight());
    EXPECT_EQ(star.value(), 1);
    EXPECT_EQ(starAction.count(), 0);
}

TEST(StarSlider, ReallyEnabledDecides)
{
    WTKStarSlider slider;
    EXPECT_FALSE(slider.reallyEnabled());
    EXPECT_EQ(slider.focusPolicy(), Qt::NoFocus);
    slider.setEnabled(false); // passes: it asks for the recorded state
    EXPECT_FALSE(slider.isEnabled());
    slider.setEnabled(true); // ignored
    EXPECT_FALSE(slider.isEnabled());
    // A container switching its controls holds them as plain widgets.
    QWidget *control = &slider;
    control->setEnabled(true);
    EXPECT_FALSE(slider.isEnabled());

    slider.setReallyEnabled(true);
    EXPECT_TRUE(slider.isEnabled());
    EXPECT_NE(slider.focusPolicy(), Qt::NoFocus);
    slider.setEnabled(false); // a container switching everything off
    EXPECT_TRUE(slider.isEnabled());
    control->setEnabled(false);
    EXPECT_TRUE(slider.isEnabled());
}

TEST(SliderCells, DrawTheirValue)
{
    WTKLevelSlider level;
    level.resize(85, 20);
    level.setValue(3);
    QImage image = renderWidget(level);
    const QImage &empty = wtkLevelSquareImage(0);
    auto squareColor = [&](int i) {
        const QPointF o = wtkLevelSquareOrigin(i, QRectF(0, 0, 85, 20), empty.width(), empty.height(), false);
        return pixelAt(image, int(o.x() + empty.width() / 2), int(o.y() + empty.height() / 2));
    };
    for (int i : {0, 1, 2}) {
        const QColor c = squareColor(i);
        EXPECT_GT(c.red(), 200) << i; // yellow
        EXPECT_LT(c.blue(), 120) << i;
    }
    EXPECT_GT(squareColor(3).blue(), 200); // empty: white-grey
    EXPECT_TRUE(isTransparent(pixelAt(image, 2, 10))); // not bordered

    level.setBordered(true);
    image = renderWidget(level);
    EXPECT_TRUE(colorNear(pixelAt(image, 5, 10), Qt::white));

    // A disabled bordered star slider draws everything at 0.4.
    WTKStarSlider star;
    star.resize(85, 20);
    star.setValue(2);
    image = renderWidget(star);
    const QSizeF size(starImage().size());
    auto placeColor = [&](const QImage &img, int i) {
        const QPointF o = wtkStarPlaceOrigin(i, QRectF(0, 0, 85, 20), size, false);
        return pixelAt(img, int(o.x() + size.width() / 2), int(o.y() + size.height() / 2));
    };
    EXPECT_GT(placeColor(image, 0).alpha(), 250);  // a star
    EXPECT_GT(placeColor(image, 4).alpha(), 250);  // a point
    EXPECT_TRUE(isTransparent(pixelAt(image, int(wtkStarPlaceOrigin(4, QRectF(0, 0, 85, 20), size, false).x()) + 1, 4)));
    star.setEnabled(false);
    image = renderWidget(star);
    EXPECT_NEAR(placeColor(image, 0).alpha(), 102, 3);
}

TEST(SliderCells, TrackInTableRows)
{
    LevelTable table;
    Validator validator;
    table.delegate->setTableDelegate(&validator);
    QWidget *viewport = table.view.viewport();

    // A click sets the row's level through the model.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.at(0, 40));
    EXPECT_EQ(table.level(0), 3);

    // Dragging into the next row ends the tracking: nothing is written and
    // the row shows the model's value again.
    QTest::mousePress(viewport, Qt::LeftButton, {}, table.at(1, 40));
    dragTo(viewport, table.at(1, 80));
    EXPECT_EQ(table.delegate->displayedValue(table.model.index(1, 1)), 5);
    dragTo(viewport, table.at(2, 80));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, table.at(2, 80));
    EXPECT_EQ(table.level(1), 1);
    EXPECT_EQ(table.level(2), 1);
    EXPECT_FALSE(table.delegate->isTracking());
    EXPECT_EQ(table.delegate->displayedValue(table.model.index(1, 1)), 1);

    // A rejected value writes the old one back.
    validator.accept = false;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.at(0, 80));
    EXPECT_EQ(table.level(0), 3);
    EXPECT_EQ(validator.asked.last().toInt(), 5);

    // A row that may not be edited ignores the mouse.
    validator.accept = true;
    table.model.item(2, 1)->setEditable(false);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.at(2, 80));
    EXPECT_EQ(table.level(2), 1);
}

TEST(SliderCells, StarCellInTableWritesTheRating)
{
    LevelTable table(std::make_unique<WTKStarSliderCell>());
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, table.at(1, 64));
    EXPECT_EQ(table.level(1), 5);
}

TEST(StarSlider, FocusShowsAPlateAndHighlightedStarsWhileTracking)
{
    QWidget window;
    window.resize(120, 40);
    auto *slider = new WTKStarSlider(&window);
    slider->setGeometry(0, 0, 85, 20);
    slider->setReallyEnabled(true);
    slider->setValue(2);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "no active window on this platform";
    slider->clearFocus();

    QImage image = renderWidget(*slider);
    EXPECT_TRUE(isTransparent(pixelAt(image, 4, 10)));
    const QSizeF size(starImage().size());
    const QPointF star = wtkStarPlaceOrigin(0, QRectF(0, 0, 85, 20), size, false)
        + QPointF(size.width() / 2, size.height() / 2);
    const QColor normal = pixelAt(image, int(star.x()), int(star.y()));

    // The focus comes when the click's tracking is over: during the first
    // drag the stars are the plain ones and there is no plate.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(40, 10));
    dragTo(slider, QPoint(45, 10));
    EXPECT_FALSE(slider->hasFocus());
    image = renderWidget(*slider);
    EXPECT_TRUE(isTransparent(pixelAt(image, 4, 10)));
    EXPECT_TRUE(colorNear(pixelAt(image, int(star.x()), int(star.y())), normal));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(45, 10));
    ASSERT_TRUE(slider->hasFocus());
    // With the focus the unbordered slider shows its light plate.
    image = renderWidget(*slider);
    EXPECT_TRUE(colorNear(pixelAt(image, 4, 10), QColor(204, 204, 204)));

    // While tracked with the focus the stars are the highlighted ones.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(40, 10));
    image = renderWidget(*slider);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_GT(pixelAt(image, int(star.x()), int(star.y())).red(), normal.red() + 60);
}

#include "LevelSliderTest.moc"
