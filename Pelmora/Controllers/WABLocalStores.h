#pragma once

class WABProjectLocalManager;
class WBRKEventManager;
class WBRKTodoManager;

// The program's own event, task and project stores, reached through the
// services that hold them; null when the service is absent or is not the
// program's own model (a stand-in, a plug-in's).
namespace WABLocalStores {

WBRKEventManager *events();
WBRKTodoManager *tasks();
WABProjectLocalManager *projects();

} // namespace WABLocalStores
