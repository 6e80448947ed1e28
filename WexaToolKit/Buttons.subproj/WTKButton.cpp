#include "WTKButton.h"

WTKButton::WTKButton(QWidget *parent)
    : QPushButton(parent)
{
}

WTKButton::~WTKButton() = default;

void WTKButton::mousePressEvent(QMouseEvent *event)
{
    emit buttonMouseDown(this);
    QPushButton::mousePressEvent(event);
}
