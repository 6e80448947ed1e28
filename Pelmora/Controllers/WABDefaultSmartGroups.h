#pragma once

#include "WABCalendarSmartRules.h"

#include "WBRKManagedObjectContext.h"

#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// One of the smart groups a new task or event store starts with: a heading
// (no name, not editable) or a filter whose rule rows come from the
// module's resource under `resourceKey`.
struct WABDefaultSmartGroup
{
    const char *name;
    qint16 order;
    bool editable;
    QString format;
    const char *resourceKey;
    bool conjonction = true;
};

// Inserts the groups as rows of `entity` (a smart group class of `Row`) in
// the store's primary store, named through `translate`, and saves; a failed
// save is logged under `owner` and shown.
template<class Row>
void WABInsertDefaultSmartGroups(WBRKManagedObjectContext *context, platform::PersistentStore *store,
                                 const QString &entity, const QList<WABDefaultSmartGroup> &groups,
                                 const QVariantMap &resource, const std::function<QString(const char *)> &translate,
                                 const char *owner)
{
    for (const WABDefaultSmartGroup &group : groups) {
        auto *row = context->insertNewObject<Row>(entity);
        context->assignObjectToPersistentStore(row, store);
        if (group.name)
            row->setName(translate(group.name));
        row->setOrder(group.order);
        row->setIsEditable(group.editable);
        row->setIsSelectable(group.editable);
        if (group.resourceKey) {
            row->setFilterPredicateFormat(group.format);
            row->setPredicateData(
                WABCalendarSmartRules::archiveRows(resource.value(QLatin1String(group.resourceKey)).toList()));
            row->setConjonction(group.conjonction);
        }
    }
    platform::ObjectStoreError error;
    if (!context->save(&error)) {
        qWarning("%s,%s error during context saving:%s\n%s", owner, "init", qPrintable(error.message),
                 qPrintable(error.description()));
        platform::AlertRequest request;
        request.messageText = error.message;
        platform::Alert::show(request, nullptr);
    }
}

// The same into the primary store of a kind's manager, from the module's
// resource; nothing for an empty resource.
template<class Row, class Manager>
void WABInsertDefaultSmartGroupsOf(Manager *manager, const QString &entity, const QList<WABDefaultSmartGroup> &groups,
                                   const QVariantMap &resource, const std::function<QString(const char *)> &translate,
                                   const char *owner)
{
    if (resource.isEmpty())
        return;
    WABInsertDefaultSmartGroups<Row>(manager->managedObjectContext(), manager->primaryStore(), entity, groups,
                                     resource, translate, owner);
}
