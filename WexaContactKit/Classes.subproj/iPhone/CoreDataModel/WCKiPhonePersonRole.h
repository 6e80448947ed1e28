#pragma once

// A related name of a phone person: a relation label and either the unique
// id of a record of the same store or a free-text name.

#include "platform/objectstore/ManagedObject.h"

class WCKiPhonePerson;

class WCKiPhonePersonRole : public platform::ManagedObject
{
    Q_OBJECT
public:
    using platform::ManagedObject::ManagedObject;

    QString label() const { return valueForKey(QStringLiteral("label")).toString(); }
    void setLabel(const QString &label) { setValueForKey(label, QStringLiteral("label")); }
    QString relatedUniqueId() const { return valueForKey(QStringLiteral("relatedUniqueId")).toString(); }
    void setRelatedUniqueId(const QString &id) { setValueForKey(id, QStringLiteral("relatedUniqueId")); }
    QString relatedName() const { return valueForKey(QStringLiteral("relatedName")).toString(); }
    void setRelatedName(const QString &name) { setValueForKey(name, QStringLiteral("relatedName")); }
    WCKiPhonePerson *owner() const;
    void setOwner(WCKiPhonePerson *owner);
};
