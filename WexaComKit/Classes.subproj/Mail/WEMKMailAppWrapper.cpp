#include "WEMKMailAppWrapper.h"

#include "WCMKCoreEmail.h"
#include "WCMKKindManager.h"

#include "platform/foundation/Log.h"
#include "platform/mail/MessageIdLookup.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using platform::Mailbox;

namespace {

// A folder whose own name, or the name of a folder it is in, begins with a
// dot: the tools' state, not mail. In Maildir++ names (".Work..cache" is
// ".cache" inside "Work") such a name shows as an empty part between dots.
bool isHiddenFolder(const Mailbox &mailbox)
{
    const QString relative = mailbox.relativePath();
    switch (mailbox.layout()) {
    case Mailbox::Layout::Root:
        return false;
    case Mailbox::Layout::MaildirPlusPlus:
        return relative.mid(1).split(QLatin1Char('.')).contains(QString());
    case Mailbox::Layout::Nested:
        break;
    }
    for (const QString &part : relative.split(QLatin1Char('/')))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

} // namespace

WEMKMailAppWrapper::WEMKMailAppWrapper()
    : m_store(platform::MailStore::fromConfiguration())
    , m_fromConfiguration(true)
{
    walkObservableMailboxes();
}

WEMKMailAppWrapper::WEMKMailAppWrapper(platform::MailStore store)
    : m_store(std::move(store))
{
    walkObservableMailboxes();
}

void WEMKMailAppWrapper::walkObservableMailboxes() const
{
    // Only for the log: the folders left out are named once at the start.
    for (const platform::MailAccount &account : observableAccounts())
        observableMailboxesForAccount(account);
}

void WEMKMailAppWrapper::reload()
{
    QStringList roots;
    for (const platform::MailAccount &account : m_store.accounts())
        roots << account.path();
    m_store = m_fromConfiguration ? platform::MailStore::fromConfiguration() : platform::MailStore(roots);
}

QList<platform::MailAccount> WEMKMailAppWrapper::observableAccounts() const
{
    return m_store.accounts();
}

QList<Mailbox> WEMKMailAppWrapper::observableMailboxesForAccount(const platform::MailAccount &account) const
{
    QList<Mailbox> result;
    for (const Mailbox &mailbox : account.mailboxes()) {
        const Mailbox::Role role = mailbox.role();
        if (role == Mailbox::Role::Outbox || role == Mailbox::Role::Drafts || role == Mailbox::Role::Junk
            || role == Mailbox::Role::Trash)
            continue;
        if (isHiddenFolder(mailbox)) {
            platform::log(QStringLiteral(
                "[WEMKMailAppWrapper observableMailboxesForAccount:] excluded mailbox (%1) at path:%2")
                              .arg(mailbox.displayName(), mailbox.fullPath()));
            continue;
        }
        result.append(mailbox);
    }
    return result;
}

Mailbox WEMKMailAppWrapper::mailboxForPath(const QString &path) const
{
    return m_store.mailboxForPath(path);
}

bool WEMKMailAppWrapper::isOutbox(const Mailbox &mailbox) const
{
    return mailbox.role() == Mailbox::Role::Sent;
}

bool WEMKMailAppWrapper::isInbox(const Mailbox &mailbox) const
{
    if (!mailbox.isValid() || !m_store.mailboxForPath(mailbox.fullPath()).isValid())
        return false;
    const Mailbox::Role role = mailbox.role();
    return role != Mailbox::Role::Sent && role != Mailbox::Role::Outbox && role != Mailbox::Role::Drafts
        && role != Mailbox::Role::Junk && role != Mailbox::Role::Trash;
}

bool WEMKMailAppWrapper::openWCMKEMailInMailApp(WCMKCoreEmail *record) const
{
    if (!record)
        return false;
    // There is no message URL scheme on this desktop: the message file itself
    // is handed over, and only when it is a plain document.
    const QString path = messageFileOfRecord(record);
    if (path.isEmpty() || !WCMKKindManager::isSafeToOpen(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString WEMKMailAppWrapper::messageFileOfRecord(WCMKCoreEmail *record) const
{
    if (!record)
        return {};
    const QString path = record->representedFilePath();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return path;
    // The file is gone from where it was recorded: the message may be in the
    // store under another name (delivered again, copied to another account).
    const QString id = platform::MessageIdLookup::bareId(record->messageID());
    if (id.isEmpty())
        return {};
    const QStringList found = platform::MessageIdLookup::find(m_store, {id}).value(id);
    for (const QString &file : found) {
        if (WCMKKindManager::isSafeToOpen(file))
            return file;
    }
    return {};
}
