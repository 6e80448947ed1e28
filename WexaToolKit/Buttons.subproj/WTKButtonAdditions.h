#pragma once

#include <QImage>

class QAbstractButton;

// Turns any button into a borderless image-only button that shows the
// alternate image while it is held down. With either image missing it logs
// "*** Cannot setup button without images ***" and changes nothing.
void setupCustomButtonWithImage(QAbstractButton *button, const QImage &image, const QImage &alternateImage);
