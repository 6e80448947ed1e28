#pragma once

#include "WABSHRecordModification.h"

#include "WCKRemoteGroup.h"
#include "WCKRemotePerson.h"

#include <optional>

// The change set of shared contacts (see WABSHRecordModification). Persons
// and groups travel as remote records inside the records archive: one
// snapshot of the inserted records and one of the modified ones, each
// decoded through the snapshot's allow-list. Deleted persons and groups
// travel as unique ids in the deleted list; the id tells a person
// (":ABPerson") from a group.
class WABRDVModification : public WABSHRecordModification
{
public:
    static const WABSHRecordKind &recordKind();

    // A new unique id, no originator, made now.
    WABRDVModification();
    explicit WABRDVModification(const QString &uniqueId, const QString &originatorId = QString());

    QList<WCKRemotePersonPtr> insertedPersons() const { return m_insertedPersons; }
    void setInsertedPersons(const QList<WCKRemotePersonPtr> &persons) { m_insertedPersons = persons; }
    QList<WCKRemoteGroupPtr> insertedGroups() const { return m_insertedGroups; }
    void setInsertedGroups(const QList<WCKRemoteGroupPtr> &groups) { m_insertedGroups = groups; }
    QList<WCKRemotePersonPtr> modifiedPersons() const { return m_modifiedPersons; }
    void setModifiedPersons(const QList<WCKRemotePersonPtr> &persons) { m_modifiedPersons = persons; }
    QList<WCKRemoteGroupPtr> modifiedGroups() const { return m_modifiedGroups; }
    void setModifiedGroups(const QList<WCKRemoteGroupPtr> &groups) { m_modifiedGroups = groups; }
    QStringList deletedPersonIds() const;
    QStringList deletedGroupIds() const;
    void setDeletedIds(const QStringList &personIds, const QStringList &groupIds);

    bool hasRecords() const;

    // The change set as the peer sends it: the records packed into the
    // records archive.
    WABSHRecordModification travellingForm() const;
    QByteArray archivedData() const { return travellingForm().archivedData(); }
    // The records of a change set the peer let in and decoded; nothing when
    // its records archive is refused (*error says why).
    static std::optional<WABRDVModification> fromRecordModification(const WABSHRecordModification &decoded,
        QString *error = nullptr);
    static std::optional<WABRDVModification> fromArchivedData(const QByteArray &data, QString *error = nullptr);

private:
    QByteArray packedRecords() const;

    QList<WCKRemotePersonPtr> m_insertedPersons;
    QList<WCKRemoteGroupPtr> m_insertedGroups;
    QList<WCKRemotePersonPtr> m_modifiedPersons;
    QList<WCKRemoteGroupPtr> m_modifiedGroups;
};
