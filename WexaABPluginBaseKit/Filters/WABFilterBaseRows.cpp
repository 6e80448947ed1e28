#include "WABFilterBaseRows.h"

#include "WBRKCalendarElementGroup.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/LocalizedString.h"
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
        const QString name = platform::localizedString(QStringLiteral("Filter"), QStringLiteral("PluginStrings"));
        auto *row = newRow(context, inMemoryStore, kind, name.toUpper(), 10, false);
        if (ownModel)
            header = row;
    }
    if (!all) {
        const QString name = platform::localizedString(WABFilterAllRowName(kind), QStringLiteral("PluginStrings"));
        auto *row = newRow(context, inMemoryStore, kind, name, 9, true);
        if (ownModel)
            all = row;
    }
    platform::ObjectStoreError error;
    if (context->save(&error))
        return true;
    // The error, then what it concerns (the property and the object of a
    // failed validation).
    QStringList details;
    if (!error.key.isEmpty())
        details << QStringLiteral("key = %1").arg(error.key);
    if (!error.objectURI.isEmpty())
        details << QStringLiteral("object = %1").arg(error.objectURI);
    qWarning().noquote() << QStringLiteral("%1,%2 error during managedObjectContextSave:%3\n%4")
                                .arg(kind == WABFilterKind::Tasks ? QStringLiteral("WABTaskFilterController")
                                                                  : QStringLiteral("WABEventFilterController"),
                                     QStringLiteral("setupFilterNodesWithModel"), error.description(),
                                     details.join(QLatin1Char('\n')));
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = error.description();
    platform::Alert::show(request, nullptr);
    return false;
}
