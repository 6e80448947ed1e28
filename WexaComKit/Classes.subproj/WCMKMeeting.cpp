#include "WCMKMeeting.h"

#include "WCMKConstants.h"

namespace {
[[maybe_unused]] const bool s_meetingRegistered
    = WCMKRecord::registerKind<WCMKMeeting>(QStringLiteral("WCMKMeeting"), { kWCMKMeetingLocationProperty });
} // namespace

QString WCMKMeeting::builtSummary() const
{
    return WCMKLocalized(QStringLiteral("Meeting (location:%@, duration:%@)"))
        .arg(storedValue(kWCMKMeetingLocationProperty).toString(),
            storedValue(kWCMKMeetingDurationProperty).toString());
}
