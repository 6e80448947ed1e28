#pragma once

#include "WTKBGButton.h"

// A plain skinned push button with the toolkit's blank skin. It takes the
// keyboard focus (no focus ring is drawn) and clicks like WTKBGButton.
class WTKBlankButton : public WTKBGButton
{
    Q_OBJECT
public:
    explicit WTKBlankButton(QWidget *parent = nullptr);
    ~WTKBlankButton() override;

private:
    void _initImages();
};
