#pragma once

#include "PHHotKeyCenter.h"

#include <QDBusConnection>
#include <QStringList>

#include <optional>

// "PelmoraHelper --toggle-sunslate" (or --new-task, --new-event): what the
// desktop's key bindings run. The action goes to the running helper over the
// bus, which starts it (bus activation) when none runs.
namespace PHCommandLine {

// The action of the arguments (program name first), nothing for a plain start.
std::optional<PHHotKeyCenter::Action> actionOf(const QStringList &arguments);
// False when no helper took it.
bool forward(PHHotKeyCenter::Action action, const QDBusConnection &bus = QDBusConnection::sessionBus(),
             int timeoutMs = 10000);

} // namespace PHCommandLine
