#pragma once

#include "WTKButtonCellBase.h"

// The painter of a HUD pop-up button: a three-piece dark skin (pressed while
// the menu is open) and a white title from 11 points in. A disabled pop-up
// draws skin and title at 0.7 opacity.
class WTKHUDPopUpButtonCell
{
public:
    // The opacity the skin and title are drawn at.
    static qreal fraction(bool enabled) { return enabled ? 1.0 : 0.7; }
    // Where the title goes in a frame.
    static QRectF titleRect(const QRectF &frame);

    void draw(QPainter &painter, const QRectF &frame, const QString &title, bool enabled, bool highlighted) const;
};
