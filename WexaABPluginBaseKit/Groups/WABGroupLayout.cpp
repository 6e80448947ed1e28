#include "WABGroupLayout.h"

#include <algorithm>
#include <cmath>

namespace WABGroupLayout {

QRect flipped(int x, int y, int width, int height, int containerHeight)
{
    return QRect(x, containerHeight - y - height, width, height);
}

GroupFrames groupFrames(const QSize &size, int titleBarSubviewCount)
{
    const int w = size.width();
    const int h = size.height();
    GroupFrames frames;
    frames.titleBar = flipped(0, h - 17, w, 17, h);
    frames.content = flipped(0, 1, w, h - 18, h);
    if (titleBarSubviewCount > 2)
        frames.cornerButton = flipped(w - 17, 0, 17, 17, 17);
    return frames;
}

QRect blueContentFrame(const QSize &size)
{
    return flipped(0, 1, size.width(), size.height() - 1, size.height());
}

QRect bottomLine(const QSize &size)
{
    return flipped(0, 0, size.width(), 1, size.height());
}

NMFrames nmFrames(const QSize &size, std::optional<int> visibleHeaderHeight, const QList<QSize> &leftViews,
                  const QList<QSize> &rightViews)
{
    const int w = size.width();
    const int h = size.height();
    NMFrames frames;
    if (visibleHeaderHeight) {
        const int hh = *visibleHeaderHeight;
        frames.mainView = flipped(0, 1, w, h - 17 - hh, h);
        frames.header = flipped(0, h - 17 - hh, w, hh, h);
    } else {
        frames.mainView = flipped(0, 1, w, h - 17, h);
    }
    int x = 0;
    for (const QSize &view : leftViews) {
        frames.left.append(flipped(x, h - 16, view.width(), view.height(), h));
        x += view.width();
    }
    int used = 0;
    for (const QSize &view : rightViews) {
        used += view.width();
        frames.right.append(flipped(w - used, h - 16, view.width(), view.height(), h));
    }
    return frames;
}

QRect nmTitleRow(const QSize &size)
{
    return flipped(0, size.height() - 16, size.width(), 16, size.height());
}

QRect nmHeaderLine(const QSize &size)
{
    return flipped(0, size.height() - 17, size.width(), 1, size.height());
}

std::optional<ProjectFrames> projectFrames(const QSize &size, double topHeight, double bottomHeight,
                                           int titleTextHeight)
{
    const int w = size.width();
    const int h = size.height();
    const int top = int(std::lround(topHeight));
    const int bottom = int(std::lround(bottomHeight));
    if (h - top <= 40)
        return std::nullopt;
    ProjectFrames frames;
    frames.topArea = flipped(0, h - top, w, top, h);
    frames.content = flipped(0, bottom + 26, w, h - 26 - top - bottom - 16, h);
    frames.titleBar = flipped(0, h - top - 16, w, 16, h);
    const int half = w / 2;
    frames.barControl = flipped(half, 1, std::min(half, 170), 16, 16);
    frames.barTitle = flipped(0, 0, half, titleTextHeight, 16);
    if (bottom > 0) {
        frames.messageStrip = flipped(0, 26, w, bottom, h);
        frames.messageLine = flipped(0, bottom + 25, w, 1, h);
        frames.messageField = flipped(3, 26, w - 6, bottom, h);
    }
    return frames;
}

std::optional<DataFrames> dataFrames(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    if (h <= 24)
        return std::nullopt;
    return DataFrames{flipped(0, 0, w, 25, h), flipped(0, 25, w, h - 25, h)};
}

} // namespace WABGroupLayout
