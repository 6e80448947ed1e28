#include "WMEKHasTemplateView.h"

#include "WFKColorAdditions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

WMEKHasTemplateView::WMEKHasTemplateView(QWidget *parent)
    : QWidget(parent)
{
}

QRect WMEKHasTemplateView::bandRect(const QSize &size)
{
    return QRect(0, size.height() - kBandHeight, size.width(), kBandHeight);
}

QRect WMEKHasTemplateView::arrowRect(const QSize &size)
{
    return QRect((size.width() - kArrowWidth) / 2, size.height() - kBandHeight, kArrowWidth, kBandHeight);
}

void WMEKHasTemplateView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor background = WFKColorAdditions::mailLikeBackgroundColor();
    p.fillRect(rect(), background);
    // The band: a darker shade of the background, with a line on its top.
    const QRect band = bandRect(size());
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    shade.setColorAt(0, background.darker(112));
    shade.setColorAt(1, background.darker(104));
    p.fillRect(band, shade);
    p.setPen(background.darker(135));
    p.drawLine(band.topLeft(), band.topRight());
    // The arrow: the strip's own colour running down into the band to a
    // tip on the bottom edge, outlined like the band's line.
    const QRectF arrow = arrowRect(size());
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF tip({ arrow.topLeft(), arrow.topRight(), QPointF(arrow.center().x(), arrow.bottom() + 1) });
    p.setBrush(background);
    p.drawPolygon(tip);
    p.setPen(background);
    p.drawLine(arrow.topLeft() + QPointF(1, 0), arrow.topRight() - QPointF(1, 0));
}

QImage wmekNoTemplateImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side / 96.0;
    p.scale(s, s);
    // A sheet with a folded corner...
    QPainterPath sheet;
    sheet.moveTo(20, 6);
    sheet.lineTo(62, 6);
    sheet.lineTo(78, 22);
    sheet.lineTo(78, 90);
    sheet.lineTo(20, 90);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(225, 225, 225));
    p.drawPolygon(QPolygonF({ QPointF(62, 6), QPointF(62, 22), QPointF(78, 22) }));
    // ...with no lines of text, crossed out.
    p.setPen(QPen(QColor(200, 60, 50), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(49, 52), 20, 20);
    p.drawLine(QPointF(35, 66), QPointF(63, 38));
    return image;
}
