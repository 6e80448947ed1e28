#pragma once

#include <QColor>
#include <QImage>

// The tasks module's small images, drawn here: the local source's node,
// the source list's row images and the label dots.
namespace WABTaskArtwork {

enum Image {
    TaskPlugin,       // the local tasks in the sources outline: a ticked sheet
    LocalAll,         // every task: a sheet with lines
    NoCategory,       // tasks without a category: a hollow dot
    LocalProjectAll,  // a project: a folder
};

QImage image(Image which, int size = 16);

// A 16 by 16 copy of `base` with a dot of the colour at 70 % opacity in its
// top right corner, under the toolkit's gloss.
QImage labelDot(const QColor &color, const QImage &base = image(LocalAll));

} // namespace WABTaskArtwork
