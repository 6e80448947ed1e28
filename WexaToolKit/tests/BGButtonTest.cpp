#include "WTKBGButton.h"
#include "WTKBGButtonCell.h"
#include "WTKButton.h"
#include "WTKFontAdditions.h"
#include "WTKNMButton.h"

#include "platform/foundation/Log.h"

#include "platform/foundation/NotificationCenter.h"

#include <functional>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <QTextDocument>

#include <cmath>
#include <memory>
#include <optional>

namespace {

QImage solid(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QImage drawCell(const WTKBGButtonCell &cell, QSize size, bool active = true)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    WTKCellDrawContext context;
    context.windowLooksActive = active;
    cell.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), context);
    return canvas;
}

} // namespace

TEST(BGButtonCell, TitleModeFollowsWidthAndIcon)
{
    const struct {
        qreal width;
        bool hasIcon;
        WTKBGButtonTitleMode expected;
    } cases[] = {
        {98, true, WTKBGButtonTitleMode::FullWithIcon},
        {97, true, WTKBGButtonTitleMode::ShortWithIcon},
        {50, true, WTKBGButtonTitleMode::ShortWithIcon},
        {49, true, WTKBGButtonTitleMode::ShortTitle},
        {58, false, WTKBGButtonTitleMode::FullTitle},
        {57, false, WTKBGButtonTitleMode::ShortTitle},
        {200, false, WTKBGButtonTitleMode::FullTitle},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wtkBGButtonTitleMode(c.width, c.hasIcon, 16), c.expected) << c.width << " icon " << c.hasIcon;
}

TEST(BGButtonCell, PulseGoesDownAndBackOverTenSteps)
{
    WTKBGButtonCell cell;
    const qreal expected[] = {0.9045, 0.6545, 0.3455, 0.0955, 0.0, 0.0955, 0.3455, 0.6545, 0.9045, 1.0};
    for (int step = 0; step < 10; ++step) {
        cell.decreaseAlphaSelectedMode();
        EXPECT_NEAR(cell.alphaLayer(), expected[step], 1e-3) << "step " << step + 1;
    }
    // Resetting shows the skin fully again but keeps the phase.
    cell.setClicked(true);
    cell.resetAlphaSelectedMode();
    EXPECT_DOUBLE_EQ(cell.alphaLayer(), 1.0);
    EXPECT_FALSE(cell.clicked());
    EXPECT_NEAR(cell.time(), 1.0, 1e-9);
    cell.decreaseAlphaSelectedMode();
    EXPECT_NEAR(cell.alphaLayer(), wtkBGButtonPulseAlpha(1.1), 1e-9);
}

TEST(BGButtonCell, FlagsPickTheSkin)
{
    WTKBGButtonCell cell;
    cell.setPressed(true);
    cell.setClicked(true); // clears pressed
    EXPECT_EQ(wtkBGButtonSkinState(cell.pressed(), cell.clicked(), false), WTKBGButtonSkinState::Clicked);
    cell.setPressed(true);
    EXPECT_EQ(wtkBGButtonSkinState(cell.pressed(), cell.clicked(), false), WTKBGButtonSkinState::PressedClicked);
    cell.setClicked(false);
    EXPECT_EQ(wtkBGButtonSkinState(cell.pressed(), cell.clicked(), true), WTKBGButtonSkinState::Clicked);
    cell.setClicked(true);
    cell.setEnabled(false);
    EXPECT_EQ(wtkBGButtonSkinState(cell.pressed(), cell.clicked(), false), WTKBGButtonSkinState::Normal);
}

TEST(BGButtonCell, PiecesAndOffsets)
{
    const auto rects = wtkBGButtonPieceRects(QRectF(10, 0, 100, 20), 8, 0);
    EXPECT_EQ(rects.left, QRectF(10, 0, 8, 20));
    EXPECT_EQ(rects.middle, QRectF(18, 0, 92, 20));
    EXPECT_EQ(rects.right.width(), 0);
    EXPECT_EQ(wtkBGButtonVerticalOffset(20), 6);
    EXPECT_EQ(wtkBGButtonVerticalOffset(25), 9);
    EXPECT_EQ(wtkBGButtonVerticalOffset(8), 0); // truncated toward zero
}

TEST(BGButtonCell, MiddleFallbackAndPrecedence)
{
    WTKBGButtonCell cell;
    cell.setImagePosition(WTKImagePosition::NoImage);
    cell.setMiddleImage(solid(1, 20, Qt::red));
    QImage drawn = drawCell(cell, QSize(60, 20));
    EXPECT_EQ(drawn.pixelColor(0, 10), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(59, 10), QColor(Qt::red));
    cell.setImage(solid(1, 20, Qt::blue));
    drawn = drawCell(cell, QSize(60, 20));
    EXPECT_EQ(drawn.pixelColor(30, 10), QColor(Qt::blue));
}

