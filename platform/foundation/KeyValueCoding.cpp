#include "platform/foundation/KeyValueCoding.h"

#include "platform/foundation/ValueComparison.h"

#include <QHash>
#include <QMetaProperty>
#include <QObject>
#include <QReadWriteLock>
#include <QSequentialIterable>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <cstddef>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace platform {

namespace {

struct HolderRegistry
{
    QReadWriteLock lock;
    QHash<int, std::function<KeyValueTarget(const QVariant &)>> unwrappers;
};

HolderRegistry &holders()
{
    static HolderRegistry registry;
    return registry;
}

// The object's key-value face. Where that face lies within an object depends
// on the object's class alone, so the cross-cast is made once per class and
// its offset reused (the cast walks the class hierarchy each time).
constexpr std::ptrdiff_t kNotCodable = PTRDIFF_MIN;

// Where the face lies within objects of the object's class (kNotCodable:
// the class has none).
std::ptrdiff_t codableOffset(QObject *object)
{
    thread_local std::unordered_map<std::type_index, std::ptrdiff_t> offsets;
    const std::type_index type(typeid(*object));
    auto found = offsets.find(type);
    if (found == offsets.end()) {
        auto *codable = dynamic_cast<KeyValueCodable *>(object);
        const std::ptrdiff_t offset = codable ? reinterpret_cast<char *>(codable) - reinterpret_cast<char *>(object)
                                              : kNotCodable;
        found = offsets.emplace(type, offset).first;
    }
    return found->second;
}

KeyValueCodable *codableAt(QObject *object, std::ptrdiff_t offset)
{
    if (offset == kNotCodable)
        return nullptr;
    return reinterpret_cast<KeyValueCodable *>(reinterpret_cast<char *>(object) + offset);
}

KeyValueCodable *codableOf(QObject *object)
{
    return object ? codableAt(object, codableOffset(object)) : nullptr;
}

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

// Property values of list types other than QVariantList (QList<QObject *>,
// QStringList, ...) become QVariantLists so that key paths go through them.
QVariant normalized(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList && isKeyValueCollection(value))
        return value.toList();
    return value;
}

QVariant objectValueForKey(const KeyValueTarget &target, const QString &key)
{
    if (target.codable)
        return normalized(target.codable->valueForKey(key));
    if (!target.object)
        return {};
    const QByteArray name = key.toUtf8();
    const QMetaObject *meta = target.object->metaObject();
    if (meta->indexOfProperty(name.constData()) < 0 && !target.object->dynamicPropertyNames().contains(name))
        return {};
    return normalized(target.object->property(name.constData()));
}

// The elements of a collection operator's operand: a list as it is, nil as
// nothing, any other value as a list of one.
QVariantList asCollection(const QVariant &value)
{
    if (isNil(value))
        return {};
    if (isKeyValueCollection(value))
        return value.toList();
    return {value};
}

QVariant applyCollectionOperator(const QVariant &collection, const QString &op, const QString &rest)
{
    const QVariantList elements = asCollection(collection);
    if (op == QLatin1String("@count"))
        return QVariant::fromValue<qlonglong>(elements.size());

    QVariantList values;
    for (const QVariant &element : elements) {
        const QVariant v = rest.isEmpty() ? element : valueForKeyPath(element, rest);
        if (!isNil(v))
            values.append(v);
    }
    if (op == QLatin1String("@sum") || op == QLatin1String("@avg")) {
        bool integral = true;
        qlonglong isum = 0;
        double dsum = 0;
        for (const QVariant &v : values) {
            const int t = v.typeId();
            if (t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::QString)
                integral = false;
            isum += v.toLongLong();
            dsum += v.toDouble();
        }
        if (op == QLatin1String("@avg"))
            return values.isEmpty() ? QVariant() : QVariant(dsum / values.size());
        return integral ? QVariant(isum) : QVariant(dsum);
    }
    if (op == QLatin1String("@min") || op == QLatin1String("@max")) {
        const int wanted = op == QLatin1String("@min") ? -1 : 1;
        QVariant best;
        for (const QVariant &v : values) {
            if (!best.isValid()) {
                best = v;
                continue;
            }
            const auto c = compareValues(v, best);
            if (c && *c == wanted)
                best = v;
        }
        return best;
    }
    if (op == QLatin1String("@unionOfObjects"))
        return values;
    if (op == QLatin1String("@distinctUnionOfObjects")) {
        QVariantList distinct;
        for (const QVariant &v : values) {
            bool seen = false;
            for (const QVariant &d : std::as_const(distinct))
                seen = seen || valuesEqual(d, v);
            if (!seen)
                distinct.append(v);
        }
        return distinct;
    }
    return {};
}

} // namespace

bool isKeyValueCollection(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList)
        return true;
    if (type == QMetaType::QString || type == QMetaType::QByteArray || isMap(value) || !value.isValid())
        return false;
    // An object is never a sequence: spare the costlier question below.
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return false;
    if (type < QMetaType::User) {
        // What Qt's own types can be viewed as never changes: asked once each.
        thread_local QHash<int, bool> builtIn;
        const auto known = builtIn.constFind(type);
        if (known != builtIn.cend())
            return *known;
        return *builtIn.insert(type, QMetaType::canView(value.metaType(), QMetaType::fromType<QSequentialIterable>()));
    }
    return QMetaType::canView(value.metaType(), QMetaType::fromType<QSequentialIterable>());
}

