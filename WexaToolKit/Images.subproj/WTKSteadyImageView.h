#pragma once

#include "WTKImageFrameView.h"

// An image view that never greys out: enabling or disabling it changes
// nothing, and a disabled parent does not fade its picture either.
class WTKSteadyImageView : public WTKImageFrameView
{
    Q_OBJECT
public:
    using WTKImageFrameView::WTKImageFrameView;

    void setEnabled(bool) {}

protected:
    bool drawsDisabledLook() const override { return false; }
};
