#include "WCKRemotePerson.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKRemoteAddressBook.h"
#include "WFKNodeCoding.h"
#include "WFKStringAdditions.h"

#include "platform/addressbook/ABVCard.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"

#include <algorithm>

using namespace platform;

namespace {

const QString kPersonAttachedKey = QStringLiteral("WCKRemotePerson_attachedRemoteAB");
const QString kParentsKey = QStringLiteral("WCKRemotePerson_parentGroupUids");
const QString kImageKey = QStringLiteral("WCKRemotePerson_imageData");

// The value kinds a contact's property may hold when it comes from a peer.
bool acceptablePropertyValue(const QVariant &value)
{
    if (ABMultiValue::isMultiValue(value))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QDateTime:
        return true;
    case QMetaType::QByteArray:
        return value.toByteArray().size() <= WCKRemotePerson::kMaxImageBytes;
    default:
        return false;
    }
}

bool isStringList(const QVariant &value, int maxCount)
{
    if (value.metaType().id() != QMetaType::QVariantList && value.metaType().id() != QMetaType::QStringList)
        return false;
    const QVariantList list = value.toList();
    if (list.size() > maxCount)
        return false;
    return std::all_of(list.cbegin(), list.cend(),
                       [](const QVariant &v) { return v.metaType().id() == QMetaType::QString; });
}

} // namespace

WCKRemotePersonPtr WCKRemotePerson::create(const std::shared_ptr<WCKRemoteAddressBook> &snapshot)
{
    auto person = personFromDictionary(
        {{kABUIDProperty, WFKStringAdditions::newUniqueString() + QStringLiteral(":ABPerson")}});
    person->setAttachedRemoteAB(snapshot);
    return person;
}

WCKRemotePersonPtr WCKRemotePerson::personFromDictionary(const QVariantMap &dictionary)
{
    auto person = std::make_shared<WCKRemotePerson>(FreeTag{});
    person->setDictionaryRepresentation(dictionary);
    return person;
}

QList<WCKRecordPtr> WCKRemotePerson::parentGroups() const
{
    const auto snapshot = attachedRemoteAB();
    return snapshot ? snapshot->existingRecordsForUniqueIds(parentGroupUids()) : QList<WCKRecordPtr>();
}

