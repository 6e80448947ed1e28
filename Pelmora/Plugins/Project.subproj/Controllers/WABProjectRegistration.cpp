// The projects module registers its model, its list and its module
// controller by class name: the main window fills the projects tab from the
// module controller, and the other modules reach the project store through
// the model.

#include "WABModuleRegistration.h"
#include "WABProjectController.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectStepCountValueTransformer.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerProjects()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"),
                                           [] { return WABProjectLocalModel::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalController"),
                                           [] { return WABProjectLocalController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalWindowController"),
                                           [] { return WABProjectLocalWindowController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectController"),
                                           [] { return WABProjectController::sharedInstance(); });
    WABProjectStepCountValueTransformer::registerTransformer();
}

} // namespace

PELMORA_REGISTER_MODULE(WABProjects, registerProjects)
