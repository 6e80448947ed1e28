#pragma once

#include <QUuid>
#include <QVariantMap>

#include <cstdint>

// The component object every importer module hands to the metadata index:
// a record whose first field is its function table, made by the module's
// factory for the importer type and reference counted. The index asks the
// factory for an instance, queries it for the importer interface, and calls
// GetMetadataForFile through the table it got.
namespace ImporterComponent {

// The identifiers of the importer type, of the importer interface and of the
// component model's base interface.
QUuid importerType();
QUuid importerInterface();
QUuid baseInterface();

// A query answered with no interface.
inline constexpr std::int32_t noInterface = std::int32_t(0x80000004u);

struct UuidBytes
{
    std::uint8_t bytes[16];
};
UuidBytes bytesOf(const QUuid &uuid);

using GetMetadata = bool (*)(void *instance, QVariantMap *attributes, const char *contentType, const char *path);

// The function table, in this order.
struct Interface
{
    void *reserved;
    std::int32_t (*QueryInterface)(void *instance, UuidBytes iid, void **out);
    std::uint32_t (*AddRef)(void *instance);
    std::uint32_t (*Release)(void *instance);
    GetMetadata GetMetadataForFile;
};

struct Instance
{
    const Interface *table;
    QUuid factory;
    std::uint32_t count;
};

// The table of a module whose GetMetadataForFile is the one given.
Interface makeInterface(GetMetadata getMetadata);

// An instance for the factory, its count at 1; destroy frees it.
Instance *allocate(const Interface *table, const QUuid &factory);
void destroy(Instance *instance);

// The factory's answer: an instance when the type asked for is the importer
// type, else none.
Instance *create(const Interface *table, const QUuid &factory, const UuidBytes &requestedType);

std::int32_t queryInterface(void *instance, UuidBytes iid, void **out);
std::uint32_t addRef(void *instance);
std::uint32_t release(void *instance);

} // namespace ImporterComponent
