#include "WCKRemoteAddressBook.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WFKNodeCoding.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"

#include <QSet>

#include <optional>

using namespace platform;

namespace {

const QString kPeopleKey = QStringLiteral("WCKRemoteAB_personUidToWCKPerson");
const QString kGroupsKey = QStringLiteral("WCKRemoteAB_groupUidToWCKGroup");
const QString kMeKey = QStringLiteral("WCKRemoteAB_me");
const QString kCountryKey = QStringLiteral("WCKRemoteAB_defaultCountryCode");
const QString kOrderingKey = QStringLiteral("WCKRemoteAB_defaultNameOrdering");
const QString kRootsKey = QStringLiteral("WCKRemoteAB_rootGroupNodes");

thread_local const WCKRemoteAddressBook *t_encoding = nullptr;

struct EncodingScope
{
    explicit EncodingScope(const WCKRemoteAddressBook *snapshot) : previous(t_encoding) { t_encoding = snapshot; }
    ~EncodingScope() { t_encoding = previous; }
    const WCKRemoteAddressBook *previous;
};

template<class T>
std::shared_ptr<T> codedAs(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<CodingPtr>() ? std::dynamic_pointer_cast<T>(value.value<CodingPtr>())
                                                                 : nullptr;
}

template<class Node>
QVariant codingList(const QList<std::shared_ptr<Node>> &nodes)
{
    QVariantList list;
    for (const auto &node : nodes)
        list << QVariant::fromValue<CodingPtr>(node);
    return list;
}

// Registered at load time so that archives can be read before any snapshot is made.
const bool s_registered = [] {
    WCKPerson::registerArchiveClasses();
    KeyedUnarchiver::registerClass(QStringLiteral("WCKRemotePerson"), &WCKRemotePerson::decode);
    KeyedUnarchiver::registerClass(QStringLiteral("WCKRemoteGroup"), &WCKRemoteGroup::decode);
    KeyedUnarchiver::registerClass(QStringLiteral("WCKRemoteAddressBook"), &WCKRemoteAddressBook::decode);
    return true;
}();

} // namespace

WCKRemoteAddressBook::WCKRemoteAddressBook(Tag) {}
WCKRemoteAddressBook::~WCKRemoteAddressBook() = default;

std::shared_ptr<WCKRemoteAddressBook> WCKRemoteAddressBook::create()
{
    return std::make_shared<WCKRemoteAddressBook>(Tag{});
}

std::shared_ptr<WCKRemoteAddressBook> WCKRemoteAddressBook::selfSnapshot() const
{
    return std::static_pointer_cast<WCKRemoteAddressBook>(std::const_pointer_cast<Coding>(weak_from_this().lock()));
}

WCKRemoteGroupPtr WCKRemoteAddressBook::convertGroup(const WCKGroup &group, QSet<QString> &pending)
{
    if (!pending.contains(group.uniqueId()))
        return nullptr;
    auto copy = group.remoteCopy();
    copy->setAttachedRemoteAB(selfSnapshot());
    if (recordForUniqueId(group.uniqueId()))
        log(QStringLiteral("** WARNING ** WCKRemoteGroup with UID: %1 already exists in our structure !! it should "
                           "not have been added twice ?!")
                .arg(group.uniqueId()));
    else
        enterGroup(copy);
    pending.remove(group.uniqueId());
    for (const WCKRecordPtr &record : group.subgroups())
        if (auto sub = std::dynamic_pointer_cast<WCKGroup>(record))
            if (auto converted = convertGroup(*sub, pending))
                copy->appendChild(converted);
    return copy;
}

