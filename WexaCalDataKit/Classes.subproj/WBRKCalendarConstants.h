#pragma once

#include "WBRKTypeTokens.h"

#include <QString>

// Keys of the calendar records and the stored codes they hold. The keys are
// the attribute names of the "Calendar" model; the codes are stored as they
// stand and only translated at the iCalendar boundary.

// Calendar element keys.
extern const QString kWBRKUIDProperty;
extern const QString kWBRKSummaryProperty;
extern const QString kWBRKNoteProperty;
extern const QString kWBRKLocationProperty;
extern const QString kWBRKURLProperty;
extern const QString kWBRKStatusProperty;
extern const QString kWBRKPriorityProperty;
extern const QString kWBRKSequenceProperty;
extern const QString kWBRKTypeProperty;
extern const QString kWBRKDTStartProperty;
extern const QString kWBRKDTEndProperty;
extern const QString kWBRKDueProperty;
extern const QString kWBRKDTStampProperty;
extern const QString kWBRKCompletedProperty;
extern const QString kWBRKPercentCompleteProperty;
extern const QString kWBRKRecurrenceProperty;
extern const QString kWBRKRecurrenceIdProperty;
extern const QString kWBRKPrimaryCategoryProperty;
extern const QString kWBRKPrivateProperty;
extern const QString kWBRKAttendeesProperty;
extern const QString kWBRKAlarmsProperty;
extern const QString kWBRKCategoryProperty;
extern const QString kWBRKProjectsStepsProperty;
extern const QString kWBRKOrganizerProperty;

// Event keys: the detached occurrences of a recurring event, and the zone
// name its times in UTC are stored with.
extern const QString kWBRKRecurEventsProperty;
extern const QString kWBRKGMTZoneName;

// Attendee and organizer keys.
extern const QString kWBRKAttendeeEmailProperty;
extern const QString kWBRKAttendeeCNProperty;
extern const QString kWBRKRoleProperty;
extern const QString kWBRKPartStatusProperty;
extern const QString kWBRKRsvpProperty;
extern const QString kWBRKDelegatedFromProperty;
extern const QString kWBRKDelegatedToProperty;
extern const QString kWBRKSentByProperty;

// A safety net for the walk of a rule whose iteration would not end by
// itself: no more instances than this are visited at one expansion.
inline constexpr int kWBRKMaximumOccurrences = 100000;

// Alarm keys.
extern const QString kWBRKAlarmModeProperty;
extern const QString kWBRKAlarmEmailProperty;
extern const QString kWBRKAlarmAudioPathProperty;
extern const QString kWBRKAlarmFilePathProperty;
extern const QString kWBRKAlarmTriggerDurationProperty;
extern const QString kWBRKAlarmTriggerRelatedToEndProperty;
extern const QString kWBRKAlarmTriggerDateTimeProperty;
extern const QString kWBRKAlarmFireDateTimeProperty;
extern const QString kWBRKAlarmFiredProperty;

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
extern const QString kWBRKErrorDomain;
