#pragma once

#include <QImage>

class QWidget;

// Pictures of projects and processes: chosen from an image file and kept as
// a square.
namespace WABProjectPictureFile {

// Asks for an image file and reads it (turned as its file says); a null
// image when the user cancelled or the file is no image.
QImage choose(QWidget *parent);

// The largest centred square of an image, at most `side` pixels wide.
QImage squareCropped(const QImage &image, int side);

} // namespace WABProjectPictureFile
