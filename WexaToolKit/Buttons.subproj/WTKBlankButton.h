#pragma once

#include "WTKBGButton.h"

// A plain skinned push button with the toolkit's blank skin. It takes the
// keyboard focus (no focus ring is drawn) and clicks like WTKBGButton. Its
// title, dark grey, sits at a fixed offset of 8 whatever its height.
class WTKBlankButton : public WTKBGButton
{
    Q_OBJECT
public:
    explicit WTKBlankButton(QWidget *parent = nullptr);
    ~WTKBlankButton() override;

    static constexpr qint64 kTitleVerticalOffset = 8;

private:
    void _initImages();
};
