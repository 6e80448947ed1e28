#include "WABTranscriptFolder.h"

#include "WCMKChatTranscript.h"

#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace WABTranscriptFolder {

namespace {

bool hasListedSuffix(const QFileInfo &info)
{
    const QString suffix = info.suffix();
    return suffix.compare(QLatin1String("chat"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("ichat"), Qt::CaseInsensitive) == 0;
}

// A regular file (not a link), not larger than a transcript may be.
bool isPlainTranscriptFile(const QFileInfo &info)
{
    return !info.isSymLink() && info.isFile() && info.size() <= WCMKChatTranscript::maximumFileSize;
}

// Whether path lies below folder (both taken as they are, without resolving links).
bool isInside(const QString &path, const QString &folder)
{
    const QString root = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(root);
}

} // namespace

QString folderDefaultsKey()
{
    return QStringLiteral("SavedChatsFolder");
}

QString resolve(const QString &setting, const QString &home)
{
    QString path = setting;
    if (path == QLatin1String("~"))
        path = home;
    else if (path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isAbsolute() && info.isDir() && info.isReadable())
        return QDir::cleanPath(path);
    return QDir::cleanPath(home + QStringLiteral("/Documents/iChats"));
}

QString current()
{
    return resolve(platform::UserDefaults::standardUserDefaults().stringForKey(folderDefaultsKey()), QDir::homePath());
}

QList<Entry> transcriptsModifiedAfter(const QString &folder, const QDateTime &since)
{
    QList<Entry> found;
    // Files without System: no pipes, sockets or devices; no FollowSymlinks:
    // linked folders are not entered.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!hasListedSuffix(info) || !isPlainTranscriptFile(info))
            continue;
        const QDateTime modified = info.lastModified().toUTC();
        if (since.isValid() && modified <= since)
            continue;
        found.append({info.filePath(), modified});
    }
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) { return a.path < b.path; });
    return found;
}

QStringList folders(const QString &folder)
{
    const QFileInfo root(folder);
    if (!root.isDir())
        return {};
    QStringList list{QDir::cleanPath(folder)};
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            list.append(it.filePath());
    }
    return list;
}

bool isReadableTranscript(const QString &path, const QString &folder)
{
    if (!isInside(path, folder))
        return false;
    // No link on the way from the folder down to the file.
    const QString root = QDir::cleanPath(folder);
    QString step = QFileInfo(QDir::cleanPath(path)).path();
    while (step.size() > root.size()) {
        if (QFileInfo(step).isSymLink())
            return false;
        step = QFileInfo(step).path();
    }
    return isPlainTranscriptFile(QFileInfo(path));
}

} // namespace WABTranscriptFolder
