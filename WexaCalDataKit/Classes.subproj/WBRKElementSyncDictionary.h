#pragma once

// The sync dictionary form of an event: the plain values a
// change-synchronisation peer exchanges ("kqEntity" names the entity, "uniqueId"
// the record), and apart from them its relationships (the detached
// occurrences by unique id, the attendees, alarms and exception dates as
// dictionaries of WBRKSyncRepresentation). A peer's "masterChangedProperties"
// names what it changed itself: a merge leaves those alone.

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

class WBRKEvent;

namespace WBRKElementSyncDictionary {

// The names the form carries: values, flags (present only when set) and
// relationships; propertyNames() is all of them.
const QSet<QString> &attributeNames();
const QSet<QString> &flagNames();
const QSet<QString> &relationshipNames();
const QSet<QString> &propertyNames();

// The values and set flags; nulls are left out.
QVariantMap write(const WBRKEvent &event);
QVariantMap writeRelationships(const WBRKEvent &event);

enum class ReadMode {
    Load, // the values the dictionary carries; the others stay
    Update, // every value, unset when the dictionary lacks it
    Merge, // as Update, save what the peer names as its own changes
};
// The values as the mode says; each flag is set from the dictionary (unset
// when it lacks it) save in a merge of the peer's own changes. The
// recurrence flags are then worked out again from the rule.
void read(WBRKEvent &event, const QVariantMap &dictionary, ReadMode mode);

enum class ReadError {
    NoContext, // the event is in no context: its related records cannot be made
};
// The relationships: detached occurrences are found by unique id in the
// context's primary store; a list the dictionary does not carry is left as
// it is, one it carries replaces the records.
std::optional<ReadError> readRelationships(WBRKEvent &event, const QVariantMap &dictionary);

} // namespace WBRKElementSyncDictionary
