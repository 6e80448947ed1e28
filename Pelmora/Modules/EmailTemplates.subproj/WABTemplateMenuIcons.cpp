#include "WABTemplateMenuIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace WABTemplateMenuIcons {

namespace {

void drawEnvelope(QPainter &p, const QRectF &r, const QColor &band)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 3), band);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

} // namespace

QPixmap pixmap(const QString &name, qreal ratio)
{
    QPixmap out(QSize(16, 16) * ratio);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF envelope(1.5, 3.5, 13, 9);
    if (name == QLatin1String("MailHtml16")) {
        drawEnvelope(p, envelope, QColor(230, 120, 40));
    } else if (name == QLatin1String("MailRich16")) {
        drawEnvelope(p, envelope, QColor(60, 120, 210));
    } else if (name == QLatin1String("MailPlain16")) {
        drawEnvelope(p, envelope, QColor(150, 150, 150));
    } else if (name == QLatin1String("AllTemplates16")) {
        drawEnvelope(p, QRectF(4.5, 1.5, 10, 7), QColor(150, 150, 150));
        drawEnvelope(p, QRectF(1.5, 6.5, 10, 7), QColor(60, 120, 210));
    } else if (name == QLatin1String("Folder16")) {
        p.setPen(QPen(QColor(70, 110, 160), 1));
        p.setBrush(QColor(120, 170, 225));
        QPainterPath folder;
        folder.moveTo(1.5, 4.5);
        folder.lineTo(6, 4.5);
        folder.lineTo(7.5, 3);
        folder.lineTo(14.5, 3);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.drawPath(folder);
    } else if (name == QLatin1String("NewActionBlank")) {
        // A gear-less action mark: three dots.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 70, 70));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(3.5 + i * 4.5, 8), 1.5, 1.5);
    } else {
        p.end();
        return {};
    }
    return out;
}

QIcon icon(const QString &name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        QIcon made;
        const QPixmap one = pixmap(name, 1.0);
        if (!one.isNull()) {
            made.addPixmap(one);
            made.addPixmap(pixmap(name, 2.0));
        }
        it = cache.insert(name, made);
    }
    return *it;
}

} // namespace WABTemplateMenuIcons
