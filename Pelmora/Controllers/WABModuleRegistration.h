#pragma once

// The modules and services built into the program register themselves here:
// a module folder adds one registration function with
//
//     PELMORA_REGISTER_MODULE(WABTaskModule, registerTaskModule)
//
// in one of its sources, and the program runs every registered function once
// at start, in the order of their names, before the main window controller
// is made. A module that is not built has no function: its services are
// absent and calls to them do nothing.

#include <QString>
#include <QStringList>

namespace WABModuleRegistration {

using Function = void (*)();

bool add(const char *name, Function function);
// Runs every function not run yet; answers the names run, in order.
QStringList runAll();
QStringList names();

} // namespace WABModuleRegistration

#define PELMORA_REGISTER_MODULE(name, function) \
    static const bool pelmoraModuleRegistered_##name = WABModuleRegistration::add(#name, function);
