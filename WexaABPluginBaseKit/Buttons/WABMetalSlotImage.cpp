#include "WABMetalSlotImage.h"

#include "WABMetalArtwork.h"

void WABMetalSlotImage::set(const QImage &image)
{
    m_image = image;
    m_name.clear();
}

void WABMetalSlotImage::setNamed(const QString &name)
{
    m_image = QImage();
    m_name = name;
}

const QImage &WABMetalSlotImage::image() const
{
    if (!m_name.isEmpty()) {
        m_image = WABMetalArtwork::image(m_name);
        m_name.clear();
    }
    return m_image;
}

bool WABMetalSlotImage::holds(const QImage &image) const
{
    return m_name.isEmpty() && m_image.cacheKey() == image.cacheKey();
}
