#include "WABProjectCustomField.h"

#include "WABProject.h"
#include "WABProjectUniqueId.h"

#include "platform/objectstore/EntityDescription.h"

#include "platform/objectstore/ManagedObjectContext.h"

using namespace platform;

void WABProjectCustomField::awakeFromInsert()
{
    setPrimitiveValueForKey(WABProjectUniqueId::create(), QStringLiteral("uniqueId"));
    setPrimitiveValueForKey(QDateTime::currentDateTimeUtc(), QStringLiteral("dtstamp"));
}

WABProject *WABProjectCustomField::project() const
{
    return qobject_cast<WABProject *>(objectForKey(QStringLiteral("project")));
}

WABProjectCustomField *WABProjectCustomField::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store, bool newIdentity) const
{
    if (!context)
        return nullptr;
    auto *copy = context->insertNewObject<WABProjectCustomField>(entity()->name());
    if (!copy)
        return nullptr;
    context->assignObjectToPersistentStore(copy, store);
    if (!newIdentity)
        copy->setUniqueId(uniqueId());
    copy->setLabel(label());
    copy->setValue(value());
    return copy;
}

QVariantMap WABProjectCustomField::dictionaryRepresentation() const
{
    QVariantMap form { { QStringLiteral("uniqueId"), uniqueId() }, { QStringLiteral("label"), label() } };
    if (!valueForKey(QStringLiteral("value")).isNull())
        form.insert(QStringLiteral("value"), value());
    return form;
}
