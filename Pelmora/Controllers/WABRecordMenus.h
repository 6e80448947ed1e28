#pragma once

#include "WABProjectStepMenu.h"
#include "WTKPopUpButton.h"

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QObject;
class WABCategory;
class WABProject;
class WABProjectStep;
class WTKPopUpButton;

// The label and project menus that the task and event lists fill each time
// they open. Each list gives its own strings table and its own rule for the
// projects it offers.
namespace WABRecordMenus {

using Text = WABProjectStepMenu::Text;

// Empties `menu` and fills it with one item per category (its name and
// image, the category's unique id as data, `chosen` on choice), then a
// separator, "Edit Categories..." (the category store's editor) and
// "Show/Hide Category Inspector".
void fillCategoryMenu(QMenu *menu, const QList<WABCategory *> &categories, const Text &text, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen);
// The same over the categories of the store that hold `categoryType`.
void fillCategoryMenu(QMenu *menu, int categoryType, const Text &text, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen);
// The end of a category menu: a separator, "Edit Categories..." (the
// category store's editor) and "Show/Hide Category Inspector".
void addCategoryMenuTail(QMenu *menu, const Text &text);

// Which projects a project menu offers.
enum class Boxes {
    NotArchived, // every project outside box 1 (the archive)
    ActiveOnly,  // only those of box 0: neither archived nor in the trash
    All,         // every project of the store, whatever its box or status
};
// The projects of the box rule; with the Option key held only those in
// progress (status 8), but for All; by summary, case and accents ignored,
// in the user's locale.
QList<WABProject *> projectsForMenu(QList<WABProject *> projects, bool optionHeld, Boxes boxes);
// Every project of the project store (none while it is closed or absent).
QList<WABProject *> allProjects();
// Fills the project menu with the store's projects of the box rule (see
// WABProjectStepMenu); the Option key is read as the menu opens.
void fillProjectMenu(QMenu *menu, const Text &text, QObject *receiver, Boxes boxes,
                     const std::function<void(WABProjectStep *)> &chosen);
// Whether the Option (Alt) key is held now.
bool optionHeld();

// One command of a list's actions pull-down: its selector (the item's
// object name), its title (a key of the list's strings table) and what it
// does.
struct Command
{
    const char *selector;
    const char *title;
    std::function<void()> run;
};
// The two submenus of an actions pull-down, filled by the list as they open.
struct ActionsSubmenus
{
    QMenu *categories = nullptr;
    QMenu *projects = nullptr;
};
// Sets up the actions pull-down of a task or event list: the hidden title
// item, the `commands` up to the separator, "Category" (object name
// `categoryMenuName`) and "Add to Project" ("projectMenu"), another
// separator, then "Print...", "Export..." and "Export All..." from `tail`.
// The commands' items run in `receiver`'s life. Nothing without a button.
ActionsSubmenus setUpActionsPullDown(WTKPopUpButton *button, const Text &text, QObject *receiver,
                                     const QList<Command> &commands, const QString &categoryMenuName,
                                     const QList<Command> &tail);

// Runs `shown`, `categoriesShown` and `projectsShown` as the pull-down's menu
// and its submenus are about to show.
void whenShown(QMenu *menu, const ActionsSubmenus &submenus, QObject *receiver, std::function<void(QMenu *)> shown,
               std::function<void()> categoriesShown, std::function<void()> projectsShown);

// A command that runs the pane's slot of that selector (with no sender).
template <class Pane, class Owner>
Command paneCommand(Pane *pane, const char *selector, const char *title, void (Owner::*slot)(QObject *))
{
    return {selector, title, [pane, slot] { (pane->*slot)(nullptr); }};
}

// The actions pull-down of an events or tasks pane (setUpActionsPullDown on
// its actions button): "Edit", "Open in Separate Window", the kind's `own`
// commands and "Delete", then the category menu `categoryMenuName`, the
// project menu and "Print...", "Export..." and "Export All...", each the
// pane's slot of that name. When made, `shown`, `categoriesShown` and
// `projectsShown` run as the pull-down and its two submenus are about to
// show, in the pane's life; answers the pull-down's menu (none without a
// button) and its submenus.
template <class Pane>
QMenu *setUpPaneActionsPullDown(Pane *pane, const Text &text, const QList<Command> &own,
                                const QString &categoryMenuName, ActionsSubmenus &submenus,
                                std::function<void(QMenu *)> shown, std::function<void()> categoriesShown,
                                std::function<void()> projectsShown)
{
    QList<Command> commands{paneCommand(pane, "edit:", "Edit", &Pane::edit),
                            paneCommand(pane, "openInSeparateWindow:", "Open in Separate Window",
                                        &Pane::openInSeparateWindow)};
    commands << own << paneCommand(pane, "delete:", "Delete", &Pane::delete_);
    submenus = setUpActionsPullDown(pane->actionsButton(), text, pane, commands, categoryMenuName,
                                    {paneCommand(pane, "print:", "Print...", &Pane::print),
                                     paneCommand(pane, "export:", "Export...", &Pane::export_),
                                     paneCommand(pane, "exportAll:", "Export All...", &Pane::exportAll)});
    if (!submenus.categories)
        return nullptr;
    QMenu *menu = pane->actionsButton()->menu();
    whenShown(menu, submenus, pane, std::move(shown), std::move(categoriesShown), std::move(projectsShown));
    return menu;
}

} // namespace WABRecordMenus
