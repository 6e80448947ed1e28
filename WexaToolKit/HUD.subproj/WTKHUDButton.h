#pragma once

#include "WTKBGButton.h"

// The title offset of a HUD button of a control size: 5 for small, 7 otherwise.
qint64 wtkHUDButtonVerticalOffset(WTKControlSize size);
// Its height: 20 for small, 22 otherwise.
int wtkHUDButtonHeight(WTKControlSize size);

// A push button for dark heads-up panels: white title on a three-piece dark
// skin. The click counts only when released inside the enabled button.
class WTKHUDButton : public WTKBGButton
{
    Q_OBJECT
public:
    explicit WTKHUDButton(QWidget *parent = nullptr);
    ~WTKHUDButton() override;

    // The size a button placed in a form is given: sets its height and the
    // title's offset.
    void setControlSize(WTKControlSize size) override;

private:
    void _initImages();

    qint64 m_verticalOffset = 7;
};
