// Draws every button of the toolkit in each of its states, saves the
// pictures to the gallery folder and checks the pixels that show the state.

#include "GalleryHelper.h"

#include "WTKBGButton.h"
#include "WTKBGButtonCell.h"
#include "WTKButtonArtwork.h"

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
    // The pressed gradient is lighter than the normal one; the bottom row is white.
    EXPECT_GT(b.pixelColor(48, 10).lightness(), a.pixelColor(48, 10).lightness());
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
