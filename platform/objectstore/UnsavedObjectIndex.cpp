#include "platform/objectstore/UnsavedObjectIndex.h"

#include "platform/foundation/Predicate.h"
#include "platform/objectstore/ChangeList.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject_p.h"

#include <cmath>

namespace platform {

namespace {

// Whole numbers up to 2^53 are exact as doubles: within that range a whole
// double and an integer are equal exactly when their keys are.
constexpr qint64 exactRange = qint64(1) << 53;

// The comparisons an index may answer, text ones first.
void collectEqualities(const PredicateNode &node, QList<const ComparisonNode *> *into)
{
    if (node.kind == PredicateNode::And) {
        for (const auto &sub : node.subpredicates)
            collectEqualities(*sub, into);
    } else if (node.kind == PredicateNode::Comparison) {
        const ComparisonNode &c = node.comparison;
        if (c.op == ComparisonNode::Equal && c.modifier == ComparisonNode::Direct
            && c.options == ComparisonOptions(ComparisonOption::None))
            into->append(&c);
    }
}

} // namespace

std::optional<UnsavedObjectIndex::Key> UnsavedObjectIndex::Key::of(const QVariant &value)
{
    Key key;
    switch (value.typeId()) {
    case QMetaType::QString:
        key.kind = Text;
        key.text = value.toString();
        return key;
    case QMetaType::QChar:
        key.kind = Text;
        key.text = QString(value.toChar());
        return key;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (number != std::trunc(number) || std::fabs(number) >= double(exactRange))
            return std::nullopt;
        key.number = qint64(number);
        return key;
    }
    case QMetaType::ULongLong:
        if (value.toULongLong() >= quint64(exactRange))
            return std::nullopt;
        key.number = qint64(value.toULongLong());
        return key;
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        key.number = value.toLongLong();
        if (key.number >= exactRange || key.number <= -exactRange)
            return std::nullopt;
        return key;
    default:
        return std::nullopt;
    }
}

std::optional<UnsavedObjectIndex::Lookup> UnsavedObjectIndex::lookupFor(const Predicate &predicate,
                                                                        const EntityDescription *entity)
{
    if (!predicate.isValid())
        return std::nullopt;
    QList<const ComparisonNode *> equalities;
    collectEqualities(*predicate.root(), &equalities);
    std::optional<Lookup> found;
    for (const ComparisonNode *c : std::as_const(equalities)) {
        const bool keyPathLeft = c->left.kind == Expression::KeyPath;
        const Expression &path = keyPathLeft ? c->left : c->right;
        const Expression &constant = keyPathLeft ? c->right : c->left;
        if (path.kind != Expression::KeyPath || constant.kind != Expression::Constant
            || entity->attributeIndex(path.name) < 0)
            continue;
        const std::optional<Key> key = Key::of(constant.constant);
        if (!key)
            continue;
        if (key->kind == Key::Text)
            return Lookup{path.name, *key};
        if (!found)
            found = Lookup{path.name, *key};
    }
    return found;
}

void UnsavedObjectIndex::touch(ManagedObject *object)
{
    if (!isActive())
        return;
    bool &touched = ManagedObjectPrivate::get(object)->indexTouched;
    if (touched)
        return;
    touched = true;
    m_touched.append(object);
}

void UnsavedObjectIndex::remove(ManagedObject *object)
{
    ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    if (o->indexTouched) {
        m_touched.removeOne(object);
        o->indexTouched = false;
    }
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it) {
        Table &table = it.value();
        const auto filed = table.keyOf.constFind(object);
        if (filed == table.keyOf.cend())
            continue;
        auto bucket = table.objects.find(*filed);
        bucket->remove(object);
        if (bucket->isEmpty())
            table.objects.erase(bucket);
        table.keyOf.erase(filed);
    }
}

void UnsavedObjectIndex::clear()
{
    for (ManagedObject *object : std::as_const(m_touched))
        ManagedObjectPrivate::get(object)->indexTouched = false;
    m_touched.clear();
    m_tables.clear();
}

void UnsavedObjectIndex::file(Table &table, const QString &attribute, ManagedObject *object)
{
    const ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
    std::optional<Key> key;
    if (o->life == ManagedObjectPrivate::Loaded && (o->inserted || o->updated)) {
        const int index = o->entity->attributeIndex(attribute);
        if (index >= 0)
            key = Key::of(o->state.attributes.at(index));
    }
    const auto filed = table.keyOf.find(object);
    if (filed != table.keyOf.end()) {
        if (key && *filed == *key)
            return;
        auto bucket = table.objects.find(*filed);
        bucket->remove(object);
        if (bucket->isEmpty())
            table.objects.erase(bucket);
        if (!key) {
            table.keyOf.erase(filed);
            return;
        }
        *filed = *key;
    } else {
        if (!key)
            return;
        table.keyOf.insert(object, *key);
    }
    table.objects[*key].insert(object);
}

void UnsavedObjectIndex::fileTouched()
{
    if (m_touched.isEmpty())
        return;
    for (ManagedObject *object : std::as_const(m_touched)) {
        ManagedObjectPrivate *o = ManagedObjectPrivate::get(object);
        o->indexTouched = false;
        const EntityDescription *root = o->entity->rootEntity();
        for (auto it = m_tables.begin(); it != m_tables.end(); ++it) {
            if (it.key().first == root)
                file(it.value(), it.key().second, object);
        }
    }
    m_touched.clear();
}

QList<ManagedObject *> UnsavedObjectIndex::candidates(const EntityDescription *root, const Lookup &lookup,
                                                      const ChangeList &inserted, const ChangeList &updated)
{
    const std::pair<const EntityDescription *, QString> name{root, lookup.attribute};
    auto table = m_tables.find(name);
    if (table == m_tables.end()) {
        fileTouched(); // the other tables first: the new one is filed whole below
        table = m_tables.insert(name, Table());
        for (const ChangeList *list : {&inserted, &updated}) {
            for (ManagedObject *object : list->objects()) {
                if (ManagedObjectPrivate::get(object)->entity->rootEntity() == root)
                    file(*table, lookup.attribute, object);
            }
        }
    } else {
        fileTouched();
    }
    const auto bucket = table->objects.constFind(lookup.key);
    return bucket == table->objects.cend() ? QList<ManagedObject *>() : bucket->values();
}

} // namespace platform
