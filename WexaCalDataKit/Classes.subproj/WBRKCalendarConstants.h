#pragma once

#include "WBRKTypeTokens.h"

#include <QString>

// Keys of the calendar records and the stored codes they hold. The keys are
// the attribute names of the "Calendar" model; the codes are stored as they
// stand and only translated at the iCalendar boundary.

// Calendar element keys.
inline const QString kWBRKUIDProperty = QStringLiteral("uniqueId");
inline const QString kWBRKSummaryProperty = QStringLiteral("summary");
inline const QString kWBRKNoteProperty = QStringLiteral("note");
inline const QString kWBRKLocationProperty = QStringLiteral("location");
inline const QString kWBRKURLProperty = QStringLiteral("url");
inline const QString kWBRKStatusProperty = QStringLiteral("status");
inline const QString kWBRKPriorityProperty = QStringLiteral("priority");
inline const QString kWBRKSequenceProperty = QStringLiteral("sequence");
inline const QString kWBRKTypeProperty = QStringLiteral("type");
inline const QString kWBRKDTStartProperty = QStringLiteral("dtstart");
inline const QString kWBRKDTEndProperty = QStringLiteral("dtend");
inline const QString kWBRKDueProperty = QStringLiteral("due");
inline const QString kWBRKDTStampProperty = QStringLiteral("dtstamp");
inline const QString kWBRKCompletedProperty = QStringLiteral("completedDate");
inline const QString kWBRKPercentCompleteProperty = QStringLiteral("percentComplete");
inline const QString kWBRKRecurrenceProperty = QStringLiteral("recurrence");
inline const QString kWBRKRecurrenceIdProperty = QStringLiteral("recurrenceId");
inline const QString kWBRKPrimaryCategoryProperty = QStringLiteral("primaryCategoryId");
inline const QString kWBRKPrivateProperty = QStringLiteral("isPrivate");
inline const QString kWBRKAttendeesProperty = QStringLiteral("attendees");
inline const QString kWBRKAlarmsProperty = QStringLiteral("alarms");
inline const QString kWBRKCategoryProperty = QStringLiteral("categories");
inline const QString kWBRKProjectsStepsProperty = QStringLiteral("projects");
inline const QString kWBRKOrganizerProperty = QStringLiteral("organizer");

// Event keys: the detached occurrences of a recurring event, and the zone
// name its times in UTC are stored with.
inline const QString kWBRKRecurEventsProperty = QStringLiteral("recurevents");
inline const QString kWBRKGMTZoneName = QStringLiteral("GMT");

// Attendee and organizer keys.
inline const QString kWBRKAttendeeEmailProperty = QStringLiteral("email");
inline const QString kWBRKAttendeeCNProperty = QStringLiteral("cn");
inline const QString kWBRKRoleProperty = QStringLiteral("role");
inline const QString kWBRKPartStatusProperty = QStringLiteral("partStatus");
inline const QString kWBRKRsvpProperty = QStringLiteral("rsvp");
inline const QString kWBRKDelegatedFromProperty = QStringLiteral("delegatefrom");
inline const QString kWBRKDelegatedToProperty = QStringLiteral("delegateto");
inline const QString kWBRKSentByProperty = QStringLiteral("sentBy");

// A safety net for the walk of a rule whose iteration would not end by
// itself: no more instances than this are visited at one expansion.
inline constexpr int kWBRKMaximumOccurrences = 100000;

// Alarm keys.
inline const QString kWBRKAlarmModeProperty = QStringLiteral("mode");
inline const QString kWBRKAlarmEmailProperty = QStringLiteral("email");
inline const QString kWBRKAlarmAudioPathProperty = QStringLiteral("audioPath");
inline const QString kWBRKAlarmFilePathProperty = QStringLiteral("filePath");
inline const QString kWBRKAlarmTriggerDurationProperty = QStringLiteral("triggerDuration");
inline const QString kWBRKAlarmTriggerRelatedToEndProperty = QStringLiteral("triggerRelatedToEnd");
inline const QString kWBRKAlarmTriggerDateTimeProperty = QStringLiteral("triggerDateTime");
inline const QString kWBRKAlarmFireDateTimeProperty = QStringLiteral("fireDateTime");
inline const QString kWBRKAlarmFiredProperty = QStringLiteral("fired");

// Stored status codes of calendar elements.
enum WBRKStatusCode : int {
    WBRKStatusX = 10028,
    WBRKStatusTentative = 10029,
    WBRKStatusConfirmed = 10030,
    WBRKStatusCompleted = 10031,
    WBRKStatusNeedsAction = 10032,
    WBRKStatusCancelled = 10033,
    WBRKStatusInProcess = 10034,
    WBRKStatusDraft = 10035,
    WBRKStatusFinal = 10036,
    WBRKStatusNone = 10037,
};

// Stored participation status codes of attendees.
enum WBRKPartStatusCode : int {
    WBRKPartStatusX = 20017,
    WBRKPartStatusNeedsAction = 20018,
    WBRKPartStatusAccepted = 20019,
    WBRKPartStatusDeclined = 20020,
    WBRKPartStatusTentative = 20021,
    WBRKPartStatusDelegated = 20022,
    WBRKPartStatusCompleted = 20023,
    WBRKPartStatusInProcess = 20024,
    WBRKPartStatusNone = 20025,
};

// Stored role codes of attendees.
enum WBRKRoleCode : int {
    WBRKRoleX = 20039,
    WBRKRoleChair = 20040,
    WBRKRoleRequired = 20041,
    WBRKRoleOptional = 20042,
    WBRKRoleNonParticipant = 20043,
    WBRKRoleNone = 20044,
};

// Stored alarm modes.
enum WBRKAlarmModeCode : int {
    WBRKAlarmModeSound = 10001,
    WBRKAlarmModeDisplay = 10002,
    WBRKAlarmModeEmail = 10003,
    WBRKAlarmModeProcedure = 10004,
};

// The error domain and code of the consistency checks of calendar records.
inline const QString kWBRKErrorDomain = QStringLiteral("com.norvale.WexaCalDataKit");