std::shared_ptr<WCKRemoteAddressBook> WCKRemoteAddressBook::createFromAddressBook(const WCKAddressBook &store)
{
    auto snapshot = create();
    for (const WCKPersonPtr &person : store.people()) {
        auto copy = person->remoteCopy();
        copy->setAttachedRemoteAB(snapshot);
        snapshot->enterPerson(copy);
    }
    QList<WCKGroupPtr> groups;
    QSet<QString> pending;
    for (const WCKRecordPtr &record : store.groups())
        if (auto group = std::dynamic_pointer_cast<WCKGroup>(record)) {
            groups << group;
            pending.insert(group->uniqueId());
        }
    // A stable order, so that a group below several parents lands under the same one each time.
    std::sort(groups.begin(), groups.end(),
              [](const WCKGroupPtr &a, const WCKGroupPtr &b) { return a->compareGroupByName(*b) < 0; });
    for (const WCKGroupPtr &group : groups)
        if (group->parentGroups().isEmpty() && pending.contains(group->uniqueId()))
            if (auto root = snapshot->convertGroup(*group, pending))
                snapshot->m_rootGroupNodes << root;
    for (const WCKGroupPtr &group : groups) {
        if (!pending.contains(group->uniqueId()))
            continue;
        auto copy = group->remoteCopy();
        copy->setAttachedRemoteAB(snapshot);
        snapshot->m_rootGroupNodes << copy;
        snapshot->enterGroup(copy);
        pending.remove(group->uniqueId());
    }
    return snapshot;
}

void WCKRemoteAddressBook::attachRecordsToRemoteAddressBook(const std::shared_ptr<WCKRemoteAddressBook> &snapshot)
{
    for (const WCKPersonPtr &person : people())
        if (auto remote = std::dynamic_pointer_cast<WCKRemotePerson>(person))
            remote->setAttachedRemoteAB(snapshot);
    if (auto remoteMe = std::dynamic_pointer_cast<WCKRemotePerson>(me()))
        remoteMe->setAttachedRemoteAB(snapshot);
    for (const WCKRecordPtr &record : groups())
        if (auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(record))
            group->setAttachedRemoteAB(snapshot);
    if (m_rootGroup)
        m_rootGroup->setAttachedRemoteAB(snapshot);
}

bool WCKRemoteAddressBook::setMe(const WCKPersonPtr &)
{
    log(QStringLiteral("trying to set a 'Me' on a WCKRemoteAddressBook"));
    return false;
}

bool WCKRemoteAddressBook::save() { return saveAndReturnError(nullptr); }

bool WCKRemoteAddressBook::saveAndReturnError(QString *error)
{
    if (error)
        *error = QStringLiteral("trying to save a WCKRemoteAddressBook");
    log(QStringLiteral("trying to save a WCKRemoteAddressBook"));
    return false;
}

QList<WCKRecordPtr> WCKRemoteAddressBook::recordsMatchingSearchElement(const ABSearchElement &)
{
    log(QStringLiteral("trying to retrieve a ABSearchElement on a REMOTE WCKRemoteAddressBook"));
    return {};
}

QString WCKRemoteAddressBook::formattedAddressFromDictionary(const QVariantMap &address) const
{
    if (ABAddressBook *book = WCKAddressBook::currentABAddressBook())
        return book->formattedAddressFromDictionary(address);
    return WCKAddressBook::formattedAddressFromDictionary(address);
}

void WCKRemoteAddressBook::appendRootGroupNode(const WCKRemoteGroupPtr &node)
{
    if (node)
        m_rootGroupNodes << node;
}

void WCKRemoteAddressBook::removeRootGroupNode(const WCKRemoteGroup &node)
{
    m_rootGroupNodes.removeIf([&](const WCKRemoteGroupPtr &root) { return root->isSameGroup(node); });
}

bool WCKRemoteAddressBook::forestContains(const WCKRemoteGroup &group) const
{
    for (auto it = m_rootGroupNodes.crbegin(); it != m_rootGroupNodes.crend(); ++it)
        if ((*it)->recursiveFindNodeEqualToNode(group))
            return true;
    return false;
}

WCKRemoteGroupPtr WCKRemoteAddressBook::rootGroup()
{
    if (!m_rootGroup) {
        m_rootGroup = WCKRemoteGroup::create(selfSnapshot());
        m_rootGroup->setValueForProperty(WCKLocalizedString(QStringLiteral("All Contacts")), kABGroupNameProperty);
        for (const WCKPersonPtr &person : people())
            m_rootGroup->addMember(*person);
    }
    return m_rootGroup;
}

