#include "WABSearchOptionsIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

QIcon WABSearchOptionsIcon()
{
    QImage glass(16, 16, QImage::Format_ARGB32_Premultiplied);
    glass.fill(Qt::transparent);
    {
        QPainter p(&glass);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 90, 90), 1.6));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
    }
    return QIcon(QPixmap::fromImage(glass));
}
