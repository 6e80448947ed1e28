#include "WTKDropIndicatorView.h"

#include "WFKBezierPathAdditions.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {
const QColor &stillColour()
{
    static const QColor colour = QColor::fromRgbF(0.741192, 0.741192, 0.741192);
    return colour;
}
} // namespace

WTKDropIndicatorView::WTKDropIndicatorView(QWidget *parent)
    : QWidget(parent)
{
}

WTKDropIndicatorView::~WTKDropIndicatorView()
{
    stopAnimating();
}

void WTKDropIndicatorView::startAnimating()
{
    m_isAnimating = true;
    if (!m_animationTimer)
        setAnimationTimer(new QTimer(this));
    m_animationTimer->start();
    incrementPhase();
}

void WTKDropIndicatorView::setAnimationTimer(QTimer *timer)
{
    if (timer == m_animationTimer)
        return;
    if (m_animationTimer)
        m_animationTimer->stop();
    m_animationTimer = timer;
    if (!timer)
        return;
    timer->setParent(this);
    timer->setInterval(30);
    connect(timer, &QTimer::timeout, this, &WTKDropIndicatorView::incrementPhase, Qt::UniqueConnection);
}

void WTKDropIndicatorView::stopAnimating()
{
    m_isAnimating = false;
    m_animationPhase = 0;
    if (m_animationTimer)
        m_animationTimer->stop();
}

void WTKDropIndicatorView::incrementPhase()
{
    m_animationPhase = nextPhase(m_animationPhase);
    update();
}

void WTKDropIndicatorView::drawDropIndicator(QPainter &painter, const QRectF &r, quint64 phase, const QColor &colour) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline's own pen (round caps and joins): each dash ends round.
    QPen pen = WFKBezierPathAdditions::borderPen(colour, 2);
    // Qt counts dashes in pen widths: 15 on, 4 off, from the phase.
    pen.setDashPattern({15.0 / 2, 4.0 / 2});
    pen.setDashOffset(double(phase) / 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(r, 10));
    // The still picture decides between picture and arrow, and its size
    // places both pictures; the marching one alone leaves the arrow.
    if (!m_refImage.isNull()) {
        const QImage picture = m_isAnimating ? m_refHImage : m_refImage;
        const QSizeF size(m_refImage.size());
        painter.drawImage(QRectF(r.x() + std::floor((r.width() - size.width()) / 2),
                                 r.y() + std::floor((r.height() - size.height()) / 2), size.width(), size.height()),
                          picture);
    } else {
        // A downward arrow, laid out from the bottom edge of the picture up.
        const double H = height();
        auto up = [H](double x, double y) { return QPointF(x, H - y); };
        const double x0 = r.width() / 2 - 2;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRectF(x0, H - 33 - 12, 8, 12), colour);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath triangle;
        triangle.moveTo(up(x0 - 10, 33));
        triangle.lineTo(up(x0 + 4, 18));
        triangle.lineTo(up(x0 + 18, 33));
        triangle.closeSubpath();
        painter.fillPath(triangle, colour);
    }
    painter.restore();
}

QImage WTKDropIndicatorView::makePicture(const QColor &colour, quint64 phase) const
{
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawDropIndicator(painter, QRectF(rect()).adjusted(2, 2, -2, -2), phase, colour);
    return picture;
}

void WTKDropIndicatorView::paintEvent(QPaintEvent *)
{
    if (m_dropImage.isNull())
        m_dropImage = makePicture(stillColour(), 0);
    QPainter painter(this);
    const QPointF point((m_dropImage.width() - width()) / 2.0, (m_dropImage.height() - height()) / 2.0);
    if (!m_isAnimating) {
        painter.drawImage(point, m_dropImage);
        return;
    }
    const qsizetype phase = qsizetype(m_animationPhase);
    // One new frame per drawing: the march starts smoothly even on a slow
    // machine. Each new frame is drawn at its own place's phase, so a pass
    // that lags behind the timer never keeps a frame with the wrong dashes.
    if (m_frameCache.size() < phase)
        m_frameCache.append(makePicture(Qt::white, quint64(m_frameCache.size() + 1)));
    if (m_frameCache.size() < phase || phase < 1)
        return;
    painter.drawImage(point, m_frameCache.at(phase - 1));
}
