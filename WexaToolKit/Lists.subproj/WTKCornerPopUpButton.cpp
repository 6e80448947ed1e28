#include "WTKCornerPopUpButton.h"

#include <QPainter>

WTKCornerPopUpButton::WTKCornerPopUpButton(QWidget *parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void WTKCornerPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_cell.drawWithFrame(painter, QRectF(rect()), isDown(), palette());
}
