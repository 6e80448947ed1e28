#include "WCKiPhoneGroup.h"

#include "WCKGlobals.h"
#include "WCKiPhoneAddressBook.h"
#include "WCKiPhoneAddressBookManagedObjectContext.h"
#include "WCKiPhoneObjectCasts.h"
#include "WCKiPhonePerson.h"

#include "WFKStringAdditions.h"

WCKiPhoneGroup *WCKiPhoneGroup::create(WCKiPhoneAddressBook *addressBook)
{
    if (!addressBook || !addressBook->managedObjectContext())
        return nullptr;
    return addressBook->managedObjectContext()->insertNewObject<WCKiPhoneGroup>(QStringLiteral("Group"));
}

void WCKiPhoneGroup::awakeFromInsert()
{
    WCKiPhoneRecord::awakeFromInsert();
    setPrimitiveValueForKey(WFKStringAdditions::uniqueString() + QStringLiteral(":ABGroup"), QStringLiteral("uniqueId"));
}

QList<WCKiPhonePerson *> WCKiPhoneGroup::members() const
{
    return WCKiPhoneObjectsOfClass<WCKiPhonePerson>(objectsForKey(QStringLiteral("members")));
}

QList<WCKiPhoneGroup *> WCKiPhoneGroup::subgroups() const
{
    return WCKiPhoneObjectsOfClass<WCKiPhoneGroup>(objectsForKey(QStringLiteral("subgroups")));
}

WCKiPhoneGroup *WCKiPhoneGroup::parentGroup() const
{
    return qobject_cast<WCKiPhoneGroup *>(relatedObject(QStringLiteral("parentGroup")));
}

QStringList WCKiPhoneGroup::properties()
{
    return {kWCKUIDProperty, kWCKGroupNameProperty, kWCKLabelProperty};
}

QVariant WCKiPhoneGroup::valueForProperty(const QString &property) const
{
    const QVariant base = WCKiPhoneRecord::valueForProperty(property);
    if (base.isValid())
        return base;
    if (property == kWCKGroupNameProperty)
        return valueForKey(QStringLiteral("name"));
    if (property == kWCKLabelProperty)
        return categoriesMultiValue();
    return {};
}

void WCKiPhoneGroup::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!value.isValid())
        return;
    if (property == kWCKUIDProperty)
        setUniqueId(value.toString());
    else if (property == kWCKGroupNameProperty)
        setName(value.toString());
    else if (property == kWCKLabelProperty)
        setCategoriesFromMultiValue(value);
    else if (property == kWCKModificationDateProperty || property == kWCKCreationDateProperty)
        WCKiPhoneRecord::setValueForProperty(value, property);
    if (property != kWCKModificationDateProperty)
        stampModificationDate();
}

void WCKiPhoneGroup::removeValueForProperty(const QString &property)
{
    if (property == kWCKUIDProperty)
        setValueForKey(QVariant(), QStringLiteral("uniqueId"));
    else if (property == kWCKGroupNameProperty)
        setValueForKey(QVariant(), QStringLiteral("name"));
    else
        return;
    stampModificationDate();
}

bool WCKiPhoneGroup::addMember(WCKiPhonePerson *person)
{
    if (!person || objectsForKey(QStringLiteral("members")).contains(person))
        return false;
    addObject(person, QStringLiteral("members"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    stampModificationDate(now);
    person->setValueForProperty(now, kWCKModificationDateProperty);
    return true;
}

bool WCKiPhoneGroup::removeMember(WCKiPhonePerson *person)
{
    if (!person || !objectsForKey(QStringLiteral("members")).contains(person))
        return false;
    removeObject(person, QStringLiteral("members"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    stampModificationDate(now);
    person->setValueForProperty(now, kWCKModificationDateProperty);
    return true;
}

bool WCKiPhoneGroup::addSubgroup(WCKiPhoneGroup *group)
{
    if (!group || objectsForKey(QStringLiteral("subgroups")).contains(group))
        return false;
    addObject(group, QStringLiteral("subgroups"));
    stampModificationDate();
    return true;
}

bool WCKiPhoneGroup::removeSubgroup(WCKiPhoneGroup *group)
{
    if (!group || !objectsForKey(QStringLiteral("subgroups")).contains(group))
        return false;
    removeObject(group, QStringLiteral("subgroups"));
    stampModificationDate();
    return true;
}

QList<WCKiPhoneGroup *> WCKiPhoneGroup::parentGroups() const
{
    if (WCKiPhoneGroup *parent = parentGroup())
        return {parent};
    return {};
}