TEST(BGButtonCell, NewMetalInactiveWindowLeavesCapGaps)
{
    WTKBGButtonCell cell;
    cell.setImagePosition(WTKImagePosition::NoImage);
    cell.setNewMetal(true);
    cell.setLeftPartAlternateImage(solid(6, 20, Qt::green));
    cell.setRightPartAlternateImage(solid(6, 20, Qt::green));
    cell.setMiddleAlternateImage(solid(1, 20, Qt::blue));
    cell.setClicked(true);
    const QImage active = drawCell(cell, QSize(60, 20), true);
    const QImage inactive = drawCell(cell, QSize(60, 20), false);
    EXPECT_EQ(active.pixelColor(2, 10), QColor(Qt::green));
    EXPECT_EQ(inactive.pixelColor(2, 10), QColor(Qt::white));
    EXPECT_EQ(inactive.pixelColor(57, 10), QColor(Qt::white));
    EXPECT_EQ(inactive.pixelColor(30, 10), QColor(Qt::blue));
}

TEST(BGButtonCell, LocalImageCannotBeCleared)
{
    WTKBGButtonCell cell;
    cell.setLocalImage(solid(16, 16, Qt::red));
    cell.setLocalImage(QImage());
    EXPECT_EQ(cell.localImage().size(), QSize(16, 16));
}

class BGButtonClick : public ::testing::Test
{
protected:
    BGButtonClick()
    {
        button.resize(80, 22);
        button.setTitle(QStringLiteral("Today"));
    }
    WTKBGButton button;
};

TEST_F(BGButtonClick, ReleaseOutsideSendsNothing)
{
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 11));
    EXPECT_TRUE(button.cell().clicked());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 11));
    EXPECT_FALSE(button.cell().clicked());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(BGButtonClick, ReleaseInsideSendsOnce)
{
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 11));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(BGButtonClick, DisabledButtonIgnoresTheMouse)
{
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 11));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button.cell().clicked());
}

// The title's offset follows the button's height until a control size is
// set; from then on a resize (a layout) keeps the offset the size gave.
TEST(BGButton, TitleOffsetFollowsTheHeightUntilAControlSizeIsSet)
{
    const struct {
        const char *name;
        std::function<std::unique_ptr<WTKBGButton>()> make;
        int height;
        std::optional<WTKControlSize> size;
        qint64 offset;
    } cases[] = {
        { "plain, 20 high", [] { return std::make_unique<WTKBGButton>(); }, 20, {}, 6 },
        { "plain, 25 high", [] { return std::make_unique<WTKBGButton>(); }, 25, {}, 9 },
        { "plain, regular size", [] { return std::make_unique<WTKBGButton>(); }, 25, WTKControlSize::Regular, 4 },
        // Small: floor((height when set − 8) × 0.5), the height being 22 then.
        { "plain, small size", [] { return std::make_unique<WTKBGButton>(); }, 30, WTKControlSize::Small, 7 },
        // The new-metal button is 22 high whatever it is asked: floor((22 − 8) / 2).
        { "new metal", [] { return std::make_unique<WTKNMButton>(); }, 30, {}, 7 },
        { "new metal, regular size", [] { return std::make_unique<WTKNMButton>(); }, 30, WTKControlSize::Regular, 4 },
    };
    for (const auto &c : cases) {
        std::unique_ptr<WTKBGButton> button = c.make();
        button->show();
        button->resize(80, 22);
        if (c.size) {
            button->setControlSize(*c.size);
            EXPECT_EQ(button->cell().font().pixelSize(), *c.size == WTKControlSize::Small ? 11 : 13) << c.name;
        }
        button->resize(120, c.height);
        EXPECT_EQ(button->cell().verticalOffset(), c.offset) << c.name;
    }
}

