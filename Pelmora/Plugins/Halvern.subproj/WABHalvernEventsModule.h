#pragma once

#include "WABSHCategoryController.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class WBRKEvent;

// What the event sharing plug-in asks of the program's events module, its
// category store and its event trash. None of them is linked: each is found
// by its class name, and a part the program lacks answers nothing.
namespace WABHalvernEventsModule {

// The category-kind bit of events in the category store.
inline constexpr int eventCategoryType = 16;
// Posted whenever the plug-in's nodes change: the events source list lists
// its sources again.
inline const QString nodeChangedNotification = QStringLiteral("WABEventNodeChangedNotification");

// The program's event categories, in the user's order ("No Category" too).
QList<WABSHCategoryController::Definition> eventCategories();

// The period the events module's list shows; none in its "All" mode or
// without the module.
std::optional<std::pair<QDateTime, QDateTime>> shownPeriod();

// Our own events a peer is about to delete or re-expand: the events
// module's windows on them close without saving. Answers whether one of
// them was being edited (its changes are lost).
bool closeLocalWindows(const QList<WBRKEvent *> &events);

// Copies of our own events a peer deleted (the source of an occurrence) go
// to the program's event trash, under `sourceName`, when it has one.
void trashEvents(const QList<WBRKEvent *> &events, const QString &sourceName);

void postNodeChanged();

} // namespace WABHalvernEventsModule
