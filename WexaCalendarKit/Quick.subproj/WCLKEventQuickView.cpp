#include "WCLKEventQuickView.h"

#include "WFKBezierPathAdditions.h"
#include "WTKBarsArtwork.h"

#include <QPainter>
#include <QPainterPath>

WCLKEventQuickView::WCLKEventQuickView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void WCLKEventQuickView::setPosition(int position)
{
    m_position = position;
    placePane();
    update();
}

void WCLKEventQuickView::setTrianglePoint(QPointF point)
{
    m_trianglePoint = point;
    update();
}

void WCLKEventQuickView::setCachedImage(const QImage &image)
{
    m_cachedImage = image;
    update();
}

void WCLKEventQuickView::setPane(QWidget *pane)
{
    m_pane = pane;
    if (pane)
        pane->setParent(this);
    placePane();
}

void WCLKEventQuickView::resizeEvent(QResizeEvent *)
{
    placePane();
}

void WCLKEventQuickView::placePane()
{
    if (m_pane)
        m_pane->move(m_position == 0 ? 11 : -1, 0);
}

void WCLKEventQuickView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_cachedImage.isNull()) {
        p.drawImage(rect(), m_cachedImage);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    // The geometry below is y-up like the placement; flip once here.
    auto flip = [h](QPointF point) { return QPointF(point.x(), h - point.y()); };
    QRectF r(0, 0, width() - 12, h);
    const QPointF t = m_trianglePoint;
    QPolygonF triangle;
    if (m_position == 0) {
        r.moveLeft(12);
        triangle << flip({t.x(), t.y() - 6}) << flip({t.x() + 12, t.y() - 16}) << flip({t.x() + 12, t.y() + 4});
    } else {
        triangle << flip({t.x() + r.width() + 12, t.y() - 6}) << flip({t.x() + r.width(), t.y() - 16})
                 << flip({t.x() + r.width(), t.y() + 4});
    }
    QPainterPath body = WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(r, 6);
    QPainterPath pointer;
    pointer.addPolygon(triangle);
    pointer.closeSubpath();
    body = body.united(pointer);
    p.fillPath(body, QColor::fromRgbF(0.12549, 0.12549, 0.12549, 0.85));
    // The title bar along the top.
    WTKBarsArtwork::drawQuickTitlebar(p, r);
}
