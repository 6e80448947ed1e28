#include "WABHalvernArtwork.h"

#include "WABSHArtwork.h"

#include "WFKImageAdditions.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

void drawCalendarPage(QPainter &p, const QRectF &r, const QColor &header)
{
    p.setPen(QPen(QColor(90, 90, 90), r.width() / 16.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.width() / 8, r.width() / 8);
    p.setBrush(header);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 3.5));
}

// The header pictures: dark grey outlines that sit with the headers' titles.
const QColor kHeaderInk(70, 70, 70);

void drawFlagHeader(QPainter &p, const QRectF &r)
{
    // A flag on its pole.
    p.setPen(QPen(kHeaderInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + r.width() * 0.25, r.top() + 1), QPointF(r.left() + r.width() * 0.25, r.bottom()));
    QPainterPath flag;
    flag.moveTo(r.left() + r.width() * 0.25, r.top() + 1.5);
    flag.lineTo(r.right() - 1, r.top() + r.height() * 0.3);
    flag.lineTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.58);
    flag.closeSubpath();
    p.fillPath(flag, kHeaderInk);
}

void drawBellHeader(QPainter &p, const QRectF &r)
{
    // A bell with its clapper.
    const qreal s = r.width();
    QPainterPath bell;
    bell.moveTo(r.left() + s * 0.2, r.top() + s * 0.75);
    bell.cubicTo(r.left() + s * 0.3, r.top() + s * 0.6, r.left() + s * 0.2, r.top() + s * 0.15, r.center().x(),
                 r.top() + s * 0.15);
    bell.cubicTo(r.right() - s * 0.2, r.top() + s * 0.15, r.right() - s * 0.3, r.top() + s * 0.6, r.right() - s * 0.2,
                 r.top() + s * 0.75);
    bell.closeSubpath();
    p.fillPath(bell, kHeaderInk);
    p.setBrush(kHeaderInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.center().x(), r.top() + s * 0.85), s * 0.1, s * 0.1);
}

void drawNoteHeader(QPainter &p, const QRectF &r)
{
    // A page with lines of text.
    const qreal s = r.width();
    p.setPen(QPen(kHeaderInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + s * 0.2, r.top() + s * 0.08, s * 0.6, s * 0.84));
    for (qreal y : {0.32, 0.5, 0.68})
        p.drawLine(QPointF(r.left() + s * 0.32, r.top() + s * y), QPointF(r.right() - s * 0.32, r.top() + s * y));
}

void drawRecurrenceHeader(QPainter &p, const QRectF &r)
{
    // Two arrows going round.
    const QRectF ring = r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18, -r.height() * 0.18);
    p.setPen(QPen(kHeaderInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.drawArc(ring, 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kHeaderInk);
    const qreal a = r.width() * 0.16;
    p.drawPolygon(QPolygonF({QPointF(ring.right() + a, ring.center().y() - a * 0.4), QPointF(ring.right() - a, ring.center().y() - a * 0.4),
                             QPointF(ring.right(), ring.center().y() + a * 0.8)}));
    p.drawPolygon(QPolygonF({QPointF(ring.left() - a, ring.center().y() + a * 0.4), QPointF(ring.left() + a, ring.center().y() + a * 0.4),
                             QPointF(ring.left(), ring.center().y() - a * 0.8)}));
}

void drawPersonHeader(QPainter &p, const QRectF &r)
{
    // A head and shoulders.
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(kHeaderInk);
    p.drawEllipse(QPointF(r.center().x(), r.top() + s * 0.3), s * 0.18, s * 0.18);
    p.drawChord(QRectF(r.left() + s * 0.15, r.top() + s * 0.55, s * 0.7, s * 0.7), 0, 180 * 16);
}

} // namespace

QImage WABHalvernArtwork::headerImage(const QString &name)
{
    static const QHash<QString, void (*)(QPainter &, const QRectF &)> drawings{
        {QStringLiteral("flagged_header.tiff"), drawFlagHeader},
        {QStringLiteral("reminder_header.tiff"), drawBellHeader},
        {QStringLiteral("hasnote_header.tiff"), drawNoteHeader},
        {QStringLiteral("recurrence_header.tiff"), drawRecurrenceHeader},
        {QStringLiteral("person_header.tiff"), drawPersonHeader},
    };
    const auto drawing = drawings.constFind(name);
    if (drawing == drawings.constEnd())
        return {};
    const QImage installed = WFKImageAdditions::namedImage(name);
    if (!installed.isNull())
        return installed;
    return WABSHArtwork::paintedImage(14, [draw = *drawing](QPainter &p, const QRectF &all) { draw(p, all); });
}

QImage WABHalvernArtwork::image(Image which, int size)
{
    return WABSHArtwork::paintedImage(size, [which, size](QPainter &p, const QRectF &all) {
        switch (which) {
        case Mono16Halvern:
            drawCalendarPage(p, all.adjusted(1, 1, -1, -1), QColor(90, 90, 90));
            break;
        case EventPluginSharing:
            WABSHArtwork::drawPeer(p, all, [](QPainter &on, const QRectF &r) { drawCalendarPage(on, r, QColor(200, 60, 50)); },
                QRectF(size * 0.3, size * 0.12, size * 0.4, size * 0.4));
            break;
        case All16Halvern:
            WABSHArtwork::drawPeers(p, size);
            break;
        }
    });
}
