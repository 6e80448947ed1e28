#include "WCMKMeeting.h"

#include "WCMKConstants.h"

WCMKMeeting::WCMKMeeting()
{
    registerFlatStringKeys();
}

WCMKMeeting::WCMKMeeting(const QVariantMap &dictionary)
    : WCMKRecord(dictionary)
{
    registerFlatStringKeys();
}

void WCMKMeeting::registerFlatStringKeys()
{
    static const bool registered = [] {
        addPropertiesToRecursiveFlatString({kWCMKMeetingLocationProperty});
        return true;
    }();
    Q_UNUSED(registered);
}

QVariant WCMKMeeting::valueForProperty(const QString &property) const
{
    if (property == kWCMKSummaryProperty) {
        const QString summary = storedValue(kWCMKSummaryProperty).toString();
        if (!summary.isEmpty())
            return summary;
        return WCMKLocalized(QStringLiteral("Meeting (location:%1, duration:%2)"))
            .arg(storedValue(kWCMKMeetingLocationProperty).toString(), storedValue(kWCMKMeetingDurationProperty).toString());
    }
    return WCMKRecord::valueForProperty(property);
}
