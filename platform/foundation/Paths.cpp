#include "platform/foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::paths {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString createdFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

QString userName()
{
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(geteuid());
}

QString processName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Pelmora") : name;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Checks the open folder by its descriptor, so what is checked is what was opened.
QString folderProblem(int fd, const QString &path, uint ownerUid)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return QStringLiteral("cannot inspect %1: %2").arg(path, systemError());
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ownerUid)
        return QStringLiteral("%1 belongs to another user").arg(path);
    return {};
}

} // namespace

QString applicationSupportFolder()
{
    return createdFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/Pelmora"));
}

QString metadataCacheFolder()
{
    return createdFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                         + QStringLiteral("/Metadata/Pelmora"));
}

QString cachesFolder()
{
    return createdFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                         + QStringLiteral("/Pelmora"));
}

QString privateFolderProblem(const QString &path, uint ownerUid)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return QStringLiteral("%1 is a link or not a folder").arg(path);
        return QStringLiteral("cannot open %1: %2").arg(path, systemError());
    }
    QString problem = folderProblem(fd, path, ownerUid);
    if (problem.isEmpty()) {
        struct stat info {};
        if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
            problem = QStringLiteral("%1 can be reached by other users").arg(path);
    }
    ::close(fd);
    return problem;
}

QString privateTemporaryFolderIn(const QString &baseFolder, QString *error)
{
    const QString path = QDir::cleanPath(baseFolder) + QLatin1Char('/')
        + encodedFileName(userName() + QLatin1Char('-') + processName());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, QStringLiteral("cannot create %1: %2").arg(path, systemError()));
        return {};
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const bool link = errno == ELOOP || errno == ENOTDIR;
        setError(error, link ? QStringLiteral("%1 is a link or not a folder").arg(path)
                             : QStringLiteral("cannot open %1: %2").arg(path, systemError()));
        return {};
    }
    QString problem = folderProblem(fd, path, geteuid());
    // Ours but too open (an older run, an umask): narrow it rather than refuse.
    if (problem.isEmpty() && ::fchmod(fd, 0700) != 0)
        problem = QStringLiteral("cannot protect %1: %2").arg(path, systemError());
    ::close(fd);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return {};
    }
    return path;
}

QString privateTemporaryFolder(QString *error)
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QStringLiteral("/tmp");
    return privateTemporaryFolderIn(base, error);
}

bool emptyPrivateTemporaryFolder(QString *error)
{
    const QString folder = privateTemporaryFolder(error);
    if (folder.isEmpty())
        return false;
    bool ok = true;
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed) {
            ok = false;
            setError(error, QStringLiteral("cannot remove %1").arg(entry.filePath()));
        }
    }
    return ok;
}

QString createExclusiveTemporaryFile(const QString &nameTemplate, QString *error)
{
    const QString folder = privateTemporaryFolder(error);
    if (folder.isEmpty())
        return {};
    QString name = nameTemplate;
    if (!name.contains(QLatin1String("XXXXXX")))
        name += QLatin1String("XXXXXX");
    const QString templatePath = pathInside(folder, name);
    if (templatePath.isEmpty() || name.contains(QLatin1Char('/'))) {
        setError(error, QStringLiteral("\"%1\" is not a single file name").arg(nameTemplate));
        return {};
    }
    // QTemporaryFile creates with O_CREAT | O_EXCL and mode 0600.
    QTemporaryFile file(templatePath);
    file.setAutoRemove(false);
    if (!file.open()) {
        setError(error, QStringLiteral("cannot create a file in %1: %2").arg(folder, file.errorString()));
        return {};
    }
    return file.fileName();
}

QString encodedFileName(const QString &recordId)
{
    if (recordId.isEmpty())
        return QStringLiteral("%");
    QString result;
    result.reserve(recordId.size());
    for (qsizetype i = 0; i < recordId.size(); ++i) {
        const QChar c = recordId.at(i);
        const bool encode = c == QLatin1Char('%') || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c.unicode() < 0x20 || c.unicode() == 0x7f || (i == 0 && c == QLatin1Char('.'));
        if (encode)
            result += QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            result += c;
    }
    return result;
}

QString decodedFileName(const QString &fileName)
{
    if (fileName == QLatin1String("%"))
        return {};
    QString result;
    result.reserve(fileName.size());
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        if (fileName.at(i) == QLatin1Char('%') && i + 2 < fileName.size()) {
            bool ok = false;
            const uint code = fileName.mid(i + 1, 2).toUInt(&ok, 16);
            if (ok) {
                result += QChar(char16_t(code));
                i += 2;
                continue;
            }
        }
        result += fileName.at(i);
    }
    return result;
}

QString pathInside(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || fileName.isEmpty() || fileName.contains(QChar(0)))
        return {};
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + fileName);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!path.startsWith(prefix) || path.size() == prefix.size())
        return {};
    return path;
}

} // namespace platform::paths
