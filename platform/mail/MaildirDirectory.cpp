#include "platform/mail/MaildirDirectory.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

enum class Kind { File, Folder };

QStringList entriesOfKind(const QString &folder, Kind kind)
{
    QStringList names;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if ((kind == Kind::File && type == DT_REG) || (kind == Kind::Folder && type == DT_DIR))
            names.append(QFile::decodeName(name));
    }
    ::closedir(dir); // also closes fd
    return names;
}

} // namespace

QStringList MaildirDirectory::regularFileNames(const QString &folder)
{
    return entriesOfKind(folder, Kind::File);
}

QStringList MaildirDirectory::subfolderNames(const QString &folder)
{
    return entriesOfKind(folder, Kind::Folder);
}

bool MaildirDirectory::isDirectory(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace platform
