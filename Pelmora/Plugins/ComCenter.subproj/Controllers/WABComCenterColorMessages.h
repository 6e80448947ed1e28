#pragma once

#include <QColor>
#include <QList>
#include <QVariantMap>

namespace platform {
class DistributedNotificationCenter;
class ManagedObject;
}

// Tells the mail bridge which colour a category gives to messages
// ("NVColorMessagesNotification" on the session bus, from the program's own
// name): e-mail records only, by the Message-ID of their message file;
// "#000000" clears the colour ("No Category").
namespace WABComCenterColorMessages {

// The colour messages take for a category's colour: a light tint of it
// (blended 80 % toward white); an invalid one (no category) stays invalid.
QColor mailColorForCategory(const QColor &categoryColor);

// {"colorToApply": "#RRGGBB", "messageIDs": [...]}; empty when no e-mail
// record has a readable message file.
QVariantMap userInfoForRecords(const QList<platform::ManagedObject *> &records, const QColor &color);
// False when there was nothing to send or the bus refused it.
bool post(const QList<platform::ManagedObject *> &records, const QColor &color,
          platform::DistributedNotificationCenter *center = nullptr);

} // namespace WABComCenterColorMessages
