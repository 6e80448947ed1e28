#include "WTKLevelSlider.h"

#include <QPainter>

WTKLevelSlider::WTKLevelSlider(QWidget *parent)
    : WTKSkinnedSlider(std::make_unique<WTKLevelSliderCell>(), parent)
{
    // Tab reaches it; a click gives the focus once its tracking is over.
    setFocusPolicy(Qt::TabFocus);
}

WTKLevelSlider::~WTKLevelSlider() = default;

void WTKLevelSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCell(painter);
    paintFocusRing(painter);
}
