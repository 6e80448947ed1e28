#include "WTKLevelSlider.h"

#include <QPainter>

WTKLevelSlider::WTKLevelSlider(QWidget *parent)
    : WTKSkinnedSlider(std::make_unique<WTKLevelSliderCell>(), parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

WTKLevelSlider::~WTKLevelSlider() = default;

void WTKLevelSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCell(painter);
    paintFocusRing(painter);
}
