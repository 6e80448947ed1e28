#include "WCMKFax.h"

#include "WCMKConstants.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordText.h"

namespace {
[[maybe_unused]] const bool s_faxRegistered = WCMKRecord::registerKind<WCMKFax>(QStringLiteral("WCMKFax"),
    { kWCMKFaxPhoneNumberProperty, kWCMKFaxSendingPhoneNumberProperty, kWCMKFaxReceptionPhoneNumberProperty,
        kWCMKFaxDeviceNameProperty });
} // namespace

QString WCMKFax::otherSideNumberProperty() const
{
    return isOutgoing() ? kWCMKFaxReceptionPhoneNumberProperty : kWCMKFaxSendingPhoneNumberProperty;
}

QVariant WCMKFax::valueForProperty(const QString &property) const
{
    if (property == kWCMKFaxPhoneNumberProperty)
        return storedValue(otherSideNumberProperty());
    return WCMKDocument::valueForProperty(property);
}

QString WCMKFax::builtSummary() const
{
    return WCMKRecordText::localized("%@ - %@ %@")
        .arg(WCMKRecordText::orPlaceholder(storedValue(otherSideNumberProperty()).toString(), "No Number"),
            WCMKRecordText::orPlaceholder(storedValue(kWCMKSubjectProperty).toString(), "No Subject"),
            WCMKRecordText::orPlaceholder(storedValue(kWCMKDocumentTitleProperty).toString(), "No Title"));
}

bool WCMKFax::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!WCMKDocument::setValueForProperty(value, property))
        return false;
    if (property == kWCMKFaxPhoneNumberProperty)
        storeValue(value, otherSideNumberProperty());
    return true;
}

WCMKRecordManagerProtocol *WCMKFax::manager() const
{
    return WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreFax"));
}
