#pragma once

// An enterprise group: an organization card (name, addresses, phones, web
// page, picture and the roles of the members) joined to a plain group that
// holds the members. It can copy the enterprise's data onto its members.
// The card lives in the enterprise group and in the dictionary form its
// owner saves; its writes stay in it.

#include "WCKGroup.h"
#include "WCKPerson.h"

#include <QSet>

class WCKOrganizationGroup
{
public:
    WCKOrganizationGroup();
    ~WCKOrganizationGroup();

    WCKGroupPtr groupRef();
    void setGroupRef(const WCKGroupPtr &group);
    WCKPersonPtr orgContact();
    QVariantMap orgContactAsDictionary() const;
    void orgContactFromDictionary(const QVariantMap &dictionary);

    QString uniqueId();

    QVariant valueForProperty(const QString &property);
    bool setValueForProperty(const QVariant &value, const QString &property);
    bool removeValueForProperty(const QString &property);

    QList<WCKPersonPtr> members() { return groupRef()->members(); }
    bool addMember(const WCKPerson &person) { return groupRef()->addMember(person); }
    bool removeMember(const WCKPerson &person) { return groupRef()->removeMember(person); }
    QList<WCKRecordPtr> subgroups() { return groupRef()->subgroups(); }
    bool addSubgroup(const WCKGroup &group) { return groupRef()->addSubgroup(group); }
    bool removeSubgroup(const WCKGroup &group) { return groupRef()->removeSubgroup(group); }
    QList<WCKRecordPtr> parentGroups() { return groupRef()->parentGroups(); }
    QByteArray imageData() { return orgContact()->imageData(); }
    bool setImageData(const QByteArray &data) { return orgContact()->setImageData(data); }

    // The member's role: the label of the card's related-names entry whose
    // value is the member's unique id.
    QString roleLabelForMember(const WCKPerson &person) const;
    // A label replaces or adds the member's entry; an empty label removes it.
    void setRoleLabel(const QString &label, const WCKPerson &person);

    QSet<QString> categoryIds();
    void addCategoriesIds(const QSet<QString> &ids);
    void removeCategoriesIds(const QSet<QString> &ids);
    void setPrimaryCategory(const QVariant &category);
    QString primaryCategoryId();

    // Copies the card's addresses, phones, home page and name onto the
    // people as the "AddEnterprise..." defaults say; false when
    // "AddEnterpriseValues" is off. Nothing is saved.
    bool updateContactsIfNecessary(const QList<WCKPersonPtr> &people);

    int compareByName(WCKOrganizationGroup &other);
    static platform::ABSearchElement searchElementForProperty(const QString &property, const QString &label,
                                                              const QString &key, const QVariant &value,
                                                              int comparison)
    {
        return WCKGroup::searchElementForProperty(property, label, key, value, comparison);
    }

private:
    WCKPersonPtr m_orgContact;
    WCKGroupPtr m_groupRef;
};

// Members without a role first (by unique id), then by role label.
int WCKOrganizationGroupCompareRole(const WCKPerson &a, const WCKPerson &b, const WCKOrganizationGroup &group);
