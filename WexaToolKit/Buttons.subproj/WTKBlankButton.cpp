#include "WTKBlankButton.h"

#include "WTKButtonArtwork.h"

#include "WFKImageAdditions.h"

WTKBlankButton::WTKBlankButton(QWidget *parent)
    : WTKBGButton(parent)
{
    setWindowBackgroundRedrawn(false);
    setFocusPolicy(Qt::StrongFocus);
    cell().setTextColor(QColor::fromRgbF(0.19f, 0.19f, 0.19f));
    cell().setImagePosition(WTKImagePosition::ImageLeft);
    cell().setVerticalOffset(kTitleVerticalOffset);
    setTitleOffsetFollowsHeight(false);
    _initImages();
}

WTKBlankButton::~WTKBlankButton() = default;

void WTKBlankButton::_initImages()
{
    WTKButtonArtwork::registerImages();
    auto named = [](const char *name) {
        return WFKImageAdditions::imageNamedInBundleForClass(QLatin1String(name), QStringLiteral("WTKBlankButton"));
    };
    WTKBGButtonCell &c = cell();
    c.setLeftPartImage(named("BlankLeft_N.tiff"));
    c.setLeftPartAlternateImage(named("BlankLeft_P.tiff"));
    c.setRightPartImage(named("BlankRight_N.tiff"));
    c.setRightPartAlternateImage(named("BlankRight_P.tiff"));
    c.setImage(named("BlankMiddle_N.tiff"));
    c.setAlternateImage(named("BlankMiddle_P.tiff"));
}
