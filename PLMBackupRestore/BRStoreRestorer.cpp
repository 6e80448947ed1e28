#include "BRStoreRestorer.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace {

const QStringList &companionSuffixes()
{
    static const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};
    return suffixes;
}

bool plainCopy(const QString &from, const QString &to, QString *error)
{
    QFile source(from);
    if (source.copy(to))
        return true;
    *error = source.errorString();
    return false;
}

// One entry on its way in: its staged copy, and the old files moved aside.
struct Staged
{
    int index = 0;          // in the entries of its call
    int tag = 0;            // names its files in the staging folder, unique across calls
    QString stagedPath;
    QString destination;
    QStringList movedAside; // suffixes whose old file now lies in the staging folder
    bool committed = false;
    QStringList companions; // suffixes of the package's log files staged with it
};

// A store's log files that come with it in the package ("-wal", "-shm").
const QStringList &packageCompanions()
{
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

QString asidePath(const QString &staging, int tag, const QString &suffix)
{
    return QStringLiteral("%1/old-%2%3").arg(staging).arg(tag).arg(suffix);
}

// Puts the old files of one entry back where they were.
void putBack(const QString &staging, Staged &entry)
{
    if (entry.committed) {
        QFile::remove(entry.destination);
        for (const QString &suffix : std::as_const(entry.companions))
            QFile::remove(entry.destination + suffix);
    }
    for (const QString &suffix : std::as_const(entry.movedAside))
        QFile::rename(asidePath(staging, entry.tag, suffix), entry.destination + suffix);
    entry.movedAside.clear();
    entry.committed = false;
}

} // namespace

struct BRStoreRestorer::Private
{
    QString packagePath;
    QString dataFolder;
    Copier copier = plainCopy;
    std::function<void(const QString &)> progress;
    // Made by the first restore; the old files moved aside go with it.
    std::unique_ptr<QTemporaryDir> staging;
    // The entries earlier calls put in place, with their old files.
    QList<Staged> done;
    int nextTag = 0;
};

BRStoreRestorer::BRStoreRestorer(const QString &packagePath, const QString &dataFolder)
    : d(std::make_unique<Private>())
{
    d->packagePath = packagePath;
    d->dataFolder = dataFolder;
}

BRStoreRestorer::~BRStoreRestorer() = default;

void BRStoreRestorer::setCopier(Copier copier)
{
    d->copier = copier ? std::move(copier) : Copier(plainCopy);
}

void BRStoreRestorer::setProgress(std::function<void(const QString &)> progress)
{
    d->progress = std::move(progress);
}

