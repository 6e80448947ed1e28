#include "WABFilterBaseRows.h"

#include "WBRKCalendarElementGroup.h"
#include "WBRKManagedObjectContext.h"

#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <QDebug>

QString WABFilterGroupEntity(WABFilterKind kind)
{
    return kind == WABFilterKind::Tasks ? QStringLiteral("TodoGroup") : QStringLiteral("EventGroup");
}

QString WABFilterAllRowName(WABFilterKind kind)
{
    return kind == WABFilterKind::Tasks ? QStringLiteral("All Tasks") : QStringLiteral("All Events");
}

static WBRKCalendarElementGroup *newRow(WBRKManagedObjectContext *context, platform::PersistentStore *store,
                                        WABFilterKind kind, const QString &name, qint16 order, bool selectable)
{
    auto *row = context->insertNewObject<WBRKCalendarElementGroup>(WABFilterGroupEntity(kind));
    if (!row)
        return nullptr;
    row->setName(name);
    row->setOrder(order);
    row->setIsEditable(false);
    row->setIsSelectable(selectable);
    context->assignObjectToPersistentStore(row, store);
    return row;
}

bool WABFilterBaseRows::setUp(WBRKManagedObjectContext *context, platform::PersistentStore *inMemoryStore,
                              WABFilterKind kind, bool ownModel)
{
    if (!header) {
        auto *row = newRow(context, inMemoryStore, kind, QStringLiteral("Filter").toUpper(), 10, false);
        if (ownModel)
            header = row;
    }
    if (!all) {
        auto *row = newRow(context, inMemoryStore, kind, WABFilterAllRowName(kind), 9, true);
        if (ownModel)
            all = row;
    }
    platform::ObjectStoreError error;
    if (context->save(&error))
        return true;
    qWarning().noquote() << QStringLiteral("WABFilterBaseRows,setUp error during managedObjectContextSave:%1")
                                .arg(error.description());
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = error.description();
    platform::Alert::show(request, nullptr);
    return false;
}
