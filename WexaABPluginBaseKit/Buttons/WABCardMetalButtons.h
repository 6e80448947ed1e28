#pragma once

#include <QPoint>

#include <memory>

class QAbstractButton;
class QMenu;
class QString;
class WABKContactKeyNoteController;
class WTKIconWindow;

// The metal buttons of a task card's bottom bar, where the card puts them:
// 4 points above the window's lower edge, the edit button 48 points and the
// actions pull-down 78 points from the right edge (which they keep when the
// window is resized).
namespace WABCardMetalButtons {

struct Placed
{
    std::unique_ptr<QAbstractButton> button;
    QMenu *menu = nullptr; // the actions pull-down's menu
    QPoint origin;
};

// The on/off edit button, with its tool tip.
Placed editButton(const WTKIconWindow &window, const QString &toolTip);
// The actions pull-down.
Placed actionsButton(const WTKIconWindow &window);
// Both on a contact card, in the place of its plain ones; the edit button
// is on while the card edits.
void useOnContactCard(WABKContactKeyNoteController &card, const QString &editToolTip);

} // namespace WABCardMetalButtons
