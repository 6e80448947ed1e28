#include "platform/objectstore/PersistentStore.h"

#include "platform/objectstore/StoreBackend.h"

namespace platform {

PersistentStore::PersistentStore() = default;
PersistentStore::~PersistentStore() = default;

PersistentStore::Type PersistentStore::type() const
{
    return m_type;
}

QString PersistentStore::path() const
{
    return m_path;
}

QString PersistentStore::identifier() const
{
    return m_backend ? m_backend->identifier() : QString();
}

QVariantMap PersistentStore::metadata() const
{
    return m_metadata;
}

} // namespace platform
