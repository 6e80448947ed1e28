#include "platform/mail/MailAccount.h"

#include "platform/foundation/Paths.h"
#include "platform/mail/MaildirDirectory.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

bool isMaildirPart(const QString &name)
{
    return name == QLatin1String("cur") || name == QLatin1String("new") || name == QLatin1String("tmp");
}

void collectNested(const QString &root, const QString &relative, int depth, QList<Mailbox> &out)
{
    if (depth > MailAccount::MaximumNestingDepth)
        return;
    const QString folder = relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    for (const QString &name : MaildirDirectory::subfolderNames(folder)) {
        // Hidden folders are Maildir++ mailboxes or the tools' own state; cur/new/tmp are messages.
        if (name.startsWith(QLatin1Char('.')) || isMaildirPart(name))
            continue;
        const QString childRelative = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        if (Mailbox::isMaildir(root + QLatin1Char('/') + childRelative))
            out.append(Mailbox(root, childRelative, Mailbox::Layout::Nested));
        collectNested(root, childRelative, depth + 1, out);
    }
}

bool byRelativePath(const Mailbox &a, const Mailbox &b)
{
    return a.relativePath() < b.relativePath();
}

} // namespace

MailAccount::MailAccount(const QString &path, const QString &displayName)
    : m_path(path.isEmpty() ? QString() : QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir(path).absolutePath()))
    , m_displayName(displayName.isEmpty() ? QFileInfo(m_path).fileName() : displayName)
{
}

QList<Mailbox> MailAccount::maildirPlusPlusMailboxes() const
{
    QList<Mailbox> result;
    // Maildir++ folders belong to a root that is itself the inbox Maildir.
    if (!isValid() || !Mailbox::isMaildir(m_path))
        return result;
    for (const QString &name : MaildirDirectory::subfolderNames(m_path)) {
        if (name.size() > 1 && name.startsWith(QLatin1Char('.')) && name != QLatin1String("..")
            && Mailbox::isMaildir(m_path + QLatin1Char('/') + name))
            result.append(Mailbox(m_path, name, Mailbox::Layout::MaildirPlusPlus));
    }
    std::sort(result.begin(), result.end(), byRelativePath);
    result.prepend(Mailbox(m_path, {}, Mailbox::Layout::Root));
    return result;
}

QList<Mailbox> MailAccount::nestedMailboxes() const
{
    QList<Mailbox> result;
    if (!isValid())
        return result;
    collectNested(m_path, {}, 1, result);
    std::sort(result.begin(), result.end(), byRelativePath);
    if (Mailbox::isMaildir(m_path))
        result.prepend(Mailbox(m_path, {}, Mailbox::Layout::Root));
    return result;
}

QList<Mailbox> MailAccount::mailboxes() const
{
    QList<Mailbox> result = maildirPlusPlusMailboxes();
    for (const Mailbox &m : nestedMailboxes()) {
        if (m.layout() != Mailbox::Layout::Root)
            result.append(m);
    }
    return result;
}

bool MailAccount::contains(const QString &path) const
{
    if (!isValid() || !QDir::isAbsolutePath(path))
        return false;
    const QString cleaned = QDir::cleanPath(path);
    return cleaned == m_path || !paths::pathInside(m_path, QDir(m_path).relativeFilePath(cleaned)).isEmpty();
}

Mailbox MailAccount::mailboxForPath(const QString &path) const
{
    if (!contains(path))
        return {};
    const QString relative = QDir(m_path).relativeFilePath(QDir::cleanPath(path));
    if (relative == QLatin1String(".") || relative.isEmpty())
        return Mailbox::isMaildir(m_path) ? Mailbox(m_path, {}, Mailbox::Layout::Root) : Mailbox();
    const QStringList parts = relative.split(QLatin1Char('/'));
    // Every folder on the way must be a real folder, not a link.
    QString walked = m_path;
    for (const QString &part : parts) {
        if (part == QLatin1String("..") || isMaildirPart(part))
            return {};
        walked += QLatin1Char('/') + part;
        if (!MaildirDirectory::isDirectory(walked))
            return {};
    }
    if (!Mailbox::isMaildir(walked))
        return {};
    if (parts.size() == 1 && parts.first().startsWith(QLatin1Char('.')))
        return Mailbox::isMaildir(m_path) ? Mailbox(m_path, relative, Mailbox::Layout::MaildirPlusPlus) : Mailbox();
    if (parts.size() > MaximumNestingDepth)
        return {};
    for (const QString &part : parts) {
        if (part.startsWith(QLatin1Char('.')))
            return {};
    }
    return Mailbox(m_path, relative, Mailbox::Layout::Nested);
}

Mailbox MailAccount::trashMailbox(Mailbox::Layout preferred) const
{
    const Mailbox plusPlus = mailboxForPath(m_path + QLatin1String("/.Trash"));
    const Mailbox nested = mailboxForPath(m_path + QLatin1String("/Trash"));
    if (preferred == Mailbox::Layout::Nested)
        return nested.isValid() ? nested : plusPlus;
    return plusPlus.isValid() ? plusPlus : nested;
}

} // namespace platform
