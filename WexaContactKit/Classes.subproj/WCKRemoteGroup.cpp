#include "WCKRemoteGroup.h"

#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKRemoteAddressBook.h"
#include "WFKNodeCoding.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"

#include <algorithm>

using namespace platform;

namespace {

const QString kAttachedKey = QStringLiteral("WCKRemoteGroup_attachedRemoteAB");
const QString kMembersKey = QStringLiteral("WCKRemoteGroup_memberUids");

} // namespace

WCKRemoteGroup::WCKRemoteGroup() : WFKNode(QVariant(QVariantMap())) {}

WCKRemoteGroupPtr WCKRemoteGroup::create(const std::shared_ptr<WCKRemoteAddressBook> &snapshot)
{
    auto group = std::make_shared<WCKRemoteGroup>();
    group->setAttachedRemoteAB(snapshot);
    return group;
}

WFKNodePtr WCKRemoteGroup::makeNodeWithData(const QVariant &data) const
{
    auto node = std::make_shared<WCKRemoteGroup>();
    node->setNodeData(data.toMap());
    return node;
}

WCKRemoteGroupPtr WCKRemoteGroup::selfGroup() const
{
    return std::static_pointer_cast<WCKRemoteGroup>(self());
}

QString WCKRemoteGroup::uniqueId() const { return valueForProperty(kABUIDProperty).toString(); }

QVariant WCKRemoteGroup::valueForProperty(const QString &property) const
{
    return nodeData().toMap().value(property);
}

bool WCKRemoteGroup::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!value.isValid() || property.isEmpty()) {
        // The value itself stays out of the log: record contents are never logged.
        log(QStringLiteral("WCKRemoteGroup: setValue:forProperty:, Trying to insert value(%1) for property(%2)")
                .arg(value.isValid() ? QStringLiteral("...") : QStringLiteral("nil"),
                     property.isEmpty() ? QStringLiteral("nil") : property));
        return false;
    }
    if (QVariantMap *data = mutableDataMap())
        data->insert(property, value);
    else
        setNodeData(QVariantMap{{property, value}});
    return true;
}

bool WCKRemoteGroup::removeValueForProperty(const QString &property)
{
    if (QVariantMap *data = mutableDataMap())
        data->remove(property);
    return true;
}

QVariant WCKRemoteGroup::valueForKey(const QString &key) const
{
    const QString property = WCKGroup::propertyForKey(key);
    if (!property.isEmpty())
        return valueForProperty(property);
    if (key == QLatin1String("displayName")) {
        const QString name = valueForProperty(kABGroupNameProperty).toString();
        return name.isEmpty() ? WCKLocalizedString(QStringLiteral("No Name")) : name;
    }
    return {};
}

QList<WCKPersonPtr> WCKRemoteGroup::members() const
{
    QList<WCKPersonPtr> out;
    const auto snapshot = attachedRemoteAB();
    if (!snapshot)
        return out;
    QStringList ids(m_memberUids.begin(), m_memberUids.end());
    std::sort(ids.begin(), ids.end());
    for (const WCKRecordPtr &record : snapshot->existingRecordsForUniqueIds(ids))
        if (auto person = std::dynamic_pointer_cast<WCKPerson>(record))
            out << person;
    return out;
}

bool WCKRemoteGroup::addMember(const WCKPerson &person)
{
    const QString uid = person.uniqueId();
    if (uid.isEmpty() || m_memberUids.contains(uid))
        return false;
    m_memberUids.insert(uid);
    return true;
}

bool WCKRemoteGroup::removeMember(const WCKPerson &person) { return m_memberUids.remove(person.uniqueId()); }

bool WCKRemoteGroup::addMembers(const QList<WCKPersonPtr> &people)
{
    for (auto it = people.crbegin(); it != people.crend(); ++it)
        if (*it)
            addMember(**it);
    return true;
}

bool WCKRemoteGroup::removeMembers(const QList<WCKPersonPtr> &people)
{
    for (auto it = people.crbegin(); it != people.crend(); ++it)
        if (*it)
            removeMember(**it);
    return true;
}

