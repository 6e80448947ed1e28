#pragma once

#include <QString>
#include <QStringList>

// The titles the program offers while the title of a record is typed: those
// of the title store, found by the class name "WABTitleController". Without
// the store the list is empty, nothing completes and nothing is remembered.
namespace WFKTitleList {

// Every title the store lists, in its order.
QStringList titles();
// Offers a saved title to the store; true when the store took it as new
// (an editor then reloads its list).
bool remember(const QString &title);
// The store's completion of typed: an offered title beginning with it
// (ignoring case) with its first characters as typed, else typed itself.
QString completedString(const QString &typed);

} // namespace WFKTitleList
