#include "WABCardMetalButtons.h"

#include "WABMetalOnOffButton.h"
#include "WTKIconWindow.h"
#include "WTKPopUpButtonMetalExtensions.h"

#include <QMenu>

namespace WABCardMetalButtons {

namespace {

QPoint inBottomBar(const WTKIconWindow &window, const QAbstractButton &button, int fromRight)
{
    return QPoint(window.width() - fromRight, int(window.bottomHeight()) - 4 - button.height());
}

} // namespace

Placed editButton(const WTKIconWindow &window, const QString &toolTip)
{
    Placed placed;
    placed.button = WABMetalOnOffButton::editMetalButton();
    placed.button->setToolTip(toolTip);
    placed.origin = inBottomBar(window, *placed.button, 48);
    return placed;
}

Placed actionsButton(const WTKIconWindow &window)
{
    Placed placed;
    std::unique_ptr<WTKPopUpButton> button = WTKPopUpButtonMetalExtensions::actionsMetalButton();
    placed.menu = button->menu();
    placed.origin = inBottomBar(window, *button, 78);
    placed.button = std::move(button);
    return placed;
}

} // namespace WABCardMetalButtons
