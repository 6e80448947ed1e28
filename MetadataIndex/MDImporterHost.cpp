#include "MDImporterHost.h"

#include "ImporterComponent.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

MDImporterHost::MDImporterHost() = default;

MDImporterHost::~MDImporterHost()
{
    // Each importer goes before its module is unloaded.
    for (Importer importer : m_importers)
        (*importer)->Release(importer);
}

int MDImporterHost::loadModules(const QString &folder)
{
    int loaded = 0;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        auto library = std::make_unique<QLibrary>(file.absoluteFilePath());
        if (!library->load()) {
            platform::log(QStringLiteral("MetadataIndex: can't load %1: %2").arg(file.fileName(), library->errorString()));
            continue;
        }
        using Types = const char *const *(*)();
        using Factory = void *(*)(void *, ImporterComponent::UuidBytes);
        const auto types = reinterpret_cast<Types>(library->resolve("ImporterContentTypes"));
        const auto factory = reinterpret_cast<Factory>(library->resolve("MetadataImporterPluginFactory"));
        void *instance = factory ? factory(nullptr, ImporterComponent::bytesOf(ImporterComponent::importerType())) : nullptr;
        void *found = nullptr;
        if (instance) {
            const auto *table = *static_cast<const ImporterComponent::Interface **>(instance);
            table->QueryInterface(instance, ImporterComponent::bytesOf(ImporterComponent::importerInterface()), &found);
            // The factory's own reference: the interface keeps one of its own.
            table->Release(instance);
        }
        if (!types || !found) {
            if (found)
                static_cast<Importer>(found)[0]->Release(found);
            platform::log(QStringLiteral("MetadataIndex: %1 is no importer").arg(file.fileName()));
            continue;
        }
        const auto importer = static_cast<Importer>(found);
        for (const char *const *type = types(); type && *type; ++type)
            m_entries.insert(QString::fromUtf8(*type), importer);
        m_importers.push_back(importer);
        m_modules.push_back(std::move(library));
        ++loaded;
    }
    return loaded;
}

QStringList MDImporterHost::contentTypes() const
{
    QStringList types = m_entries.keys();
    types.sort();
    return types;
}

QString MDImporterHost::contentTypeForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QStringLiteral("com.norvale.") + suffix;
}

bool MDImporterHost::handles(const QString &path) const
{
    return m_entries.contains(contentTypeForPath(path));
}

bool MDImporterHost::importFile(const QString &path, QVariantMap *attributes) const
{
    const QString type = contentTypeForPath(path);
    const Importer importer = m_entries.value(type);
    return importer
        && (*importer)->GetMetadataForFile(importer, attributes, type.toUtf8().constData(), path.toUtf8().constData());
}
