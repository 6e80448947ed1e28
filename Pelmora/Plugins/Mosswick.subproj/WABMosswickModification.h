#pragma once

#include "WABSHRecordModification.h"

// The change set of shared tasks: a record change set whose texts are
// VTODOs, archived under the tasks' keys ("WABSHRecordModification_insertedTasks"...).
class WABMosswickModification : public WABSHRecordModification
{
public:
    static const WABSHRecordKind &recordKind();

    // A new unique id, no originator, made now.
    WABMosswickModification()
        : WABSHRecordModification(recordKind())
    {
    }
    explicit WABMosswickModification(const QString &uniqueId, const QString &originatorId = QString())
        : WABSHRecordModification(recordKind(), uniqueId, originatorId)
    {
    }
    WABMosswickModification(const WABSHRecordModification &other)
        : WABSHRecordModification(other)
    {
    }

    QStringList insertedTasks() const { return insertedRecords(); }
    void setInsertedTasks(const QStringList &texts) { setInsertedRecords(texts); }
    QStringList modifiedTasks() const { return modifiedRecords(); }
    void setModifiedTasks(const QStringList &texts) { setModifiedRecords(texts); }
    QStringList deletedTasks() const { return deletedRecords(); }
    void setDeletedTasks(const QStringList &ids) { setDeletedRecords(ids); }

    static std::optional<WABMosswickModification> fromArchivedData(const QByteArray &data, QString *error = nullptr)
    {
        const auto decoded = WABSHRecordModification::fromArchivedData(recordKind(), data, error);
        return decoded ? std::optional<WABMosswickModification>(*decoded) : std::nullopt;
    }
};
