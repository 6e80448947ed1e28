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

namespace {

std::unique_ptr<WTKPopUpButton> pullDown(int width, int height)
{
    auto button = std::make_unique<WTKPopUpButton>();
    button->resize(width, height);
    button->setPullsDown(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->menu()->addAction(QString()); // the pull-down's hidden title
    return button;
}

} // namespace

std::unique_ptr<WTKPopUpButton> addMetalWithMenuButton()
{
    auto button = pullDown(26, 20);
    const QImage plus = WABMetalArtwork::image(QStringLiteral("AddWithArrowMetal"));
    button->setLocalImage(plus);
    button->setAlternateLocalImage(plus);
    button->setMetalBackground(true);
    return button;
}

std::unique_ptr<WTKPopUpButton> addMenuMetalWithMenuButton()
{
    auto button = pullDown(31, 23);
    button->setLocalImage(WABMetalArtwork::image(QStringLiteral("AddMenuWithArrowMetal")));
    button->setAlternateLocalImage(WABMetalArtwork::image(QStringLiteral("AddMenuWithArrowDown")));
    button->setDisabledImage(WABMetalArtwork::image(QStringLiteral("AddMenuWithArrowDisabled")));
    button->setMetalBackground(false);
    return button;
}

} // namespace WTKPopUpButtonMetalExtensions