bool WCKRemoteAddressBook::addRecord(const WCKRecordPtr &record)
{
    if (auto person = std::dynamic_pointer_cast<WCKRemotePerson>(record)) {
        person->setAttachedRemoteAB(selfSnapshot());
        enterPerson(person);
        if (m_rootGroup)
            m_rootGroup->addMember(*person);
        return true;
    }
    if (auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(record)) {
        if (forestContains(*group))
            return false;
        m_rootGroupNodes << group;
        group->setAttachedRemoteAB(selfSnapshot());
        enterGroup(group);
        return true;
    }
    log(QStringLiteral("WCKRemoteAddressBook: addRecord: trying to add a non 'remote compatible' record!"));
    return false;
}

bool WCKRemoteAddressBook::removeRecord(const WCKRecordPtr &record)
{
    if (auto person = std::dynamic_pointer_cast<WCKRemotePerson>(record)) {
        auto stored = std::dynamic_pointer_cast<WCKRemotePerson>(recordForUniqueId(person->uniqueId()));
        if (!stored)
            stored = person;
        const QList<WCKRecordPtr> parents = stored->parentGroups();
        for (auto it = parents.crbegin(); it != parents.crend(); ++it) {
            if (auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(*it))
                group->unparentFromMemberUID(stored->uniqueId());
            stored->unparentFromGroupUID((*it)->uniqueId());
        }
        stored->setAttachedRemoteAB(nullptr);
        if (m_rootGroup)
            m_rootGroup->removeMember(*stored);
        dropPerson(stored->uniqueId());
        return true;
    }
    if (auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(record)) {
        if (WFKNodePtr parent = group->nodeParent())
            parent->removeChild(group);
        removeRootGroupNode(*group);
        group->setAttachedRemoteAB(nullptr);
        // Its subgroups go with it: nothing may stay registered yet out of reach.
        QList<WCKRemoteGroupPtr> subtree{group};
        for (qsizetype i = 0; i < subtree.size(); ++i) {
            subtree += subtree.at(i)->subgroups();
            dropGroup(subtree.at(i)->uniqueId());
        }
        return true;
    }
    log(QStringLiteral("WCKRemoteAddressBook: removeRecord: trying to remove a non 'remote compatible' record!"));
    return false;
}

// ---- wire form --------------------------------------------------------------

const WCKRemoteAddressBook *WCKRemoteAddressBook::snapshotBeingEncoded() { return t_encoding; }

QString WCKRemoteAddressBook::archiveClassName() const { return QStringLiteral("WCKRemoteAddressBook"); }

QStringList WCKRemoteAddressBook::allowedArchiveClasses()
{
    return {QStringLiteral("WCKRemoteAddressBook"), QStringLiteral("WCKRemotePerson"),
            QStringLiteral("WCKRemoteGroup"), WCKMultiValueCoding::className()};
}

void WCKRemoteAddressBook::encodeWithCoder(KeyedArchiver &coder) const
{
    EncodingScope scope(this);
    QVariantMap people, groups;
    for (const WCKPersonPtr &person : this->people())
        if (std::dynamic_pointer_cast<WCKRemotePerson>(person))
            people.insert(person->uniqueId(), QVariant::fromValue<CodingPtr>(std::static_pointer_cast<WCKRemotePerson>(person)));
    for (const WCKRecordPtr &record : this->groups())
        if (auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(record))
            groups.insert(group->uniqueId(), QVariant::fromValue<CodingPtr>(group));
    const auto remoteMe = std::dynamic_pointer_cast<WCKRemotePerson>(me());
    const QVariant meValue = remoteMe ? QVariant::fromValue<CodingPtr>(remoteMe) : QVariant();
    const QVariant country = m_defaultCountryCode.isEmpty() ? QVariant() : QVariant(m_defaultCountryCode);
    const qint32 ordering = qint32(m_defaultNameOrdering);
    if (WFKSequentialNodeCoding::isActive()) {
        coder.encodeObject(people);
        coder.encodeObject(groups);
        coder.encodeObject(meValue);
        coder.encodeObject(country);
        coder.encodeObject(QVariant(ordering));
        coder.encodeObject(codingList(m_rootGroupNodes));
        return;
    }
    coder.encodeObject(people, kPeopleKey);
    coder.encodeObject(groups, kGroupsKey);
    coder.encodeObject(meValue, kMeKey);
    coder.encodeObject(country, kCountryKey);
    coder.encodeInt(ordering, kOrderingKey);
    coder.encodeObject(codingList(m_rootGroupNodes), kRootsKey);
}