BRStoreRestorer::Result BRStoreRestorer::restore(const QList<platform::backup::PackageEntry> &entries)
{
    Result result;
    std::error_code created;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(d->dataFolder).toStdString()), created);
    if (created || !QFileInfo(d->dataFolder).isDir()) {
        const QString why = created ? QString::fromLocal8Bit(created.message()) : QStringLiteral("not a folder");
        result.error = QStringLiteral("Pelmora Restorer: failed to create directory at path: %1 - error:%2")
                           .arg(d->dataFolder, why);
        platform::log(result.error);
        putBackEarlier();
        return result;
    }
    if (!d->staging)
        d->staging = std::make_unique<QTemporaryDir>(d->dataFolder + QStringLiteral("/.restore-XXXXXX"));
    const QTemporaryDir &staging = *d->staging;
    if (!staging.isValid()) {
        result.error = QStringLiteral("Pelmora Restorer: can't prepare the restore in %1 (%2)")
                           .arg(d->dataFolder, staging.errorString());
        platform::log(result.error);
        putBackEarlier();
        return result;
    }

    auto fail = [&](const platform::backup::PackageEntry &entry, const QString &why) {
        const QString line = entry.failureText.arg(why);
        platform::log(line);
        if (entry.required)
            result.error = line;
        else
            result.failures.append(line);
        return entry.required;
    };

    // Copies first: nothing in the data folder changes while they are made.
    QList<Staged> staged;
    for (int i = 0; i < entries.size(); ++i) {
        const platform::backup::PackageEntry &entry = entries.at(i);
        if (!entry.statusText.isEmpty() && d->progress)
            d->progress(entry.statusText);
        const QString source = QDir(d->packagePath).filePath(entry.fileName());
        const QFileInfo info(source);
        const int tag = d->nextTag++;
        Staged item{i, tag, staging.filePath(QStringLiteral("new-%1").arg(tag)),
                    QDir(d->dataFolder).filePath(entry.destination), {}, false, {}};
        const QFileInfo existing(item.destination);
        QString why;
        if (!info.exists() && !info.isSymLink())
            why = QStringLiteral("%1 is not in the backup").arg(entry.fileName());
        else if (info.isSymLink() || !info.isFile())
            why = QStringLiteral("%1 is not a regular file").arg(entry.fileName());
        else if (!entry.replacesExisting && (existing.exists() || existing.isSymLink()))
            why = QStringLiteral("%1 already exists and is kept").arg(entry.destination);
        if (why.isEmpty() && !d->copier(source, item.stagedPath, &why) && why.isEmpty())
            why = QStringLiteral("copy failed");
        for (const QString &suffix : packageCompanions()) {
            const QFileInfo companion(source + suffix);
            if (!why.isEmpty() || (!companion.exists() && !companion.isSymLink()))
                continue;
            if (companion.isSymLink() || !companion.isFile())
                why = QStringLiteral("%1 is not a regular file").arg(entry.fileName() + suffix);
            else if (!d->copier(source + suffix, item.stagedPath + suffix, &why))
                why = why.isEmpty() ? QStringLiteral("copy failed") : why;
            else
                item.companions.append(suffix);
        }
        if (!why.isEmpty()) {
            if (fail(entry, why)) {
                putBackEarlier();
                return result;
            }
            continue;
        }
        staged.append(item);
    }

    // Then renames, each entry with its companion files moved aside first.
    for (Staged &item : staged) {
        const platform::backup::PackageEntry &entry = entries.at(item.index);
        QString why;
        if (!QDir().mkpath(QFileInfo(item.destination).absolutePath()))
            why = QStringLiteral("can't create the folder of %1").arg(entry.destination);
        for (const QString &suffix : companionSuffixes()) {
            if (!why.isEmpty())
                break;
            const QString old = item.destination + suffix;
            if (!QFileInfo(old).exists() && !QFileInfo(old).isSymLink())
                continue;
            if (QFile::rename(old, asidePath(staging.path(), item.tag, suffix)))
                item.movedAside.append(suffix);
            else
                why = QStringLiteral("can't move the old %1 aside").arg(entry.destination + suffix);
        }
        if (why.isEmpty()) {
            // The log files first: the store is never in place without them.
            for (const QString &suffix : std::as_const(item.companions)) {
                if (why.isEmpty() && !QFile::rename(item.stagedPath + suffix, item.destination + suffix))
                    why = QStringLiteral("can't put %1 in place").arg(entry.destination + suffix);
            }
            if (why.isEmpty() && QFile::rename(item.stagedPath, item.destination))
                item.committed = true;
            else if (why.isEmpty())
                why = QStringLiteral("can't put %1 in place").arg(entry.destination);
            if (!why.isEmpty()) {
                for (const QString &suffix : std::as_const(item.companions))
                    QFile::remove(item.destination + suffix);
            }
        }
        if (!why.isEmpty()) {
            putBack(staging.path(), item);
            if (fail(entry, why)) {
                for (Staged &done : staged)
                    putBack(staging.path(), done);
                putBackEarlier();
                return result;
            }
            continue;
        }
        result.restored.append(entry.destination);
    }
    // The old files go with the staging folder, once the restorer is done.
    for (const Staged &item : std::as_const(staged)) {
        if (item.committed)
            d->done.append(item);
    }
    result.ok = true;
    return result;
}

void BRStoreRestorer::putBackEarlier()
{
    if (!d->staging)
        return;
    for (Staged &item : d->done)
        putBack(d->staging->path(), item);
    d->done.clear();
}
