#include "WABAddGroupButton.h"

#include "WTKWindowAdditions.h"

#include "WTKButtonArtwork.h"
#include "WABMetalButtonLook.h"

#include <QPaintEvent>
#include <QPainter>

WABAddGroupButton::WABAddGroupButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

WABAddGroupButton::~WABAddGroupButton() = default;

void WABAddGroupButton::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QColor WABAddGroupButton::inactiveFill() { return {207, 207, 207}; }

QSize WABAddGroupButton::sizeHint() const { return m_image.isNull() ? QSize(23, 20) : m_image.size(); }

bool WABAddGroupButton::windowLooksActive() const { return isVisible() && WTKWindowAdditions::windowHasActiveAppearance(this); }

void WABAddGroupButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (windowLooksActive()) {
        WTKButtonArtwork::drawTexturedRoundedBezel(painter, rect(), isDown(), isEnabled());
        if (!m_image.isNull())
            painter.drawImage(WABMetalButtonLook::centredFaceOrigin(size(), m_image.size()), m_image);
        return;
    }
    // The image's bottom sits as far below the button's top as the redrawn
    // rectangle is high: the bottom-left corner in a full redraw.
    const QRect redrawn = event->rect();
    painter.fillRect(redrawn, inactiveFill());
    if (m_image.isNull())
        return;
    painter.setOpacity(0.6);
    painter.drawImage(QPoint(0, redrawn.height() - m_image.height()), m_image);
}
