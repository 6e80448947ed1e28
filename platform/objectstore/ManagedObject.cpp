#include "platform/objectstore/ManagedObject.h"

#include "platform/foundation/ValueComparison.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext_p.h"
#include "platform/objectstore/ManagedObject_p.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <optional>

namespace platform {

namespace {

QVariant objectVariant(ManagedObject *object)
{
    return object ? QVariant::fromValue<QObject *>(object) : QVariant();
}

} // namespace

ManagedObjectContextPrivate *ManagedObjectPrivate::contextPrivate(ManagedObjectContext *context)
{
    return context ? context->d.get() : nullptr;
}

ManagedObject *managedObjectFromVariant(const QVariant &value)
{
    return qobject_cast<ManagedObject *>(keyValueTarget(value).object);
}

bool ManagedObjectPrivate::fire() const
{
    if (life == Loaded)
        return true;
    if (life == Gone || !context)
        return false;
    return contextPrivate(context)->fire(q);
}

void ManagedObjectPrivate::ensureLoaded(int index) const
{
    if (!fireRelationships())
        return;
    const RelationshipSlot &s = slot(index);
    if (entity->relationships()[index].toMany) {
        if (!s.loaded)
            contextPrivate(context)->loadToMany(q, index);
    } else if (s.pendingKey) {
        contextPrivate(context)->resolveToOne(q, index);
    }
}

void ManagedObjectPrivate::willChange()
{
    fire();
    if (!inserted && !committed) {
        committed = state;
    }
    if (context)
        contextPrivate(context)->noteChanged(q);
}

namespace {

// The number a signed whole-number value holds, read in place (toLongLong()
// converts through the meta-type system); nothing for any other value.
std::optional<qint64> signedInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
        return *static_cast<const short *>(value.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(value.constData());
    default:
        return std::nullopt;
    }
}

// Whether writing `value` leaves the attribute as it is: the very value
// held, or for a whole-number attribute the same number in another integer
// type (a row reads an Integer16 back as a qint16 where setters write ints).
bool leavesUnchanged(const AttributeValues &values, int index, const QVariant &value, AttributeType type)
{
    if (values.holds(index, value))
        return true;
    if (type != AttributeType::Integer16 && type != AttributeType::Integer32 && type != AttributeType::Integer64)
        return false;
    const std::optional<qint64> held = signedInteger(values.at(index));
    return held && *held == signedInteger(value);
}

} // namespace

bool ManagedObjectPrivate::setAttribute(int index, const QVariant &value)
{
    if (!fire())
        return false;
    // Nil is kept as an invalid variant; any other value is stored as it
    // comes, without a copy made on the way.
    static const QVariant nil;
    const QVariant &stored = value.isValid() && isNil(value) ? nil : value;
    // Writing back the value already held is no change: the object is not
    // marked updated, so a save neither writes it nor announces it (the
    // source list names its rows again each time it is built).
    if (leavesUnchanged(state.attributes, index, stored, entity->attributes()[index].type))
        return true;
    willChange();
    state.attributes.replace(index, stored);
    return true;
}

void ManagedObjectPrivate::noteReference(ManagedObject *target) const
{
    if (target && !target->d->referrers.contains(q))
        target->d->referrers.append(q);
}

void ManagedObjectPrivate::setOne(int index, ManagedObject *target)
{
    ensureLoaded(index);
    if (slot(index).object == target)
        return;
    willChange();
    mutableSlot(index).object = target;
    noteReference(target);
    q->didChangeValueForKey(entity->relationships()[index].name);
}

void ManagedObjectPrivate::addMany(int index, ManagedObject *target)
{
    ensureLoaded(index);
    if (slot(index).objects.contains(target))
        return;
    willChange();
    mutableSlot(index).objects.append(target);
    noteReference(target);
    q->didChangeValueForKeyWithSetMutation(entity->relationships()[index].name, SetMutation::Union, {target});
}

void ManagedObjectPrivate::removeMany(int index, ManagedObject *target)
{
    ensureLoaded(index);
    if (!slot(index).objects.contains(target))
        return;
    willChange();
    mutableSlot(index).objects.removeOne(target);
    q->didChangeValueForKeyWithSetMutation(entity->relationships()[index].name, SetMutation::Minus, {target});
}