// Every member id goes, also those of contacts the snapshot does not hold
// (or every one while the group is not attached): a group replaced by the
// book's keeps none of its former members.
void WCKRemoteGroup::removeAllMembers() { m_memberUids.clear(); }

QList<WCKRemoteGroupPtr> WCKRemoteGroup::subgroups() const
{
    QList<WCKRemoteGroupPtr> out;
    for (const WFKNodePtr &child : children())
        if (auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(child))
            out << group;
    return out;
}

bool WCKRemoteGroup::isSameGroup(const WCKRemoteGroup &other) const
{
    return this == &other || (!uniqueId().isEmpty() && uniqueId() == other.uniqueId());
}

WCKRemoteGroupPtr WCKRemoteGroup::recursiveFindNodeEqualToNode(const WCKRemoteGroup &group) const
{
    if (isSameGroup(group))
        return selfGroup();
    for (const WCKRemoteGroupPtr &child : subgroups())
        if (WCKRemoteGroupPtr found = child->recursiveFindNodeEqualToNode(group))
            return found;
    return nullptr;
}

bool WCKRemoteGroup::addSubgroup(const WCKRemoteGroupPtr &group)
{
    // Refused when the group already stands in the receiver's subtree, and
    // when the receiver stands in the group's (that would close a cycle).
    if (!group || recursiveFindNodeEqualToNode(*group) || group->recursiveFindNodeEqualToNode(*this))
        return false;
    if (WFKNodePtr oldParent = group->nodeParent())
        oldParent->removeChild(group);
    appendChild(group);
    if (const auto snapshot = attachedRemoteAB())
        snapshot->removeRootGroupNode(*group);
    return true;
}

bool WCKRemoteGroup::removeSubgroup(const WCKRemoteGroupPtr &group)
{
    if (!group)
        return false;
    const QList<WCKRemoteGroupPtr> subs = subgroups();
    const auto it = std::find_if(subs.cbegin(), subs.cend(), [&](const auto &s) { return s->isSameGroup(*group); });
    if (it == subs.cend())
        return false;
    const WCKRemoteGroupPtr child = *it;
    removeChild(child);
    if (const auto snapshot = attachedRemoteAB(); snapshot && !snapshot->forestContains(*child))
        snapshot->appendRootGroupNode(child);
    return true;
}

bool WCKRemoteGroup::addSubgroups(const QList<WCKRemoteGroupPtr> &groups)
{
    for (auto it = groups.crbegin(); it != groups.crend(); ++it)
        addSubgroup(*it);
    return true;
}

bool WCKRemoteGroup::removeSubgroups(const QList<WCKRemoteGroupPtr> &groups)
{
    for (auto it = groups.crbegin(); it != groups.crend(); ++it)
        removeSubgroup(*it);
    return true;
}

QList<WCKRemoteGroupPtr> WCKRemoteGroup::parentGroups() const
{
    if (auto parent = std::dynamic_pointer_cast<WCKRemoteGroup>(nodeParent()))
        return {parent};
    return {};
}

void WCKRemoteGroup::replaceWithWCKGroup(const WCKGroup &group)
{
    removeAllMembers();
    addMembers(group.members());
    for (const QString &property : {kABCreationDateProperty, kABModificationDateProperty, kABGroupNameProperty}) {
        const QVariant value = group.valueForProperty(property);
        if (value.isValid())
            setValueForProperty(value, property);
    }
}

WCKRemoteGroupPtr WCKRemoteGroup::remoteCopy() const
{
    auto copy = create();
    for (const QString &property : {kABUIDProperty, kABCreationDateProperty, kABModificationDateProperty}) {
        const QVariant value = valueForProperty(property);
        if (value.isValid())
            copy->setValueForProperty(value, property);
    }
    copy->setValueForProperty(valueForKey(QStringLiteral("displayName")), kABGroupNameProperty);
    for (const WCKPersonPtr &member : members())
        copy->addMember(*member);
    return copy;
}

