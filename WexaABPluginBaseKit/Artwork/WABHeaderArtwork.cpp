#include "WABHeaderArtwork.h"

#include "WTKArtworkShapes.h"

#include "WFKImageAdditions.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace WABHeaderArtwork {

namespace {

// Dark grey outlines that sit with the headers' titles.
const QColor kHeaderInk(70, 70, 70);

// The pictures of the status, warning and note columns, drawn over the
// whole square of side s.
void drawStatusHeader(QPainter &p, qreal s)
{
    // A box with a tick.
    p.setPen(QPen(kHeaderInk, std::max(1.0, s / 12)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72), s * 0.12, s * 0.12);
    p.setPen(QPen(kHeaderInk, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(s * 0.3, s * 0.5), QPointF(s * 0.45, s * 0.66), QPointF(s * 0.72, s * 0.32)}));
}

void drawWarningHeader(QPainter &p, qreal s)
{
    // A triangle with an exclamation mark.
    QPainterPath triangle;
    triangle.moveTo(s / 2, s * 0.08);
    triangle.lineTo(s * 0.94, s * 0.9);
    triangle.lineTo(s * 0.06, s * 0.9);
    triangle.closeSubpath();
    p.fillPath(triangle, kHeaderInk);
    p.setPen(QPen(Qt::white, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s / 2, s * 0.38), QPointF(s / 2, s * 0.6));
    p.drawPoint(QPointF(s / 2, s * 0.76));
}

void drawNoteHeader(QPainter &p, qreal s)
{
    // A page with a folded corner and lines of text.
    p.setPen(QPen(kHeaderInk, std::max(1.0, s / 12)));
    p.setBrush(Qt::white);
    p.drawPath(foldedPage(QRectF(QPointF(s * 0.18, s * 0.06), QPointF(s * 0.82, s * 0.94)), s * 0.22));
    for (qreal y : {0.42, 0.6, 0.78})
        p.drawLine(QPointF(s * 0.32, s * y), QPointF(s * 0.68, s * y));
}

// The pictures of the alarm, recurrence and attendee columns, drawn in the
// rectangle r (the square less half a point on each side).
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
    p.drawPolygon(QPolygonF({QPointF(ring.right() + a, ring.center().y() - a * 0.4),
                             QPointF(ring.right() - a, ring.center().y() - a * 0.4),
                             QPointF(ring.right(), ring.center().y() + a * 0.8)}));
    p.drawPolygon(QPolygonF({QPointF(ring.left() - a, ring.center().y() + a * 0.4),
                             QPointF(ring.left() + a, ring.center().y() + a * 0.4),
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

void drawAttachmentHeader(QPainter &p, const QRectF &r)
{
    // A paper clip standing slightly aslant.
    p.setPen(QPen(kHeaderInk, std::max(1.2, r.width() / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(WTKArtworkShapes::paperClip(r.adjusted(r.width() * 0.22, r.height() * 0.04, -r.width() * 0.22, -r.height() * 0.04)));
}

void drawTypeHeader(QPainter &p, const QRectF &r)
{
    // The round mark the type pictures are drawn on, in the ink of the
    // other headers.
    const qreal s = r.width();
    p.setPen(QPen(kHeaderInk, std::max(1.0, s / 12)));
    p.setBrush(QColor(150, 150, 150));
    p.drawEllipse(r.center(), s * 0.32, s * 0.32);
}

void drawOnlineStatusHeader(QPainter &p, const QRectF &r)
{
    // A speech bubble with its tail, the chat status the column shows.
    const qreal s = r.width();
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(r.left() + s * 0.06, r.top() + s * 0.14, s * 0.88, s * 0.58), s * 0.22, s * 0.22);
    QPainterPath tail;
    tail.moveTo(r.left() + s * 0.26, r.top() + s * 0.6);
    tail.lineTo(r.left() + s * 0.2, r.top() + s * 0.9);
    tail.lineTo(r.left() + s * 0.48, r.top() + s * 0.66);
    tail.closeSubpath();
    p.fillPath(bubble.united(tail), kHeaderInk);
}

using Drawing = void (*)(QPainter &, qreal size);

void inInset(QPainter &p, qreal size, void (*draw)(QPainter &, const QRectF &))
{
    draw(p, QRectF(0.5, 0.5, size - 1.0, size - 1.0));
}

} // namespace

QPainterPath foldedPage(const QRectF &page, qreal fold)
{
    QPainterPath path;
    path.moveTo(page.topLeft());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.bottomRight());
    path.lineTo(page.bottomLeft());
    path.closeSubpath();
    return path;
}

QImage image(const QString &name, int size)
{
    static const QHash<QString, Drawing> drawings{
        {QStringLiteral("flagged_header"), drawStatusHeader},
        {QStringLiteral("warning_header"), drawWarningHeader},
        {QStringLiteral("hasnote_header"), drawNoteHeader},
        {QStringLiteral("reminder_header"), [](QPainter &p, qreal s) { inInset(p, s, drawBellHeader); }},
        {QStringLiteral("recurrence_header"), [](QPainter &p, qreal s) { inInset(p, s, drawRecurrenceHeader); }},
        {QStringLiteral("person_header"), [](QPainter &p, qreal s) { inInset(p, s, drawPersonHeader); }},
        {QStringLiteral("attachment_header"), [](QPainter &p, qreal s) { inInset(p, s, drawAttachmentHeader); }},
        {QStringLiteral("type_header"), [](QPainter &p, qreal s) { inInset(p, s, drawTypeHeader); }},
        {QStringLiteral("OnlineStatusListHeader"), [](QPainter &p, qreal s) { inInset(p, s, drawOnlineStatusHeader); }},
    };
    QString bare = name;
    if (bare.endsWith(QLatin1String(".tiff")))
        bare.chop(5);
    const auto drawing = drawings.constFind(bare);
    if (drawing == drawings.constEnd() || size <= 0)
        return {};
    for (const QString &installedName : {bare + QLatin1String(".tiff"), bare}) {
        const QImage installed = WFKImageAdditions::namedImage(installedName);
        if (!installed.isNull())
            return installed;
    }
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    (*drawing)(p, size);
    return picture;
}

} // namespace WABHeaderArtwork
