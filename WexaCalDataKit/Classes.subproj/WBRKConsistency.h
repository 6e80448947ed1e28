#pragma once

#include "platform/objectstore/ObjectStoreError.h"

#include <QString>

namespace platform {
class ManagedObject;
}

// What the consistency checks of the calendar records share: when a repair
// runs, how a broken record is removed, and how validation errors combine.
namespace WBRKConsistency {

enum class Timing {
    Now,   // repair at once
    Later, // repair on the next turn of the event loop, then save
    Never, // check only
};

// Fix mode 2 repairs at once; 1 at once unless the context is saving; a
// negative mode repairs nothing; every other mode repairs later.
Timing timingForFixMode(int fixMode, bool contextSaving);

// Whether the record's context is inside a save of the calendar context.
bool isContextSaving(const platform::ManagedObject *record);

// The type of the record's store as the log lines show it.
QString storeTypeName(const platform::ManagedObject *record);

void deleteNow(platform::ManagedObject *record);
// Deletes the record and saves its context on the next turn of the event
// loop (a record cannot leave its context while that context validates it).
void deleteLater(platform::ManagedObject *record);

// Logs and removes a broken record by the timing (nothing for Never).
void removeBrokenRecord(platform::ManagedObject *record, Timing timing, const QString &logNow,
                        const QString &logLater);

// A validation error of the calendar records (domain
// "com.norvale.WexaCalDataKit", code 1550) about the record.
platform::ObjectStoreError validationError(const platform::ManagedObject *record, const QString &message);

// Several validation errors in one (code 1560), the newest first.
platform::ObjectStoreError errorFromOriginalError(const platform::ObjectStoreError &original,
                                                  const platform::ObjectStoreError &error);

// Puts the error into *out, combined with what *out already holds.
void addError(platform::ObjectStoreError *out, const platform::ObjectStoreError &error);

} // namespace WBRKConsistency
