#pragma once

#include <QByteArray>
#include <QString>

// Decisions of the main menu that depend on the module shown (tag 0...4 as in
// WABModuleTable; -1 when none is active).
namespace WABMenuValidation {

enum class Verdict { Enabled, Disabled, AskModule };

// The label toggle item is always enabled; a command in the active module's
// disabled list is off; anything else is for the module to decide.
Verdict validate(const QByteArray &selector, int activeTag);
bool isDisabledForModule(const QByteArray &selector, int activeTag);

// "Hide Toolbar Labels" while labels show, else "Show Toolbar Labels".
QString toolbarLabelsTitle(bool labelsShown);

// "Exit Full Screen" while the window fills the screen, else "Enter Full Screen".
QString fullScreenTitle(bool fullScreen);

// Titles of the export menu's two items for the active module; both empty
// for none.
struct ExportTitles
{
    QString all;
    QString selected;
};
ExportTitles exportTitles(int activeTag);

// The search field's settings, one pair of keys per module.
QString syntaxKey(int tag);
QString caseKey(int tag);
// The syntax item tags 0 and 1 store the tag; 100 flips case sensitivity.
inline constexpr int caseSensitiveItemTag = 100;

// The sharing menu's items: tag 1000 contacts, 1001 tasks, 1002 events.
struct SharingItem
{
    QString title;
    bool on;
};
// status: the sharing controller's status bits; bit 1 means it is sharing.
SharingItem sharingItem(int tag, int status);
// The controller asked for an item's status; empty for other tags.
QString sharingControllerForTag(int tag);

// The category type bit of each module's category menu (contacts 1, tasks 4,
// communications 8, events 16, projects 64) and the command of its items.
int categoryTypeBit(int tag);
// The module tag of a category type bit; -1 for none.
int tagForCategoryType(int type);
QByteArray categoryMarkSelector(int tag);

} // namespace WABMenuValidation

namespace WABMenuValidation {
// Commands that belong to no module: enabled while no module is shown.
bool isModuleIndependent(const QByteArray &selector);
} // namespace WABMenuValidation

namespace WABMenuValidation {
// The View menu command that shows a module ("contactViewMenuItemActivated:").
QByteArray viewCommand(int tag);
} // namespace WABMenuValidation
