#include "WABKEditionView.h"

#include "WABKEditionLogic.h"

#include <QLinearGradient>
#include <QPainter>

WABKEditionView::WABKEditionView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WABKEditionView::setDrawMode(int mode)
{
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    update();
}

QColor WABKEditionView::groundColor()
{
    return QColor(242, 242, 242);
}

QColor WABKEditionView::bandBottomColor()
{
    return QColor(222, 222, 222);
}

QColor WABKEditionView::separatorColor()
{
    return QColor(128, 128, 128);
}

QColor WABKEditionView::lightLineColor()
{
    // The platform's light grey: white level 2/3.
    return QColor(170, 170, 170);
}

void WABKEditionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), groundColor());

    // The band covers heights h - 119 to h from the bottom: rows 0 to 118
    // from the top, grey at its bottom edge shading to white at the top.
    const QRect band(0, 0, w, WABKEditionTopBandHeight);
    QLinearGradient gradient(0, band.bottom() + 1, 0, band.top());
    gradient.setColorAt(0, bandBottomColor());
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(band, gradient);

    // A one-point line at height y from the bottom covers row h - 1 - y.
    const auto lineAt = [&](int y, const QColor &color) { painter.fillRect(QRect(0, h - 1 - y, w, 1), color); };
    lineAt(h - 118, separatorColor());
    for (const int y : wabkEditionLightLines(m_drawMode))
        lineAt(y, lightLineColor());
}
