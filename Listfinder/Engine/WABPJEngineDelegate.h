#pragma once

#include <QPointer>

class PJHistoryManagedObject;

// What a directory engine reports about a run. The reports reach the
// delegate on the thread of its QObject (the main thread), in the order
// they were made.
class WABPJEngineDelegate
{
public:
    virtual ~WABPJEngineDelegate() = default;
    // The records of one answer page were made (count may be 0).
    virtual void updateSearchingForObjectProcessed(PJHistoryManagedObject *entry, qint64 count) = 0;
    // The first answer announced a positive total (already capped).
    virtual void updateSearchingForObjectTotal(PJHistoryManagedObject *entry, qint64 total) = 0;
    // The run is over.
    virtual void stopSearchingForObject(PJHistoryManagedObject *entry) = 0;
};
