#pragma once

#include <QImage>

#include <utility>

// Rows of rendered pieces compared pixel by pixel.

// The first and last rows where two pictures differ between columns fromX
// (included) and toX (excluded); -1 for both when they do not.
inline std::pair<int, int> differingRows(const QImage &a, const QImage &b, int fromX, int toX)
{
    int first = -1, last = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// The first row of a picture that holds a visible pixel.
inline int firstInkedRow(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return y;
    return 0;
}
