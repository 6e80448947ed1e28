#include "WTKReflectImageView.h"

#include "WFKImageAdditions.h"

void WTKReflectImageCell::setObjectValue(const QImage &image)
{
    m_image = image.isNull() ? QImage() : WFKImageAdditions::reflectedImageWithAmountReflected(image, kReflectedFraction);
}

void WTKReflectImageView::setImage(const QImage &image)
{
    m_cell.setObjectValue(image);
    WTKImageFrameView::setImage(m_cell.image());
}