WCKRemoteGroupPtr WCKRemoteGroup::deepRemoteCopy() const
{
    auto copy = remoteCopy();
    for (const WCKRemoteGroupPtr &sub : subgroups())
        copy->addSubgroup(sub->remoteCopy());
    return copy;
}

int WCKRemoteGroup::compareGroupByName(const WCKRemoteGroup &other) const
{
    return WCKCompareGroupNames(valueForProperty(kABGroupNameProperty).toString(), uniqueId(),
                                other.valueForProperty(kABGroupNameProperty).toString(), other.uniqueId());
}

int WCKRemoteGroup::compareGroupByCount(const WCKRemoteGroup &other) const
{
    return WCKCompareGroupCounts(members().size(), uniqueId(), other.members().size(), other.uniqueId());
}

QString WCKRemoteGroup::archiveClassName() const { return QStringLiteral("WCKRemoteGroup"); }

void WCKRemoteGroup::encodeWithCoder(KeyedArchiver &coder) const
{
    WFKNode::encodeWithCoder(coder);
    const auto snapshot = attachedRemoteAB();
    const Coding *attached = snapshot && snapshot.get() == WCKRemoteAddressBook::snapshotBeingEncoded()
        ? static_cast<const Coding *>(snapshot.get())
        : nullptr;
    QStringList members(m_memberUids.begin(), m_memberUids.end());
    std::sort(members.begin(), members.end());
    if (WFKSequentialNodeCoding::isActive()) {
        coder.encodeCodingObject(attached);
        coder.encodeObject(QVariant(members));
        return;
    }
    coder.encodeCodingObject(attached, kAttachedKey);
    coder.encodeObject(QVariant(members), kMembersKey);
}

CodingPtr WCKRemoteGroup::decode(KeyedUnarchiver &coder)
{
    auto group = std::make_shared<WCKRemoteGroup>();
    coder.setDecodedObject(group);
    group->initWithCoder(coder);
    const bool keyed = coder.containsValueForKey(kMembersKey);
    const CodingPtr attached = keyed ? coder.decodeCodingObject(kAttachedKey) : coder.decodeCodingObject();
    const QVariant members = keyed ? coder.decodeObject(kMembersKey) : coder.decodeObject();
    const auto fail = [&](const char *why) {
        coder.failWithError(QStringLiteral("WCKRemoteGroup: %1").arg(QLatin1String(why)));
        return CodingPtr();
    };
    if (!coder.isValid())
        return {};
    if (group->nodeParent() && !std::dynamic_pointer_cast<WCKRemoteGroup>(group->nodeParent()))
        return fail("a parent that is not a group");
    for (const WFKNodePtr &child : group->children())
        if (!std::dynamic_pointer_cast<WCKRemoteGroup>(child))
            return fail("a subgroup that is not a group");
    if (group->nodeData().metaType().id() != QMetaType::QVariantMap)
        return fail("no property dictionary");
    const QVariantMap data = group->nodeData().toMap();
    if (data.size() > kMaxProperties || !data.value(kABUIDProperty).toString().contains(QLatin1String("Group")))
        return fail("malformed properties");
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const int type = it.value().metaType().id();
        if (type != QMetaType::QString && type != QMetaType::QDateTime)
            return fail("a property of an unexpected kind");
    }
    auto snapshot = std::dynamic_pointer_cast<WCKRemoteAddressBook>(attached);
    if (attached && !snapshot)
        return fail("a back link to something other than a snapshot");
    if (members.isValid()) {
        const int type = members.metaType().id();
        if ((type != QMetaType::QVariantList && type != QMetaType::QStringList) || members.toList().size() > kMaxMembers)
            return fail("malformed member ids");
        for (const QVariant &id : members.toList()) {
            if (id.metaType().id() != QMetaType::QString)
                return fail("malformed member ids");
            group->m_memberUids.insert(id.toString());
        }
    }
    group->m_attached = snapshot;
    return group;
}
