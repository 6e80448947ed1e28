#include "WTKCenteredLabelTextField.h"

#include "WTKTextAdditions.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

qreal wtkCenteredLabelTextTop(qreal boundsHeight, qreal textHeight)
{
    return boundsHeight > textHeight ? std::floor((boundsHeight - textHeight) / 2) : -1;
}

WTKCenteredLabelTextField::WTKCenteredLabelTextField(QWidget *parent) : QLabel(parent)
{
    WTKTextAdditions::setupLabelTextField(this);
    setWordWrap(true);
}

void WTKCenteredLabelTextField::paintEvent(QPaintEvent *event)
{
    const QFontMetricsF metrics(font());
    const QRectF measured = metrics.boundingRect(QRectF(0, 0, width(), 200000), Qt::TextWordWrap, text());
    const qreal top = wtkCenteredLabelTextTop(height(), measured.height());
    if (top < 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(0, top, width(), measured.height()), Qt::TextWordWrap | (alignment() & Qt::AlignHorizontal_Mask), text());
}
