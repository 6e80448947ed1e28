#include "WTKViewDrawing.h"

#include "WTKButtonCellBase.h"
#include "WTKViewArtwork.h"

#include "platform/ui/Painting.h"

#include <QLinearGradient>
#include <QPainter>

QRectF wtkFlipRect(const QRectF &r, const QRectF &frame)
{
    return QRectF(r.x(), frame.top() + frame.bottom() - r.y() - r.height(), r.width(), r.height());
}

QColor wtkGrey(int g)
{
    return QColor(g, g, g);
}

QColor wtkLightGrayColor()
{
    return platform::namedLightGray();
}

QColor wtkGrayColor()
{
    return platform::namedGray();
}

QColor wtkDarkGrayColor()
{
    return platform::namedDarkGray();
}

void wtkFillVerticalGradient(QPainter &painter, const QRectF &rect, const QColor &bottomColor, const QColor &topColor)
{
    if (rect.isEmpty())
        return;
    QLinearGradient gradient(rect.left(), rect.bottom(), rect.left(), rect.top());
    gradient.setColorAt(0, bottomColor);
    gradient.setColorAt(1, topColor);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(rect, gradient);
    painter.restore();
}

const WTKFieldImages &WTKFieldImages::shared()
{
    static const WTKFieldImages images = [] {
        using WTKViewArtwork::toolkitImage;
        WTKFieldImages i;
        i.bottom = toolkitImage(QStringLiteral("FieldBottom.tiff"));
        i.top = toolkitImage(QStringLiteral("FieldTop.tiff"));
        i.right = toolkitImage(QStringLiteral("FieldRight.tiff"));
        i.left = toolkitImage(QStringLiteral("FieldLeft.tiff"));
        i.rightBottomCorner = toolkitImage(QStringLiteral("FieldRightBottomCorner.tiff"));
        i.leftBottomCorner = toolkitImage(QStringLiteral("FieldLeftBottomCorner.tiff"));
        i.leftTopCorner = toolkitImage(QStringLiteral("FieldLeftTopCorner.tiff"));
        i.rightTopCorner = toolkitImage(QStringLiteral("FieldRightTopCorner.tiff"));
        return i;
    }();
    return images;
}

void wtkDrawFieldFrame(QPainter &painter, const QRectF &frame, WTKFieldLayout layout, qreal opacity,
                       const WTKFieldImages &images)
{
    const qreal x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    // Pieces are placed upward from the frame's bottom edge.
    auto place = [&](const QImage &image, const QRectF &upward) {
        wtkDrawImage(painter, image, wtkFlipRect(upward.translated(x, y), frame), opacity);
    };
    const qreal topRow = layout == WTKFieldLayout::StarBar ? 10 : h - 10;
    const qreal sideStart = layout == WTKFieldLayout::StarBar ? 9 : 10;

    if (layout != WTKFieldLayout::Field)
        painter.fillRect(frame, Qt::white);
    place(images.leftBottomCorner, QRectF(0, 0, 10, 10));
    place(images.rightBottomCorner, QRectF(w - 10, 0, 10, 10));
    place(images.rightTopCorner, QRectF(w - 10, topRow, 10, 10));
    place(images.leftTopCorner, QRectF(0, topRow, 10, 10));
    if (layout == WTKFieldLayout::Field && w > 20)
        painter.fillRect(wtkFlipRect(QRectF(x + 10, y, w - 20, h), frame), Qt::white);
    place(images.bottom, QRectF(10, 0, w - 20, 10));
    place(images.top, QRectF(10, topRow, w - 20, 10));
    place(images.left, QRectF(0, sideStart, 10, h - 20));
    place(images.right, QRectF(w - 10, sideStart, 10, h - 20));
}
