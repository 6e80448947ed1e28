#pragma once

#include <QImage>

class QWidget;

// Where the details panes take a new picture from: a picture file the user
// chooses; a null image when the user cancels or the file is no picture.
QImage WABChoosePictureFile(QWidget *parent);
