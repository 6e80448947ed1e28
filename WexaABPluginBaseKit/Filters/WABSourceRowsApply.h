#pragma once

#include "WABTaskSourceRows.h"

#include "WBRKManagedObjectContext.h"

#include "platform/foundation/Predicate.h"

#include <QHash>
#include <QSet>

class QObject;

// Turns row descriptions into the source list's smart groups in the
// in-memory store: the row of the same section and key is reused and
// updated, a new one is made, and the rows no longer described are deleted.
// `delegate`, when given, becomes the delegate of the filtering rows.
template <typename SmartGroup>
void WABApplySourceRows(WBRKManagedObjectContext *context, platform::PersistentStore *inMemoryStore,
                        const QString &entityName, const QList<WABTaskSourceRows::Row> &rows,
                        QHash<int, QHash<QString, SmartGroup *>> &sections, QObject *delegate = nullptr)
{
    using namespace WABTaskSourceRows;
    for (const Section section : {Projects, Categories, Contacts, Subscriptions}) {
        QHash<QString, SmartGroup *> &made = sections[section];
        QSet<QString> stale(made.keyBegin(), made.keyEnd());
        for (const Row &description : rows) {
            if (description.section != section)
                continue;
            stale.remove(description.key);
            SmartGroup *row = made.value(description.key);
            if (!row) {
                row = context->insertNewObject<SmartGroup>(entityName);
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
            if (!description.format.isEmpty()) {
                row->setFilterPredicate(
                    platform::Predicate::predicateWithFormat(description.format, description.arguments));
                if (delegate)
                    row->setDelegate(delegate);
            }
        }
        for (const QString &key : stale)
            context->deleteObject(made.take(key));
    }
}
