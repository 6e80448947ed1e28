#include "PHQuickEntryView.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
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

PHQuickEntryView::TurnTiming PHQuickEntryView::turnTiming(qreal total, qreal second)
{
    constexpr qreal shortest = 0.65;
    const qreal duration = second * 5 > shortest - total ? second * 5 + total : shortest;
    return {duration, std::clamp(total / duration, 0.0, 1.0)};
}

qreal PHQuickEntryView::timeFrame(qreal progress)
{
    m_progress = progress;
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QElapsedTimer timer;
    timer.start();
    {
        QPainter painter(&frame);
        drawTurn(painter);
    }
    return timer.nsecsElapsed() / 1e9;
}

void PHQuickEntryView::startTransition(const QImage &start, const QImage &end, bool forward)
{
    m_start = start;
    m_end = end;
    m_direction = forward ? 1 : -1;
    m_animation->stop();
    const qreal first = timeFrame(0);
    const qreal second = timeFrame(secondFrameProgress);
    const TurnTiming timing = turnTiming(first + second, second);
    show();
    raise();
    const int durationMs = qMax(1, qRound(timing.duration * 1000));
    m_animation->setDuration(durationMs);
    m_animation->start();
    m_animation->setCurrentTime(qRound(timing.startProgress * durationMs));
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
    QPainter painter(this);
    drawTurn(painter);
}

void PHQuickEntryView::drawTurn(QPainter &painter) const
{
    const QImage &face = m_progress <= 0.5 ? m_start : m_end;
    if (face.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF target = cardQuad(size(), m_progress, m_direction);
    const QRectF source(0, 0, face.width(), face.height());
    QTransform transform;
    if (!QTransform::quadToQuad(QPolygonF(source).mid(0, 4), target, transform))
        return;
    // The card's shadow: black at 0.6, 4 below it, blurred over 16 points.
    // Rings of strokes centred on its edge stand in for the blur: they fade
    // outwards and build up to 0.6 where all of them overlap, under the card.
    const QPolygonF shadow = target.translated(0, 4);
    constexpr int blur = 16;
    constexpr int rings = 8;
    const qreal ringAlpha = 1 - std::pow(1 - 0.6, 1.0 / rings);
    painter.setBrush(Qt::NoBrush);
    for (int ring = rings; ring > 0; --ring) {
        QPen pen(QColor::fromRgbF(0, 0, 0, ringAlpha), 2.0 * blur * ring / rings);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPolygon(shadow);
    }
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), face);
}
