#include "WBRKCategory.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKToManyMutations.h"

using namespace platform;

namespace {

const QString kTodos = QStringLiteral("todos");

} // namespace

WBRKCategory::WBRKCategory(QObject *parent) : ManagedObject(parent) {}

QString WBRKCategory::uniqueId() const
{
    return primitiveValueForKey(QStringLiteral("uniqueId")).toString();
}

void WBRKCategory::setUniqueId(const QString &uniqueId)
{
    auto *context = qobject_cast<WBRKManagedObjectContext *>(managedObjectContext());
    QHash<QString, WBRKCategory *> *table = context ? context->uniqueIdToCategories() : nullptr;
    if (table) {
        const QString old = this->uniqueId();
        if (table->value(old) == this)
            table->remove(old);
    }
    ManagedObject::setValueForKey(uniqueId.isNull() ? QVariant() : QVariant(uniqueId), QStringLiteral("uniqueId"));
    if (table && !uniqueId.isNull())
        table->insert(uniqueId, this);
}

bool WBRKCategory::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("uniqueId")) {
        setUniqueId(value.isValid() ? value.toString() : QString());
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}

QList<WBRKTodo *> WBRKCategory::todos() const
{
    QList<WBRKTodo *> result;
    for (ManagedObject *object : objectsForKey(kTodos)) {
        if (auto *todo = qobject_cast<WBRKTodo *>(object))
            result.append(todo);
    }
    return result;
}

void WBRKCategory::addTodosObject(WBRKTodo *todo) { addObject(todo, kTodos); }
void WBRKCategory::removeTodosObject(WBRKTodo *todo) { removeObject(todo, kTodos); }
void WBRKCategory::addTodos(const QList<WBRKTodo *> &todos) { WBRKToManyMutations::addObjects(this, todos, kTodos); }
void WBRKCategory::removeTodos(const QList<WBRKTodo *> &todos) { WBRKToManyMutations::removeObjects(this, todos, kTodos); }
void WBRKCategory::intersectTodos(const QList<WBRKTodo *> &todos) { WBRKToManyMutations::intersectObjects(this, todos, kTodos); }

int WBRKCategory::compare(const WBRKCategory *other) const
{
    if (!other)
        return 0;
    const int order = uniqueId().compare(other->uniqueId());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void WBRKCategory::prepareForDeletion()
{
    ManagedObject::prepareForDeletion();
    auto *context = qobject_cast<WBRKManagedObjectContext *>(managedObjectContext());
    if (!context)
        return;
    // Asked before the record is marked deleted: it goes from the table now.
    if (QHash<QString, WBRKCategory *> *table = context->uniqueIdToCategories(); table && table->value(uniqueId()) == this)
        table->remove(uniqueId());
}
