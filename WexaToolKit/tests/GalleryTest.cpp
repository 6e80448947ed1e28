// Draws every button of the toolkit in each of its states, saves the
// pictures to the gallery folder and checks the pixels that show the state.

#include "GalleryHelper.h"

#include "WTKBGButton.h"
#include "WTKBGButtonCell.h"
#include "WTKBlankButton.h"
#include "WTKButtonArtwork.h"
#include "WTKCheckButton.h"
#include "WTKCheckButtonCell.h"
#include "WTKButton.h"
#include "WTKDoubleButton.h"
#include "WTKMetalPopUpButton.h"
#include "WTKMetalRollOverButton.h"
#include "WTKPopUpButton.h"
#include "WTKRollOverButton.h"
#include "WTKSquarePopUpButton.h"
#include "WTKURLButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPalette>

#include <QPainter>

namespace {

using WTKButtonArtwork::SkinPiece;
using WTKButtonArtwork::SkinTone;

// A skinned button with our artwork in all four skins.
WTKBGButtonCell skinnedCell(const QString &title)
{
    WTKBGButtonCell cell;
    auto piece = [](SkinTone tone, SkinPiece p) { return WTKButtonArtwork::skinPiece(tone, p, 8, 22); };
    cell.setLeftPartImage(piece(SkinTone::Normal, SkinPiece::Left));
    cell.setMiddleImage(piece(SkinTone::Normal, SkinPiece::Middle));
    cell.setRightPartImage(piece(SkinTone::Normal, SkinPiece::Right));
    cell.setLeftPartAlternateImage(piece(SkinTone::Pressed, SkinPiece::Left));
    cell.setMiddleAlternateImage(piece(SkinTone::Pressed, SkinPiece::Middle));
    cell.setRightPartAlternateImage(piece(SkinTone::Pressed, SkinPiece::Right));
    cell.setLeftPartAlternatePressedImage(piece(SkinTone::Pressed, SkinPiece::Left));
    cell.setAlternatePressedImage(piece(SkinTone::Pressed, SkinPiece::Middle));
    cell.setRightPartAlternatePressedImage(piece(SkinTone::Pressed, SkinPiece::Right));
    cell.setLeftPartAlternateGrayPressedImage(piece(SkinTone::PressedGray, SkinPiece::Left));
    cell.setAlternateGrayPressedImage(piece(SkinTone::PressedGray, SkinPiece::Middle));
    cell.setRightPartAlternateGrayPressedImage(piece(SkinTone::PressedGray, SkinPiece::Right));
    cell.setTitle(title);
    cell.setVerticalOffset(wtkBGButtonVerticalOffset(22));
    return cell;
}

// A small picture for icons: a rounded square with a white bar.
QImage sampleIcon(QColor color, int size = 16)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(size * 0.25, size * 0.45, size * 0.5, size * 0.12));
    return icon;
}

void sendEnter(QWidget &widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &event);
}

QImage render(const WTKBGButtonCell &cell, QSize size = QSize(96, 22))
{
    QImage image = galleryCanvas(size);
    QPainter painter(&image);
    cell.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), WTKCellDrawContext());
    return image;
}

// The skin's colour in the middle of the button, above the title.
QColor skinColor(const QImage &image)
{
    return image.pixelColor(image.width() / 2, 3);
}

// Any pixel of the row band darker than the given lightness: the title.
bool hasInk(const QImage &image, const QRect &area, int maxLightness, int minSaturation = -1)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < maxLightness && c.saturation() >= minSaturation)
                return true;
        }
    return false;
}

} // namespace

TEST(Gallery, SkinnedButtonStates)
{
    WTKBGButtonCell normal = skinnedCell(QStringLiteral("Calendar"));
    WTKBGButtonCell clicked = normal;
    clicked.setClicked(true);
    WTKBGButtonCell pressed = normal;
    pressed.setPressed(true);
    WTKBGButtonCell pressedClicked = normal;
    pressedClicked.setClicked(true);
    pressedClicked.setPressed(true);
    WTKBGButtonCell disabled = normal;
    disabled.setEnabled(false);
    WTKBGButtonCell pulse = clicked;
    for (int i = 0; i < 3; ++i)
        pulse.decreaseAlphaSelectedMode();
    WTKBGButtonCell shortTitle = normal;
    shortTitle.setShortTitle(QStringLiteral("Cal"));

    const QImage images[] = {render(normal), render(clicked), render(pressed), render(pressedClicked),
                             render(disabled), render(pulse), render(shortTitle, QSize(50, 22))};
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKBGButton-states"), galleryRow(QList<QImage>(std::begin(images), std::end(images)))));

    const QColor n = skinColor(images[0]), c = skinColor(images[1]), p = skinColor(images[2]), pulsed = skinColor(images[5]);
    // Clicked is the blue pushed skin, pressed the neutral grey one.
    EXPECT_GT(c.blue() - c.red(), 30);
    EXPECT_LT(std::abs(p.blue() - p.red()), 20);
    EXPECT_LT(p.lightness(), n.lightness());
    // The pulse fades the clicked skin toward what lies under it.
    EXPECT_GT(pulsed.lightness(), c.lightness());
    // Enabled titles are black ink, disabled ones grey only.
    const QRect titleBand(20, 6, 56, 12);
    EXPECT_TRUE(hasInk(images[0], titleBand, 40));
    EXPECT_FALSE(hasInk(images[4], titleBand, 90));
    EXPECT_TRUE(hasInk(images[4], titleBand, 180));
}

