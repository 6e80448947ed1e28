// The panes, stores and assistant of the shell register by class name, so
// modules, plug-ins and the main window controller reach them like any other
// service.

#include "WABActionsController.h"
#include "WABAssistantController.h"
#include "WABCalendarCustomTypeController.h"
#include "WABCalendarCustomTypeModel.h"
#include "WABDBBackupController.h"
#include "WABGeneralPreferenceController.h"
#include "WABHelperPreferenceController.h"
#include "WABMetadataCheckerController.h"
#include "WABModuleRegistration.h"
#include "WABSharingPreferenceController.h"
#include "WABTitleController.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

template <class T>
void registerShared(const char *name)
{
    platform::ClassRegistry::registerClass(QString::fromLatin1(name), [] { return T::sharedInstance(); });
}

void registerShellServices()
{
    registerShared<WABGeneralPreferenceController>("WABGeneralPreferenceController");
    registerShared<WABCalendarCustomTypeModel>("WABCalendarCustomTypeModel");
    registerShared<WABCalendarCustomTypeController>("WABCalendarCustomTypeController");
    registerShared<WABTitleController>("WABTitleController");
    registerShared<WABHelperPreferenceController>("WABHelperPreferenceController");
    registerShared<WABActionsController>("WABActionsController");
    registerShared<WABSharingPreferenceController>("WABSharingPreferenceController");
    registerShared<WABDBBackupController>("WABDBBackupController");
    registerShared<WABAssistantController>("WABAssistantController");
    registerShared<WABMetadataCheckerController>("WABMetadataCheckerController");
}

} // namespace

PELMORA_REGISTER_MODULE(WABShellServices, registerShellServices)
