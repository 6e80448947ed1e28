// The events module: its controllers and model, found by class name by the
// main window, the menus, the other modules and the plug-ins.

#include "WABEventModuleRegistration.h"
#include "WABModuleRegistration.h"

#include "WABEventController.h"
#include "WABEventForContactController.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventPluginController.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

const char *const classNames[] = {"WABEventLocalModel", "WABEventLocalController", "WABEventPluginController",
                                  "WABEventController", "WABEventForContactController"};

} // namespace

void WABEventModule::registerClasses()
{
    using platform::ClassRegistry;
    ClassRegistry::registerClass(QStringLiteral("WABEventLocalModel"), [] {
        WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
        // Birthdays follow the templates of the module's preferences.
        model->setTemplateProvider([] { return WABEventController::sharedInstance()->templateEventDictionary(); });
        return model;
    });
    // Made, it has opened the event store; asking whether it was makes nothing.
    ClassRegistry::setMadeInstance(QStringLiteral("WABEventLocalModel"), [] { return WABEventLocalModel::madeInstance(); });
    // The list is made when first needed, through its module, which starts
    // it; until then the appearance and the reminders pass it by.
    ClassRegistry::registerClass(QStringLiteral("WABEventLocalController"),
                                 [] { return WABEventController::sharedInstance()->listController(); });
    ClassRegistry::setMadeInstance(QStringLiteral("WABEventLocalController"),
                                   [] { return WABEventController::sharedInstance()->madeListController(); });
    ClassRegistry::registerClass(QStringLiteral("WABEventPluginController"),
                                 [] { return WABEventPluginController::sharedInstance(); });
    ClassRegistry::registerClass(QStringLiteral("WABEventController"),
                                 [] { return WABEventController::sharedInstance(); });
    // The Events tab of the contacts module.
    ClassRegistry::registerClass(QStringLiteral("WABEventForContactController"),
                                 [] { return WABEventForContactController::sharedInstance(); });
}

void WABEventModule::unregisterClasses()
{
    for (const char *name : classNames)
        platform::ClassRegistry::unregisterClass(QString::fromLatin1(name));
}

PELMORA_REGISTER_MODULE(WABEventModule, WABEventModule::registerClasses)
