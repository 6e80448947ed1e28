#include "WCMKFax.h"

#include "WCMKConstants.h"

WCMKFax::WCMKFax()
{
    registerFlatStringKeys();
}

WCMKFax::WCMKFax(const QVariantMap &dictionary)
    : WCMKDocument(dictionary)
{
    registerFlatStringKeys();
}

void WCMKFax::registerFlatStringKeys()
{
    static const bool registered = [] {
        addPropertiesToRecursiveFlatString({kWCMKFaxPhoneNumberProperty, kWCMKFaxSendingPhoneNumberProperty, kWCMKFaxReceptionPhoneNumberProperty, kWCMKFaxDeviceNameProperty});
        return true;
    }();
    Q_UNUSED(registered);
}

QVariant WCMKFax::valueForProperty(const QString &property) const
{
    if (property == kWCMKFaxPhoneNumberProperty)
        return storedValue(isOutgoing() ? kWCMKFaxReceptionPhoneNumberProperty : kWCMKFaxSendingPhoneNumberProperty);
    if (property == kWCMKSummaryProperty) {
        const QString summary = storedValue(kWCMKSummaryProperty).toString();
        if (!summary.isEmpty())
            return summary;
        return QStringLiteral("%1 - %2 %3").arg(textOr(valueForProperty(kWCMKFaxPhoneNumberProperty), "No Number"),
                                                textOr(storedValue(kWCMKSubjectProperty), "No Subject"),
                                                textOr(storedValue(kWCMKDocumentTitleProperty), "No Title"));
    }
    return WCMKDocument::valueForProperty(property);
}

bool WCMKFax::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!WCMKDocument::setValueForProperty(value, property))
        return false;
    if (property == kWCMKFaxPhoneNumberProperty)
        storeValue(value, isOutgoing() ? kWCMKFaxReceptionPhoneNumberProperty : kWCMKFaxSendingPhoneNumberProperty);
    return true;
}