QStringList WCKRemotePerson::parentGroupUids() const
{
    QStringList ids(m_parentGroupUids.begin(), m_parentGroupUids.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool WCKRemotePerson::setImageData(const QByteArray &data)
{
    const bool changed = data.isNull() != m_imageData.isNull() || data != m_imageData;
    if (changed)
        willChangeValueForKey(QStringLiteral("rawImageData"));
    m_imageData = data;
    if (changed)
        didChangeValueForKey(QStringLiteral("rawImageData"));
    return true;
}

void WCKRemotePerson::setPerson(const ABPersonPtr &person)
{
    if (person) {
        log(QStringLiteral("WCKRemotePerson setPerson: refused, a snapshot's contact has no address book person"));
        return;
    }
    WCKPerson::setPerson(nullptr);
}

void WCKRemotePerson::replaceWithWCKPerson(const WCKPerson &other)
{
    WCKPerson::replaceWithWCKPerson(other);
    // The other contact's picture as it stands: none stays none, and an
    // empty one stays the mark of a picture not sent, to be asked for later.
    setImageData(other.imageData());
}

WCKRemotePersonPtr WCKRemotePerson::copy() const
{
    auto copy = personFromDictionary(dictionaryRepresentation());
    copy->m_attached = m_attached;
    copy->m_parentGroupUids = m_parentGroupUids;
    copy->m_imageData = m_imageData;
    return copy;
}

ABPersonPtr WCKRemotePerson::temporaryPerson() const
{
    auto person = ABPerson::createWithUniqueId(uniqueId());
    const QVariantMap values = dictionaryRepresentation();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key() != kABUIDProperty)
            person->setValueForProperty(it.value(), it.key());
    return person;
}

QByteArray WCKRemotePerson::vCardRepresentation() const
{
    return ABVCard::write(*temporaryPerson(), ABPerson::includeNotesInVCards());
}

QString WCKRemotePerson::vCardRepresentationAsString() const
{
    ABPerson::setIncludeNotesInVCards(false);
    return QString::fromUtf8(ABVCard::write(*temporaryPerson(), false));
}

QString WCKRemotePerson::vCardRepresentationAsStringWithNote() const
{
    ABPerson::setIncludeNotesInVCards(true);
    return QString::fromUtf8(ABVCard::write(*temporaryPerson(), true));
}

QString WCKRemotePerson::archiveClassName() const { return QStringLiteral("WCKRemotePerson"); }

void WCKRemotePerson::encodeWithCoder(KeyedArchiver &coder) const
{
    WCKPerson::encodeWithCoder(coder);
    // The snapshot is written only as a reference to the one being archived.
    const auto snapshot = attachedRemoteAB();
    const Coding *attached = snapshot && snapshot.get() == WCKRemoteAddressBook::snapshotBeingEncoded()
        ? static_cast<const Coding *>(snapshot.get())
        : nullptr;
    const QVariant parents(parentGroupUids());
    const QVariant image = m_imageData.isNull() ? QVariant() : QVariant(m_imageData);
    if (WFKSequentialNodeCoding::isActive()) {
        coder.encodeCodingObject(attached);
        coder.encodeObject(parents);
        coder.encodeObject(image);
        return;
    }
    coder.encodeCodingObject(attached, kPersonAttachedKey);
    coder.encodeObject(parents, kParentsKey);
    coder.encodeObject(image, kImageKey);
}

CodingPtr WCKRemotePerson::decode(KeyedUnarchiver &coder)
{
    const bool keyed = coder.containsValueForKey(archiveKey());
    const QVariant dictionary = keyed ? coder.decodeObject(archiveKey()) : coder.decodeObject();
    const CodingPtr attached = keyed ? coder.decodeCodingObject(kPersonAttachedKey) : coder.decodeCodingObject();
    const QVariant parents = keyed ? coder.decodeObject(kParentsKey) : coder.decodeObject();
    const QVariant image = keyed ? coder.decodeObject(kImageKey) : coder.decodeObject();
    const auto fail = [&](const char *why) {
        coder.failWithError(QStringLiteral("WCKRemotePerson: %1").arg(QLatin1String(why)));
        return CodingPtr();
    };
    if (dictionary.metaType().id() != QMetaType::QVariantMap)
        return fail("no property dictionary");
    const QVariantMap values = WCKMultiValueCoding::decodedDictionary(dictionary.toMap());
    if (values.size() > kMaxProperties)
        return fail("too many properties");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().isEmpty() || it.key().size() > 256 || !acceptablePropertyValue(it.value()))
            return fail("a property of an unexpected kind");
    const QString uid = values.value(kABUIDProperty).toString();
    if (uid.isEmpty() || !uid.contains(QLatin1String("ABPerson")))
        return fail("no person unique id");
    auto snapshot = std::dynamic_pointer_cast<WCKRemoteAddressBook>(attached);
    if (attached && !snapshot)
        return fail("a back link to something other than a snapshot");
    if (parents.isValid() && !isStringList(parents, kMaxParentGroups))
        return fail("malformed group ids");
    if (image.isValid()
        && (image.metaType().id() != QMetaType::QByteArray || image.toByteArray().size() > kMaxImageBytes))
        return fail("malformed picture");

    auto person = personFromDictionary(values);
    person->m_attached = snapshot;
    for (const QVariant &id : parents.toList())
        person->m_parentGroupUids.insert(id.toString());
    person->m_imageData = image.isValid() ? image.toByteArray() : QByteArray();
    if (image.isValid() && person->m_imageData.isNull())
        person->m_imageData = QByteArray(""); // an empty picture stays "withheld", not "none"
    return person;
}
