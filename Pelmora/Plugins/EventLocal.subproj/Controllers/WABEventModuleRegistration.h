#pragma once

// The events module's classes in the class registry.
namespace WABEventModule {

void registerClasses();
void unregisterClasses();

} // namespace WABEventModule
