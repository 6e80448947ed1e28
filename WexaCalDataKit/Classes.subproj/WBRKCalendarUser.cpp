#include "WBRKCalendarUser.h"

#include "WBRKContactLookup.h"

using namespace platform;

WBRKCalendarUser::WBRKCalendarUser(QObject *parent) : ManagedObject(parent) {}

QString WBRKCalendarUser::uniqueId() const { return primitiveValueForKey(QStringLiteral("uniqueId")).toString(); }

void WBRKCalendarUser::setUniqueId(const QString &uniqueId)
{
    ManagedObject::setValueForKey(uniqueId.isEmpty() ? QVariant() : QVariant(uniqueId), QStringLiteral("uniqueId"));
    const auto card = WBRKContactLookup::contactForUniqueId(uniqueId);
    if (!card)
        return;
    setCn(card->displayName);
    if (!card->primaryEmail.isEmpty())
        setEmail(card->primaryEmail);
}

QString WBRKCalendarUser::cn() const { return primitiveValueForKey(QStringLiteral("cn")).toString(); }
void WBRKCalendarUser::setCn(const QString &cn) { ManagedObject::setValueForKey(cn, QStringLiteral("cn")); }
QString WBRKCalendarUser::email() const { return primitiveValueForKey(QStringLiteral("email")).toString(); }
void WBRKCalendarUser::setEmail(const QString &email)
{
    ManagedObject::setValueForKey(email.isEmpty() ? QVariant() : QVariant(email), QStringLiteral("email"));
}

bool WBRKCalendarUser::invalidEmail() const
{
    const QVariant stored = primitiveValueForKey(QStringLiteral("invalidEmail"));
    return stored.isValid() ? stored.toBool() : true;
}

void WBRKCalendarUser::setInvalidEmail(bool invalid) { ManagedObject::setValueForKey(invalid, QStringLiteral("invalidEmail")); }

bool WBRKCalendarUser::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("uniqueId")) {
        setUniqueId(value.toString());
        return true;
    }
    if (key == QLatin1String("email")) {
        setEmail(value.toString());
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}
