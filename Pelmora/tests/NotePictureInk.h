#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// Pixels of a drawn list cell in the yellow of the note picture the lists
// share (a written sign has none).
inline int notePicturePixels(const QImage &image, const QRect &cell)
{
    int yellow = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor pixel = image.pixelColor(x, y);
            yellow += pixel.red() > 220 && pixel.green() > 190 && pixel.blue() < 170;
        }
    return yellow;
}
