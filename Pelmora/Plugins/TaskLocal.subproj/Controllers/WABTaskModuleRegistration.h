#pragma once

// The tasks module's classes found by name: "WABTaskLocalModel",
// "WABTaskLocalController", "WABTaskPluginController", "WABTaskController".
namespace WABTaskModule {

void registerClasses();
void unregisterClasses();

} // namespace WABTaskModule
