#include "PHQuickEntryView.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr qreal eye = 1600;
} // namespace

PHQuickEntryView::PHQuickEntryView(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_start = {};
        m_end = {};
        hide();
        Q_EMIT transitionFinished();
    });
}

QPolygonF PHQuickEntryView::cardQuad(const QSizeF &viewSize, qreal progress, int direction)
{
    const qreal e = (viewSize.width() - 2 * cardMarginX) / 2;
    const qreal h = (viewSize.height() - 2 * cardMarginY) / 2;
    const qreal angle = direction * M_PI * progress;
    // The two vertical edges as (offset, depth) from the eye.
    const QPointF a(e * std::cos(angle), eye + e * std::sin(angle));
    const QPointF b(-e * std::cos(angle), eye - e * std::sin(angle));
    const auto edge = [&](const QPointF &p, QPointF *top, QPointF *bottom) {
        const qreal x = cardMarginX + e + p.x() * eye / p.y();
        *top = QPointF(x, cardMarginY + h - h * eye / p.y());
        *bottom = QPointF(x, cardMarginY + h + h * eye / p.y());
    };
    QPointF aTop, aBottom, bTop, bBottom;
    edge(a, &aTop, &aBottom);
    edge(b, &bTop, &bBottom);
    // Past half of the turn the other face looks at the eye: B is its right edge.
    if (progress <= 0.5)
        return QPolygonF({bTop, aTop, aBottom, bBottom});
    return QPolygonF({aTop, bTop, bBottom, aBottom});
}

void PHQuickEntryView::startTransition(const QImage &start, const QImage &end, bool forward, int durationMs)
{
    m_start = start;
    m_end = end;
    m_direction = forward ? 1 : -1;
    m_progress = 0;
    show();
    raise();
    m_animation->stop();
    m_animation->setDuration(durationMs);
    m_animation->start();
}

bool PHQuickEntryView::isTurning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void PHQuickEntryView::showFrame(const QImage &start, const QImage &end, bool forward, qreal progress)
{
    m_start = start;
    m_end = end;
    m_direction = forward ? 1 : -1;
    m_progress = progress;
    show();
    update();
}

void PHQuickEntryView::setCacheImage(const QImage &image)
{
    m_cache = image;
    update();
}

void PHQuickEntryView::paintEvent(QPaintEvent *)
{
    if (!m_cache.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_cache);
        return;
    }
    const QImage &face = m_progress <= 0.5 ? m_start : m_end;
    if (face.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF target = cardQuad(size(), m_progress, m_direction);
    const QRectF source(0, 0, face.width(), face.height());
    QTransform transform;
    if (!QTransform::quadToQuad(QPolygonF(source).mid(0, 4), target, transform))
        return;
    // The shadow under the card.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawPolygon(target.translated(0, 4));
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), face);
}
