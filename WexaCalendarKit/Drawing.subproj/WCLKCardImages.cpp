#include "WCLKCardImages.h"

#include <QPixmap>

#include "WCLKRecurrenceOrInvitationImage.h"

#include "WFKImageAdditions.h"

#include <QPainter>
#include <QPainterPath>

namespace WCLKCardImages {

namespace {

const QLatin1String kTiff(".tiff");

QImage blank(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// A white index card over a soft shadow, ruled right of its corner mark.
void drawCard(QPainter &p, const QRectF &card)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(card.translated(1.5, 1.5), 2, 2);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(252, 252, 248));
    p.drawRoundedRect(card, 2, 2);
    p.setPen(QPen(QColor(150, 180, 215), 1));
    for (qreal y = card.top() + 13.5; y < card.bottom() - 3; y += 4)
        p.drawLine(QPointF(card.left() + 12, y), QPointF(card.right() - 3, y));
}

// A 32-point card with the caller's mark in its corner.
template<class Mark>
QImage cardWith(Mark mark)
{
    QImage picture = blank(32, 32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawCard(p, QRectF(1.5, 4.5, 28, 23));
    mark(p);
    return picture;
}

QImage taskCard()
{
    // A ticked box: the card shows a task.
    return cardWith([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 6, 6));
        p.drawRect(QRectF(4.5, 19.5, 6, 6));
        p.setPen(QPen(QColor(30, 140, 50), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 13), QPointF(7.5, 16), QPointF(12, 8)}));
    });
}

QImage eventCard()
{
    // A calendar leaf: the card shows an event.
    return cardWith([](QPainter &p) {
        const QRectF leaf(3.5, 9.5, 8, 9);
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(Qt::white);
        p.drawRect(leaf);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(205, 50, 45));
        p.drawRect(QRectF(leaf.left(), leaf.top(), leaf.width(), 3));
        p.setBrush(QColor(70, 70, 70));
        p.drawRect(QRectF(5.5, 14, 4, 2.5));
    });
}

QImage comCard()
{
    // A speech bubble: the card shows a communication.
    return cardWith([](QPainter &p) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3.5, 9.5, 8, 6), 2, 2);
        bubble.moveTo(5.5, 15.5);
        bubble.lineTo(4.5, 18.5);
        bubble.lineTo(8, 15.5);
        p.setPen(QPen(QColor(60, 100, 170), 1));
        p.setBrush(QColor(205, 222, 245));
        p.drawPath(bubble.simplified());
    });
}

// The time-stamp button: a clock face with a pull-down mark; pressed, the
// face darkens.
QImage timeStamp(bool pressed)
{
    QImage picture = blank(24, 20);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face(2.5, 2.5, 15, 15);
    p.setPen(QPen(pressed ? QColor(60, 60, 60) : QColor(110, 110, 110), 1.2));
    p.setBrush(pressed ? QColor(170, 180, 195) : QColor(245, 245, 245));
    p.drawEllipse(face);
    p.setPen(QPen(QColor(40, 40, 40), 1.4, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = face.center();
    p.drawLine(centre, centre + QPointF(0, -5));
    p.drawLine(centre, centre + QPointF(3.5, 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 50));
    p.drawPolygon(QPolygonF({QPointF(18.5, 12), QPointF(23, 12), QPointF(20.75, 15)}));
    return picture;
}

// A grey head and shoulders.
QImage unknownPerson()
{
    QImage picture = blank(16, 16);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(95, 95, 95), 1));
    p.setBrush(QColor(175, 175, 175));
    QPainterPath shoulders;
    shoulders.moveTo(1.5, 15.5);
    shoulders.cubicTo(1.5, 9.5, 14.5, 9.5, 14.5, 15.5);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.drawEllipse(QRectF(4.5, 1.5, 7, 7.5));
    return picture;
}

// The flags drawn with the inspectors' state picture.
const QStringList &flagNames()
{
    static const QStringList names = {QStringLiteral("InvitTaskFlag"),      QStringLiteral("InvitEventFlag"),
                                      QStringLiteral("InvitFlag"),          QStringLiteral("RecurFlag"),
                                      QStringLiteral("DetailsRecurFlag"),   QStringLiteral("DetailsRecurSource"),
                                      QStringLiteral("DetailsRecurDetachedFlag"), QStringLiteral("url")};
    return names;
}

} // namespace

QStringList names()
{
    return QStringList{QStringLiteral("TaskCard"), QStringLiteral("EventCard"), QStringLiteral("ComCard"),
                       QStringLiteral("NewTimeStampBlank"),
                       QStringLiteral("NewTimeStampBlankPressed"), QStringLiteral("unknownPerson")}
           + flagNames();
}

QImage image(const QString &name)
{
    const QString bare = name.endsWith(kTiff) ? name.chopped(kTiff.size()) : name;
    if (bare == QLatin1String("TaskCard"))
        return taskCard();
    if (bare == QLatin1String("EventCard"))
        return eventCard();
    if (bare == QLatin1String("ComCard"))
        return comCard();
    if (bare == QLatin1String("NewTimeStampBlank"))
        return timeStamp(false);
    if (bare == QLatin1String("NewTimeStampBlankPressed"))
        return timeStamp(true);
    if (bare == QLatin1String("unknownPerson"))
        return unknownPerson();
    if (flagNames().contains(bare))
        return WCLKRecurrenceOrInvitationImage::image(bare);
    return {};
}

void registerNamedImages()
{
    // Registered while the library loads, before the program's main(): each
    // picture is drawn when it is first looked up, most never are.
    for (const QString &name : names()) {
        WFKImageAdditions::setNamedImageMaker(name, [name] { return image(name); });
        WFKImageAdditions::setNamedImageMaker(name + kTiff, [name] { return image(name); });
    }
}

QIcon timeStampIcon()
{
    QIcon icon(QPixmap::fromImage(image(QStringLiteral("NewTimeStampBlank"))));
    icon.addPixmap(QPixmap::fromImage(image(QStringLiteral("NewTimeStampBlankPressed"))), QIcon::Active, QIcon::On);
    icon.addPixmap(QPixmap::fromImage(image(QStringLiteral("NewTimeStampBlankPressed"))), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace WCLKCardImages