TEST(Gallery, SkinnedButtonLeopardChrome)
{
    WTKBGButtonCell normal;
    normal.setLeopardInterface(true);
    normal.setTitle(QStringLiteral("Week"));
    normal.setHasLeftLine(true);
    normal.setHasRightLine(true);
    normal.setVerticalOffset(wtkBGButtonVerticalOffset(22));
    WTKBGButtonCell pressed = normal;
    pressed.setPressed(true);
    WTKBGButtonCell clicked = normal;
    clicked.setClicked(true);
    const QImage a = render(normal), b = render(pressed), c = render(clicked);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKBGButton-leopard"), galleryRow({a, b, c})));
    // The pressed gradient is lighter than the normal one (beside the
    // title); the bottom row is white.
    EXPECT_GT(b.pixelColor(6, 10).lightness(), a.pixelColor(6, 10).lightness());
    EXPECT_EQ(a.pixelColor(48, 21), QColor(Qt::white));
    // The pushed-in look darkens the top row under the emboss shadow.
    EXPECT_LT(c.pixelColor(5, 0).lightness(), c.pixelColor(5, 12).lightness());
}

TEST(Gallery, SkinnedButtonWidget)
{
    WTKButtonArtwork::registerImages();
    WTKBGButton button;
    button.resize(90, 22);
    button.setTitle(QStringLiteral("Save"));
    WTKBGButtonCell &cell = button.cell();
    cell = skinnedCell(QStringLiteral("Save"));
    cell.setVerticalOffset(wtkBGButtonVerticalOffset(22));
    const QImage up = galleryGrab(button);
    cell.setClicked(true);
    const QImage down = galleryGrab(button);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKBGButton-widget"), galleryRow({up, down})));
    EXPECT_NE(skinColor(up), skinColor(down));
}

TEST(Gallery, BlankButton)
{
    WTKBlankButton button;
    button.resize(88, 23);
    button.setTitle(QStringLiteral("Options"));
    const QImage up = galleryGrab(button);
    button.cell().setClicked(true);
    const QImage down = galleryGrab(button);
    button.cell().setClicked(false);
    button.setEnabled(false);
    const QImage off = galleryGrab(button);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKBlankButton-states"), galleryRow({up, down, off})));
    EXPECT_GT(skinColor(up).lightness(), skinColor(down).lightness());
    EXPECT_GT(skinColor(down).blue() - skinColor(down).red(), 30);
    EXPECT_TRUE(hasInk(up, QRect(20, 5, 48, 13), 70));
    EXPECT_FALSE(hasInk(off, QRect(20, 5, 48, 13), 100));
}

