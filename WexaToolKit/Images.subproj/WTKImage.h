#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The toolkit's image generators: tinted check boxes in two sizes, three
// states, a disabled and a pressed look; round colour dots for one colour or
// several; page images of PDF documents.
//
// Every generator makes a new image on each call (callers cache what they
// keep) and may be used from any thread. An invalid colour stands for "no
// colour" and draws light grey. Images are y-down QImages whose pixel size is
// their size in points.
class WTKImage
{
public:
    // Check boxes: large ones are 16 x 17, small ones ("s…") 15 x 14.
    // status false is the disabled look (every layer at 0.4 opacity);
    // pressed takes 30 % of the opacity away over the box.
    static QImage emptyImageWithColor(const QColor &color);
    static QImage emptyImageWithColorAndStatus(const QColor &color, bool status);
    static QImage emptyImageWithColorAndPressed(const QColor &color, bool pressed);
    static QImage emptyImageWithColor(const QColor &color, bool status, bool pressed);
    static QImage checkedImageWithColor(const QColor &color);
    static QImage checkedImageWithColorAndStatus(const QColor &color, bool status);
    static QImage checkedImageWithColorAndPressed(const QColor &color, bool pressed);
    static QImage checkedImageWithColor(const QColor &color, bool status, bool pressed);
    static QImage mixedImageWithColor(const QColor &color);
    static QImage mixedImageWithColorAndStatus(const QColor &color, bool status);
    static QImage mixedImageWithColorAndPressed(const QColor &color, bool pressed);
    static QImage mixedImageWithColor(const QColor &color, bool status, bool pressed);

    static QImage semptyImageWithColor(const QColor &color);
    static QImage semptyImageWithColorAndStatus(const QColor &color, bool status);
    static QImage semptyImageWithColorAndPressed(const QColor &color, bool pressed);
    static QImage semptyImageWithColor(const QColor &color, bool status, bool pressed);
    static QImage scheckedImageWithColor(const QColor &color);
    static QImage scheckedImageWithColorAndStatus(const QColor &color, bool status);
    static QImage scheckedImageWithColorAndPressed(const QColor &color, bool pressed);
    static QImage scheckedImageWithColor(const QColor &color, bool status, bool pressed);
    static QImage smixedImageWithColor(const QColor &color);
    static QImage smixedImageWithColorAndStatus(const QColor &color, bool status);
    static QImage smixedImageWithColorAndPressed(const QColor &color, bool pressed);
    static QImage smixedImageWithColor(const QColor &color, bool status, bool pressed);

    // A 9 x 9 dot of the colour under the toolkit's gloss.
    static QImage largeImageWithColor(const QColor &color);
    // 13 x 13: two or three overlapping dots, front to back the last colour,
    // then the second (or the only other), then the first when there are
    // three or more. An empty list gives a transparent image.
    static QImage largeImageWithColors(const QList<QColor> &colors);

    // One image per page, each the size of the first page, the page drawn
    // into it on white. Data that is not a PDF gives an empty list.
    static QList<QImage> convertPDFToImages(const QByteArray &pdfData);
    // The page at index (from 0) on white; a null image when there is none.
    static QImage convertPDFToImage(const QByteArray &pdfData, int index);
    // The first page, its background left transparent.
    static QImage convertPDFToImage(const QByteArray &pdfData);

    // Writes the image as a JPEG named after name (cleaned into one safe
    // file name, ".jpeg" added) into the private temporary folder, created
    // exclusively, for a drag out of the application. Answers the file's path,
    // or empty when it could not be written (nothing is left behind then).
    static QString writeImageForDrag(const QImage &image, const QString &name);
    // The JPEG bytes (quality 90) of a picture dragged out: transparent areas
    // come out white, as JPEG keeps no transparency. Empty when it cannot be
    // encoded.
    static QByteArray dragJpegData(const QImage &image);
    // The file name, without its ".jpeg", a dragged-out picture of that name
    // gets: one safe component (separators, control characters and a leading
    // dot encoded), short enough for any file system, never empty.
    static QString dragFileBaseName(const QString &name);

    // A picture file dropped from outside, read with limits: at most
    // kMaxDroppedImageBytes of file and kMaxDroppedImageSide points a side.
    // Anything else (too large, not a picture) gives a null image.
    static constexpr qint64 kMaxDroppedImageBytes = 64 * 1024 * 1024;
    static constexpr int kMaxDroppedImageSide = 10000;
    static QImage readDroppedImage(const QString &path);

    // Whether a colour counts as light for the small boxes: green × 255
    // above 190; no colour counts as light.
    static bool isLightColorForSmallBox(const QColor &color);
};
