#pragma once

// A group of the address book as a record of the contact store. The wrapper
// keeps no copy of the group's values, so it reflects every change at once.

#include "WCKPerson.h"
#include "WCKRecord.h"

#include "platform/addressbook/ABGroup.h"

#include <QSet>

class WCKGroup;
class WCKRemoteGroup;
using WCKGroupPtr = std::shared_ptr<WCKGroup>;

class WCKGroup : public WCKRecord
{
public:
    // Wraps a new group (not in the book until the store adds it).
    WCKGroup();
    explicit WCKGroup(const platform::ABGroupPtr &group);
    ~WCKGroup() override;

    // The group of a dictionary: the book's group when it holds the unique
    // id, else a new group with that id and the dictionary's values.
    static WCKGroupPtr groupFromDictionary(const QVariantMap &dictionary, platform::ABAddressBook *book = nullptr);

    QString uniqueId() const override;
    QVariant valueForProperty(const QString &property) const override;
    bool setValueForProperty(const QVariant &value, const QString &property) override;
    bool removeValueForProperty(const QString &property) override;
    bool setObjectForKey(const QVariant &value, const QString &property) { return setValueForProperty(value, property); }
    bool removeObjectForKey(const QString &property) { return removeValueForProperty(property); }
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    static QString keyForProperty(const QString &property);
    static QString propertyForKey(const QString &key);
    static int addPropertiesAndTypes(const QVariantMap &namesAndTypes);
    static int removeProperties(const QStringList &names);
    static QStringList properties();
    static int typeOfProperty(const QString &property);
    static platform::ABSearchElement searchElementForProperty(const QString &property, const QString &label,
                                                              const QString &key, const QVariant &value,
                                                              int comparison);
    static QStringList defaultGroupProperties();
    static void loadDefaultProperties();

    platform::ABGroupPtr abGroup() const { return m_group; }
    QString displayName() const;
    QVariantMap dictionaryRepresentation() const;

    // Membership, as records of the shared store (unknown ones left out).
    QList<WCKPersonPtr> members() const;
    QList<WCKRecordPtr> subgroups() const;
    QList<WCKRecordPtr> parentGroups() const;
    bool addMember(const WCKPerson &person);
    bool removeMember(const WCKPerson &person);
    bool addSubgroup(const WCKGroup &group);
    bool removeSubgroup(const WCKGroup &group);
    bool addMembers(const QList<WCKPersonPtr> &people);
    bool removeMembers(const QList<WCKPersonPtr> &people);
    // Removes every member; stops and answers false at the first refusal.
    bool removeAllMembers();
    void replaceWithWCKGroup(const WCKGroup &other);
    bool setDistributionIdentifier(const QString &identifier, const QString &property, const WCKPerson &person);
    QString distributionIdentifier(const QString &property, const WCKPerson &person) const;

    // Categories (kWCKLabelProperty).
    QSet<QString> categoryIds() const;
    QString primaryCategoryId() const;
    void addCategoriesIds(const QSet<QString> &ids);
    void removeCategoriesIds(const QSet<QString> &ids);
    void setPrimaryCategory(const QVariant &category);
    void setPrimaryCategoryId(const QString &id);

    int compareGroupByName(const WCKGroup &other) const;
    int compareGroupByCount(const WCKGroup &other) const;

    // Snapshots for peers: properties and members (and one level of subgroups).
    std::shared_ptr<WCKRemoteGroup> remoteCopy() const;
    std::shared_ptr<WCKRemoteGroup> deepRemoteCopy() const;

    virtual bool isSmartGroup() const { return false; }

protected:
    platform::ABGroupPtr m_group;
};

// Plain groups before smart groups, then by name (context unused).
int WCKGroupCompareTypeAndName(const WCKGroup &a, const WCKGroup &b, void *context = nullptr);

// A smart group: members follow from its search element.
class WCKSmartGroup : public WCKGroup
{
public:
    WCKSmartGroup();
    // The wrapper of a smart group of the book. nullptr, with a log line,
    // when the group is a plain one (error says so) or when its stored
    // search element could not be read back: such a group is left out of
    // the store's group table rather than listed with no members.
    static std::shared_ptr<WCKSmartGroup> smartGroupWithABGroup(const platform::ABGroupPtr &group,
                                                               QString *error = nullptr);

    platform::ABSearchElement searchElement() const;
    bool setSearchElement(const platform::ABSearchElement &element);
    // Flags of the wrapped smart group, shared by every wrapper of it.
    bool isModified() const;
    void setIsModified(bool modified);
    bool tracksModification() const;
    void setTracksModification(bool tracks);
    bool isSmartGroup() const override { return true; }

    // The store's records of every smart group of the book.
    static QList<WCKRecordPtr> smartGroups();

private:
    explicit WCKSmartGroup(const platform::ABGroupPtr &group) : WCKGroup(group) {}
    platform::ABSmartGroupPtr smart() const;
};
