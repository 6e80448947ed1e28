#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QLibrary;

namespace ImporterComponent {
struct Interface;
}

// Stands for the system's metadata server toward the importer modules: loads
// every module of a folder, asks each for the content types it takes and its
// factory for an importer, queries that for the importer interface, and
// passes a file to the importer of its type through the interface's table. A file's content type is
// "com.norvale." and its extension ("com.norvale.nv4task").
class MDImporterHost
{
public:
    MDImporterHost();
    ~MDImporterHost();

    // Loads the modules of folder; answers how many were loaded.
    int loadModules(const QString &folder);
    QStringList contentTypes() const;

    static QString contentTypeForPath(const QString &path);
    bool handles(const QString &path) const;
    // False when no module takes the file's type or the module refused it.
    bool importFile(const QString &path, QVariantMap *attributes) const;

private:
    // An importer is a pointer to its instance, whose first field is its table.
    using Importer = const ImporterComponent::Interface **;

    std::vector<std::unique_ptr<QLibrary>> m_modules;
    std::vector<Importer> m_importers;
    QHash<QString, Importer> m_entries;
};
