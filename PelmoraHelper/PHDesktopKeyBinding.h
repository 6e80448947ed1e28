#pragma once

#include "PHHotKeyCenter.h"

// Keeps the desktop's key bindings in step with the helper's combinations.
// Only GNOME can be told from outside (its custom keybindings, through
// gsettings); elsewhere the user binds the actions in the keyboard settings.
namespace PHDesktopKeyBinding {

// GNOME's accelerator text of a combination ("<Primary><Super>r"), empty
// when the combination is not valid or its key has no name.
QString gnomeAccelerator(const platform::hotkeys::KeyCombo &combo);
// The command bound: this program with the action's switch.
QStringList command(const QString &program, PHHotKeyCenter::Action action);
bool isGnome();
// Writes the binding of one action (a cleared combination unbinds it);
// nothing outside GNOME. False when gsettings failed.
bool apply(const QString &program, PHHotKeyCenter::Action action, const platform::hotkeys::KeyCombo &combo);

} // namespace PHDesktopKeyBinding
