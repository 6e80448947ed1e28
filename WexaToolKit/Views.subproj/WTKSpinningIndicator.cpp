#include "WTKSpinningIndicator.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr int kSpokes = 12;
constexpr int kStepMs = 80;

} // namespace

WTKSpinningIndicator::WTKSpinningIndicator(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void WTKSpinningIndicator::startAnimation()
{
    if (!m_timer->isActive())
        m_timer->start();
    update();
}

void WTKSpinningIndicator::stopAnimation()
{
    m_timer->stop();
    update();
}

bool WTKSpinningIndicator::isAnimating() const
{
    return m_timer->isActive();
}

void WTKSpinningIndicator::paintEvent(QPaintEvent *)
{
    if (!isAnimating())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    // The spoke of the current step is darkest; those behind it fade.
    painter.rotate(360.0 * m_step / kSpokes);
    for (int i = 0; i < kSpokes; ++i) {
        const int age = (kSpokes - i) % kSpokes;
        painter.setPen(QPen(QColor(80, 80, 80, 255 - age * 200 / (kSpokes - 1)), size / 12.0, Qt::SolidLine,
                            Qt::RoundCap));
        painter.drawLine(QPointF(0, -size * 0.22), QPointF(0, -size * 0.42));
        painter.rotate(-360.0 / kSpokes);
    }
}
