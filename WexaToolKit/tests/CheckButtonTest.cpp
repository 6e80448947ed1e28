#include "WTKBlankButton.h"
#include "WTKButtonAdditions.h"
#include "WTKCheckButton.h"
#include "WTKCheckButtonCell.h"
#include "WTKImage.h"

#include "platform/foundation/Log.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList checkButtonLogged;
void collectCheckButtonLog(const QString &line)
{
    checkButtonLogged << line;
}

} // namespace

TEST(CheckButtonCell, TintingChangesOnlyOpaquePixels)
{
    QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    image.setPixelColor(1, 0, QColor(255, 255, 255, 255));
    image.setPixelColor(2, 0, QColor(255, 255, 255, 128));
    const QImage tinted = wtkTintedImage(image, QColor(200, 0, 0));
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(tinted.pixelColor(1, 0), QColor(200, 0, 0));
    EXPECT_EQ(tinted.pixelColor(2, 0).alpha(), 128);
    EXPECT_NEAR(tinted.pixelColor(2, 0).red(), 200, 2);
}

TEST(CheckButtonCell, CellsOfOneColourShareTheCachedImages)
{
    for (int mode : {WTKCheckButtonCell::StockMode, WTKCheckButtonCell::ColoredBoxMode,
                     WTKCheckButtonCell::SmallColoredBoxMode}) {
        WTKCheckButtonCell first, second, other;
        for (WTKCheckButtonCell *cell : {&first, &second, &other})
            cell->setColoredButtonMode(mode);
        first.setColor(QColor(30, 140, 60));
        second.setColor(QColor(30, 140, 60));
        other.setColor(QColor(200, 40, 40));
        EXPECT_EQ(first.imageArray(), second.imageArray()) << "mode " << mode;
        EXPECT_EQ(first.pressedImageArray(), second.pressedImageArray()) << "mode " << mode;
        EXPECT_EQ(first.disabledImageArray(), second.disabledImageArray()) << "mode " << mode;
        EXPECT_NE(first.imageArray(), other.imageArray()) << "mode " << mode;
        ASSERT_TRUE(first.imageArray());
        EXPECT_FALSE((*first.imageArray())[0].isNull());
    }
    // The same colour in another mode is another set of images.
    WTKCheckButtonCell large, small;
    large.setColoredButtonMode(WTKCheckButtonCell::ColoredBoxMode);
    small.setColoredButtonMode(WTKCheckButtonCell::SmallColoredBoxMode);
    large.setColor(Qt::blue);
    small.setColor(Qt::blue);
    EXPECT_EQ(large.imageSize(), QSize(16, 17));
    EXPECT_EQ(small.imageSize(), QSize(15, 14));
}

// The coloured modes draw the toolkit's one generator: a pressed box loses
// 30 % of its opacity, and a small box picks its light or dark layer by the
// generator's own test, whatever the colour.
TEST(CheckButtonCell, ColouredModesDrawTheToolkitsCheckBoxes)
{
    for (const QColor &color : {QColor(), QColor(120, 200, 120), QColor(120, 180, 120), QColor(40, 60, 200)}) {
        for (const bool small : {false, true}) {
            SCOPED_TRACE(testing::Message() << color.name().toStdString() << (small ? " small" : " large"));
            WTKCheckButtonCell cell;
            cell.setColoredButtonMode(small ? WTKCheckButtonCell::SmallColoredBoxMode : WTKCheckButtonCell::ColoredBoxMode);
            cell.setColor(color);
            const auto boxes = [&](bool status, bool pressed) {
                return small ? WTKCheckImageArray{WTKImage::scheckedImageWithColor(color, status, pressed),
                                                  WTKImage::smixedImageWithColor(color, status, pressed),
                                                  WTKImage::semptyImageWithColor(color, status, pressed)}
                             : WTKCheckImageArray{WTKImage::checkedImageWithColor(color, status, pressed),
                                                  WTKImage::mixedImageWithColor(color, status, pressed),
                                                  WTKImage::emptyImageWithColor(color, status, pressed)};
            };
            ASSERT_TRUE(cell.imageArray() && cell.pressedImageArray() && cell.disabledImageArray());
            EXPECT_EQ(*cell.imageArray(), boxes(true, false));
            EXPECT_EQ(*cell.pressedImageArray(), boxes(true, true));
            EXPECT_EQ(*cell.disabledImageArray(), boxes(false, false));
        }
    }
}

