#include "WABCardMetalButtons.h"

#include "WABKContactKeyNoteController.h"
#include "WABMetalOnOffButton.h"
#include "WTKIconWindow.h"
#include "WTKPopUpButtonMetalExtensions.h"

#include <QMenu>
#include <QPointer>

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

void useOnContactCard(WABKContactKeyNoteController &card, const QString &editToolTip)
{
    WTKIconWindow *window = card.contactWindow();
    if (!window)
        return;
    Placed edit = editButton(*window, editToolTip);
    const QPointer<WABMetalOnOffButton> onOff = qobject_cast<WABMetalOnOffButton *>(edit.button.get());
    card.setEditionButton(edit.button.release(), [onOff](bool editing) {
        if (onOff)
            onOff->setState(editing);
    });
    Placed actions = actionsButton(*window);
    card.setActionButton(actions.button.release(), actions.menu);
}

} // namespace WABCardMetalButtons