TEST(Gallery, CheckBoxes)
{
    // One row per look: stock, tinted stock, large and small coloured boxes,
    // HUD and tools sets; in each, on/mixed/off normal, then pressed, then disabled.
    const struct {
        const char *name;
        int mode;
        QColor color;
        QColor background;
    } looks[] = {
        {"stock", WTKCheckButtonCell::StockMode, QColor(), QColor(236, 236, 236)},
        {"tinted", WTKCheckButtonCell::StockMode, QColor(40, 120, 220), QColor(236, 236, 236)},
        {"colored", WTKCheckButtonCell::ColoredBoxMode, QColor(220, 60, 50), QColor(236, 236, 236)},
        {"small", WTKCheckButtonCell::SmallColoredBoxMode, QColor(60, 170, 80), QColor(236, 236, 236)},
        {"hud", WTKCheckButtonCell::HUDMode, QColor(), QColor(40, 40, 40)},
        {"tools", WTKCheckButtonCell::ToolsMode, QColor(), QColor(236, 236, 236)},
    };
    QList<QImage> rows;
    for (const auto &look : looks) {
        WTKCheckButtonCell cell;
        cell.setColoredButtonMode(look.mode);
        cell.setAllowsMixedState(true);
        cell.setColor(look.color);
        QList<QImage> boxes;
        for (int look2 = 0; look2 < 3; ++look2) {
            cell.setEnabled(look2 != 2);
            cell.setHighlighted(look2 == 1);
            for (int state : {WTKOnState, WTKMixedState, WTKOffState}) {
                cell.setState(state);
                QImage box = galleryCanvas(QSize(22, 22), look.background);
                QPainter painter(&box);
                cell.draw(painter, QRectF(0, 0, 22, 22), WTKCellDrawContext());
                boxes << box;
            }
        }
        rows << galleryRow(boxes, look.background);
        const QImage &on = boxes[0], &off = boxes[2], &disabledOn = boxes[6];
        // The "on" box carries a mark the "off" box lacks.
        EXPECT_NE(on, off) << look.name;
        if (look.mode != WTKCheckButtonCell::HUDMode) { // the HUD set has no disabled look
            EXPECT_NE(on, disabledOn) << look.name;
        }
    }
    int height = 0;
    for (const QImage &row : rows)
        height += row.height();
    QImage sheet = galleryCanvas(QSize(rows.first().width(), height));
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage &row : rows) {
        painter.drawImage(0, y, row);
        y += row.height();
    }
    painter.end();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKCheckButton-looks"), sheet.scaled(sheet.size() * 2)));

    // A tinted box takes the colour; pressed is darker than normal.
    WTKCheckButtonCell tinted;
    tinted.setColor(QColor(40, 120, 220));
    tinted.setState(WTKOnState);
    const QColor border = (*tinted.imageArray())[0].pixelColor(0, 4);
    const QColor pressedBorder = (*tinted.pressedImageArray())[0].pixelColor(0, 4);
    EXPECT_GT(border.blue(), border.red() + 60);
    EXPECT_LT(pressedBorder.lightness(), border.lightness());
}

TEST(Gallery, CheckButtonWithTitle)
{
    WTKCheckButton button;
    button.resize(110, 20);
    button.setTitle(QStringLiteral("Completed"));
    const QImage off = galleryGrab(button);
    button.setState(WTKOnState);
    const QImage on = galleryGrab(button);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKCheckButton-title"), galleryRow({off, on})));
    EXPECT_NE(off.copy(0, 0, 14, 20), on.copy(0, 0, 14, 20));
    EXPECT_TRUE(hasInk(on, QRect(16, 2, 60, 16), 60));
}

TEST(Gallery, PopUpButtons)
{
    WTKPopUpButton icon;
    icon.resize(24, 20);
    icon.setLocalImage(sampleIcon(QColor(70, 110, 170)));
    icon.setAlternateLocalImage(sampleIcon(QColor(30, 50, 90)));
    icon.setDisabledImage(sampleIcon(QColor(170, 180, 195)));
    const QImage iconNormal = galleryGrab(icon);
    icon.setDown(true);
    const QImage iconPressed = galleryGrab(icon);
    icon.setDown(false);
    icon.setEnabled(false);
    const QImage iconDisabled = galleryGrab(icon);
    EXPECT_LT(iconPressed.pixelColor(12, 4).lightness(), iconNormal.pixelColor(12, 4).lightness());
    EXPECT_GT(iconDisabled.pixelColor(12, 4).lightness(), iconNormal.pixelColor(12, 4).lightness());

    WTKPopUpButton bezel;
    bezel.resize(90, 24);
    bezel.addItemWithTitle(QStringLiteral("Actions"), QImage());
    bezel.setPullsDown(true);
    bezel.setMetalBackground(true);
    bezel.setLocalImage(sampleIcon(QColor(70, 110, 170)));
    const QImage withBezel = galleryGrab(bezel);

    WTKMetalPopUpButton metal;
    metal.resize(120, 18);
    metal.setTitle(QStringLiteral("Sort by Date"));
    metal.setLockTitle(true);
    const QImage metalNormal = galleryGrab(metal);
    sendEnter(metal);
    const QImage metalOver = galleryGrab(metal);
    metal.setDown(true);
    const QImage metalPressed = galleryGrab(metal);
    metal.setDown(false);
    metal.setEnabled(false);
    const QImage metalDisabled = galleryGrab(metal);
    EXPECT_LT(metalOver.pixelColor(4, 9).lightness(), metalNormal.pixelColor(4, 9).lightness() - 60);
    EXPECT_LT(metalPressed.pixelColor(4, 9).lightness(), metalOver.pixelColor(4, 9).lightness());
    EXPECT_EQ(metalDisabled.pixelColor(4, 9), metalNormal.pixelColor(4, 9));

    WTKSquarePopUpButton square;
    square.resize(40, 32);
    square.setLocalImage(sampleIcon(QColor(200, 120, 40), 32));
    const QImage squareNormal = galleryGrab(square);
    square.setDown(true);
    const QImage squarePressed = galleryGrab(square);
    EXPECT_LT(squarePressed.pixelColor(10, 8).lightness(), squareNormal.pixelColor(10, 8).lightness());

    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKPopUpButton-states"),
                                 galleryRow({iconNormal, iconPressed, iconDisabled, withBezel, metalNormal, metalOver,
                                             metalPressed, metalDisabled, squareNormal, squarePressed})));
}