// A cell kept from row to row: each colour it is given shows that colour's
// boxes, a repeated colour keeps them, and images set by hand are replaced
// by the next colour even when it is the same one.
TEST(CheckButtonCell, ReusedCellFollowsEachColour)
{
    for (int mode : {WTKCheckButtonCell::StockMode, WTKCheckButtonCell::ColoredBoxMode,
                     WTKCheckButtonCell::SmallColoredBoxMode}) {
        const auto freshImages = [mode](const QColor &color) {
            WTKCheckButtonCell fresh;
            fresh.setColoredButtonMode(mode);
            fresh.setColor(color);
            return *fresh.imageArray();
        };
        WTKCheckButtonCell cell;
        cell.setColoredButtonMode(mode);
        for (const QColor &color : {QColor(), QColor(200, 40, 40), QColor(200, 40, 40), QColor(), QColor(30, 140, 60)}) {
            cell.setColor(color);
            ASSERT_TRUE(cell.imageArray()) << "mode " << mode;
            EXPECT_EQ(*cell.imageArray(), freshImages(color)) << "mode " << mode << " " << color.name().toStdString();
        }
        // The boxes without a colour of the generated styles are made once.
        if (mode != WTKCheckButtonCell::StockMode) {
            WTKCheckButtonCell first, second;
            for (WTKCheckButtonCell *each : {&first, &second}) {
                each->setColoredButtonMode(mode);
                each->setColor(QColor());
            }
            EXPECT_EQ(first.imageArray(), second.imageArray()) << "mode " << mode;
        }
        QImage plain(4, 4, QImage::Format_ARGB32);
        plain.fill(Qt::magenta);
        cell.setImageArray(std::make_shared<const WTKCheckImageArray>(WTKCheckImageArray{plain, plain, plain}));
        cell.setColor(QColor(30, 140, 60));
        EXPECT_EQ(*cell.imageArray(), freshImages(QColor(30, 140, 60))) << "mode " << mode;
    }
}

TEST(CheckButtonCell, ImageForStatePicksArrayAndIndex)
{
    WTKCheckButtonCell cell;
    auto array = [](QColor c) {
        QImage on(4, 4, QImage::Format_ARGB32), mixed(4, 4, QImage::Format_ARGB32), off(4, 4, QImage::Format_ARGB32);
        on.fill(c);
        mixed.fill(c.darker());
        off.fill(c.lighter());
        return std::make_shared<const WTKCheckImageArray>(WTKCheckImageArray{on, mixed, off});
    };
    const auto normal = array(Qt::red), pressed = array(Qt::green), disabled = array(Qt::blue);
    cell.setImageArray(normal);
    cell.setPressedImageArray(pressed);
    cell.setDisabledImageArray(disabled);
    const struct {
        int state;
        bool pressedDrawing, enabled;
        QImage expected;
    } cases[] = {
        {WTKOnState, false, true, (*normal)[0]},   {WTKMixedState, false, true, (*normal)[1]},
        {WTKOffState, false, true, (*normal)[2]},  {7, false, true, (*normal)[2]},
        {WTKOnState, true, true, (*pressed)[0]},   {WTKOnState, true, false, (*pressed)[0]},
        {WTKMixedState, false, false, (*disabled)[1]},
    };
    for (const auto &c : cases) {
        cell.setEnabled(c.enabled);
        EXPECT_EQ(cell.imageForState(c.state, c.pressedDrawing), c.expected) << c.state << c.pressedDrawing;
    }
}

