#include "WABContainerLayout.h"

namespace WABContainerLayout {

AdjustedPanes adjustablePanes(const QSize &size, double leftWidth, double rightWidth)
{
    const int w = size.width(), h = size.height();
    if (w < 10)
        return {};
    const QRect all(0, 0, w, h);
    const int l = int(leftWidth), r = int(rightWidth);
    if (leftWidth == -1 && rightWidth == 0)
        return {all, std::nullopt};
    if (leftWidth == -1)
        return {QRect(0, 0, w - r, h), QRect(w - r + 1, 0, r - 1, h)};
    if (rightWidth == -1 && leftWidth == 0)
        return {std::nullopt, all};
    if (rightWidth == -1)
        return {QRect(0, 0, l, h), QRect(l + 1, 0, w - l - 1, h)};
    if (leftWidth == 0)
        return {std::nullopt, all};
    if (rightWidth == 0)
        return {all, std::nullopt};
    return {};
}

QRect adjustableDarkArea(const QSize &size) { return {0, 0, size.width(), qMax(0, size.height() - 26)}; }

TileFrames tileFrames(const QSize &size, bool showSecondView)
{
    const int w = size.width(), h = size.height();
    if (showSecondView)
        return {QRect(-w, 0, w, h), QRect(0, 0, w, h)};
    return {QRect(0, 0, w, h), QRect(w, 0, w, h)};
}

std::optional<ImportFrames> importFrames(const QSize &size)
{
    if (size.height() <= 32)
        return std::nullopt;
    return ImportFrames{QRect(0, size.height() - 32, size.width(), 32),
                        QRect(0, 0, size.width(), size.height() - 32)};
}

} // namespace WABContainerLayout
