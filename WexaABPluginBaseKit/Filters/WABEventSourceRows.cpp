#include "WABEventSourceRows.h"

#include "WBRKEventSmartGroup.h"
#include "WBRKManagedObjectContext.h"

#include <QSet>

void WABApplyEventSourceRows(WBRKManagedObjectContext *context, platform::PersistentStore *inMemoryStore,
                             const QList<WABTaskSourceRows::Row> &rows, WABEventSourceSections &sections)
{
    using namespace WABTaskSourceRows;
    for (const Section section : {Projects, Categories, Contacts, Subscriptions}) {
        QHash<QString, WBRKEventSmartGroup *> &made = sections[section];
        QSet<QString> stale(made.keyBegin(), made.keyEnd());
        for (const Row &description : rows) {
            if (description.section != section)
                continue;
            stale.remove(description.key);
            WBRKEventSmartGroup *row = made.value(description.key);
            if (!row) {
                row = context->insertNewObject<WBRKEventSmartGroup>(QStringLiteral("EventSmartGroup"));
                context->assignObjectToPersistentStore(row, inMemoryStore);
                made.insert(description.key, row);
            }
            if (row->order() != description.order)
                row->setOrder(description.order);
            row->setIsEditable(false);
            row->setIsSelectable(description.selectable);
            if (row->name() != description.name)
                row->setName(description.name);
            if (row->reference() != description.reference)
                row->setReference(description.reference);
            if (row->refUID() != description.refUID)
                row->setRefUID(description.refUID);
            row->setNbElements(description.badge);
            if (!description.format.isEmpty())
                row->setFilterPredicate(
                    platform::Predicate::predicateWithFormat(description.format, description.arguments));
        }
        for (const QString &key : stale)
            context->deleteObject(made.take(key));
    }
}
