#pragma once

#include "platform/objectstore/BackupPackage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Puts the files of a checked backup package into the data folder. Every
// entry is first copied into a staging folder beside its destination; only
// then are the copies renamed into place, each store with the "-wal" and
// "-shm" files the package holds for it, and with the old store's "-wal",
// "-shm" and "-journal" files moved aside so no stale log is replayed into it. The
// files moved aside are kept until every required entry is in place: a
// failure of a required entry puts all of them back, so the data folder is
// either the old one or has the new required stores.
// An entry that does not replace an existing file (the trash stores) fails,
// logged, when its destination is already there, and that file stays.
class BRStoreRestorer
{
public:
    using Copier = std::function<bool(const QString &from, const QString &to, QString *error)>;

    struct Result
    {
        bool ok = false;
        QString error;         // why the restore stopped (a required entry or the folder)
        QStringList failures;  // the entries left as they were, one logged line each
        QStringList restored;  // destinations put in place, relative to the data folder
    };

    BRStoreRestorer(const QString &packagePath, const QString &dataFolder);

    // Replaces the file copy (tests make it fail midway).
    void setCopier(Copier copier);
    // Receives each entry's status text before it is restored.
    void setProgress(std::function<void(const QString &)> progress);

    Result restore(const QList<platform::backup::PackageEntry> &entries);

private:
    QString m_packagePath;
    QString m_dataFolder;
    Copier m_copier;
    std::function<void(const QString &)> m_progress;
};
