#include "WABRDVModification.h"

#include "WCKRemoteAddressBook.h"

#include "WDOPKMessageSchema.h"

namespace {

const QString kRecordsType = QStringLiteral("WABRDVModificationRecords");
const QString kInserted = QStringLiteral("inserted");
const QString kModified = QStringLiteral("modified");

WDOPKMessageSchema recordsSchema()
{
    using K = WDOPKFieldKind;
    WDOPKMessageSchema schema;
    schema.addMessage({kRecordsType, {{kInserted, K::Bytes, WABSHRecordModification::maximumArchiveSize, false},
                                         {kModified, K::Bytes, WABSHRecordModification::maximumArchiveSize, false}}});
    return schema;
}

bool isPersonId(const QString &id)
{
    return id.contains(QLatin1String(":ABPerson"));
}

// A copy of the group and its subgroups with every member id, also those of
// contacts no snapshot holds (a new contact joining the group).
WCKRemoteGroupPtr copyKeepingMembers(const WCKRemoteGroup &group)
{
    WCKRemoteGroupPtr copy = group.remoteCopy();
    for (const QString &id : group.memberUids())
        copy->parentToMemberUID(id);
    for (const WCKRemoteGroupPtr &sub : group.subgroups())
        copy->addSubgroup(copyKeepingMembers(*sub));
    return copy;
}

// A carrier snapshot of copies, so that the records given stay in theirs.
QByteArray packSnapshot(const QList<WCKRemotePersonPtr> &persons, const QList<WCKRemoteGroupPtr> &groups)
{
    if (persons.isEmpty() && groups.isEmpty())
        return {};
    const auto carrier = WCKRemoteAddressBook::create();
    for (const WCKRemotePersonPtr &person : persons)
        carrier->addRecord(person->copy());
    for (const WCKRemoteGroupPtr &group : groups)
        carrier->addRecord(copyKeepingMembers(*group));
    return carrier->archivedData(true);
}

bool unpackSnapshot(const QByteArray &data, QList<WCKRemotePersonPtr> *persons, QList<WCKRemoteGroupPtr> *groups,
    QString *error)
{
    if (data.isEmpty())
        return true;
    const auto carrier = WCKRemoteAddressBook::fromArchivedData(data, error);
    if (!carrier)
        return false;
    for (const WCKPersonPtr &person : carrier->people()) {
        if (auto remote = std::dynamic_pointer_cast<WCKRemotePerson>(person)) {
            remote->setAttachedRemoteAB(nullptr);
            persons->append(remote);
        }
    }
    for (const WCKRemoteGroupPtr &group : carrier->rootGroupNodes()) {
        QList<WCKRemoteGroupPtr> subtree{group};
        for (qsizetype i = 0; i < subtree.size(); ++i) {
            subtree.at(i)->setAttachedRemoteAB(nullptr);
            subtree += subtree.at(i)->subgroups();
        }
        groups->append(group);
    }
    return true;
}

} // namespace

const WABSHRecordKind &WABRDVModification::recordKind()
{
    static const WABSHRecordKind kind{QStringLiteral("Persons"), QStringLiteral("AddressBook"),
        QStringLiteral("WABSHRecordModification")};
    return kind;
}

WABRDVModification::WABRDVModification()
    : WABSHRecordModification(recordKind())
{
}

WABRDVModification::WABRDVModification(const QString &uniqueId, const QString &originatorId)
    : WABSHRecordModification(recordKind(), uniqueId, originatorId)
{
}

QStringList WABRDVModification::deletedPersonIds() const
{
    QStringList ids;
    for (const QString &id : deletedRecords())
        if (isPersonId(id))
            ids.append(id);
    return ids;
}

QStringList WABRDVModification::deletedGroupIds() const
{
    QStringList ids;
    for (const QString &id : deletedRecords())
        if (!isPersonId(id) && id.contains(QLatin1String("Group")))
            ids.append(id);
    return ids;
}

void WABRDVModification::setDeletedIds(const QStringList &personIds, const QStringList &groupIds)
{
    setDeletedRecords(personIds + groupIds);
}

bool WABRDVModification::hasRecords() const
{
    return !m_insertedPersons.isEmpty() || !m_insertedGroups.isEmpty() || !m_modifiedPersons.isEmpty()
        || !m_modifiedGroups.isEmpty() || !deletedRecords().isEmpty();
}

QByteArray WABRDVModification::packedRecords() const
{
    const QByteArray inserted = packSnapshot(m_insertedPersons, m_insertedGroups);
    const QByteArray modified = packSnapshot(m_modifiedPersons, m_modifiedGroups);
    if (inserted.isEmpty() && modified.isEmpty())
        return {};
    QVariantMap fields;
    if (!inserted.isEmpty())
        fields.insert(kInserted, inserted);
    if (!modified.isEmpty())
        fields.insert(kModified, modified);
    return recordsSchema().encode(kRecordsType, fields);
}

WABSHRecordModification WABRDVModification::travellingForm() const
{
    WABSHRecordModification travelling(*this);
    travelling.setRecordsArchive(packedRecords());
    return travelling;
}

std::optional<WABRDVModification> WABRDVModification::fromRecordModification(const WABSHRecordModification &decoded,
    QString *error)
{
    QString localError;
    QString &why = error ? *error : localError;
    WABRDVModification modification(decoded.uniqueId(), decoded.modificationOriginatorId());
    static_cast<WABSHRecordModification &>(modification) = decoded;
    modification.setRecordsArchive({});
    const QByteArray packed = decoded.recordsArchive();
    if (packed.isEmpty())
        return modification;
    const std::optional<WDOPKMessage> records = recordsSchema().decode(packed, &why);
    if (!records)
        return std::nullopt;
    if (!unpackSnapshot(records->fields.value(kInserted).toByteArray(), &modification.m_insertedPersons,
            &modification.m_insertedGroups, &why)
        || !unpackSnapshot(records->fields.value(kModified).toByteArray(), &modification.m_modifiedPersons,
            &modification.m_modifiedGroups, &why))
        return std::nullopt;
    return modification;
}

std::optional<WABRDVModification> WABRDVModification::fromArchivedData(const QByteArray &data, QString *error)
{
    const auto decoded = WABSHRecordModification::fromArchivedData(recordKind(), data, error);
    return decoded ? fromRecordModification(*decoded, error) : std::nullopt;
}
