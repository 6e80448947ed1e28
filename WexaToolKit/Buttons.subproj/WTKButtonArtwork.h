#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

// The toolkit's own button artwork, drawn with QPainter: skin pieces (left
// cap, stretchable middle, right cap), pop-up triangles, stock check boxes
// and the double button's pictures.
//
// registerImages() makes every picture once and registers it as a named
// image under the resource name the controls look up, so a picture file of
// that name in the toolkit's resources takes precedence.
namespace WTKButtonArtwork {

void registerImages();

// The look of a generated skin.
enum class SkinTone {
    Normal,      // light grey, raised
    Pressed,     // pushed in, blue-grey
    PressedGray, // selected in a group, neutral grey
    MetalRollover,
    MetalPressed,
};

enum class SkinPiece { Left, Middle, Right };

// One piece of a generated skin: caps are capWidth wide, the middle one point.
QImage skinPiece(SkinTone tone, SkinPiece piece, int capWidth, int height);

// Kinds of generated check boxes.
enum class CheckKind { Empty, Checked, Mixed };

// The textured rounded bezel of the bars' small picture buttons, filling the
// frame (an etched light line under it); darker while pressed, its border
// lighter while disabled.
void drawTexturedRoundedBezel(QPainter &painter, const QRect &frame, bool pressed, bool enabled);

// The ring a picture button reached by Tab draws round its frame, in the
// colour (the palette's highlight), so one sees where the keys go.
void drawKeyboardFocusRing(QPainter &painter, const QRect &frame, const QColor &color);

// The close picture of HUD title bars and panels: a disc of that colour with
// a dark cross, 16 points square. Registered as "hud_titlebar-close" in the
// disc's normal grey.
QImage hudCloseImage(const QColor &disc);

// The title colours of the metal buttons (pop-up and roll-over): white over
// a black shadow on the pressed or roll-over skin; black, or the platform's
// dark gray (1/3) when disabled, over a light grey shadow (242 of 255)
// without a skin.
struct MetalTitleColors {
    QColor front;
    QColor back;
};
MetalTitleColors metalTitleColors(bool onSkin, bool enabled);

} // namespace WTKButtonArtwork
