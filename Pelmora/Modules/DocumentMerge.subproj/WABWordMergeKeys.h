#pragma once

#include "WCKPerson.h"

#include <QList>
#include <QString>

#include <utility>

// The merge keys of Word templates and their values for one contact: the
// contact's keys ("${contact.firstname}", "${contact.address.city.home}", ...),
// the date and time keys, then the same keys of the user's own card
// ("${me.firstname}", ...), in that order. Missing properties, entries and
// cards give the empty text.
namespace WABWordMergeKeys {

using KeyValues = QList<std::pair<QString, QString>>;

// labelledCustomFields adds one "${contact.customfield.label[<name>]}" key per
// custom field (and the same for the own card), in the fields' order.
KeyValues keysForContact(const WCKPerson *contact, const WCKPerson *me, bool labelledCustomFields);

// Whether the text is a labelled custom-field key of the prefix ("contact"
// or "me"), whatever name stands between its brackets.
bool isLabelledCustomFieldKey(const QString &key);

} // namespace WABWordMergeKeys
