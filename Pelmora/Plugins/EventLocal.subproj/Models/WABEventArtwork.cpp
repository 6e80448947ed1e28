#include "WABEventArtwork.h"

#include <QPainter>

namespace WABEventArtwork {

QImage image(Image which, int size)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF leaf(s * 0.1, s * 0.12, s * 0.8, s * 0.78);
    painter.setPen(QPen(QColor(110, 110, 110), s / 16.0));
    painter.setBrush(QColor(252, 252, 252));
    painter.drawRoundedRect(leaf, s * 0.08, s * 0.08);
    // The red band of a calendar leaf.
    painter.fillRect(QRectF(leaf.left() + 0.5, leaf.top() + 0.5, leaf.width() - 1, s * 0.22), QColor(205, 60, 50));
    painter.setPen(QPen(QColor(120, 120, 120), s / 16.0));
    if (which == EventPlugin) {
        QFont font = painter.font();
        font.setPixelSize(qMax(6, int(s * 0.45)));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(leaf.left(), leaf.top() + s * 0.2, leaf.width(), leaf.height() - s * 0.2),
                         Qt::AlignCenter, QStringLiteral("31"));
    } else if (which == OneEvent) {
        const QRectF bar(leaf.left() + s * 0.14, leaf.top() + s * 0.38, leaf.width() - s * 0.28, s * 0.2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(70, 120, 200));
        painter.drawRoundedRect(bar, s * 0.05, s * 0.05);
    } else {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                painter.drawPoint(QPointF(leaf.left() + s * (0.2 + 0.2 * column), leaf.top() + s * (0.36 + 0.14 * row)));
    }
    return picture;
}

QImage typeImage(const QString &family, int size)
{
    // A sign per family; the variants of a family share its sign.
    static const QList<std::pair<QString, QString>> signs{
        {QStringLiteral("PhoneCall"), QStringLiteral("\u260E")}, {QStringLiteral("Sms"), QStringLiteral("\u2709")},
        {QStringLiteral("Mms"), QStringLiteral("\u2709")},       {QStringLiteral("Fax"), QStringLiteral("\u2399")},
        {QStringLiteral("Chat"), QStringLiteral("\u2026")},      {QStringLiteral("Meeting"), QStringLiteral("\u2687")},
        {QStringLiteral("Birthday"), QStringLiteral("\u2740")},  {QStringLiteral("AllDay"), QStringLiteral("\u2600")},
        {QStringLiteral("Email"), QStringLiteral("@")},           {QStringLiteral("Document"), QStringLiteral("\u2630")},
        {QStringLiteral("NoTypeStar"), QStringLiteral("\u2605")}, {QStringLiteral("NoTypeFlag"), QStringLiteral("\u2691")},
        {QStringLiteral("NoTypeDollar"), QStringLiteral("$")},    {QStringLiteral("NoTypeFour"), QStringLiteral("4")},
        {QStringLiteral("NoTypeFive"), QStringLiteral("5")},      {QStringLiteral("Subscribed"), QStringLiteral("\u21E3")},
    };
    QString sign;
    for (const auto &[prefix, text] : signs)
        if (family.startsWith(prefix)) {
            sign = text;
            break;
        }
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    if (sign.isEmpty())
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    painter.setPen(QPen(QColor(110, 110, 110), s / 16.0));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.2, s * 0.2);
    QFont font = painter.font();
    font.setPixelSize(qMax(6, int(s * 0.7)));
    painter.setFont(font);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, sign);
    return picture;
}

} // namespace WABEventArtwork