TEST(BGButtonCell, AttributedTitleTakesTheTextAndIsLoggedAsDeprecated)
{
    static QStringList lines;
    lines.clear();
    platform::setLogSink([](const QString &line) { lines << line; });
    WTKBGButtonCell cell;
    QTextDocument title;
    title.setHtml(QStringLiteral("<b>Send</b> now"));
    cell.setAttributedTitle(title);
    platform::setLogSink(nullptr);
    EXPECT_EQ(cell.title(), QStringLiteral("Send now"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(
        QStringLiteral("*** WTKBGButtonCell, setAttributedTitle -> this method has been deprecated ***")));
}

TEST(Button, AnnouncesMouseDownBeforeTheClick)
{
    WTKButton button;
    button.resize(30, 20);
    QStringList order;
    QObject::connect(&button, &WTKButton::buttonMouseDown, [&](WTKButton *sender) {
        EXPECT_EQ(sender, &button);
        order << QStringLiteral("down");
    });
    QObject::connect(&button, &QPushButton::clicked, [&] { order << QStringLiteral("click"); });
    // The same mouse-down goes out on the default centre, for observers that
    // do not hold the button.
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QString::fromLatin1(WTKButtonMouseDown), nullptr, [&](const platform::Notification &n) {
            EXPECT_EQ(n.sender, &button);
            EXPECT_TRUE(n.userInfo.isEmpty());
            order << QStringLiteral("posted");
        });
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(order, QStringList({QStringLiteral("down"), QStringLiteral("posted"), QStringLiteral("click")}));
}

TEST(BGButtonCell, ButtonLeftPartSettersSetTheLeftCap)
{
    WTKBGButton button;
    button.resize(40, 20);
    button.setWindowBackgroundRedrawn(false);
    button.setLeftPartImage(solid(6, 20, Qt::red));
    button.setRightPartImage(solid(6, 20, Qt::blue));
    const QImage drawn = button.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(2, 10), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(37, 10), QColor(Qt::blue));
}

TEST(BGButton, PulseTimerStepsTheOpacity)
{
    WTKBGButton button;
    button.startPulsing();
    EXPECT_TRUE(button.cell().clicked());
    // The pulse timer steps within the wait.
    QTest::qWait(250);
    EXPECT_TRUE(button.isPulsing());
    EXPECT_GT(button.cell().time(), 0.05);
    EXPECT_LT(button.cell().alphaLayer(), 1.0);
    button.stopPulsing();
    EXPECT_FALSE(button.isPulsing());
    EXPECT_DOUBLE_EQ(button.cell().alphaLayer(), 1.0);
    EXPECT_FALSE(button.cell().clicked());
}

// The title's face by style: the Leopard styles write in the bold Neue face
// of the details, new metal and the enabled enhanced style in the bold system
// face, the plain style in the cell's own font.
TEST(BGButtonCell, TitleFontFollowsTheStyle)
{
    const std::optional<QFont> neue = WTKFontAdditions::boldDetailsNeueFontWithSize(11);
    const QFont boldSystem = WTKButtonCellBase::systemFont(11, true);
    const QFont plain = WTKButtonCellBase::systemFont(17);
    struct Case {
        const char *style;
        std::function<void(WTKBGButtonCell &)> set;
        QFont expected;
    } cases[] = {
        {"leopard", [](WTKBGButtonCell &c) { c.setLeopardInterface(true); }, neue.value_or(boldSystem)},
        {"leopard calendar", [](WTKBGButtonCell &c) { c.setLeopardCalendarInterface(true); }, neue.value_or(boldSystem)},
        {"new metal", [](WTKBGButtonCell &c) { c.setNewMetal(true); }, boldSystem},
        {"enhanced", [](WTKBGButtonCell &c) { c.setEnhancedZuvirov(true); }, boldSystem},
        // The first style that applies wins, as for the title's colours.
        {"new metal over leopard", [](WTKBGButtonCell &c) { c.setNewMetal(true); c.setLeopardInterface(true); },
         boldSystem},
        {"leopard over enhanced", [](WTKBGButtonCell &c) { c.setLeopardCalendarInterface(true); c.setEnhancedZuvirov(true); },
         neue.value_or(boldSystem)},
        {"disabled enhanced", [](WTKBGButtonCell &c) { c.setEnhancedZuvirov(true); c.setEnabled(false); }, plain},
        {"plain", [](WTKBGButtonCell &) {}, plain},
    };
    for (const Case &c : cases) {
        WTKBGButtonCell cell;
        cell.setFont(plain);
        c.set(cell);
        const QFont font = cell.titleFont();
        EXPECT_EQ(font.family(), c.expected.family()) << c.style;
        EXPECT_EQ(font.bold(), c.expected.bold()) << c.style;
        EXPECT_EQ(font.pixelSize(), c.expected.pixelSize()) << c.style;
    }
}

