#pragma once

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <optional>

// The decisions of the task and event cards, as plain functions.
namespace WCLKCardRules {

// The parts of the edit form setSelectedTabIdentifier brings forward, and
// the row key each one scrolls to.
inline const QString kGeneralTab = QStringLiteral("general");
inline const QString kDatesTab = QStringLiteral("dates");
inline const QString kRecurrenceTab = QStringLiteral("recurrence");
inline const QString kAttendeesTab = QStringLiteral("attendees");
inline const QString kAlarmsTab = QStringLiteral("alarms");
inline const QString kNoteTab = QStringLiteral("note");
QStringList tabIdentifiers();
// The row key of a part; empty for an unknown identifier.
QString rowKeyForTab(const QString &identifier);

// The warning before saving a task without start or due date: empty when
// there is nothing to warn of (a date is set, or neither a rule nor an alarm
// with a delay would be lost), else the informative text.
QString taskDateWarning(bool hasStart, bool hasDue, bool hasRecurrence, bool hasDelayedAlarm);

// The title of a card's window for its record's title: the title, or
// "Event Title" / "Task Title" while it is empty; while the card holds an
// unsaved edit, followed by the "[*]" placeholder where the mark shows.
QString windowTitle(const QString &recordTitle, bool event, bool edited);

// The close prompt's buttons in order, and what each answer does.
enum class CloseAnswer { Save, Cancel, Discard };
QStringList closePromptButtons();
CloseAnswer closeAnswerForButton(int button);

// The recurring-occurrence question's buttons in order.
enum class OccurrenceAnswer { EditOccurrence, Cancel, EditSource };
QStringList occurrencePromptButtons();
OccurrenceAnswer occurrenceAnswerForButton(int button);

// The codes of the status pop-up of a task or event card, in menu order:
// the calendar's status list, "None" (10037) first.
QList<int> statusCodes(bool event);
// The code of the status item a card shows for a stored status: the code
// itself when the list holds it, "None" when the record has no status (a
// record without one has no status, as a calendar file without STATUS
// reads), nothing (no item) for a code the list does not hold.
std::optional<int> shownStatus(const QList<int> &codes, const QVariant &status);

// The zones an event's date rows split and join their dates in, and the
// title of its end zone control (empty: "Floating"). Each row uses its own
// zone; an event without an end zone shows its end in the start zone, and
// nothing is written to the event for showing it. A zone name that names
// no zone falls back to the default time zone.
struct EventDisplayZones
{
    QTimeZone start;
    QTimeZone end;
    QString endZoneTitle;
};
EventDisplayZones eventDisplayZones(bool isFloating, const QString &startZoneName, const QString &endZoneName);

} // namespace WCLKCardRules
