#include "WTKPopUpButtonMetalExtensions.h"

#include <QCoreApplication>

#include "WABMetalArtwork.h"

#include <QMenu>

namespace WTKPopUpButtonMetalExtensions {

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

// A small pull-down on the textured bezel, showing one picture pressed or
// not; the picture draws the pull-down's arrow itself.
std::unique_ptr<WTKPopUpButton> texturedPullDown(const QString &picture)
{
    auto button = pullDown(26, 20);
    const QImage image = WABMetalArtwork::image(picture);
    button->setLocalImage(image);
    button->setAlternateLocalImage(image);
    button->setMetalBackground(true);
    button->cell().setBezelStyle(WTKPopUpButtonCell::BezelStyle::TexturedRounded);
    button->cell().setShowsArrow(false);
    button->cell().setControlSize(WTKControlSize::Small, button.get());
    return button;
}

} // namespace

std::unique_ptr<WTKPopUpButton> actionsMetalButton()
{
    auto button = texturedPullDown(QStringLiteral("ActionsMetal"));
    button->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Actions"));
    return button;
}

std::unique_ptr<WTKPopUpButton> addMetalWithMenuButton()
{
    auto button = texturedPullDown(QStringLiteral("AddWithArrowMetal"));
    button->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Add"));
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
