#include "WTKSkinnedSlider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

WTKSkinnedSlider::WTKSkinnedSlider(std::unique_ptr<WTKRatingSliderCell> cell, QWidget *parent)
    : QAbstractSlider(parent)
    , m_cell(std::move(cell))
{
    setRange(0, 5);
    setSingleStep(1);
    setPageStep(1);
    setOrientation(Qt::Horizontal);
}

WTKSkinnedSlider::~WTKSkinnedSlider() = default;

void WTKSkinnedSlider::setBordered(bool bordered)
{
    m_cell->setBordered(bordered);
    update();
}

QSize WTKSkinnedSlider::sizeHint() const
{
    return QSize(85, 20);
}

bool WTKSkinnedSlider::moveLeft()
{
    if (value() <= minimum()) {
        QApplication::beep();
        return false;
    }
    setValue(value() - 1);
    if (sendsActionOnMove())
        Q_EMIT triggered();
    return true;
}

bool WTKSkinnedSlider::moveRight()
{
    if (value() >= maximum()) {
        QApplication::beep();
        return false;
    }
    setValue(value() + 1);
    if (sendsActionOnMove())
        Q_EMIT triggered();
    return true;
}

void WTKSkinnedSlider::paintCell(QPainter &painter)
{
    WTKSliderDrawContext context;
    context.enabled = isEnabled();
    context.flipped = false;
    context.firstResponder = hasFocus();
    m_cell->draw(painter, QRectF(rect()), context);
}

void WTKSkinnedSlider::paintFocusRing(QPainter &painter)
{
    if (!m_cell->isBordered() || !hasFocus())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ring = palette().color(QPalette::Highlight);
    ring.setAlphaF(0.6);
    painter.setPen(QPen(ring, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, -1), 3, 3);
    painter.restore();
}

void WTKSkinnedSlider::sliderChange(SliderChange change)
{
    if (change == SliderValueChange && m_cell->intValue() != value()) {
        m_cell->setObjectValue(value());
    }
    QAbstractSlider::sliderChange(change);
    update();
}

void WTKSkinnedSlider::takeCellValue()
{
    setValue(m_cell->intValue());
    update();
}

void WTKSkinnedSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = m_cell->startTracking(true);
    m_cell->setHighlighted(m_tracking);
    update();
}

void WTKSkinnedSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    m_cell->trackTo(event->position().x(), QRectF(rect()));
    takeCellValue();
}

void WTKSkinnedSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    m_cell->trackTo(event->position().x(), QRectF(rect()));
    m_cell->validateOutsideTable(this, controlDelegate());
    m_cell->finishTracking();
    m_cell->setHighlighted(false);
    takeCellValue();
    // Once the tracking is over the slider takes the keyboard focus, when it
    // accepts it: a first drag on an unfocused slider shows the plain
    // pictures.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    Q_EMIT triggered();
}

void WTKSkinnedSlider::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveLeft();
        break;
    case Qt::Key_Right:
        moveRight();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void WTKSkinnedSlider::wheelEvent(QWheelEvent *event)
{
    // Ratings change only by clicks and arrow keys.
    event->ignore();
}
