#include "WABComCenterColorMessages.h"

#include "WCMKCoreEmail.h"
#include "WFKColorAdditions.h"

#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/mail/MailMessage.h"

namespace WABComCenterColorMessages {

QColor mailColorForCategory(const QColor &categoryColor)
{
    return categoryColor.isValid() ? WFKColorAdditions::highlightWithLevel(categoryColor, 0.8) : QColor();
}

QVariantMap userInfoForRecords(const QList<platform::ManagedObject *> &records, const QColor &color)
{
    QStringList ids;
    for (platform::ManagedObject *object : records) {
        const auto *email = qobject_cast<const WCMKCoreEmail *>(object);
        if (!email)
            continue;
        const platform::MailMessage message = platform::MailMessage::fromFile(email->representedFilePath());
        if (message.isValid() && !message.messageId().isEmpty() && !ids.contains(message.messageId()))
            ids << message.messageId();
    }
    if (ids.isEmpty())
        return {};
    // Each component times 255, truncated; "#000000" for no colour.
    const QString colour = WFKColorAdditions::hexadecimalCode(color);
    return {{QStringLiteral("colorToApply"), colour}, {QStringLiteral("messageIDs"), ids}};
}

bool post(const QList<platform::ManagedObject *> &records, const QColor &color,
          platform::DistributedNotificationCenter *center)
{
    const QVariantMap info = userInfoForRecords(records, color);
    if (info.isEmpty())
        return false;
    platform::DistributedNotificationCenter &target = center ? *center : platform::DistributedNotificationCenter::defaultCenter();
    return target.postNotification(QStringLiteral("NVColorMessagesNotification"), info);
}

} // namespace WABComCenterColorMessages
