#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the next record window opens: 20 points right and down of the last
// one, starting 100, 100 from the screen's top-left corner; when a window
// would pass the screen's right or bottom edge the cascade starts over, 30
// points further right than the run before, and at the left again once that
// shift itself would push the window past the right edge.
struct WABWindowCascade
{
    float deltax = 100;
    float deltay = 100;
    int windowDeltaCount = 0;

    // The top-left corner of a window of that size on a screen of that
    // geometry (all 0 without a screen), and the step to the next one.
    QPoint nextOrigin(const QRect &screen, const QSize &window);
};
