#include "WFKFileManagerAdditions.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

mode_t modeFromPermissions(QFileDevice::Permissions permissions)
{
    static const struct {
        QFileDevice::Permission permission;
        mode_t bit;
    } bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},  {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t mode = 0;
    for (const auto &b : bits) {
        if (permissions.testFlag(b.permission))
            mode |= b.bit;
    }
    return mode;
}

bool isDirectory(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool WFKFileManagerAdditions::createDirectoriesAtPath(const QString &path,
                                                      std::optional<QFileDevice::Permissions> permissions)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    const mode_t mode = permissions ? modeFromPermissions(*permissions) : 0777;
    QString current;
    for (const QString &part : parts) {
        current += u'/' + part;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), mode) == 0) {
            // mkdir applied the umask, which only ever removes bits: set the
            // asked permissions exactly now that the folder exists.
            if (permissions && ::chmod(native.constData(), mode) != 0)
                return false;
        } else if (errno != EEXIST || !isDirectory(native)) {
            return false;
        }
    }
    return true;
}
