#include "WTKSquarePopUpButton.h"

#include <QPainter>

WTKSquarePopUpButton::WTKSquarePopUpButton(QWidget *parent)
    : WTKPopUpMenuButton(parent)
{
    setPullsDown(true);
}

WTKSquarePopUpButton::~WTKSquarePopUpButton() = default;

void WTKSquarePopUpButton::setLocalImage(const QImage &image)
{
    m_cell.setLocalImage(image);
    update();
}

void WTKSquarePopUpButton::paintEvent(QPaintEvent *)
{
    m_cell.setHighlighted(isDown());
    m_cell.setEnabled(isEnabled());
    m_cell.setTitle(text());
    QPainter painter(this);
    m_cell.draw(painter, rect(), WTKCellDrawContext::forWidget(this));
}
