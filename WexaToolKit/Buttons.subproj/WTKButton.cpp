#include "WTKButton.h"

#include "platform/foundation/NotificationCenter.h"

WTKButton::WTKButton(QWidget *parent)
    : QPushButton(parent)
{
}

WTKButton::~WTKButton() = default;

void WTKButton::mousePressEvent(QMouseEvent *event)
{
    emit buttonMouseDown(this);
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(WTKButtonMouseDown), this);
    QPushButton::mousePressEvent(event);
}
