#pragma once

// Shared by the rendering tests: controls and pages drawn offscreen are saved
// as PNG files in one folder so a person can look at them.
//
// The folder is $PELMORA_GALLERY_DIR when set, else the build's "gallery"
// folder.

#include "platform/testmain/TestPaths.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QWidget>

inline QString galleryDirectory()
{
    const QString fromEnvironment = qEnvironmentVariable("PELMORA_GALLERY_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return testsupport::buildPath(QStringLiteral("gallery"));
}

// Writes <gallery>/<name>.png; true when written.
inline bool saveGalleryImage(const QString &name, const QImage &image)
{
    const QString directory = galleryDirectory();
    if (!QDir().mkpath(directory))
        return false;
    return image.save(directory + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A dark palette as a dark desktop theme gives one: dark window and base,
// light texts.
inline QPalette galleryDarkPalette(QPalette palette = QPalette())
{
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    return palette;
}

// A blank canvas in the window colour, for drawing cells into.
inline QImage galleryCanvas(const QSize &size, const QColor &background = QColor(236, 236, 236))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// The widget as it paints itself.
inline QImage galleryGrab(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The images in a row, 8 points apart, on the window colour: one sheet per
// control with every state side by side.
inline QImage galleryRow(const QList<QImage> &images, const QColor &background = QColor(236, 236, 236))
{
    int width = 8, height = 0;
    for (const QImage &image : images) {
        width += image.width() + 8;
        height = std::max(height, image.height());
    }
    QImage sheet = galleryCanvas(QSize(width, height + 16), background);
    QPainter painter(&sheet);
    int x = 8;
    for (const QImage &image : images) {
        painter.drawImage(x, 8, image);
        x += image.width() + 8;
    }
    return sheet;
}

// The darkest pixel of the image within the area (the whole image when the
// area is empty): the colour of a text drawn on a lighter ground where a
// stroke covers a whole pixel. White when the area holds no pixel.
inline QColor darkestPixel(const QImage &image, const QRect &area = QRect())
{
    const QRect within = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    QColor ink(Qt::white);
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(ink.rgb()))
                ink = image.pixelColor(x, y);
    return ink;
}
