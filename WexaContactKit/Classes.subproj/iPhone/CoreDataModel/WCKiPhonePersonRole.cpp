#include "WCKiPhonePersonRole.h"

#include "WCKiPhonePerson.h"

WCKiPhonePerson *WCKiPhonePersonRole::owner() const
{
    return qobject_cast<WCKiPhonePerson *>(objectForKey(QStringLiteral("owner")));
}

void WCKiPhonePersonRole::setOwner(WCKiPhonePerson *owner)
{
    setObjectForKey(owner, QStringLiteral("owner"));
}
