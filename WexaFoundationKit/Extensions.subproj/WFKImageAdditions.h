#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

// Image helpers shared by every view: looking pictures up in a library's
// resources, resizing, tinting, mirroring, tiling and saving them.
//
// Images are QImages whose pixel size is their size in points. New images
// are ARGB32 premultiplied and start transparent. "Upward" means toward the
// bottom row of the image in Qt's y-down coordinates (the original drew with
// y growing upward), so tiles and merged images sit on the bottom edge.
namespace WFKImageAdditions {

// Interpolation levels, as callers pass them: 0 is the default.
enum ImageInterpolation : int {
    ImageInterpolationDefault = 0,
    ImageInterpolationNone = 1,
    ImageInterpolationLow = 2,
    ImageInterpolationHigh = 3,
    ImageInterpolationMedium = 4,
};

// The process-wide named images (the application's own pictures). A name
// registered here is what imageNamed() falls back to when a bundle has no
// picture of that name.
QImage namedImage(const QString &name);
void setNamedImage(const QString &name, const QImage &image);
// Registers a picture drawn when its name is first looked up (namedImage(),
// imageNamed()'s fallback), then kept as setNamedImage() keeps one: a set
// of artwork most of which a run never shows is drawn only where it is
// shown. setNamedImage() of the name before then replaces the drawing.
void setNamedImageMaker(const QString &name, std::function<QImage()> make);

// The resource folder of the library that holds a class, found from the
// class-name prefix (WFK -> ":/WexaFoundationKit", WTK -> ":/WexaToolKit", …);
// an unknown prefix gives the main program's folder ":/Pelmora".
QString bundleForClass(const QString &className);

// Looks the name up in the bundle folder (the name as given, then the name
// with each readable image extension). The bundle's file wins; without one,
// a registered named image of non-zero width; otherwise a null image. A
// picture loaded from the bundle is registered under the name.
QImage imageNamed(const QString &name, const QString &bundle);
QImage imageNamedInBundleForClass(const QString &name, const QString &className);

// The image's shape filled with the colour, its transparency kept. An
// invalid colour gives the image itself.
QImage colorWithColor(const QImage &image, const QColor &color);

// The images side by side, spacing points apart, left to right, sitting on
// the bottom edge. Null for an empty list.
QImage mergeHorizontalImages(const QList<QImage> &images, qreal spacing);

// A mirror image for a reflection under the picture: as wide as it and
// fraction × its height, the picture's bottom rows upside down, fading from
// alpha 0.25 at the top to clear. Null for an empty image.
QImage reflectedImageWithAmountReflected(const QImage &image, qreal fraction);

// The image scaled to fit inside the size with its proportions kept (full
// width when relatively wider, else full height). Null for an empty image.
QImage resizeImageWithSize(const QImage &image, const QSizeF &size);
// The size resizeImageWithSize() fits an image of imageSize to, before it is
// rounded to whole pixels; empty for an empty image size.
QSizeF sizeFittedInside(const QSizeF &imageSize, const QSizeF &size);

// The whole image drawn into a new image of the size (with keepRatio the
// height follows the width: h × W ÷ w), mirrored top to bottom when
// mirrorRendering, with the given interpolation level.
QImage resizeImageWithSize(const QImage &image, const QSizeF &size, int qualityLevel,
                           bool mirrorRendering, bool keepRatio);
QImage resizeImageWithSize(const QImage &image, const QSizeF &size, int qualityLevel);
QImage resizeImageWithSizeQualityLevelKeepRatio(const QImage &image, const QSizeF &size,
                                                int qualityLevel, bool keepRatio);
QImage resizeImageWithSizeQualityLevelMirrorRendering(const QImage &image, const QSizeF &size,
                                                      int qualityLevel, bool mirrorRendering);

// The image repeated side by side into the width (its height kept), or
// repeated upward into the height (its width kept); the last copy is cut.
// An empty image or a negative size gives a null image.
QImage duplicateImageByWidthToSize(const QImage &image, qreal width);
QImage duplicateImageByHeightToSize(const QImage &image, qreal height);

// Atomic writes; true when the file was written. A null image logs
// "*** cannot save image because image rep is nil ***" and writes nothing.
bool saveToFile(const QImage &image, const QString &path);     // JPEG, quality 90
bool saveToTiffFile(const QImage &image, const QString &path); // TIFF
bool saveToPNGFile(const QImage &image, const QString &path);  // PNG

} // namespace WFKImageAdditions
