#include "WABProjectStep.h"

#include "WABProject.h"
#include "WABProjectProcess.h"
#include "WABProjectResource.h"
#include "WABProjectResourceTypes.h"
#include "WABProjectUniqueId.h"

#include "WCKPerson.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

using namespace platform;

namespace {

const QStringList &resourceKeys()
{
    static const QStringList keys { QStringLiteral("communications"), QStringLiteral("documents"),
        QStringLiteral("contacts"), QStringLiteral("events"), QStringLiteral("files"),
        QStringLiteral("notes"), QStringLiteral("tasks") };
    return keys;
}

// The id a task or event is attached under: an occurrence of a recurring
// record that was not detached stands for its master. Attaching and
// detaching both use this one rule.
QString attachedIdOf(ManagedObject *record, const QString &masterKey)
{
    if (record->valueForKey(QStringLiteral("isRecurrence")).toBool()
        && !record->valueForKey(QStringLiteral("isIcsDetached")).toBool()) {
        if (ManagedObject *master = record->objectForKey(masterKey))
            return master->valueForKey(QStringLiteral("uniqueId")).toString();
    }
    return record->valueForKey(QStringLiteral("uniqueId")).toString();
}

// What attaching a record means: the step relationship, the resource entity,
// the id to store and, for communications, the type code. Empty key when
// steps do not hold the record.
struct Attachment
{
    QString key;
    QString entity;
    QString id;
    int type = 0;
    bool known = true; // false: not a kind of value that can be a record at all
};

Attachment attachmentFor(const QVariant &record)
{
    Attachment attachment;
    if (!record.isValid())
        return attachment;
    if (record.metaType() == QMetaType::fromType<QString>()) {
        attachment.key = QStringLiteral("files");
        attachment.entity = QStringLiteral("File");
        attachment.id = record.toString();
        return attachment;
    }
    if (record.metaType() == QMetaType::fromType<WCKPersonPtr>()) {
        const WCKPersonPtr person = record.value<WCKPersonPtr>();
        if (person) {
            attachment.key = QStringLiteral("contacts");
            attachment.entity = QStringLiteral("Contact");
            attachment.id = person->uniqueId();
        }
        return attachment;
    }
    ManagedObject *object = managedObjectFromVariant(record);
    if (!object) {
        attachment.known = false;
        return attachment;
    }
    const WABProjectResourceKind *kind
        = object->entity() ? WABProjectResourceKindForRecordEntity(object->entity()->name()) : nullptr;
    // Notes and projects are not attached this way; files come as paths and
    // contacts as contact records.
    if (!kind || kind->code == WABResourceTypeNote || kind->code == WABResourceTypeProject
        || kind->code == WABResourceTypeFile || kind->code == WABResourceTypeContact)
        return attachment;
    attachment.key = kind->relationshipKey;
    attachment.entity = kind->resourceEntity;
    if (kind->code == WABResourceTypeTask)
        attachment.id = attachedIdOf(object, QStringLiteral("todo"));
    else if (kind->code == WABResourceTypeEvent)
        attachment.id = attachedIdOf(object, QStringLiteral("event"));
    else
        attachment.id = object->valueForKey(QStringLiteral("uniqueId")).toString();
    if (attachment.key == QLatin1String("communications"))
        attachment.type = kind->code;
    return attachment;
}

QString idOfResource(ManagedObject *resource)
{
    return resource->valueForKey(QStringLiteral("uniqueId")).toString();
}

} // namespace

WABProjectProcess *WABProjectStep::process() const
{
    return qobject_cast<WABProjectProcess *>(objectForKey(QStringLiteral("process")));
}

WABProjectProcess *WABProjectStep::entireProcess() const
{
    return qobject_cast<WABProjectProcess *>(objectForKey(QStringLiteral("entireProcess")));
}

WABProject *WABProjectStep::project() const
{
    return qobject_cast<WABProject *>(objectForKey(QStringLiteral("project")));
}

void WABProjectStep::setProject(WABProject *project)
{
    if (objectForKey(QStringLiteral("project")) != project)
        setObjectForKey(project, QStringLiteral("project"));
}

WABProjectStep *WABProjectStep::next() const
{
    return qobject_cast<WABProjectStep *>(objectForKey(QStringLiteral("next")));
}

WABProjectStep *WABProjectStep::previous() const
{
    return qobject_cast<WABProjectStep *>(objectForKey(QStringLiteral("previous")));
}

void WABProjectStep::setPrevious(WABProjectStep *step)
{
    setObjectForKey(step, QStringLiteral("previous"));
}

QString WABProjectStep::stepSummary() const
{
    if (!hasPercent())
        return summary();
    return summary() + QStringLiteral(" (%1 %)").arg(percent());
}

