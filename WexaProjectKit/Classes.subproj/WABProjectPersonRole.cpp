#include "WABProjectPersonRole.h"

#include "WABProjectUniqueId.h"

#include "platform/objectstore/ManagedObjectContext.h"

using namespace platform;

void WABProjectPersonRole::awakeFromInsert()
{
    setPrimitiveValueForKey(WABProjectUniqueId::create(), QStringLiteral("uniqueId"));
}

QVariantMap WABProjectPersonRole::dictionaryRepresentation() const
{
    QVariantMap form { { QStringLiteral("summary"), summary() }, { QStringLiteral("uniqueId"), uniqueId() } };
    if (!valueForKey(QStringLiteral("textualDescription")).isNull())
        form.insert(QStringLiteral("textualDescription"), textualDescription());
    return form;
}

WABProjectPersonRole *WABProjectPersonRole::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store) const
{
    if (!context)
        return nullptr;
    if (context == managedObjectContext())
        return const_cast<WABProjectPersonRole *>(this);
    FetchRequest request(QStringLiteral("ContactRole"),
        Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), { uniqueId() }));
    if (store)
        request.affectedStores = { store };
    const QList<ManagedObject *> found = context->executeFetchRequest(request);
    if (!found.isEmpty())
        return qobject_cast<WABProjectPersonRole *>(found.last());
    auto *copy = context->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    if (!copy)
        return nullptr;
    if (store)
        context->assignObjectToPersistentStore(copy, store);
    copy->setUniqueId(uniqueId());
    copy->setSummary(summary());
    copy->setTextualDescription(textualDescription());
    return copy;
}
