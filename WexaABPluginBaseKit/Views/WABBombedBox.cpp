#include "WABBombedBox.h"

#include "WTKWindowAdditions.h"

#include "WABHBox.h"

#include <QPainter>

WABBombedBox::WABBombedBox(QWidget *parent)
    : QWidget(parent)
{
}

bool WABBombedBox::windowLooksActive() const
{
    return isVisible() && WTKWindowAdditions::windowHasActiveAppearance(this);
}

void WABBombedBox::paintEvent(QPaintEvent *)
{
    if (!windowLooksActive())
        return;
    QPainter painter(this);
    WABHBox::paintDarkBackground(painter, size());
}
