#include "WBRKCalendarConstants.h"

#include "platform/foundation/EarlyConstant.h"

PELMORA_CONSTANT const QString kWBRKUIDProperty = QStringLiteral("uniqueId");
PELMORA_CONSTANT const QString kWBRKSummaryProperty = QStringLiteral("summary");
PELMORA_CONSTANT const QString kWBRKNoteProperty = QStringLiteral("note");
PELMORA_CONSTANT const QString kWBRKLocationProperty = QStringLiteral("location");
PELMORA_CONSTANT const QString kWBRKURLProperty = QStringLiteral("url");
PELMORA_CONSTANT const QString kWBRKStatusProperty = QStringLiteral("status");
PELMORA_CONSTANT const QString kWBRKPriorityProperty = QStringLiteral("priority");
PELMORA_CONSTANT const QString kWBRKSequenceProperty = QStringLiteral("sequence");
PELMORA_CONSTANT const QString kWBRKTypeProperty = QStringLiteral("type");
PELMORA_CONSTANT const QString kWBRKDTStartProperty = QStringLiteral("dtstart");
PELMORA_CONSTANT const QString kWBRKDTEndProperty = QStringLiteral("dtend");
PELMORA_CONSTANT const QString kWBRKDueProperty = QStringLiteral("due");
PELMORA_CONSTANT const QString kWBRKDTStampProperty = QStringLiteral("dtstamp");
PELMORA_CONSTANT const QString kWBRKCompletedProperty = QStringLiteral("completedDate");
PELMORA_CONSTANT const QString kWBRKPercentCompleteProperty = QStringLiteral("percentComplete");
PELMORA_CONSTANT const QString kWBRKRecurrenceProperty = QStringLiteral("recurrence");
PELMORA_CONSTANT const QString kWBRKRecurrenceIdProperty = QStringLiteral("recurrenceId");
PELMORA_CONSTANT const QString kWBRKPrimaryCategoryProperty = QStringLiteral("primaryCategoryId");
PELMORA_CONSTANT const QString kWBRKPrivateProperty = QStringLiteral("isPrivate");
PELMORA_CONSTANT const QString kWBRKAttendeesProperty = QStringLiteral("attendees");
PELMORA_CONSTANT const QString kWBRKAlarmsProperty = QStringLiteral("alarms");
PELMORA_CONSTANT const QString kWBRKCategoryProperty = QStringLiteral("categories");
PELMORA_CONSTANT const QString kWBRKProjectsStepsProperty = QStringLiteral("projects");
PELMORA_CONSTANT const QString kWBRKOrganizerProperty = QStringLiteral("organizer");
PELMORA_CONSTANT const QString kWBRKRecurEventsProperty = QStringLiteral("recurevents");
PELMORA_CONSTANT const QString kWBRKGMTZoneName = QStringLiteral("GMT");
PELMORA_CONSTANT const QString kWBRKAttendeeEmailProperty = QStringLiteral("email");
PELMORA_CONSTANT const QString kWBRKAttendeeCNProperty = QStringLiteral("cn");
PELMORA_CONSTANT const QString kWBRKRoleProperty = QStringLiteral("role");
PELMORA_CONSTANT const QString kWBRKPartStatusProperty = QStringLiteral("partStatus");
PELMORA_CONSTANT const QString kWBRKRsvpProperty = QStringLiteral("rsvp");
PELMORA_CONSTANT const QString kWBRKDelegatedFromProperty = QStringLiteral("delegatefrom");
PELMORA_CONSTANT const QString kWBRKDelegatedToProperty = QStringLiteral("delegateto");
PELMORA_CONSTANT const QString kWBRKSentByProperty = QStringLiteral("sentBy");
PELMORA_CONSTANT const QString kWBRKAlarmModeProperty = QStringLiteral("mode");
PELMORA_CONSTANT const QString kWBRKAlarmEmailProperty = QStringLiteral("email");
PELMORA_CONSTANT const QString kWBRKAlarmAudioPathProperty = QStringLiteral("audioPath");
PELMORA_CONSTANT const QString kWBRKAlarmFilePathProperty = QStringLiteral("filePath");
PELMORA_CONSTANT const QString kWBRKAlarmTriggerDurationProperty = QStringLiteral("triggerDuration");
PELMORA_CONSTANT const QString kWBRKAlarmTriggerRelatedToEndProperty = QStringLiteral("triggerRelatedToEnd");
PELMORA_CONSTANT const QString kWBRKAlarmTriggerDateTimeProperty = QStringLiteral("triggerDateTime");
PELMORA_CONSTANT const QString kWBRKAlarmFireDateTimeProperty = QStringLiteral("fireDateTime");
PELMORA_CONSTANT const QString kWBRKAlarmFiredProperty = QStringLiteral("fired");
PELMORA_CONSTANT const QString kWBRKErrorDomain = QStringLiteral("com.norvale.WexaCalDataKit");
