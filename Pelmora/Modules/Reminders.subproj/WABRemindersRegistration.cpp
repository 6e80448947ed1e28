// The reminders register their controller and their watcher by class name:
// the shell, the task and event modules and the preferences window find them
// there.

#include "WABModuleRegistration.h"
#include "WABReminderController.h"
#include "WABReminderWatcher.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerReminders()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABReminderController"),
                                           [] { return WABReminderController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABReminderWatcher"),
                                           [] { return WABReminderWatcher::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABReminders, registerReminders)
