#pragma once

#include "WABSHCategoryController.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;
class WTKPopUpMenuButton;

// The actions pull-down of a shared records browser (the events or tasks
// of a peer): the hidden title item, the browser's commands, a category
// submenu filled with the peer's categories each time it opens, and the
// import into the own records. Every item is checked against the
// browser's menu rules as its menu opens; an item's object name is its
// selector ("edit:", "markEventWithLabelActivated:", ...).
namespace WABSHActionsMenu {

struct Command
{
    QString selector;
    QString title;
    std::function<void(QAction *item)> run;
};

struct Setup
{
    QList<Command> commands; // above the category submenu
    QString categoryMenuName; // "categoryEventMenu"
    QString categoryTitle;    // "Category"
    QString markSelector;     // "markEventWithLabelActivated:"
    // Marks the selected records with the category of the chosen item
    // (its id as data).
    std::function<void(QAction *item)> mark;
    // The categories offered; none while no peer is shown.
    std::function<const WABSHCategoryController *()> categories;
    QList<Command> tail; // below it
    // Whether the item (by its selector, and its category id as data) may
    // be chosen now.
    std::function<bool(QAction *item)> validate;
};

// Sets up the button's menu as the pull-down and answers it (also the
// records list's context menu); `receiver` owns the connections.
QMenu *install(WTKPopUpMenuButton *button, QObject *receiver, Setup setup);

// Empties the menu and adds one checkable item per category of the peer,
// in its order (its name, its colour or picture, its unique id as data);
// answers the items, for the caller to wire.
QList<QAction *> fillCategories(QMenu *menu, const WABSHCategoryController *controller);

// The category submenu of such a menu; null when it has none.
QMenu *categoryMenu(const QMenu *menu, const QString &categoryMenuName);

} // namespace WABSHActionsMenu
