#pragma once

class QMenu;
class QMenuBar;

// The main menu bar. Every item is tied to a command of the responder chain
// (platform/ui): without a target it goes to the application delegate, which
// passes it on; each menu is validated when it opens. The menus filled when
// they open carry object names: "labelCardMenu", "labelTaskMenu",
// "labelEventMenu", "labelComMenu", "labelProjectMenu", "exportMenu",
// "sendMailMenu", "pluginMenu"; the communications menu is "mainComMenu".
namespace WABMainMenu {

void build(QMenuBar *bar, QMenu *newItemsMenu);
// Validates every item of the bar now (after the module shown changed), so
// that key equivalents follow the module shown before a menu is opened.
void validateAll(QMenuBar *bar);

// The new-items menu, in the toolbar's pull-down and under File > New.
void fillNewItemsMenu(QMenu *menu, bool subscribeLoaded);
// The sharing button's menu: the three sharing items (tags 1000, 1001,
// 1002) and "Open Sharing Preferences…".
void fillSharingMenu(QMenu *menu);

} // namespace WABMainMenu