TEST(CheckButtonCell, StockLookAndModeChanges)
{
    WTKCheckButtonCell cell;
    ASSERT_TRUE(cell.imageArray());
    EXPECT_EQ(cell.imageSize(), QSize(9, 10));
    EXPECT_EQ(cell.imageArray(), cell.pressedImageArray()); // no highlight effect
    EXPECT_NE((*cell.imageArray())[0], (*cell.disabledImageArray())[0]);

    // A colour then a mode change leaves an empty box until the next colour.
    cell.setColor(Qt::red);
    cell.setColoredButtonMode(WTKCheckButtonCell::ColoredBoxMode);
    EXPECT_FALSE(cell.imageArray());
    EXPECT_TRUE(cell.imageForState(WTKOnState, false).isNull());
    cell.setColor(Qt::red);
    EXPECT_TRUE(cell.imageArray());

    // The HUD set loads at once and shows the off box for mixed; a colour
    // leaves it alone.
    cell.setColoredButtonMode(WTKCheckButtonCell::HUDMode);
    ASSERT_TRUE(cell.imageArray());
    EXPECT_EQ((*cell.imageArray())[1], (*cell.imageArray())[2]);
    const auto hud = cell.imageArray();
    cell.setColor(Qt::green);
    EXPECT_EQ(cell.imageArray(), hud);
}

TEST(CheckButton, ClickMovesTheStateOnOnlyWhenReleasedInside)
{
    WTKCheckButton button;
    button.resize(20, 20);
    QSignalSpy changes(&button, &WTKCheckButton::stateChanged);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.state(), WTKOnState);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.cell().isHighlighted());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(button.state(), WTKOnState);
    EXPECT_FALSE(button.cell().isHighlighted());
    button.setAllowsMixedState(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.state(), WTKMixedState);
    EXPECT_EQ(changes.count(), 2);
}

TEST(ButtonAdditions, CustomButtonNeedsBothImages)
{
    QPushButton button(QStringLiteral("Go"));
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QImage alternate(12, 12, QImage::Format_ARGB32);
    alternate.fill(Qt::blue);

    checkButtonLogged.clear();
    platform::setLogSink(collectCheckButtonLog);
    setupCustomButtonWithImage(&button, image, QImage());
    platform::setLogSink(nullptr);
    ASSERT_EQ(checkButtonLogged.size(), 1);
    EXPECT_TRUE(checkButtonLogged.first().endsWith(QStringLiteral("*** Cannot setup button without images ***")));
    EXPECT_EQ(button.text(), QStringLiteral("Go"));
    EXPECT_TRUE(button.icon().isNull());

    setupCustomButtonWithImage(&button, image, alternate);
    EXPECT_TRUE(button.text().isEmpty());
    auto iconColor = [&] { return button.icon().pixmap(12, 12).toImage().pixelColor(6, 6); };
    EXPECT_EQ(iconColor(), QColor(Qt::red));
    emit button.pressed();
    EXPECT_EQ(iconColor(), QColor(Qt::blue));
    emit button.released();
    EXPECT_EQ(iconColor(), QColor(Qt::red));
}

// The blank button's title sits at its own offset, not at the one a skinned
// button derives from its height, in dark grey, left of nothing but its icon.
TEST(BlankButton, TitleKeepsItsOffsetAtEveryHeight)
{
    WTKBlankButton button;
    button.show();
    for (int height : {20, 23, 31}) {
        button.resize(90, height);
        EXPECT_EQ(button.cell().verticalOffset(), 8) << height;
    }
    EXPECT_EQ(button.cell().textColor(), QColor::fromRgbF(0.19f, 0.19f, 0.19f));
    EXPECT_EQ(button.cell().imagePosition(), WTKImagePosition::ImageLeft);
    EXPECT_FALSE(button.isWindowBackgroundRedrawn());
    EXPECT_NE(button.focusPolicy() & Qt::TabFocus, 0);
}

// A titled box draws its box at the left and its title after it in white:
// no title pixel falls on the box's columns, and the title's pixels are white.
TEST(CheckButton, TitledBoxWritesWhiteRightOfTheBox)
{
    WTKCheckButton box(QStringLiteral("Show completed tasks"));
    EXPECT_EQ(box.cell().imagePosition(), WTKImagePosition::ImageLeft);
    EXPECT_EQ(box.cell().font().pixelSize(), 11);
    box.resize(box.sizeHint());
    QImage drawn(box.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::black);
    box.render(&drawn);
    const int boxRight = 2 + box.cell().imageSize().width();
    int brightest = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = boxRight + 2; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            if (c != QColor(Qt::black)) {
                EXPECT_EQ(c.red(), c.green()) << "grey text only";
                EXPECT_EQ(c.green(), c.blue()) << "grey text only";
                brightest = std::max(brightest, c.red());
            }
        }
    EXPECT_GE(brightest, 250) << "the title is white, give or take the rounding of smoothing";
}
