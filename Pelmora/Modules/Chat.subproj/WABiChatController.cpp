#include "WABiChatController.h"

#include <QPainter>

QVariantMap WABiChatController::connectedBuddyAccount(const WCKPerson &) const
{
    return {{QStringLiteral("name"), QString()}, {QStringLiteral("service"), QString()}};
}

QImage WABiChatController::statusImageForPerson(const WCKPerson &person) const
{
    return imageForStatus(isConnected(person) ? 4 : 1);
}

QImage WABiChatController::imageForStatus(int status) const
{
    // Idle, away and available each have their own colour; anything else
    // is disconnected.
    QColor color(170, 170, 170);
    if (status == 2)
        color = QColor(245, 210, 60);
    else if (status == 3)
        color = QColor(225, 90, 50);
    else if (status == 4)
        color = QColor(60, 190, 70);
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.darker(140), 1));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return image;
}
