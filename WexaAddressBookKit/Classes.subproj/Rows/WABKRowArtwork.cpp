#include "WABKRowArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace WABKRowArtwork {

QFont detailsFont(qreal size)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(size * 0.75);
    f.setPixelSize(int(size));
    return f;
}

QFont boldDetailsFont(qreal size)
{
    QFont f = detailsFont(size);
    f.setBold(true);
    return f;
}

QColor labelColor()
{
    return QColor(128, 128, 128);
}

QColor highlightColor()
{
    return QColor(86, 130, 214);
}

void paintLabel(QPainter &painter, const QRectF &column, const QString &text, bool highlighted)
{
    painter.save();
    painter.setFont(boldDetailsFont());
    const QFontMetricsF fm(painter.font());
    const qreal w = qMin(column.width() - 4, fm.horizontalAdvance(text) + 10);
    const QRectF pill(column.right() - w - 2, column.top(), w, column.height());
    if (highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlightColor());
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setPen(Qt::white);
    } else {
        painter.setPen(labelColor());
    }
    painter.drawText(pill.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter,
                     fm.elidedText(text, Qt::ElideRight, pill.width() - 8));
    painter.restore();
}

void paintValueHighlight(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QColor c = highlightColor();
    c.setAlpha(45);
    painter.setBrush(c);
    painter.drawRoundedRect(rect, 4, 4);
    painter.restore();
}

namespace {

// The round add and remove buttons draw their picture and nothing else. A
// style sheet would do the same but makes a style per button, which a card
// of thousands of values felt.
class RoundButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        icon().paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
};

QIcon roundIcon(bool plus)
{
    QPixmap pm(26, 26);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(plus ? QColor(92, 160, 92) : QColor(200, 80, 70));
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 6.5), QPointF(9.5, 6.5));
    if (plus)
        p.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 9.5));
    p.end();
    return QIcon(pm);
}

QIcon chatIcon(ChatPicture picture, bool skype)
{
    QPixmap pm(32, 32);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = skype ? QColor(0, 175, 240) : QColor(70, 150, 70);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    switch (picture) {
    case ChatPicture::Text: {
        // A bubble with its tail at the bottom left, and two lines of text.
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 2.5, 13, 9), 3, 3);
        QPainterPath tail;
        tail.moveTo(3.5, 10.5);
        tail.lineTo(3, 14.5);
        tail.lineTo(7.5, 11);
        bubble = bubble.united(tail);
        p.drawPath(bubble);
        p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 5.5), QPointF(11.5, 5.5));
        p.drawLine(QPointF(4.5, 8.5), QPointF(9.5, 8.5));
        break;
    }
    case ChatPicture::Audio: {
        // A handset: two ear pieces joined by a bent grip.
        QPainterPath grip;
        grip.moveTo(3, 4);
        grip.cubicTo(3, 10, 6, 13, 12, 13);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(fill, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(grip);
        p.restore();
        p.drawRoundedRect(QRectF(1, 1.5, 5, 4), 1.5, 1.5);
        p.drawRoundedRect(QRectF(10, 10.5, 5, 4), 1.5, 1.5);
        break;
    }
    case ChatPicture::Video: {
        // A camera body and its lens cone.
        p.drawRoundedRect(QRectF(1.5, 4.5, 9, 7), 1.5, 1.5);
        QPainterPath lens;
        lens.moveTo(10.5, 7);
        lens.lineTo(14.5, 4.5);
        lens.lineTo(14.5, 11.5);
        lens.lineTo(10.5, 9);
        lens.closeSubpath();
        p.drawPath(lens);
        break;
    }
    }
    p.end();
    return QIcon(pm);
}

// A faceless head and shoulders in grey-blue, 24 by 24.
QImage anyoneImage()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body(120, 140, 175);
    p.setPen(QPen(body.darker(130), 1));
    p.setBrush(body);
    QPainterPath shoulders;
    shoulders.moveTo(3.5, 22.5);
    shoulders.cubicTo(3.5, 14.5, 20.5, 14.5, 20.5, 22.5);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(body.lighter(125));
    p.drawEllipse(QRectF(7, 2.5, 10, 11));
    return image;
}

} // namespace

QIcon contactMenuIcon(const QByteArray &pictureData)
{
    QImage picture;
    if (!pictureData.isEmpty())
        picture.loadFromData(pictureData);
    if (picture.isNull()) {
        static const QIcon *anyone = new QIcon(QPixmap::fromImage(anyoneImage()));
        return *anyone;
    }
    return QIcon(QPixmap::fromImage(
        picture.scaled(QSize(24, 24), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

QIcon chatMenuIcon(ChatPicture picture, bool skype)
{
    // Made once and kept to the end, as the round buttons' pictures.
    static const QIcon *icons[2][3] = {};
    const int kind = int(picture);
    if (!icons[skype][kind])
        icons[skype][kind] = new QIcon(chatIcon(picture, skype));
    return *icons[skype][kind];
}

QToolButton *makeRoundButton(QWidget *parent, bool plus)
{
    // Made once and kept to the end: a picture must not outlive the
    // application object, as a static's destructor would make it.
    static const QIcon *plusIcon = new QIcon(roundIcon(true));
    static const QIcon *minusIcon = new QIcon(roundIcon(false));
    auto *button = new RoundButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(13, 13);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(plus ? *plusIcon : *minusIcon);
    button->setIconSize(QSize(13, 13));
    return button;
}

} // namespace WABKRowArtwork
