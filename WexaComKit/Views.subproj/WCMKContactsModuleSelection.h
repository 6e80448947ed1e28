#pragma once

#include <QStringList>

// The contacts selected in the contacts module while it is the program's
// active module, as unique ids, each once; empty in any other module or
// without the program's menu controller ("WABMenuController", found by
// name). A communication written from there concerns them, and its number
// fields start from the one selected contact's number.
namespace WCMKContactsModuleSelection {

QStringList selectedContactIds();

// The number a new record of a kind offers for the one selected contact:
// its number under the first of the labels it has, else its primary number,
// else its first. Empty unless exactly one contact is selected.
QString offeredPhoneNumber(const QStringList &preferredLabels = {});

} // namespace WCMKContactsModuleSelection