void registerKeyValueHolder(QMetaType type, std::function<KeyValueTarget(const QVariant &)> unwrap)
{
    HolderRegistry &registry = holders();
    QWriteLocker locker(&registry.lock);
    registry.unwrappers.insert(type.id(), std::move(unwrap));
}

KeyValueTarget keyValueTarget(const QVariant &value)
{
    KeyValueTarget target;
    if (!value.isValid())
        return target;
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        target.object = *static_cast<QObject *const *>(value.constData());
        target.codable = codableOf(target.object);
        return target;
    }
    HolderRegistry &registry = holders();
    QReadLocker locker(&registry.lock);
    const auto it = registry.unwrappers.constFind(value.typeId());
    if (it != registry.unwrappers.constEnd()) {
        target = (*it)(value);
        if (target.object && !target.codable)
            target.codable = codableOf(target.object);
    }
    return target;
}

QVariant valueForKey(const QVariant &object, const QString &key)
{
    if (isNil(object) || key.isEmpty())
        return {};
    if (key.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0)
        return object;
    if (key.startsWith(QLatin1Char('@')))
        return valueForKeyPath(object, key);
    if (object.typeId() == QMetaType::QVariantMap)
        return normalized(object.toMap().value(key));
    if (object.typeId() == QMetaType::QVariantHash)
        return normalized(object.toHash().value(key));
    if (isKeyValueCollection(object)) {
        QVariantList values;
        for (const QVariant &element : object.toList())
            values.append(valueForKey(element, key));
        return values;
    }
    return objectValueForKey(keyValueTarget(object), key);
}

QVariant valueForKeyPath(const QVariant &object, const QString &keyPath)
{
    // Most paths are one plain key: no list of keys to make.
    if (!keyPath.contains(QLatin1Char('.')) && !keyPath.startsWith(QLatin1Char('@'))) {
        if (isNil(object))
            return {};
        if (!isKeyValueCollection(object))
            return valueForKey(object, keyPath);
    }
    const QStringList keys = keyPath.split(QLatin1Char('.'));
    QVariant current = object;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        if (key.startsWith(QLatin1Char('@')))
            return applyCollectionOperator(current, key, keys.mid(i + 1).join(QLatin1Char('.')));
        if (isNil(current))
            return {};
        if (isKeyValueCollection(current)) {
            // Through a to-many relationship: each element's value, with lists
            // of the elements flattened into one.
            QVariantList values;
            for (const QVariant &element : current.toList()) {
                const QVariant v = valueForKey(element, key);
                if (isKeyValueCollection(v))
                    values.append(v.toList());
                else
                    values.append(v);
            }
            current = values;
        } else {
            current = valueForKey(current, key);
        }
    }
    return current;
}

QVariantList valuesForKeyPath(const QVariantList &objects, const QString &keyPath)
{
    QVariantList values;
    values.reserve(objects.size());
    // A plain key (neither a path, an operator nor "self") asked of objects:
    // each is asked directly, its class's face found once for a run of
    // objects of one class, without what valueForKeyPath works out again for
    // every one of them.
    const bool plain = !keyPath.isEmpty() && !keyPath.contains(QLatin1Char('.'))
                       && !keyPath.startsWith(QLatin1Char('@'))
                       && keyPath.compare(QLatin1String("self"), Qt::CaseInsensitive) != 0;
    const std::type_info *lastClass = nullptr;
    std::ptrdiff_t lastOffset = kNotCodable;
    for (const QVariant &object : objects) {
        if (!plain || !(object.metaType().flags() & QMetaType::PointerToQObject)) {
            values.append(valueForKeyPath(object, keyPath));
            continue;
        }
        QObject *target = *static_cast<QObject *const *>(object.constData());
        if (!target) {
            values.append(QVariant());
            continue;
        }
        const std::type_info &objectClass = typeid(*target);
        if (!lastClass || objectClass != *lastClass) {
            lastClass = &objectClass;
            lastOffset = codableOffset(target);
        }
        values.append(objectValueForKey({target, codableAt(target, lastOffset)}, keyPath));
    }
    return values;
}

bool setValueForKey(QVariant &object, const QVariant &value, const QString &key)
{
    if (isNil(object) || key.isEmpty())
        return false;
    if (object.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = object.toMap();
        map.insert(key, value);
        object = map;
        return true;
    }
    if (object.typeId() == QMetaType::QVariantHash) {
        QVariantHash hash = object.toHash();
        hash.insert(key, value);
        object = hash;
        return true;
    }
    if (object.typeId() == QMetaType::QVariantList) {
        QVariantList list = object.toList();
        bool ok = !list.isEmpty();
        for (QVariant &element : list)
            ok = setValueForKey(element, value, key) && ok;
        object = list;
        return ok;
    }
    const KeyValueTarget target = keyValueTarget(object);
    if (target.codable)
        return target.codable->setValueForKey(value, key);
    if (!target.object)
        return false;
    const QByteArray name = key.toUtf8();
    if (target.object->metaObject()->indexOfProperty(name.constData()) >= 0)
        return target.object->setProperty(name.constData(), value);
    target.object->setProperty(name.constData(), value); // a dynamic property
    return true;
}

bool setValueForKeyPath(QVariant &object, const QVariant &value, const QString &keyPath)
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return setValueForKey(object, value, keyPath);
    const QString first = keyPath.left(dot);
    QVariant child = valueForKey(object, first);
    if (!setValueForKeyPath(child, value, keyPath.mid(dot + 1)))
        return false;
    // Maps and lists are values: put the changed child back into its parent.
    if (isMap(object))
        return setValueForKey(object, child, first);
    return true;
}

} // namespace platform