// Default-initialised: every member has its initialiser, and make_unique's
// value-initialisation would first clear the whole block, a write of every
// byte of fresh memory for each of thousands of objects.
ManagedObject::ManagedObject(QObject *parent)
    : QObject(parent), d(std::make_unique_for_overwrite<ManagedObjectPrivate>())
{
    d->q = this;
}

ManagedObject::~ManagedObject()
{
    // A context clears this pointer before its objects go with it.
    if (d->context) {
        ManagedObjectContextPrivate *context = ManagedObjectPrivate::contextPrivate(d->context);
        context->forgetInserted(this);
        context->unsaved.remove(this);
        context->recorded.remove(this);
    }
}

ManagedObjectContext *ManagedObject::managedObjectContext() const
{
    return d->life == ManagedObjectPrivate::Gone ? nullptr : d->context;
}

const EntityDescription *ManagedObject::entity() const
{
    return d->entity;
}

ManagedObjectID ManagedObject::objectID() const
{
    return d->id;
}

PersistentStore *ManagedObject::persistentStore() const
{
    if (!d->context || d->storeIdentifier.isEmpty())
        return nullptr;
    return ManagedObjectPrivate::contextPrivate(d->context)->store(d->storeIdentifier);
}

bool ManagedObject::isInserted() const
{
    return d->inserted;
}

bool ManagedObject::isUpdated() const
{
    return d->updated;
}

bool ManagedObject::isDeleted() const
{
    return d->deleted;
}

bool ManagedObject::isFault() const
{
    return d->life == ManagedObjectPrivate::Fault;
}

bool ManagedObject::hasChanges() const
{
    return d->inserted || d->updated || d->deleted;
}

QVariantMap ManagedObject::changedValues() const
{
    QVariantMap changes;
    if (!d->entity || !d->fire())
        return changes;
    const auto &attributes = d->entity->attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QVariant &now = d->state.attributes.at(i);
        if (d->inserted || (d->committed && !(d->committed->attributes.at(i) == now)))
            changes.insert(attributes[i].name, now);
    }
    const auto &relationships = d->entity->relationships();
    for (int i = 0; i < relationships.size(); ++i) {
        if (!d->inserted && !d->committed)
            break;
        const RelationshipSlot &now = d->state.relationships.at(i);
        if (!d->inserted) {
            const RelationshipSlot &then = d->committed->relationships.at(i);
            const bool same = relationships[i].toMany
                ? (then.loaded == now.loaded && QSet<ManagedObject *>(then.objects.cbegin(), then.objects.cend())
                       == QSet<ManagedObject *>(now.objects.cbegin(), now.objects.cend()))
                : (then.object == now.object && then.pendingKey == now.pendingKey);
            if (same)
                continue;
        }
        changes.insert(relationships[i].name, valueForKey(relationships[i].name));
    }
    return changes;
}

QVariantMap ManagedObject::committedValues() const
{
    QVariantMap values;
    if (!d->entity || !d->fire())
        return values;
    const ObjectState &state = d->committed ? *d->committed : d->state;
    const auto &attributes = d->entity->attributes();
    for (int i = 0; i < attributes.size(); ++i)
        values.insert(attributes[i].name, state.attributes.at(i));
    return values;
}

QVariant ManagedObject::valueForKey(const QString &key) const
{
    return primitiveValueForKey(key);
}

QVariant ManagedObject::primitiveValueForKey(const QString &key) const
{
    if (!d->entity)
        return QObject::property(key.toUtf8().constData());
    if (key == QLatin1String("self"))
        return objectVariant(const_cast<ManagedObject *>(this));
    const int attribute = d->entity->attributeIndex(key);
    if (attribute >= 0)
        return d->fireAttribute(attribute) ? d->state.attributes.at(attribute) : QVariant();
    const int relationship = d->entity->relationshipIndex(key);
    if (relationship < 0)
        return QObject::property(key.toUtf8().constData());
    if (!d->fireRelationships())
        return {};
    d->ensureLoaded(relationship);
    const RelationshipSlot &s = d->slot(relationship);
    if (!d->entity->relationships()[relationship].toMany)
        return objectVariant(s.object);
    QVariantList list;
    list.reserve(s.objects.size());
    for (ManagedObject *object : s.objects)
        list.append(objectVariant(object));
    return list;
}

