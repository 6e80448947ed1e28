#include "WTKSectionEnhancedRowDelegate.h"

WTKSectionEnhancedRowDelegate::~WTKSectionEnhancedRowDelegate() = default;

void WTKSectionEnhancedRowDelegate::createRowViewFromRowView(WTKSectionEnhancedRowView *) {}

void WTKSectionEnhancedRowDelegate::deleteRowViewFromRowView(WTKSectionEnhancedRowView *) {}

void WTKSectionEnhancedRowDelegate::collapseRowView() {}

void WTKSectionEnhancedRowDelegate::expandRowView() {}

bool WTKSectionEnhancedRowDelegate::canBeHidden() const
{
    return false;
}