void WABProjectStep::awakeFromInsert()
{
    setUniqueId(WABProjectUniqueId::create());
}

QList<ManagedObject *> WABProjectStep::resourcesForKey(const QString &key) const
{
    if (!entity() || entity()->relationshipIndex(key) < 0)
        return {};
    return objectsForKey(key);
}

bool WABProjectStep::addAsResource(const QVariant &record)
{
    const Attachment attachment = attachmentFor(record);
    if (!attachment.known) {
        log(QStringLiteral("[%1 %2] argument of an unknown type:%3")
                .arg(QStringLiteral("WABProjectStep"), QStringLiteral("addAsResource:"),
                    QString::fromLatin1(record.typeName())));
        return false;
    }
    if (attachment.key.isEmpty() || attachment.id.isEmpty())
        return false;
    for (ManagedObject *resource : resourcesForKey(attachment.key)) {
        if (idOfResource(resource) == attachment.id)
            return false;
    }
    ManagedObjectContext *context = managedObjectContext();
    ManagedObject *resource = context ? context->insertNewObjectForEntityForName(attachment.entity) : nullptr;
    if (!resource)
        return false;
    if (PersistentStore *store = persistentStore())
        context->assignObjectToPersistentStore(resource, store);
    if (auto *file = qobject_cast<WABProjectFile *>(resource))
        file->setPath(attachment.id);
    else
        resource->setValueForKey(attachment.id, QStringLiteral("uniqueId"));
    if (auto *communication = qobject_cast<WABProjectCommunication *>(resource))
        communication->setType(attachment.type);
    resource->setObjectForKey(this, QStringLiteral("step"));
    return true;
}

bool WABProjectStep::removeResource(const QVariant &record)
{
    const Attachment attachment = attachmentFor(record);
    if (!attachment.known) {
        log(QStringLiteral("[%1 %2] argument of an unknown type:%3")
                .arg(QStringLiteral("WABProjectStep"), QStringLiteral("removeResource:"),
                    QString::fromLatin1(record.typeName())));
        return false;
    }
    if (attachment.key.isEmpty())
        return false;
    ManagedObjectContext *context = managedObjectContext();
    for (ManagedObject *resource : resourcesForKey(attachment.key)) {
        if (idOfResource(resource) == attachment.id && context)
            context->deleteObject(resource);
    }
    return true;
}

WABProjectStep *WABProjectStep::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store, bool replicateResources, bool newIdentity) const
{
    if (!context)
        return nullptr;
    auto *copy = context->insertNewObject<WABProjectStep>(entity()->name());
    if (!copy)
        return nullptr;
    if (store)
        context->assignObjectToPersistentStore(copy, store);
    for (const char *key : { "completedDate", "dtend", "isEntireProcessStep", "location", "percent", "status",
             "summary", "textualDescription" }) {
        const QString name = QString::fromLatin1(key);
        copy->setValueForKey(valueForKey(name), name);
    }
    if (!newIdentity)
        copy->setUniqueId(uniqueId());
    if (!replicateResources)
        return copy;
    for (const QString &key : resourceKeys()) {
        for (ManagedObject *resource : resourcesForKey(key)) {
            ManagedObject *resourceCopy = nullptr;
            if (auto *file = qobject_cast<WABProjectFile *>(resource))
                resourceCopy = file->duplicateInManagedObjectContext(context, store);
            else if (auto *held = qobject_cast<WABProjectResource *>(resource))
                resourceCopy = held->duplicateInManagedObjectContext(context, store);
            if (resourceCopy)
                resourceCopy->setObjectForKey(copy, QStringLiteral("step"));
        }
    }
    return copy;
}

bool WABProjectStep::validateConsistency(ObjectStoreError *error)
{
    bool ok = true;
    const bool flagged = isEntireProcessStep();
    WABProjectProcess *whole = entireProcess();
    WABProjectProcess *ordinary = process();
    if (flagged && (previous() || next()))
        ok = failRule(error, kWABProcessErrorDomain,
            QStringLiteral("An entireProcessStep must not have next or previous step!"));
    const bool wholeStep = flagged && whole && !ordinary;
    const bool ordinaryStep = !flagged && !whole && ordinary;
    if (!wholeStep && !ordinaryStep)
        ok = failRule(error, kWABProcessErrorDomain,
            QStringLiteral("A step is not valid regarding the coherency of its relationships "
                           "(entireProcessStep vs normal step)"));
    WABProjectProcess *owner = flagged ? whole : ordinary;
    if (owner && owner->project() && !project())
        ok = failRule(error, kWABProcessErrorDomain,
            QStringLiteral(
                "A step has a nil project when its process (or entireProcess) has a non nil project"));
    return ok;
}