// The shadow copy of a title: one point below for the calendar style's
// raised title (and the enhanced style's full title) beside an icon, 0.55
// above for the other titles there, and 0.3 above for a title under its icon,
// whatever the style.
TEST(BGButtonCell, ShadowCopySitsByPositionAndStyle)
{
    struct Case {
        WTKImagePosition position;
        bool full, calendarRaised, enhanced;
        qreal offset;
    } cases[] = {
        {WTKImagePosition::ImageLeft, true, true, false, 1},
        {WTKImagePosition::ImageLeft, false, true, false, 1},
        {WTKImagePosition::ImageLeft, true, false, true, 1},
        // The short title of the enhanced style is not singled out.
        {WTKImagePosition::ImageLeft, false, false, true, -0.55},
        {WTKImagePosition::ImageLeft, true, false, false, -0.55},
        {WTKImagePosition::ImageLeft, false, false, false, -0.55},
        {WTKImagePosition::ImageAbove, true, false, false, -0.3},
        {WTKImagePosition::ImageAbove, true, true, true, -0.3},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(wtkBGButtonShadowOffset(c.position, c.full, c.calendarRaised, c.enhanced), c.offset)
            << int(c.position) << c.full << c.calendarRaised << c.enhanced;
}

// Titles beside or without an icon are drawn without font smoothing, as on
// the skins' artwork; a title under its icon keeps the usual smoothing.
TEST(BGButtonCell, FontSmoothingIsOffButForTitlesUnderTheIcon)
{
    const auto greyPixels = [](WTKImagePosition position) {
        WTKBGButtonCell cell;
        cell.setFont(WTKButtonCellBase::systemFont(17));
        cell.setTitle(QStringLiteral("Mowgli"));
        cell.setImagePosition(position);
        const QImage picture = drawCell(cell, QSize(120, 40));
        int grey = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int level = qGray(picture.pixel(x, y));
                grey += level > 40 && level < 215;
            }
        return grey;
    };
    EXPECT_EQ(greyPixels(WTKImagePosition::ImageLeft), 0);
    EXPECT_GT(greyPixels(WTKImagePosition::ImageAbove), 10);
}

// Each state draws its own three pieces: a cap or middle of another state
// (the grey pressed set for the pressed-and-clicked one, say) would show as
// the wrong colour. The clicked skins follow the pulse's opacity; the
// pressed (selected) and normal skins are always drawn whole.
TEST(BGButtonCell, EachStateDrawsItsOwnPiecesAtItsOpacity)
{
    WTKBGButtonCell cell;
    cell.setImagePosition(WTKImagePosition::NoImage);
    // Each state's left cap, middle and right cap, in three shades of its own.
    using Setter = void (WTKBGButtonCell::*)(const QImage &);
    const struct {
        Setter left, middle, right;
        QColor shade;
    } skins[] = {
        {&WTKBGButtonCell::setLeftPartImage, &WTKBGButtonCell::setImage, &WTKBGButtonCell::setRightPartImage,
         QColor(10, 0, 0)},
        {&WTKBGButtonCell::setLeftPartAlternateImage, &WTKBGButtonCell::setAlternateImage,
         &WTKBGButtonCell::setRightPartAlternateImage, QColor(0, 10, 0)},
        {&WTKBGButtonCell::setLeftPartAlternatePressedImage, &WTKBGButtonCell::setAlternatePressedImage,
         &WTKBGButtonCell::setRightPartAlternatePressedImage, QColor(0, 0, 10)},
        {&WTKBGButtonCell::setLeftPartAlternateGrayPressedImage, &WTKBGButtonCell::setAlternateGrayPressedImage,
         &WTKBGButtonCell::setRightPartAlternateGrayPressedImage, QColor(20, 20, 0)},
    };
    const auto times = [](const QColor &c, int k) { return QColor(c.red() * k, c.green() * k, c.blue() * k); };
    for (const auto &skin : skins) {
        (cell.*skin.left)(solid(5, 20, skin.shade));
        (cell.*skin.middle)(solid(1, 20, times(skin.shade, 2)));
        (cell.*skin.right)(solid(5, 20, times(skin.shade, 3)));
    }
    // Two pulse steps: opacity cos²(0.2π) ≈ 0.65, well away from 0 and 1.
    cell.decreaseAlphaSelectedMode();
    cell.decreaseAlphaSelectedMode();
    const qreal alpha = cell.alphaLayer();
    ASSERT_GT(alpha, 0.5);
    ASSERT_LT(alpha, 0.8);

    struct Case {
        const char *name;
        bool clicked, pressed;
        QColor left, middle, right;
        bool pulsed;
    };
    const Case cases[] = {
        {"normal", false, false, QColor(10, 0, 0), QColor(20, 0, 0), QColor(30, 0, 0), false},
        {"clicked", true, false, QColor(0, 10, 0), QColor(0, 20, 0), QColor(0, 30, 0), true},
        {"pressed", false, true, QColor(20, 20, 0), QColor(40, 40, 0), QColor(60, 60, 0), false},
        {"pressed and clicked", true, true, QColor(0, 0, 10), QColor(0, 0, 20), QColor(0, 0, 30), true},
    };
    // A piece drawn at opacity a over the white canvas.
    const auto over = [](const QColor &c, qreal a) {
        const auto mix = [a](int v) { return qRound(v * a + 255 * (1 - a)); };
        return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
    };
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
            && std::abs(a.blue() - b.blue()) <= 2;
    };
    for (const Case &c : cases) {
        WTKBGButtonCell drawn = cell;
        drawn.setClicked(c.clicked); // clears pressed: set it after
        drawn.setPressed(c.pressed);
        const QImage picture = drawCell(drawn, QSize(60, 20));
        const qreal a = c.pulsed ? alpha : 1.0;
        EXPECT_TRUE(near(picture.pixelColor(2, 10), over(c.left, a))) << c.name << " left";
        EXPECT_TRUE(near(picture.pixelColor(30, 10), over(c.middle, a))) << c.name << " middle";
        EXPECT_TRUE(near(picture.pixelColor(57, 10), over(c.right, a))) << c.name << " right";
    }
    // A highlighted cell (the bar's highlighted button) shows the clicked skin.
    WTKBGButtonCell highlighted = cell;
    highlighted.setHighlighted(true);
    EXPECT_TRUE(near(drawCell(highlighted, QSize(60, 20)).pixelColor(30, 10), over(QColor(0, 20, 0), alpha)));
}

