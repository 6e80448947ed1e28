#include "WTKCornerPopUpButtonCell.h"

#include "WTKTableHeaderCell.h"

#include "platform/ui/Painting.h"
#include "platform/ui/PaletteColors.h"

#include <QPainter>

namespace {

QImage drawCorner(bool gray, bool pressed)
{
    QImage image(16, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF all(0, 0, 16, 24);
    const qreal shade = pressed ? 0.82 : 1.0;
    auto level = [shade](qreal g) { return platform::grayColor(g * shade); };
    if (gray)
        platform::fillVerticalGradient(painter, all, level(0.859), level(0.733));
    else
        platform::fillVerticalGradient(painter, all, level(0.98), level(0.9));
    painter.fillRect(QRectF(0, 0, 1, 24), level(gray ? 0.894 : 0.8));
    painter.fillRect(QRectF(0, 23, 16, 1), platform::grayColor(0.333));
    // Three small bars: the columns of the list.
    const QColor ink = platform::grayColor(pressed ? 0.15 : 0.3);
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRectF(4 + i * 3, 9, 2, 7), ink);
    return image;
}

} // namespace

const QImage &WTKCornerPopUpButtonCell::cornerImage(bool gray, bool pressed)
{
    static const QImage noneNormal = drawCorner(false, false);
    static const QImage nonePressed = drawCorner(false, true);
    static const QImage grayNormal = drawCorner(true, false);
    static const QImage grayPressed = drawCorner(true, true);
    if (gray)
        return pressed ? grayPressed : grayNormal;
    return pressed ? nonePressed : noneNormal;
}

void WTKCornerPopUpButtonCell::drawWithFrame(QPainter &painter, const QRectF &frame, bool highlighted,
                                             const QPalette &palette) const
{
    const QImage image = platform::imageFor(cornerImage(m_headerStyle == WTKTableHeaderStyleGray, highlighted), palette);
    // The picture's lower-left corner sits on the frame's bottom-left corner.
    painter.drawImage(QRectF(frame.x(), frame.bottom() - image.height(), frame.width(), image.height()), image);
    if (m_headerStyle == WTKTableHeaderStyleTopLine)
        painter.fillRect(QRectF(frame.x(), frame.y(), frame.width(), 1), WTKPlatformDarkGrayColor());
}
