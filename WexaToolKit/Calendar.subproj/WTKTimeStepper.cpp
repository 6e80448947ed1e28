#include "WTKTimeStepper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

WTKTimeStepper::WTKTimeStepper(QWidget *parent)
    : QWidget(parent)
    , m_repeat(new QTimer(this))
{
    // Tab reaches it; a click leaves the keyboard with the field being edited.
    setFocusPolicy(Qt::TabFocus);
    m_repeat->setInterval(100);
    connect(m_repeat, &QTimer::timeout, this, &WTKTimeStepper::repeat);
}

WTKTimeStepper::~WTKTimeStepper() = default;

void WTKTimeStepper::setRange(qint64 min, qint64 max)
{
    m_min = min;
    m_max = max;
}

void WTKTimeStepper::setSmall(bool small)
{
    m_small = small;
    update();
}

QSize WTKTimeStepper::sizeHint() const
{
    return m_small ? QSize(15, 19) : QSize(15, 22);
}

void WTKTimeStepper::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
    update();
    Q_EMIT stepped(m_pressed > 0);
    // Held down, the stepper repeats after a pause.
    m_repeat->start(400);
}

void WTKTimeStepper::mouseReleaseEvent(QMouseEvent *)
{
    m_repeat->stop();
    m_pressed = 0;
    update();
}

void WTKTimeStepper::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_repeat->stop();
        m_pressed = 0;
    }
    QWidget::changeEvent(event);
}

void WTKTimeStepper::repeat()
{
    m_repeat->setInterval(100);
    if (m_pressed != 0)
        Q_EMIT stepped(m_pressed > 0);
}

void WTKTimeStepper::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal half = body.height() / 2;
    const QRectF upper(body.left(), body.top(), body.width(), half);
    const QRectF lower(body.left(), body.top() + half, body.width(), half);

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, QColor(252, 252, 252));
    fill.setColorAt(1, QColor(218, 218, 218));
    p.setPen(QPen(QColor(140, 140, 140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(body, 4, 4);
    if (m_pressed != 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        QPainterPath clip;
        clip.addRoundedRect(body, 4, 4);
        p.setClipPath(clip);
        p.drawRect(m_pressed > 0 ? upper : lower);
        p.setClipping(false);
    }
    p.setPen(QPen(QColor(170, 170, 170), 1));
    p.drawLine(QPointF(body.left() + 2, body.center().y()), QPointF(body.right() - 2, body.center().y()));

    const QColor arrow = isEnabled() ? QColor(60, 60, 60) : QColor(160, 160, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    const qreal w = 3.5, h = 3;
    const QPointF top = upper.center();
    p.drawPolygon(QPolygonF{QPointF(top.x() - w, top.y() + h / 2), QPointF(top.x() + w, top.y() + h / 2),
                            QPointF(top.x(), top.y() - h / 2)});
    const QPointF bottom = lower.center();
    p.drawPolygon(QPolygonF{QPointF(bottom.x() - w, bottom.y() - h / 2), QPointF(bottom.x() + w, bottom.y() - h / 2),
                            QPointF(bottom.x(), bottom.y() + h / 2)});
}
