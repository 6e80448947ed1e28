#include "WTKBGButton.h"

#include <QMouseEvent>
#include <QPainter>

bool wtkSkinnedButtonPress(QAbstractButton &button, WTKBGButtonCell &cell, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !button.isEnabled()) {
        event->ignore();
        return false;
    }
    cell.setClicked(true);
    button.setDown(true);
    button.update();
    emit button.pressed();
    event->accept();
    return true;
}

bool wtkSkinnedButtonRelease(QAbstractButton &button, WTKBGButtonCell &cell, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !button.isDown()) {
        event->ignore();
        return false;
    }
    cell.setClicked(false);
    button.setDown(false);
    button.update();
    emit button.released();
    event->accept();
    return button.isEnabled() && button.rect().contains(event->position().toPoint());
}

WTKBGButton::WTKBGButton(QWidget *parent)
    : QAbstractButton(parent)
{
    m_cell.setVerticalOffset(wtkBGButtonVerticalOffset(height()));
    m_pulseTimer.setInterval(100);
    connect(&m_pulseTimer, &QTimer::timeout, this, &WTKBGButton::pulseStep);
}

WTKBGButton::~WTKBGButton() = default;

void WTKBGButton::startPulsing()
{
    m_cell.setClicked(true);
    m_pulseTimer.start();
    update();
}

void WTKBGButton::stopPulsing()
{
    m_pulseTimer.stop();
    m_cell.resetAlphaSelectedMode();
    update();
}

void WTKBGButton::pulseStep()
{
    m_cell.decreaseAlphaSelectedMode();
    update();
}

void WTKBGButton::setTitle(const QString &title)
{
    m_cell.setTitle(title);
    setText(title);
    update();
}

void WTKBGButton::setLocalImage(const QImage &image)
{
    m_cell.setLocalImage(image);
    update();
}

void WTKBGButton::setRightPartImage(const QImage &image)
{
    m_cell.setRightPartImage(image);
    update();
}

void WTKBGButton::setRightPartAlternateImage(const QImage &image)
{
    m_cell.setRightPartAlternateImage(image);
    update();
}

void WTKBGButton::setLeftPartImage(const QImage &image)
{
    m_cell.setLeftPartImage(image);
    update();
}

void WTKBGButton::setLeftPartAlternateImage(const QImage &image)
{
    m_cell.setLeftPartAlternateImage(image);
    update();
}

void WTKBGButton::setControlSize(WTKControlSize size)
{
    m_cell.setControlSize(size, this);
    m_titleOffsetFollowsHeight = false;
    update();
}

QSize WTKBGButton::sizeHint() const
{
    const QFontMetrics metrics(m_cell.font());
    return QSize(metrics.horizontalAdvance(m_cell.title()) + 24 + m_cell.localImage().width(), 22);
}

void WTKBGButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_windowBackgroundRedrawn)
        painter.fillRect(event->rect(), palette().window());
    m_cell.draw(painter, rect(), WTKCellDrawContext::forWidget(this));
}

void WTKBGButton::mousePressEvent(QMouseEvent *event)
{
    wtkSkinnedButtonPress(*this, m_cell, event);
}

void WTKBGButton::mouseMoveEvent(QMouseEvent *event)
{
    // The clicked skin stays while the mouse is down, wherever it goes.
    event->accept();
}

void WTKBGButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (wtkSkinnedButtonRelease(*this, m_cell, event))
        emit clicked(false);
}

void WTKBGButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    if (m_titleOffsetFollowsHeight)
        m_cell.setVerticalOffset(wtkBGButtonVerticalOffset(height()));
}

void WTKBGButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_cell.setEnabled(isEnabled());
        update();
    }
    QAbstractButton::changeEvent(event);
}
