#include "WABWindowCascade.h"

namespace {

bool fits(const QRect &screen, const QSize &window, float deltax, float deltay, int count)
{
    return window.width() <= screen.width() - deltax - 30 * count && window.height() <= screen.height() - deltay;
}

} // namespace

QPoint WABWindowCascade::nextOrigin(const QRect &screen, const QSize &window)
{
    if (!fits(screen, window, deltax, deltay, windowDeltaCount)) {
        deltax = 100;
        deltay = 100;
        ++windowDeltaCount;
        // The runs move right 30 points each; once a run would start past
        // the right edge, the next one starts at the left again.
        if (!screen.isEmpty() && !fits(screen, window, deltax, deltay, windowDeltaCount))
            windowDeltaCount = 0;
    }
    const QPoint origin(screen.x() + int(deltax) + 30 * windowDeltaCount, screen.y() + int(deltay));
    deltax += 20;
    deltay += 20;
    return origin;
}
