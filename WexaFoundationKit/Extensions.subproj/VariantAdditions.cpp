#include "VariantAdditions.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace WFKAdditions {

namespace {

struct DeepCopyRegistry
{
    QMutex mutex;
    QHash<int, std::function<QVariant(const QVariant &)>> copiers;
};

DeepCopyRegistry &deepCopyRegistry()
{
    static DeepCopyRegistry registry;
    return registry;
}

// The address of the object a pointer-like value refers to, or nullptr for
// plain values.
const void *referencedObject(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (!type.isValid())
        return nullptr;
    if (type.flags() & (QMetaType::PointerToQObject | QMetaType::IsPointer))
        return *static_cast<const void *const *>(value.constData());
    return nullptr;
}

} // namespace

int compareValues(const QVariant &a, const QVariant &b)
{
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

size_t hashValue(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    if (value.canConvert<QString>())
        return qHash(value.toString());
    if (const void *object = referencedObject(value))
        return qHash(object);
    return 0;
}

QString describeValue(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("(null)");
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    QString text;
    QDebug(&text).noquote() << value;
    return text;
}

bool isNil(const QVariant &value)
{
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

bool isIdentical(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    const void *objectA = referencedObject(a);
    if (objectA || referencedObject(b))
        return objectA == referencedObject(b);
    return a == b;
}

QVariant deepMutableCopy(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QVariantList>())
        return deepMutableCopy(value.toList());
    if (type == QMetaType::fromType<QVariantMap>())
        return deepMutableCopy(value.toMap());
    if (!type.isValid())
        return value;
    std::function<QVariant(const QVariant &)> copier;
    {
        DeepCopyRegistry &registry = deepCopyRegistry();
        QMutexLocker locker(&registry.mutex);
        copier = registry.copiers.value(type.id());
    }
    return copier ? copier(value) : value;
}

QVariantList deepMutableCopy(const QVariantList &list)
{
    QVariantList copy;
    copy.reserve(list.size());
    for (const QVariant &element : list)
        copy.append(deepMutableCopy(element));
    return copy;
}

QVariantMap deepMutableCopy(const QVariantMap &map)
{
    QVariantMap copy;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        copy.insert(it.key(), deepMutableCopy(it.value()));
    return copy;
}

void registerDeepMutableCopy(QMetaType type, std::function<QVariant(const QVariant &)> copier)
{
    DeepCopyRegistry &registry = deepCopyRegistry();
    QMutexLocker locker(&registry.mutex);
    registry.copiers.insert(type.id(), std::move(copier));
}

} // namespace WFKAdditions
