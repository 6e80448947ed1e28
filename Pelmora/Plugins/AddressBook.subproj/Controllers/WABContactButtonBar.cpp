#include "WABContactButtonBar.h"

#include "WABHBox.h"
#include "WTKWindowAdditions.h"

#include "platform/ui/PaletteColors.h"

#include <QPainter>

WABContactButtonBar::WABContactButtonBar(QWidget *parent) : QWidget(parent) {}

void WABContactButtonBar::setDrawBackground(bool draw)
{
    if (m_drawBackground == draw)
        return;
    m_drawBackground = draw;
    update();
}

void WABContactButtonBar::paintEvent(QPaintEvent *)
{
    // The other browsers' bars draw their gradient only while the window
    // looks active; so does this one.
    if (!m_drawBackground || !WTKWindowAdditions::windowHasActiveAppearance(this))
        return;
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    WABHBox::paintLightBackground(painter, size());
}
