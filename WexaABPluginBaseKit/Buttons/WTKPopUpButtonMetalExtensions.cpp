#include "WTKPopUpButtonMetalExtensions.h"

#include "WABMetalArtwork.h"

#include <QMenu>

namespace WTKPopUpButtonMetalExtensions {

std::unique_ptr<WTKPopUpButton> actionsMetalButton()
{
    auto button = std::make_unique<WTKPopUpButton>();
    button->resize(30, 18);
    button->setPullsDown(true);
    button->setLocalImage(WABMetalArtwork::gearPullDownImage(false));
    button->setAlternateLocalImage(WABMetalArtwork::gearPullDownImage(true));
    button->menu()->addAction(QString()); // the pull-down's hidden title
    return button;
}

} // namespace WTKPopUpButtonMetalExtensions
