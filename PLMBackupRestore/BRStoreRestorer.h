#pragma once

#include "platform/objectstore/BackupPackage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Puts the files of a checked backup package into the data folder. Every
// entry is first copied into a staging folder beside its destination; only
// then are the copies renamed into place, each store with the "-wal" and
// "-shm" files the package holds for it, and with the old store's "-wal",
// "-shm" and "-journal" files moved aside so no stale log is replayed into it.
// The files moved aside are kept for as long as the restorer lives, across
// its calls to restore(): a failure of a required entry puts back every entry
// this restorer has put in place, those of earlier calls too (the contacts
// restored before the other stores), so the data folder is either the old
// one or has all the new required stores.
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
    ~BRStoreRestorer();

    // Replaces the file copy (tests make it fail midway).
    void setCopier(Copier copier);
    // Receives each entry's status text before it is restored.
    void setProgress(std::function<void(const QString &)> progress);

    Result restore(const QList<platform::backup::PackageEntry> &entries);

private:
    // Puts back the entries earlier calls put in place.
    void putBackEarlier();

    struct Private;
    std::unique_ptr<Private> d;
};
