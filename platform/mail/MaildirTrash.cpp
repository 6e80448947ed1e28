#include "platform/mail/MaildirTrash.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// An open folder, closed with the scope.
class FolderHandle
{
public:
    FolderHandle() = default;
    explicit FolderHandle(int fd) : m_fd(fd) {}
    ~FolderHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderHandle(FolderHandle &&o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    FolderHandle &operator=(FolderHandle &&o) noexcept
    {
        std::swap(m_fd, o.m_fd);
        return *this;
    }
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // A real sub-folder; a link in its place is refused (ELOOP / ENOTDIR).
    FolderHandle child(const QString &name) const
    {
        return FolderHandle(::openat(m_fd, QFile::encodeName(name).constData(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    // Walks "a/b/c" from here, one real folder at a time.
    FolderHandle descend(const QString &relative) const
    {
        FolderHandle current(::dup(m_fd));
        if (relative.isEmpty())
            return current;
        for (const QString &part : relative.split(QLatin1Char('/'))) {
            current = current.child(part);
            if (!current.isOpen())
                break;
        }
        return current;
    }
    bool isRegularFile(const QString &name) const
    {
        struct stat st;
        return ::fstatat(m_fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode);
    }
    // The first regular file whose Maildir unique name is uniqueId.
    QString fileWithUniqueId(const QString &uniqueId) const
    {
        const int fd = ::dup(m_fd);
        DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!dir) {
            if (fd >= 0)
                ::close(fd);
            return {};
        }
        ::rewinddir(dir);
        QString found;
        while (const dirent *entry = ::readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (MessageFile::isMessageFileName(name) && MessageFile::uniqueIdForFileName(name) == uniqueId
                && isRegularFile(name)) {
                found = name;
                break;
            }
        }
        ::closedir(dir);
        return found;
    }

private:
    int m_fd = -1;
};

QString fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return {};
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Renames without ever replacing an existing file.
bool renameNoReplace(int fromFolder, const QByteArray &from, int toFolder, const QByteArray &to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) != 0)
        return false;
    return ::unlinkat(fromFolder, from.constData(), 0) == 0;
}

// Creates name/{cur,new,tmp} below root, mode 0700; existing folders are fine.
bool createMaildir(const FolderHandle &root, const QString &name)
{
    const QByteArray encoded = QFile::encodeName(name);
    if (::mkdirat(root.fd(), encoded.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const FolderHandle folder = root.child(name);
    if (!folder.isOpen())
        return false;
    for (const char *sub : {"cur", "new", "tmp"}) {
        if (::mkdirat(folder.fd(), sub, 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

QString MaildirTrash::moveToTrash(const MailAccount &account, const QString &messagePath, QString *error)
{
    if (!account.isValid())
        return fail(error, QStringLiteral("no mail account"));
    if (!QDir::isAbsolutePath(messagePath) || messagePath.contains(QChar(0)))
        return fail(error, QStringLiteral("\"%1\" is not an absolute path").arg(messagePath));
    for (const QString &element : messagePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (element == QLatin1String(".") || element == QLatin1String(".."))
            return fail(error, QStringLiteral("\"%1\" contains \".\" or \"..\"").arg(messagePath));
    }
    if (!account.contains(messagePath))
        return fail(error, QStringLiteral("%1 lies outside the account %2").arg(messagePath, account.path()));

    const QString relative = QDir(account.path()).relativeFilePath(QDir::cleanPath(messagePath));
    QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() < 2 || (parts.at(parts.size() - 2) != QLatin1String("cur") && parts.at(parts.size() - 2) != QLatin1String("new")))
        return fail(error, QStringLiteral("%1 is not in a cur or new folder").arg(messagePath));
    QString fileName = parts.takeLast();
    const QString subfolder = parts.takeLast();
    if (!MessageFile::isMessageFileName(fileName))
        return fail(error, QStringLiteral("%1 is not a message file").arg(messagePath));
    const QString mailboxRelative = parts.join(QLatin1Char('/'));
    const Mailbox mailbox = account.mailboxForPath(
        mailboxRelative.isEmpty() ? account.path() : account.path() + QLatin1Char('/') + mailboxRelative);
    if (!mailbox.isValid())
        return fail(error, QStringLiteral("%1 is not in a mailbox of %2").arg(messagePath, account.path()));
    if (mailbox.role() == Mailbox::Role::Trash)
        return messagePath; // already in the trash

    const FolderHandle root(::open(QFile::encodeName(account.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.isOpen())
        return fail(error, QStringLiteral("cannot open %1: %2").arg(account.path(), systemError()));
    const FolderHandle mailboxFolder = root.descend(mailboxRelative);
    if (!mailboxFolder.isOpen())
        return fail(error, QStringLiteral("cannot open the mailbox of %1 (a link?): %2").arg(messagePath, systemError()));

    // The file itself, or the same message renamed since (flags changed, moved to cur/).
    FolderHandle source = mailboxFolder.child(subfolder);
    if (!source.isOpen())
        return fail(error, QStringLiteral("cannot open %1/%2: %3").arg(mailbox.fullPath(), subfolder, systemError()));
    if (!source.isRegularFile(fileName)) {
        struct stat st;
        if (::fstatat(source.fd(), QFile::encodeName(fileName).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return fail(error, QStringLiteral("%1 is not a regular file").arg(messagePath));
        const QString uniqueId = MessageFile::uniqueIdForFileName(fileName);
        QString found;
        for (const char *sub : {"cur", "new"}) {
            FolderHandle candidate = mailboxFolder.child(QLatin1String(sub));
            if (candidate.isOpen())
                found = candidate.fileWithUniqueId(uniqueId);
            if (!found.isEmpty()) {
                source = std::move(candidate);
                fileName = found;
                break;
            }
        }
        if (found.isEmpty())
            return fail(error, QStringLiteral("%1 does not exist").arg(messagePath));
    }

    Mailbox trash = account.trashMailbox(mailbox.layout());
    if (!trash.isValid()) {
        const QString name = mailbox.layout() == Mailbox::Layout::Nested ? QStringLiteral("Trash") : QStringLiteral(".Trash");
        if (!createMaildir(root, name))
            return fail(error, QStringLiteral("cannot create the trash folder %1/%2: %3").arg(account.path(), name, systemError()));
        trash = account.trashMailbox(mailbox.layout());
        if (!trash.isValid())
            return fail(error, QStringLiteral("no trash folder in %1").arg(account.path()));
    }
    const FolderHandle trashCur = root.descend(trash.relativePath()).child(QStringLiteral("cur"));
    if (!trashCur.isOpen())
        return fail(error, QStringLiteral("cannot open %1/cur (a link?): %2").arg(trash.fullPath(), systemError()));

    const QString target = MessageFile::fileNameWithFlags(
        fileName, MessageFile::flagsForFileName(fileName) | MailMessage::Trashed);
    if (!renameNoReplace(source.fd(), QFile::encodeName(fileName), trashCur.fd(), QFile::encodeName(target)))
        return fail(error, errno == EEXIST
                               ? QStringLiteral("%1 is already in the trash").arg(target)
                               : QStringLiteral("cannot move %1 into the trash: %2").arg(messagePath, systemError()));
    return trash.fullPath() + QLatin1String("/cur/") + target;
}

} // namespace platform
