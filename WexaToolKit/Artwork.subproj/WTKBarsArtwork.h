#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The toolkit's own artwork for its tab bars, HUD controls, filter bars and
// callouts, drawn with QPainter and registered under the picture names the
// controls look up (a picture file of the same name in the toolkit's
// resources takes precedence).
namespace WTKBarsArtwork {

// Registers every picture once (and the button artwork it builds on).
void registerImages();

// The toolkit picture of that name, looked up once and kept for the life of
// the process; a null image when there is none.
QImage toolkitImage(const QString &name);

// The title bar of the dark HUD panels along the top of a rectangle, 19
// points high: the two caps "quickTitlebar_L" and "quickTitlebar_R" in
// their own size, the middle piece "quickTitlebar_M" stretched between them.
void drawQuickTitlebar(QPainter &painter, const QRectF &rect);

} // namespace WTKBarsArtwork

// A toolkit picture named by a literal, as the controls' drawing code names them.
inline QImage wtkSkin(const char *name)
{
    return WTKBarsArtwork::toolkitImage(QLatin1String(name));
}
