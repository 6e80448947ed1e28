#include "WCKiPhoneProperty.h"

#include "WCKGlobals.h"
#include "WCKiPhonePerson.h"

namespace {

const QString kValueKey = QStringLiteral("value");

// Address dictionary key -> attribute of a postal-address row.
const QList<std::pair<QString, QString>> &addressParts()
{
    static const QList<std::pair<QString, QString>> parts = {
        {kWCKAddressStreetKey, QStringLiteral("street")},   {kWCKAddressCityKey, QStringLiteral("city")},
        {kWCKAddressStateKey, QStringLiteral("state")},     {kWCKAddressZIPKey, QStringLiteral("zipCode")},
        {kWCKAddressCountryKey, QStringLiteral("countryName")}, {kWCKAddressCountryCodeKey, QStringLiteral("countryCode")},
    };
    return parts;
}

} // namespace

WCKiPhonePerson *WCKiPhoneProperty::owner() const
{
    return qobject_cast<WCKiPhonePerson *>(objectForKey(QStringLiteral("owner")));
}

void WCKiPhoneProperty::setOwner(WCKiPhonePerson *owner)
{
    setObjectForKey(owner, QStringLiteral("owner"));
}

QVariant WCKiPhoneProperty::valueForKey(const QString &key) const
{
    if (key == kValueKey)
        return value();
    return ManagedObject::valueForKey(key);
}

bool WCKiPhoneProperty::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == kValueKey) {
        setValue(value);
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}

void WCKiPhoneProperty::setValue(const QVariant &value)
{
    ManagedObject::setValueForKey(value, kValueKey);
}

void WCKiPhoneProperty::awakeFromInsert()
{
    ManagedObject::awakeFromInsert();
    setPrimitiveValueForKey(insertionType(), QStringLiteral("type"));
}

QVariant WCKiPhonePostalAddressProperty::value() const
{
    const QVariant stored = primitiveValueForKey(kValueKey);
    if (stored.isValid())
        return stored;
    if (!m_builtValue.isValid()) {
        QVariantMap address;
        for (const auto &[key, attribute] : addressParts()) {
            const QVariant part = primitiveValueForKey(attribute);
            if (part.isValid())
                address.insert(key, part);
        }
        m_builtValue = address;
    }
    return m_builtValue;
}

void WCKiPhonePostalAddressProperty::setValue(const QVariant &value)
{
    const QVariantMap address = value.toMap();
    for (const auto &[key, attribute] : addressParts())
        ManagedObject::setValueForKey(address.value(key), attribute);
    m_builtValue = QVariant();
    ManagedObject::setValueForKey(value, kValueKey);
}

void WCKiPhonePostalAddressProperty::awakeFromFetch()
{
    WCKiPhoneProperty::awakeFromFetch();
    m_builtValue = QVariant();
}
