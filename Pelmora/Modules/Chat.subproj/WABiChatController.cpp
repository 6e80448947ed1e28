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
    QColor color(170, 170, 170); // disconnected
    if (status == 2 || status == 3)
        color = QColor(240, 180, 40);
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
