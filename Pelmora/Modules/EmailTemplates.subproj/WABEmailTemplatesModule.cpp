// The e-mail template classes, found by name: made on first use.

#include "WABAddressBookMailTemplates.h"
#include "WABEmailTemplateModel.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerEmailTemplates()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookMailTemplates"),
                                           [] { return WABAddressBookMailTemplates::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEmailTemplateModel"),
                                           [] { return WABEmailTemplateModel::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABEmailTemplates, registerEmailTemplates)
