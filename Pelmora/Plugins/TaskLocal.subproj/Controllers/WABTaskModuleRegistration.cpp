// The tasks module: its controllers and model, found by class name by the
// main window, the menus, the other modules and the plug-ins.

#include "WABModuleRegistration.h"
#include "WABTaskModuleRegistration.h"
#include "WABTaskController.h"
#include "WABTaskForContactController.h"
#include "WABTaskForEventLocalController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskLocalServices.h"
#include "WABTaskPluginController.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

const char *const classNames[] = {"WABTaskLocalModel", "WABTaskLocalController", "WABTaskLocalServices",
                                  "WABTaskPluginController",
                                  "WABTaskController", "WABTaskForContactController",
                                  "WABTaskForEventLocalController"};

} // namespace

void WABTaskModule::registerClasses()
{
    using platform::ClassRegistry;
    ClassRegistry::registerClass(QStringLiteral("WABTaskLocalModel"), [] { return WABTaskLocalModel::sharedInstance(); });
    // The list is made when first needed (the module shown, a command),
    // through its module, which starts it; until then the appearance and the
    // reminders pass it by.
    ClassRegistry::registerClass(QStringLiteral("WABTaskLocalController"),
                                 [] { return WABTaskController::sharedInstance()->listController(); });
    ClassRegistry::setMadeInstance(QStringLiteral("WABTaskLocalController"),
                                   [] { return WABTaskController::sharedInstance()->madeListController(); });
    // What the local tasks do from the start, list or no list.
    ClassRegistry::registerClass(QStringLiteral("WABTaskLocalServices"),
                                 [] { return WABTaskLocalServices::sharedInstance(); });
    ClassRegistry::registerClass(QStringLiteral("WABTaskPluginController"),
                                 [] { return WABTaskPluginController::sharedInstance(); });
    ClassRegistry::registerClass(QStringLiteral("WABTaskController"), [] { return WABTaskController::sharedInstance(); });
    // The Tasks tab of the contacts module.
    ClassRegistry::registerClass(QStringLiteral("WABTaskForContactController"),
                                 [] { return WABTaskForContactController::sharedInstance(); });
    // The tasks panel beside the calendar of the events module.
    ClassRegistry::registerClass(WABTaskForEventLocalController::className,
                                 [] { return WABTaskForEventLocalController::sharedInstance(); });
}

void WABTaskModule::unregisterClasses()
{
    for (const char *name : classNames)
        platform::ClassRegistry::unregisterClass(QString::fromLatin1(name));
}

PELMORA_REGISTER_MODULE(WABTaskModule, WABTaskModule::registerClasses)
