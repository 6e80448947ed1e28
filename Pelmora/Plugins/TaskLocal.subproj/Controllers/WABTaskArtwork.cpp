#include "WABTaskArtwork.h"

#include "WABListDisplay.h"
#include "WABSubscriptionArtwork.h"
#include "WCLKTypeImages.h"

#include "platform/foundation/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

namespace WABTaskArtwork {

namespace {

QImage blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void drawSheet(QPainter &painter, qreal s)
{
    const QRectF sheet(s * 0.15, s * 0.06, s * 0.7, s * 0.88);
    painter.setPen(QPen(QColor(110, 110, 110), s / 16.0));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRoundedRect(sheet, s * 0.06, s * 0.06);
}

} // namespace

QImage image(Image which, int size)
{
    QImage picture = blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    switch (which) {
    case TaskPlugin: {
        drawSheet(painter, s);
        QPainterPath tick;
        tick.moveTo(s * 0.3, s * 0.5);
        tick.lineTo(s * 0.45, s * 0.68);
        tick.lineTo(s * 0.75, s * 0.25);
        painter.setPen(QPen(QColor(40, 140, 50), s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        break;
    }
    case LocalAll: {
        drawSheet(painter, s);
        painter.setPen(QPen(QColor(120, 140, 170), s / 16.0));
        for (int line = 0; line < 4; ++line) {
            const qreal y = s * (0.28 + 0.16 * line);
            painter.drawLine(QPointF(s * 0.28, y), QPointF(s * 0.72, y));
        }
        break;
    }
    case NoCategory: {
        painter.drawImage(QRectF(0, 0, s, s), image(LocalAll, size));
        painter.setPen(QPen(QColor(120, 120, 120), s / 16.0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(s * 7 / 16, 0.5, s * 8.5 / 16, s * 8.5 / 16));
        break;
    }
    case LocalProjectAll: {
        painter.setPen(QPen(QColor(150, 110, 40), s / 16.0));
        painter.setBrush(QColor(235, 190, 90));
        painter.drawRoundedRect(QRectF(s * 0.06, s * 0.18, s * 0.4, s * 0.2), s * 0.05, s * 0.05);
        painter.drawRoundedRect(QRectF(s * 0.06, s * 0.3, s * 0.88, s * 0.58), s * 0.06, s * 0.06);
        break;
    }
    case ZoomShow: {
        painter.setPen(QPen(QColor(70, 70, 70), s / 8.0, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(QColor(235, 240, 250));
        painter.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.55, s * 0.55));
        painter.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.9, s * 0.9));
        break;
    }
    case TypeNoneInvitation:
    case TypeNoneSubscribed: {
        painter.drawImage(QRectF(0, 0, s, s), WCLKTypeImages::image(QStringLiteral("TypeNone"), size));
        const QRectF badge(s * 0.45, s * 0.45, s * 0.55, s * 0.55);
        if (which == TypeNoneSubscribed) {
            WABSubscriptionArtwork::drawGlobe(painter, badge);
        } else {
            // An envelope.
            const QRectF envelope(badge.left(), badge.top() + badge.height() * 0.15, badge.width(),
                                  badge.height() * 0.7);
            painter.setPen(QPen(QColor(70, 70, 70), s / 16.0));
            painter.setBrush(Qt::white);
            painter.drawRect(envelope);
            painter.drawLine(envelope.topLeft(), QPointF(envelope.center().x(), envelope.center().y()));
            painter.drawLine(envelope.topRight(), QPointF(envelope.center().x(), envelope.center().y()));
        }
        break;
    }
    }
    return picture;
}

QString typeImageName(const QString &type, bool invitation, bool subscribed)
{
    static const QString invited = QStringLiteral("TypeNoneInvit");
    if (subscribed)
        return invitation ? invited : QStringLiteral("TypeNoneSubscribed");
    const QString name = WCLKTypeImages::nameForType(type);
    return name == QLatin1String("TypeNone") && invitation ? invited : name;
}

QImage typeImage(const QString &name, const QColor &category)
{
    const QImage base = name == QLatin1String("TypeNoneInvit")        ? image(TypeNoneInvitation)
                        : name == QLatin1String("TypeNoneSubscribed") ? image(TypeNoneSubscribed)
                                                                      : WCLKTypeImages::image(name);
    return WABListDisplay::labelOnImage(
        base, category,
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("WABLabelControllerColorIcon")));
}

QImage labelDot(const QColor &color, const QImage &base)
{
    QColor dot = color;
    dot.setAlphaF(0.7f);
    return WABListDisplay::labelOnImage(base, dot, true);
}

} // namespace WABTaskArtwork
