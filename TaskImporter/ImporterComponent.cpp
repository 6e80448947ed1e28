#include "ImporterComponent.h"

#include <cstring>

namespace ImporterComponent {

QUuid importerType()
{
    static const QUuid uuid(QStringLiteral("8B08C4BF-415B-11D8-B3F9-0003936726FC"));
    return uuid;
}

QUuid importerInterface()
{
    static const QUuid uuid(QStringLiteral("6EBC27C4-899C-11D8-84AE-0003936726FC"));
    return uuid;
}

QUuid baseInterface()
{
    static const QUuid uuid(QStringLiteral("00000000-0000-0000-C000-000000000046"));
    return uuid;
}

UuidBytes bytesOf(const QUuid &uuid)
{
    UuidBytes out;
    const QByteArray raw = uuid.toRfc4122();
    std::memcpy(out.bytes, raw.constData(), sizeof out.bytes);
    return out;
}

namespace {

QUuid uuidOf(const UuidBytes &bytes)
{
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes.bytes), sizeof bytes.bytes));
}

} // namespace

Interface makeInterface(GetMetadata getMetadata)
{
    return {nullptr, &queryInterface, &addRef, &release, getMetadata};
}

Instance *allocate(const Interface *table, const QUuid &factory)
{
    Q_ASSERT(table);
    return new Instance{table, factory, 1};
}

void destroy(Instance *instance)
{
    delete instance;
}

Instance *create(const Interface *table, const QUuid &factory, const UuidBytes &requestedType)
{
    return uuidOf(requestedType) == importerType() ? allocate(table, factory) : nullptr;
}

std::int32_t queryInterface(void *instance, UuidBytes iid, void **out)
{
    const QUuid asked = uuidOf(iid);
    if (instance && (asked == importerInterface() || asked == baseInterface())) {
        addRef(instance);
        if (out)
            *out = instance;
        return 0;
    }
    if (out)
        *out = nullptr;
    return noInterface;
}

std::uint32_t addRef(void *instance)
{
    auto *self = static_cast<Instance *>(instance);
    return self ? ++self->count : 0;
}

std::uint32_t release(void *instance)
{
    auto *self = static_cast<Instance *>(instance);
    if (!self)
        return 0;
    if (--self->count == 0) {
        destroy(self);
        return 0;
    }
    return self->count;
}

} // namespace ImporterComponent
