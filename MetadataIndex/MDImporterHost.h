#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QLibrary;

// Stands for the system's metadata server toward the importer modules: loads
// every module of a folder, asks each for the content types it takes, and
// passes a file to the module of its type. A file's content type is
// "com.norvale." and its extension ("com.norvale.nv4task").
class MDImporterHost
{
public:
    using Entry = bool (*)(void *, QVariantMap *, const char *, const char *);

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
    std::vector<std::unique_ptr<QLibrary>> m_modules;
    QHash<QString, Entry> m_entries;
};
