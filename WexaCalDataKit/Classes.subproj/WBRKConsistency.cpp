#include "WBRKConsistency.h"

#include "WBRKManagedObjectContext.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/PersistentStore.h"

#include <QPointer>
#include <QTimer>

using namespace platform;

namespace WBRKConsistency {

Timing timingForFixMode(int fixMode, bool contextSaving)
{
    if (fixMode < 0)
        return Timing::Never;
    if (fixMode == 2 || (fixMode == 1 && !contextSaving))
        return Timing::Now;
    return Timing::Later;
}

bool isContextSaving(const ManagedObject *record)
{
    const auto *context = record ? qobject_cast<const WBRKManagedObjectContext *>(record->managedObjectContext()) : nullptr;
    return context && context->isSaving();
}

QString storeTypeName(const ManagedObject *record)
{
    const PersistentStore *store = record ? record->persistentStore() : nullptr;
    if (!store)
        return QStringLiteral("(null)");
    return store->type() == PersistentStore::Type::InMemory ? QStringLiteral("InMemory") : QStringLiteral("SQLite");
}

void deleteNow(ManagedObject *record)
{
    ManagedObjectContext *context = record ? record->managedObjectContext() : nullptr;
    if (!context)
        return;
    if (auto *calendar = qobject_cast<WBRKManagedObjectContext *>(context))
        calendar->deleteObject(record);
    else
        context->deleteObject(record);
}

void deleteLater(ManagedObject *record)
{
    ManagedObjectContext *context = record ? record->managedObjectContext() : nullptr;
    if (!context)
        return;
    QPointer<ManagedObject> guarded(record);
    QTimer::singleShot(0, context, [context, guarded] {
        if (guarded)
            deleteNow(guarded);
        ObjectStoreError error;
        auto *calendar = qobject_cast<WBRKManagedObjectContext *>(context);
        const bool saved = calendar ? calendar->save(&error) : context->save(&error);
        if (!saved)
            log(QStringLiteral("WBRKConsistency: the save after a delayed repair failed: %1").arg(error.description()));
    });
}

void removeBrokenRecord(ManagedObject *record, Timing timing, const QString &logNow, const QString &logLater)
{
    switch (timing) {
    case Timing::Now:
        log(logNow);
        deleteNow(record);
        break;
    case Timing::Later:
        log(logLater);
        deleteLater(record);
        break;
    case Timing::Never:
        break;
    }
}

ObjectStoreError validationError(const ManagedObject *record, const QString &message)
{
    ObjectStoreError error;
    error.code = ObjectStoreError::ManagedObjectValidation;
    error.domain = QStringLiteral("com.norvale.WexaCalDataKit");
    error.message = message;
    if (record)
        error.objectURI = record->objectID().URIRepresentation().toString();
    return error;
}

ObjectStoreError errorFromOriginalError(const ObjectStoreError &original, const ObjectStoreError &error)
{
    ObjectStoreError combined;
    if (original.code == ObjectStoreError::ValidationMultipleErrors)
        combined = original;
    combined.code = ObjectStoreError::ValidationMultipleErrors;
    combined.domain = QStringLiteral("NSCocoaErrorDomain");
    if (combined.message.isEmpty())
        combined.message = QStringLiteral("Multiple validation errors occurred.");
    QList<ObjectStoreError> details{error};
    if (original.code == ObjectStoreError::ValidationMultipleErrors)
        details += original.detailedErrors;
    else
        details += original;
    combined.detailedErrors = details;
    return combined;
}

void addError(ObjectStoreError *out, const ObjectStoreError &error)
{
    if (!out)
        return;
    *out = out->isError() ? errorFromOriginalError(*out, error) : error;
}

} // namespace WBRKConsistency
