#include "WABDetailsRules.h"

#include "WFKDateAdditions.h"

#include "platform/foundation/LocalizedString.h"

WABDetailsKind WABDetailsKindOf(bool isRecurrence, bool isInvitation, bool isSubscribed, bool isEvent)
{
    if (isEvent && isSubscribed)
        return WABDetailsKind::Subscribed;
    if (isRecurrence)
        return isInvitation ? WABDetailsKind::InvitationOccurrence : WABDetailsKind::Occurrence;
    return isInvitation ? WABDetailsKind::Invitation : WABDetailsKind::Plain;
}

WABDetailsRowStates WABDetailsRowStatesFor(WABDetailsKind kind)
{
    WABDetailsRowStates s;
    switch (kind) {
    case WABDetailsKind::Plain:
        s.categoryEnabled = true;
        // An occurrence shown before made the row read-only in edit mode.
        s.categoryCanBeEdited = true;
        break;
    case WABDetailsKind::Occurrence:
        s.categoryEnabled = false;
        s.categoryAlwaysEdited = false;
        s.categoryCanBeEdited = false;
        s.categoryRowShown = true;
        break;
    case WABDetailsKind::Invitation:
        s.quickEditEnabled = false;
        s.organizerHidden = false;
        s.attendeesReadOnly = true;
        s.priorityAlwaysEdited = false;
        s.statusEnabled = false;
        s.statusAlwaysEdited = false;
        s.categoryEnabled = true;
        s.leavesEditMode = true;
        break;
    case WABDetailsKind::InvitationOccurrence:
        s.quickEditEnabled = false;
        s.organizerHidden = false;
        s.attendeesReadOnly = true;
        s.priorityAlwaysEdited = false;
        s.statusEnabled = false;
        s.statusAlwaysEdited = false;
        s.categoryAlwaysEdited = false;
        s.categoryCanBeEdited = false;
        s.categoryRowShown = true;
        s.leavesEditMode = true;
        break;
    case WABDetailsKind::Subscribed:
        s.quickEditEnabled = false;
        s.attendeesReadOnly = true;
        s.priorityAlwaysEdited = false;
        s.statusEnabled = false;
        s.statusAlwaysEdited = false;
        s.categoryEnabled = false;
        s.categoryAlwaysEdited = false;
        s.categoryCanBeEdited = false;
        s.categoryRowShown = true;
        s.sourceSubscribeShown = true;
        break;
    }
    return s;
}

std::optional<QString> WABDateBoxWarning(bool boxNowOn, bool otherDatePresent, const QString &recurrence,
                                         bool hasDelayedAlarm)
{
    if (boxNowOn || otherDatePresent)
        return std::nullopt;
    // A task with no rule text at all has no rule, as "FREQ=NONE" says.
    const bool noRule = recurrence.isEmpty() || recurrence == QLatin1String("FREQ=NONE");
    if (noRule && !hasDelayedAlarm)
        return std::nullopt;
    const auto L = [](const char *key) {
        return platform::localizedString(key, QStringLiteral("PluginStrings"));
    };
    return L("You did not provide any start or due date for this task.\n")
        + (noRule ? L("The alarms with delay will not be fired.\n") : L("The recurrence rule will not be applied.\n"));
}

std::pair<QDateTime, QDateTime> WABNormalisedEventDates(QDateTime start, QDateTime end, bool allDay)
{
    if (!start.isValid() || !end.isValid())
        return {start, end};
    if (allDay) {
        start = WFKDateAdditions::gmtNoonDateFromDate(start);
        end = WFKDateAdditions::gmtNoonDateFromDate(end);
    }
    if (start > end)
        std::swap(start, end);
    else if (!allDay && start == end)
        end = start.addSecs(15 * 60);
    return {start, end};
}
