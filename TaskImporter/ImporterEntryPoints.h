#pragma once

// The entry points every importer module exports beside its content types:
// the factory the metadata index calls with the importer type, instance
// making and destroying, and the function table's operations. A module
// names its factory identifier and its GetMetadataForFile once:
//   PELMORA_IMPORTER_ENTRY_POINTS("668162D5-…", getMetadata)

#include "ImporterComponent.h"

#include <QtGlobal>

#define PELMORA_IMPORTER_ENTRY_POINTS(factoryText, getMetadata)                                                     \
    namespace {                                                                                                     \
    const ImporterComponent::Interface &importerTable()                                                             \
    {                                                                                                               \
        static const ImporterComponent::Interface table = ImporterComponent::makeInterface(getMetadata);            \
        return table;                                                                                               \
    }                                                                                                               \
    }                                                                                                               \
    extern "C" {                                                                                                    \
    Q_DECL_EXPORT void *MetadataImporterPluginFactory(void *, ImporterComponent::UuidBytes requestedType)          \
    {                                                                                                               \
        return ImporterComponent::create(&importerTable(), QUuid(QStringLiteral(factoryText)), requestedType);     \
    }                                                                                                               \
    Q_DECL_EXPORT void *AllocMetadataImporterPluginType(ImporterComponent::UuidBytes factory)                       \
    {                                                                                                               \
        return ImporterComponent::allocate(&importerTable(),                                                        \
            QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(factory.bytes), 16)));                 \
    }                                                                                                               \
    Q_DECL_EXPORT void DeallocMetadataImporterPluginType(void *instance)                                            \
    {                                                                                                               \
        ImporterComponent::destroy(static_cast<ImporterComponent::Instance *>(instance));                          \
    }                                                                                                               \
    Q_DECL_EXPORT std::int32_t MetadataImporterQueryInterface(void *instance, ImporterComponent::UuidBytes iid,    \
        void **out)                                                                                                 \
    {                                                                                                               \
        return ImporterComponent::queryInterface(instance, iid, out);                                               \
    }                                                                                                               \
    Q_DECL_EXPORT std::uint32_t MetadataImporterPluginAddRef(void *instance)                                        \
    {                                                                                                               \
        return ImporterComponent::addRef(instance);                                                                 \
    }                                                                                                               \
    Q_DECL_EXPORT std::uint32_t MetadataImporterPluginRelease(void *instance)                                       \
    {                                                                                                               \
        return ImporterComponent::release(instance);                                                                \
    }                                                                                                               \
    }
