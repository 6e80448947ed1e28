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
    int index = 0;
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

QString asidePath(const QString &staging, int index, const QString &suffix)
{
    return QStringLiteral("%1/old-%2%3").arg(staging).arg(index).arg(suffix);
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
        QFile::rename(asidePath(staging, entry.index, suffix), entry.destination + suffix);
    entry.movedAside.clear();
    entry.committed = false;
}

} // namespace

BRStoreRestorer::BRStoreRestorer(const QString &packagePath, const QString &dataFolder)
    : m_packagePath(packagePath), m_dataFolder(dataFolder), m_copier(plainCopy)
{
}

void BRStoreRestorer::setCopier(Copier copier)
{
    m_copier = copier ? std::move(copier) : Copier(plainCopy);
}

void BRStoreRestorer::setProgress(std::function<void(const QString &)> progress)
{
    m_progress = std::move(progress);
}

BRStoreRestorer::Result BRStoreRestorer::restore(const QList<platform::backup::PackageEntry> &entries)
{
    Result result;
    std::error_code created;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(m_dataFolder).toStdString()), created);
    if (created || !QFileInfo(m_dataFolder).isDir()) {
        const QString why = created ? QString::fromLocal8Bit(created.message()) : QStringLiteral("not a folder");
        result.error = QStringLiteral("Pelmora Restorer: failed to create directory at path: %1 - error:%2")
                           .arg(m_dataFolder, why);
        platform::log(result.error);
        return result;
    }
    QTemporaryDir staging(m_dataFolder + QStringLiteral("/.restore-XXXXXX"));
    if (!staging.isValid()) {
        result.error = QStringLiteral("Pelmora Restorer: can't prepare the restore in %1 (%2)")
                           .arg(m_dataFolder, staging.errorString());
        platform::log(result.error);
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
        if (!entry.statusText.isEmpty() && m_progress)
            m_progress(entry.statusText);
        const QString source = QDir(m_packagePath).filePath(entry.fileName());
        const QFileInfo info(source);
        Staged item{i, staging.filePath(QStringLiteral("new-%1").arg(i)),
                    QDir(m_dataFolder).filePath(entry.destination), {}, false, {}};
        const QFileInfo existing(item.destination);
        QString why;
        if (!info.exists() && !info.isSymLink())
            why = QStringLiteral("%1 is not in the backup").arg(entry.fileName());
        else if (info.isSymLink() || !info.isFile())
            why = QStringLiteral("%1 is not a regular file").arg(entry.fileName());
        else if (!entry.replacesExisting && (existing.exists() || existing.isSymLink()))
            why = QStringLiteral("%1 already exists and is kept").arg(entry.destination);
        if (why.isEmpty() && !m_copier(source, item.stagedPath, &why) && why.isEmpty())
            why = QStringLiteral("copy failed");
        for (const QString &suffix : packageCompanions()) {
            const QFileInfo companion(source + suffix);
            if (!why.isEmpty() || (!companion.exists() && !companion.isSymLink()))
                continue;
            if (companion.isSymLink() || !companion.isFile())
                why = QStringLiteral("%1 is not a regular file").arg(entry.fileName() + suffix);
            else if (!m_copier(source + suffix, item.stagedPath + suffix, &why))
                why = why.isEmpty() ? QStringLiteral("copy failed") : why;
            else
                item.companions.append(suffix);
        }
        if (!why.isEmpty()) {
            if (fail(entry, why))
                return result;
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
            if (QFile::rename(old, asidePath(staging.path(), item.index, suffix)))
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
                return result;
            }
            continue;
        }
        result.restored.append(entry.destination);
    }
    // The old files go with the staging folder.
    result.ok = true;
    return result;
}
