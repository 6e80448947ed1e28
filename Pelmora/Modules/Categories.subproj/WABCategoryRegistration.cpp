// The program's category store: registered by class name, and on its first
// start it gives records the categories of their old labels.

#include "WABCategoryController.h"
#include "WABCategoryRecordUpgrade.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerCategoryController()
{
    WABCategoryController::sharedOptions().upgradeRecords = &WABCategoryRecordUpgrade::upgradeRecords;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"),
                                           [] { return WABCategoryController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABCategoryController, registerCategoryController)
