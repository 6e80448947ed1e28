#pragma once

#include <QString>
#include <QStringList>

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

// The close prompt's buttons in order, and what each answer does.
enum class CloseAnswer { Save, Cancel, Discard };
QStringList closePromptButtons();
CloseAnswer closeAnswerForButton(int button);

// The recurring-occurrence question's buttons in order.
enum class OccurrenceAnswer { EditOccurrence, Cancel, EditSource };
QStringList occurrencePromptButtons();
OccurrenceAnswer occurrenceAnswerForButton(int button);

} // namespace WCLKCardRules
