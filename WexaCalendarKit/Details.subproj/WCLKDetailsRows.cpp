#include "WCLKDetailsRows.h"

#include "WBRKCalendarConstants.h"

namespace WCLKDetailsRows {

namespace {

// The rows both inspectors end with.
QStringList sharedTailKeys()
{
    return {kWBRKRecurrenceProperty,
            QStringLiteral("RecurrenceLeft"),
            QStringLiteral("RecurrenceEdited"),
            QStringLiteral("RecurrenceDetached"),
            QStringLiteral("RecurrenceSource"),
            kWBRKOrganizerProperty,
            kWBRKAttendeesProperty,
            kWBRKAlarmsProperty,
            kWBRKNoteProperty};
}

} // namespace

QStringList taskKeys()
{
    return QStringList{kWBRKSummaryProperty,
            QStringLiteral("ElementImage"),
            kWBRKLocationProperty,
            kWBRKDTStampProperty,
            kWBRKPrivateProperty,
            kWBRKPriorityProperty,
            kWBRKStatusProperty,
            kWBRKCompletedProperty,
            kWBRKCategoryProperty,
            kWBRKProjectsStepsProperty,
            QStringLiteral("ProjectEdited"),
            QStringLiteral("SourceSubscribe"),
            kWBRKPercentCompleteProperty,
            kWBRKTypeProperty,
            QStringLiteral("TypeEdited"),
            kWBRKURLProperty,
            QStringLiteral("urleditable"),
            kWBRKDTStartProperty,
            kWBRKDueProperty,
            QStringLiteral("WarningDue")}
        + sharedTailKeys();
}

QStringList eventKeys()
{
    return QStringList{kWBRKSummaryProperty,
            QStringLiteral("ElementImage"),
            kWBRKLocationProperty,
            kWBRKDTStampProperty,
            kWBRKPrivateProperty,
            kWBRKStatusProperty,
            kWBRKCategoryProperty,
            kWBRKProjectsStepsProperty,
            QStringLiteral("ProjectEdited"),
            QStringLiteral("SourceSubscribe"),
            kWBRKTypeProperty,
            QStringLiteral("TypeEdited"),
            kWBRKURLProperty,
            QStringLiteral("urleditable"),
            QStringLiteral("allDay"),
            kWBRKDTStartProperty,
            kWBRKDTEndProperty,
            QStringLiteral("dtendTimezone")}
        + sharedTailKeys();
}

QList<Banner> visibleBanners(const BannerState &state)
{
    QList<Banner> banners;
    if (!state.dialogViewsEnabled)
        return banners;
    if (state.sendInvitation)
        banners.append(Banner::SendInvitation);
    if (state.sendUpdate)
        banners.append(Banner::SendUpdate);
    if (state.sendStatus)
        banners.append(state.hasMeAsAttendee ? Banner::SendStatus : Banner::MissingAttendee);
    return banners;
}

QString bannerMessageKey(Banner banner)
{
    switch (banner) {
    case Banner::SendInvitation: return QStringLiteral("The attendees are not invited yet.");
    case Banner::SendUpdate: return QStringLiteral("The attendees do not know of the changes.");
    case Banner::SendStatus: return QStringLiteral("The organizer awaits your reply.");
    case Banner::MissingAttendee: return QStringLiteral("This invitation does not list you.");
    }
    return {};
}

QString bannerButtonKey(Banner banner)
{
    switch (banner) {
    case Banner::SendInvitation: return QStringLiteral("Send Invitation");
    case Banner::SendUpdate: return QStringLiteral("Send Update");
    case Banner::SendStatus: return QStringLiteral("Send Reply");
    case Banner::MissingAttendee: return {};
    }
    return {};
}

} // namespace WCLKDetailsRows
