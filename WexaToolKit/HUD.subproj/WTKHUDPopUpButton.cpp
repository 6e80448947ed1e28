#include "WTKHUDPopUpButton.h"

#include <QPainter>

WTKHUDPopUpButton::WTKHUDPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    setFont(WTKButtonCellBase::systemFont(11));
    setAttribute(Qt::WA_TranslucentBackground);
}

WTKHUDPopUpButton::~WTKHUDPopUpButton() = default;

void WTKHUDPopUpButton::showPopup()
{
    m_highlighted = true;
    update();
    QComboBox::showPopup();
}

void WTKHUDPopUpButton::hidePopup()
{
    QComboBox::hidePopup();
    m_highlighted = false;
    update();
}

void WTKHUDPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_cell.draw(painter, QRectF(rect()), currentText(), isEnabled(), m_highlighted);
}
