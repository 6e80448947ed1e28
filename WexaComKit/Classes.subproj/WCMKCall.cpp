#include "WCMKCall.h"

#include "WCMKConstants.h"

WCMKCall::WCMKCall()
{
    registerFlatStringKeys();
}

WCMKCall::WCMKCall(const QVariantMap &dictionary)
    : WCMKRecord(dictionary)
{
    registerFlatStringKeys();
}

void WCMKCall::registerFlatStringKeys()
{
    static const bool registered = [] {
        addPropertiesToRecursiveFlatString({kWCMKCallPhoneNumberProperty, kWCMKCallDeviceNameProperty});
        return true;
    }();
    Q_UNUSED(registered);
}

QVariant WCMKCall::valueForProperty(const QString &property) const
{
    if (property == kWCMKDurationProperty)
        return storedValue(kWCMKCallDurationProperty);
    if (property == kWCMKSummaryProperty) {
        const QString summary = storedValue(kWCMKSummaryProperty).toString();
        if (!summary.isEmpty())
            return summary;
        // The number as stored: the phone-number formatting lives in the application.
        return QStringLiteral("%1 %2 - %3").arg(textOr(storedValue(kWCMKSubjectProperty), "No Subject"),
                                                textOr(storedValue(kWCMKCallPhoneNumberProperty), "No Number"),
                                                durationText(storedValue(kWCMKCallDurationProperty).toLongLong(), true));
    }
    return WCMKRecord::valueForProperty(property);
}

bool WCMKCall::setValueForProperty(const QVariant &value, const QString &property)
{
    return WCMKRecord::setValueForProperty(value, property == kWCMKDurationProperty ? kWCMKCallDurationProperty : property);
}

bool WCMKCall::isOpenable() const { return storedValue(kWCMKRepresentedFilePathProperty).isValid(); }