// The Leopard chrome, in widget rows (top first): the normal gradient with a
// light top row, a shaded second row from the bottom and a white bottom row;
// the selected (pressed) chrome adds its separator lines; the clicked look
// is the emboss shadow, darkest at the top row and fading over six rows,
// with three fading columns at a separator edge.
TEST(BGButtonCell, LeopardChromeRowsAndSeparators)
{
    WTKBGButtonCell cell;
    cell.setImagePosition(WTKImagePosition::NoImage);
    cell.setLeopardInterface(true);
    cell.setHasLeftLine(true);
    const QSize size(40, 20);
    // Compared as 8-bit pixels, which is what the canvas holds.
    const auto rgb = [](qreal r, qreal g, qreal b) { return QColor::fromRgbF(float(r), float(g), float(b)).rgb(); };

    const QImage normal = drawCell(cell, size);
    EXPECT_EQ(normal.pixelColor(20, 19), QColor(Qt::white));
    EXPECT_EQ(normal.pixel(20, 18), rgb(0.435, 0.486, 0.545));
    EXPECT_EQ(normal.pixel(20, 0), rgb(0.702, 0.761, 0.808));
    EXPECT_NE(normal.pixel(0, 10), rgb(0.585, 0.636, 0.595)); // no line in the normal chrome

    WTKBGButtonCell pressed = cell;
    pressed.setPressed(true);
    const QImage selected = drawCell(pressed, size);
    EXPECT_EQ(selected.pixel(0, 10), rgb(0.585, 0.636, 0.595));
    EXPECT_EQ(selected.pixelColor(0, 19), QColor(Qt::white)); // the line stops above the bottom row
    EXPECT_NE(selected.pixel(39, 10), rgb(0.585, 0.636, 0.595)); // no right line asked for
    // The selected gradient is the lighter one.
    EXPECT_GT(selected.pixelColor(20, 10).lightness(), normal.pixelColor(20, 10).lightness());

    WTKBGButtonCell clicked = cell;
    clicked.setClicked(true);
    const QImage embossed = drawCell(clicked, size);
    const int grey = qRound(0.69 * 255);
    EXPECT_EQ(embossed.pixelColor(20, 0), QColor(grey, grey, grey));
    EXPECT_GT(embossed.pixelColor(20, 1).lightness(), embossed.pixelColor(20, 0).lightness());
    EXPECT_GT(embossed.pixelColor(20, 5).lightness(), embossed.pixelColor(20, 4).lightness());
    EXPECT_EQ(embossed.pixelColor(20, 6), QColor(Qt::white)); // six rows only
    EXPECT_LT(embossed.pixelColor(0, 10).lightness(), embossed.pixelColor(1, 10).lightness());
    EXPECT_LT(embossed.pixelColor(1, 10).lightness(), embossed.pixelColor(2, 10).lightness());
    EXPECT_EQ(embossed.pixelColor(3, 10), QColor(Qt::white));
    EXPECT_EQ(embossed.pixelColor(39, 10), QColor(Qt::white)); // no right edge asked for
}
