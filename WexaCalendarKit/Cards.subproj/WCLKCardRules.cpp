#include "WCLKCardRules.h"

#include "WBRKCalendarConstants.h"
#include "WBRKChoiceList.h"
#include "WCLKStrings.h"
#include "WFKCalendar.h"
#include "WFKDateAdditions.h"

#include <QHash>

namespace WCLKCardRules {

QStringList tabIdentifiers()
{
    return {kGeneralTab, kDatesTab, kRecurrenceTab, kAttendeesTab, kAlarmsTab, kNoteTab};
}

QString rowKeyForTab(const QString &identifier)
{
    if (identifier == kGeneralTab)
        return kWBRKSummaryProperty;
    if (identifier == kDatesTab)
        return kWBRKDTStartProperty;
    if (identifier == kRecurrenceTab)
        return kWBRKRecurrenceProperty;
    if (identifier == kAttendeesTab)
        return kWBRKAttendeesProperty;
    if (identifier == kAlarmsTab)
        return kWBRKAlarmsProperty;
    if (identifier == kNoteTab)
        return kWBRKNoteProperty;
    return {};
}

QString windowTitle(const QString &recordTitle, bool event, bool edited)
{
    const QString shown = recordTitle.trimmed().isEmpty() ? WCLKLocalized(event ? "Event Title" : "Task Title")
                                                          : recordTitle;
    return edited ? shown + QStringLiteral("[*]") : shown;
}

QString taskDateWarning(bool hasStart, bool hasDue, bool hasRecurrence, bool hasDelayedAlarm)
{
    if (hasStart || hasDue || (!hasRecurrence && !hasDelayedAlarm))
        return {};
    QString text = WCLKLocalized("You did not provide any start or due date for this task.\n");
    if (hasRecurrence)
        text += WCLKLocalized("The recurrence rule will not be applied.\n");
    if (hasDelayedAlarm)
        text += WCLKLocalized("The alarms with delay will not be fired.\n");
    return text;
}

QStringList closePromptButtons()
{
    return {WCLKLocalized("Save"), WCLKLocalized("Cancel"), WCLKLocalized("Don't Save")};
}

CloseAnswer closeAnswerForButton(int button)
{
    switch (button) {
    case 0: return CloseAnswer::Save;
    case 2: return CloseAnswer::Discard;
    default: return CloseAnswer::Cancel; // Escape and Cancel
    }
}

QStringList occurrencePromptButtons()
{
    return {WCLKLocalized("Edit this occurence"), WCLKLocalized("Cancel"), WCLKLocalized("Edit the source")};
}

OccurrenceAnswer occurrenceAnswerForButton(int button)
{
    switch (button) {
    case 0: return OccurrenceAnswer::EditOccurrence;
    case 2: return OccurrenceAnswer::EditSource;
    default: return OccurrenceAnswer::Cancel;
    }
}

EventDisplayZones eventDisplayZones(bool isFloating, const QString &startZoneName, const QString &endZoneName)
{
    if (isFloating)
        return {WFKDateAdditions::utc(), WFKDateAdditions::utc(), QString()};
    const auto zoneNamed = [](const QString &name) {
        // A list asks for the same few zones row after row: each name is
        // looked up once per thread.
        thread_local QHash<QString, QTimeZone> known;
        auto found = known.constFind(name);
        if (found == known.constEnd())
            found = known.insert(name, QTimeZone(name.toUtf8()));
        return found->isValid() ? *found : WFKCalendar::defaultTimeZone();
    };
    const QString endName = endZoneName.isEmpty() ? startZoneName : endZoneName;
    return {zoneNamed(startZoneName), zoneNamed(endName), endName};
}

QList<int> statusCodes(bool event)
{
    QList<int> codes;
    for (const QVariant &entry :
         WBRKChoiceList::defaultEntries(event ? WBRKChoiceList::Kind::EventStatus : WBRKChoiceList::Kind::TaskStatus))
        codes << entry.toMap().value(QStringLiteral("value")).toInt();
    return codes;
}

std::optional<int> shownStatus(const QList<int> &codes, const QVariant &status)
{
    bool ok = false;
    const int code = status.toInt(&ok);
    if (!status.isValid() || status.isNull() || !ok)
        return codes.contains(WBRKStatusNone) ? std::optional<int>(WBRKStatusNone) : std::nullopt;
    return codes.contains(code) ? std::optional<int>(code) : std::nullopt;
}

} // namespace WCLKCardRules
