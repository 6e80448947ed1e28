// The projects module registers its model, its list and its module
// controller by class name: the main window fills the projects tab from the
// module controller, and the other modules reach the project store through
// the model.

#include "WABModuleRegistration.h"
#include "WABProjectArtwork.h"
#include "WABProjectController.h"
#include "WABProjectPluginController.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectStepCountValueTransformer.h"
#include "WABSingleSelectionValueTransformer.h"

#include "WFKImageAdditions.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerProjects()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"),
                                           [] { return WABProjectLocalModel::sharedInstance(); });
    // The list is made when first needed, through its module, which starts
    // it; until then the appearance and the like pass it by.
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalController"),
                                           [] { return WABProjectController::sharedInstance()->listController(); });
    platform::ClassRegistry::setMadeInstance(QStringLiteral("WABProjectLocalController"), [] {
        return WABProjectController::sharedInstance()->madeListController();
    });
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalWindowController"),
                                           [] { return WABProjectLocalWindowController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectController"),
                                           [] { return WABProjectController::sharedInstance(); });
    // The sources outline: a drag resting on the module's button selects
    // its "Projects" row.
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectPluginController"),
                                           [] { return WABProjectController::sharedInstance()->pluginController(); });
    WABProjectStepCountValueTransformer::registerTransformer();
    WABSingleSelectionValueTransformer::registerTransformer();
    // The project inspector marks a passed due date with the list's overdue mark.
    WFKImageAdditions::setNamedImageMaker(QStringLiteral("overdueProject16.tiff"),
                                          [] { return WABProjectArtwork::overdueImage(); });
    // A project's row in the lists of other modules (a contact card's Activities).
    WFKImageAdditions::setNamedImageMaker(QStringLiteral("localProjectAll"),
                                          [] { return WABProjectArtwork::pixmap(QStringLiteral("localProjectAll")).toImage(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABProjects, registerProjects)
