#include "WABEventSourceRows.h"

#include "WABSourceRowsApply.h"

#include "WBRKEventSmartGroup.h"

void WABApplyEventSourceRows(WBRKManagedObjectContext *context, platform::PersistentStore *inMemoryStore,
                             const QList<WABTaskSourceRows::Row> &rows, WABEventSourceSections &sections)
{
    WABApplySourceRows(context, inMemoryStore, QStringLiteral("EventSmartGroup"), rows, sections);
}
