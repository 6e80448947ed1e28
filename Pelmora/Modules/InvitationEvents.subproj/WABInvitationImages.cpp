#include "WABInvitationImages.h"

#include <QPainter>
#include <QPainterPath>

namespace WABInvitationImages {

namespace {

void envelope(QPainter &p, const QRectF &r, bool dim)
{
    p.setPen(QPen(QColor(90, 90, 100), r.width() / 16.0));
    p.setBrush(dim ? QColor(235, 235, 235) : QColor(250, 248, 240));
    const QRectF body = r.adjusted(r.width() * 0.06, r.height() * 0.2, -r.width() * 0.06, -r.height() * 0.12);
    p.drawRect(body);
    QPainterPath flap;
    flap.moveTo(body.topLeft());
    flap.lineTo(body.center().x(), body.top() + body.height() * 0.6);
    flap.lineTo(body.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

void badge(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(QPen(colour.darker(130), r.width() / 16.0));
    p.setBrush(colour);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

void mark(QPainter &p, const QRectF &r, const QString &kind)
{
    QPen pen(Qt::white, r.width() / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto at = [&r](qreal x, qreal y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    if (kind == QLatin1String("check")) {
        p.drawPolyline(QList<QPointF>{at(0.28, 0.52), at(0.44, 0.68), at(0.72, 0.34)});
    } else if (kind == QLatin1String("cross")) {
        p.drawLine(at(0.32, 0.32), at(0.68, 0.68));
        p.drawLine(at(0.68, 0.32), at(0.32, 0.68));
    } else if (kind == QLatin1String("question")) {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(int(r.height() * 0.7));
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    } else if (kind == QLatin1String("arrow")) {
        p.drawLine(at(0.28, 0.5), at(0.7, 0.5));
        p.drawPolyline(QList<QPointF>{at(0.54, 0.34), at(0.7, 0.5), at(0.54, 0.66)});
    } else if (kind == QLatin1String("clock")) {
        p.drawLine(at(0.5, 0.5), at(0.5, 0.28));
        p.drawLine(at(0.5, 0.5), at(0.68, 0.58));
    } else if (kind == QLatin1String("double")) {
        p.drawPolyline(QList<QPointF>{at(0.18, 0.52), at(0.32, 0.66), at(0.52, 0.36)});
        p.drawPolyline(QList<QPointF>{at(0.42, 0.56), at(0.54, 0.68), at(0.8, 0.34)});
    } else {
        p.drawLine(at(0.32, 0.5), at(0.68, 0.5));
    }
}

} // namespace

QImage image(const QString &givenName, int size)
{
    // Task rows use the same images under the "Task" prefix.
    const QString name = givenName.startsWith(QLatin1String("Task")) ? QStringLiteral("Event") + givenName.mid(4) : givenName;
    struct Reply
    {
        const char *name;
        QColor colour;
        const char *mark;
    };
    static const Reply replies[] = {
        {"EventReplyAccepted", QColor(52, 168, 83), "check"},   {"EventReplyCancelled", QColor(214, 48, 49), "cross"},
        {"EventReplyTentative", QColor(240, 140, 0), "question"}, {"EventReplyDelegated", QColor(52, 120, 220), "arrow"},
        {"EventReplyCompleted", QColor(30, 130, 70), "double"},   {"EventReplyInprocess", QColor(60, 140, 200), "clock"},
        {"EventReply", QColor(140, 140, 150), "dash"},
    };
    QImage result(size, size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    for (const Reply &reply : replies) {
        if (name == QLatin1String(reply.name)) {
            badge(p, r, reply.colour);
            mark(p, r, QLatin1String(reply.mark));
            return result;
        }
    }
    if (name == QLatin1String("EventInvitation") || name == QLatin1String("EventInvitationNew")) {
        envelope(p, r, false);
        if (name == QLatin1String("EventInvitationNew")) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 110, 230));
            p.drawEllipse(QRectF(size * 0.58, 0, size * 0.42, size * 0.42));
        }
        return result;
    }
    if (name == QLatin1String("EventInvitationAlert")) {
        envelope(p, r, true);
        QPainterPath triangle;
        triangle.moveTo(size * 0.72, size * 0.02);
        triangle.lineTo(size * 0.98, size * 0.5);
        triangle.lineTo(size * 0.46, size * 0.5);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(150, 110, 0), size / 20.0));
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(triangle);
        p.setPen(QPen(Qt::black, size / 14.0));
        p.drawLine(QPointF(size * 0.72, size * 0.17), QPointF(size * 0.72, size * 0.33));
        p.drawPoint(QPointF(size * 0.72, size * 0.42));
        return result;
    }
    // The source list's segment: three lines with bullets, darker when pressed.
    if (name == QLatin1String("list_on") || name == QLatin1String("list_off")) {
        p.setPen(Qt::NoPen);
        p.setBrush(name == QLatin1String("list_on") ? QColor(50, 50, 60) : QColor(120, 120, 130));
        for (int line = 0; line < 3; ++line) {
            const qreal y = size * (0.2 + 0.28 * line);
            p.drawEllipse(QRectF(size * 0.1, y, size * 0.16, size * 0.16));
            p.drawRect(QRectF(size * 0.34, y + size * 0.03, size * 0.56, size * 0.1));
        }
        return result;
    }
    // The pending list's segment: a bell, darker when pressed, with a red
    // dot in the alert forms.
    const bool pressed = name == QLatin1String("notif_pressed_on_alert") || name == QLatin1String("notification_on");
    const bool alert = name == QLatin1String("notif_pressed_on_alert") || name == QLatin1String("notif_off_alert");
    if (pressed || alert || name == QLatin1String("notification_off")) {
        QPainterPath bell;
        bell.moveTo(size * 0.2, size * 0.75);
        bell.cubicTo(size * 0.3, size * 0.6, size * 0.2, size * 0.15, size * 0.5, size * 0.15);
        bell.cubicTo(size * 0.8, size * 0.15, size * 0.7, size * 0.6, size * 0.8, size * 0.75);
        bell.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(pressed ? QColor(50, 50, 60) : QColor(120, 120, 130));
        p.drawPath(bell);
        p.drawEllipse(QRectF(size * 0.42, size * 0.74, size * 0.16, size * 0.16));
        if (alert) {
            p.setBrush(QColor(220, 40, 40));
            p.drawEllipse(QRectF(size * 0.6, 0, size * 0.4, size * 0.4));
        }
        return result;
    }
    p.end();
    return {};
}

} // namespace WABInvitationImages
