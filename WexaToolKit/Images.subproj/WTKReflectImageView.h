#pragma once

#include "WTKImageFrameView.h"

// The value holder of a reflecting image view: given an image, it keeps the
// image's reflection, 19/56 of its height.
class WTKReflectImageCell
{
public:
    static constexpr double kReflectedFraction = 19.0 / 56.0;

    void setObjectValue(const QImage &image);
    QImage image() const { return m_image; }

private:
    QImage m_image;
};

// An image view that shows the reflection of every image given to it.
class WTKReflectImageView : public WTKImageFrameView
{
    Q_OBJECT
public:
    using WTKImageFrameView::WTKImageFrameView;

    void setImage(const QImage &image) override;
    const WTKReflectImageCell &cell() const { return m_cell; }

private:
    WTKReflectImageCell m_cell;
};
