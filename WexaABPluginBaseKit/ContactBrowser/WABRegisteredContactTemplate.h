#pragma once

#include <QStringList>

#include <optional>

// The user's new-contact template (the field groups a contact shows), as the
// contact template controller registered under its class name
// "WABContactTemplateController" answers it; nothing when the program has
// none. The contact panes of the contacts module and of the plug-ins read it
// here, so none of them needs the controller's module.
std::optional<QStringList> wabRegisteredContactTemplate();