TEST(Gallery, RollOverLinkAndDoubleButtons)
{
    WTKRollOverButton rollOver;
    rollOver.resize(20, 20);
    rollOver.setImage(sampleIcon(QColor(150, 150, 150)));
    rollOver.setRollOverImage(sampleIcon(QColor(60, 120, 220)));
    rollOver.setAlternateImage(sampleIcon(QColor(30, 60, 120)));
    rollOver.unlockTrackingRect();
    const QImage away = galleryGrab(rollOver);
    sendEnter(rollOver);
    const QImage over = galleryGrab(rollOver);
    rollOver.setDown(true);
    const QImage down = galleryGrab(rollOver);
    EXPECT_GT(over.pixelColor(10, 4).blue() - over.pixelColor(10, 4).red(), 100);
    EXPECT_LT(down.pixelColor(10, 4).lightness(), over.pixelColor(10, 4).lightness());

    WTKMetalRollOverButton metal;
    metal.setImage(sampleIcon(QColor(90, 140, 90)));
    metal.setTitle(QStringLiteral("New Task"));
    const QImage metalNormal = galleryGrab(metal);
    sendEnter(metal);
    const QImage metalOver = galleryGrab(metal);
    metal.setState(WTKOnState);
    const QImage metalOn = galleryGrab(metal);
    metal.setEnabled(false);
    const QImage metalDisabled = galleryGrab(metal);
    const int right = metal.width() - 3;
    EXPECT_LT(metalOver.pixelColor(right, 9).lightness(), metalNormal.pixelColor(right, 9).lightness() - 60);
    EXPECT_LT(metalOn.pixelColor(right, 9).lightness(), metalOver.pixelColor(right, 9).lightness());

    WTKURLButton link;
    link.resize(110, 16);
    link.setTitle(QStringLiteral("www.example.org"));
    const QImage linkNormal = galleryGrab(link);
    link.setActiveErrorMode(true);
    link.setTitle(QStringLiteral("www.example.org"));
    const QImage linkError = galleryGrab(link);
    link.setActiveNeutralMode(true);
    link.setTitle(QStringLiteral("www.example.org"));
    const QImage linkNeutral = galleryGrab(link);
    auto hasBlue = [](const QImage &image) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 80)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasBlue(linkNormal));
    EXPECT_FALSE(hasBlue(linkError));

    WTKDoubleButton twin;
    twin.setImageForLeftButton(sampleIcon(QColor(40, 40, 40)));
    twin.setImageForRightButton(sampleIcon(QColor(40, 40, 40)));
    twin.awakeFromNib();
    const QImage leftSelected = galleryGrab(twin);
    twin.rightButton()->click();
    const QImage rightSelected = galleryGrab(twin);
    QPalette greyAccent = twin.palette();
    greyAccent.setColor(QPalette::Active, QPalette::Highlight, QColor(128, 128, 128));
    twin.setPalette(greyAccent);
    const QImage graphiteRight = galleryGrab(twin);
    twin.setMetalMode();
    twin.rightButton()->click();
    const QImage metalRight = galleryGrab(twin);
    EXPECT_GT(leftSelected.pixelColor(6, 12).blue() - leftSelected.pixelColor(6, 12).red(), 60);
    EXPECT_LT(rightSelected.pixelColor(6, 12).blue() - rightSelected.pixelColor(6, 12).red(), 20);
    // The graphite set shows the selected half in blue-grey, not blue.
    EXPECT_LT(graphiteRight.pixelColor(46, 12).blue() - graphiteRight.pixelColor(46, 12).red(), 40);
    EXPECT_GT(rightSelected.pixelColor(46, 12).blue() - rightSelected.pixelColor(46, 12).red(), 60);

    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKRollOverButton-states"),
                                 galleryRow({away, over, down, metalNormal, metalOver, metalOn, metalDisabled})));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKURLButton-modes"), galleryRow({linkNormal, linkError, linkNeutral}, Qt::white)));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WTKDoubleButton-states"), galleryRow({leftSelected, rightSelected, graphiteRight, metalRight})));
}
