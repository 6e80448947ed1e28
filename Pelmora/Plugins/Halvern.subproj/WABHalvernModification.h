#pragma once

#include "WABSHRecordModification.h"

// The change set of shared events: a record change set whose texts are
// VEVENTs, archived under the events' keys.
class WABHalvernModification : public WABSHRecordModification
{
public:
    static const WABSHRecordKind &recordKind();

    // A new unique id, no originator, made now.
    WABHalvernModification()
        : WABSHRecordModification(recordKind())
    {
    }
    explicit WABHalvernModification(const QString &uniqueId, const QString &originatorId = QString())
        : WABSHRecordModification(recordKind(), uniqueId, originatorId)
    {
    }
    WABHalvernModification(const WABSHRecordModification &other)
        : WABSHRecordModification(other)
    {
    }

    QStringList insertedEvents() const { return insertedRecords(); }
    void setInsertedEvents(const QStringList &texts) { setInsertedRecords(texts); }
    QStringList modifiedEvents() const { return modifiedRecords(); }
    void setModifiedEvents(const QStringList &texts) { setModifiedRecords(texts); }
    QStringList deletedEvents() const { return deletedRecords(); }
    void setDeletedEvents(const QStringList &ids) { setDeletedRecords(ids); }

    static std::optional<WABHalvernModification> fromArchivedData(const QByteArray &data, QString *error = nullptr)
    {
        const auto decoded = WABSHRecordModification::fromArchivedData(recordKind(), data, error);
        return decoded ? std::optional<WABHalvernModification>(*decoded) : std::nullopt;
    }

    static constexpr qsizetype maximumEventCount = maximumRecordCount;
    static constexpr qsizetype maximumEventTextSize = maximumRecordTextSize;
};
