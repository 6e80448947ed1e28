#include "WBRKCalendarUserName.h"

#include "WBRKContactLookup.h"

namespace WBRKCalendarUserName {

QString commonName(const QString &uniqueId, const QString &storedCn)
{
    if (const auto card = WBRKContactLookup::contactForUniqueId(uniqueId))
        return card->displayName;
    return storedCn;
}

QString calAddress(const QString &email)
{
    return email.isEmpty() ? QStringLiteral("invalid:noemail") : QStringLiteral("mailto:") + email;
}

} // namespace WBRKCalendarUserName
