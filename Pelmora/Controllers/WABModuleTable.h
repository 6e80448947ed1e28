#pragma once

#include <QString>

#include <array>

// The five modules of the main window, by tag (the switcher's segment index
// and the value of "3_WABDefaultMode").
namespace WABModuleTable {

struct Module
{
    int tag;
    const char *controller;     // class name of the module controller (also the tab identifier)
    const char *buttonAction;   // the switcher's action, "contactButtonActivated:"
    const char *titleKey;       // window title, "Contact Manager"
    const char *mainView;       // operation answering the module's main view
    const char *viewCommand;    // the View menu command that shows the module
    const char *imageName;      // switcher segment image; the alternate adds "H" after the stem
};

const std::array<Module, 5> &modules();
// Nullptr for a tag outside 0...4.
const Module *moduleForTag(int tag);
// The tag of the module controller of that class name; -1 for any other.
int tagForControllerName(const QString &className);

// "Pelmora - Contact Manager": the program name, then the module's title,
// or the title of the source the module shows when it names one (a peer's
// node: "Pelmora - Ada's Records").
QString windowTitle(const QString &programName, int tag, const QString &shownSourceTitle = {});

} // namespace WABModuleTable
