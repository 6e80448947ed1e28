#pragma once

// A group of a snapshot sent to peers: a tree node whose data is the group's
// properties, whose children are its subgroups, with the ids of its member
// contacts. Its parent and its snapshot are weak links.

#include "WCKPerson.h"
#include "WCKRecord.h"
#include "WFKNode.h"

#include <QSet>

class WCKRemoteAddressBook;
class WCKRemoteGroup;
using WCKRemoteGroupPtr = std::shared_ptr<WCKRemoteGroup>;

class WCKRemoteGroup : public WFKNode, public WCKRecord
{
public:
    WCKRemoteGroup();
    static WCKRemoteGroupPtr create(const std::shared_ptr<WCKRemoteAddressBook> &snapshot = nullptr);

    std::shared_ptr<WCKRemoteAddressBook> attachedRemoteAB() const { return m_attached.lock(); }
    void setAttachedRemoteAB(const std::shared_ptr<WCKRemoteAddressBook> &snapshot) { m_attached = snapshot; }

    QString uniqueId() const override;
    QVariant valueForProperty(const QString &property) const override;
    // A nil value or an empty property is refused.
    bool setValueForProperty(const QVariant &value, const QString &property) override;
    bool removeValueForProperty(const QString &property) override;
    QVariant valueForKey(const QString &key) const override;

    QSet<QString> memberUids() const { return m_memberUids; }
    QList<WCKPersonPtr> members() const;
    bool addMember(const WCKPerson &person);
    bool removeMember(const WCKPerson &person);
    bool addMembers(const QList<WCKPersonPtr> &people);
    bool removeMembers(const QList<WCKPersonPtr> &people);
    void parentToMemberUID(const QString &uid) { m_memberUids.insert(uid); }
    void unparentFromMemberUID(const QString &uid) { m_memberUids.remove(uid); }
    void removeAllMembers();

    QList<WCKRemoteGroupPtr> subgroups() const;
    // Refused for the group itself, a group already below it and one of its
    // ancestors; the group leaves the snapshot's top level.
    bool addSubgroup(const WCKRemoteGroupPtr &group);
    // Puts the group back at the snapshot's top level.
    bool removeSubgroup(const WCKRemoteGroupPtr &group);
    bool addSubgroups(const QList<WCKRemoteGroupPtr> &groups);
    bool removeSubgroups(const QList<WCKRemoteGroupPtr> &groups);
    QList<WCKRemoteGroupPtr> parentGroups() const;

    void replaceWithWCKGroup(const class WCKGroup &group);
    WCKRemoteGroupPtr remoteCopy() const;
    WCKRemoteGroupPtr deepRemoteCopy() const;
    int compareGroupByName(const WCKRemoteGroup &other) const;
    int compareGroupByCount(const WCKRemoteGroup &other) const;

    // Same group: same object or equal unique ids.
    bool isSameGroup(const WCKRemoteGroup &other) const;
    // The node of the subtree (the receiver included) that is the same group, depth first.
    WCKRemoteGroupPtr recursiveFindNodeEqualToNode(const WCKRemoteGroup &group) const;

    QString archiveClassName() const override;
    QStringList archiveSuperclassNames() const override { return {QStringLiteral("WFKNode")}; }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    static platform::CodingPtr decode(platform::KeyedUnarchiver &coder);

    static constexpr int kMaxMembers = 200000;
    static constexpr int kMaxProperties = 100;

protected:
    WFKNodePtr makeNodeWithData(const QVariant &data) const override;

private:
    WCKRemoteGroupPtr selfGroup() const;
    std::weak_ptr<WCKRemoteAddressBook> m_attached;
    QSet<QString> m_memberUids;
};
