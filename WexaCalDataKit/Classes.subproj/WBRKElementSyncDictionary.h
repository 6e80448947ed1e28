#pragma once

// The sync dictionary form of a task or an event: the plain values a
// change-synchronisation peer exchanges ("kqEntity" names the entity,
// "uniqueId" the record), and apart from them its relationships (the
// detached occurrences by unique id, the attendees, alarms and exception
// dates as dictionaries of WBRKSyncRepresentation). A peer's
// "masterChangedProperties" names what it changed itself: a merge leaves
// those alone. One core serves both kinds; what differs is in Names.

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

class WBRKCalendarElement;

namespace WBRKElementSyncDictionary {

// The names the form of one kind carries: values, flags (present only when
// set) and relationships; `all` is all of them. `detachedKey` names the
// set of the detached occurrences' ids.
struct Names
{
    QString entity;
    QString detachedKey;
    QSet<QString> attributes;
    QSet<QString> flags;
    QSet<QString> relationships;
    QSet<QString> all;
};
const Names &eventNames();
const Names &taskNames();
// Those of the element's kind (a task's or else an event's).
const Names &namesOf(const WBRKCalendarElement &element);

// The values and set flags; nulls are left out.
QVariantMap write(const WBRKCalendarElement &element);
QVariantMap writeRelationships(const WBRKCalendarElement &element);

enum class ReadMode {
    Load, // the values the dictionary carries; the others stay
    Update, // every value, unset when the dictionary lacks it
    Merge, // as Update, save what the peer names as its own changes
};
// The values as the mode says; each flag is set from the dictionary (unset
// when it lacks it) save in a merge of the peer's own changes. The
// recurrence flags are then worked out again from the rule.
void read(WBRKCalendarElement &element, const QVariantMap &dictionary, ReadMode mode);

enum class ReadError {
    NoContext, // the element is in no context: its related records cannot be made
};
// The relationships: detached occurrences are found by unique id in the
// context's primary store; a list the dictionary does not carry is left as
// it is, one it carries replaces the records.
std::optional<ReadError> readRelationships(WBRKCalendarElement &element, const QVariantMap &dictionary);

} // namespace WBRKElementSyncDictionary