bool ManagedObject::setValueForKey(const QVariant &value, const QString &key)
{
    if (!d->entity)
        return false;
    const int attribute = d->entity->attributeIndex(key);
    if (attribute >= 0) {
        if (!d->setAttribute(attribute, value))
            return false;
        didChangeValueForKey(key);
        return true;
    }
    const int relationship = d->entity->relationshipIndex(key);
    if (relationship < 0)
        return false;
    if (!d->entity->relationships()[relationship].toMany) {
        setObjectForKey(managedObjectFromVariant(value), key);
        return true;
    }
    QList<ManagedObject *> objects;
    const QVariantList list = value.toList();
    for (const QVariant &element : list) {
        if (ManagedObject *object = managedObjectFromVariant(element))
            objects.append(object);
    }
    setObjects(objects, key);
    return true;
}

bool ManagedObject::setPrimitiveValueForKey(const QVariant &value, const QString &key)
{
    if (!d->entity)
        return false;
    const int attribute = d->entity->attributeIndex(key);
    return attribute >= 0 && d->setAttribute(attribute, value);
}

ManagedObject *ManagedObject::objectForKey(const QString &key) const
{
    // A to-one relationship answers from its slot, without going through a
    // QVariant (the sides of a record ask this for every change).
    if (d->entity && key != QLatin1String("self") && d->entity->attributeIndex(key) < 0) {
        const int relationship = d->entity->relationshipIndex(key);
        if (relationship >= 0 && !d->entity->relationships()[relationship].toMany) {
            if (!d->fireRelationships())
                return nullptr;
            d->ensureLoaded(relationship);
            return d->slot(relationship).object;
        }
    }
    return managedObjectFromVariant(primitiveValueForKey(key));
}

QList<ManagedObject *> ManagedObject::objectsForKey(const QString &key) const
{
    const int index = d->entity ? d->entity->relationshipIndex(key) : -1;
    if (index < 0 || !d->entity->relationships()[index].toMany || !d->fireRelationships())
        return {};
    d->ensureLoaded(index);
    return d->slot(index).objects.list();
}

void ManagedObject::setObjectForKey(ManagedObject *object, const QString &key)
{
    const int index = d->entity ? d->entity->relationshipIndex(key) : -1;
    if (index < 0 || d->entity->relationships()[index].toMany || !d->fire())
        return;
    if (object && (object->d->context != d->context || !object->d->entity->isKindOfEntity(d->entity->destinationOf(index))))
        return;
    d->ensureLoaded(index);
    ManagedObject *old = d->slot(index).object;
    if (old == object)
        return;
    const RelationshipDescription *inverse = d->entity->inverseOf(index);
    d->setOne(index, object);
    if (!inverse)
        return;
    if (old) {
        const int back = old->d->entity->relationshipIndex(inverse->name);
        if (inverse->toMany)
            old->d->removeMany(back, this);
        else
            old->d->setOne(back, nullptr);
    }
    if (object) {
        const int back = object->d->entity->relationshipIndex(inverse->name);
        if (inverse->toMany) {
            object->d->addMany(back, this);
        } else {
            // One-to-one: the object's previous partner loses it.
            object->d->ensureLoaded(back);
            if (ManagedObject *previous = object->d->slot(back).object; previous && previous != this)
                previous->d->setOne(index, nullptr);
            object->d->setOne(back, this);
        }
    }
}

void ManagedObject::addObject(ManagedObject *object, const QString &key)
{
    const int index = d->entity ? d->entity->relationshipIndex(key) : -1;
    if (!object || index < 0 || !d->entity->relationships()[index].toMany || !d->fire())
        return;
    if (object->d->context != d->context || !object->d->entity->isKindOfEntity(d->entity->destinationOf(index)))
        return;
    d->ensureLoaded(index);
    if (d->slot(index).objects.contains(object))
        return;
    const RelationshipDescription *inverse = d->entity->inverseOf(index);
    if (inverse && !inverse->toMany) {
        // The object leaves its previous owner.
        object->setObjectForKey(this, inverse->name);
        return;
    }
    d->addMany(index, object);
    if (inverse)
        object->d->addMany(object->d->entity->relationshipIndex(inverse->name), this);
}

