#include "WABStepScrollView.h"

WABStepScrollView::WABStepScrollView(QWidget *parent)
    : WTKScrollView(parent)
{
}

WABStepScrollView::~WABStepScrollView() = default;
