#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One change set of shared events: the iCalendar text of every inserted and
// modified event and the unique ids of the deleted ones, made by one peer
// (the originator) and addressed to the owner of the events (the
// destinator), or to every browsing peer when it has no destinator.
//
// Two change sets are the same when their unique ids are equal, whatever
// they carry. An owner that applies a change set names its id in the
// change set it broadcasts after saving (confirmedModificationIds), so that
// the sender can let go of its pending copy.
class WABHalvernModification
{
public:
    // A new unique id, no originator, made now.
    WABHalvernModification();
    explicit WABHalvernModification(const QString &uniqueId, const QString &originatorId = QString());

    QString uniqueId() const { return m_uniqueId; }
    void setUniqueId(const QString &id) { m_uniqueId = id; }
    QDateTime modificationDate() const { return m_modificationDate; }
    void setModificationDate(const QDateTime &date) { m_modificationDate = date; }
    QString modificationOriginatorId() const { return m_originatorId; }
    void setModificationOriginatorId(const QString &id) { m_originatorId = id; }
    QString modificationDestinatorId() const { return m_destinatorId; }
    void setModificationDestinatorId(const QString &id) { m_destinatorId = id; }
    QStringList insertedEvents() const { return m_insertedEvents; }
    void setInsertedEvents(const QStringList &texts) { m_insertedEvents = texts; }
    QStringList modifiedEvents() const { return m_modifiedEvents; }
    void setModifiedEvents(const QStringList &texts) { m_modifiedEvents = texts; }
    QStringList deletedEvents() const { return m_deletedEvents; }
    void setDeletedEvents(const QStringList &ids) { m_deletedEvents = ids; }
    QStringList confirmedModificationIds() const { return m_confirmedIds; }
    void setConfirmedModificationIds(const QStringList &ids) { m_confirmedIds = ids; }

    bool isEmpty() const { return m_insertedEvents.isEmpty() && m_modifiedEvents.isEmpty() && m_deletedEvents.isEmpty(); }

    bool operator==(const WABHalvernModification &other) const { return m_uniqueId == other.m_uniqueId; }
    QString description() const;

    // The fields under their archive keys.
    QVariantMap archive() const;
    // The archived form as bytes, and back. Data that breaks the allow-list
    // (unknown keys, wrong kinds, too many or too long texts, no unique id)
    // gives nothing and *error says why.
    QByteArray archivedData() const;
    static std::optional<WABHalvernModification> fromArchivedData(const QByteArray &data, QString *error = nullptr);

    // Limits of a change set that crosses the network.
    static constexpr qsizetype maximumEventCount = 20000;
    static constexpr qsizetype maximumEventTextSize = 1 << 20;
    static constexpr qsizetype maximumArchiveSize = 64 << 20;

private:
    QString m_uniqueId;
    QDateTime m_modificationDate;
    QString m_originatorId;
    QString m_destinatorId;
    QStringList m_insertedEvents;
    QStringList m_modifiedEvents;
    QStringList m_deletedEvents;
    QStringList m_confirmedIds;
};

inline size_t qHash(const WABHalvernModification &modification, size_t seed = 0)
{
    return qHash(modification.uniqueId(), seed);
}
