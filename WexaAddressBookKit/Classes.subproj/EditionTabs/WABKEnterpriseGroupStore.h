#pragma once

// The enterprise groups of the contacts module, as the edition tabs reach
// them: the object registered by class name "WABEnterpriseGroupController"
// implements this interface (Q_INTERFACES). The groups stay the store's.

#include <QList>
#include <QObject>
#include <QString>

class WCKOrganizationGroup;

class WABKEnterpriseGroupStore
{
public:
    virtual ~WABKEnterpriseGroupStore() = default;
    virtual QList<WCKOrganizationGroup *> allEnterpriseGroups() = 0;
    // nullptr for an unknown group unique id.
    virtual WCKOrganizationGroup *entGroupWithGroupUid(const QString &uid) = 0;
    // Writes the groups with their organization cards.
    virtual bool save() = 0;

    // The registered store; nullptr when the contacts module has none.
    static WABKEnterpriseGroupStore *shared();
};

#define WABKEnterpriseGroupStore_iid "org.pelmora.WABKEnterpriseGroupStore"
Q_DECLARE_INTERFACE(WABKEnterpriseGroupStore, WABKEnterpriseGroupStore_iid)
