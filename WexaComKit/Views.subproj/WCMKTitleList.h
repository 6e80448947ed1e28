#pragma once

#include <QString>
#include <QStringList>

// The titles the program offers while the title of a record is typed: those
// of the title store, found by the class name "WABTitleController". Without
// the store the list is empty and nothing is remembered.
namespace WCMKTitleList {

// Every title the store lists, in its order.
QStringList titles();
// Offers a saved title to the store; true when the store took it as new
// (an editor then reloads its list).
bool remember(const QString &title);

} // namespace WCMKTitleList
