#pragma once

#include <QRectF>

// The layout of the black HUD search field: text, magnifier and cancel mark.
class WTKHUDSearchFieldCell
{
public:
    static QRectF searchTextRectForBounds(const QRectF &bounds);
    static QRectF searchButtonRectForBounds(const QRectF &bounds);
    static QRectF cancelButtonRectForBounds(const QRectF &bounds);
};
