// The dictionary forms of the phone records: how a record is copied to and
// from the other contact stores, keyed by address book property name.

#include "WCKiPhoneException.h"
#include "WCKiPhoneMultiValue.h"
#include "WCKiPhoneRecord.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABMultiValue.h"

namespace {

QString propertyKey(const QVariant &key)
{
    WCKiPhoneAssert(key.typeId() == QMetaType::QString,
                    QStringLiteral("Invalid Key: must be a kWCK... property as an NSString!"));
    return key.toString();
}

} // namespace

QVariant WCKiPhoneRecord::objectForKey(const QVariant &key) const
{
    return valueForProperty(propertyKey(key));
}

void WCKiPhoneRecord::setObjectForKey(const QVariant &value, const QVariant &key)
{
    setValueForProperty(value, propertyKey(key));
}

QVariantMap WCKiPhoneRecord::dictionaryRepresentation() const
{
    QVariantMap dictionary;
    for (const QString &property : propertiesOfClass()) {
        const QVariant value = valueForProperty(property);
        if (!value.isValid())
            continue;
        // A copy, so later edits of either side stay apart.
        if (const WCKiPhoneMultiValuePtr multiValue = WCKiPhoneMultiValue::fromVariant(value))
            dictionary.insert(property, WCKiPhoneMultiValue::toVariant(multiValue->copy()));
        else
            dictionary.insert(property, value);
    }
    return dictionary;
}

QVariantMap WCKiPhoneRecord::osxDictionaryRepresentation() const
{
    QVariantMap dictionary = dictionaryRepresentation();
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (const WCKiPhoneMultiValuePtr multiValue = WCKiPhoneMultiValue::fromVariant(it.value()))
            it.value() = multiValue->toABMultiValue().toVariant();
    }
    return dictionary;
}

void WCKiPhoneRecord::mergeWithDictionaryRepresentation(const QVariantMap &dictionary)
{
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (it.key() != kWCKHomePageProperty)
            setValueForProperty(it.value(), it.key());
    }
}

void WCKiPhoneRecord::loadFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    for (const QString &property : propertiesOfClass()) {
        const auto it = dictionary.constFind(property);
        if (it != dictionary.cend())
            setValueForProperty(it.value(), property);
        else
            removeValueForProperty(property);
    }
}
