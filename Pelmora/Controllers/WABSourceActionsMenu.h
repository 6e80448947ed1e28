#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QObject;
class QWidget;
class WBRKTodoGroup;
class WTKPopUpButton;

// The actions menu of a task or event source list, in one layout: a hidden
// title item, the three smart-filter commands, the four section toggles
// (categories, contacts, subscriptions, projects) and "Refresh Subscribe
// Item". Items are named after their commands' selectors; each opening
// validates the commands and ticks the toggles from their defaults.
namespace WABSourceActionsMenu {

struct Commands
{
    // Texts of the module's strings table.
    std::function<QString(const char *)> text;
    // The three smart-filter selectors (new, edit, delete).
    QStringList smartFilterSelectors;
    // The section keys: categories, contacts, subscriptions, projects.
    QStringList sectionKeys;
    // Whether the command of a selector may run now.
    std::function<bool(const QString &selector)> validate;
};

// Fills `menu` (empty) with the items. An item runs the slot of `context`
// its selector names ("showProjectFilterActivated:" runs
// showProjectFilterActivated(QObject *sender) with no sender).
void fill(QMenu *menu, QObject *context, const Commands &commands);

// The menu filled once, kept in `kept`: the actions button's own menu,
// pulled down under its picture, or without a button a menu of `parent`.
QMenu *menuOnce(QPointer<QMenu> &kept, WTKPopUpButton *button, QWidget *parent, QObject *context,
                const Commands &commands);

// Whether a command of the menu may run with `row` selected: editing and
// deleting a smart filter on a smart filter the user made, refreshing on a
// subscription; any other command always.
bool mayRun(const QString &selector, const WBRKTodoGroup *row, const Commands &commands);

} // namespace WABSourceActionsMenu
