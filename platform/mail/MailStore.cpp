#include "platform/mail/MailStore.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/mail/MaildirDirectory.h"
#include "platform/mail/MaildirTrash.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace platform {

QStringList MailStore::defaultRoots()
{
    const QString home = QDir::homePath();
    QStringList roots;
    const auto addIfFolder = [&](const QString &path) {
        if (QFileInfo(path).isDir())
            roots.append(path);
    };
    addIfFolder(home + QLatin1String("/Maildir"));
    // Each folder of ~/.local/share/mail is one account (the layout of mbsync/offlineimap setups).
    const QString xdgData = qEnvironmentVariableIsEmpty("XDG_DATA_HOME")
        ? home + QLatin1String("/.local/share")
        : qEnvironmentVariable("XDG_DATA_HOME");
    const QString shared = xdgData + QLatin1String("/mail");
    QStringList accounts = MaildirDirectory::subfolderNames(shared);
    std::sort(accounts.begin(), accounts.end());
    for (const QString &name : accounts) {
        if (!name.startsWith(QLatin1Char('.')))
            roots.append(shared + QLatin1Char('/') + name);
    }
    addIfFolder(home + QLatin1String("/Mail"));
    return roots;
}

QStringList MailStore::configuredRoots()
{
    QStringList roots = defaultRoots();
    const QVariantList extra = UserDefaults::standardUserDefaults().arrayForKey(QLatin1String(additionalRootsKey));
    for (const QVariant &v : extra) {
        QString path = v.toString();
        if (path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        if (QDir::isAbsolutePath(path))
            roots.append(path);
    }
    return roots;
}

MailStore MailStore::fromConfiguration()
{
    return MailStore(configuredRoots());
}

MailStore::MailStore(const QStringList &roots)
{
    QSet<QString> seen;
    for (const QString &root : roots) {
        const QFileInfo info(root);
        if (root.isEmpty() || !info.isDir())
            continue;
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen.insert(canonical);
        m_accounts.append(MailAccount(root));
    }
}

MailAccount MailStore::accountForPath(const QString &path) const
{
    // The deepest root wins, so a root inside another root keeps its own messages.
    MailAccount best;
    for (const MailAccount &account : m_accounts) {
        if (account.contains(path) && account.path().size() > best.path().size())
            best = account;
    }
    return best;
}

Mailbox MailStore::mailboxForPath(const QString &path) const
{
    return accountForPath(path).mailboxForPath(path);
}

QString MailStore::locateMessage(const QString &path) const
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink())
        return path;
    const MailAccount account = accountForPath(path);
    if (!account.isValid())
        return {};
    const QString uniqueId = MessageFile::uniqueIdForFileName(info.fileName());
    if (uniqueId.isEmpty())
        return {};
    const auto findIn = [&uniqueId](const Mailbox &mailbox) {
        const QList<MessageFile> files = mailbox.messageFiles();
        const auto it = std::find_if(files.cbegin(), files.cend(),
                                     [&uniqueId](const MessageFile &file) { return file.uniqueId == uniqueId; });
        return it == files.cend() ? QString() : it->path;
    };
    // Its own mailbox first: that is where flag changes and reading leave it.
    const Mailbox own = account.mailboxForPath(QFileInfo(info.absolutePath()).absolutePath());
    if (own.isValid()) {
        const QString found = findIn(own);
        if (!found.isEmpty())
            return found;
    }
    for (const Mailbox &mailbox : account.mailboxes()) {
        if (mailbox == own)
            continue;
        const QString found = findIn(mailbox);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString MailStore::moveToTrash(const QString &messagePath, QString *error) const
{
    const MailAccount account = accountForPath(messagePath);
    if (!account.isValid()) {
        if (error)
            *error = QStringLiteral("%1 is in no mail account").arg(messagePath);
        return {};
    }
    return MaildirTrash::moveToTrash(account, messagePath, error);
}

} // namespace platform
