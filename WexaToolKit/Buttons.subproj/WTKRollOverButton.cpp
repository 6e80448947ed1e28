#include "WTKRollOverButton.h"

#include "WTKButtonCellBase.h"

#include <QPainter>

WTKRollOverButton::WTKRollOverButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeat(false);
}

WTKRollOverButton::~WTKRollOverButton() = default;

void WTKRollOverButton::setImage(const QImage &image)
{
    m_currentImage = image;
    m_displayedImage = image;
    update();
}

void WTKRollOverButton::setAlternateImage(const QImage &image)
{
    m_alternateImage = image;
    update();
}

void WTKRollOverButton::unlockTrackingRect()
{
    m_lockTracking = false;
}

void WTKRollOverButton::lockTrackingRect()
{
    m_lockTracking = true;
}

QSize WTKRollOverButton::sizeHint() const
{
    return m_currentImage.isNull() ? QSize(16, 16) : m_currentImage.size();
}

void WTKRollOverButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage &shown = (isDown() && !m_alternateImage.isNull()) ? m_alternateImage : m_displayedImage;
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    wtkDrawImageAt(painter, shown, origin, isEnabled() ? 1.0 : 0.5);
}

void WTKRollOverButton::enterEvent(QEnterEvent *event)
{
    if (isEnabled() && !m_lockTracking) {
        m_displayedImage = m_rollOverImage;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void WTKRollOverButton::leaveEvent(QEvent *event)
{
    if (isEnabled() && !m_lockTracking) {
        m_displayedImage = m_currentImage;
        update();
    }
    QAbstractButton::leaveEvent(event);
}
