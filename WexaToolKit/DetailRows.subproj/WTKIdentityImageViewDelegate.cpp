#include "WTKIdentityImageViewDelegate.h"

WTKIdentityImageViewDelegate::~WTKIdentityImageViewDelegate() = default;

bool WTKIdentityImageViewDelegate::imageViewState() const
{
    return false;
}

void WTKIdentityImageViewDelegate::pictureTakerDidEnd(int, const QImage &) {}
