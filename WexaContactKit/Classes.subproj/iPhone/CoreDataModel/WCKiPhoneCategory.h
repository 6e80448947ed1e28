#pragma once

// A category of the phone contact store: nothing but the id of a category of
// the category store, shared by the persons and groups filed under it.
// Made on demand when a record is given a category id the store lacks.

#include "platform/objectstore/ManagedObject.h"

class WCKiPhoneGroup;
class WCKiPhonePerson;

class WCKiPhoneCategory : public platform::ManagedObject
{
    Q_OBJECT
public:
    using platform::ManagedObject::ManagedObject;

    QString uniqueId() const { return valueForKey(QStringLiteral("uniqueId")).toString(); }
    void setUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("uniqueId")); }
    QList<WCKiPhonePerson *> persons() const;
    QList<WCKiPhoneGroup *> groups() const;
};
