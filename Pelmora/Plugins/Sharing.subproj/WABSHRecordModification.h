#pragma once

#include "WABSHRecordKind.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One change set of shared records: the iCalendar text of every inserted and
// modified record and the unique ids of the deleted ones, made by one peer
// (the originator) and addressed to the owner of the records (the
// destinator), or to every browsing peer when it has no destinator.
//
// Two change sets are the same when their unique ids are equal, whatever
// they carry. An owner that applies a change set names its id in the
// change set it broadcasts after saving (confirmedModificationIds), so that
// the sender can let go of its pending copy.
class WABSHRecordModification
{
public:
    // A new unique id, no originator, made now.
    explicit WABSHRecordModification(const WABSHRecordKind &kind);
    WABSHRecordModification(const WABSHRecordKind &kind, const QString &uniqueId, const QString &originatorId = QString());

    const WABSHRecordKind &kind() const { return m_kind; }
    QString uniqueId() const { return m_uniqueId; }
    void setUniqueId(const QString &id) { m_uniqueId = id; }
    QDateTime modificationDate() const { return m_modificationDate; }
    void setModificationDate(const QDateTime &date) { m_modificationDate = date; }
    QString modificationOriginatorId() const { return m_originatorId; }
    void setModificationOriginatorId(const QString &id) { m_originatorId = id; }
    QString modificationDestinatorId() const { return m_destinatorId; }
    void setModificationDestinatorId(const QString &id) { m_destinatorId = id; }
    QStringList insertedRecords() const { return m_inserted; }
    void setInsertedRecords(const QStringList &texts) { m_inserted = texts; }
    QStringList modifiedRecords() const { return m_modified; }
    void setModifiedRecords(const QStringList &texts) { m_modified = texts; }
    QStringList deletedRecords() const { return m_deleted; }
    void setDeletedRecords(const QStringList &ids) { m_deleted = ids; }
    QStringList confirmedModificationIds() const { return m_confirmedIds; }
    void setConfirmedModificationIds(const QStringList &ids) { m_confirmedIds = ids; }
    // Records that do not travel as text (contacts and groups): one archive
    // of the kind's own form, decoded by the kind after the call was let in.
    QByteArray recordsArchive() const { return m_recordsArchive; }
    void setRecordsArchive(const QByteArray &data) { m_recordsArchive = data; }

    bool isEmpty() const
    {
        return m_inserted.isEmpty() && m_modified.isEmpty() && m_deleted.isEmpty() && m_recordsArchive.isEmpty();
    }

    bool operator==(const WABSHRecordModification &other) const { return m_uniqueId == other.m_uniqueId; }
    QString description() const;

    // The fields under their archive keys.
    QVariantMap archive() const;
    // The archived form as bytes, and back. Data that breaks the allow-list
    // (unknown keys, wrong kinds, too many or too long texts, no unique id)
    // gives nothing and *error says why.
    QByteArray archivedData() const;
    static std::optional<WABSHRecordModification> fromArchivedData(const WABSHRecordKind &kind, const QByteArray &data,
        QString *error = nullptr);

    // Limits of a change set that crosses the network.
    static constexpr qsizetype maximumRecordCount = 20000;
    static constexpr qsizetype maximumRecordTextSize = 1 << 20;
    static constexpr qsizetype maximumArchiveSize = 64 << 20;

private:
    WABSHRecordKind m_kind;
    QString m_uniqueId;
    QDateTime m_modificationDate;
    QString m_originatorId;
    QString m_destinatorId;
    QStringList m_inserted;
    QStringList m_modified;
    QStringList m_deleted;
    QStringList m_confirmedIds;
    QByteArray m_recordsArchive;
};

inline size_t qHash(const WABSHRecordModification &modification, size_t seed = 0)
{
    return qHash(modification.uniqueId(), seed);
}
