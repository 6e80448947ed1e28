#include "WTKHUDButton.h"

#include "WTKBarsArtwork.h"

qint64 wtkHUDButtonVerticalOffset(WTKControlSize size)
{
    return size == WTKControlSize::Small ? 5 : 7;
}

int wtkHUDButtonHeight(WTKControlSize size)
{
    return size == WTKControlSize::Small ? 20 : 22;
}

WTKHUDButton::WTKHUDButton(QWidget *parent)
    : WTKBGButton(parent)
{
    setWindowBackgroundRedrawn(false);
    WTKBGButtonCell &c = cell();
    c.setImagePosition(WTKImagePosition::ImageLeft);
    c.setTextColor(Qt::white);
    c.setVerticalOffset(m_verticalOffset);
    // The offset is the control size's, whatever the height.
    setTitleOffsetFollowsHeight(false);
    _initImages();
}

WTKHUDButton::~WTKHUDButton() = default;

void WTKHUDButton::_initImages()
{
    using WTKBarsArtwork::toolkitImage;
    WTKBGButtonCell &c = cell();
    c.setLeftPartImage(toolkitImage(QStringLiteral("hud_buttonLeft-N.tiff")));
    c.setLeftPartAlternateImage(toolkitImage(QStringLiteral("hud_buttonLeft-P.tiff")));
    c.setRightPartImage(toolkitImage(QStringLiteral("hud_buttonRight-N.tiff")));
    c.setRightPartAlternateImage(toolkitImage(QStringLiteral("hud_buttonRight-P.tiff")));
    c.setImage(toolkitImage(QStringLiteral("hud_buttonFill-N.tiff")));
    c.setAlternateImage(toolkitImage(QStringLiteral("hud_buttonFill-P.tiff")));
}

void WTKHUDButton::setControlSize(WTKControlSize size)
{
    m_verticalOffset = wtkHUDButtonVerticalOffset(size);
    resize(width(), wtkHUDButtonHeight(size));
    cell().setVerticalOffset(m_verticalOffset);
    update();
}
