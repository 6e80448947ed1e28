#include "WTKHUDSearchFieldCell.h"

QRectF WTKHUDSearchFieldCell::searchTextRectForBounds(const QRectF &bounds)
{
    return QRectF(19, 2, bounds.width() - 36, 17);
}

QRectF WTKHUDSearchFieldCell::searchButtonRectForBounds(const QRectF &)
{
    return QRectF(0, 0, 24, 19);
}

QRectF WTKHUDSearchFieldCell::cancelButtonRectForBounds(const QRectF &bounds)
{
    return QRectF(bounds.width() - 19, 4, 19, 10);
}
