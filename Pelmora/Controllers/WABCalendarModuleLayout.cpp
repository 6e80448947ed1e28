#include "WABCalendarModuleLayout.h"

#include <QtGlobal>

namespace WABCalendarModuleLayout {

double widthForSize(int size)
{
    return size == 1 ? smallWidth : regularWidth;
}

int toggledSize(double currentWidth)
{
    return currentWidth == regularWidth ? 1 : 0;
}

double startWidth(const QVariant &stored)
{
    bool ok = false;
    const double width = stored.toDouble(&ok);
    if (!stored.isValid() || !ok)
        return regularWidth;
    return qBound(smallWidth, width, regularWidth);
}

int sizeForStartWidth(double width)
{
    return width < regularWidth ? 1 : 0;
}

std::optional<double> startSplitterPosition(const QVariant &stored, bool *wasReset)
{
    if (wasReset)
        *wasReset = false;
    if (!stored.isValid())
        return std::nullopt;
    bool ok = false;
    const double position = stored.toDouble(&ok);
    if (ok && position > 0 && position < designHeight)
        return position;
    if (wasReset)
        *wasReset = true;
    return resetSplitterPosition;
}

bool storesWidthAtQuit(double width)
{
    return width > smallWidth && width < regularWidth;
}

MainDividerMove constrainMainDivider(double proposed, int currentSize)
{
    MainDividerMove move;
    if (proposed > regularWidth) {
        move.position = regularWidth;
        if (currentSize == 1) {
            move.storeProposed = true;
            move.newSize = 0;
        }
        return move;
    }
    if (currentSize != 1) {
        move.position = proposed;
        move.storeProposed = true;
        move.newSize = 1;
        return move;
    }
    move.position = qMax(proposed, smallWidth);
    return move;
}

double constrainLeftDivider(double proposed, double height)
{
    if (proposed > height - 290)
        return height - 290;
    return qMax(proposed, 90.0);
}

} // namespace WABCalendarModuleLayout
