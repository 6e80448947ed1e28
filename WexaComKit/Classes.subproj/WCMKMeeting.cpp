#include "WCMKMeeting.h"

#include "WCMKConstants.h"

namespace {
[[maybe_unused]] const bool s_flatKeys
    = (WCMKRecord::addPropertiesToRecursiveFlatString({ kWCMKMeetingLocationProperty }), true);
} // namespace

QString WCMKMeeting::builtSummary() const
{
    return WCMKLocalized(QStringLiteral("Meeting (location:%@, duration:%@)"))
        .arg(storedValue(kWCMKMeetingLocationProperty).toString(),
            storedValue(kWCMKMeetingDurationProperty).toString());
}