void ManagedObject::removeObject(ManagedObject *object, const QString &key)
{
    const int index = d->entity ? d->entity->relationshipIndex(key) : -1;
    if (!object || index < 0 || !d->entity->relationships()[index].toMany || !d->fire())
        return;
    d->ensureLoaded(index);
    if (!d->slot(index).objects.contains(object))
        return;
    const RelationshipDescription *inverse = d->entity->inverseOf(index);
    if (inverse && !inverse->toMany) {
        object->setObjectForKey(nullptr, inverse->name);
        return;
    }
    d->removeMany(index, object);
    if (inverse)
        object->d->removeMany(object->d->entity->relationshipIndex(inverse->name), this);
}

void ManagedObject::setObjects(const QList<ManagedObject *> &objects, const QString &key)
{
    const int index = d->entity ? d->entity->relationshipIndex(key) : -1;
    if (index < 0 || !d->entity->relationships()[index].toMany || !d->fire())
        return;
    d->ensureLoaded(index);
    const QList<ManagedObject *> current = d->slot(index).objects.list();
    for (ManagedObject *object : current) {
        if (!objects.contains(object))
            removeObject(object, key);
    }
    for (ManagedObject *object : objects)
        addObject(object, key);
}

namespace {

bool finishValidation(QList<ObjectStoreError> &problems, ObjectStoreError *error)
{
    if (problems.isEmpty())
        return true;
    if (error) {
        if (problems.size() == 1) {
            *error = problems.first();
        } else {
            *error = ObjectStoreError();
            error->code = ObjectStoreError::ValidationMultipleErrors;
            error->message = QStringLiteral("Multiple validation errors occurred.");
            error->detailedErrors = problems;
        }
    }
    return false;
}

ObjectStoreError validationProblem(int code, const ManagedObject *object, const QString &key, const QString &text)
{
    ObjectStoreError problem;
    problem.code = code;
    problem.key = key;
    problem.objectURI = object->objectID().URIRepresentation().toString();
    problem.message = text;
    return problem;
}

bool validateProperties(ManagedObject *object, ObjectStoreError *error)
{
    QList<ObjectStoreError> problems;
    const EntityDescription *entity = object->entity();
    if (!entity)
        return true;
    for (const AttributeDescription &a : entity->attributes()) {
        if (!a.optional && isNil(object->primitiveValueForKey(a.name))) {
            problems << validationProblem(ObjectStoreError::ValidationMissingMandatoryProperty, object, a.name,
                                          QStringLiteral("%1.%2 is a required value.").arg(entity->name(), a.name));
        }
    }
    for (const RelationshipDescription &r : entity->relationships()) {
        if (!r.optional && !r.toMany && !object->objectForKey(r.name)) {
            problems << validationProblem(ObjectStoreError::ValidationMissingMandatoryProperty, object, r.name,
                                          QStringLiteral("%1.%2 is a required value.").arg(entity->name(), r.name));
        }
    }
    return finishValidation(problems, error);
}

} // namespace

bool ManagedObject::validateForInsert(ObjectStoreError *error)
{
    return validateProperties(this, error);
}

bool ManagedObject::validateForUpdate(ObjectStoreError *error)
{
    return validateProperties(this, error);
}

bool ManagedObject::validateForDelete(ObjectStoreError *error)
{
    QList<ObjectStoreError> problems;
    if (!d->entity)
        return true;
    const auto &relationships = d->entity->relationships();
    for (int i = 0; i < relationships.size(); ++i) {
        if (relationships[i].deleteRule != DeleteRule::Deny)
            continue;
        bool holds = false;
        if (relationships[i].toMany) {
            for (ManagedObject *object : objectsForKey(relationships[i].name))
                holds = holds || !object->isDeleted();
        } else if (ManagedObject *object = objectForKey(relationships[i].name)) {
            holds = !object->isDeleted();
        }
        if (holds) {
            problems << validationProblem(ObjectStoreError::ValidationRelationshipDeniedDelete, this, relationships[i].name,
                                          QStringLiteral("%1 cannot be deleted while %2 holds objects.")
                                              .arg(d->entity->name(), relationships[i].name));
        }
    }
    return finishValidation(problems, error);
}

void ManagedObject::didChangeValueForKey(const QString &key)
{
    Q_EMIT valueChanged(key);
}

void ManagedObject::didChangeValueForKeyWithSetMutation(const QString &key, SetMutation mutation,
                                                        const QList<ManagedObject *> &objects)
{
    Q_EMIT setMutated(key, mutation, objects);
    Q_EMIT valueChanged(key);
}

} // namespace platform
