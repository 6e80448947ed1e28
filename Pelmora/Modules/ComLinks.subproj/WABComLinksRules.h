#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "WCMKLinkDrop.h"

#include <optional>

class QMimeData;
namespace platform {
class ManagedObject;
}

// The decisions of the links tab of a communication, as plain functions.
namespace WABComLinksRules {

// "3_ComLinksFilter": 0 all, 1 tasks, 2 events, 3 communications, 4 notes.
bool passesFilter(const QString &entityName, bool isCommunication, int filter);
// By entity name, ascending: communications' kinds, then "Event", "Fax", "Sms", ..., "Todo".
QList<platform::ManagedObject *> sortedByEntityName(QList<platform::ManagedObject *> objects);

// Whether a drop may link: exactly one record shown, and no dragged
// communication is that record itself.
bool canDrop(int sourceCount, bool draggedIncludesSource);

} // namespace WABComLinksRules
