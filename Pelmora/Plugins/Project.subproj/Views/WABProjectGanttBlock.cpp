#include "WABProjectGanttBlock.h"

#include "WABProjectGanttGeometry.h"

#include <QLinearGradient>
#include <QPainter>

WABProjectGanttBlock::WABProjectGanttBlock(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize WABProjectGanttBlock::sizeHint() const
{
    return QSize(WABProjectGanttGeometry::kColumnWidth, WABProjectGanttGeometry::kRowHeight);
}

void WABProjectGanttBlock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    const qreal radius = shape.height() / 2;
    QLinearGradient fill(shape.topLeft(), shape.bottomLeft());
    const bool down = isDown();
    fill.setColorAt(0, down ? QColor(110, 160, 225) : QColor(150, 192, 242));
    fill.setColorAt(1, down ? QColor(55, 110, 190) : QColor(80, 135, 210));
    p.setPen(QPen(QColor(50, 95, 170), 1));
    p.setBrush(fill);
    p.drawRoundedRect(shape, radius, radius);
    QFont small = font();
    small.setPointSizeF(qMax(7.0, small.pointSizeF() - 1));
    p.setFont(small);
    p.setPen(Qt::white);
    const QRectF text = shape.adjusted(radius, 0, -radius, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(small).elidedText(this->text(), Qt::ElideRight, int(text.width())));
}
