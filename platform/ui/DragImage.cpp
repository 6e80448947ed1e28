#include "platform/ui/DragImage.h"

#include "platform/ui/Painting.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace platform {

std::optional<QSize> countBadgeSize(int digits)
{
    switch (digits) {
    case 1:
    case 2:
        return QSize(22, 20);
    case 3:
        return QSize(28, 20);
    case 4:
        return QSize(34, 20);
    case 5:
        return QSize(40, 20);
    default:
        return std::nullopt;
    }
}

QImage countBadgeImage(int digits)
{
    const auto size = countBadgeSize(digits);
    if (!size)
        return {};
    QImage badge(*size, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, size->width() - 1.0, size->height() - 1.0);
    const qreal radius = outer.height() / 2.0;
    painter.setPen(QPen(Qt::white, 2.0));
    QLinearGradient fill(outer.topLeft(), outer.bottomLeft());
    fill.setColorAt(0.0, QColor(236, 78, 64));
    fill.setColorAt(1.0, QColor(190, 20, 16));
    painter.setBrush(fill);
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    return badge;
}

QImage countBadgeDragImage(const QImage &image, qint64 count)
{
    QImage result(kCountDragImageSide, kCountDragImageSide, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture sits in the lower-left 32-point square, the badge above right.
    painter.drawImage(QRectF(0, kCountDragImageSide - 32, 32, 32), image);
    if (count > 1) {
        const QString digits = QString::number(count);
        const QImage badge = countBadgeImage(int(digits.size()));
        if (!badge.isNull()) {
            const QRectF badgeRect(kCountDragImageSide - badge.width(), 0, badge.width(), badge.height());
            painter.drawImage(badgeRect.topLeft(), badge);
            QFont font(QStringLiteral("Helvetica"), -1, QFont::Bold);
            font.setPixelSize(13);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(badgeRect, Qt::AlignCenter, digits);
        }
    }
    return result;
}

QImage darkBackedDragImage(const QImage &image)
{
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, qRound(0.7 * 255)));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(image.size())), 5, 5);
    painter.drawImage(0, 0, image);
    return result;
}

} // namespace platform
