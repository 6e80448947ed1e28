#include "WCKiPhoneCategory.h"

#include "WCKiPhoneGroup.h"
#include "WCKiPhoneObjectCasts.h"
#include "WCKiPhonePerson.h"

QList<WCKiPhonePerson *> WCKiPhoneCategory::persons() const
{
    return WCKiPhoneObjectsOfClass<WCKiPhonePerson>(objectsForKey(QStringLiteral("persons")));
}

QList<WCKiPhoneGroup *> WCKiPhoneCategory::groups() const
{
    return WCKiPhoneObjectsOfClass<WCKiPhoneGroup>(objectsForKey(QStringLiteral("groups")));
}
