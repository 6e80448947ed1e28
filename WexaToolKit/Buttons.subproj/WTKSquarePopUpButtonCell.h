#pragma once

#include "WTKButtonCellBase.h"

// The square icon pop-up's cell: the icon with a pull-down arrow in its
// corner; its pressed picture is the icon darkened where it is opaque.
class WTKSquarePopUpButtonCell : public WTKButtonCellBase
{
public:
    WTKSquarePopUpButtonCell();
    ~WTKSquarePopUpButtonCell() override;

    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;

    // A different icon also rebuilds the darkened pressed copy.
    void setLocalImage(const QImage &image);
    QImage localImage() const { return m_localImage; }
    QImage alternateLocalImage() const { return m_localAlternateImage; }

private:
    QImage m_localImage;
    QImage m_localAlternateImage;
};
