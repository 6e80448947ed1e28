#include "WCMKCall.h"

#include "WCMKConstants.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordText.h"

namespace {
[[maybe_unused]] const bool s_callRegistered = WCMKRecord::registerKind<WCMKCall>(
    QStringLiteral("WCMKCall"), { kWCMKCallPhoneNumberProperty, kWCMKCallDeviceNameProperty });
} // namespace

QString WCMKCall::builtSummary() const
{
    return WCMKRecordText::localized("%@ %@ - %@")
        .arg(WCMKRecordText::orPlaceholder(storedValue(kWCMKSubjectProperty).toString(), "No Subject"),
            WCMKRecordText::orPlaceholder(
                WCMKRecordText::phoneNumber(storedValue(kWCMKCallPhoneNumberProperty).toString()),
                "No Number"),
            WCMKRecordText::duration(storedValue(kWCMKCallDurationProperty).toDouble(), true));
}

QString WCMKCall::durationProperty() const
{
    return kWCMKCallDurationProperty;
}

QString WCMKCall::representedFile() const
{
    return storedValue(kWCMKRepresentedFilePathProperty).toString();
}

WCMKRecordManagerProtocol *WCMKCall::manager() const
{
    return WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreCall"));
}
