#include "WCKiPhoneEnterpriseGroupRole.h"

#include "WCKiPhoneGroup.h"
#include "WCKiPhonePerson.h"

WCKiPhonePerson *WCKiPhoneEnterpriseGroupRole::member() const
{
    return qobject_cast<WCKiPhonePerson *>(objectForKey(QStringLiteral("member")));
}

void WCKiPhoneEnterpriseGroupRole::setMember(WCKiPhonePerson *member)
{
    setObjectForKey(member, QStringLiteral("member"));
}

WCKiPhoneGroup *WCKiPhoneEnterpriseGroupRole::enterpriseGroup() const
{
    return qobject_cast<WCKiPhoneGroup *>(objectForKey(QStringLiteral("enterpriseGroup")));
}

void WCKiPhoneEnterpriseGroupRole::setEnterpriseGroup(WCKiPhoneGroup *group)
{
    setObjectForKey(group, QStringLiteral("enterpriseGroup"));
}
