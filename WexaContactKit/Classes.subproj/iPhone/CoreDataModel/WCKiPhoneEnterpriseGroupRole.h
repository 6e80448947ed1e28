#pragma once

// The role of a member in an enterprise group of the phone contact store.

#include "platform/objectstore/ManagedObject.h"

class WCKiPhoneGroup;
class WCKiPhonePerson;

class WCKiPhoneEnterpriseGroupRole : public platform::ManagedObject
{
    Q_OBJECT
public:
    using platform::ManagedObject::ManagedObject;

    QString label() const { return valueForKey(QStringLiteral("label")).toString(); }
    void setLabel(const QString &label) { setValueForKey(label, QStringLiteral("label")); }
    WCKiPhonePerson *member() const;
    void setMember(WCKiPhonePerson *member);
    WCKiPhoneGroup *enterpriseGroup() const;
    void setEnterpriseGroup(WCKiPhoneGroup *group);
};
