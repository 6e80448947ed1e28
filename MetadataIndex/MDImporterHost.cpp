#include "MDImporterHost.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

MDImporterHost::MDImporterHost() = default;

MDImporterHost::~MDImporterHost() = default;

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
        const auto types = reinterpret_cast<Types>(library->resolve("ImporterContentTypes"));
        const auto entry = reinterpret_cast<Entry>(library->resolve("GetMetadataForFile"));
        if (!types || !entry) {
            platform::log(QStringLiteral("MetadataIndex: %1 is no importer").arg(file.fileName()));
            continue;
        }
        for (const char *const *type = types(); type && *type; ++type)
            m_entries.insert(QString::fromUtf8(*type), entry);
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
    const Entry entry = m_entries.value(type);
    return entry && entry(nullptr, attributes, type.toUtf8().constData(), path.toUtf8().constData());
}
