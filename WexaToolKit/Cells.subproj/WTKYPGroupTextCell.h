#pragma once

#include "WTKImageTextCell.h"

#include <QPair>

// The image-text cell of group rows: a row exactly 26 points high shows
// the group's name and a smaller second line under it, both from the one
// string value "name<!--NB-->second line"; other rows draw as the main cell.
class WTKYPGroupTextCell : public WTKImageTextCell
{
public:
    static constexpr double kGroupRowHeight = 26;

    // The name and the second line; with anything but exactly one separator
    // the whole value is the name and there is no second line (null).
    static QPair<QString, QString> splitGroupString(const QString &value);

    void draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context) override;
};
