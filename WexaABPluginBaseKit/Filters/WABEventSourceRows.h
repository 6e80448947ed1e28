#pragma once

#include "WABTaskSourceRows.h"

#include <QHash>

namespace platform {
class PersistentStore;
}
class WBRKEventSmartGroup;
class WBRKManagedObjectContext;

// The source list rows of an event browser, per section and key: the rows
// described are made in the in-memory store (or reused by key) and updated,
// the rows no longer described are deleted.
using WABEventSourceSections = QHash<int, QHash<QString, WBRKEventSmartGroup *>>;

void WABApplyEventSourceRows(WBRKManagedObjectContext *context, platform::PersistentStore *inMemoryStore,
                             const QList<WABTaskSourceRows::Row> &rows, WABEventSourceSections &sections);
