#pragma once

#include "platform/addressbook/ABIdList_p.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABRecord.h"
#include "platform/addressbook/ABSearchElement.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace platform {

class ABGroup;
using ABGroupPtr = std::shared_ptr<ABGroup>;

// A group of persons and of other groups. Membership changes need the group
// and the new member to be stored in the same book.
class ABGroup : public ABRecord
{
public:
    static ABGroupPtr create();
    static ABGroupPtr createWithUniqueId(const QString &uniqueId);

    QString className() const override;

    virtual QList<ABPersonPtr> members() const;
    QList<ABGroupPtr> subgroups() const;
    QList<ABGroupPtr> parentGroups() const;

    virtual bool addMember(const ABPersonPtr &person);
    virtual bool removeMember(const ABPersonPtr &person);
    // Refuses a group that contains this one (a cycle) or the group itself.
    bool addSubgroup(const ABGroupPtr &group);
    bool removeSubgroup(const ABGroupPtr &group);

    // The entry of the person's multi-value property chosen for this group
    // (a mailing list's address, for instance).
    bool setDistributionIdentifier(const QString &identifier, const QString &property, const ABPersonPtr &person);
    QString distributionIdentifier(const QString &property, const ABPersonPtr &person) const;

    static int addPropertiesAndTypes(const QVariantMap &namesAndTypes);
    static int removeProperties(const QStringList &names);
    static QStringList properties();
    static int typeOfProperty(const QString &property);
    static ABSearchElement searchElementForProperty(const QString &property, const QString &label,
                                                    const QString &key, const QVariant &value, int comparison);

protected:
    using ABRecord::ABRecord;

private:
    friend class ABAddressBook;
    friend class ABRecordStore;
    friend class ABSmartGroup;
    friend class ABPerson;
    ABIdList m_memberIds;
    QStringList m_subgroupIds;
    // "<person uid>\n<property>" -> entry identifier
    QHash<QString, QString> m_distribution;
};

// A group whose members are the persons its search element matches, looked
// up at each call so that they follow every change of the records.
class ABSmartGroup : public ABGroup
{
public:
    static std::shared_ptr<ABSmartGroup> create(const ABSearchElement &element = {});
    static std::shared_ptr<ABSmartGroup> createWithUniqueId(const QString &uniqueId);

    QString className() const override;
    QList<ABPersonPtr> members() const override;
    bool addMember(const ABPersonPtr &person) override;    // always refused
    bool removeMember(const ABPersonPtr &person) override; // always refused

    ABSearchElement searchElement() const;
    bool setSearchElement(const ABSearchElement &element);
    // True when the group was read from the file with a search element that
    // could not be read back (damaged, or nested too deeply): it has none.
    bool searchElementIsUnreadable() const;
    // Whether the group's rule was changed since it was last looked at, and
    // whether such changes are tracked: flags of the group itself, so every
    // wrapper of it reads the same (kept in memory, not in the file).
    bool isModified() const { return m_modified; }
    void setIsModified(bool modified) { m_modified = modified; }
    bool tracksModification() const { return m_tracksModification; }
    void setTracksModification(bool tracks) { m_tracksModification = tracks; }

    // Every smart group of the shared book.
    static QList<std::shared_ptr<ABSmartGroup>> smartGroups();

private:
    using ABGroup::ABGroup;
    friend class ABAddressBook;
    friend class ABRecordStore;
    ABSearchElement m_element;
    bool m_elementUnreadable = false;
    bool m_modified = false;
    bool m_tracksModification = false;
};

using ABSmartGroupPtr = std::shared_ptr<ABSmartGroup>;

} // namespace platform