CodingPtr WCKRemoteAddressBook::decode(KeyedUnarchiver &coder)
{
    auto snapshot = create();
    coder.setDecodedObject(snapshot);
    const bool keyed = coder.containsValueForKey(kPeopleKey);
    const QVariant people = keyed ? coder.decodeObject(kPeopleKey) : coder.decodeObject();
    const QVariant groups = keyed ? coder.decodeObject(kGroupsKey) : coder.decodeObject();
    const QVariant meValue = keyed ? coder.decodeObject(kMeKey) : coder.decodeObject();
    const QVariant country = keyed ? coder.decodeObject(kCountryKey) : coder.decodeObject();
    const QVariant ordering = keyed ? QVariant(coder.decodeInt(kOrderingKey)) : coder.decodeObject();
    const QVariant roots = keyed ? coder.decodeObject(kRootsKey) : coder.decodeObject();
    const auto fail = [&](const char *why) {
        coder.failWithError(QStringLiteral("WCKRemoteAddressBook: %1").arg(QLatin1String(why)));
        return CodingPtr();
    };
    if (!coder.isValid())
        return {};
    if (people.metaType().id() != QMetaType::QVariantMap || groups.metaType().id() != QMetaType::QVariantMap)
        return fail("missing tables");
    const QVariantMap peopleMap = people.toMap(), groupMap = groups.toMap();
    if (peopleMap.size() > kMaxPeople || groupMap.size() > kMaxGroups)
        return fail("too many records");
    for (auto it = peopleMap.cbegin(); it != peopleMap.cend(); ++it) {
        auto person = codedAs<WCKRemotePerson>(it.value());
        if (!person || person->uniqueId() != it.key())
            return fail("a malformed contact entry");
        snapshot->enterPerson(person);
    }
    for (auto it = groupMap.cbegin(); it != groupMap.cend(); ++it) {
        auto group = codedAs<WCKRemoteGroup>(it.value());
        if (!group || group->uniqueId() != it.key())
            return fail("a malformed group entry");
        snapshot->enterGroup(group);
    }
    if (meValue.isValid()) {
        auto remoteMe = codedAs<WCKRemotePerson>(meValue);
        if (!remoteMe)
            return fail("a malformed 'me'");
        snapshot->setMeRecord(remoteMe);
    }
    if (country.isValid() && country.metaType().id() != QMetaType::QString)
        return fail("a malformed country code");
    snapshot->m_defaultCountryCode = country.toString().left(16);
    if (ordering.isValid() && !ordering.canConvert<qint64>())
        return fail("a malformed name ordering");
    snapshot->m_defaultNameOrdering = qint32(ordering.toLongLong());
    if (roots.isValid()) {
        if (roots.metaType().id() != QMetaType::QVariantList || roots.toList().size() > kMaxGroups)
            return fail("malformed top-level groups");
        for (const QVariant &value : roots.toList()) {
            auto root = codedAs<WCKRemoteGroup>(value);
            if (!root)
                return fail("a top-level node that is not a group");
            snapshot->m_rootGroupNodes << root;
        }
    }
    return snapshot;
}

QByteArray WCKRemoteAddressBook::archivedData(bool sequential, QString *error) const
{
    std::optional<WFKSequentialNodeCoding> sequentialScope;
    if (sequential)
        sequentialScope.emplace();
    return KeyedArchiver::archivedDataWithRootObject(this, PlistFormat::Binary, error);
}

std::shared_ptr<WCKRemoteAddressBook> WCKRemoteAddressBook::fromArchivedData(const QByteArray &data, QString *error)
{
    if (data.size() > kMaxArchiveBytes) {
        if (error)
            *error = QStringLiteral("snapshot archive too large");
        return nullptr;
    }
    QString why;
    const QVariant root = KeyedUnarchiver::unarchiveObjectWithData(data, allowedArchiveClasses(), &why);
    auto snapshot = codedAs<WCKRemoteAddressBook>(root);
    if (!snapshot && error)
        *error = why.isEmpty() ? QStringLiteral("not a snapshot archive") : why;
    return snapshot;
}
