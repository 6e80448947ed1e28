#include "WABOutgoingCallController.h"

#include "WABPhoneController.h"
#include "WABPhonePluginBase.h"

#include "WCMKCallManager.h"
#include "WCMKConstants.h"
#include "WCMKCoreCall.h"
#include "WCMKCorePerson.h"
#include "WCMKRecordManager.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

namespace {

// Call modes of the communication records.
constexpr int kModeCallingOut = 1;
constexpr int kModeClosed = 3;

} // namespace

WABOutgoingCallController *WABOutgoingCallController::sharedInstance()
{
    static WABOutgoingCallController *instance = new WABOutgoingCallController;
    return instance;
}

void WABOutgoingCallController::pluginGetsReadyToDial(WABPhonePluginBase *plugin)
{
    Q_EMIT readyToDial(plugin);
}

void WABOutgoingCallController::pluginDidBeginDialing(WABPhonePluginBase *plugin, const WCKPersonPtr &person,
                                                      const QString &, const QString &dialedNumber)
{
    if (!plugin)
        return;
    WCMKCoreCall *call = plugin->currentCall();
    if (!call)
        call = WCMKCoreCall::insertNewCall();
    if (!call)
        return;
    m_record = call;
    m_plugin = plugin;
    m_began = now();
    call->setDirection(1);
    call->setValueForProperty(m_began, kWCMKDateProperty);
    call->setValueForProperty(kModeCallingOut, kWCMKCallModeProperty);
    call->setValueForProperty(dialedNumber, kWCMKCallPhoneNumberProperty);
    call->setValueForProperty(plugin->name(), kWCMKCallDeviceNameProperty);
    platform::ManagedObject *recipient = nullptr;
    if (person && person != WABPhoneController::unknownPerson())
        recipient = WCMKRecordManager::sharedInstance()->personsForUniqueIds({person->uniqueId()}, true).value(0);
    if (!recipient)
        recipient = WCMKCorePerson::otherPerson(call->managedObjectContext());
    if (recipient)
        call->setObjects({recipient}, QStringLiteral("recipients"));
    WCMKCallManager::sharedInstance()->storeRecord(call, true);
    Q_EMIT callBegan(plugin, dialedNumber);
}

void WABOutgoingCallController::pluginDidFinishConversation(WABPhonePluginBase *plugin, const WCKPersonPtr &,
                                                            const QString &)
{
    if (m_record && plugin == m_plugin) {
        m_record->setValueForProperty(std::max<qint64>(0, m_began.secsTo(now())), kWCMKCallDurationProperty);
        m_record->setValueForProperty(kModeClosed, kWCMKCallModeProperty);
        WCMKCallManager::sharedInstance()->storeRecord(m_record, true);
    }
    resetRecordInformations();
    Q_EMIT callEnded(plugin);
}

void WABOutgoingCallController::pluginDidFailToCall(WABPhonePluginBase *plugin, const WCKPersonPtr &, const QString &,
                                                    const WABPhoneError &error)
{
    // A call that was never placed leaves no record.
    if (plugin) {
        WCMKCoreCall *call = plugin->currentCall();
        if (call && call != m_record) {
            if (platform::ManagedObjectContext *context = call->managedObjectContext())
                context->deleteObject(call);
            plugin->setCurrentCall(nullptr);
        }
    }
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = tr("The call could not be placed.");
    request.informativeText = error.localizedDescription;
    platform::Alert::show(request, nullptr);
    Q_EMIT callFailed(plugin, error.localizedDescription);
}

void WABOutgoingCallController::resetRecordInformations()
{
    m_record = nullptr;
    m_plugin = nullptr;
    m_began = {};
}

void WABOutgoingCallController::displayCallPanel(const WCKPersonPtr &person, const QString &labelUid, bool dial,
                                                 WABPhonePluginBase *)
{
    WABPhoneController::sharedInstance()->displayCallPanelWithPerson(person, labelUid, dial);
}
