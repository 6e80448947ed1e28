#pragma once

// What the task and event source lists drew as a row's 16 by 16 picture,
// compared with the picture expected there.

#include <QAbstractItemView>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cstdlib>

// Where the source lists draw a row's picture: 16 points in from the row's
// left, centred in its height (in the coordinates of the view's grab).
inline QPoint sourceRowPictureOrigin(const QAbstractItemView *view, const QModelIndex &index)
{
    const QRect rect = view->visualRect(index).translated(view->viewport()->mapTo(view, QPoint(0, 0)));
    return {rect.left() + 16, rect.top() + (rect.height() - 16) / 2};
}

// Pixels of the drawn picture (16 by 16 at `origin` of the grab) that differ
// from `expected` laid over the row's own background, which shows bare left
// of the picture.
inline int differingPicturePixels(const QImage &grab, const QPoint &origin, const QImage &expected)
{
    int differing = 0;
    for (int y = 0; y < 16; ++y) {
        QImage line(16, 1, QImage::Format_ARGB32_Premultiplied);
        line.fill(grab.pixelColor(origin.x() - 10, origin.y() + y));
        QPainter painter(&line);
        painter.drawImage(QPoint(0, 0), expected, QRect(0, y, 16, 1));
        painter.end();
        for (int x = 0; x < 16; ++x) {
            const QColor want = line.pixelColor(x, 0);
            const QColor got = grab.pixelColor(origin.x() + x, origin.y() + y);
            if (std::max({std::abs(want.red() - got.red()), std::abs(want.green() - got.green()),
                          std::abs(want.blue() - got.blue())})
                > 24)
                ++differing;
        }
    }
    return differing;
}

// Pixels of the row button's grey disc (drawn by the task and event source
// lists on person and company rows) within the area of a grab.
inline int rowButtonDiscPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - 140) + std::abs(pixel.green() - 155) + std::abs(pixel.blue() - 180) < 30 ? 1 : 0;
        }
    return count;
}
