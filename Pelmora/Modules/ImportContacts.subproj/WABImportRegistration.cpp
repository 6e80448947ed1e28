// The import classes, found by name: made on first use.

#include "WABCsvImportController.h"
#include "WABImportContactModel.h"
#include "WABImportDialogController.h"
#include "WABModuleRegistration.h"
#include "WABTaskCsvImportController.h"
#include "WABTaskImportController.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerImport()
{
    using platform::ClassRegistry;
    ClassRegistry::registerClass(QStringLiteral("WABCsvImportController"),
                                 [] { return WABCsvImportController::sharedInstance(); });
    ClassRegistry::registerClass(QStringLiteral("WABImportDialogController"),
                                 [] { return WABImportDialogController::sharedInstance(); });
    ClassRegistry::registerClass(QStringLiteral("WABTaskCsvImportController"),
                                 [] { return WABTaskCsvImportController::sharedInstance(); });
    ClassRegistry::registerClass(QStringLiteral("WABTaskImportController"),
                                 [] { return WABTaskImportController::sharedInstance(); });
    ClassRegistry::registerClass(QStringLiteral("WABImportContactModel"),
                                 [] { return WABImportContactModel::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABImport, registerImport)
