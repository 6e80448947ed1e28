#pragma once

// A group of the phone contact store: a name, members, nested groups and
// categories.

#include "WCKiPhoneRecord.h"

class WCKiPhonePerson;

class WCKiPhoneGroup : public WCKiPhoneRecord
{
    Q_OBJECT
public:
    using WCKiPhoneRecord::WCKiPhoneRecord;

    // A new group inserted into the store's context (nullptr without a store).
    static WCKiPhoneGroup *create(WCKiPhoneAddressBook *addressBook);

    QString name() const { return valueForKey(QStringLiteral("name")).toString(); }
    void setName(const QString &name) { setValueForKey(name, QStringLiteral("name")); }
    bool isEnterpriseGroupValue() const { return valueForKey(QStringLiteral("isEnterpriseGroup")).toBool(); }
    void setIsEnterpriseGroupValue(bool enterprise) { setValueForKey(enterprise, QStringLiteral("isEnterpriseGroup")); }
    QList<WCKiPhonePerson *> members() const;
    QList<WCKiPhoneGroup *> subgroups() const;
    WCKiPhoneGroup *parentGroup() const;

    // UID, GroupName and the category list.
    static QStringList properties();
    QStringList propertiesOfClass() const override { return properties(); }
    // Names the group does not handle are ignored (read as nothing).
    QVariant valueForProperty(const QString &property) const override;
    void setValueForProperty(const QVariant &value, const QString &property) override;
    void removeValueForProperty(const QString &property) override;

    // NO when nothing changes; otherwise the group (and the member) are
    // stamped with one date.
    bool addMember(WCKiPhonePerson *person);
    bool removeMember(WCKiPhonePerson *person);
    bool addSubgroup(WCKiPhoneGroup *group);
    bool removeSubgroup(WCKiPhoneGroup *group);
    // The parent group, when there is one.
    QList<WCKiPhoneGroup *> parentGroups() const;

    void awakeFromInsert() override;
};
