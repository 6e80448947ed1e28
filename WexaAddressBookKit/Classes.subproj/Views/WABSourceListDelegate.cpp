#include "WABSourceListDelegate.h"

#include <QPainter>
#include <QPainterPath>

namespace WABSourceListDelegate {

QRect actionRect(const QRect &row)
{
    return QRect(row.right() - 4 - 12, row.center().y() - 6, 12, 12);
}

void drawIcon(QPainter *painter, const QRectF &rect, const QString &name, const QColor &categoryColor)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    const QColor ink(70, 90, 130);
    if (name.contains(QLatin1String("Group")) || name == QLatin1String("smallAB")) {
        // Folder-like card stack; smart groups get a gear dot, enterprise groups a roof.
        painter->setPen(QPen(ink, 1));
        painter->setBrush(name.startsWith(QLatin1String("Smart")) ? QColor(160, 120, 220) : QColor(120, 160, 220));
        painter->drawRoundedRect(r.adjusted(0, r.height() * 0.2, 0, 0), 2, 2);
        painter->setBrush(Qt::white);
        painter->drawEllipse(QPointF(r.center().x(), r.center().y() + r.height() * 0.1), r.width() * 0.18,
                             r.width() * 0.18);
        if (name.startsWith(QLatin1String("Enter"))) {
            painter->setBrush(QColor(220, 140, 60));
            painter->drawRect(QRectF(r.left(), r.top(), r.width() * 0.4, r.height() * 0.35));
        }
    } else if (name.contains(QLatin1String("roject")) || name.contains(QLatin1String("Process"))) {
        painter->setPen(QPen(ink, 1));
        painter->setBrush(QColor(240, 190, 80));
        painter->drawRect(r.adjusted(0, r.height() * 0.25, 0, -r.height() * 0.1));
    } else if (name == QLatin1String("LastImport")) {
        painter->setPen(QPen(ink, 1.5));
        painter->drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom() - 3));
        painter->drawLine(QPointF(r.left() + 3, r.bottom() - 6), QPointF(r.center().x(), r.bottom() - 2));
        painter->drawLine(QPointF(r.right() - 3, r.bottom() - 6), QPointF(r.center().x(), r.bottom() - 2));
    } else if (name == QLatin1String("contactsNoCategory")) {
        // A person outlined only: contacts without a category.
        painter->setPen(QPen(QColor(140, 150, 170), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top(), r.width() * 0.4, r.height() * 0.45));
        painter->drawChord(QRectF(r.left() + 1, r.center().y(), r.width() - 2, r.height()), 0, 180 * 16);
    } else if (!name.isEmpty()) {
        // A person: head and shoulders.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(110, 130, 170));
        painter->drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top(), r.width() * 0.4, r.height() * 0.45));
        painter->drawChord(QRectF(r.left() + 1, r.center().y(), r.width() - 2, r.height()), 0, 180 * 16);
    }
    if (categoryColor.isValid()) {
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(categoryColor);
        painter->drawEllipse(QRectF(r.right() - 6, r.bottom() - 6, 7, 7));
    }
    painter->restore();
}

QImage iconImage(const QString &name, const QColor &categoryColor)
{
    if (name.isEmpty())
        return {};
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawIcon(&painter, QRectF(0, 0, 16, 16), name, categoryColor);
    return picture;
}

} // namespace WABSourceListDelegate
