// The document merge controller, found by name: made on first use.

#include "WABDocumentMergeController.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerDocumentMerge()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABDocumentMergeController"),
                                           [] { return WABDocumentMergeController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABDocumentMerge, registerDocumentMerge)
